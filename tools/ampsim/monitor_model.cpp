// The commands of the status monitor, the high-speed monitor and the setting-value window.
#include "tools/ampsim/monitor_model.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/command_table.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/diagnosis_model.h"

namespace ampsim {

namespace {

bool HasBusVoltageItem(int kind) { return (kind >= 5 && kind <= 7) || (kind >= 9 && kind <= 13); }
bool ShowsBusVoltageInTenths(int kind) { return kind >= 9 && kind <= 11; }

// The kind's table runs up to the next kind's first record: its rows are the items, and on
// the kinds that have one the bus-voltage item follows them.
std::vector<MonitorItem> KindTable(const Amplifier& amp) {
  std::vector<MonitorItem> rows;
  try {
    tavrin::RecordFile index(amp.installDir() + "monitor.idx", 7);
    tavrin::RecordFile table(amp.installDir() + "monitor.dat", 46);
    const int kind = amp.modelKind();
    const int first = static_cast<int>(tavrin::DecimalValue(index.read(kind).substr(0, 5)));
    int next = table.recordCount() + 1;
    if (kind < index.recordCount()) next = static_cast<int>(tavrin::DecimalValue(index.read(kind + 1).substr(0, 5)));
    for (int r = first; r < next && r <= table.recordCount(); ++r) {
      const std::string record = table.read(r);
      rows.push_back({tavrin::TrimRight(record.substr(3, 35)), tavrin::TrimRight(record.substr(38, 6))});
    }
    if (HasBusVoltageItem(kind) && !rows.empty()) rows.pop_back();
  } catch (const std::exception&) {
    rows.clear();
  }
  return rows;
}

std::string Word(long value) { return tavrin::ToHex(static_cast<std::uint64_t>(value) & 0xFFFFu, 4); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The motor runs forward, rests, runs back and rests again: a trapezoid of speed in each
// direction, so the position stays bounded however long the demonstration runs.
constexpr double kPollSeconds = 0.05;
constexpr double kTopSpeed = 1500;  // r/min
constexpr double kRampSeconds = 4, kHoldSeconds = 10, kRestSeconds = 2;
constexpr double kHalfSeconds = 2 * kRampSeconds + kHoldSeconds + kRestSeconds;
constexpr double kPulsesPerRev = 131072;
constexpr double kLoadTorque = 25;    // % at top speed
constexpr double kAccelTorque = 140;  // % while ramping
constexpr double kRatedCurrent = 2.8;  // A at 100 % torque
constexpr double kLeadMm = 10;         // mm of travel per revolution

struct Motion {
  double speed = 0;    // r/min
  double accel = 0;    // r/min per second
  double revs = 0;     // position in revolutions from the start
  double target = 0;   // the position this run ends at
  double inHalf = 0;   // seconds into the current run
  double elapsed = 0;  // seconds since the values were cleared
};

Motion ForwardRun(double t) {
  const double a = kTopSpeed / kRampSeconds, rps = kTopSpeed / 60;
  const double rampRevs = rps * kRampSeconds / 2;
  Motion m;
  m.inHalf = t;
  if (t < kRampSeconds) {
    m.speed = a * t;
    m.accel = a;
    m.revs = rps * t * t / (2 * kRampSeconds);
  } else if (t < kRampSeconds + kHoldSeconds) {
    m.speed = kTopSpeed;
    m.revs = rampRevs + rps * (t - kRampSeconds);
  } else if (const double d = t - kRampSeconds - kHoldSeconds; d < kRampSeconds) {
    m.speed = kTopSpeed - a * d;
    m.accel = -a;
    m.revs = rampRevs + rps * kHoldSeconds + rps * (d - d * d / (2 * kRampSeconds));
  } else {
    m.revs = 2 * rampRevs + rps * kHoldSeconds;
  }
  return m;
}

Motion MotionAt(long n) {
  const double elapsed = static_cast<double>(n) * kPollSeconds;
  const double t = std::fmod(elapsed, 2 * kHalfSeconds);
  const double far = ForwardRun(kHalfSeconds).revs;
  Motion m;
  if (t < kHalfSeconds) {
    m = ForwardRun(t);
    m.target = far;
  } else {
    m = ForwardRun(t - kHalfSeconds);
    m.speed = -m.speed;
    m.accel = -m.accel;
    m.revs = far - m.revs;
    m.target = 0;
  }
  m.elapsed = elapsed;
  return m;
}

double Torque(const Motion& m) {
  return kLoadTorque * m.speed / kTopSpeed + kAccelTorque * m.accel / (kTopSpeed / kRampSeconds);
}

// The highest torque since the values were cleared: it is reached at the end of the first
// ramp and holds from then on.
double PeakTorque(const Motion& m) {
  if (m.elapsed >= kRampSeconds) return kLoadTorque + kAccelTorque;
  return std::abs(Torque(m));
}

// Regenerated energy heats the resistor while the motor brakes and cools off at rest.
double RegenerativeLoad(const Motion& m) {
  const double braking = m.inHalf - kRampSeconds - kHoldSeconds;
  if (braking < 0) return 2;
  if (braking < kRampSeconds) return 2 + 10 * braking / kRampSeconds;
  return 12 - 5 * (braking - kRampSeconds);
}

// A small deterministic flicker, as measured values have.
long Jitter(long n) { return (n * 37) % 5 - 2; }

long Round(double v) { return std::lround(v); }

struct ItemValue {
  long value = 0;
  int decimals = 0;
  bool hex = false;
};

ItemValue ValueOf(const MonitorItem& row, long n) {
  const Motion m = MotionAt(n);
  const long jitter = Jitter(n);
  const std::string name = Lower(row.name), unit = Lower(row.unit);
  auto named = [&name](const char* word) { return name.find(word) != std::string::npos; };
  const double feedback = m.revs * kPulsesPerRev;
  const double droop = m.speed / kTopSpeed * 120;
  const double torque = Torque(m);

  if (unit == "hex") {
    // A status word: ready, running, in position.
    return {1 | (m.speed != 0 ? 2 : 0) | (std::abs(droop) < 10 ? 4 : 0), 0, true};
  }
  if (unit == "r/min") return {Round(m.speed) + jitter};
  if (unit == "mm/min") return {Round(m.speed * kLeadMm)};
  if (unit.find("/min") != std::string::npos || unit.find("/sec") != std::string::npos)
    return {Round(m.speed * 2), 2};  // a machine speed in hundredths
  if (unit == "pulse") {
    if (named("droop")) return {Round(droop) + jitter};
    if (named("within")) return {Round(std::fmod(std::fmod(feedback, kPulsesPerRev) + kPulsesPerRev, kPulsesPerRev))};
    if (named("command")) return {Round(feedback + droop)};
    return {Round(feedback)};
  }
  if (unit == "kpps") return {Round(m.speed / 60 * 10000 / 1000 * 10), 1};  // 10000 command pulses a turn
  if (unit == "v") {
    if (named("bus")) return {325 + jitter};
    if (named("limit")) return {1000 + jitter, 2};
    return {Round(m.speed / 3000 * 10 * 100) + jitter, 2};  // 10 V for 3000 r/min
  }
  if (unit == "%") {
    if (named("regenerative")) return {Round(RegenerativeLoad(m))};
    if (named("peak")) return {Round(PeakTorque(m))};
    if (named("effective")) return {Round(30 + 10 * std::abs(m.speed) / kTopSpeed) + jitter / 2};
    return {Round(torque) + jitter};
  }
  if (unit == "rev") return {static_cast<long>(std::floor(m.revs))};
  if (unit == "times") return {52, 1};
  if (unit == "degc") return {40 + (n / 600) % 3};
  if (unit == "a") return {std::max(0L, Round(std::abs(torque) * kRatedCurrent) + jitter), 2};
  if (unit == "mm") {
    const double position = m.revs * kLeadMm * 1000;  // thousandths of a millimetre
    if (named("remaining")) return {Round(std::abs(m.target - m.revs) * kLeadMm * 1000), 3};
    if (named("command")) return {Round(position + droop / kPulsesPerRev * kLeadMm * 1000), 3};
    return {Round(position), 3};
  }
  if (named("point")) return {m.target == 0 ? 2 : 1};
  // Anything else: a slow wave between 0 and 100.
  return {Round(50 + 50 * std::sin(m.elapsed * 2 * M_PI / (4 * kHalfSeconds)))};
}

}  // namespace

std::string MovingItemField(const MonitorModel& model, int item, long n) {
  const MonitorItem none;
  const MonitorItem& row = item >= 0 && item < static_cast<int>(model.table.size()) ? model.table[item] : none;
  const ItemValue v = ValueOf(row, n);
  // The decimal-places digit counts the point's position from the right: one more than the
  // places after it, and "0" for none.
  const char places = v.decimals == 0 ? '0' : static_cast<char>('1' + v.decimals);
  return std::string("00") + places + (v.hex ? '1' : '0') +
         tavrin::ToHex(static_cast<std::uint64_t>(v.value) & 0xFFFFFFFFu, 8);
}

void InstallMonitorModel(Amplifier& amp) {
  auto& model = amp.model<MonitorModel>();
  model.table = KindTable(amp);
  model.itemCount = static_cast<int>(model.table.size());
  // The words whose digits choose units: the first unit of each list.
  for (const char* address : {"20001E56", "20001E08"}) amp.model<DiagnosisModel>().setWord(address, "0000");

  auto count = [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<MonitorModel>().itemCount)); };
  auto value = [](Amplifier& a, const Request& r) {
    auto& m = a.model<MonitorModel>();
    if (r.rowOffset < 0 || r.rowOffset >= m.itemCount) return Reply::Error('B');
    if (auto f = m.fields.find(r.rowOffset); f != m.fields.end()) return Reply::Data(f->second);
    return Reply::Data(MovingItemField(m, r.rowOffset, m.reads[r.rowOffset]++));
  };
  auto clear = [](Amplifier& a, const Request& r) {
    if (r.rest != tavrin::ExecuteCode) return Reply::Error('B');
    auto& m = a.model<MonitorModel>();
    m.reads.clear();
    ++m.clears;
    return Reply::Data("");
  };
  auto bus = [](Amplifier& a, const Request&) {
    auto& m = a.model<MonitorModel>();
    const long n = m.busReads++;
    if (m.busVoltage) return Reply::Data(Word(*m.busVoltage));
    const long flicker = n % 3 - 1;
    return Reply::Data(Word(ShowsBusVoltageInTenths(a.modelKind()) ? 3250 + 3 * flicker : 325 + flicker));
  };

  // The status monitor and the high-speed monitor's item choice share their commands.
  for (const char* group : {"05", "32"}) {
    const std::string g = group;
    amp.on(g + "01", count);
    amp.on(g + "02", value);
    amp.on(g + "03", clear);
    amp.on(g + "04", ReadMemoryWord);
    amp.on(g + "05", bus);
  }
  amp.on("0506", [](Amplifier&, const Request&) { return Reply::Data("0000"); });
  amp.on("1501", [](Amplifier& a, const Request&) {
    auto& m = a.model<MonitorModel>();
    const long n = m.settingReads++;
    const std::int32_t v = m.settingValue ? *m.settingValue : static_cast<std::int32_t>(n % 120);
    return Reply::Data(tavrin::ToHex(static_cast<std::uint32_t>(v), 8));
  });
}

}  // namespace ampsim
