/*
 * Shared machinery for the live signal windows. It holds helpers that set and recognise a status
 * label's ON or OFF look, and a frame builder that places the legend, block headings and two
 * buttons around the two blocks a subclass supplies. The loops that exchange status words are here
 * too: walkPinMap runs on top of readWords, feeding each used reply to a map walk that hands the
 * matching records to consecutive label slots. readCounts fills InputCount and OutputCount from
 * the first two command entries.
 */
#include "io_signals/status_display.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "monitoring/monitor_items.h"
#include "platform/failure.h"

namespace tavrin {

namespace {
// The looks are told apart by exact colour and frame shape together, so LookOf recognises only
// labels set through SetStatusLook with these colours.
const QColor kOnColour(0xC0, 0xC0, 0xC0);
const QColor kOffColour(0xFF, 0xFF, 0xFF);
constexpr int kRowsPerColumn = 10;
}  // namespace

void SetStatusLook(QLabel* label, bool on) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, on ? kOnColour : kOffColour);
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  label->setFrameShape(on ? QFrame::Box : QFrame::NoFrame);
}

StatusLook LookOf(const QLabel* label) {
  // A label never passed to SetStatusLook has no background fill, which marks it as still in its
  // design look.
  if (!label->autoFillBackground()) return StatusLook::Design;
  const QColor colour = label->palette().color(QPalette::Window);
  if (colour == kOnColour && label->frameShape() == QFrame::Box) return StatusLook::On;
  if (colour == kOffColour && label->frameShape() == QFrame::NoFrame) return StatusLook::Off;
  // Any other mix, such as the ON colour without a box frame, also counts as Design.
  return StatusLook::Design;
}

int EntryDataNumber(const std::string& entry) {
  // The entry's data number is read as hex, so "1A" gives 26; a number that is not hex is a
  // type-mismatch failure.
  auto value = ParseHex(DataNumber(entry));
  if (!value) throw RuntimeFailure(kTypeMismatch, "data number is not hex");
  return static_cast<int>(*value);
}

StatusDisplayForm::StatusDisplayForm(App& app, std::string formName)
    : ExchangeForm(app, std::move(formName), HelpRule::Untouched, kPollMs) {}

void StatusDisplayForm::buildFrame(QGridLayout* inputBlock, QGridLayout* outputBlock) {
  auto* legend = new QHBoxLayout;
  // Each of the two legend pairs is a sample box followed by its legend text, with 16 pixels of
  // spacing after each pair.
  for (int i = 0; i < 2; ++i) {
    Label1[i] = makeLabel(IndexedName("Label1", i), false);
    Label1[i]->setFixedSize(48, 18);
    Label2[i] = makeLabel(IndexedName("Label2", i), false);
    legend->addWidget(Label1[i]);
    legend->addWidget(Label2[i]);
    legend->addSpacing(16);
  }
  // The sample boxes show the two looks and never change.
  SetStatusLook(Label1[0], true);
  SetStatusLook(Label1[1], false);
  legend->addStretch(1);

  auto* blocks = new QGridLayout;
  for (int i = 0; i < 2; ++i) Label3[i] = makeLabel(IndexedName("Label3", i), false);
  blocks->addWidget(Label3[0], 0, 0);
  blocks->addWidget(Label3[1], 0, 1);
  blocks->addLayout(inputBlock, 1, 0, Qt::AlignTop | Qt::AlignLeft);
  blocks->addLayout(outputBlock, 1, 1, Qt::AlignTop | Qt::AlignLeft);
  blocks->setHorizontalSpacing(24);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    buttons->addWidget(Command3D1[i]);
  }

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(legend);
  layout->addSpacing(6);
  layout->addLayout(blocks);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

