#pragma once
// What the test windows share: holding the amplifier in one test mode for as long as a
// window stays open.
//
//  - The first activation runs the window's entry (EnterTestMode): the test-mode state must
//    be "0", the user confirms, the first input-pattern bit is copied into the test input
//    pattern, test operation is enabled, the limits are read, the mode is selected and a
//    poll timer starts. A step that fails closes the window; the reply check has said why.
//  - While open, a 50 ms timer polls (Timer1: load display, Timer2: state watch or status).
//    A failed exchange or an alarm onset (the status letter turning from "A" to "a") in a
//    poll, a move or a stop closes the window.
//  - Closing runs the window's leave sequence (ExitTestMode) once the mode select had been
//    accepted, and writes back the amplifier parameters the window saved at its entry. The
//    sequence stops silently at its first failed exchange.
//
// Every step runs as one exchange step of the window (see ExchangeForm): a tick that falls
// due meanwhile, for example while a message box of the step is open, skips its turn.

#include <QLabel>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

class QLineEdit;

namespace tavrin {

class MetafileView;

// Kinds whose test input patterns are fixed words (1 to 4 and 8).
bool IsOldProtocolKind(int kind);
// Kinds that move by amplifier parameters and input patterns (7, 11 and 13).
bool IsParameterMoveKind(int kind);

// The test-mode digit of a state reply: its sixth character ("0" none, "1" JOG ...).
std::string TestModeDigit(const std::string& reply);

// The load picture of a value: "over1.wmf" for 0 to 5, "over2.wmf" for 6 to 30,
// "over3.wmf" above; empty below 0.
std::string LoadPictureFor(int value);

// The value of an attribute or decimal-places digit of a parameter reply, read as a decimal
// digit: a letter counts as 0.
int DigitValue(char c);

// The display text of a signed parameter value: the 6 hex digits as a 24-bit two's
// complement number in decimal, with a point placed by the decimal-places digit (a digit
// n of 1 to 9 leaves n - 1 digits after the point; "0" or a letter none).
std::string SignedParameterText(const std::string& sixHexDigits, char decimals);

// What a parameter write sends after the data number and the mode, for a display text and
// the parameter's format (attribute digit, decimal-places digit): the decimal-places code
// ("0" without a point, else one more than the digits after it) and 6 value characters.
std::string ParameterWriteData(const std::string& text, const std::string& format);

// The value of a plain decimal number: an optional "-", digits and at most one point, with
// at least one digit; nullopt for anything else.
std::optional<double> PlainDecimal(const std::string& text);

// The range caption of a limit read from the amplifier: "( 0-" limit " )".
std::string RangeCaption(std::int64_t limit);

class TestModeForm : public ExchangeForm {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 50;

  TestModeForm(App& app, std::string formName);

  // The second poll timer (the first is ExchangeForm's Timer1).
  QTimer* Timer2 = nullptr;
  virtual void Timer2_Timer() {}

  int Activated = 0;
  int TestModeEntered = 0;
  int FirstPatternBit = 0;
  std::int32_t SpeedLimit = 0;
  std::int32_t AccelerationLimit = 0;

  const FormCommands& commands() const { return commands_; }

 protected:
  // The first activation runs EnterTestMode; a window that must close returns false. The
  // entry goes through the test-mode gate: while another window's entry is under way (its
  // confirmation is open), or an exchange is, it waits its turn and then runs, finding the
  // amplifier in the other window's mode or free; a window closed by then enters nothing.
  void Form_Activate() override;
  // Stops the polling, then runs ExitTestMode when the mode select of the entry was accepted.
  void Form_Unload(bool& cancel) override;
  // Stops both poll timers: no tick may run while the window closes, not even inside a
  // message box of its closing steps.
  void StopPolling();
  virtual bool EnterTestMode() { return true; }
  virtual void ExitTestMode() {}
  // Runs on every activation, before the first one's entry.
  virtual void EveryActivation() {}

  // Clears the window state before a load.
  void ResetTestState();

  // One exchange with entry k of the command list: its code, its data number followed by
  // data. The reply when the check passed, nullopt when it failed (already shown).
  std::optional<std::string> Request(int entry, const std::string& data, int replyLength);
  // The same, and nullopt as well when the reply shows a new alarm.
  std::optional<std::string> Watched(int entry, const std::string& data, int replyLength);
  bool Send(int entry, const std::string& data) { return Request(entry, data, 5).has_value(); }
  bool SendWatched(int entry, const std::string& data) { return Watched(entry, data, 5).has_value(); }

