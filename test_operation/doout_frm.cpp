/*
 * Runs the DO forced output window over command group "26". Form_Load fills captions and loads the
 * commands. EnterTestMode brings the amplifier into mode "0004", reads the count, and for non-old
 * kinds builds the point table; only then does it start Timer1 and set Activated. Each tick reads
 * the outputs into the options and lamps, sends a request noted by the ON or OFF button, and then
 * checks the test-mode state. ExitTestMode writes every output off before the leave steps. For the
 * word kinds, the options' back colours are the only record of forced states that SendOutputWords
 * rebuilds from.
 */
#include "test_operation/doout_frm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "io_signals/signal_maps.h"
#include "io_signals/signal_tables.h"
#include "monitoring/diagnosis_values.h"
#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {

// Command entries of the window (group "26").
enum Entry {
  kEntryStep1 = 0,
  kEntryStep2 = 1,
  kOutputCount = 2,
  kModeSelect = 3,
  kOutputState = 4,
  kOutputWrite = 5,
  kPointsOff = 6,
  kLeaveStep1 = 7,
  kLeaveStep2 = 8,
  kLeaveStep3 = 9,
  kTestModeState = 10,
  kPatternOff = 11,
  kPinDirection = 12,
};
constexpr std::size_t kCommandCount = 14;

const QColor kOptionOn(0xC0, 0xC0, 0xC0);
const QColor kOptionOff(0xFF, 0xFF, 0xFF);
const QColor kLampOn(0, 0, 0);
const QColor kLampOff(0xFF, 0xFF, 0xFF);

constexpr int kPointsPerColumn = 10;

// The kinds whose pin CN1A-19 may be an input or an output.
bool SwitchablePinKind(int kind) { return KindProfile(kind).hasPinFunctions(); }
// The kinds with a leave step of their own for the input pattern.
bool PatternOffKind(int kind) { return kind == 1 || kind == 3 || kind == 8; }
// The kinds that say so when the amplifier leaves the test mode by itself.
bool LeaveMessageKind(int kind) { return kind == 4 || kind == 5 || kind == 7 || kind >= 9; }

// A word or bit number of the pin map as a whole number.
int WholeNumber(const std::string& field, const char* what) {
  // Word and bit numbers must lie in 0..7FFFh. A field that does not parse fails with
  // kTypeMismatch, and one outside that range fails with kOverflow, so a bad map stops the entry
  // instead of loading a wrong point.
  auto value = ParseInteger(field);
  if (!value) throw RuntimeFailure(kTypeMismatch, std::string("forced-output map: ") + what + " is not a number");
  if (*value < 0 || *value > 0x7FFF) throw RuntimeFailure(kOverflow, std::string("forced-output map: ") + what + " out of range");
  return static_cast<int>(*value);
}

}  // namespace

std::string PointDataNumber(const std::string& entry, int offset) {
  auto base = ParseHex(DataNumber(entry));
  if (!base) throw RuntimeFailure(kTypeMismatch, "data number is not hex");
  const std::uint64_t n = *base + static_cast<std::uint64_t>(offset);
  // Counts the hex digits the sum needs, at most 16. For entry data number "1A" and offset 7, n is
  // 21h, the loop stops at two digits and the result is "21". For n of 0 it stays at one digit,
  // "0".
  int digits = 1;
  while (digits < 16 && (n >> (4 * digits)) != 0) ++digits;
  return ToHex(n, digits);
}

std::uint32_t PointMask(int bit) {
  // Rejecting bits outside 0..31 keeps the shift within the width of a 32-bit word.
  if (bit < 0 || bit > 31) throw RuntimeFailure(kOverflow, "bit number outside the output word");
  return std::uint32_t{1} << bit;
}

PointLamp::PointLamp(QWidget* parent) : QWidget(parent) { setFixedSize(sizeHint()); }

void PointLamp::setColours(const QColor& fill, const QColor& border) {
  fill_ = fill;
  border_ = border;
  update();
}

void PointLamp::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A socket ring around the light, so that a white lamp stays visible on a light window.
  painter.setPen(QPen(palette().color(QPalette::Mid), 1));
  painter.setBrush(Qt::NoBrush);
  // The ring is inset by half a pixel so its 1-pixel pen lies inside the widget. The light inside
  // it is inset by 2.5 pixels.
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(QPen(border_, 1));
  painter.setBrush(fill_);
  painter.drawEllipse(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
}

