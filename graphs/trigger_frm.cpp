/*
 * Builds the trigger dialog and, on load, sets its captions and edge pictures. On first use it
 * fills List1 from one of three sources by model kind, each list ending with the no-trigger item,
 * and the choice stored in GraphData then sets the radio buttons and the current row. OK runs
 * ApplyTrigger under Trap and accepts only when Trap returns true. ApplyTrigger writes the trigger
 * code, row, edge and position into GraphData and shows the choice on the graph window. The
 * no-trigger item is recognised by its text and stored as code "FF".
 */
#include "graphs/trigger_frm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/graph_data.h"
#include "graphs/graph_frm.h"
#include "graphs/graph_widgets.h"
#include "graphs/picture_box.h"
#include "graphs/signal_lists.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/metafile.h"

namespace tavrin {

namespace {
constexpr std::size_t kCommandCount = 4;
}

trigger_frm::trigger_frm(App& app, graph_frm* graph, QWidget* parent)
    : ListDialog(app, "trigger_frm", parent), graph_(graph) {
  Panel3D1 = control(new QLabel(this), "Panel3D1(0)");
  List1 = control(new QListWidget(this), "List1");
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  List1->setMinimumSize(160, 240);

  Frame3D1 = control(new QGroupBox(this), "Frame3D1");
  auto* edges = new QVBoxLayout(Frame3D1);
  for (int i = 0; i < 2; ++i) {
    auto* row = new QHBoxLayout;
    Option3D1[i] = control(new QRadioButton(Frame3D1), IndexedName("Option3D1", i));
    Picture1[i] = control(new MetafileView(Frame3D1), IndexedName("Picture1", i));
    Picture1[i]->setFixedSize(36, 30);
    row->addWidget(Option3D1[i]);
    row->addWidget(Picture1[i]);
    row->addStretch();
    edges->addLayout(row);
  }
  Frame3D2 = control(new QGroupBox(this), "Frame3D2");
  auto* positions = new QVBoxLayout(Frame3D2);
  for (int i = 0; i < 3; ++i) {
    Option3D2[i] = control(new QRadioButton(Frame3D2), IndexedName("Option3D2", i));
    positions->addWidget(Option3D2[i]);
  }
  QHBoxLayout* buttons = DialogButtonRow(this, Command3D1, [this](int i) { Command3D1_Click(i); });
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(Panel3D1);
  listColumn->addWidget(List1);
  auto* optionColumn = new QVBoxLayout;
  optionColumn->addWidget(Frame3D1);
  optionColumn->addWidget(Frame3D2);
  optionColumn->addStretch();
  auto* body = new QHBoxLayout;
  body->addLayout(listColumn);
  body->addLayout(optionColumn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body);
  layout->addLayout(buttons);
}

void trigger_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  commands_ = CommandGroupLoad(app(), "38", kCommandCount);
  // Pads or trims the command list to exactly four entries, the DI count, DO count, DI name and DO
  // name that ReadAmplifierSignals uses.
  commands_.resize(kCommandCount);

  CaptionReader captions(app());
  // Captions are taken in a fixed order starting at 3801: title, list label, two frame titles,
  // three position captions, then the no-trigger text. The two button texts start at 0001.
  setCaption(captions.seek("3801"));
  SetCaption(Panel3D1, captions.next());
  Frame3D1->setTitle(Ui(captions.next()));
  Frame3D2->setTitle(Ui(captions.next()));
  positionCaptions_.clear();
  for (QRadioButton* option : Option3D2) {
    positionCaptions_.push_back(captions.next());
    option->setText(Ui(positionCaptions_.back()));
  }
  NoTriggerText = captions.next();
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));

  // Both edge pictures must exist among the installation's files; a missing one throws
  // file-not-found before the dialog is used.
  const char* pictures[2] = {"triup.wmf", "tridown.wmf"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = app().filePath(pictures[i]);
    if (!FileExists(path)) throw RuntimeFailure(kFileNotFound, "missing picture " + path);
    Picture1[i]->setFile(path);
  }
}

