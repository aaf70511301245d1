#pragma once
// A simulated amplifier that speaks the framed protocol: it parses request frames, answers
// them from handlers registered per command-table key, and can inject faults. It plugs into
// the fake serial port in-process, or serves a pseudo-terminal (main.cpp).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "tools/ampsim/frame.h"

namespace ampsim {

struct Request {
  std::string command;  // 2-character command code
  std::string data;     // everything between STX and ETX
  std::string key;      // the command-table key the code and data number resolve to ("" if none)
  int rowOffset = 0;    // data number minus the key's own data number (table rows)
  std::string rest;     // data after the 2-character data number
};

struct Reply {
  char letter = 0;   // 0: 'A', or 'a' while an alarm is raised
  std::string data;  // reply data (0, 4, 8, 12 or 16 characters)
  bool silent = false;
  static Reply Error(char letter = 'B') { return Reply{letter, "", false}; }
  static Reply Data(std::string d) { return Reply{0, std::move(d), false}; }
};

enum class Fault {
  Silence,      // no answer at all
  BadChecksum,  // a frame whose checksum is wrong
  ErrorLetter,  // the status letter given (for example 'B' or 'c'), no data
  ShortReply,   // a good frame with its last four data characters missing
  Flood,        // a burst of characters far beyond a receive buffer
};

class Amplifier {
 public:
  using Handler = std::function<Reply(Amplifier&, const Request&)>;

  // Reads the command table of the kind from the installation folder (ending in "/") so
  // that requests resolve to their keys. An unreadable table leaves every key empty.
  Amplifier(int modelKind, std::string installDir, int station = 0);

  int modelKind() const { return kind_; }
  const std::string& installDir() const { return installDir_; }
  char stationChar() const { return stationChar_; }
  void setStation(int station);

  // Bytes from the line; returns the bytes to send back.
  std::string receive(const std::string& bytes);

  // Handlers by command-table key ("1001") and by literal command code.
  void on(const std::string& key, Handler handler) { byKey_[key] = std::move(handler); }
  void onCommand(const std::string& code, Handler handler) { byCode_[code] = std::move(handler); }
  // The answer of the handler of the request's key (an error reply when it has none), for a
  // command-code handler that serves only some requests of its code.
  Reply answerByKey(const Request& request);

  // The next `times` replies suffer the fault.
  void injectFault(Fault fault, int times = 1, char letter = 'B', std::size_t floodBytes = 20000);
  void clearFaults() { faults_.clear(); }

  // A raised alarm turns the status letter of normal replies to 'a'.
  void raiseAlarm(const std::string& code);
  void clearAlarm();
  bool alarmRaised() const { return !alarmCode_.empty(); }
  const std::string& alarmCode() const { return alarmCode_; }
  std::vector<std::string> alarmHistory;  // newest first

  // The command-table record (characters 6 on) of a key for this kind, or "".
  std::string entryFor(const std::string& key) const;

  // Per-subsystem models, created on first use.
  template <class T>
  T& model() {
    auto& slot = models_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // Characters the amplifier sends by itself, as the kind-4 waveform stream does: while a
  // stream runs periodMs gives the milliseconds between two chunks (0 when none runs) and
  // next the next chunk; EOT on the line calls stop.
  struct Unsolicited {
    std::function<double(Amplifier&)> periodMs;
    std::function<std::string(Amplifier&)> next;
    std::function<void(Amplifier&)> stop;
  };
  Unsolicited unsolicited;

  // The 16 data characters of the identification read ("02" with "70"); characters 14 and 15
  // ("A1", "A0" or another variant) tell the windows how to drive the amplifier.
  std::string identification = "TRV-X1300    A1 ";
  void setVariant(const std::string& variant) { identification.replace(13, 2, variant); }

  // What the amplifier is still doing that a window started: "" when it is at rest, else
  // the things left running, such as "test mode 2", "motor running", "waveform stream",
  // "sampling armed", "step-program test mode 2" or "program test mode 5". Motor-less
  // operation (test mode 3) counts as at rest: it is meant to go on after its window closes.
  std::string unrest();

  std::vector<Request> log;  // every request answered or not, in order
  int framesReceived = 0;
  int eotsReceived = 0;

 private:
  struct Entry {
    std::string key, code;
    int dataNumber = -1;
    std::string record;
  };
  std::string handleFrame(const std::string& bytes);
  void resolve(Request& request) const;

  int kind_;
  std::string installDir_;
  char stationChar_ = '0';
  std::vector<Entry> entries_;
  std::map<std::string, Handler> byKey_;
  std::map<std::string, Handler> byCode_;
  struct PendingFault {
    Fault fault;
    int times;
    char letter;
    std::size_t floodBytes;
  };
  std::vector<PendingFault> faults_;
  std::string alarmCode_;
  frame::Collector collector_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> models_;
};

// Registers the handlers of every subsystem's commands.
void InstallDefaultModels(Amplifier& amp);

// Subsystem models; each lives in its own file.
void InstallCoreModel(Amplifier& amp);
void InstallParameterModel(Amplifier& amp);
void InstallAlarmModel(Amplifier& amp);
void InstallDiagnosisModel(Amplifier& amp);
void InstallMonitorModel(Amplifier& amp);
void InstallStepProgramsModel(Amplifier& amp);
void InstallIoSignalsModel(Amplifier& amp);
void InstallTestOperationModel(Amplifier& amp);
void InstallPositionTablesModel(Amplifier& amp);
void InstallPointProgramsModel(Amplifier& amp);
void InstallGraphsModel(Amplifier& amp);

bool IsStationKind(int kind);

}  // namespace ampsim
