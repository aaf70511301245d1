/*
 * The dialog where the user picks up to two analog quantities and up to four digital signals for
 * graph_frm. Form_Load sets the captions and the fixed List2 entries from dispchr.dat and loads
 * command group "07"; buildLists, run on first activation, fills List1 with signal names and, for
 * non-classic kinds, List2 with quantities asked of the amplifier and looked up in anainf.dat.
 * Their names, units, full scales and codes go into the shared GraphData by row, so each List2 row
 * and the same array index describe one quantity. OK writes the chosen rows into GraphData and the
 * graph window's labels.
 */
#include "graphs/graphsel_frm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "graphs/graph_data.h"
#include "graphs/graph_frm.h"
#include "graphs/signal_lists.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {
constexpr std::size_t kCommandCount = 7;
// The amplifier software whose quantity "82" is not offered; it numbers the quantities
// after the first one from 2.
constexpr const char* kSkipsQuantity82 = "PNR-Q27T000 A1";

// The texts of the line after a key's captions and of each following line of the key's
// group: the fixed list entries of a dialog.
std::vector<std::string> GroupTexts(const App& app, const std::string& key, int captionLines) {
  // The key line is the first caption, so with key "0701" and 6 caption lines the texts start 7
  // lines after it and go on while lines begin with the key's first two bytes, "07". A missing key
  // leaves the search on the last line, so the offset passes the end and the read fails.
  LineReader reader(app.filePath("dispchr.dat"));
  std::vector<std::string> lines;
  while (!reader.atEnd()) lines.push_back(reader.next());
  std::size_t at = 0;
  while (at + 1 < lines.size() && lines[at].compare(0, 4, key) != 0) ++at;
  at += captionLines + 1;
  if (at >= lines.size()) throw RuntimeFailure(kReadPastEnd, "dispchr.dat ends within " + key);
  std::vector<std::string> texts{TextFromColumn6(lines[at])};
  for (++at; at < lines.size() && lines[at].compare(0, 2, key.substr(0, 2)) == 0; ++at)
    texts.push_back(TextFromColumn6(lines[at]));
  return texts;
}

// Rows come in ascending order, so the topmost selected row fills channel 1 or the first digital
// slot.
std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}
}  // namespace

graphsel_frm::graphsel_frm(App& app, graph_frm* graph, QWidget* parent)
    : ListDialog(app, "graphsel_frm", parent), graph_(graph) {
  for (int i = 0; i < 4; ++i) Panel3D3[i] = control(new QLabel(this), IndexedName("Panel3D3", i));
  List1 = control(new QListWidget(this), "List1");
  List2 = control(new QListWidget(this), "List2");
  for (QListWidget* list : {List1, List2}) {
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setMinimumSize(180, 260);
  }
  auto button = [this](const std::string& name, auto handler) {
    auto* b = control(new QPushButton(this), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
  };
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = button(IndexedName("Command3D1", i), [this, i] { Command3D1_Click(i); });
    Command3D2[i] = button(IndexedName("Command3D2", i), [this, i] { Command3D2_Click(i); });
  }
  auto* lists = new QHBoxLayout;
  auto* signalColumn = new QVBoxLayout;
  signalColumn->addWidget(Panel3D3[0]);
  signalColumn->addWidget(List1);
  signalColumn->addWidget(Panel3D3[2]);
  auto* analogColumn = new QVBoxLayout;
  analogColumn->addWidget(Panel3D3[1]);
  analogColumn->addWidget(List2);
  analogColumn->addWidget(Command3D2[0]);
  analogColumn->addWidget(Command3D2[1]);
  lists->addLayout(signalColumn);
  lists->addLayout(analogColumn);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Panel3D3[3], 1);
  buttons->addWidget(Command3D1[0]);
  buttons->addWidget(Command3D1[1]);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(buttons);
}

// The GraphData held in the application's state, shared with the graph window.
GraphData& graphsel_frm::data() const { return app().state<GraphData>(); }

