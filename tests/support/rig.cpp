/*
 * Builds each test's private world: a temporary folder deleted recursively when it goes, small
 * file helpers, a copy of the sample installation, and a Rig whose App is wired to fake clock,
 * port, message boxes, dialogs and printer. The Rig constructor copies the installation and opens
 * the port before setKind attaches a simulated amplifier to it; setKind may be called again to
 * swap that amplifier.
 */
#include "tests/support/rig.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/app.h"
#include "tools/ampsim/connect.h"

namespace tavrin::test {

namespace {
// Depth first: entries go before their folder; lstat keeps a link to a folder from being followed,
// so only the link is removed.
void RemoveTree(const std::string& path) {
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string p = path + "/" + name;
      struct stat st {};
      if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RemoveTree(p);
      else unlink(p.c_str());
    }
    closedir(d);
  }
  rmdir(path.c_str());
}
}  // namespace

TempDir::TempDir() {
  std::string pattern = "/tmp/tavrin5k-test-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  // The trailing "/" lets callers append file names directly; the destructor strips it again
  // before removing.
  path_ = pattern + "/";
}

TempDir::~TempDir() { RemoveTree(path_.substr(0, path_.size() - 1)); }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void RemoveLines(const std::string& path, const std::string& prefix) {
  std::istringstream in(ReadFile(path));
  std::string line, kept;
  while (std::getline(in, line))
    if (line.compare(0, prefix.size(), prefix) != 0) kept += line + "\n";
  WriteFile(path, kept);
}

void CopySampleInstallation(const std::string& dir) {
  const std::string sample = TAVRIN_SAMPLE_DIR;
  DIR* d = opendir(sample.c_str());
  if (!d) throw std::runtime_error("the sample installation has not been built: " + sample);
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    // Hidden files are skipped; dir must end in "/" because names are appended to it.
    if (name == "." || name == ".." || name[0] == '.') continue;
    WriteFile(dir + name, ReadFile(sample + name));
  }
  closedir(d);
}

Rig::Rig(int kind, int station) : printer(dir.path() + "printout") {
  CopySampleInstallation(dir.path());
  Platform p;
  p.port = &port;
  p.clock = &clock;
  p.boxes = &boxes;
  p.fileDialog = &fileDialog;
  p.printer = &printer;
  p.help = &help;
  p.busy = &busy;
  p.registry = &registry;
  p.modal = &modal;
  p.manualTimers = true;
  app = std::make_unique<App>(p);
  app->core.SystemFilePath = dir.path();
  app->core.SystemFontName = "DejaVu Sans";
  app->core.BaudIndex = 1;
  app->core.PortNumber = 1;
  app->core.StationLabel = " Station";
  port.setSettings("9600,E,8,1");
  port.open(1);
  setKind(kind, station);
}

Rig::~Rig() = default;

void Rig::setKind(int kind, int station) {
  app->core.ModelKind = kind;
  app->core.StationNumber = station;
  // Stations 0 to 9 become '0' to '9', higher ones letters: station 12 gives 'C'.
  app->core.StationChar = std::string(1, static_cast<char>(station < 10 ? '0' + station : 'A' + station - 10));
  amp = std::make_unique<ampsim::Amplifier>(kind, dir.path(), station);
  ampsim::InstallDefaultModels(*amp);
  ampsim::Attach(port, *amp);
}

}  // namespace tavrin::test
