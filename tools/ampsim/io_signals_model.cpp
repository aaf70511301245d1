// The commands of the I/O signal windows: DI/DO counts and states, function-signal words,
// the software version and the parameters of the pin function assignment.
#include "tools/ampsim/io_signals_model.h"

#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {

using tavrin::ParseHex;
using tavrin::ToHex;

// Uses find rather than operator[], so reading a parameter never adds it to the map; a number that
// was never set or loaded reads 0.
std::uint16_t IoSignalsModel::parameter(int number) const {
  auto it = parameters.find(number);
  return it == parameters.end() ? 0 : it->second;
}

void IoSignalsModel::advance() {
  // A refresh is counted only while changeEvery is positive, and the states change on every
  // changeEvery-th call. With changeEvery 5, the call that takes refreshes from 4 to 5 gives 5 % 5
  // == 0 and flips; calls 1 to 4 return early.
  if (changeEvery <= 0 || ++refreshes % changeEvery != 0) return;
  // Only the first word of each list is flipped, and a flip is an XOR with the blink mask, so two
  // flips restore the word. An empty list is left alone, which is the case for the point kinds,
  // whose word lists stay empty.
  auto flip = [](std::vector<std::uint32_t>& words, std::uint32_t mask) {
    if (!words.empty()) words[0] ^= mask;
  };
  flip(inputWords, inputBlink);
  flip(outputWords, outputBlink);
  flip(inputSignalWords, inputSignalBlink);
  flip(outputSignalWords, outputSignalBlink);
  // Indices past the end of a point list are skipped. On kind 4 the input list is cut to 7 entries
  // (indices 0 to 6), so input index 7 never blinks there.
  for (int i : blinkingInputPoints)
    if (i < static_cast<int>(inputPoints.size())) inputPoints[i].on = !inputPoints[i].on;
  for (int i : blinkingOutputPoints)
    if (i < static_cast<int>(outputPoints.size())) outputPoints[i].on = !outputPoints[i].on;
}