doout_frm::doout_frm(App& app) : TestModeForm(app, "doout_frm") {
  // The legend: "ON :" and "OFF :" with a lamp of each look, on a panel of its own colour.
  Label1 = control(new QFrame(this), "Label1(0)");
  auto* legend = new QHBoxLayout(Label1);
  legend->setContentsMargins(8, 4, 8, 4);
  for (int i = 0; i < 2; ++i) {
    Label3[i] = makeLabel(IndexedName("Label3", i), false);
    Label2[i] = makeLabel(IndexedName("Label2", i), false);
    auto* sample = new PointLamp(Label1);
    sample->setColours(i == 0 ? kLampOn : kLampOff, i == 0 ? kLampOn : kLampOff);
    legend->addWidget(Label3[i]);
    legend->addWidget(Label2[i]);
    legend->addWidget(sample);
    legend->addSpacing(20);
  }
  legend->addStretch(1);
  SetText(Label3[0], "ON");
  SetText(Label3[1], "OFF");
  for (QLabel* colon : Label2) SetText(colon, ":");

  auto* points = new QGridLayout;
  points->setHorizontalSpacing(6);
  // Every slot is built, hidden, whether or not it gets a point. Columns come in pairs, lamp then
  // option: point 23 sits in row 3, columns 4 and 5.
  for (int i = 0; i < kPoints; ++i) {
    const std::string index = "(" + std::to_string(i) + ")";
    Shape1[i] = control(new PointLamp(this), "Shape1" + index);
    Option1[i] = control(new QRadioButton(this), "Option1" + index);
    Option1[i]->setMinimumWidth(90);
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    // A slot without a point shows nothing but keeps its place in the columns.
    for (QWidget* w : {static_cast<QWidget*>(Shape1[i]), static_cast<QWidget*>(Option1[i])}) {
      QSizePolicy policy = w->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      w->setSizePolicy(policy);
      w->setVisible(false);
    }
    const int row = i % kPointsPerColumn;
    const int column = 2 * (i / kPointsPerColumn);
    points->addWidget(Shape1[i], row, column);
    points->addWidget(Option1[i], row, column + 1);
  }
  // Matches SelectedPoint starting at 0.
  Option1[0]->setChecked(true);

  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    Command3D2[i] = control(new QPushButton(this), IndexedName("Command3D2", i));
    Command3D2[i]->setMinimumWidth(90);
    connect(Command3D2[i], &QPushButton::clicked, this, [this, i] { Command3D2_Click(i); });
    buttons->addWidget(Command3D2[i]);
  }
  buttons->addStretch(1);
  Command3D1 = control(new QPushButton(this), "Command3D1");
  connect(Command3D1, &QPushButton::clicked, this, &doout_frm::Command3D1_Click);
  buttons->addWidget(Command3D1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addSpacing(6);
  layout->addLayout(points);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setMinimumWidth(440);
}

void doout_frm::Form_Load() {
  InitChildForm(app(), this);
  app().alarm.LastStatusLetter.clear();
  ResetTestState();
  SelectedPoint = 0;
  RequestPending = 0;
  CaptionReader captions(app());
  setCaption(captions.seek("2601"));
  // After seeking "2601", each next caption goes to one button in turn: ON first, then OFF.
  for (QPushButton* b : Command3D2) b->setText(Ui(captions.next()));
  Command3D1->setText(Ui(captions.seek("0003")));
  // The legend panel takes the colour of the system's scroll bars, the palette's closest role.
  QPalette palette = Label1->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Midlight));
  Label1->setPalette(palette);
  Label1->setAutoFillBackground(true);
  for (PointLamp* lamp : Shape1) lamp->setColours(kLampOff, kLampOff);
  // Every exchange finds its command through entry(k), so no exchange can run before this load.
  commands_ = CommandGroupLoad(app(), "26", kCommandCount);
}

