// The readers of the installation folder: the command table, display texts and messages,
// bit positions, the parameter, monitor and alarm tables, the signal maps and signal tables,
// the machine status setting, the code page 932 helpers and the number fields they parse.
//
// The last byte picks a file, the one before it the model kind, and a few more before them
// what the readers are asked; the bytes in front replace the file in the rig's copy of the
// sample installation, and the readers of that file run on it as the windows run them
// (inside the failure trap). The file is put back afterwards.
#include <unistd.h>

#include <array>
#include <functional>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "fuzz/fuzz_support.h"
#include "io_signals/signal_maps.h"
#include "io_signals/signal_tables.h"
#include "monitoring/alarm_messages.h"
#include "monitoring/monitor_items.h"
#include "monitoring/status_value.h"
#include "parameters/parameter_tables.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace {

using namespace tavrin;
using test::Rig;

// One rig holds the copy of the sample installation for every input; it is made once in
// LLVMFuzzerInitialize.
Rig* rig = nullptr;
// The last eight bytes of an input feed the choices; an input of eight bytes or fewer is all
// choices and leaves an empty file.
constexpr std::size_t kChoiceBytes = 8;

// Runs one reader as a window's load does: a failure is reported, nothing more.
void Guarded(const std::function<void()>& body) { Trap(*rig->app, body); }

// Each group and each entry runs in its own trap, so one failing read does not stop the rest; only
// entries from loads that succeeded are parsed.
void CommandTable(App& app, FuzzedDataProvider&, const std::string&) {
  Guarded([&] { ReadCommandIndex(app); });
  std::vector<std::string> entries;
  for (const char* group : {"04", "50", "51", "57"})
    Guarded([&] {
      for (const std::string& e : CommandGroupLoad(app, group, 24)) entries.push_back(e);
    });
  Guarded([&] {
    for (const std::string& e : CommandFixedCountLoad(app, "0501", 6)) entries.push_back(e);
  });
  Guarded([&] { entries.push_back(CommandSingleKeyLoad(app, "0401")); });
  for (const std::string& e : entries)
    Guarded([&] {
      CommandCode(e);
      DataNumber(e);
      SecondNumber(e);
      ItemDataNumber(e, 3);
    });
  Guarded([&] { CommandEntry(entries, static_cast<int>(entries.size())); });
}

// Up to 64 lines follow key "0003"; the extra next() after the loop reads past the end when fewer
// lines follow, and that failure is trapped.
void Texts(App& app, FuzzedDataProvider&, const std::string&) {
  Guarded([&] {
    CaptionReader reader(app);
    reader.seek("0003");
    std::string key;
    for (int i = 0; i < 64 && !reader.atEnd(); ++i) reader.next(key);
    reader.next();
  });
  Guarded([&] { DisplayText(app, "0001"); });
  // "9999" takes the missing-key path, which returns the last line's text.
  Guarded([&] { DisplayText(app, "9999"); });
}

void Messages(App& app, FuzzedDataProvider&, const std::string&) {
  for (const char* code : {"0001", "0039", "0050", "9999"})
    Guarded([&] { ShowMessage(app, code, "detail", kStyleExclamationOk); });
  Guarded([&] { ConfirmTestOperation(app); });
  // Called outside the trap, since it reports rather than throws; with a mangled message.dat it
  // reaches its own fallback box.
  ReportFailure(app, kFileNotFound);
}

void BitPositionTable(App& app, FuzzedDataProvider&, const std::string&) {
  Guarded([&] { BuildStartPattern(app, 0); });
  Guarded([&] { BuildStartPattern(app, 1); });
  Guarded([&] { BuildStopPattern(app); });
}

void ParameterTables(App& app, FuzzedDataProvider& in, const std::string&) {
  Guarded([&] { ReadParameterDef(app); });
  Guarded([&] {
    const ParameterTable table(app);
    // The walk rule and both letters come from the choice bytes; the loop stops after 300 records
    // even when the walk has not ended.
    const WalkRule rule = in.PickValueInArray({WalkRule::ReadAll, WalkRule::InitialValues, WalkRule::ChangedList});
    ParameterWalk walk(table, ParameterFirstRecord(app), app.core.ModelKind, rule, in.ConsumeBool() ? "A" : "B",
                       in.ConsumeBool() ? "" : "C");
    for (int i = 0; i < 300 && !walk.atEnd(); ++i)
      if (auto record = walk.next(i)) {
        record->number();
        CheckValueRange(record->initial, record->range);
      }
  });
}

void MonitorTable(App& app, FuzzedDataProvider& in, const std::string&) {
  Guarded([&] {
    const int first = MonitorFirstRecord(app);
    for (int row = 0; row < 40; ++row) ReadMonitorItem(app, first + row);
  });
  Guarded([&] {
    const FormCommands entries = CommandFixedCountLoad(app, "0501", 6);
    // entries.at(3) throws out_of_range when fewer than four entries loaded, which the trap
    // reports as kInvalidArgument; the row count taken ranges from -1 to 40.
    ReadMonitorRows(app, in.ConsumeIntegralInRange(-1, 40), entries.at(3), 32, kNoControlElement);
  });
}

