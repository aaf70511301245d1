// The commands of the step-program run window (group 04).
#include "tools/ampsim/step_programs_model.h"

#include "core/helpers.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/test_operation_model.h"

namespace ampsim {

using tavrin::ParseHex;
using tavrin::ToHex;

namespace {

// Every guarded step-program write must carry exactly this as its whole data after the data
// number; any other data gets an error reply.
constexpr const char* kExecute = "1EA5";

StepProgramsModel& M(Amplifier& a) { return a.model<StepProgramsModel>(); }

// The data after the data number as a hex value of exactly the given width.
bool HexValue(const Request& r, std::size_t width, std::uint32_t& value) {
  // The width must match exactly, so a value with too few or too many digits is refused before
  // ParseHex sees it, even if it would parse.
  if (r.rest.size() != width) return false;
  auto v = ParseHex(r.rest);
  if (!v) return false;
  value = static_cast<std::uint32_t>(*v);
  return true;
}

// Wraps an effect that takes no value: the data must equal the execute code, then the effect runs
// on the model and the reply carries no data.
Amplifier::Handler Guarded(void (*effect)(StepProgramsModel&)) {
  return [effect](Amplifier& a, const Request& r) {
    if (r.rest != kExecute) return Reply::Error();
    effect(M(a));
    return Reply::Data("");
  };
}

// Stores a fixed-width hex value through a pointer to member, so 0403, 0404 and 0405 share one
// parser; e.g. 0404 with "01F4" sets speed to 500, while "1F4" is refused.
Amplifier::Handler Setting(std::uint32_t StepProgramsModel::*field, std::size_t width) {
  return [field, width](Amplifier& a, const Request& r) {
    std::uint32_t v = 0;
    if (!HexValue(r, width, v)) return Reply::Error();
    M(a).*field = v;
    return Reply::Data("");
  };
}

}  // namespace

void InstallStepProgramsModel(Amplifier& amp) {
  amp.on("0401", Guarded([](StepProgramsModel& m) { m.enabled = true; }));
  amp.on("0402", [](Amplifier& a, const Request& r) {
    // Only "0002" (positioning) and "0000" (none) are taken; any other test-mode digit gets an
    // error.
    if (r.rest == "0002") M(a).testMode = '2';
    else if (r.rest == "0000") M(a).testMode = '0';
    else return Reply::Error();
    return Reply::Data("");
  });
  amp.on("0403", Setting(&StepProgramsModel::timeConstant, 8));
  amp.on("0404", Setting(&StepProgramsModel::speed, 4));
  amp.on("0405", Setting(&StepProgramsModel::pattern, 8));
  amp.on("0406", [](Amplifier& a, const Request& r) {
    std::uint32_t v = 0;
    StepProgramsModel& m = M(a);
    // A move is taken only in positioning test mode.
    if (!HexValue(r, 8, v) || m.testMode != '2') return Reply::Error();
    // The 8 digits are a two's-complement distance: "FFFFFC18" becomes -1000, so position drops by
    // 1000 and remaining becomes 1000.
    const auto distance = static_cast<std::int32_t>(v);
    m.moves.push_back(distance);
    m.position += distance;
    // The move restarts its countdown, so it reports as running for movePolls end-of-move polls
    // (0415 or 0416).
    m.pollsLeft = m.movePolls;
    // Negating in 64 bits keeps the smallest 32-bit distance from overflowing.
    m.remaining = static_cast<std::uint32_t>(distance < 0 ? -static_cast<std::int64_t>(distance) : distance);
    return Reply::Data("");
  });
  amp.on("0407", [](Amplifier& a, const Request&) {
    auto& words = M(a).statusWords;
    // The front word is read but popped only while more than one remains, so the last one sticks:
    // with {5, 7} reads give 5, 7, 7; an empty deque reads 0.
    const std::uint32_t word = words.empty() ? 0 : words.front();
    if (words.size() > 1) words.pop_front();
    return Reply::Data(ToHex(word, 8));
  });
  amp.on("0408", Guarded([](StepProgramsModel& m) {
    ++m.halts;
    // Zeroing the countdown makes the next end-of-move poll report the move ended; position keeps
    // the full distance added when the move started.
    m.pollsLeft = 0;
    m.remaining = 0;
  }));
  amp.on("0409", Guarded([](StepProgramsModel& m) { m.enabled = false; }));
  amp.on("0410", Guarded([](StepProgramsModel&) {}));
  amp.on("0411", Guarded([](StepProgramsModel&) {}));
  amp.on("0412", [](Amplifier&, const Request&) { return Reply::Data("0000"); });
  amp.on("0413", [](Amplifier& a, const Request&) {
    StepProgramsModel& m = M(a);
    // Each of the notReadyPolls reads answers an all-zero word and counts down; after that
    // readyWord is reported.
    if (m.notReadyPolls > 0) {
      --m.notReadyPolls;
      return Reply::Data("00000000");
    }
    return Reply::Data(ToHex(m.readyWord, 8));
  });
  // The digit comes from ActiveTestMode, so a mode chosen by the test windows or the program test
  // shows here too.
  amp.on("0414", [](Amplifier& a, const Request&) { return Reply::Data(std::string("000") + ActiveTestMode(a)); });
  // End of move: the distance still to go, 0 once the move has ended.
  auto moveEnd = [](StepProgramsModel& m) {
    // Each call uses up one poll: with movePolls 1, the first poll after a move returns true and
    // drops pollsLeft to 0; the second returns false and clears remaining.
    const bool running = m.pollsLeft > 0;
    if (running) --m.pollsLeft;
    else m.remaining = 0;
    return running;
  };
  amp.on("0415", [moveEnd](Amplifier& a, const Request&) {
    StepProgramsModel& m = M(a);
    // remaining is not reduced per poll, so it reports the full distance until the move ends, then
    // 0.
    const std::uint32_t left = moveEnd(m) ? m.remaining : 0;
    return Reply::Data("0000" + ToHex(left, 8));
  });
  amp.on("0416", [moveEnd](Amplifier& a, const Request&) {
    // "8000" marks the move as ended, "0000" while polls remain.
    return Reply::Data(moveEnd(M(a)) ? "0000" : "8000");
  });
}

}  // namespace ampsim