bool doout_frm::EnterTestMode() {
  // Each step returns false at the first failure. Activated is set only after all of them have
  // succeeded.
  if (!RequireNoTestMode(kTestModeState) || !Confirm()) return false;
  if (!Send(kEntryStep1, ExecuteCode) || !Send(kEntryStep2, ExecuteCode)) return false;
  if (!SelectMode(kModeSelect, "0004")) return false;
  auto count = Watched(kOutputCount, "", 9);
  if (!count) return false;
  OutputCount = static_cast<int>(SignedWord(*count));
  if (SwitchablePinKind(kind())) {
    auto direction = Request(kPinDirection, "", 9);
    if (!direction) return false;
    // LoadPointTable reads this value, so it must be set before the table is loaded. Only a value
    // of 1 lets the switchable pin become a point.
    PinDirection = static_cast<int>(SignedWord(*direction));
  }
  if (!IsOldProtocolKind(kind())) LoadPointTable();
  StartTimer(Timer1);
  Activated = 1;
  return true;
}

void doout_frm::LoadPointTable() {
  PinMapWalk map(MapFilePath(app().core.SystemFilePath, kForcedOutputMapIndex, kind()));
  int slot = 0;
  // Slots fill in map order across words 1..OutputCount. Slots left over keep word 0, which
  // matches no word, and an empty caption, which keeps them hidden.
  for (int w = 1; w <= OutputCount; ++w) {
    map.walkWord(w, [&](const PinMapRecord& record) {
      if (SwitchablePinKind(kind()) && record.pinName == kSwitchablePin && PinDirection != 1) return;
      // The window has room for 30 points; further records are not shown and never forced.
      if (slot >= kPoints) return;
      PointWord[slot] = WholeNumber(record.wordField, "word number");
      PointBit[slot] = WholeNumber(record.bitField, "bit number");
      PointMask(PointBit[slot]);  // a bit outside the word is a failure of the layout
      SetPointCaption(slot, record.pinName);
      ++slot;
    });
  }
}

std::optional<std::string> doout_frm::RowRequest(int k, int offset, const std::string& data, int replyLength,
                                                 bool watch) {
  const std::string& command = entry(k);
  auto reply = Exchange(app(), CommandCode(command), PointDataNumber(command, offset) + data, replyLength);
  // With watch, a reply that shows a new alarm fails the exchange just like a failed link.
  if (!reply || (watch && DetectAlarmOnset(app(), *reply))) return std::nullopt;
  return reply;
}

void doout_frm::Timer1_Timer() {
  // Old kinds send their pending request in this tick. For the other kinds, RefreshOutputWords
  // sends it itself. The test-mode state is read only when everything before it succeeded.
  pollTick([this] {
    if (IsOldProtocolKind(kind())) {
      if (!RefreshPoints()) return false;
      if (RequestPending == 1 && !SendPointOutput()) return false;
    } else if (!RefreshOutputWords()) {
      return false;
    }
    return ReadStateAtTickEnd();
  });
}

bool doout_frm::RefreshPoints() {
  // Points beyond the window's 30 are not read.
  const int count = std::min(OutputCount, kPoints);
  for (int i = 0; i < count; ++i) {
    auto reply = RowRequest(kOutputState, i, "", 9, true);
    if (!reply) return false;
    // The three characters from position 4 are the signal code, shown as the caption. A "8" in
    // position 3 means the point is ON.
    SetPointCaption(i, MidText(*reply, 4, 3));
    SetPointLook(i, MidText(*reply, 3, 1) == "8");
  }
  return true;
}

bool doout_frm::SendPointOutput() {
  if (!RowRequest(kOutputWrite, SelectedPoint, RequestOn == 1 ? "0001" : "0000", 5, true)) return false;
  // The request is cleared only after a successful write.
  RequestPending = 0;
  return true;
}

bool doout_frm::RefreshOutputWords() {
  for (int w = 1; w <= OutputCount; ++w) {
    // Word w is row w-1 of the entry. A point is updated only from the word it belongs to.
    auto reply = RowRequest(kOutputState, w - 1, "", 13, true);
    if (!reply) return false;
    const std::uint32_t word = StatusWord(*reply);
    for (int p = 0; p < kPoints; ++p)
      if (PointWord[p] == w && !PointCaption(p).empty()) SetPointLook(p, (word & PointMask(PointBit[p])) != 0);
  }
  // The request is sent after the read, so the words are rebuilt from the states just shown.
  if (RequestPending == 1) {
    if (!SendOutputWords()) return false;
    RequestPending = 0;
  }
  return true;
}

