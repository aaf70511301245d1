// The commands of the diagnosis windows: motor information, power-on counters, software
// number, reasons for no rotation, absolute position data, load inertia, VC automatic offset
// and the memory monitor.
#include "tools/ampsim/diagnosis_model.h"

#include "core/app.h"
#include "core/helpers.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {

using tavrin::ParseHex;
using tavrin::ToHex;

// A byte never written reads as the low byte of its own address, e.g. 0x20001E5F reads 0x5F, so
// memory shows a known pattern without any setup.
std::uint8_t DiagnosisModel::byteAt(std::uint32_t address) const {
  auto it = memory.find(address);
  return it != memory.end() ? it->second : static_cast<std::uint8_t>(address & 0xFF);
}

// Gathers consecutive bytes: with bytes 0x12 at A and 0x34 at A+1, a 2-byte read gives 0x3412 when
// lowByteFirst is set and 0x1234 otherwise.
std::uint32_t DiagnosisModel::read(std::uint32_t address, int bytes) const {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    std::uint32_t b = byteAt(address + static_cast<std::uint32_t>(i));
    value |= lowByteFirst ? b << (8 * i) : b << (8 * (bytes - 1 - i));
  }
  return value;
}

// Mirrors read, so a write followed by a read of the same address and width returns the value;
// only its low 8·bytes bits are stored.
void DiagnosisModel::write(std::uint32_t address, int bytes, std::uint32_t value) {
  for (int i = 0; i < bytes; ++i) {
    int shift = lowByteFirst ? 8 * i : 8 * (bytes - 1 - i);
    setByte(address + static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(value >> shift));
  }
}

// High-byte-first kinds round the address down to even, e.g. 0x20001E0F reads the bytes at
// 0x20001E0E and 0x20001E0F; low-byte-first kinds read at the address as given.
std::uint16_t DiagnosisModel::readWord(std::uint32_t address) const {
  return static_cast<std::uint16_t>(read(lowByteFirst ? address : address & ~1u, 2));
}

// Uses the same rounding as readWord, so a later readWord of this address answers exactly this
// word; text that fails to parse leaves memory as it was.
void DiagnosisModel::setWord(const std::string& address, const std::string& word) {
  auto a = ParseHex(address);
  auto w = ParseHex(word);
  if (!a || !w) return;
  const auto at = static_cast<std::uint32_t>(*a);
  write(lowByteFirst ? at : at & ~1u, 2, static_cast<std::uint32_t>(*w));
}

namespace {

bool OlderKind(int kind) { return tavrin::KindProfile(kind).isClassic(); }

std::string Hex8(std::int64_t v) { return ToHex(static_cast<std::uint64_t>(v), 8); }

// The 8-digit address at the start of the data after the data number.
bool AddressOf(const Request& r, std::uint32_t& address) {
  // Fewer than eight characters, or non-hex digits, make the request fail; what follows the eighth
  // character is left to the caller.
  if (r.rest.size() < 8) return false;
  auto v = ParseHex(r.rest.substr(0, 8));
  if (!v) return false;
  address = static_cast<std::uint32_t>(*v);
  return true;
}

Reply MemoryWrite(Amplifier& a, const Request& r, int bytes) {
  std::uint32_t address = 0;
  // After the address the data must be exactly 2·bytes hex digits, except a one-byte write, which
  // carries four: 12 characters in all for 1 or 2 bytes, 16 for 4. The whole tail is parsed as the
  // value, so a one-byte write stores only its low byte.
  if (!AddressOf(r, address) || r.rest.size() != 8 + (bytes == 1 ? 4u : 2u * bytes)) return Reply::Error();
  auto value = ParseHex(r.rest.substr(8));
  if (!value) return Reply::Error();
  a.model<DiagnosisModel>().write(address, bytes, static_cast<std::uint32_t>(*value));
  return Reply::Data("");
}

}  // namespace

Reply ReadMemoryWord(Amplifier& a, const Request& r) {
  std::uint32_t address = 0;
  if (!AddressOf(r, address)) return Reply::Error();
  // readWord applies the kind's byte order and even rounding, and the reply is the word in four
  // hex digits.
  return Reply::Data(ToHex(a.model<DiagnosisModel>().readWord(address), 4));
}

