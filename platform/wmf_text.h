#pragma once
// Text of metafile pictures: the bytes of a string are decoded by the character set its
// font names, one character at a time so that per-byte spacing can be laid out.

#include <QString>
#include <string_view>
#include <vector>

namespace tavrin::wmf {

constexpr int kSymbolCharset = 2;

struct DecodedChar {
  QString text;       // one character (U+FFFD when its bytes are not valid in the set)
  std::size_t bytes;  // how many bytes of the string it took
};

// charset is the font's character set number. Unknown sets are read as code page 932, the
// set of this program's own texts.
std::vector<DecodedChar> DecodeChars(std::string_view bytes, int charset);
QString DecodeText(std::string_view bytes, int charset);

}  // namespace tavrin::wmf
