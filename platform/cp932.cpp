/*
 * Converts between code page 932 bytes and Qt's UTF-16 text through iconv, one character at a
 * time, so that a bad or cut character costs only itself. It also fits byte text into fixed-width
 * fields without splitting a double-byte character. Both directions open and close their own
 * converter on every call.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace tavrin {

bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::string FitCp932Field(std::string_view text, int width) {
  std::string out;
  const std::size_t limit = width > 0 ? static_cast<std::size_t>(width) : 0;
  for (std::size_t i = 0; i < text.size();) {
    // A lead byte counts as two bytes only when its trail byte is present; a lead byte at the very
    // end is copied alone.
    std::size_t n = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    // A pair that would overflow the field is dropped whole: "A" and a double-byte character in
    // width 2 gives "A" plus one blank.
    if (out.size() + n > limit) break;
    out.append(text, i, n);
    i += n;
  }
  // Pads with blanks up to the width; a width of zero or less gives an empty string.
  out.resize(limit, ' ');
  return out;
}

namespace {

// iconv descriptors are not thread-safe; every conversion takes its own.
std::u16string Convert(std::string_view in) {
  std::u16string out;
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without a converter, ASCII bytes pass through and every other byte becomes U+FFFD.
    for (unsigned char c : in) out.push_back(c < 0x80 ? c : 0xFFFD);
    return out;
  }
  std::size_t pos = 0;
  while (pos < in.size()) {
    unsigned char b = static_cast<unsigned char>(in[pos]);
    std::size_t len = IsCp932LeadByte(b) ? 2 : 1;
    if (pos + len > in.size()) {  // the second byte was cut off at the field edge
      out.push_back(0xFFFD);
      break;
    }
    char src[2] = {in[pos], len == 2 ? in[pos + 1] : '\0'};
    char dst[8];
    char* ip = src;
    char* op = dst;
    std::size_t il = len, ol = sizeof dst;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
      // Resets the converter's state after a failure so that the next character starts fresh.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      out.push_back(0xFFFD);
      pos += 1;  // resynchronise one byte further on
      continue;
    }
    // iconv writes little-endian UTF-16, so each unit is read back low byte first.
    for (char* p = dst; p + 1 < op; p += 2)
      out.push_back(static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                          (static_cast<unsigned char>(p[1]) << 8)));
    pos += len;
  }
  iconv_close(cd);
  return out;
}

}  // namespace

QString FromCp932(std::string_view bytes) {
  bool ascii = true;
  for (unsigned char c : bytes) ascii = ascii && c < 0x80;
  // Below 0x80, Latin-1 and ASCII agree, so all-ASCII input needs no converter at all.
  if (ascii) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  std::u16string u = Convert(bytes);
  return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

std::string ToCp932(const QString& text) {
  std::string out;
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  // Without a converter, the text falls back to its Latin-1 bytes.
  if (cd == reinterpret_cast<iconv_t>(-1)) return text.toLatin1().toStdString();
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    char src[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    char dst[4];
    char* ip = src;
    char* op = dst;
    std::size_t il = 2, ol = sizeof dst;
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1)) {
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      // A character the converter rejects becomes a single "?" and the rest of the text goes on.
      out.push_back('?');
      continue;
    }
    out.append(dst, op);
  }
  iconv_close(cd);
  return out;
}

}  // namespace tavrin
