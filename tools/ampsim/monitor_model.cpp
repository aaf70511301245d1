// The commands of the status monitor, the high-speed monitor and the setting-value window.
#include "tools/ampsim/monitor_model.h"

#include <algorithm>

#include "core/command_table.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/diagnosis_model.h"

namespace ampsim {

namespace {

bool HasBusVoltageItem(int kind) { return (kind >= 5 && kind <= 7) || (kind >= 9 && kind <= 13); }

// The kind's table runs up to the next kind's first record: its length is the item count,
// less the bus-voltage item of the kinds that have one.
int TableItemCount(const Amplifier& amp) {
  try {
    tavrin::RecordFile index(amp.installDir() + "monitor.idx", 7);
    tavrin::RecordFile table(amp.installDir() + "monitor.dat", 46);
    const int kind = amp.modelKind();
    const int first = static_cast<int>(tavrin::DecimalValue(index.read(kind).substr(0, 5)));
    int next = table.recordCount() + 1;
    if (kind < index.recordCount()) next = static_cast<int>(tavrin::DecimalValue(index.read(kind + 1).substr(0, 5)));
    const int rows = next - first;
    return std::max(0, HasBusVoltageItem(kind) ? rows - 1 : rows);
  } catch (const std::exception&) {
    return 0;
  }
}

std::string Word(long value) { return tavrin::ToHex(static_cast<std::uint64_t>(value) & 0xFFFFu, 4); }

}  // namespace

std::string MovingItemField(int item, long n) {
  // Every fourth item moves through negative values; every seventh is shown as hex text;
  // of the others every third shows two decimals.
  const long step = item + 1;
  const long value = item % 4 == 3 ? -1000L * (item + 1) - n * step : 100L * (item + 1) + n * step;
  const char type = item % 7 == 6 ? '1' : '0';
  const char decimals = type == '0' && item % 3 == 1 ? '2' : '0';
  return std::string("00") + decimals + type + tavrin::ToHex(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu, 8);
}

void InstallMonitorModel(Amplifier& amp) {
  amp.model<MonitorModel>().itemCount = TableItemCount(amp);
  // The words whose digits choose units: the first unit of each list.
  for (const char* address : {"20001E56", "20001E08"}) amp.model<DiagnosisModel>().setWord(address, "0000");

  auto count = [](Amplifier& a, const Request&) { return Reply::Data(Word(a.model<MonitorModel>().itemCount)); };
  auto value = [](Amplifier& a, const Request& r) {
    auto& m = a.model<MonitorModel>();
    if (r.rowOffset < 0 || r.rowOffset >= m.itemCount) return Reply::Error('B');
    if (auto f = m.fields.find(r.rowOffset); f != m.fields.end()) return Reply::Data(f->second);
    return Reply::Data(MovingItemField(r.rowOffset, m.reads[r.rowOffset]++));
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
    return Reply::Data(Word(m.busVoltage ? *m.busVoltage : 3250 + (n % 7) - 3));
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