namespace {

void InstallReasons(Amplifier& amp) {
  amp.on("1401", [](Amplifier& a, const Request&) {
    auto& m = a.model<DiagnosisModel>();
    // Older kinds count blocks and newer kinds count codes, either one as four hex digits.
    std::size_t count = OlderKind(a.modelKind()) ? m.reasonBlocks.size() : m.reasonCodes.size();
    return Reply::Data(ToHex(count, 4));
  });
  amp.on("1402", [](Amplifier& a, const Request& r) {
    auto& m = a.model<DiagnosisModel>();
    if (OlderKind(a.modelKind())) {
      // Block number in hex, then the line digit 1 to 4.
      if (r.data.size() < 2) return Reply::Error();
      auto block = ParseHex(r.data.substr(0, r.data.size() - 1));
      auto line = ParseHex(r.data.substr(r.data.size() - 1));
      if (!block || !line || *block < 1 || *block > m.reasonBlocks.size() || *line < 1 || *line > 4) return Reply::Error();
      const auto& items = m.reasonBlocks[*block - 1];
      // A line past the block's stored items answers eleven NULs; resize pads a shorter item with
      // spaces and cuts a longer one to 11, so the reply is always 12 characters.
      std::string item = *line <= items.size() ? items[*line - 1] : std::string(11, '\0');
      item.resize(11, ' ');
      return Reply::Data("0" + item);
    }
    // Newer kinds take a 1-based hex item number into reasonCodes and reply "00" and the code.
    auto item = ParseHex(r.data);
    if (!item || *item < 1 || *item > m.reasonCodes.size()) return Reply::Error();
    return Reply::Data("00" + m.reasonCodes[*item - 1]);
  });
}

void InstallOneShotValues(Amplifier& amp) {
  amp.on("1601", [](Amplifier& a, const Request&) { return Reply::Data(Hex8(a.model<DiagnosisModel>().powerOnCounts[0])); });
  amp.on("1602", [](Amplifier& a, const Request&) { return Reply::Data(Hex8(a.model<DiagnosisModel>().powerOnCounts[1])); });
  amp.on("1701", [](Amplifier& a, const Request&) { return Reply::Data(a.model<DiagnosisModel>().softwareNumber); });
  amp.on("4701", [](Amplifier& a, const Request&) { return Reply::Data(a.model<DiagnosisModel>().motorCode); });
  amp.on("4702", [](Amplifier& a, const Request&) { return Reply::Data(Hex8(a.model<DiagnosisModel>().motorValue)); });
}

void InstallAbsolutePosition(Amplifier& amp) {
  if (tavrin::KindProfile(amp.modelKind()).isClassicOrStreamed()) {
    // Position data by decimal data number, from one above the record's own; the kind-2
    // amplifier counts ten lower than its record says.
    std::string entry = amp.entryFor("1901");
    if (entry.size() >= 5) {
      // The first data number is the entry's decimal digits at positions 3–4 plus one, less ten
      // for kind 2: digits "47" give 48, or 38 for kind 2. The handler goes on the entry's
      // two-character command code and maps data numbers first to first+2 onto the three
      // positionTexts.
      int first = static_cast<int>(tavrin::DecimalValue(entry.substr(3, 2))) + 1 - (amp.modelKind() == 2 ? 10 : 0);
      amp.onCommand(entry.substr(0, 2), [first](Amplifier& a, const Request& r) {
        auto n = tavrin::ParseInteger(r.data);
        if (!n || *n < first || *n > first + 2) return Reply::Error();
        return Reply::Data(a.model<DiagnosisModel>().positionTexts[*n - first]);
      });
    }
    amp.on("1902", [](Amplifier& a, const Request& r) {
      auto& fields = a.model<DiagnosisModel>().parameterFields;
      // Looked up by the request's row offset; rows without a field answer "10000001".
      auto it = fields.find(r.rowOffset);
      return it == fields.end() ? Reply::Data("10000001") : Reply::Data(it->second);
    });
    amp.on("1903", [](Amplifier& a, const Request& r) {
      auto item = ParseHex(r.data);
      auto& fields = a.model<DiagnosisModel>().statusFields;
      // An unparsable or unknown item number answers twelve zeros instead of an error.
      auto it = item ? fields.find(static_cast<int>(*item)) : fields.end();
      return it == fields.end() ? Reply::Data("000000000000") : Reply::Data(it->second);
    });
    return;
  }
  // Newer kinds register 1901 to 1906, each answering its own positionValues entry in eight hex
  // digits; i is captured by value so each keeps its index.
  for (int i = 0; i < 6; ++i) {
    amp.on("190" + std::to_string(i + 1),
           [i](Amplifier& a, const Request&) { return Reply::Data(Hex8(a.model<DiagnosisModel>().positionValues[i])); });
  }
}

void InstallInertia(Amplifier& amp) {
  amp.on("1801", [](Amplifier& a, const Request&) { return Reply::Data(a.model<DiagnosisModel>().ratioText); });
  amp.on("1802", [](Amplifier& a, const Request&) { return Reply::Data(a.model<DiagnosisModel>().ratioStatusField); });
  amp.on("1803", ReadMemoryWord);
  amp.on("1804", [](Amplifier& a, const Request& r) {
    // Row offsets 0 to 5 pick the six inertiaItems; any other offset is an error.
    if (r.rowOffset < 0 || r.rowOffset > 5) return Reply::Error();
    return Reply::Data(ToHex(a.model<DiagnosisModel>().inertiaItems[r.rowOffset], 4));
  });
}

void InstallOffset(Amplifier& amp) {
  amp.on("2001", [](Amplifier& a, const Request& r) {
    // Each execute request's data is only recorded, for tests to inspect, and acknowledged with
    // empty data.
    a.model<DiagnosisModel>().executeRequests.push_back(r.data);
    return Reply::Data("");
  });
  amp.on("2002", [](Amplifier& a, const Request&) {
    auto& m = a.model<DiagnosisModel>();
    if (tavrin::KindProfile(a.modelKind()).isClassicOrStreamed()) return Reply::Data(m.offsetStatusField);
    // The cast to 16 bits turns a negative value such as -25 into 0xFFE7 before it is written as
    // four hex digits.
    return Reply::Data(ToHex(static_cast<std::uint16_t>(m.offsetHundredths), 4));
  });
  amp.on("2003", [](Amplifier& a, const Request& r) {
    auto& m = a.model<DiagnosisModel>();
    // Newer kinds answer offsetWord; older kinds take an address and read drive memory as 1803
    // does.
    if (!OlderKind(a.modelKind())) return Reply::Data(ToHex(static_cast<std::uint16_t>(m.offsetWord), 4));
    return ReadMemoryWord(a, r);
  });
}

void InstallMemoryMonitor(Amplifier& amp) {
  amp.on("3701", ReadMemoryWord);
  amp.on("3702", [](Amplifier& a, const Request& r) {
    std::uint32_t address = 0;
    if (!AddressOf(r, address)) return Reply::Error();
    // A four-byte read in the kind's byte order, with no even rounding, answered as eight hex
    // digits.
    return Reply::Data(ToHex(a.model<DiagnosisModel>().read(address, 4), 8));
  });
  amp.on("3703", [](Amplifier& a, const Request& r) { return MemoryWrite(a, r, 1); });
  amp.on("3704", [](Amplifier& a, const Request& r) { return MemoryWrite(a, r, 2); });
  amp.on("3705", [](Amplifier& a, const Request& r) { return MemoryWrite(a, r, 4); });
  amp.on("3706", [](Amplifier& a, const Request&) { return Reply::Data(a.model<DiagnosisModel>().identification); });
}

// The half-width katakana texts of the sample's reason table, in code page 932.
const std::string kServoOff = "\xBB\xB0\xCE\xDE\xB5\xCC     ";                       // ｻｰﾎﾞｵﾌ
const std::string kStrokeEnd = "\xBD\xC4\xDB\xB0\xB8\xB4\xDD\xC4\xDE  ";              // ｽﾄﾛｰｸｴﾝﾄﾞ
const std::string kContinuation = "\xC5\xB2\xCC\xDE\xBF\xB8\xC4\xDE\xBE\xB2 ";        // ﾅｲﾌﾞｿｸﾄﾞｾｲ

}  // namespace

