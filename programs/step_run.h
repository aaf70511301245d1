#pragma once
// The run of a step program against the amplifier, and the exchanges around it: entering
// test mode, the preamble of every start, the passes over the steps, halting, waiting for
// the end of a move and leaving test mode.
//
// The run keeps the user interface alive: before each step and in every repetition of a
// wait it processes pending window messages, so that the stop button, the Shift key, the
// status poll, the File menu and closing can run meanwhile. They reach the run only through
// its stop (RequestStop). The run lives apart from its window and keeps itself alive while it
// runs, so that a window closed in the middle of a run is never touched again.
//
// Each start is a run of its own (StartedRun) with its own stop: a later start makes a new
// one and never clears an earlier one's. A start can come while an ended run's handler still
// waits beneath (the user pressed Start again before that handler had returned, or the run
// waits beneath another window's run); when that handler resumes, it finds its own run ended
// and sends nothing more.

#include <cstdint>
#include <functional>
#include <memory>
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

// One start's run, from the click to the return of its handler.
struct StartedRun {
  // Set to 1 once, by a stop, a close or Exit; nothing clears it.
  int StopRequested = 0;
  // 1: the run was refused (another test mode active) or its confirmation cancelled.
  int CloseAfterRun = 0;
  // Its handler has not returned yet.
  bool underway = true;
};

class StepRun {
 public:
  explicit StepRun(App& app) : app_(app) {}

  int TestModeEntered = 0;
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

  // A start: a new run, which becomes the current one. An earlier run keeps its own end.
  std::shared_ptr<StartedRun> BeginRun();
  // Ends the current run: it sends nothing more once its handler resumes.
  void RequestStop();
  // A run has been started and its handler has not returned, and it has not been told to stop.
  bool RunLive() const { return current_ && current_->underway && current_->StopRequested == 0; }

  // The first start's entry into test mode, for `run`: the state must be "0", the user
  // confirms, and the first pattern bit is copied into the test input pattern. False when it
  // did not enter: a failed exchange, the run's CloseAfterRun set (another test mode active,
  // or Cancel), or the run ended while the user confirmed (nothing more is sent then).
  bool EnterTestMode(StartedRun& run);
  // Once test mode has been entered: sends the preamble and runs the passes of `run`, whose
  // checks look at its own stop only, whatever starts after it. Returns on the end of the
  // passes, a failed exchange, an alarm onset, the run's stop, or when the program is
  // replaced meanwhile.
  void RunSteps(const StartedRun& run);
  // Waits until the move has ended, then lets the amplifier settle. False when an exchange
  // failed or an alarm arose, the window is closing, or `run` (when given) has been stopped.
  bool WaitMoveEnd(const StartedRun* run = nullptr);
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
  // Processes window messages; true when `run` must end now.
  bool checkStop(const StartedRun& run, int generation);
  bool preamble();
  bool waitReady(const StartedRun& run, int generation);

  App& app_;
  std::shared_ptr<StartedRun> current_;
};

}  // namespace tavrin
