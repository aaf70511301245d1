#pragma once
// The run of a step program against the amplifier, and the exchanges around it: entering
// test mode, the preamble of every start, the passes over the steps, halting, waiting for
// the end of a move and leaving test mode.
//
// The run keeps the user interface alive: before each step and in every repetition of a
// wait it processes pending window messages, so that the stop button, the Shift key, the
// status poll, the File menu and closing can run meanwhile. They reach the run only through
// StopRequested. The run lives apart from its window and keeps itself alive while it runs,
// so that a window closed in the middle of a run is never touched again.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tavrin {

class App;

// Command entries of the run window (command group "04").
enum StepEntry : int {
  kEntryEnable = 0,         // test-mode enable, execute code
  kEntrySelectMode = 1,     // "0002" positioning, "0000" none
  kEntryPattern = 4,        // the test input pattern
  kEntryStatusWord = 6,     // 32-bit status word
  kEntryHalt = 7,           // execute code
  kEntryLeave1 = 8,         // leaving test mode: first, third and fourth step
  kEntryLeave3 = 9,
  kEntryLeave4 = 10,
  kEntryTimePoll = 11,      // polled while a TIM step waits
  kEntryReadyWord = 12,     // 32-bit ready word
  kEntryTestState = 13,     // test-mode state (reply character 6); the status poll
  kEntryMoveEnd = 14,       // end of move: 32-bit value in reply characters 7 to 14
  kEntryMoveEndShort = 15,  // end of move of kinds 3 and 8: reply character 3
};

class StepRun {
 public:
  explicit StepRun(App& app) : app_(app) {}

  int StopRequested = 0;
  int TestModeEntered = 0;
  int CloseAfterRun = 0;
  int StartLineCount = 0;
  // The window is closing: a wait for a move's end gives up, as nothing would end it for the
  // window any more (a move that never ends would hold the close for ever). The closing steps
  // halt the motor.
  bool windowClosing = false;

  // What the run asks of its window.
  std::function<void(int)> selectLine;  // selects a listing line
  std::function<void()> startPoll;      // starts the status poll
  // Processes pending window messages at a check of the run (QApplication::processEvents
  // when not set): the window marks it as a wait of its run.
  std::function<void()> turnEventLoop;

  // The first start's entry into test mode: the state must be "0", the user confirms, and the
  // first pattern bit is copied into the test input pattern. False when it did not enter:
  // a failed exchange, or CloseAfterRun set (another test mode active, or Cancel).
  bool EnterTestMode();
  // Once test mode has been entered: sends the preamble and runs the passes. Returns on the
  // end of the passes, a failed exchange, an alarm onset, a stop request, or when the program
  // is replaced meanwhile.
  void RunSteps();
  // Waits until the move has ended, then lets the amplifier settle. False when an exchange
  // failed or an alarm arose (or the window is closing).
  bool WaitMoveEnd();
  // Sends the halt while in test mode; selects listing line 0 after it.
  void HaltMotion();
  // The stop button and the Shift key: HaltTwice, ask the run to end and wait for the end of
  // the move.
  void StopMotion();
  // The halts of a stop: halt, wait a second, halt again.
  void HaltTwice();
  // The closing: halt, then leave test mode; each step only while the previous succeeded.
  void LeaveTestMode();

 private:
  const std::string& entry(int index) const;
  std::optional<std::string> exchange(int entry, const std::string& data, int length, bool alarmCheck);
  std::optional<std::string> exchangeRaw(const std::string& command, const std::string& data, int length,
                                         bool alarmCheck);
  bool olderKind() const;
  int settleMs() const;
  void settle();
  void processEvents();
  // Processes window messages; true when the run must end now.
  bool checkStop();
  bool preamble();
  bool waitReady();

  App& app_;
  int generation_ = 0;
};

}  // namespace tavrin
