// The commands of the waveform windows: channel and trigger set-up, sampling start, status,
// stop and cancel, the samples, the periods and counts, the signal and quantity lists, the
// stream start of kind 4, and the alarm-time waveform.
#include "tools/ampsim/graphs_model.h"

#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "platform/clock.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"
#include "tools/ampsim/diagnosis_model.h"
#include "tools/ampsim/frame.h"

namespace ampsim {

namespace {
using tavrin::ToHex;

constexpr double kPi = 3.14159265358979323846;

std::string Word(std::int64_t v) { return ToHex(static_cast<std::uint64_t>(v), 4); }
// Action commands accept only data equal to ExecuteCode; anything else is an error.
bool Executes(const Request& r) { return r.rest == tavrin::ExecuteCode; }

// A rounded sine sample, e.g. amplitude 2000, period 64, i 16 gives 2000·sin(π/2) = 2000.
int Wave(double amplitude, long i, double period, double phase = 0) {
  return static_cast<int>(std::lround(amplitude * std::sin(2 * kPi * i / period + phase)));
}

// A square wave of the signal code: each signal toggles at its own pace.
int SquareBit(const std::string& code, long i) {
  auto v = tavrin::ParseHex(code);
  if (!v || code == "FF") return 0;
  // Half a period lasts 4 plus the code's value modulo 13 samples: code "0A" gives 14, so the bit
  // is 0 for samples 0–13 and 1 for 14–27; "FF" and unparsable codes stay 0.
  const long half = 4 + static_cast<long>(*v % 13);
  return static_cast<int>((i / half) % 2);
}

// The quantity code an analog entry of the set-up stands for: the code itself for the
// classic kinds, the position in the amplifier's list for the others.
std::string QuantityOf(const Amplifier& a, const GraphsModel& m, const std::string& entry) {
  // On newer kinds the entry is an index into quantityCodes; an index out of range gives an empty
  // code, which QuantityRaw answers with 0.
  if (entry == "FF" || tavrin::KindProfile(a.modelKind()).isClassic()) return entry;
  auto index = tavrin::ParseHex(entry);
  if (!index || *index >= m.quantityCodes.size()) return "";
  return m.quantityCodes[*index];
}

// The samples a start records: the chosen signals, with the trigger signal's edge at the
// trigger position.
void Record(Amplifier& a, GraphsModel& m) {
  // Classic and streamed kinds record 256 samples; the others record sampleCount.
  const int count = tavrin::KindProfile(a.modelKind()).isClassicOrStreamed() ? 256 : m.sampleCount;
  m.samples.clear();
  // Twelve characters: four two-digit digital signal codes, then two analog ones; any other length
  // counts as all unused ("FF").
  const std::string setup = m.channelSetup.size() == 12 ? m.channelSetup : std::string(12, 'F');
  const std::string trigger = m.triggerSetup.size() == 4 ? m.triggerSetup.substr(2) : "FF";
  // The first trigger character is the position, which puts the edge at 1/2 for 1, 7/8 for 2 and
  // 1/8 otherwise (with 256 samples, position 0 puts it at 32); the second character is '0' for
  // rising, and the last two name the signal.
  const int position = m.triggerSetup.empty() ? 0 : m.triggerSetup[0] - '0';
  const bool rising = m.triggerSetup.size() < 2 || m.triggerSetup[1] == '0';
  const double share = position == 1 ? 0.5 : position == 2 ? 0.875 : 0.125;
  const long edgeAt = std::lround(count * share);
  for (int i = 0; i < count; ++i) {
    // A sampleSource, when set, supplies each whole sample in place of the computed channels.
    if (m.sampleSource) {
      m.samples.push_back(m.sampleSource(i));
      continue;
    }
    GraphsModel::Sample s;
    for (int k = 0; k < 4; ++k) {
      const std::string code = setup.substr(2 * k, 2);
      int bit = SquareBit(code, i);
      // The trigger signal's channel is replaced by a step at edgeAt: 0 then 1 for a rising edge,
      // 1 then 0 for a falling one.
      if (code != "FF" && code == trigger) bit = (i >= edgeAt) == rising ? 1 : 0;
      s.nibble |= bit << k;
    }
    for (int c = 0; c < 2; ++c) s.raw[c] = QuantityRaw(QuantityOf(a, m, setup.substr(8 + 2 * c, 2)), i);
    m.samples.push_back(s);
  }
}

// The row a request of a table key asks for: its whole data number (which may have more
// than two digits) less the key's own.
std::optional<std::uint64_t> RowOf(const Amplifier& a, const Request& r) {
  // Both numbers are hex: a key whose entry starts at "10" asked for "15" gives row 5, and a
  // number below the first gives no row.
  auto number = tavrin::ParseHex(r.data);
  auto first = tavrin::ParseHex(tavrin::DataNumber(a.entryFor(r.key)));
  if (!number || !first || *number < *first) return std::nullopt;
  return *number - *first;
}

// A name reply: the name in data characters 2 to 4.
Reply NameReply(const std::vector<std::string>& names, int index) {
  // An index outside the list is an error; a good reply is "0" and the name.
  if (index < 0 || index >= static_cast<int>(names.size())) return Reply::Error();
  return Reply::Data("0" + names[index]);
}

void InstallSignalLists(Amplifier& amp, const std::string& group) {
  // The same four handlers serve groups "07" and "38": DI and DO counts, then names by row offset.
  amp.on(group + "01", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<GraphsModel>().diNames.size())); });
  amp.on(group + "02", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<GraphsModel>().doNames.size())); });
  amp.on(group + "03", [](Amplifier& a, const Request& r) { return NameReply(a.model<GraphsModel>().diNames, r.rowOffset); });
  amp.on(group + "04", [](Amplifier& a, const Request& r) { return NameReply(a.model<GraphsModel>().doNames, r.rowOffset); });
}
}  // namespace