void AlarmMessages(App& app, FuzzedDataProvider& in, const std::string&) {
  Guarded([&] {
    const AlarmMessageFile file(app.filePath(ReadAlarmMessageFileName(app)));
    file.recordCount();
    // Two fuzzed bytes are looked up as an alarm number alongside the fixed numbers "10" and "99".
    const std::string number = in.ConsumeBytesAsString(2);
    for (const std::string& n : {number, std::string("10"), std::string("99")}) {
      const AlarmLookup found = LookUpAlarmMessage(file, n);
      AlarmMessageLines(file, found, found.record.lineCount());
    }
  });
}

void PinAndSignalMaps(App& app, FuzzedDataProvider& in, const std::string&) {
  const std::string folder = app.core.SystemFilePath;
  const int kind = app.core.ModelKind;
  // One fuzzed status word is tested against every bit the maps yield.
  const std::uint32_t word = in.ConsumeIntegral<std::uint32_t>();
  for (const char* index : {kInputPinMapIndex, kOutputPinMapIndex, kForcedOutputMapIndex})
    Guarded([&] {
      PinMapWalk walk(MapFilePath(folder, index, kind));
      for (int w = 1; w <= 8; ++w)
        walk.walkWord(w, [&](const PinMapRecord& r) {
          r.word();
          StatusBitSet(word, r.bit());
        });
    });
  for (const char* index : {kInputSignalMapIndex, kOutputSignalMapIndex}) {
    Guarded([&] {
      const std::string path = MapFilePath(folder, index, kind);
      const SignalInfoTable info(folder);
      for (const SignalMapRecord& r : ReadSignalMap(path)) {
        if (r.name.empty()) continue;
        // Nested traps let the walk go on past a record whose bit or name fails to parse.
        Guarded([&] { r.bit(); });
        Guarded([&] { info.nameOf(r.rawName.substr(0, 3)); });
      }
      SignalMapWalk walk(path);
      // The word count of 1 to 4 is passed to every walkWord call as well as bounding the loop.
      const int words = in.ConsumeIntegralInRange(1, 4);
      for (int w = 1; w <= words; ++w)
        walk.walkWord(w, words, [&](const std::string&, int bit) { StatusBitSet(word, bit); });
    });
  }
}

void FunctionAndPinTables(App& app, FuzzedDataProvider& in, const std::string&) {
  const TableRows rows{64, 64, 32, 32};
  SignalTables tables;
  Guarded([&] { ReadFunctionTables(app.core.SystemFilePath, app.core.ModelKind, rows, tables); });
  Guarded([&] { ReadPinTables(app.core.SystemFilePath, app.core.ModelKind, rows, tables); });
  for (const auto* side : {&tables.inputFunctions, &tables.outputFunctions})
    for (const FunctionRecord& f : *side)
      Guarded([&] {
        f.autoOnBit();
        f.codeByte();
        f.shortName();
      });
  // Four fuzzed bytes serve as the parameter that every pin record's code is looked up against.
  const std::string parameter = in.ConsumeBytesAsString(4);
  for (const auto* side : {&tables.inputPins, &tables.outputPins})
    for (const PinRecord& p : *side)
      Guarded([&] {
        p.param();
        p.defaultCode();
        p.dataNumber();
        PinCodeOf(parameter, p);
        CountsOnSide(p.pinName, 1, true);
      });
}

void MachineStatus(App& app, FuzzedDataProvider&, const std::string&) { ReadMachineStatusSetting(app); }

// Parsers that take bytes, not files: code page 932 texts and the number fields of records
// and replies.
void Bytes(App& app, FuzzedDataProvider& in, const std::string& bytes) {
  // The bytes are split at cut: "12AB" with cut 2 gives a = "12" and b = "AB", so both
  // two-argument checks see fuzzed pairs.
  const int width = in.ConsumeIntegralInRange(0, 40);
  const std::size_t cut = in.ConsumeIntegralInRange<std::size_t>(0, bytes.size());
  const std::string a = bytes.substr(0, cut);
  const std::string b = bytes.substr(cut);
  ToCp932(FromCp932(b));
  FitCp932Field(b, width);
  Guarded([&] { ParseParameterRecord(b).number(); });
  Guarded([&] { StatusWord(b); });
  Guarded([&] { BusVoltageText(app.core.ModelKind, b); });
  Guarded([&] { CheckValueRange(a, b); });
  Guarded([&] { HexOutOfRange(a, a, b); });
  Guarded([&] { UnitFromDigit(app, UnitTable::Speed, a); });
  Guarded([&] { FieldNumber(b); });
  Guarded([&] { LeadingHex(b); });
  Guarded([&] { ParseInteger(b); });
  Guarded([&] { ParseHex(b); });
  Guarded([&] { FourDigits(b); });
}

