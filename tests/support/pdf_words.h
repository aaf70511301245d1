#pragma once
// The words of a printed PDF with their boxes in points, as pdftotext -bbox reports them:
// printout tests read back where each field stands.
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace tavrin::test {

struct Word {
  double xMin = 0, yMin = 0, yMax = 0;
  std::string text;
};

inline bool PdfToTextAvailable() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

// Empty when pdftotext cannot read the file.
inline std::vector<Word> PdfWords(const std::string& pdf) {
  std::vector<Word> words;
  std::string cmd = "pdftotext -bbox '" + pdf + "' - 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return words;
  std::string out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  std::regex re(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
  return words;
}

}  // namespace tavrin::test