double GraphsModel::streamPeriodMs() const {
  // E.g. baseCount 99, stepCount 9, divider 2 gives (100 + 10·2)·1000/4500 ≈ 26.67 ms; a negative
  // divider counts as 0.
  return ((baseCount + 1) + (stepCount + 1) * std::max(divider, 0)) * 1000.0 / 4500.0;
}

int QuantityRaw(const std::string& code, long i) {
  // Codes "80" to "86" give fixed test shapes and every other code 0; "84" is a sawtooth that
  // steps by 37 through the range -1000 to 999.
  if (code == "80") return Wave(2000, i, 64);
  if (code == "81") return Wave(1500, i, 64, kPi / 3);
  if (code == "82") return Wave(1800, i, 64, -0.3);
  if (code == "83") return 2800 + Wave(50, i, 16);
  if (code == "84") return static_cast<int>((i * 37) % 2000) - 1000;
  if (code == "85") return Wave(200, i, 32);
  if (code == "86") return Wave(2000, i, 128);
  return 0;
}

std::string NextStreamRecord(Amplifier& amp) {
  GraphsModel& m = amp.model<GraphsModel>();
  // Outside a stream the empty record ends PtyServer's catch-up loop and StreamingSerialPort
  // delivers nothing.
  if (!m.streaming) return "";
  const long n = m.streamRecords++;
  // The bad record has the length of a good one (6 or 10 characters), with 'Z' where STX would be.
  if (n == m.badRecordAfter) return "Z" + std::string(m.streamAnalogCount == 1 ? 5 : 9, '0');
  const std::string setup = m.channelSetup.size() == 12 ? m.channelSetup : std::string(12, 'F');
  int nibble = 0;
  // A streamNibbles callback overrides the square waves and is masked to four bits.
  if (m.streamNibbles) nibble = m.streamNibbles(n) & 15;
  else
    for (int k = 0; k < 4; ++k) nibble |= SquareBit(setup.substr(2 * k, 2), n) << k;
  // STX, the nibble as one hex digit, then one four-digit word when streamAnalogCount is 1, and
  // two for any other value.
  std::string record = std::string(1, frame::STX) + ToHex(static_cast<std::uint64_t>(nibble), 1);
  for (int c = 0; c < (m.streamAnalogCount == 1 ? 1 : 2); ++c)
    record += Word(QuantityRaw(QuantityOf(amp, m, setup.substr(8 + 2 * c, 2)), n));
  return record;
}

StreamingSerialPort::StreamingSerialPort(tavrin::FakeClock& clock, Amplifier& amp)
    : FakeSerialPort(&clock), clock_(clock), amp_(&amp) {}

void StreamingSerialPort::pump() {
  GraphsModel& m = amp_->model<GraphsModel>();
  // Closing the port or ending the stream resets the counters, so the next stream times itself
  // from its own first pump.
  if (!m.streaming || !isOpen()) {
    startMs_ = -1;
    delivered_ = 0;
    return;
  }
  // The stream's start is the first pump after streaming begins, not the moment 0610 arrives.
  if (startMs_ < 0) startMs_ = clock_.nowMs();
  const double period = m.streamPeriodMs();
  // Record k is due one period after record k - 1; the first one a period after the start.
  while (m.streaming && startMs_ + (delivered_ + 1) * period <= clock_.nowMs() + 1e-6) {
    // Once delivered_ reaches silentAfter it stops advancing, so the stream stays silent until it
    // ends.
    if (delivered_ == m.silentAfter) return;
    // The flood takes the place of one record and counts as delivered.
    if (delivered_ == m.floodAfter) {
      ++delivered_;
      deliver(std::string(20000, 'Z'));  // more than the receive buffer holds
      continue;
    }
    ++delivered_;
    deliver(NextStreamRecord(*amp_));
  }
}

