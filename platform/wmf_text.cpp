/*
 * Turns the byte strings of text records into Unicode characters according to the font's character
 * set. For each character it keeps how many bytes it took, so that drawText can sum per-byte
 * advances per character. The Symbol set is mapped byte by byte through SymbolChar. Sets with a
 * decoder name go through a Qt string decoder. The default case, which includes any set not
 * listed, goes through the code page 932 routines and their own lead-byte test.
 */
#include "platform/wmf_text.h"

#include <QStringDecoder>

#include "platform/cp932.h"

namespace tavrin::wmf {

namespace {

// Both the default set and Shift-JIS are left out of Info's switch, so they share the code page
// 932 path.
enum Charset {
  kAnsi = 0,
  kDefault = 1,
  kSymbol = 2,
  kShiftJis = 128,
  kHangul = 129,
  kGb2312 = 134,
  kChineseBig5 = 136,
  kGreek = 161,
  kTurkish = 162,
  kHebrew = 177,
  kArabic = 178,
  kBaltic = 186,
  kRussian = 204,
  kThai = 222,
  kEastEurope = 238,
  kOem = 255,
};

// The Symbol font's byte codes 0x20..0xFF as the Unicode characters they show. Codes with no
// such character keep the font's own private-use code point U+F0xx.
constexpr char16_t kSymbolHigh[0x60] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // A0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // A8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // B0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // B8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // C0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // C8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // D0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // D8
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // E0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // E8
    0xF0F0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // F0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xF0FF,  // F8
};
// 0x41..0x5A and 0x61..0x7A: the Greek letters in the Symbol font's order.
constexpr char16_t kSymbolGreek[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
                                       0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1,
                                       0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
constexpr char16_t kSymbolGreekSmall[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9,
                                            0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1,
                                            0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};

// The named exceptions are checked first, then the two Greek ranges (0x41 takes the first entry of
// kSymbolGreek), then the table from 0xA0. Other printable ASCII stays as it is, and any remaining
// byte becomes U+F000 plus the byte: 0x90 gives U+F090.
char16_t SymbolChar(unsigned char b) {
  switch (b) {
    case 0x22: return 0x2200;
    case 0x24: return 0x2203;
    case 0x27: return 0x220B;
    case 0x2A: return 0x2217;
    case 0x2D: return 0x2212;
    case 0x40: return 0x2245;
    case 0x5C: return 0x2234;
    case 0x5E: return 0x22A5;
    case 0x60: return 0x203E;
    case 0x7E: return 0x223C;
    default: break;
  }
  if (b >= 0x41 && b <= 0x5A) return kSymbolGreek[b - 0x41];
  if (b >= 0x61 && b <= 0x7A) return kSymbolGreekSmall[b - 0x61];
  if (b >= 0xA0) return kSymbolHigh[b - 0xA0];
  if (b >= 0x20 && b < 0x7F) return b;
  return static_cast<char16_t>(0xF000 + b);
}

// The decoder's name for a character set, and whether it has double-byte characters.
struct SetInfo {
  const char* name;
  bool doubleByte;
};

// A set missing from the switch gets no decoder name and counts as double-byte, which is what
// routes it to FromCp932 and IsCp932LeadByte.
SetInfo Info(int charset) {
  switch (charset) {
    case kAnsi: return {"windows-1252", false};
    case kHangul: return {"windows-949", true};
    case kGb2312: return {"GBK", true};
    case kChineseBig5: return {"Big5", true};
    case kGreek: return {"windows-1253", false};
    case kTurkish: return {"windows-1254", false};
    case kHebrew: return {"windows-1255", false};
    case kArabic: return {"windows-1256", false};
    case kBaltic: return {"windows-1257", false};
    case kRussian: return {"windows-1251", false};
    case kThai: return {"windows-874", false};
    case kEastEurope: return {"windows-1250", false};
    case kOem: return {"IBM437", false};
    default: return {nullptr, true};  // code page 932
  }
}

// This is only consulted for double-byte sets; for those with a decoder name, any byte from 0x81
// to 0xFE starts a pair.
bool LeadByte(int charset, unsigned char b) {
  if (Info(charset).name == nullptr) return IsCp932LeadByte(b);
  return b >= 0x81 && b <= 0xFE;  // the Korean and Chinese sets
}

}  // namespace

std::vector<DecodedChar> DecodeChars(std::string_view bytes, int charset) {
  std::vector<DecodedChar> out;
  out.reserve(bytes.size());
  if (charset == kSymbol) {
    for (unsigned char b : bytes) out.push_back({QString(QChar(SymbolChar(b))), 1});
    return out;
  }
  const SetInfo info = Info(charset);
  QStringDecoder decoder(info.name != nullptr ? info.name : "");
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A lead byte takes the next byte with it as one character, but a lead byte at the end of the
    // string stands alone. Hangul bytes B0 A1 78 give two characters of 2 and 1 bytes.
    std::size_t n = info.doubleByte && LeadByte(charset, b) && i + 1 < bytes.size() ? 2 : 1;
    const std::string_view one = bytes.substr(i, n);
    QString text;
    // Bytes below 0x80 are taken as themselves, without any decoder.
    if (b < 0x80) text = QChar(b);
    else if (info.name == nullptr) text = FromCp932(one);
    else if (decoder.isValid()) text = decoder.decode(QByteArrayView(one.data(), static_cast<qsizetype>(n)));
    // When decoding yields nothing, as with an invalid decoder, the character still keeps its
    // bytes, so per-byte advances stay aligned.
    if (text.isEmpty()) text = QChar(QChar::ReplacementCharacter);
    // Each character is decoded on its own, so resetting stops a partial sequence from carrying
    // into the next one.
    if (decoder.isValid()) decoder.resetState();
    out.push_back({text, n});
    i += n;
  }
  return out;
}

// The per-character byte counts are dropped here.
QString DecodeText(std::string_view bytes, int charset) {
  QString s;
  for (const auto& c : DecodeChars(bytes, charset)) s += c.text;
  return s;
}

}  // namespace tavrin::wmf
