#pragma once
// The application object: the platform seams and the shared state of every subsystem.
// Start-up creates one; tests build a fresh one, so nothing static outlives a test.

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/model_kind.h"

namespace tavrin {

class SerialPort;
class Clock;
class MessageBoxes;
class FileDialog;
class Printer;
class Help;
class BusyCursor;
class Registry;
class ModalRunner;
class SerialLink;
class MainMenus;
class WindowManager;

struct Platform {
  SerialPort* port = nullptr;
  Clock* clock = nullptr;
  MessageBoxes* boxes = nullptr;
  FileDialog* fileDialog = nullptr;
  Printer* printer = nullptr;
  Help* help = nullptr;
  BusyCursor* busy = nullptr;
  Registry* registry = nullptr;
  ModalRunner* modal = nullptr;
  // The screen height in pixels that window sizing assumes; 0 means the real screen's.
  int screenHeightOverride = 0;
  // Window timers that run but never fire by themselves: tests call the tick handlers, so a
  // slow test machine cannot slip in extra ticks.
  bool manualTimers = false;
};

// Configuration and the values the application core shares with every window.
struct CoreState {
  std::string SystemFilePath;  // ends in "/"; bytes, as paths are
  // The registry's texts, decoded from its UTF-8 where they are read: nothing decodes them again.
  QString SystemFontName;
  QString UserCorp;
  QString UserName;
  int MachineAdd = 0;
  int ModelKind = 0;
  int BaudIndex = 0;
  int PortNumber = 0;
  int ClassIndex = 0;
  std::string ClassLetter;    // "N", "B", "M", "S" or empty
  std::string SubtypeLetter;  // "R" or "P" (kinds 3 and 8)
  int StationNumber = 0;
  std::string StationChar;
  std::string StationLabel;
  int PortOpenFailed = 0;
  std::string TitleText;
  std::string CurrentFileName;
  // Set by an open routine once it has changed what its window holds or shows
  // (NoteOpenChangedWindow); the File menu clears it before the routine and reads it after.
  bool OpenChangedWindow = false;
  int ProgramFileLoaded = 0;
  std::vector<std::string> SpeedUnitNames;
  std::vector<std::string> LengthUnitNames;
  std::vector<std::string> FeedUnitNames;
};

// The alarm notice of the reply check and the alarm-onset watch.
struct AlarmState {
  int AlarmSeen = 0;
  std::string AlarmTime;
  int AlarmWindowActive = 0;
  std::string LastStatusLetter;
};

class App {
 public:
  explicit App(Platform platform);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Platform platform;
  CoreState core;
  AlarmState alarm;

  SerialLink& link() { return *link_; }
  // A file of the installation folder.
  std::string filePath(std::string_view name) const { return core.SystemFilePath + std::string(name); }
  // The model kind and its groups.
  KindProfile kind() const { return KindProfile(core.ModelKind); }

  // The main window's menus; null while no main window exists (then switching does nothing).
  MainMenus* menus = nullptr;
  // Opens and finds the child windows by name; null while no main window exists.
  WindowManager* windows = nullptr;

  // The shared state of a subsystem, created on first use and living as long as the App.
  template <class T>
  T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 private:
  std::unique_ptr<SerialLink> link_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace tavrin
