/*
 * Free helpers for the kind tests, parameter-text conversion and number parsing, followed by
 * TestModeForm's shared machinery. Form_Activate runs the derived EnterTestMode once, through the
 * test-mode gate. Form_Unload stops both timers and runs ExitTestMode only once TestModeEntered is
 * 1. Each exchange goes through Request, which turns entry k of commands_ into a command code and
 * a data number followed by data; Watched adds the alarm-onset check, and Send and SendWatched
 * expect 5-character replies. The event filter serves the watched entry boxes and key preview, and
 * forwarding_ keeps a forwarded key from reaching the preview twice.
 */
#include "core/command_table.h"
#include "test_operation/test_mode_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/metafile.h"
#include "window_kit/test_mode_gate.h"

namespace tavrin {

bool IsOldProtocolKind(int kind) { return KindProfile(kind).isClassicOrStreamed(); }

bool IsParameterMoveKind(int kind) { return KindProfile(kind).hasPinFunctions(); }

std::string TestModeDigit(const std::string& reply) { return MidText(reply, 6, 1); }

// Examples: 5 gives "over1.wmf", 6 and 30 give "over2.wmf", and 31 gives "over3.wmf".
std::string LoadPictureFor(int value) {
  if (value < 0) return {};
  if (value <= 5) return "over1.wmf";
  if (value <= 30) return "over2.wmf";
  return "over3.wmf";
}

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// Example: "0004D2" with decimals '3' gives 1234 and then "12.34".
std::string SignedParameterText(const std::string& sixHexDigits, char decimals) {
  std::string text = std::to_string(SignedFromHex(sixHexDigits));
  // A letter as the decimal-places digit counts as 0: no point rather than a failure.
  const int n = DigitValue(decimals);
  if (decimals != '0' && n >= 1) return InsertDecimalPoint(text, n);
  return text;
}

// Example: "12.34" with format "13" gives code "3" (two digits after the point, plus one), value
// 1234 as "000004D2", and the result "30004D2". An even attribute such as format "00" sends "5" as
// "0000005".
std::string ParameterWriteData(const std::string& text, const std::string& format) {
  std::string value = text;
  std::string decimals = "0";
  const std::size_t point = value.find('.');
  if (point != std::string::npos) {
    decimals = ToHex(value.size() - point - 1 + 1, 1);
    value.erase(point, 1);
  }
  if (!format.empty() && (DigitValue(format[0]) & 1)) {
    // Odd attributes send the number as 32-bit two's complement hex, so "-1.5" becomes "FFFFFFF1"
    // and then "2FFFFF1".
    value = ToHex(static_cast<std::uint32_t>(static_cast<std::int32_t>(DecimalValue(value))), 8);
  }
  if (value.size() < 8) value.insert(0, 8 - value.size(), '0');
  // The first two of the eight characters are dropped, leaving the six value characters after the
  // code.
  return decimals + value.substr(2);
}

std::optional<double> PlainDecimal(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  std::int64_t mantissa = 0;
  int digits = 0;
  int fraction = -1;  // digits after the point, -1 without a point
  for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    // A second point fails here as a non-digit. The 15-digit cap keeps the mantissa below 2^53, so
    // it converts to double exactly.
    if (c < '0' || c > '9' || ++digits > 15) return std::nullopt;
    mantissa = mantissa * 10 + (c - '0');
    if (fraction >= 0) ++fraction;
  }
  // A lone "-", a lone ".", or an empty text has no digit and gives nullopt; "5." gives 5 and
  // "-12.50" gives -12.5.
  if (digits == 0) return std::nullopt;
  double scale = 1;  // exact up to 10^15, so one division rounds correctly
  for (int i = 0; i < fraction; ++i) scale *= 10;
  const double value = static_cast<double>(mantissa) / scale;
  return negative ? -value : value;
}

std::string RangeCaption(std::int64_t limit) { return "( 0-" + std::to_string(limit) + " )"; }

std::string BoxText(const QLineEdit* box) { return ToCp932(box->text()); }