void graphsel_frm::Form_Load() {
  // Cleared so analogIndex does not apply a number read for an earlier model before
  // BuildAnalogList reads it again.
  AmplifierSoftwareNumber.clear();
  InitChildForm(app(), this);
  CenterForm(app(), this);
  // It is enabled again only by a confirm that chose at least one entry.
  graph_->Command3D1->setEnabled(false);
  commands_ = CommandGroupLoad(app(), "07", kCommandCount);
  // Padded to seven entries so commands_[4] to commands_[6] exist for BuildAnalogList even when
  // the group loads fewer.
  commands_.resize(kCommandCount);

  CaptionReader captions(app());
  setCaption(captions.seek("0701"));
  for (QLabel* l : Panel3D3) SetCaption(l, captions.next());
  for (QPushButton* b : Command3D2) b->setText(Ui(captions.next()));
  for (const std::string& text : GroupTexts(app(), "0701", 6)) AddListItem(List2, text);
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));
}

bool graphsel_frm::buildLists() {
  const int kind = app().core.ModelKind;
  std::vector<std::string> names;
  if (SignalsFromAmplifier(kind)) {
    if (!ReadAmplifierSignals(app(), commands_, names)) return false;
  } else {
    ReadMapSignals(app(), names);
  }
  for (const std::string& name : names) AddListItem(List1, name);
  // The first five rows get these codes; BuildAnalogList, run for non-classic kinds, clears every
  // code and sets one per admitted row.
  static const char* fixedCodes[5] = {"80", "81", "84", "85", "86"};
  for (int i = 0; i < 5; ++i) ListQuantityCodes[i] = fixedCodes[i];
  if (!KindProfile(kind).isClassic()) {
    List2->clear();
    if (BuildAnalogList().empty()) return false;
  }
  const GraphData& g = data();
  // Stored choices are row numbers in decimal text; the first empty entry ends them.
  for (const std::string& position : g.GraphDigitalSelection) {
    if (position.empty()) break;
    SelectStoredRow(List1, position);
  }
  for (const std::string& position : g.GraphAnalogSelection) {
    if (position.empty()) break;
    SelectStoredRow(List2, position);
  }
  if (kind == 2) Command3D2[0]->setEnabled(false);
  return true;
}

std::string graphsel_frm::BuildAnalogList() {
  GraphData& g = data();
  const bool streamKind = app().kind().streamsWaveform();
  g.AnalogNames.fill(std::string());
  g.AnalogUnits.fill(std::string());
  g.AnalogFullScale.fill(0);
  ListQuantityCodes.fill(std::string());

  const std::string& countEntry = commands_[4];
  std::optional<std::string> reply = Exchange(app(), CommandCode(countEntry), DataNumber(countEntry), 9);
  // An empty result tells buildLists that an exchange failed.
  if (!reply) return "";
  // Reply bytes 2 to 5 hold the quantity count in hex; a count of zero or below admits no rows.
  const std::int64_t count = SignedFromHex(reply->substr(2, 4));
  RecordFile info(app().filePath("anainf.dat"), 41);
  const std::string& codeEntry = commands_[5];
  const std::optional<std::uint64_t> first = ParseHex(DataNumber(codeEntry));
  if (!first) throw RuntimeFailure(kTypeMismatch, "quantity data number is not hex");
  int position = 0;
  for (std::int64_t q = 0; q < count; ++q) {
    reply = Exchange(app(), CommandCode(codeEntry), HexText(*first + q, 1), 9);
    if (!reply) return "";
    const std::string code = reply->substr(4, 2);
    std::string record;
    // A linear search of the 41-byte anainf.dat records for the one whose first three bytes,
    // trimmed, equal the two-byte code; a code absent from the file is a failure.
    for (int n = 1; record.empty(); ++n) {
      if (n > info.recordCount()) throw RuntimeFailure(kReadPastEnd, "quantity " + code + " is not in anainf.dat");
      std::string r = info.read(n);
      if (TrimRight(r.substr(0, 3)) == code) record = r;
    }
    bool admitted = true;
    if (code == "83") {
      admitted = g.ShowHiddenQuantity == 1;
    } else if (streamKind) {
      const std::string& softwareEntry = commands_[6];
      // For streaming kinds the software number is asked again for each quantity other than 83.
      std::optional<std::string> software =
          Exchange(app(), CommandCode(softwareEntry), DataNumber(softwareEntry), 21);
      if (!software) return "";
      AmplifierSoftwareNumber = software->substr(3, 14);
      admitted = !(AmplifierSoftwareNumber == kSkipsQuantity82 && code == "82");
    }
    if (!admitted) continue;
    // position counts admitted rows only, so skipped quantities leave no gap between List2 rows
    // and GraphData indices.
    if (position >= GraphData::kQuantities) throw RuntimeFailure(kSubscriptOutOfRange, "more than 10 quantities");
    // Record layout: code at bytes 0 to 2, name 3 to 26, unit 27 to 32, full scale 33 to 38.
    const std::string name = TrimRight(record.substr(3, 24));
    AddListItem(List2, name);
    g.AnalogNames[position] = name;
    g.AnalogUnits[position] = TrimRight(record.substr(27, 6));
    g.AnalogFullScale[position] = static_cast<std::int16_t>(DecimalValue16(TrimRight(record.substr(33, 6))));
    ListQuantityCodes[position] = TrimRight(record.substr(0, 3));
    ++position;
  }
  return "0";
}