int StreamingSerialPort::inBufferCount() {
  pump();
  return FakeSerialPort::inBufferCount();
}

bool StreamingSerialPort::waitReadable(int timeoutMs) {
  GraphsModel& m = amp_->model<GraphsModel>();
  // Bytes already waiting make the call return at once.
  if (inBufferCount() > 0) return true;
  // The fake clock jumps to the next due time when that falls within the timeout: now 100, due
  // 126.67, timeout 50 moves the clock to 127, and the record is pumped in.
  if (m.streaming && startMs_ >= 0 && delivered_ != m.silentAfter) {
    const double next = startMs_ + (delivered_ + 1) * m.streamPeriodMs();
    const std::int64_t at = static_cast<std::int64_t>(std::ceil(next));
    if (at <= clock_.nowMs() + timeoutMs) {
      clock_.setNow(std::max(clock_.nowMs(), at));
      return inBufferCount() > 0;
    }
  }
  // Beyond the timeout, or with no stream, the base port's own wait decides.
  return FakeSerialPort::waitReadable(timeoutMs);
}

void StreamingSerialPort::output(const std::string& bytes) {
  FakeSerialPort::output(bytes);
  // An EOT anywhere in the output ends the stream, and pump then resets the counters.
  if (bytes.find(frame::EOT) != std::string::npos) {
    amp_->model<GraphsModel>().streaming = false;
    pump();
  }
}