void SetBoxText(QLineEdit* box, const std::string& cp932) { box->setText(Ui(cp932)); }

TestModeForm::TestModeForm(App& app, std::string formName)
    : ExchangeForm(app, std::move(formName), HelpRule::Untouched, kPollMs) {
  // Timer2 ticks at the same 50 ms period as ExchangeForm's Timer1 and calls the virtual
  // Timer2_Timer.
  Timer2 = makeTimer("Timer2", kPollMs);
  connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
}

int TestModeForm::kind() const { return app().core.ModelKind; }

const std::string& TestModeForm::entry(int k) const { return CommandEntry(commands_, k); }

void TestModeForm::ResetTestState() {
  LoadFailed = 0;
  Activated = 0;
  TestModeEntered = 0;
  // With Activated back at 0, the next activation runs the entry again.
  FirstPatternBit = 0;
}

void TestModeForm::Form_Activate() {
  EveryActivation();
  if (Activated != 0) return;
  // One window's entry at a time: behind another window's, this one waits its turn.
  TestModeGate::Enter(*this, [this] {
    runOrClose([this] { return EnterTestMode(); });
    // The gate is told whether the mode select was accepted.
    return TestModeEntered == 1;
  });
}

void TestModeForm::Form_Unload(bool& cancel) {
  ExchangeForm::Form_Unload(cancel);
  StopPolling();
  // Unless a mode select was accepted, closing sends nothing to the amplifier.
  if (TestModeEntered != 1) return;
  Trap(app(), [this] { ExitTestMode(); });
}

void TestModeForm::StopPolling() {
  Timer1->stop();
  Timer2->stop();
}

std::optional<std::string> TestModeForm::Request(int entry, const std::string& data, int replyLength) {
  const std::string& command = this->entry(entry);
  return Exchange(app(), CommandCode(command), DataNumber(command) + data, replyLength);
}

std::optional<std::string> TestModeForm::Watched(int entry, const std::string& data, int replyLength) {
  auto reply = Request(entry, data, replyLength);
  // A reply that passed its check is still refused when it shows a new alarm.
  if (!reply || DetectAlarmOnset(app(), *reply)) return std::nullopt;
  return reply;
}

bool TestModeForm::RequireNoTestMode(int stateEntry) {
  auto reply = Request(stateEntry, "", 9);
  if (!reply) return false;
  const std::string mode = TestModeDigit(*reply);
  // A test-mode digit other than "0" means another test mode is active; the busy message names it
  // by that digit.
  if (mode != "0") {
    ShowTestModeBusy(app(), mode);
    return false;
  }
  return true;
}

bool TestModeForm::Confirm() { return ConfirmTestOperation(app()) != kButtonCancel; }

bool TestModeForm::CopyFirstPatternBit(int inputEntry, int patternEntry, bool fixedWords) {
  if (fixedWords) {
    auto reply = Request(inputEntry, "", 13);
    if (!reply) return false;
    // On fixed-word kinds, bit 0 of the 13-character input reply chooses the whole word, and
    // FirstPatternBit stays 0.
    return Send(patternEntry, (SignedLong(*reply) & 1) ? "00000001" : "00000000");
  }
  const std::string& input = entry(inputEntry);
  int length = 13;
  const std::string bit = ReadStatusBit(app(), CommandCode(input), DataNumber(input), length);
  if (bit.empty()) return false;
  FirstPatternBit = bit == "1" ? 1 : 0;
  const std::string& pattern = entry(patternEntry);
  length = 5;
  return !WritePatternBit(app(), CommandCode(pattern), DataNumber(pattern), length, FirstPatternBit).empty();
}

bool TestModeForm::SetLimits(bool fixed, int speedEntry, int accelerationEntry, QLabel* speedCaption,
                             QLabel* accelerationCaption) {
  if (fixed) {
    SpeedLimit = 5175;
    return true;
  }
  // The acceleration limit is not read when the speed read fails.
  return ReadSpeedLimit(speedEntry, speedCaption) && ReadAccelerationLimit(accelerationEntry, accelerationCaption);
}

