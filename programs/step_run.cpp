/*
 * Drives a compiled step program against the amplifier. StepRun enters test mode only when the
 * amplifier reports mode 0 and the user confirms, then sends a preamble and walks the steps pass
 * by pass, waiting for readiness before each step and for the end of each move. A StartedRun
 * shared with the caller carries the stop request, and checkStop turns the event loop and also
 * ends the run when the program's generation has changed. Every exchange yields nothing when it
 * fails or, if asked, when a new alarm arose, and callers then just return.
 */
#include "programs/step_run.h"

#include <QApplication>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/failure.h"
#include "programs/program_services.h"
#include "programs/step_program.h"

namespace tavrin {

const std::string& StepRun::entry(int index) const {
  return CommandEntry(app_.state<StepProgramState>().commands, index);
}

std::optional<std::string> StepRun::exchangeRaw(const std::string& command, const std::string& data,
                                                int length, bool alarmCheck) {
  std::optional<std::string> reply = Exchange(app_, command, data, length);
  if (!reply) return std::nullopt;
  // A new alarm makes the reply empty, just like a failed exchange, so callers stop in the same
  // way.
  if (alarmCheck && DetectAlarmOnset(app_, *reply)) return std::nullopt;
  return reply;
}

std::optional<std::string> StepRun::exchange(int index, const std::string& data, int length, bool alarmCheck) {
  const std::string& e = entry(index);
  // The entry's data number goes before the data; for example, number 0A with data "0002" sends
  // "0A0002".
  return exchangeRaw(CommandCode(e), DataNumber(e) + data, length, alarmCheck);
}

bool StepRun::olderKind() const {
  return app_.kind().isClassicOrStreamed();
}

int StepRun::settleMs() const {
  // Amplifiers with a subtype settle for 50 ms around a move, the others for 450 ms.
  return app_.kind().hasSubtype() ? 50 : 450;
}

void StepRun::settle() { app_.platform.clock->sleepMs(settleMs()); }

void StepRun::processEvents() {
  // Without a callback set, Qt's own event loop is turned.
  if (turnEventLoop) turnEventLoop();
  else QApplication::processEvents();
}

std::shared_ptr<StartedRun> StepRun::BeginRun() {
  // Each begin replaces the current run, so RequestStop reaches only the newest one.
  current_ = std::make_shared<StartedRun>();
  return current_;
}

void StepRun::RequestStop() {
  if (current_) current_->StopRequested = 1;
}

bool StepRun::checkStop(const StartedRun& run, int generation) {
  // Events are processed first, so a stop click or a recompile made during the run is seen here.
  processEvents();
  return run.StopRequested == 1 || app_.state<StepProgramState>().generation != generation;
}

bool StepRun::EnterTestMode(StartedRun& run) {
  std::optional<std::string> state = exchange(kEntryTestState, "", 9, false);
  if (!state) return false;
  // Character 6 of the test-state reply holds the mode; any mode other than 0 is shown, and the
  // window closes after the run.
  const std::string mode = MidText(*state, 6, 1);
  if (mode != "0") {
    ShowTestModeBusy(app_, mode);
    run.CloseAfterRun = 1;
    return false;
  }
  // An answer of 2 to the confirmation also closes the window after the run without entering.
  if (ConfirmTestOperation(app_) == 2) {
    run.CloseAfterRun = 1;
    return false;
  }
  // Ended while the user confirmed (a close meanwhile): the amplifier is left as it was.
  if (run.StopRequested == 1) return false;
  // The first bit of the test input pattern follows the amplifier's status bit.
  const std::string& patternEntry = entry(kEntryPattern);
  if (olderKind()) {
    std::optional<std::string> word = exchange(kEntryStatusWord, "", 13, false);
    if (!word) return false;
    // Older kinds copy bit 0 of the status word into the lowest bit of the pattern they send.
    const std::string pattern = (ReplyWord(*word) & 1u) ? "00000001" : "00000000";
    if (!exchange(kEntryPattern, pattern, 5, false)) return false;
  } else {
    const std::string& statusEntry = entry(kEntryStatusWord);
    int length = 13;
    const std::string bit = ReadStatusBit(app_, CommandCode(statusEntry), DataNumber(statusEntry), length);
    if (bit.empty()) return false;
    length = 5;
    if (WritePatternBit(app_, CommandCode(patternEntry), DataNumber(patternEntry), length, bit == "1" ? 1 : 0)
            .empty())
      return false;
  }
  // Only from here on can HaltMotion and LeaveTestMode send anything.
  TestModeEntered = 1;
  return true;
}

bool StepRun::preamble() {
  // The caller's poll starts before the first command; the halt goes out without an alarm check,
  // and the later commands are checked for alarms.
  if (startPoll) startPoll();
  if (!exchange(kEntryHalt, ExecuteCode, 5, false)) return false;
  if (!exchange(kEntryEnable, ExecuteCode, 5, true)) return false;
  if (!exchange(kEntrySelectMode, "0002", 5, true)) return false;
  const std::string stopPattern = olderKind() ? "00000031" : BuildStopPattern(app_);
  return exchange(kEntryPattern, stopPattern, 5, true).has_value();
}

bool StepRun::waitReady(const StartedRun& run, int generation) {
  // For model kind 2, every step starts without a readiness wait.
  if (app_.core.ModelKind == 2) return true;
  for (;;) {
    if (checkStop(run, generation)) return false;
    if (olderKind()) {
      std::optional<std::string> word = exchange(kEntryReadyWord, "", 13, true);
      if (!word) return false;
      // Bit 1 (value 2) of the ready word means ready; for example, word 00000003 passes, while
      // 00000001 is polled again.
      if (ReplyWord(*word) & 2u) return true;
    } else {
      const std::string& e = entry(kEntryReadyWord);
      int length = 13;
      const std::string bit = ReadFlagBit(app_, CommandCode(e), DataNumber(e), length);
      if (bit.empty()) return false;
      if (bit == "1") return true;
    }
  }
}

void StepRun::RunSteps(const StartedRun& run) {
  // With StartLineCount 0, nothing is sent, not even the preamble.
  if (StartLineCount == 0) return;
  const auto& shared = app_.state<StepProgramState>();
  const int generation = shared.generation;
  // The run works on the program as it was at its start; a compile meanwhile ends the run.
  const StepProgram program = shared.program;
  // A run ended before its preamble (during its entry) sends nothing.
  if (TestModeEntered == 0 || run.StopRequested == 1 || !preamble()) return;
  for (std::int32_t pass = 1; pass <= program.repeat; ++pass) {
    // A leading TIMES line is selected at the start of each pass; TIMES(3) gives three passes.
    if (program.timesGiven == 1 && selectLine) selectLine(0);
    for (std::size_t k = 0; k < program.steps.size(); ++k) {
      if (checkStop(run, generation)) return;
      if (!waitReady(run, generation)) return;
      if (selectLine) selectLine(static_cast<int>(k) + program.timesGiven);
      const std::string& step = program.steps[k];
      const std::string head = step.substr(0, 4);
      // STOP ends only the current pass; the next pass starts again at step 0.
      if (head == "STOP") break;
      if (head == "TIM(") {
        // The wait processes no window messages: a stop takes effect after it.
        const std::int64_t until = app_.platform.clock->nowMs() + std::int64_t{StepArgument(step)} * 1000;
        do {
          // TIM(2) sets the deadline 2000 ms ahead and polls, with alarm checks, until it passes;
          // a failed poll ends the run.
          if (!exchange(kEntryTimePoll, "", 9, true)) return;
        } while (app_.platform.clock->nowMs() < until);
      } else if (head == "SYNC") {
        const std::int32_t bit = StepArgument(step);
        // SYNC(99) skips the loop; otherwise the status word is polled with a stop check each
        // round, so SYNC(3) waits for value 8 in the word.
        while (bit != 99) {
          if (checkStop(run, generation)) return;
          std::optional<std::string> word = exchange(kEntryStatusWord, "", 13, true);
          if (!word) return;
          if (ReplyWord(*word) & (std::uint32_t{1} << bit)) break;
        }
      } else if (!exchangeRaw(step.substr(0, 2), step.substr(3), 5, true)) {
        return;
      }
      // A move step is recognised by its five-character entry prefix and is followed by a settle,
      // the wait for its end and a further settle.
      if (step.compare(0, 5, entry(kEntryMove)) == 0) {
        settle();
        if (!WaitMoveEnd(&run)) return;
      }
    }
  }
}

bool StepRun::WaitMoveEnd(const StartedRun* run) {
  const bool shortReply = app_.kind().hasSubtype();
  for (;;) {
    processEvents();
    // A run that has been ended polls no more: the stop that ended it waits for the move's
    // end itself.
    if (windowClosing || (run && run->StopRequested == 1)) return false;
    bool done = false;
    if (shortReply) {
      const std::string& e = entry(kEntryMoveEndShort);
      // The data number goes out in hex without its leading zero ("0A" as "A", "1A" as is).
      auto number = ParseHex(DataNumber(e));
      if (!number) throw RuntimeFailure(kTypeMismatch, "data number is not hex");
      std::string data = ToHex(*number, 2);
      if (data[0] == '0') data.erase(0, 1);
      std::optional<std::string> reply = exchangeRaw(CommandCode(e), data, 9, true);
      if (!reply) return false;
      // In the short reply, character 3 being 8 marks the end of the move.
      done = MidText(*reply, 3, 1) == "8";
    } else {
      std::optional<std::string> reply = exchange(kEntryMoveEnd, "", 17, true);
      if (!reply) return false;
      // In the long reply, the word from character 7 reads zero at the end of the move.
      done = ReplyWord(*reply, 7) == 0;
    }
    if (done) break;
  }
  settle();
  return true;
}

void StepRun::HaltMotion() {
  // Nothing is sent before a completed entry; this halt is checked for alarms.
  if (TestModeEntered != 1) return;
  if (!exchange(kEntryHalt, ExecuteCode, 5, true)) return;
  if (StartLineCount != 0 && selectLine) selectLine(0);
}

void StepRun::HaltTwice() {
  HaltMotion();
  app_.platform.clock->sleepMs(1000);
  HaltMotion();
}

void StepRun::StopMotion() {
  HaltTwice();
  // The stop is requested after both halts; WaitMoveEnd runs without a run, so it polls until the
  // move ends, the window closes or an exchange fails.
  RequestStop();
  WaitMoveEnd();
}

void StepRun::LeaveTestMode() {
  // The halt and the leave sequence skip alarm checks, so a new alarm cannot cut the way out
  // short; the first failed exchange ends it.
  if (TestModeEntered != 1) return;
  if (!exchange(kEntryHalt, ExecuteCode, 5, false)) return;
  // The steps go out in this order, each only after the previous one succeeded; the pattern is
  // cleared before the mode returns to 0000.
  static const std::pair<int, const char*> leave[] = {{kEntryLeave1, ExecuteCode},
                                                      {kEntryPattern, "00000000"},
                                                      {kEntryLeave3, ExecuteCode},
                                                      {kEntryLeave4, ExecuteCode},
                                                      {kEntrySelectMode, "0000"}};
  for (const auto& [index, data] : leave)
    if (!exchange(index, data, 5, false)) return;
}

}  // namespace tavrin
