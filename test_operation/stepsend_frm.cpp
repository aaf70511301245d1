/*
 * The single-step window's steps, run in this order. The constructor builds the controls, and
 * Form_Load fills their captions and loads command group "27". The entry then checks the state,
 * copies the first pattern bit, enables and selects mode "0005", reads the point count and starts
 * one poll timer. Kinds 3 and 8 (commandKind) start and stop steps with their own commands and
 * poll the load on Timer1. The other kinds build an input-pattern word and poll a status pair on
 * Timer2. ExitTestMode restores the pattern word where needed, then sends the shared leave steps.
 */
#include "test_operation/stepsend_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "monitoring/status_value.h"
#include "platform/metafile.h"
#include "test_operation/test_widgets.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
// The pattern word carries the point number in bits 19 to 30.
constexpr int kLargestPatternPoint = 4095;
}  // namespace

bool stepsend_frm::NoticeWanted(const std::string& statusText, char displayType, std::uint32_t statusWord) {
  bool valueSet = false;
  if (displayType == '0') {
    // A text that is no plain decimal counts as 0, and the rounding is half-even, so "0.5" counts
    // as unset while "0.6" and "-0.6" count as set.
    valueSet = RoundHalfEven(PlainDecimal(statusText).value_or(0)) != 0;
  } else {
    // A hexadecimal status counts by its digits, whatever point the display put in.
    std::string digits = statusText;
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    valueSet = ParseHex(digits).value_or(0) != 0;
  }
  // For example, status word 0x00000001 asks for the notice even with a zero status value, but
  // 0x00010001 does not.
  return valueSet || (!(statusWord & (1u << 16)) && (statusWord & 1u));
}