bool doout_frm::SendOutputWords() {
  // Each word is built from its own points only, so that a word without points cannot take
  // over the states of the next word's points.
  for (int w = 1; w <= OutputCount; ++w) {
    // Points are forced from the shown looks first, and then the selected point's bit takes the
    // request. Example: point 0 is word 1, bit 2, shown ON; selected point 1 is word 1, bit 5,
    // with RequestOn 1. The value is 24h, sent as "00000024".
    std::uint32_t value = 0;
    for (int p = 0; p < kPoints; ++p) {
      if (PointWord[p] != w || PointCaption(p).empty()) continue;
      if (PointShownOn(p)) value |= PointMask(PointBit[p]);
      else value &= ~PointMask(PointBit[p]);
    }
    if (PointWord[SelectedPoint] == w) {
      if (RequestOn == 1) value |= PointMask(PointBit[SelectedPoint]);
      else value &= ~PointMask(PointBit[SelectedPoint]);
    }
    if (!RowRequest(kOutputWrite, w - 1, ToHex(value, 8), 5, true)) return false;
  }
  return true;
}

bool doout_frm::ReadStateAtTickEnd() {
  auto reply = Watched(kTestModeState, "", 9);
  if (!reply) return false;
  // Any digit other than "0" keeps the window running. "0" means the amplifier has left test mode,
  // so polling stops and the tick reports that the window must close.
  if (TestModeDigit(*reply) != "0") return true;
  Timer1->stop();
  if (LeaveMessageKind(kind())) ShowMessage(app(), "0054", "", kStyleExclamationOk);
  return false;
}

void doout_frm::ExitTestMode() {
  const int k = kind();
  if (IsOldProtocolKind(k)) {
    // Old kinds switch every point off in one send. Word kinds write 0 to each word, without the
    // alarm check. Each step returns at the first failure, so the leave steps only run after all
    // outputs are off.
    if (!Send(kPointsOff, "00000000")) return;
  } else {
    for (int w = 1; w <= OutputCount; ++w)
      if (!RowRequest(kOutputWrite, w - 1, "00000000", 5, false)) return;
  }
  if (PatternOffKind(k) && !Send(kPatternOff, "00000000")) return;
  RunSteps({{kLeaveStep1, ExecuteCode}, {kLeaveStep2, ExecuteCode}, {kLeaveStep3, ExecuteCode}, {kModeSelect, "0000"}});
}

void doout_frm::Option1_Click(int index) { SelectedPoint = index; }

void doout_frm::Command3D2_Click(int index) {
  // An empty slot has a hidden option, so a request is only noted for a real point. The next tick
  // sends it.
  if (PointCaption(SelectedPoint).empty()) return;
  RequestOn = index == 0 ? 1 : 0;
  RequestPending = 1;
}

void doout_frm::Command3D1_Click() {
  // Stopping the timer first keeps any tick from running while the window closes.
  Timer1->stop();
  closeForm();
}

bool doout_frm::PointShownOn(int index) const {
  const QRadioButton* option = Option1[static_cast<std::size_t>(index)];
  // The look is read back from the option itself. An option that has never been shown has
  // autoFillBackground off, so it counts as OFF.
  return option->autoFillBackground() && option->palette().color(option->backgroundRole()) == kOptionOn;
}

std::string doout_frm::PointCaption(int index) const {
  // An index outside 0..29 fails as a missing control. The caption is returned in CP932.
  if (index < 0 || index >= kPoints) throw RuntimeFailure(kNoControlElement, "no such output point");
  return ToCp932(Option1[static_cast<std::size_t>(index)]->text());
}

void doout_frm::SetPointCaption(int index, const std::string& cp932) {
  Option1[index]->setText(Ui(cp932));
  // The caption alone decides whether the slot is shown. Slots with an empty caption count as
  // having no point everywhere else in the window.
  Option1[index]->setVisible(!cp932.empty());
  Shape1[index]->setVisible(!cp932.empty());
}

void doout_frm::SetPointLook(int index, bool on) {
  QPalette palette = Option1[index]->palette();
  // The option's back colour and the lamp change together. PointShownOn depends on the back
  // colour.
  palette.setColor(Option1[index]->backgroundRole(), on ? kOptionOn : kOptionOff);
  Option1[index]->setPalette(palette);
  Option1[index]->setAutoFillBackground(true);
  Shape1[index]->setColours(on ? kLampOn : kLampOff, on ? kLampOn : kLampOff);
}

}  // namespace tavrin
