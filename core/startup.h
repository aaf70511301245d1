#pragma once
// Start-up: registry values, splash, settings files, the serial port, shared state, and the
// first window.

#include <QString>
#include <array>
#include <memory>
#include <string>

#include "core/child_window.h"

class QLabel;

namespace tavrin {

class App;
class mdimain_frm;

// The raw bytes of a registry value as a 250-byte buffer would hold them, cut to the first
// 128 bytes and at the first NUL; a missing key or value is empty. For paths and numbers.
std::string ReadRegistryValue(const App& app, const std::string& name);
// A text value of the registry, whose file is UTF-8: cut as the raw value, except that a
// character the cut would split is left out whole. Bytes that are no UTF-8 read as U+FFFD.
QString ReadRegistryText(const App& app, const std::string& name);
std::string CutAtNul(std::string& text);

// The splash window.
class setup_frm : public QWidget {
  Q_OBJECT
 public:
  explicit setup_frm(App& app);
  int LoadFailed = 0;
  void Form_Load();
  // Panel3D1 to Panel3D5 by their number.
  QLabel* Panel3D(int n) const { return std::array{Panel3D1, Panel3D2, Panel3D3, Panel3D4, Panel3D5}[n - 1]; }

 private:
  App& app_;
  QLabel* Picture1;
  QLabel* Panel3D1;
  QLabel* Panel3D2;
  QLabel* Panel3D3;
  QLabel* Panel3D4;
  QLabel* Panel3D5;
};

struct StartupOutcome {
  std::unique_ptr<mdimain_frm> main;  // null when the program must end
  int exitCode = 0;
};

// Runs the start-up steps and shows the first window. How long the splash stays can be
// shortened for tests (it is measured on the app's clock).
StartupOutcome Main(App& app, int splashMs = 3000);

}  // namespace tavrin
