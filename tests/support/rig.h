#pragma once
// A fresh application for one test: fake clock and port, scripted message boxes and file
// dialog, a PDF printer, a private copy of the sample installation, and a simulated
// amplifier of the chosen model kind attached to the port.

#include <memory>
#include <string>

#include "core/app.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/modal_runner.h"
#include "platform/registry.h"
#include "platform/serial_port.h"
#include "platform/ui_seams.h"
#include "tools/ampsim/amplifier.h"

namespace tavrin::test {

// A temporary folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }  // ends in "/"

 private:
  std::string path_;
};

// Writes bytes to a file (creating or replacing it).
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// Drops every line that begins with prefix from a text file (lines end in CR LF).
void RemoveLines(const std::string& path, const std::string& prefix);
// Copies every file of the sample installation into dir.
void CopySampleInstallation(const std::string& dir);

class Rig {
 public:
  explicit Rig(int kind = 1, int station = 0);
  ~Rig();

  // Re-creates the simulated amplifier for another model kind or station.
  void setKind(int kind, int station = 0);
  // The installation folder of this test (a private copy of the sample).
  const std::string& install() const { return dir.path(); }
  std::string file(const std::string& name) const { return dir.path() + name; }
  // Message codes shown so far.
  std::vector<std::string> messages() const { return boxes.codes(); }
  // Once every window has closed, what any window started on the amplifier has been ended:
  // the rigs that host windows check this as they end, when no window is left open. A test
  // that keeps a window's closing from reaching the amplifier on purpose (a cut line, a
  // refused leave) clears restExpected.
  void expectAtRest() const;
  bool restExpected = true;

  TempDir dir;
  FakeClock clock;
  FakeSerialPort port{&clock};
  ScriptedMessageBoxes boxes;
  ScriptedFileDialog fileDialog;
  PdfPrinter printer;
  RecordingHelp help;
  NullBusyCursor busy;
  IniRegistry registry;
  ScriptedModalRunner modal;
  std::unique_ptr<App> app;
  std::unique_ptr<ampsim::Amplifier> amp;
};

}  // namespace tavrin::test