stepsend_frm::stepsend_frm(App& app) : TestModeForm(app, "stepsend_frm") {
  for (int i = 0; i < 4; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  Panel3D2 = control(MakeValueBox(this, 60), "Panel3D2");
  Panel3D4 = makeLabel("Panel3D4", false);
  Panel3D4->setWordWrap(true);
  Panel3D4->setFrameStyle(QFrame::Box | QFrame::Plain);
  Picture1 = control(new MetafileView(this), "Picture1");
  Picture1->setFixedSize(120, 60);
  Text1 = control(MakeEntryBox(this), "Text1");
  for (int i = 0; i < 3; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
  }
  WatchEntryBox(Text1, [this] { return CheckPointNumber(); });

  auto* grid = new QGridLayout;
  grid->addWidget(Panel3D1[0], 0, 0);
  grid->addWidget(Text1, 0, 1);
  grid->addWidget(Panel3D1[1], 1, 0);
  grid->addWidget(Panel3D2, 1, 1, Qt::AlignVCenter);
  grid->addWidget(Panel3D1[2], 1, 2);
  grid->addWidget(Picture1, 1, 3, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : Command3D1) buttons->addWidget(b);
  // The stretch goes in after the first two buttons, which sets the close button apart from start
  // and stop.
  buttons->insertStretch(2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(Panel3D4);
  layout->addWidget(Panel3D1[3]);
  layout->addLayout(buttons);
  setMinimumWidth(420);
  // This must come last: only the children that exist at this call get the key filter.
  EnableKeyPreview();
}

void stepsend_frm::Form_Load() {
  // The alarm-onset watch goes on from the letter the previous test exchange left.
  InitChildForm(app(), this);
  ResetTestState();
  BusyPointer busy(app());
  CaptionReader captions(app());
  // The captions are read in sequence from "2701", so the order of the next() calls below must
  // match the caption list.
  setCaption(captions.seek("2701"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  Command3D1[0]->setText(Ui(captions.next()));
  Command3D1[1]->setText(Ui(captions.next()));
  StepNoticeText = captions.next();
  // Parameter-move kinds read one more caption, which replaces the caption of the point-number
  // box.
  if (IsParameterMoveKind(kind())) SetText(Panel3D1[0], captions.next());
  Command3D1[2]->setText(Ui(captions.seek("0003")));
  // Entries 0 to 14 of this group are used below, which is why the group is loaded with 15.
  commands_ = CommandGroupLoad(app(), "27", 15);
  if (!KindProfile(kind()).isClassic())
    for (QWidget* w : {static_cast<QWidget*>(Panel3D1[1]), static_cast<QWidget*>(Panel3D1[2]),
                       static_cast<QWidget*>(Panel3D2), static_cast<QWidget*>(Picture1)})
      w->setEnabled(false);
  Panel3D4->setVisible(false);
}

bool stepsend_frm::EnterTestMode() {
  if (!RequireNoTestMode(12) || !Confirm()) return false;
  // Kinds 3 and 8 copy the bit as fixed words; the others keep it in FirstPatternBit for
  // ExitTestMode.
  if (!CopyFirstPatternBit(11, 5, commandKind())) return false;
  // Parameter-move kinds write the kept bit as the whole pattern word, then "00000001", before
  // test operation is enabled.
  if (IsParameterMoveKind(kind()) &&
      !RunSteps({{5, ToHex(static_cast<std::uint32_t>(FirstPatternBit), 8)}, {5, "00000001"}}))
    return false;
  if (!Send(0, ExecuteCode) || !SelectMode(1, "0005")) return false;
  auto count = Watched(9, "", 9);
  if (!count) return false;
  // PointCount sets the upper bound that CheckPointNumber allows, so it must be read before any
  // point is checked.
  PointCount = static_cast<std::int16_t>(SignedWord(*count));
  StartTimer(commandKind() ? Timer1 : Timer2);
  // The box starts at the lowest point each kind accepts: 0 for the command kinds and 1 for the
  // others.
  SetBoxText(Text1, commandKind() ? "0" : "1");
  // A nonzero Activated makes later activations skip the entry.
  Activated = 1;
  return true;
}

void stepsend_frm::ExitTestMode() {
  // If putting the first pattern bit back fails, the shared leave steps are not sent at all.
  if (IsParameterMoveKind(kind()) && !Send(5, ToHex(static_cast<std::uint32_t>(FirstPatternBit), 8))) return;
  // The leave steps send the execute code on entries 6, 7 and 8 around clearing the pattern on
  // entry 5, then mode "0000" on entry 1.
  RunSteps(LeaveSteps(6, 5, 7, 8, 1));
}

void stepsend_frm::Timer1_Timer() { LoadTick(10, Panel3D2, Picture1); }

void stepsend_frm::Timer2_Timer() {
  pollTick([this] {
    auto word = Watched(10, "", 13);
    if (!word) return false;
    // The 13-character reply of entry 10 is the status word; entry 13's 17-character reply
    // supplies both the status text and, at its sixth character, the display type.
    const auto w = static_cast<std::uint32_t>(SignedLong(*word));
    auto status = Watched(13, "", 17);
    if (!status) return false;
    const bool notice = NoticeWanted(StatusValueDisplayText(*status), MidText(*status, 6, 1)[0], w);
    if (notice) SetText(Panel3D4, StepNoticeText);
    Panel3D4->setVisible(notice);
    return true;
  });
}

// Example with PointCount 5000: kinds 3 and 8 accept 0 to 4999, and the others accept 1 to 4095.
bool stepsend_frm::CheckPointNumber() {
  const std::int32_t low = commandKind() ? 0 : 1;
  std::int32_t high = commandKind() ? PointCount - 1 : PointCount;
  // Points beyond what the pattern word can carry are refused as well.
  if (!commandKind()) high = std::min(high, kLargestPatternPoint);
  return CheckEntry(Text1, low, high);
}

bool stepsend_frm::StartStep() {
  // CheckPointNumber has passed through BoxReady before this runs, so the text is a whole number
  // within range.
  const auto point = static_cast<std::uint64_t>(DecimalValue(BoxText(Text1)));
  // The amplifier starts the step on the start command.
  return SendWatched(2, ToHex(point, 8)) && SendWatched(5, "00000031") && SendWatched(3, ExecuteCode);
}

// A paused step is resumed with the three resume words instead of being started again.
bool stepsend_frm::StartStepByPattern() {
  const std::string paused = ReadPauseState(14);
  if (paused.empty()) return false;
  if (paused == "1") return ResumeBy(5);
  const auto point = static_cast<std::uint32_t>(DecimalValue(BoxText(Text1)));
  // For point 3 the word is 0x001A0003; the second send adds bit 11, giving 0x001A0803.
  const std::uint32_t word = (point << 19) | (1u << 17) | 2u | 1u;
  return SendWatched(5, ToHex(word, 8)) && SendWatched(5, ToHex(word | (1u << 11), 8));
}

void stepsend_frm::Command3D1_Click(int index) {
  if (closing()) return;
  if (index == 2) {
    // Polling stops before the close so that no tick runs during the closing steps.
    StopPolling();
    closeForm();
    return;
  }
  runOrClose([this, index] {
    // An empty or refused point returns true, which leaves the window open and sends nothing.
    if (!BoxReady(Text1, [this] { return CheckPointNumber(); })) return true;
    if (index == 0) return commandKind() ? StartStep() : StartStepByPattern();
    return commandKind() ? PauseMove() : TogglePause();
  });
}

void stepsend_frm::Form_KeyDown(int, int shift) {
  // Shift pauses by pattern word on parameter-move kinds and by command on the others; the focus
  // then goes to the stop button.
  PauseOnShift(shift, [this] { return IsParameterMoveKind(kind()) ? TogglePause() : PauseMove(); }, Command3D1[1]);
}

}  // namespace tavrin