void InstallGraphsModel(Amplifier& amp) {
  GraphsModel& model = amp.model<GraphsModel>();
  // 0 outside a stream, which PtyServer takes as no stream.
  amp.unsolicited.periodMs = [](Amplifier& a) {
    const GraphsModel& m = a.model<GraphsModel>();
    return m.streaming ? m.streamPeriodMs() : 0.0;
  };
  amp.unsolicited.next = [](Amplifier& a) { return NextStreamRecord(a); };
  amp.unsolicited.stop = [](Amplifier& a) { a.model<GraphsModel>().streaming = false; };
  const int kind = amp.modelKind();
  // Kinds that stream the waveform have five DI and five DO names and seven quantity codes; the
  // others have eleven, six and six.
  if (tavrin::KindProfile(kind).streamsWaveform()) {
    model.diNames = {"SON", "ST1", "ST2", "RES", "EMG"};
    model.doNames = {"RD ", "ALM", "ZSP", "TLC", "PF "};
    model.quantityCodes = {"80", "82", "81", "84", "85", "86", "83"};
  } else {
    model.diNames = {"SON", "LSP", "LSN", "TL ", "PC ", "RES", "CR ", "   ", "EMG", "ST1", "ST2"};
    model.doNames = {"RD ", "ZSP", "INP", "TLC", "ALM", "WNG"};
    model.quantityCodes = {"80", "81", "84", "85", "86", "83"};
  }

  // The waveform window.
  amp.on("0601", [](Amplifier& a, const Request& r) {
    // The set-up must be exactly 12 characters, and is stored unchecked for Record and the stream.
    if (r.rest.size() != 12) return Reply::Error();
    a.model<GraphsModel>().channelSetup = r.rest;
    return Reply::Data("");
  });
  amp.on("0602", [](Amplifier& a, const Request& r) {
    auto v = tavrin::ParseHex(r.rest);
    if (r.rest.size() != 4 || !v) return Reply::Error();
    a.model<GraphsModel>().divider = static_cast<int>(*v);
    return Reply::Data("");
  });
  amp.on("0603", [](Amplifier& a, const Request& r) {
    if (r.rest.size() != 4) return Reply::Error();
    a.model<GraphsModel>().triggerSetup = r.rest;
    return Reply::Data("");
  });
  amp.on("0604", [](Amplifier& a, const Request&) {
    auto& m = a.model<GraphsModel>();
    int status = 0;
    // Each status request takes the next queued status; an empty queue answers 0.
    if (!m.statuses.empty()) {
      status = m.statuses.front();
      m.statuses.pop_front();
    }
    return Reply::Data("000" + ToHex(static_cast<std::uint64_t>(status), 1));
  });
  amp.on("0605", [](Amplifier& a, const Request& r) {
    if (!Executes(r)) return Reply::Error();
    auto& m = a.model<GraphsModel>();
    ++m.starts;
    m.armed = true;
    Record(a, m);
    // Status 1 is queued only when a trigger signal is set (not "FF"); all other statuses are
    // queued regardless.
    const bool triggered = m.triggerSetup.size() == 4 && m.triggerSetup.substr(2) != "FF";
    for (int s : m.statusesAfterStart)
      if (triggered || s != 1) m.statuses.push_back(s);
    return Reply::Data("");
  });
  amp.on("0606", [](Amplifier& a, const Request& r) {
    const auto& m = a.model<GraphsModel>();
    const auto& samples = m.samples;
    auto index = RowOf(a, r);
    // refuseSampleAt turns the read of that one row into an error.
    if (!index || *index >= samples.size() || static_cast<int>(*index) == m.refuseSampleAt) return Reply::Error();
    const GraphsModel::Sample& s = samples[*index];
    return Reply::Data("000" + ToHex(static_cast<std::uint64_t>(s.nibble), 1) + Word(s.raw[0]) + Word(s.raw[1]));
  });
  amp.on("0607", [](Amplifier& a, const Request& r) {
    if (!Executes(r)) return Reply::Error();
    auto& m = a.model<GraphsModel>();
    ++m.stops;
    m.armed = false;
    // A stop drops the queued statuses; a cancel leaves them.
    m.statuses.clear();
    return Reply::Data("");
  });
  amp.on("0608", [](Amplifier& a, const Request& r) {
    if (!Executes(r)) return Reply::Error();
    auto& m = a.model<GraphsModel>();
    ++m.cancels;
    m.armed = false;
    return Reply::Data("");
  });
  amp.on("0610", [](Amplifier& a, const Request& r) {
    auto& m = a.model<GraphsModel>();
    auto count = tavrin::ParseInteger(r.rest);
    if (r.rest.size() != 4 || !count) return Reply::Error();
    m.streamAnalogCount = static_cast<int>(*count);
    // The stream starts with its record count reset, and the reply is silent, so records then
    // arrive only through pump or PtyServer's unsolicited path.
    m.streamRecords = 0;
    m.streaming = true;
    Reply silent;
    silent.silent = true;
    return silent;
  });
  amp.on("0611", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<GraphsModel>().baseCount)); });
  amp.on("0612", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<GraphsModel>().stepCount)); });
  amp.on("0613", [](Amplifier& a, const Request& r) {
    auto& m = a.model<GraphsModel>();
    // Newer kinds answer sampleCount; classic kinds treat the request as a write of the divider.
    if (!tavrin::KindProfile(a.modelKind()).isClassic()) return Reply::Data(Word(m.sampleCount));
    // The divider goes to drive memory.
    auto address = tavrin::ParseHex(r.rest.substr(0, 8));
    // min keeps substr from throwing when the data is shorter than 8; the length check follows.
    auto value = tavrin::ParseHex(r.rest.substr(std::min<std::size_t>(8, r.rest.size())));
    if (r.rest.size() != 12 || !address || !value) return Reply::Error();
    // Written in DiagnosisModel's byte order, so memory reads see the new divider, which also
    // becomes the model's own divider.
    a.model<DiagnosisModel>().write(static_cast<std::uint32_t>(*address), 2, static_cast<std::uint32_t>(*value));
    m.divider = static_cast<int>(*value);
    return Reply::Data("");
  });

  // The channel and trigger dialogs.
  InstallSignalLists(amp, "07");
  InstallSignalLists(amp, "38");
  amp.on("0705", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<GraphsModel>().quantityCodes.size())); });
  amp.on("0706", [](Amplifier& a, const Request& r) {
    const auto& codes = a.model<GraphsModel>().quantityCodes;
    if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(codes.size())) return Reply::Error();
    return Reply::Data("00" + codes[r.rowOffset]);
  });
  amp.on("0707", [](Amplifier& a, const Request&) { return Reply::Data("0" + a.model<GraphsModel>().softwareNumber + "0"); });

  // The alarm-time waveform.
  amp.on("4201", [](Amplifier& a, const Request&) {
    const auto& m = a.model<GraphsModel>();
    return Reply::Data(std::string("000") + m.alarmPeriodCode + m.alarmCodes);
  });
  amp.on("4202", [](Amplifier& a, const Request& r) {
    auto& m = a.model<GraphsModel>();
    m.alarmRequests.push_back(r.data);
    auto index = RowOf(a, r);
    // Only rows 0 to 255 exist; the request is logged in alarmRequests before any check.
    if (!index || *index > 255 || static_cast<int>(*index) == m.refuseSampleAt) return Reply::Error();
    const int i = static_cast<int>(*index);
    GraphsModel::Sample s;
    if (m.alarmSource) s = m.alarmSource(i);
    else {
      // The speed swings and drops at the alarm while the torque rises to overload.
      s.raw[0] = 1500 + Wave(600, i, 50) - std::max(0, i - 230) * 60;
      s.raw[1] = 500 + i * 8;
    }
    return Reply::Data(Word(s.raw[0]) + Word(s.raw[1]));
  });
}

}  // namespace ampsim