std::vector<QLabel*> StatusDisplayForm::makeColumnLabels(QGridLayout* block, const std::string& name, int count,
                                                         int span, int offset, int width) {
  std::vector<QLabel*> labels;
  for (int i = 0; i < count; ++i) {
    QLabel* label = makeLabel(name + "(" + std::to_string(i) + ")", false);
    label->setFixedSize(width, 20);
    label->setAlignment(Qt::AlignCenter);
    // Label i goes to row i % 10 and grid column (i / 10) * span + offset; for example, span 2,
    // offset 1 and i = 13 give row 3, column 3.
    block->addWidget(label, i % kRowsPerColumn, (i / kRowsPerColumn) * span + offset);
    labels.push_back(label);
  }
  block->setHorizontalSpacing(6);
  block->setVerticalSpacing(4);
  return labels;
}

void StatusDisplayForm::loadCaptions(const std::string& key) {
  CaptionReader captions(app());
  setCaption(captions.seek(key));
  SetText(Label2[0], captions.next());
  SetText(Label2[1], captions.next());
  SetText(Label3[0], captions.next());
  SetText(Label3[1], captions.next());
  Command3D1[0]->setText(Ui(captions.next()));
  // The seek after the next() calls jumps to another key, so the close button's text does not come
  // from the window's own caption group.
  Command3D1[1]->setText(Ui(captions.seek("0003")));
}

QLabel* StatusDisplayForm::slotLabel(const std::vector<QLabel*>& labels, int slot) {
  // Throwing here stops the refresh when a map yields more shown records than the window has
  // labels.
  if (slot < 0 || slot >= static_cast<int>(labels.size()))
    throw RuntimeFailure(kNoControlElement, "more shown records than labels");
  return labels[slot];
}

std::optional<int> StatusDisplayForm::readWord(const std::string& entry) { return ReadItemCount(app(), entry); }

StatusDisplayForm::SideRead StatusDisplayForm::readWords(
    const std::string& entry, int count, bool twoDigits, bool useReplies,
    const std::function<void(int word, const std::string& reply)>& show) {
  int n = EntryDataNumber(entry);
  // n starts at the entry's data number and rises by one per word. For data number 0x0E and three
  // words, the numbers sent are "E", "F", "10", or with twoDigits "0E", "0F", "10".
  for (int word = 1; word <= count; ++word, ++n) {
    const auto number = static_cast<std::uint64_t>(n);
    auto reply = Exchange(app(), CommandCode(entry), twoDigits ? HexAtLeastTwo(number) : HexDigits(number), 13);
    if (!reply) return SideRead::Failed;
    // The exchange still takes place for the poll, but its reply is dropped and show is never
    // called.
    if (!useReplies) return SideRead::Unused;
    show(word, *reply);
  }
  return SideRead::Done;
}

StatusDisplayForm::SideRead StatusDisplayForm::walkPinMap(
    const char* mapIndex, const std::string& entry, int count, bool useReplies,
    const std::function<bool(const std::string& pinName)>& shown,
    const std::function<void(int slot, const PinMapRecord& record, const std::string& reply)>& show) {
  PinMapWalk map(MapFilePath(app().core.SystemFilePath, mapIndex, app().core.ModelKind));
  // slot is shared by all words of the side, so label slots run on through the whole map instead
  // of restarting at each word.
  int slot = 0;
  return readWords(entry, count, false, useReplies, [&](int word, const std::string& reply) {
    // The map is walked word by word, and only for words whose reply reached show.
    map.walkWord(word, [&](const PinMapRecord& record) {
      if (shown(record.pinName)) show(slot++, record, reply);
    });
  });
}

bool StatusDisplayForm::readCounts(const FormCommands& commands) {
  auto inputs = readWord(commands.at(0));
  // If the output read fails, InputCount has already been updated while OutputCount keeps its old
  // value.
  if (!inputs) return false;
  InputCount = *inputs;
  auto outputs = readWord(commands.at(1));
  if (!outputs) return false;
  OutputCount = *outputs;
  return true;
}

}  // namespace tavrin