bool TestModeForm::ReadLimit(int entry, bool longValue, std::int32_t& limit, QLabel* rangeCaption) {
  auto reply = Request(entry, "", longValue ? 13 : 9);
  if (!reply) return false;
  // A long value is truncated to 32 bits. Example: a limit of 3000 shows "( 0-3000 )".
  limit = static_cast<std::int32_t>(longValue ? SignedLong(*reply) : SignedWord(*reply));
  SetText(rangeCaption, RangeCaption(limit));
  return true;
}

bool TestModeForm::SelectMode(int entry, const std::string& mode) {
  if (!Send(entry, mode)) return false;
  // TestModeEntered is set only after an accepted select, so a refused select leaves the leave
  // sequence unrun on close.
  TestModeEntered = 1;
  return true;
}

void TestModeForm::StartTimer(QTimer* timer) { timer->start(kPollMs); }

bool TestModeForm::RunSteps(const std::vector<Step>& steps) {
  for (const Step& s : steps)
    if (!Send(s.entry, s.data)) return false;
  return true;
}

std::vector<TestModeForm::Step> TestModeForm::LeaveSteps(int step1, int pattern, int step2, int step3,
                                                         int mode) const {
  return {{step1, ExecuteCode}, {pattern, "00000000"}, {step2, ExecuteCode}, {step3, ExecuteCode}, {mode, "0000"}};
}

std::string TestModeForm::ReadParameter(int readEntry, std::string& format) {
  auto reply = Request(readEntry, "", 13);
  if (!reply) return {};
  // The field holds the attribute digit, the decimal-places digit and six value characters;
  // "130004D2" gives "12.34", and "00001234" gives "1234".
  const std::string field = MidText(*reply, 3, 8);
  const int attribute = DigitValue(field[0]);
  // Attribute bit 2 also catches digits such as 5, 6 and 7.
  if (attribute & 4) return {};
  format = field.substr(0, 2);
  if (attribute & 1) return SignedParameterText(field.substr(2, 6), field[1]);
  return field.substr(4, 4);
}

int TestModeForm::WriteParameter(int readEntry, int writeEntry, const std::string& mode, const std::string& text) {
  std::string format;
  // The format comes from a fresh read, so a failed read means nothing is written.
  if (ReadParameter(readEntry, format).empty()) return 1;
  return Send(writeEntry, mode + ParameterWriteData(text, format)) ? 0 : 1;
}

std::string TestModeForm::ReadPauseState(int statusEntry) {
  auto reply = Watched(statusEntry, "", 13);
  if (!reply) return {};
  // Bit 19 of the 13-character status reply marks the pause.
  return (SignedLong(*reply) & (std::int64_t{1} << 19)) ? "1" : "0";
}

bool TestModeForm::TogglePauseBy(int statusEntry, int patternEntry) {
  const std::string paused = ReadPauseState(statusEntry);
  if (paused.empty()) return false;
  // When not paused it sends "01020001"; when paused it sends "00000001".
  return SendWatched(patternEntry, paused == "0" ? "01020001" : "00000001");
}

bool TestModeForm::ResumeBy(int patternEntry) {
  // The words go in this order, and the first failure stops the rest.
  for (const char* word : {"00020001", "01020001", "00020001"})
    if (!SendWatched(patternEntry, word)) return false;
  return true;
}

void TestModeForm::ShowLoad(const std::string& reply, QLabel* value, MetafileView* picture) {
  const auto v = static_cast<int>(SignedWord(reply));
  // A negative load shows "--" and clears the picture.
  if (v < 0) {
    SetText(value, "--");
    picture->clear();
    return;
  }
  SetText(value, std::to_string(v));
  // The picture file is read again only when the band changes.
  const std::string file = app().filePath(LoadPictureFor(v));
  if (picture->file() != file) picture->setFile(file);
}

void TestModeForm::LoadTick(int loadEntry, QLabel* value, MetafileView* picture) {
  pollTick([=, this] {
    auto reply = Watched(loadEntry, "", 9);
    if (!reply) return false;
    ShowLoad(*reply, value, picture);
    return true;
  });
}

