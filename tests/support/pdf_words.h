#pragma once
// The words of a printed PDF with their boxes in points, as pdftotext -bbox reports them:
// printout tests read back where each field stands. Also the fonts the PDF embeds, as
// pdffonts reports them, for tests of which face a printout is set in.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tavrin::test {

struct Word {
  double xMin = 0, yMin = 0, yMax = 0;
  std::string text;
};

inline bool PdfToTextAvailable() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// The printer's font joins "ff", "fi", "fl"... into one ligature glyph, which pdftotext reads
// back as U+FB00..U+FB06; tests compare with the plain letters that were printed.
inline std::string WithoutLigatures(const std::string& s) {
  static const char* const kPlain[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    // U+FB00..U+FB06 in UTF-8: EF AC 80..86.
    if (i + 2 < s.size() && s[i] == '\xEF' && s[i + 1] == '\xAC' &&
        static_cast<unsigned char>(s[i + 2]) >= 0x80 && static_cast<unsigned char>(s[i + 2]) <= 0x86) {
      out += kPlain[static_cast<unsigned char>(s[i + 2]) - 0x80];
      i += 3;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// What the command writes on standard output; empty when it cannot run.
inline std::string CommandOutput(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  return out;
}

// Empty when pdftotext cannot read the file.
inline std::vector<Word> PdfWords(const std::string& pdf) {
  std::vector<Word> words;
  const std::string out = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::regex re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), WithoutLigatures((*it)[4])});
  return words;
}

inline bool PdfFontsAvailable() { return std::system("pdffonts -v >/dev/null 2>&1") == 0; }

// The PostScript names of the fonts the PDF embeds, without the subset tag ("ABCDEF+"),
// sorted and each once; empty when pdffonts cannot read the file.
inline std::vector<std::string> PdfFonts(const std::string& pdf) {
  std::istringstream lines(CommandOutput("pdffonts '" + pdf + "' 2>/dev/null"));
  std::vector<std::string> fonts;
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // the heading and its rule
    std::string name = line.substr(0, line.find(' '));
    if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
    if (!name.empty()) fonts.push_back(name);
  }
  std::sort(fonts.begin(), fonts.end());
  fonts.erase(std::unique(fonts.begin(), fonts.end()), fonts.end());
  return fonts;
}

}  // namespace tavrin::test