namespace {

bool PointKind(int kind) { return (kind >= 1 && kind <= 4) || kind == 8; }

int Number(const std::string& field) { return static_cast<int>(tavrin::DecimalValue(field)); }

// The initial assignment of the installation's tables: each pin's initial code in its byte,
// the automatic-ON bits of the functions switched on initially.
void LoadAssignment(IoSignalsModel& m, const std::string& dir, int kind) {
  // Record number kind of parapin.idx names two 12-character pin tables, at columns 0 and 13. Each
  // 18-character pin record holds the parameter number at columns 8 to 10, a byte selector at 11
  // to 13 and a hex code at 14 and 15.
  tavrin::RecordFile pinIndex(dir + "parapin.idx", 27);
  const std::string pins = pinIndex.read(kind);
  for (const std::string& name : {tavrin::TrimRight(pins.substr(0, 12)), tavrin::TrimRight(pins.substr(13, 12))}) {
    tavrin::RecordFile file(dir + name, 18);
    for (int n = 1; n <= file.recordCount(); ++n) {
      const std::string r = file.read(n);
      // A selector of 0 writes the high byte, and any other value writes the low byte. For
      // example, code 1A into the high byte of 0x0001 gives (0x0001 & ~0xFF00) | 0x1A00 = 0x1A01.
      const int shift = Number(r.substr(11, 3)) == 0 ? 8 : 0;
      const auto code = static_cast<std::uint16_t>(ParseHex(r.substr(14, 2)).value_or(0));
      // operator[] creates an absent parameter as 0 before its byte is merged in. An unparseable
      // code writes 0 into its byte.
      std::uint16_t& value = m.parameters[Number(r.substr(8, 3))];
      value = static_cast<std::uint16_t>((value & ~(0xFF << shift)) | (code << shift));
    }
  }
  tavrin::RecordFile functionIndex(dir + "funcdev.idx", 27);
  tavrin::RecordFile inputs(dir + tavrin::TrimRight(functionIndex.read(kind).substr(0, 12)), 50);
  // In each 50-character function record, a '1' at column 47 sets the bit numbered at columns 44
  // to 46 in the parameter named at columns 41 to 43. Bit 3, for example, ORs in 0x0008. A blank
  // parameter field is skipped.
  for (int n = 1; n <= inputs.recordCount(); ++n) {
    const std::string r = inputs.read(n);
    const std::string param = tavrin::TrimRight(r.substr(41, 3));
    if (!param.empty() && r[47] == '1') m.parameters[Number(param)] |= static_cast<std::uint16_t>(1u << Number(r.substr(44, 3)));
  }
}

void LoadStates(IoSignalsModel& m, int kind) {
  if (PointKind(kind)) {
    m.inputPoints = {{"I01", true}, {"I02", true}, {"I03", true}, {"   ", false}, {"I06", false},
                     {"I07", false}, {"I08", false}, {"I10", true},  {"I12", true}};
    m.outputPoints = {{"O01", true}, {"O02", false}, {"O03", true}, {"O05", false}, {"O06", false}, {"O08", false}};
    // Kind 4 keeps only the first 7 inputs and the first 4 outputs of the lists above.
    if (kind == 4) {
      m.inputPoints.resize(7);
      m.outputPoints.resize(4);
    }
    m.blinkingInputPoints = {7};
    m.blinkingOutputPoints = {1, 3};
    return;
  }
  m.inputWords = {0x00000107};
  m.outputWords = {0x00000011};
  // Kind 13 reports two input words in place of one.
  if (kind == 13) {
    m.inputWords = {0x00000005, 0x00000081};
    m.outputWords = {0x00000031};
  }
  m.inputBlink = 0x00000040;
  m.outputBlink = 0x00000002;
  m.inputSignalWords = {0x00000007};
  m.outputSignalWords = {0x00000005};
  m.inputSignalBlink = 0x00000200;
  m.outputSignalBlink = 0x00000012;
}

// The value is cut to four hex digits, which fits the counts and the 16-bit parameter values
// passed to it.
Reply Word(std::int64_t value) { return Reply::Data(ToHex(static_cast<std::uint64_t>(value), 4)); }

// The status word or point of the request's row, on one side.
Reply StateOf(Amplifier& a, const Request& r, bool input) {
  IoSignalsModel& m = a.model<IoSignalsModel>();
  // The advance happens before the lookup, so the row-0 reply already shows the state after any
  // flip.
  if (input && r.rowOffset == 0) m.advance();
  if (PointKind(a.modelKind())) {
    const auto& points = input ? m.inputPoints : m.outputPoints;
    if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(points.size())) return Reply::Error('B');
    const IoPoint& p = points[r.rowOffset];
    // For example, an on point with code I01 answers "8I01", and an off point answers "0" followed
    // by its code.
    return Reply::Data(std::string(1, p.on ? '8' : '0') + p.code);
  }
  const auto& words = input ? m.inputWords : m.outputWords;
  if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(words.size())) return Reply::Error('B');
  return Reply::Data(ToHex(words[r.rowOffset], 8));
}

Reply SignalWord(Amplifier& a, const Request& r, bool input) {
  const auto& words = input ? a.model<IoSignalsModel>().inputSignalWords : a.model<IoSignalsModel>().outputSignalWords;
  if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(words.size())) return Reply::Error('B');
  return Reply::Data(ToHex(words[r.rowOffset], 8));
}

char AttributeOf(const IoSignalsModel& m, int number) {
  auto it = m.attributes.find(number);
  return it == m.attributes.end() ? '0' : it->second;
}

}  // namespace

void LoadIoSignals(IoSignalsModel& m, const std::string& installDir, int kind) {
  // Resets the whole model, so test changes, the refresh counter and earlier parameters are
  // discarded before loading.
  m = IoSignalsModel{};
  LoadStates(m, kind);
  // Only kinds 7, 11 and 13 get assignment parameters; the other kinds keep an empty map.
  if (kind != 7 && kind != 11 && kind != 13) return;
  m.directionParam = kind == 13 ? 58 : 54;
  // CN1A-19 starts as an output on the kinds 7 and 11, as their initial assignment has it.
  if (kind != 13) m.parameters[m.directionParam] = 0x0001;
  // If a table read throws partway through, the parameters written before the failure stay in the
  // map.
  try {
    LoadAssignment(m, installDir, kind);
  } catch (const std::exception&) {
    // Without tables every pin carries no function.
  }
}