void TestModeForm::StateWatchTick(int stateEntry, bool message) {
  pollTick([=, this] {
    auto reply = Watched(stateEntry, "", 9);
    if (!reply) return false;
    // While the test-mode digit is not "0" the watch keeps polling.
    if (TestModeDigit(*reply) != "0") return true;
    // Timer2 stops before the message box opens, so the watch does not fire again while the box
    // waits.
    Timer2->stop();
    if (message) ShowMessage(app(), "0054", "", kStyleExclamationOk);
    return false;
  });
}

void TestModeForm::WatchEntryBox(QLineEdit* box, std::function<bool()> check) {
  // A second call for the same box replaces its check.
  entryBoxes_[box] = std::move(check);
  box->installEventFilter(this);
}

void TestModeForm::EnableKeyPreview() {
  keyPreview_ = true;
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TestModeForm::PauseOnShift(int shift, const std::function<bool()>& pause, QWidget* focus) {
  // Only Shift alone counts: Shift with Ctrl (3) or with Alt (5) does nothing.
  if (shift != 1 || closing()) return;
  runOrClose(pause);
  // The focus moves only while the window stays open after the pause.
  if (!closing()) focus->setFocus();
}

bool TestModeForm::CheckEntry(QLineEdit* box, std::int32_t lo, std::int32_t hi) {
  // CheckNumericInput returns 0 when the text is accepted.
  if (CheckNumericInput(BoxText(box), lo, hi) == 0) return true;
  ShowMessage(app(), "0014", "", kStyleExclamationOk);
  return false;
}

bool TestModeForm::BoxReady(QLineEdit* box, const std::function<bool()>& check) {
  // An empty box shows no message and keeps the focus where it is.
  if (BoxText(box).empty()) return false;
  if (check()) return true;
  box->setFocus();
  return false;
}

namespace {
// The shift state of a key press as a bit set: 1 Shift, 2 Ctrl, 4 Alt. A modifier key counts
// as held while it is pressed (the key event's own modifiers() leave it out).
int ShiftState(const QKeyEvent* key) {
  const Qt::KeyboardModifiers m = static_cast<const QInputEvent*>(key)->modifiers();
  const int k = key->key();
  // Example: pressing the Shift key by itself gives 1 through the key code, even when the
  // modifiers leave it out.
  return ((m & Qt::ShiftModifier) || k == Qt::Key_Shift ? 1 : 0) | ((m & Qt::ControlModifier) || k == Qt::Key_Control ? 2 : 0) |
         ((m & Qt::AltModifier) || k == Qt::Key_Alt ? 4 : 0);
}
}  // namespace

bool TestModeForm::eventFilter(QObject* watched, QEvent* event) {
  auto box = entryBoxes_.find(watched);
  if (box != entryBoxes_.end()) {
    // A focus event still reaches the base filter after the text is selected.
    if (event->type() == QEvent::FocusIn) static_cast<QLineEdit*>(watched)->selectAll();
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (keyPreview_ && !forwarding_ && watched->isWidgetType()) {
      // The preview runs before the control sees the key, and the handler may close the window.
      Form_KeyDown(key->key(), ShiftState(key));
      // The control still gets the key, but as a copy: if it passes the key on to its
      // parents, their preview must not see it a second time.
      QPointer<QObject> target(watched);
      // When the control was destroyed or the window is closing, the key is swallowed and not
      // forwarded.
      if (!target || closing()) return true;
      std::unique_ptr<QEvent> copy(key->clone());
      forwarding_ = true;
      // The copy skips this preview branch, but in an entry box its Enter still reaches the check
      // below.
      QApplication::sendEvent(watched, copy.get());
      forwarding_ = false;
      return true;
    }
    if (box != entryBoxes_.end() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      // The check is copied before it runs, so the call does not rely on the map entry staying put
      // while it runs.
      auto check = box->second;
      if (check && !check()) static_cast<QLineEdit*>(watched)->selectAll();
      return true;
    }
  }
  return ExchangeForm::eventFilter(watched, event);
}

}  // namespace tavrin
