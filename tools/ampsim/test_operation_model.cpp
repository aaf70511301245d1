// The commands of the test windows: the test-mode state machine and the motor it drives.
#include "tools/ampsim/test_operation_model.h"

#include <algorithm>
#include <array>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/io_signals_model.h"
#include "tools/ampsim/point_programs_model.h"
#include "tools/ampsim/step_programs_model.h"

namespace ampsim {

using tavrin::ParseHex;
using tavrin::ToHex;

// Running is either a JOG in mode 1 with a direction and positive speed, or a move with distance
// left that is not paused; the load and status reads take their running bit from this.
bool TestOperationModel::running() const {
  return (mode == 1 && jogDirection != 0 && jogSpeed > 0) || (remaining > 0 && !paused);
}

// Clears both the JOG direction and any move, paused or not, but keeps mode, position and the
// enable flags.
void TestOperationModel::stop() {
  jogDirection = 0;
  remaining = 0;
  moveDirection = 0;
  paused = false;
}

// Dropping both entry flags means a new mode select needs the enable step again, and for mode 4
// its second step too; forced outputs go off but keep their count.
void TestOperationModel::leaveByItself() {
  mode = 0;
  enabled = false;
  outputsEnabled = false;
  std::fill(forcedOutputs.begin(), forcedOutputs.end(), 0);
  stop();
}

char ActiveTestMode(Amplifier& amp) {
  // Precedence: the test windows' mode first, then the step-program digit, then the program-test
  // digit, which is returned even when it is '0'.
  if (const int mode = amp.model<TestOperationModel>().mode; mode != 0) return static_cast<char>('0' + mode);
  if (const char mode = amp.model<StepProgramsModel>().testMode; mode != '0') return mode;
  return amp.model<PointProgramsModel>().testMode;
}

namespace {

constexpr std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// The older protocol's start words carry their direction in bits 10 and 11.
bool OldProtocolKind(int kind) { return (kind >= 1 && kind <= 4) || kind == 8; }
// Kinds whose positioning mode starts moves from the move parameters on pattern edges.
bool ParameterMoveKind(int kind) { return kind == 7 || kind == 11 || kind == 13; }

// Record `kind` of bitpos.dat: six bit numbers of three characters each.
std::array<int, 6> BitNumbers(const Amplifier& amp) {
  // Defaults for when bitpos.dat cannot be read; entries 3 and 4 are the JOG forward and reverse
  // bits of the newer kinds.
  std::array<int, 6> bits{0, 4, 5, 1, 2, 3};
  try {
    tavrin::RecordFile file(amp.installDir() + "bitpos.dat", 20);
    const std::string record = file.read(amp.modelKind());
    // An exception while opening, reading or converting leaves the defaults in every entry not yet
    // converted.
    for (int i = 0; i < 6; ++i) bits[i] = static_cast<int>(tavrin::DecimalValue(record.substr(i * 3, 3)));
  } catch (const std::exception&) {
  }
  return bits;
}

struct Parsed {
  int number = -1;  // the data number
  std::string rest;
};

// The first two characters are the hex data number, the rest the data; "0A00000005" gives 10 and
// "00000005". A short or non-hex prefix leaves -1, which no handler accepts.
Parsed Parse(const Request& r) {
  Parsed p;
  if (r.data.size() >= 2)
    if (auto v = ParseHex(r.data.substr(0, 2))) p.number = static_cast<int>(*v);
  p.rest = r.data.size() > 2 ? r.data.substr(2) : "";
  return p;
}

std::optional<std::uint32_t> HexOf(const std::string& text, std::size_t digits) {
  // Same exact-width rule as the step-program handlers: a value with the wrong number of digits is
  // refused before ParseHex sees it.
  if (text.size() != digits) return std::nullopt;
  auto v = ParseHex(text);
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

// One step of the motor for each request answered.
void Advance(Amplifier& amp, TestOperationModel& m) {
  // While an alarm is raised the motor stops instead of stepping. Every handler calls this first,
  // so motion advances once per request, even one the handler then answers with an error.
  if (amp.alarmRaised()) {
    m.stop();
    return;
  }
  // JOG moves jogSpeed units per request for as long as its direction is held.
  if (m.mode == 1 && m.jogDirection != 0 && m.jogSpeed > 0) m.position += m.jogDirection * m.jogSpeed;
  if (m.remaining > 0 && !m.paused) {
    // The step is moveSpeed, at least 1 and at most what is left, so the move lands exactly: 2500
    // at speed 1000 goes 1000, 1000, 500.
    const std::int64_t step = std::min<std::int64_t>(m.remaining, std::max<std::int32_t>(1, m.moveSpeed));
    m.position += m.moveDirection * step;
    m.remaining -= step;
  }
}

void StartMove(TestOperationModel& m, std::int64_t distance, std::int32_t speed) {
  m.paused = false;
  // A move under way is replaced and any pause dropped; distance 0 gets direction 1 and nothing to
  // travel, yet still counts in movesStarted.
  m.moveDirection = distance < 0 ? -1 : 1;
  m.remaining = distance < 0 ? -distance : distance;
  m.moveSpeed = speed;
  ++m.movesStarted;
}

// Stored point n lies at n x 1000.
void StartStep(TestOperationModel& m, std::uint32_t point, std::int32_t speed) {
  // The distance is from the current position to the point's place: point 3 from 1200 starts a
  // move of 1800.
  StartMove(m, static_cast<std::int64_t>(point) * 1000 - m.position, speed);
}

// Bit 24 toggles the pause of a move under way; the word "00000001" drops a paused move.
void PauseEdges(TestOperationModel& m, std::uint32_t before, std::uint32_t now) {
  // Only a rising edge of bit 24 acts: the first pauses a running move, the next resumes it;
  // holding the bit does nothing more.
  if ((now & Bit(24)) && !(before & Bit(24))) {
    if (m.paused) m.paused = false;
    else if (m.remaining > 0) m.paused = true;
  }
  // The exact word 1 drops a move only while it is paused; a running move ignores it.
  if (now == 1 && m.paused) m.stop();
}

void OnPattern(Amplifier& amp, TestOperationModel& m, std::uint32_t now) {
  // The new pattern is stored first, and edges are found against the previous one.
  const std::uint32_t before = m.inputPattern;
  m.inputPattern = now;
  const int kind = amp.modelKind();
  if (m.mode == 1) {
    const auto bits = BitNumbers(amp);
    // JOG follows the level, not an edge: bits 10 and 11 for the older kinds, else bitpos.dat's
    // entries 3 and 4; both or neither held stops the JOG.
    const std::uint32_t forward = OldProtocolKind(kind) ? Bit(10) : Bit(bits[3]);
    const std::uint32_t reverse = OldProtocolKind(kind) ? Bit(11) : Bit(bits[4]);
    const bool f = (now & forward) != 0;
    const bool r = (now & reverse) != 0;
    m.jogDirection = f && !r ? 1 : r && !f ? -1 : 0;
    return;
  }
  // Rising edges of bits 11 and 12 start moves in modes 2 and 5.
  const bool forwardEdge = (now & Bit(11)) && !(before & Bit(11));
  const bool reverseEdge = (now & Bit(12)) && !(before & Bit(12));
  if (m.mode == 2 && ParameterMoveKind(kind)) {
    PauseEdges(m, before, now);
    if (forwardEdge || reverseEdge) {
      // Distance from move parameter +3 and speed from +0; a reverse edge negates the distance and
      // wins when both edges arrive together.
      const std::int64_t distance = m.parameters[kMoveParameter + 3].value;
      StartMove(m, reverseEdge ? -distance : distance, m.parameters[kMoveParameter].value);
    }
  } else if (m.mode == 5 && kind != 3 && kind != 8) {
    PauseEdges(m, before, now);
    // The point number is the 12 bits from bit 19 up, stepped to at speed 500.
    if (forwardEdge) StartStep(m, (now >> 19) & 0xFFF, 500);
  }
}

bool Guarded(const Parsed& p) { return p.rest == tavrin::ExecuteCode; }

Reply Write(Amplifier& amp, const Request& r) {
  auto& m = amp.model<TestOperationModel>();
  Advance(amp, m);
  const Parsed p = Parse(r);
  switch (p.number) {
    case 0x00:
      if (!Guarded(p)) return Reply::Error();
      m.enabled = true;
      return Reply::Data("");
    case 0x01: {
      auto v = HexOf(p.rest, 4);
      // Mode values above 5 get the plain error, not "C".
      if (!v || *v > 5) return Reply::Error();
      const int wanted = static_cast<int>(*v);
      // Mode 0 leaves from any state, with no enable step needed.
      if (wanted == 0) {
        m.leaveByItself();
        return Reply::Data("");
      }
      // Another mode must be left first; every mode but motor-less needs the enable step,
      // forced output its second step as well.
      if ((m.mode != 0 && m.mode != wanted) || (wanted != 3 && !m.enabled) || (wanted == 4 && !m.outputsEnabled))
        return Reply::Error('C');
      m.mode = wanted;
      return Reply::Data("");
    }
    case 0x02: {
      auto v = HexOf(p.rest, 8);
      if (!v) return Reply::Error();
      m.accelerationTime = *v;
      return Reply::Data("");
    }
    case 0x03: {
      auto v = HexOf(p.rest, 4);
      if (!v) return Reply::Error();
      // The 4 digits are read as signed 16-bit, so "FFFF" is -1 and a JOG at that speed never
      // runs, as running needs a positive speed.
      m.jogSpeed = static_cast<std::int16_t>(*v);
      return Reply::Data("");
    }
    case 0x04: {
      auto v = HexOf(p.rest, 8);
      if (!v) return Reply::Error();
      OnPattern(amp, m, *v);
      return Reply::Data("");
    }
    case 0x05:
    case 0x06:
    case 0x07:
      if (!Guarded(p)) return Reply::Error();
      // These only count leave steps; the mode changes only when mode 0 is selected.
      ++m.leaveSteps;
      return Reply::Data("");
    case 0x08: {
      auto v = HexOf(p.rest, 8);
      if (!v) return Reply::Error();
      // A signed 32-bit distance run at the JOG speed; outside mode 2 the value is accepted but
      // ignored.
      if (m.mode == 2) StartMove(m, static_cast<std::int32_t>(*v), m.jogSpeed);
      return Reply::Data("");
    }
    case 0x09:
    case 0x0C:
      if (!Guarded(p)) return Reply::Error();
      // Pausing needs distance left; resuming goes through the pattern's bit 24 edge.
      if (m.remaining > 0) m.paused = true;
      return Reply::Data("");
    case 0x0A: {
      auto v = HexOf(p.rest, 8);
      if (!v) return Reply::Error();
      m.pointNumber = *v;
      return Reply::Data("");
    }
    case 0x0B:
      if (!Guarded(p)) return Reply::Error();
      // Steps to the point number stored by 0A, only in mode 5; elsewhere accepted and ignored.
      if (m.mode == 5) StartStep(m, m.pointNumber, 500);
      return Reply::Data("");
    case 0x0D:
      if (!Guarded(p)) return Reply::Error();
      m.outputsEnabled = true;
      return Reply::Data("");
    case 0x0E: {  // every forced point off
      auto v = HexOf(p.rest, 8);
      if (!v || *v != 0) return Reply::Error();
      std::fill(m.forcedOutputs.begin(), m.forcedOutputs.end(), 0);
      return Reply::Data("");
    }
    case 0x0F: {  // the input pattern of the older protocol
      auto v = HexOf(p.rest, 8);
      if (!v) return Reply::Error();
      // Stored with no edge handling, so it neither starts moves nor sets a JOG direction, but it
      // becomes the previous pattern the next 04 write compares against.
      m.inputPattern = *v;
      return Reply::Data("");
    }
    default: return Reply::Error();
  }
}

std::string Word(std::int64_t v) { return ToHex(static_cast<std::uint64_t>(v), 4); }
std::string Long(std::int64_t v) { return ToHex(static_cast<std::uint64_t>(v), 8); }

Reply Read(Amplifier& amp, const Request& r) {
  auto& m = amp.model<TestOperationModel>();
  Advance(amp, m);
  const Parsed p = Parse(r);
  // A read carries only its data number; any further data is an error.
  if (!p.rest.empty()) return Reply::Error();
  switch (p.number) {
    // A pinned load wins; otherwise 12 while the motor runs and 0 when it stands.
    case 0x00: return Reply::Data(Word(m.load ? *m.load : m.running() ? 12 : 0));
    case 0x01: return Reply::Data(Long(m.inputWord));
    case 0x02: return Reply::Data("000" + std::string(1, ActiveTestMode(amp)));
    case 0x03: return Reply::Data(Word(m.speedLimit));
    case 0x04: return Reply::Data(Long(m.accelerationLimit));
    case 0x05: return Reply::Data(Word(m.jogSpeedSetting));
    case 0x06: return Reply::Data(Word(m.ratioNumerator));
    case 0x07: return Reply::Data(Word(m.ratioDenominator));
    // Bit 19 reports a paused move, bit 0 a running motor.
    case 0x08: return Reply::Data(Long((m.paused ? Bit(19) : 0) | (m.running() ? Bit(0) : 0)));
    case 0x09: return Reply::Data(Word(m.pointCount));
    // The running bit is added on top of the pinned status word.
    case 0x0A: return Reply::Data(Long(m.stepStatusWord | (m.running() ? Bit(0) : 0)));
    case 0x0B: return Reply::Data("0000" + Long(m.stepStatusValue));
    case 0x0C: return Reply::Data(Word(static_cast<std::int64_t>(m.forcedOutputs.size())));
    case 0x0D: {  // the direction of pin CN1A-19: the low byte of its direction parameter
      const IoSignalsModel& io = amp.model<IoSignalsModel>();
      return Reply::Data(Word(io.parameter(io.directionParam) & 0xFF));
    }
    default: return Reply::Error();
  }
}

Reply ReadParameter(Amplifier& amp, const Request& r) {
  auto& m = amp.model<TestOperationModel>();
  Advance(amp, m);
  const Parsed p = Parse(r);
  auto it = m.parameters.find(p.number);
  // An unknown number or extra data is an error; the reply is attribute, decimal digit and 6 hex
  // digits, so value 1000 with "1" and "0" gives "100003E8".
  if (!p.rest.empty() || it == m.parameters.end()) return Reply::Error();
  const TestParameter& t = it->second;
  return Reply::Data(std::string(1, t.attribute) + t.decimals + ToHex(static_cast<std::uint32_t>(t.value), 6));
}

// Mode "0" or "1", the decimal-places digit and 6 hex digits; or mode "3" and 7 hex digits,
// a 16-bit value written as 4 digits meaning a negative number.
Reply WriteParameter(Amplifier& amp, const Request& r) {
  auto& m = amp.model<TestOperationModel>();
  Advance(amp, m);
  const Parsed p = Parse(r);
  auto it = m.parameters.find(p.number);
  if (it == m.parameters.end() || p.rest.size() != 8) return Reply::Error();
  TestParameter& t = it->second;
  // Mode "3": 7 digits, with 8000 to FFFF read as signed 16-bit, so "3000FFFF" stores -1 while
  // "30010000" stores 65536.
  if (p.rest[0] == '3') {
    auto v = HexOf(p.rest.substr(1), 7);
    if (!v) return Reply::Error();
    t.value = *v >= 0x8000 && *v <= 0xFFFF ? static_cast<std::int16_t>(*v) : static_cast<std::int32_t>(*v);
  } else if (p.rest[0] == '0' || p.rest[0] == '1') {
    // HexOf only checks the digits; the value itself comes from SignedFromHex, and the second
    // character becomes the decimals while the mode digit is not kept.
    auto v = HexOf(p.rest.substr(2), 6);
    if (!v) return Reply::Error();
    t.decimals = p.rest[1];
    t.value = static_cast<std::int32_t>(tavrin::SignedFromHex(p.rest.substr(2)));
  } else {
    return Reply::Error();
  }
  // Writing these parameters also changes the JOG speed and acceleration time the motor uses.
  if (p.number == kSpeedParameter) m.jogSpeed = t.value;
  if (p.number == kAccelerationParameter) m.accelerationTime = static_cast<std::uint32_t>(t.value);
  return Reply::Data("");
}

// Kinds 1 to 4 and 8 force outputs point by point; the others force whole words.
bool PointOutputs(const Amplifier& amp) { return OldProtocolKind(amp.modelKind()); }

// The state of a forced point ("8" ON, "0" OFF) with its signal code, or a forced word.
Reply ReadOutput(Amplifier& amp, const Request& r) {
  auto& m = amp.model<TestOperationModel>();
  Advance(amp, m);
  // The row offset chooses the output; one outside the forced list is an error.
  if (!r.rest.empty() || r.rowOffset < 0 || r.rowOffset >= static_cast<int>(m.forcedOutputs.size()))
    return Reply::Error();
  const std::uint32_t state = m.forcedOutputs[static_cast<std::size_t>(r.rowOffset)];
  if (!PointOutputs(amp)) return Reply::Data(Long(state));
  const std::size_t row = static_cast<std::size_t>(r.rowOffset);
  const std::string code = row < m.outputCodes.size() ? m.outputCodes[row] : "   ";
  return Reply::Data((state != 0 ? "8" : "0") + code);
}

// A point: "0001" ON or "0000" OFF; a word: 8 hex digits. Outputs are forced only in mode 4;
// switching them off is always accepted.
Reply WriteOutput(Amplifier& amp, const Request& r) {
  auto& m = amp.model<TestOperationModel>();
  Advance(amp, m);
  if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(m.forcedOutputs.size())) return Reply::Error();
  // Points take 4 digits holding 0 or 1; words take 8 digits of any value.
  auto v = HexOf(r.rest, PointOutputs(amp) ? 4 : 8);
  if (!v || (PointOutputs(amp) && *v > 1)) return Reply::Error();
  // Switching on outside mode 4 gets "C"; writing 0 is accepted in any mode.
  if (*v != 0 && m.mode != 4) return Reply::Error('C');
  m.forcedOutputs[static_cast<std::size_t>(r.rowOffset)] = *v;
  return Reply::Data("");
}

// The outputs as the amplifier has them when the mode starts: its points and words, all off.
void DefaultOutputs(TestOperationModel& m, const Amplifier& amp, const IoSignalsModel& io) {
  // The codes are rebuilt each time; word kinds keep none, since their reads report the word
  // alone.
  m.outputCodes.clear();
  if (PointOutputs(amp)) {
    for (const IoPoint& p : io.outputPoints) m.outputCodes.push_back(p.code);
    m.forcedOutputs.assign(io.outputPoints.size(), 0);
  } else {
    m.forcedOutputs.assign(io.outputWords.size(), 0);
  }
}

void DefaultParameters(TestOperationModel& m, int kind) {
  // Assigning replaces any value already stored; the distance (+3) gets decimal code '0' on kind
  // 11 and '4' elsewhere.
  m.parameters[kJogAccelerationParameter] = {'1', '0', 500};
  m.parameters[kJogAccelerationParameter + 1] = {'1', '0', 500};
  // Move parameters: speed, acceleration, deceleration, distance, dwell.
  m.parameters[kMoveParameter] = {'1', '0', 1000};
  m.parameters[kMoveParameter + 1] = {'1', '0', 100};
  m.parameters[kMoveParameter + 2] = {'1', '0', 100};
  m.parameters[kMoveParameter + 3] = {'1', kind == 11 ? '0' : '4', 100000};
  m.parameters[kMoveParameter + 4] = {'1', '0', 0};
  m.parameters[kAccessParameter] = {'0', '0', 0x000E};
  m.parameters[kSpeedParameter] = {'1', '0', 200};
  m.parameters[kAccelerationParameter] = {'1', '0', 1000};
}

}  // namespace

namespace {
// A handler that first answers the refused requests with an error.
Amplifier::Handler Refusing(Reply (*handler)(Amplifier&, const Request&)) {
  // Matches command code plus data exactly before the handler runs, so a refused request neither
  // moves the motor nor changes any state.
  return [handler](Amplifier& a, const Request& r) {
    const auto& refused = a.model<TestOperationModel>().refused;
    if (std::find(refused.begin(), refused.end(), r.command + r.data) != refused.end()) return Reply::Error('B');
    return handler(a, r);
  };
}
}  // namespace

void InstallTestOperationModel(Amplifier& amp) {
  auto& m = amp.model<TestOperationModel>();
  // Parameters and outputs are set once here; forcedOutputs is sized from the I/O model's lists as
  // they are now, and later changes to those lists do not resize it.
  DefaultParameters(m, amp.modelKind());
  // The I/O model is installed before this one.
  DefaultOutputs(m, amp, amp.model<IoSignalsModel>());
  amp.onCommand("9A", Refusing(Write));
  amp.onCommand("9B", Refusing(Read));
  amp.onCommand("9C", Refusing(ReadParameter));
  amp.onCommand("9D", Refusing(WriteParameter));
  amp.on("2605", Refusing(ReadOutput));
  amp.on("2606", Refusing(WriteOutput));
  amp.on("5970", Refusing([](Amplifier& a, const Request& r) {
    if (!r.rest.empty()) return Reply::Error();
    // Only a request with no data gets the identification.
    return Reply::Data(a.identification);
  }));
}

}  // namespace ampsim
