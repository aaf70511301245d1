// The commands of the alarm windows: the second alarm slot, reset, the parameter-error
// lists, the alarm history with its times and clear, and the values recorded at the alarm.
#include "tools/ampsim/alarm_model.h"

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/diagnosis_model.h"

namespace ampsim {

namespace {
// Counts and parameter numbers are answered as tavrin::ToHex gives them with width 4.
std::string Word(std::int64_t v) { return tavrin::ToHex(static_cast<std::uint64_t>(v), 4); }

// Guarded commands act only with the execute code after their data number.
bool Executes(const Request& r) { return r.rest == tavrin::ExecuteCode; }

// Classic item requests carry the entry number in hex and the sub-index digit 1 to 4.
Reply ParamErrorItem(Amplifier& a, const Request& r, int slot) {
  // The data needs at least one entry digit plus the sub-index digit.
  if (r.data.size() < 2) return Reply::Error();
  // All characters but the last are the hex entry number: data "A3" reads entry 10, sub-index 3,
  // answered from entries[9][2].
  auto entry = tavrin::ParseHex(r.data.substr(0, r.data.size() - 1));
  int sub = r.data.back() - '0';
  const auto& entries = a.model<AlarmModel>().paramErrors[slot];
  // Entries are numbered from 1; a last character that is not a digit gives a sub-index outside 1
  // to 4 and an error.
  if (!entry || *entry < 1 || *entry > entries.size() || sub < 1 || sub > 4) return Reply::Error();
  return Reply::Data(entries[*entry - 1][sub - 1]);
}

// The number of history entries the amplifier reports.
std::size_t HistorySize(const Amplifier& a) {
  // Classic kinds always report 10 entries, padded with "FF" by 1201; the others report what is
  // stored, capped at kHistoryCapacity.
  return tavrin::KindProfile(a.modelKind()).isClassic() ? 10 : std::min(a.alarmHistory.size(), kHistoryCapacity);
}
}  // namespace

void SyncAlarmHistoryTimes(Amplifier& amp) {
  auto& m = amp.model<AlarmModel>();
  // When the history shrank, the oldest times, at the end, are dropped.
  if (m.historyTimes.size() > amp.alarmHistory.size()) m.historyTimes.resize(amp.alarmHistory.size());
  while (m.historyTimes.size() < amp.alarmHistory.size()) m.historyTimes.insert(m.historyTimes.begin(), m.timeCounter++);
}

void InstallAlarmModel(Amplifier& amp) {
  amp.on("1002", [](Amplifier& a, const Request&) { return Reply::Data("00" + a.model<AlarmModel>().secondSlot); });
  amp.on("1003", [](Amplifier& a, const Request& r) {
    // Reset acts only with the execute code; it clears the current alarm and the second slot but
    // keeps the history.
    if (!Executes(r)) return Reply::Error();
    a.clearAlarm();
    a.model<AlarmModel>().secondSlot = "FF";
    return Reply::Data("");
  });
  amp.on("1004", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<AlarmModel>().paramErrors[0].size())); });
  amp.on("1005", [](Amplifier& a, const Request& r) { return ParamErrorItem(a, r, 0); });
  amp.on("1006", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<AlarmModel>().paramErrors[1].size())); });
  amp.on("1007", [](Amplifier& a, const Request& r) { return ParamErrorItem(a, r, 1); });
  amp.on("1008", [](Amplifier& a, const Request&) {
    auto& m = a.model<AlarmModel>();
    // Reading the count restarts the list, so the next 1009 answers the first number.
    m.faultyNext = 0;
    return Reply::Data(Word(m.faultyParameters.size()));
  });
  amp.on("1009", [](Amplifier& a, const Request&) {
    auto& m = a.model<AlarmModel>();
    if (m.faultyParameters.empty()) return Reply::Error();
    // The cursor wraps, so reads past the count cycle back to the start.
    return Reply::Data(Word(m.faultyParameters[m.faultyNext++ % m.faultyParameters.size()]));
  });
  amp.on("1010", [](Amplifier& a, const Request&) {
    auto& m = a.model<AlarmModel>();
    m.flaggedNext = 0;
    return Reply::Data(Word(m.flaggedParameters.size()));
  });
  amp.on("1011", [](Amplifier& a, const Request&) {
    auto& m = a.model<AlarmModel>();
    if (m.flaggedParameters.empty()) return Reply::Error();
    auto [number, flags] = m.flaggedParameters[m.flaggedNext++ % m.flaggedParameters.size()];
    // Number and flag byte go out as two hex digits each.
    return Reply::Data(tavrin::ToHex(number, 2) + tavrin::ToHex(flags, 2));
  });

  // Alarm-time data.
  amp.on("1101", [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<AlarmModel>().recordedValues.size())); });
  amp.on("1102", [](Amplifier& a, const Request& r) {
    const auto& values = a.model<AlarmModel>().recordedValues;
    // The row offset picks the recorded value; a row outside the list is an error.
    if (r.rowOffset < 0 || static_cast<std::size_t>(r.rowOffset) >= values.size()) return Reply::Error();
    return Reply::Data(values[r.rowOffset]);
  });
  amp.on("1103", ReadMemoryWord);

  // Alarm history: entry k's code and time, the clear and the count.
  amp.on("1201", [](Amplifier& a, const Request& r) {
    std::size_t k = static_cast<std::size_t>(r.rowOffset);
    if (r.rowOffset < 0 || k >= HistorySize(a)) return Reply::Error();
    // Rows within the reported size but beyond the stored history answer "FF".
    return Reply::Data("00" + (k < a.alarmHistory.size() ? a.alarmHistory[k] : std::string("FF")));
  });
  amp.on("1202", [](Amplifier& a, const Request& r) {
    // Syncing first gives alarms raised since the last read their times.
    SyncAlarmHistoryTimes(a);
    const auto& times = a.model<AlarmModel>().historyTimes;
    std::size_t k = static_cast<std::size_t>(r.rowOffset);
    if (r.rowOffset < 0 || k >= HistorySize(a)) return Reply::Error();
    // A row without a time answers 0, sent as 8 hex digits of its 32-bit pattern.
    std::int32_t t = k < times.size() ? times[k] : 0;
    return Reply::Data(tavrin::ToHex(static_cast<std::uint32_t>(t), 8));
  });
  amp.on("1203", [](Amplifier& a, const Request& r) {
    // The clear empties history and times together so they stay parallel; the counter keeps
    // running.
    if (!Executes(r)) return Reply::Error();
    a.alarmHistory.clear();
    a.model<AlarmModel>().historyTimes.clear();
    return Reply::Data("");
  });
  amp.on("1204", [](Amplifier& a, const Request&) { return Reply::Data(Word(HistorySize(a))); });
}

}  // namespace ampsim
