/*
 * Runs program start-up behind a splash window. Main reads the installation path, font and
 * MachineAdd from the registry, shows the splash for splashMs, and requires four data files. It
 * then loads the stored settings and port parameters and opens the serial port: the stored one, or
 * else the first of ports 1 to 4 that opens. Next it resets the alarm state and unit names,
 * creates the main window, and may open prgope_frm. A missing file or unusable settings end
 * start-up with exit code 2; no port found or a failed main window end it with 1.
 */
#include "core/startup.h"

#include <QApplication>
#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdio>
#include <string_view>

#include "core/app.h"
#include "core/helpers.h"
#include "core/main_window.h"
#include "core/texts.h"
#include "core/window_manager.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/registry.h"
#include "platform/serial_port.h"

namespace tavrin {

// Truncates text in place at its first NUL and returns a copy; text without a NUL comes back
// unchanged.
std::string CutAtNul(std::string& text) {
  if (auto nul = text.find('\0'); nul != std::string::npos) text.erase(nul);
  return text;
}

namespace {

// The box says only that the port did not open; the log line says which device and why.
std::string PortFailureLine(const SerialPort* port, int portNumber) {
  std::string reason = port ? port->openFailure() : "";
  return "tavrin5k: serial port " + std::to_string(portNumber) + " cannot be opened" +
         (reason.empty() ? "" : ": " + reason) + "\n";
}

// Registry values are taken up to 250 bytes and then cut at a NUL; ReadRegistryValue keeps at most
// 128 bytes of that.
constexpr std::size_t kRegistryBuffer = 250;
constexpr std::size_t kRegistryKept = 128;

// The value as the buffer holds it, up to its first NUL.
std::string RegistryBuffer(const App& app, const std::string& name) {
  std::string buffer;
  if (app.platform.registry) {
    if (auto value = app.platform.registry->queryValue(name)) buffer = value->substr(0, kRegistryBuffer);
  }
  return CutAtNul(buffer);
}

// Where text cut to at most limit bytes ends without splitting a UTF-8 sequence: before the
// lead byte of a character that would not fit whole. Bytes that are no UTF-8 are cut where
// they stand; the decoder shows them as U+FFFD.
std::size_t Utf8CutPoint(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  std::size_t lead = limit;
  while (lead > 0 && limit - lead < 3 && (byte(lead) & 0xC0) == 0x80) --lead;
  // If the byte at the limit starts a character, or no lead byte was found, cutting at the limit
  // splits nothing.
  if (lead == limit || byte(lead) < 0xC0) return limit;
  const std::size_t length = byte(lead) >= 0xF0 ? 4 : byte(lead) >= 0xE0 ? 3 : 2;
  // Example: bytes 61 C3 A9 with limit 2. The walk stops at C3 (lead 1), a 2-byte lead, and 1 + 2
  // > 2, so the cut is at 1 and the whole character is dropped.
  return lead + length > limit ? lead : limit;
}

}  // namespace

std::string ReadRegistryValue(const App& app, const std::string& name) {
  return RegistryBuffer(app, name).substr(0, kRegistryKept);
}

QString ReadRegistryText(const App& app, const std::string& name) {
  const std::string bytes = RegistryBuffer(app, name);
  // Cutting by bytes before decoding keeps the same 128-byte limit as ReadRegistryValue without
  // splitting a character.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(Utf8CutPoint(bytes, kRegistryKept)));
}

setup_frm::setup_frm(App& app) : QWidget(nullptr, Qt::SplashScreen), app_(app) {
  setObjectName("setup_frm");
  auto* layout = new QVBoxLayout(this);
  Picture1 = new QLabel(this);
  Picture1->setObjectName("Picture1");
  Picture1->setMinimumSize(320, 60);
  layout->addWidget(Picture1);
  int number = 1;
  for (QLabel** panel : {&Panel3D1, &Panel3D2, &Panel3D3, &Panel3D4, &Panel3D5}) {
    *panel = new QLabel(this);
    (*panel)->setObjectName(QString("Panel3D%1").arg(number++));
    (*panel)->setAlignment(Qt::AlignCenter);
    layout->addWidget(*panel);
  }
}

void setup_frm::Form_Load() {
  LoadFailed = 0;
  bool ok = Trap(app_, [this] {
    CaptionReader captions(app_);
    Panel3D1->setText(Ui(captions.seek("0005")));
    Panel3D2->setText(Ui(captions.next()));
    Panel3D3->setText(Ui(captions.next()));
    // Besides being shown, UserCorp and UserName are stored into the core state here.
    app_.core.UserCorp = ReadRegistryText(app_, "UserCorp");
    app_.core.UserName = ReadRegistryText(app_, "UserName");
    Panel3D4->setText(app_.core.UserCorp);
    Panel3D5->setText(app_.core.UserName);
  });
  if (!ok) LoadFailed = 1;
}

namespace {

// Start-up cannot go on without these files; says which one is missing and where it was looked for.
void ReportMissingFile(App& app, const std::string& file) {
  MessageBoxRequest box;
  box.title = "tavrin5k";
  box.text = "The file " + file + " was not found in the installation folder " + app.core.SystemFilePath +
             " (registry value SystemFilePath). The program cannot start.";
  box.style = kStyleStopOk;
  app.platform.boxes->show(box);
}

void ShowSplash(App& app, int splashMs) {
  setup_frm splash(app);
  splash.Form_Load();
  splash.adjustSize();
  if (QScreen* screen = QApplication::primaryScreen()) {
    QRect s = screen->geometry();
    // Centred horizontally and at 42.5% of the screen height: on a 1080-pixel screen the splash
    // centre is at y = 459.
    splash.move(s.width() / 2 - splash.width() / 2, static_cast<int>(s.height() * 0.85 / 2) - splash.height() / 2);
  }
  splash.show();
  // A failed load closes the splash when it is activated; start-up still waits.
  if (splash.LoadFailed) splash.hide();
  Clock& clock = *app.platform.clock;
  const std::int64_t start = clock.nowMs();
  // Events are handled in 20 ms slices so the splash keeps painting for the whole wait.
  while (clock.nowMs() - start < splashMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    clock.sleepMs(20);
  }
  splash.close();
}

}  // namespace

StartupOutcome Main(App& app, int splashMs) {
  StartupOutcome out;
  CoreState& c = app.core;
  app.alarm.AlarmTime.clear();

  c.SystemFilePath = ReadRegistryValue(app, "SystemFilePath");
  // The path always ends in '/', so an empty value becomes "/".
  if (c.SystemFilePath.empty() || c.SystemFilePath.back() != '/') c.SystemFilePath += '/';
  c.SystemFontName = ReadRegistryText(app, "SystemFontName");
  std::string machineAdd = Trim(ReadRegistryValue(app, "MachineAdd"));
  // A blank MachineAdd counts as 0; only the value 1 reveals item (7, 6) of the main window.
  c.MachineAdd = machineAdd.empty() ? 0 : static_cast<int>(DecimalValue(machineAdd));

  ShowSplash(app, splashMs);

  // The files start-up cannot do without.
  for (const char* required : {"sysfix.dat", "stafix.dat", "dispchr.dat", "bolatdsp.dat"}) {
    // Start-up stops at the first missing file, with exit code 2, before any setting is read.
    if (!FileExists(app.filePath(required))) {
      ReportMissingFile(app, required);
      out.exitCode = 2;
      return out;
    }
  }
  try {
    LineReader sysfix(app.filePath("sysfix.dat"));
    c.ModelKind = DecimalValue16(sysfix.next());
    c.BaudIndex = DecimalValue16(sysfix.next());
    c.PortNumber = DecimalValue16(sysfix.next());
    // An out-of-range ClassIndex is kept but leaves ClassLetter unchanged.
    c.ClassIndex = DecimalValue16(sysfix.next());
    static const char* letters[] = {"N", "B", "M", "S"};
    if (c.ClassIndex >= 0 && c.ClassIndex <= 3) c.ClassLetter = letters[c.ClassIndex];
    LineReader stafix(app.filePath("stafix.dat"));
    c.StationNumber = DecimalValue16(stafix.next());
    c.StationLabel = DisplayText(app, "0008");
    RecordFile baud(app.filePath("bolatdsp.dat"), 7);
    // BaudIndex is a 1-based record number. The first 5 bytes of the 7-byte record, trimmed on the
    // right, give the rate text, so "9600 " becomes "9600,E,8,1".
    std::string baudText = TrimRight(baud.read(c.BaudIndex).substr(0, 5));
    if (app.platform.port) app.platform.port->setSettings(baudText + ",E,8,1");
  } catch (const RuntimeFailure& f) {
    MessageBoxRequest box;
    box.title = "tavrin5k";
    box.text = "The settings in " + c.SystemFilePath +
               " (sysfix.dat, stafix.dat, bolatdsp.dat) cannot be used; run-time error ";
    box.detail = std::to_string(f.number());
    box.style = kStyleStopOk;
    app.platform.boxes->show(box);
    out.exitCode = 2;
    return out;
  }

  // From here on a failing step is skipped.
  SerialPort* port = app.platform.port;
  // A stored port other than 0 is tried alone. If it fails, start-up goes on with PortOpenFailed
  // set and message "0059".
  if (c.PortNumber != 0) {
    if (!port || !port->open(c.PortNumber)) {
      c.PortOpenFailed = 1;
      std::fputs(PortFailureLine(port, c.PortNumber).c_str(), stderr);
      Trap(app, [&] { ShowMessage(app, "0059", "", kStyleExclamationOk); });
    }
  } else {
    // Port 0 means a search of ports 1..4 in order, and the first to open goes into PortNumber.
    // Failure lines are printed only when all four fail.
    bool opened = false;
    std::string failures;
    for (int n = 1; n <= 4 && !opened; ++n) {
      opened = port && port->open(n);
      if (opened) c.PortNumber = n;
      else failures += PortFailureLine(port, n);
    }
    if (!opened) {
      std::fputs(failures.c_str(), stderr);
      Trap(app, [&] { ShowMessage(app, "0003", "", kStyleExclamationOk); });
      out.exitCode = 1;
      return out;
    }
  }

  app.alarm.AlarmWindowActive = 0;
  app.alarm.AlarmSeen = 0;
  c.SpeedUnitNames = {"m/min", "m/sec", "deg/min"};
  c.LengthUnitNames = {"mm", "inch"};
  c.FeedUnitNames = {"mm/min", "inch/min"};

  std::string autoStart;
  try {
    LineReader autoope(app.filePath("autoope.dat"));
    // Only the first line of autoope.dat is read; a missing or unreadable file means no automatic
    // start.
    autoStart = autoope.next();
  } catch (const RuntimeFailure&) {
    // no automatic start
  }

  out.main = std::make_unique<mdimain_frm>(app);
  out.main->MDIForm_Load();
  if (c.MachineAdd == 1) {
    out.main->setItemVisible(7, 6, true);
    out.main->setItemEnabled(7, 6, true);
  }
  if (out.main->LoadFailed) {
    // The main window closes itself at its first activation, which ends the program.
    out.main.reset();
    out.exitCode = 1;
    return out;
  }
  out.main->show();
  // Automatic start needs '1' as the first character and a model kind that allows it; otherwise
  // the current file name is cleared.
  if (!autoStart.empty() && autoStart[0] == '1' && app.kind().mayAutoStart()) {
    out.main->windows().showWindow("prgope_frm");
  } else {
    c.CurrentFileName.clear();
  }
  return out;
}

}  // namespace tavrin