void InstallDiagnosisModel(Amplifier& amp) {
  auto& m = amp.model<DiagnosisModel>();
  const int kind = amp.modelKind();
  // Set before the writes below, so the seeded words are stored in the kind's byte order; setting
  // it afterwards would make readWord put their bytes the other way round.
  m.lowByteFirst = tavrin::KindProfile(kind).isClassic();
  // Servo off in block 1; in block 2 the stroke end and internal speed 1.
  m.reasonBlocks = {{kServoOff}, {kStrokeEnd, kContinuation, "    1      "}};
  m.parameterFields = {{4, "10000004"}, {5, "10000002"}, {6, "10000002"}};
  m.statusFields = {{0x0B, "000000000FA0"}, {0x0C, "00300000FFF6"}, {0x0D, "000000000FA0"}, {0x0E, "00300000FFF6"}};
  // The words that the load-inertia window and the offset window read from memory.
  const std::uint32_t inertiaRows[2][5] = {{0x20001E0E, 0x20001E7A, 0x20001E78, 0x20001E7C, 0x20001E7E},
                                           {0x20001E1A, 0x20001E1C, 0x20001E1E, 0x20001E20, 0x20001E22}};
  const std::uint16_t inertiaWords[5] = {12, 340, 320, 1500, 25};
  // Kind 2 seeds its five words at the second row of addresses, every other kind at the first, in
  // both cases in the order of inertiaWords.
  for (int row = 0; row < 5; ++row) m.write(inertiaRows[kind == 2 ? 1 : 0][row], 2, inertiaWords[row]);
  m.write(0x20001E5E, 2, 12);

  // The handlers are registered after the model is filled; InstallAbsolutePosition also reads the
  // kind and the 1901 entry at this point.
  InstallReasons(amp);
  InstallOneShotValues(amp);
  InstallAbsolutePosition(amp);
  InstallInertia(amp);
  InstallOffset(amp);
  InstallMemoryMonitor(amp);
}

}  // namespace ampsim