bool trigger_frm::buildLists() {
  GraphData& g = app().state<GraphData>();
  const int kind = app().core.ModelKind;
  // Streamed kinds offer the waveform window's digital channels; with none chosen, the list build
  // fails after the message, and otherwise the stored row restarts at the first channel.
  if (KindProfile(kind).streamsWaveform()) {
    if (FillTriggerList()) return false;
    g.TriggerIndex = 0;
  } else if (KindProfile(kind).isClassic()) {
    if (ReadTriggerSignalNames().empty()) return false;
  } else {
    ReadTriggerSignalMaps();
  }
  // Edge 0 checks the rising picture's button, and any other value checks the falling one.
  Option3D1[g.TriggerEdge != 0 ? 1 : 0]->setChecked(true);
  // A stored position outside 0 to 2 leaves all position buttons unchecked.
  if (g.TriggerPosition >= 0 && g.TriggerPosition <= 2) Option3D2[g.TriggerPosition]->setChecked(true);
  // "FF" selects the last row, the no-trigger item; with six signals plus that item the count is 7
  // and row 6 is chosen.
  const int row = g.TriggerCode == "FF" ? List1->count() - 1 : g.TriggerIndex;
  // A stored choice that the rebuilt list no longer holds cannot be shown.
  if (row < 0 || row >= List1->count()) throw RuntimeFailure(kSubscriptOutOfRange, "stored trigger beyond the list");
  List1->setCurrentRow(row);
  return true;
}

std::string trigger_frm::ReadTriggerSignalNames() {
  std::vector<std::string> names;
  if (!ReadAmplifierSignals(app(), commands_, names)) return "";
  for (const std::string& name : names) AddListItem(List1, name);
  AddListItem(List1, NoTriggerText);
  return "OK";
}

void trigger_frm::ReadTriggerSignalMaps() {
  std::vector<std::string> names;
  ReadMapSignals(app(), names);
  for (const std::string& name : names) AddListItem(List1, name);
  AddListItem(List1, NoTriggerText);
}

bool trigger_frm::FillTriggerList() {
  std::vector<std::string> channels;
  // Only channel captions with text are offered; blank channel slots are skipped.
  for (QLabel* name : graph_->Panel3D11)
    if (!Caption(name).empty()) channels.push_back(Caption(name));
  if (channels.empty()) {
    // Returns true for "nothing to offer", the opposite sense of the other list builders' results.
    ShowMessage(app(), "0016", "", kStyleExclamationOk);
    return true;
  }
  for (const std::string& name : channels) AddListItem(List1, name);
  AddListItem(List1, NoTriggerText);
  return false;
}

void trigger_frm::Command3D1_Click(int index) {
  if (index == 1) {
    reject();
    return;
  }
  // OK stores nothing while no item is selected.
  if (List1->currentRow() < 0 || !List1->currentItem()->isSelected()) return;
  // The streamed flag is taken from the model kind when OK is pressed; a throw inside ApplyTrigger
  // keeps the dialog open.
  if (Trap(app(), [this] { ApplyTrigger(app().kind().streamsWaveform()); })) accept();
}

void trigger_frm::ApplyTrigger(bool streamed) {
  GraphData& g = app().state<GraphData>();
  const int j = List1->currentRow();
  // Old captions and pictures are cleared first, so if SignalCode throws, the graph window shows
  // no trigger at all rather than the previous one.
  SetCaption(graph_->Panel3D12[0], "");
  SetCaption(graph_->Panel3D12[1], "");
  graph_->clearEdgePicture();
  graph_->Picture5->cls();

  const std::string text = ListItemText(List1, j);
  SetCaption(graph_->Panel3D12[0], text);
  g.TriggerIndex = j;
  // No trigger stores "FF" and the row, but leaves the stored edge and position as they were.
  if (text == NoTriggerText) {
    g.TriggerCode = "FF";
    return;
  }
  if (streamed) {
    // Streamed kinds send the row itself as two decimal digits, so row 3 gives "03" and row 12
    // gives "12"; the trigger bit is the same row.
    g.TriggerCode = (j < 10 ? "0" : "") + std::to_string(j);
    g.TriggerBit = j;
  } else {
    // Other kinds turn the row into the signal's hex code; an invalid number throws out to Trap.
    g.TriggerCode = SignalCode(app(), j);
  }
  g.TriggerEdge = Option3D1[1]->isChecked() ? 1 : 0;
  graph_->showEdgePicture(g.TriggerEdge != 0 ? "tridown.wmf" : "triup.wmf");
  // Only a checked position is stored and captioned; with none checked, the old position stays.
  for (int i = 0; i < 3; ++i)
    if (Option3D2[i]->isChecked()) {
      g.TriggerPosition = i;
      SetCaption(graph_->Panel3D12[1], positionCaptions_[i]);
    }
}

}  // namespace tavrin