// A file of the installation, or (for the ones an index names) the function that finds it.
struct FileCase {
  // Null for the byte parsers, which means no file is written or restored.
  std::function<std::string(App&, FuzzedDataProvider&)> file;
  void (*read)(App&, FuzzedDataProvider&, const std::string&);
};

std::function<std::string(App&, FuzzedDataProvider&)> Named(const char* name) {
  return [name](App&, FuzzedDataProvider&) { return std::string(name); };
}

// Bytes 1-12 (or 14-25 for the output side) of the kind's record of a 27-byte index.
std::function<std::string(App&, FuzzedDataProvider&)> IndexedTable(const char* index) {
  return [index](App& app, FuzzedDataProvider& in) {
    // Reads the record numbered by the model kind from the fixed-length index; the flag picks the
    // output side's offset and trailing padding is trimmed.
    const std::string record = RecordFile(app.filePath(index), kFileIndexRecordLength).read(app.core.ModelKind);
    return TrimRight(record.substr(in.ConsumeBool() ? 13 : 0, 12));
  };
}

const std::vector<FileCase>& Cases() {
  // The first choice byte indexes this list, so reordering or inserting cases changes what every
  // saved input exercises.
  static const std::vector<FileCase> cases = {
      {Named("command.idx"), CommandTable},
      {Named("command.dat"), CommandTable},
      {Named("dispchr.dat"), Texts},
      {Named("message.dat"), Messages},
      {Named("bitpos.dat"), BitPositionTable},
      {Named("paramet.idx"), ParameterTables},
      {Named("paramet.dat"), ParameterTables},
      {Named("paradef.dat"), ParameterTables},
      {Named("monitor.idx"), MonitorTable},
      {Named("monitor.dat"), MonitorTable},
      {Named("alarmmsg.idx"), AlarmMessages},
      {[](App& app, FuzzedDataProvider&) { return ReadAlarmMessageFileName(app); }, AlarmMessages},
      {[](App&, FuzzedDataProvider& in) {
         // Here the index file itself is replaced.
         return std::string(in.PickValueInArray({kInputPinMapIndex, kOutputPinMapIndex, kForcedOutputMapIndex,
                                                 kInputSignalMapIndex, kOutputSignalMapIndex}));
       },
       PinAndSignalMaps},
      {[](App& app, FuzzedDataProvider& in) {
         // Here the map file the index names for the current kind is replaced; an empty folder
         // leaves a bare file name.
         const char* index = in.PickValueInArray({kInputPinMapIndex, kOutputPinMapIndex, kForcedOutputMapIndex,
                                                  kInputSignalMapIndex, kOutputSignalMapIndex});
         return MapFilePath("", index, app.core.ModelKind);
       },
       PinAndSignalMaps},
      {Named(kSignalInfoFile), PinAndSignalMaps},
      {Named(kFunctionIndex), FunctionAndPinTables},
      {Named(kPinIndex), FunctionAndPinTables},
      {IndexedTable(kFunctionIndex), FunctionAndPinTables},
      {IndexedTable(kPinIndex), FunctionAndPinTables},
      {Named("macsts.dat"), MachineStatus},
      {nullptr, Bytes},
  };
  return cases;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavrin::fuzz::StartQt();
  rig = new Rig(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The last bytes are the choices (the file, the kind, then what the readers take); the
  // bytes before them are the file.
  const std::size_t fileSize = size > kChoiceBytes ? size - kChoiceBytes : 0;
  FuzzedDataProvider in(data + fileSize, size - fileSize);
  App& app = *rig->app;
  const FileCase& c = Cases()[in.ConsumeIntegralInRange<std::size_t>(0, Cases().size() - 1)];
  // The kind is set before the file is named, because the indexed and map cases pick their record
  // by it.
  app.core.ModelKind = in.ConsumeIntegralInRange(1, 13);

  // The file is named from the sample's own tables, before anything is replaced.
  std::string name;
  if (c.file) {
    // A failure while naming the file, such as an unreadable index, skips the input.
    try {
      name = c.file(app, in);
    } catch (const RuntimeFailure&) {
      return 0;
    }
    // Only a plain file name is accepted: an empty, dotted or slashed name is skipped, so the
    // write and the later unlink touch no other directory.
    if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) return 0;
  }
  const std::string bytes(reinterpret_cast<const char*>(data), fileSize);
  const std::string path = rig->file(name);
  // The sample's file is saved before it is overwritten, so that it can be restored.
  const bool existed = c.file && FileExists(path);
  const std::string original = existed ? test::ReadFile(path) : std::string();
  if (c.file) test::WriteFile(path, bytes);

  // The readers take whatever choice bytes are still left.
  c.read(app, in, bytes);

  // A file the sample did not have is removed, so the next input starts from the untouched sample.
  if (existed) test::WriteFile(path, original);
  else if (c.file) unlink(path.c_str());
  tavrin::fuzz::Forget(*rig);
  return 0;
}