void InstallIoSignalsModel(Amplifier& amp) {
  LoadIoSignals(amp.model<IoSignalsModel>(), amp.installDir(), amp.modelKind());

  auto inputCount = [](Amplifier& a, const Request&) {
    const IoSignalsModel& m = a.model<IoSignalsModel>();
    return Word(PointKind(a.modelKind()) ? m.inputPoints.size() : m.inputWords.size());
  };
  auto outputCount = [](Amplifier& a, const Request&) {
    const IoSignalsModel& m = a.model<IoSignalsModel>();
    return Word(PointKind(a.modelKind()) ? m.outputPoints.size() : m.outputWords.size());
  };
  auto inputState = [](Amplifier& a, const Request& r) { return StateOf(a, r, true); };
  auto outputState = [](Amplifier& a, const Request& r) { return StateOf(a, r, false); };
  // The direction of CN1A-19: the low byte of the direction parameter.
  auto direction = [](Amplifier& a, const Request&) {
    const IoSignalsModel& m = a.model<IoSignalsModel>();
    return Word(m.parameter(m.directionParam) & 0xFF);
  };
  auto readParameter = [](Amplifier& a, const Request& r) {
    const IoSignalsModel& m = a.model<IoSignalsModel>();
    // The reply is the attribute digit, '0', "00", then four hex digits of the value. An absent
    // attribute with value 0x1A01 gives "00001A01".
    return Reply::Data(std::string{AttributeOf(m, r.rowOffset), '0'} + "00" + ToHex(m.parameter(r.rowOffset), 4));
  };
  // Both prefixes are bound to the same handlers, so either command set reads the same model.
  for (const char* prefix : {"13", "48"}) {
    const std::string p = prefix;
    amp.on(p + "01", inputCount);
    amp.on(p + "02", outputCount);
    amp.on(p + "03", inputState);
    amp.on(p + "04", outputState);
    amp.on(p + "05", direction);
  }
  amp.on("4806", readParameter);
  amp.on("4602", readParameter);

  amp.on("4501", [](Amplifier& a, const Request&) { return Word(a.model<IoSignalsModel>().inputSignalWords.size()); });
  amp.on("4502", [](Amplifier& a, const Request&) { return Word(a.model<IoSignalsModel>().outputSignalWords.size()); });
  amp.on("4503", [](Amplifier& a, const Request& r) { return SignalWord(a, r, true); });
  amp.on("4504", [](Amplifier& a, const Request& r) { return SignalWord(a, r, false); });

  amp.on("4601", [](Amplifier& a, const Request&) { return Word(a.model<IoSignalsModel>().version); });
  // Write: mode, decimal-places digit and 6 hex digits after the data number.
  amp.on("4603", [](Amplifier& a, const Request& r) {
    IoSignalsModel& m = a.model<IoSignalsModel>();
    // rest must be exactly 8 characters, and substr(2) parses the six hex digits. "00001A01"
    // yields 0x001A01, which is stored as 0x1A01 after the mask.
    auto value = r.rest.size() == 8 ? ParseHex(r.rest.substr(2)) : std::nullopt;
    const int attribute = static_cast<int>(ParseHex(std::string(1, AttributeOf(m, r.rowOffset))).value_or(0));
    // The attribute digit is parsed as hex, so digits 8 to F all carry bit 8 and refuse the write;
    // a mode other than '0' is refused too.
    if (!value || r.rest[0] != '0' || (attribute & 8)) return Reply::Error('B');
    m.parameters[r.rowOffset] = static_cast<std::uint16_t>(*value & 0xFFFF);
    return Reply::Data("");
  });
}

}  // namespace ampsim
