#pragma once
// Texts of the data files and of the amplifier are code page 932 bytes. They stay bytes
// everywhere; this is the one place that turns them into Unicode for display.

#include <QString>
#include <string>
#include <string_view>

namespace tavrin {

// A double-byte character cut at a field edge, or any byte that is not valid, becomes U+FFFD.
QString FromCp932(std::string_view bytes);
// Characters with no code page 932 form become "?".
std::string ToCp932(const QString& text);
// True when byte b starts a double-byte character.
bool IsCp932LeadByte(unsigned char b);
// The text left-aligned in a field of width bytes: padded with blanks, or cut so that no
// double-byte character is split (one that would not fit is left out whole).
std::string FitCp932Field(std::string_view text, int width);

}  // namespace tavrin
