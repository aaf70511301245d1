// The commands of the point programs: program memory, argument limits, run state, register
// counts, registers, and the program test with its monitor.
#include "tools/ampsim/point_programs_model.h"

#include "core/helpers.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/test_operation_model.h"

namespace ampsim {

using tavrin::ParseHex;
using tavrin::ToHex;

namespace {

// The STOP word: word 0 always holds it, it seeds the checksum, and it ends a program for
// selectedProgramLength.
constexpr std::uint32_t kStop = 0x01000000;

std::string Hex8(std::uint32_t v) { return ToHex(v, 8); }

// The data number is the first two hex characters of the request data, or -1 when they are missing
// or not hex.
int DataNumberOf(const Request& r) {
  if (r.data.size() < 2) return -1;
  auto v = ParseHex(r.data.substr(0, 2));
  return v ? static_cast<int>(*v) : -1;
}

PointProgramsModel& Model(Amplifier& a) { return a.model<PointProgramsModel>(); }

Reply Accept(Amplifier&, const Request&) { return Reply::Data(""); }

}  // namespace

PointProgramsModel::PointProgramsModel() {
  // Each entry is opcode byte -> {lowest, highest} argument, as answered by 5603 and 5604.
  limits = {{0x02, {1, 2000}},      {0x03, {0, 10000}},        {0x10, {1, 3}},
            {0x11, {1, 3}},         {0x12, {1, 3}},            {0x20, {0, 5175}},
            {0x21, {0, 20000}},     {0x22, {0, 20000}},        {0x23, {0, 20000}},
            {0x24, {-999999, 999999}}, {0x25, {-999999, 999999}}, {0x04, {-999999, 999999}},
            {0x05, {-999999, 999999}}};
}

void PointProgramsModel::storePrograms(const std::vector<std::vector<std::uint32_t>>& programs) {
  memory.fill(0);
  memory[0] = kStop;
  std::uint32_t starts[2] = {0, 0};
  int address = 1;
  // Only the first 8 programs are placed. Program n's start address goes into byte n % 4 of start
  // word n / 4, counting from the most significant byte. If program 0 has 2 words at 1..2 and
  // program 1 starts at 3, start word 0 is 0x01030000.
  for (std::size_t n = 0; n < programs.size() && n < 8; ++n) {
    // An empty program keeps start byte 0, which selectedProgramLength reads as empty.
    if (programs[n].empty()) continue;
    starts[n / 4] |= static_cast<std::uint32_t>(address) << (24 - 8 * (n % 4));
    for (std::uint32_t word : programs[n])
      if (address <= 60) memory[address++] = word;
  }
  memory[61] = starts[0];
  memory[62] = starts[1];
  // The checksum is taken last because it covers the start words just written.
  memory[63] = checksum();
}

std::uint32_t PointProgramsModel::checksum() const {
  // Seeding with STOP instead of reading word 0 keeps the sum independent of what word 0 holds;
  // the additions wrap at 32 bits.
  std::uint32_t sum = kStop;
  for (int a = 1; a <= 62; ++a) sum += memory[a];
  return sum;
}

int PointProgramsModel::selectedProgramLength() const {
  // The start address is read from the same byte storePrograms wrote for this program number.
  const int start = static_cast<int>((memory[61 + selectedProgram / 4] >> (24 - 8 * (selectedProgram % 4))) & 0xFF);
  if (start == 0) return 0;
  for (int i = 0; i < 60 && start + i < 64; ++i)
    if (memory[start + i] == kStop) return i + 1;
  return 60;
}

void InstallPointProgramsModel(Amplifier& amp) {
  // Program memory: the data number is the word address.
  amp.on("5601", [](Amplifier& a, const Request& r) {
    if (r.rowOffset < 0 || r.rowOffset > 63) return Reply::Error();
    return Reply::Data(Hex8(Model(a).memory[r.rowOffset]));
  });
  amp.on("5602", [](Amplifier& a, const Request& r) {
    auto value = ParseHex(r.rest);
    // Exactly 8 hex digits are required. Word 63 is stored as sent and not recomputed.
    if (r.rowOffset < 0 || r.rowOffset > 63 || r.rest.size() != 8 || !value) return Reply::Error();
    Model(a).memory[r.rowOffset] = static_cast<std::uint32_t>(*value);
    return Reply::Data("");
  });
  // Argument limits by opcode byte.
  for (int side = 0; side < 2; ++side) {
    amp.on(side == 0 ? "5603" : "5604", [side](Amplifier& a, const Request& r) {
      // The row offset is taken as the opcode byte; 5603 answers the lowest argument and 5604 the
      // highest.
      auto it = Model(a).limits.find(r.rowOffset);
      if (it == Model(a).limits.end()) return Reply::Error();
      return Reply::Data(Hex8(static_cast<std::uint32_t>(side == 0 ? it->second.first : it->second.second)));
    });
  }
  amp.on("5605", [](Amplifier& a, const Request&) { return Reply::Data(std::string("0000000") + (Model(a).running ? "1" : "0")); });
  amp.on("5606", [](Amplifier& a, const Request& r) {
    // Offset 0 answers highestR; 1, or any negative offset, answers highestD.
    if (r.rowOffset > 1) return Reply::Error();
    return Reply::Data(Hex8(r.rowOffset == 0 ? Model(a).highestR : Model(a).highestD));
  });

  // Registers by data number: R registers are written as 24-bit values and read back
  // sign-extended, D registers as 32-bit values.
  auto readRegister = [](Amplifier& a, const Request& r) {
    // Reading through map operator[] answers 0 for an unknown data number and adds it to the map.
    return Reply::Data(Hex8(static_cast<std::uint32_t>(Model(a).registers[DataNumberOf(r)])));
  };
  amp.on("5102", readRegister);
  amp.on("5103", readRegister);
  amp.on("5104", [](Amplifier& a, const Request& r) {
    auto value = ParseHex(r.rest.size() == 8 ? r.rest.substr(2) : std::string());
    if (!value) return Reply::Error();
    // The 6 hex digits are shifted up 8 bits and back down arithmetically, which sign-extends bit
    // 23. So FFFFFF is stored as -1 and read back as FFFFFFFF.
    Model(a).registers[DataNumberOf(r)] = static_cast<std::int32_t>(static_cast<std::uint32_t>(*value << 8)) >> 8;
    return Reply::Data("");
  });
  amp.on("5105", [](Amplifier& a, const Request& r) {
    auto value = ParseHex(r.rest);
    if (r.rest.size() != 8 || !value) return Reply::Error();
    // D registers keep all 32 bits unchanged.
    Model(a).registers[DataNumberOf(r)] = static_cast<std::int32_t>(static_cast<std::uint32_t>(*value));
    return Reply::Data("");
  });

  // The program test and its monitor (groups 50 and 57 share their requests).
  for (const char* key : {"5001", "5006", "5007", "5024"}) amp.on(key, Accept);
  amp.on("5005", [](Amplifier& a, const Request& r) {
    auto v = ParseHex(r.rest);
    if (r.rest.size() != 8 || !v) return Reply::Error();
    Model(a).inputWord1 = static_cast<std::uint32_t>(*v);
    return Reply::Data("");
  });
  amp.on("5022", [](Amplifier& a, const Request& r) {
    auto v = ParseHex(r.rest);
    if (r.rest.size() != 8 || !v) return Reply::Error();
    Model(a).inputWord2 = static_cast<std::uint32_t>(*v);
    return Reply::Data("");
  });
  amp.on("5010", [](Amplifier& a, const Request&) {
    const PointProgramsModel& m = Model(a);
    // Bits 19 to 21 (mask 0x00380000) always show the selected program: program 5 sets 0x00280000
    // over whatever statusWord holds there.
    return Reply::Data(Hex8((m.statusWord & ~0x00380000u) | (static_cast<std::uint32_t>(m.selectedProgram & 7) << 19)));
  });
  amp.on("5011", [](Amplifier& a, const Request&) { return Reply::Data(std::string("000") + ActiveTestMode(a)); });
  amp.on("5020", [](Amplifier& a, const Request&) { return Reply::Data(Hex8(Model(a).outputWord)); });
  // Each read answers the current step and then advances it modulo the program length: a 3-word
  // program reads 0, 1, 2, 0 and so on. An empty program resets the step to 0.
  amp.on("5023", [](Amplifier& a, const Request&) {
    PointProgramsModel& m = Model(a);
    const int current = m.step;
    const int length = m.selectedProgramLength();
    m.step = length > 0 ? (m.step + 1) % length : 0;
    return Reply::Data(Hex8(static_cast<std::uint32_t>(current)));
  });

  // The fixed codes of the program test.
  amp.onCommand("02", [](Amplifier& a, const Request& r) {
    // Only data "70" is answered here with the identification; any other data falls back to the
    // handler registered by key.
    if (r.data != "70") return a.answerByKey(r);
    return Reply::Data(a.identification);
  });
  amp.onCommand("8B", [](Amplifier& a, const Request& r) {
    // The data must be 6 characters starting with "00"; the last character becomes the test mode.
    if (r.data.size() != 6 || r.data.compare(0, 2, "00") != 0) return Reply::Error();
    Model(a).testMode = r.data[5];
    return Reply::Data("");
  });
  amp.onCommand("90", Accept);
  amp.onCommand("12", [](Amplifier& a, const Request& r) {
    // Only data "20" is answered, with the simulated external inputs.
    if (r.data != "20") return Reply::Error();
    return Reply::Data(Hex8(Model(a).externalInputs));
  });
}

}  // namespace ampsim