  // Entry steps; each false means the window must close.
  // The state read: false after a failed read or when another test mode is active (its
  // message shown).
  bool RequireNoTestMode(int stateEntry);
  // The user's confirmation: false on Cancel.
  bool Confirm();
  // The first pattern bit into the test input pattern: the fixed words on the old-protocol
  // kinds (fixedWords), else the bit of the kind's bit table, kept in FirstPatternBit.
  bool CopyFirstPatternBit(int inputEntry, int patternEntry, bool fixedWords);
  // The speed and acceleration limits: fixed ones keep the speed limit at 5175 and the
  // acceleration limit as loaded, else both are read and shown in their range captions.
  bool SetLimits(bool fixed, int speedEntry, int accelerationEntry, QLabel* speedCaption, QLabel* accelerationCaption);
  // A limit read from the amplifier (a word, or a long value) and shown in its range caption.
  bool ReadLimit(int entry, bool longValue, std::int32_t& limit, QLabel* rangeCaption);
  bool ReadSpeedLimit(int entry, QLabel* rangeCaption) { return ReadLimit(entry, false, SpeedLimit, rangeCaption); }
  bool ReadAccelerationLimit(int entry, QLabel* rangeCaption) {
    return ReadLimit(entry, true, AccelerationLimit, rangeCaption);
  }
  // Mode select; TestModeEntered = 1 once accepted.
  bool SelectMode(int entry, const std::string& mode);
  void StartTimer(QTimer* timer);

  // A leave sequence: the exchanges in order, ending at the first failure.
  struct Step {
    int entry;
    std::string data;
  };
  bool RunSteps(const std::vector<Step>& steps);
  // The leave steps all test windows share: three with the execute code around the pattern
  // cleared, then mode "0000".
  std::vector<Step> LeaveSteps(int step1, int pattern, int step2, int step3, int mode) const;

  // One amplifier parameter as display text (empty when the exchange failed or attribute
  // bit 2 forbids the value); format gets the attribute and decimal-places digits.
  std::string ReadParameter(int readEntry, std::string& format);
  // Writes a display text to a parameter whose format is read first; 1 when nothing was
  // written or the write failed, else 0.
  int WriteParameter(int readEntry, int writeEntry, const std::string& mode, const std::string& text);

  // Saves the display texts of the parameters read through entries firstRead, firstRead + 1
  // ..., with their formats; false at the first that gives no text.
  template <std::size_t N>
  bool SaveParameters(int firstRead, std::array<std::optional<std::string>, N>& saved,
                      std::array<std::string, N>& formats) {
    for (std::size_t i = 0; i < N; ++i) {
      std::string text = ReadParameter(firstRead + static_cast<int>(i), formats[i]);
      if (text.empty()) return false;
      saved[i] = text;
    }
    return true;
  }
  // Writes the saved texts back (read entry firstRead + i for the format, write entry
  // firstWrite + i, mode "1"); a text that was never read is skipped, and the first failed
  // write ends it with false.
  template <std::size_t N>
  bool WriteBack(int firstRead, int firstWrite, const std::array<std::optional<std::string>, N>& saved) {
    for (std::size_t i = 0; i < N; ++i) {
      const int k = static_cast<int>(i);
      if (saved[i] && WriteParameter(firstRead + k, firstWrite + k, "1", *saved[i]) != 0) return false;
    }
    return true;
  }

  // The pause state of a move: "1" paused, "0" not, "" after a failed exchange or an alarm.
  std::string ReadPauseState(int statusEntry);
  // Pauses a move under way, or drops a paused one; false when the window must close.
  bool TogglePauseBy(int statusEntry, int patternEntry);
  // The three words that resume a paused move.
  bool ResumeBy(int patternEntry);

  // The load display of a 9-character reply.
  void ShowLoad(const std::string& reply, QLabel* value, MetafileView* picture);
  // One tick of the load display: the load read through the entry and shown.
  void LoadTick(int loadEntry, QLabel* value, MetafileView* picture);
  // One tick of the state watch: when the amplifier has left test mode by itself, Timer2
  // stops, the message "0054" follows when wanted, and the window closes.
  void StateWatchTick(int stateEntry, bool message);

  // Entry boxes select their whole text when they get the focus; Enter, which they
  // swallow, runs the box's check, and a check that fails (its message shown) selects the
  // whole text again. Nothing is sent.
  void WatchEntryBox(QLineEdit* box, std::function<bool()> check);
  // Key preview: the window hears every key press before the control that has the focus.
  void EnableKeyPreview();
  virtual void Form_KeyDown(int keyCode, int shift) {}
  // Shift alone (shift state 1) with any key interrupts a move: runs pause as a step of the
  // window, then gives the focus to the button that interrupts when the window stays open.
  void PauseOnShift(int shift, const std::function<bool()>& pause, QWidget* focus);

  // Checks an entry box as a whole number from lo to hi; "0014" and false when it fails.
  bool CheckEntry(QLineEdit* box, std::int32_t lo, std::int32_t hi);
  // Whether an entry box lets a move go on: an empty box stops it silently, a box whose
  // check fails (its message shown) stops it and takes the focus.
  bool BoxReady(QLineEdit* box, const std::function<bool()>& check);
  bool BoxReady(QLineEdit* box, std::int32_t lo, std::int32_t hi) {
    return BoxReady(box, [=, this] { return CheckEntry(box, lo, hi); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override;

  FormCommands commands_;
  // Entry k of the command list; a list too short for it is failure 9.
  const std::string& entry(int k) const;
  int kind() const;

 private:
  bool keyPreview_ = false;
  bool forwarding_ = false;
  std::map<QObject*, std::function<bool()>> entryBoxes_;
};

// The text of an entry box in code page 932.
std::string BoxText(const QLineEdit* box);
void SetBoxText(QLineEdit* box, const std::string& cp932);

}  // namespace tavrin