// With quantity 82 skipped, rows after the first are sent one higher: row 0 stays "00", row 1
// becomes "02", row 3 "04"; otherwise the row itself is sent as two hex digits.
std::string graphsel_frm::analogIndex(int position) const {
  int sent = position;
  if (app().kind().streamsWaveform() && AmplifierSoftwareNumber == kSkipsQuantity82 && position >= 1)
    sent = position + 1;
  return ToHex(static_cast<std::uint64_t>(sent), 2);
}

void graphsel_frm::setAnalogChannel(int channel, const std::string& name, const std::string& unit,
                                    std::int32_t range) {
  auto& labels = channel == 0 ? graph_->Panel3D1 : graph_->Panel3D2;
  SetCaption(labels[1], name);
  SetCaption(labels[2], unit);
  (channel == 0 ? data().Ch1Range : data().Ch2Range) = range;
}

void graphsel_frm::Command3D1_Click(int index) {
  GraphData& g = data();
  if (g.GraphChannelNames[0].empty()) {
    const int kind = app().core.ModelKind;
    // Before any channel has been chosen the time span defaults to 3000 for streaming kinds, 500
    // for classic and 250 otherwise; this happens on Cancel too.
    g.GraphTimeSpan = KindProfile(kind).streamsWaveform() ? 3000 : KindProfile(kind).isClassic() ? 500 : 250;
  }
  if (index == 1) {
    reject();
    return;
  }
  Trap(app(), [this] { confirm(); });
}

void graphsel_frm::confirm() {
  GraphData& g = data();
  const bool byPosition = !app().kind().isClassic();
  // Cleared before filling so slots not chosen now keep nothing from an earlier choice.
  graph_->ClearGraphSelection();
  // Too many entries of either list: the choice stays cleared and the dialog open.
  auto refuse = [this](const char* message) {
    ShowMessage(app(), message, "", kStyleExclamationOk);
    List2->setFocus();
    graph_->ClearGraphSelection();
  };
  int channel = 0;
  for (int i : SelectedRows(List2)) {
    // A third selected quantity refuses the whole choice.
    if (channel == 2) return refuse("0017");
    if (g.AnalogNames[i] != g.GraphChannelNames[channel]) {
      setAnalogChannel(channel, g.AnalogNames[i], g.AnalogUnits[i], g.AnalogFullScale[i]);
      g.GraphChannelNames[channel] = g.AnalogNames[i];
      g.GraphChannelUnits[channel] = g.AnalogUnits[i];
      g.GraphChannelRanges[channel] = g.AnalogFullScale[i];
    } else {
      // The same quantity again keeps the range the user gave it.
      setAnalogChannel(channel, g.GraphChannelNames[channel], g.GraphChannelUnits[channel],
                       g.GraphChannelRanges[channel]);
    }
    // Non-classic kinds also keep the number the amplifier is sent for this row.
    if (byPosition) g.GraphAnalogIndex[channel] = analogIndex(i);
    g.GraphAnalogCodes[channel] = ListQuantityCodes[i];
    g.GraphAnalogSelection[channel] = std::to_string(i);
    ++channel;
  }
  int digital = 0;
  for (int k : SelectedRows(List1)) {
    // A fifth selected signal refuses the whole choice.
    if (digital == 4) return refuse("0041");
    SetCaption(graph_->Panel3D11[digital], ListItemText(List1, k));
    g.GraphDigitalCodes[digital] = SignalCode(app(), k);
    g.GraphDigitalSelection[digital] = std::to_string(k);
    ++digital;
  }
  // Axis labels are redone and the graph's Command3D1 enabled only when something was chosen; an
  // empty choice still closes the dialog with accept.
  if (channel > 0 || digital > 0) {
    graph_->SetGraphAxisLabels();
    graph_->Command3D1->setEnabled(true);
  }
  accept();
}

}  // namespace tavrin
