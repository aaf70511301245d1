/*
 * Parses request frames byte by byte, resolves each to a command-table key using the kind's table
 * read at construction, logs it, and answers it from a handler registered by literal command code,
 * or else by key. Before the reply is framed, the oldest pending fault may silence, replace or
 * distort it, and a raised alarm turns the normal status letter to 'a'. Subsystem models are added
 * as handler sets, and unrest reads their state to report what is still running.
 */
#include "tools/ampsim/amplifier.h"

#include "core/app.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/frame.h"
#include "tools/ampsim/graphs_model.h"
#include "tools/ampsim/point_programs_model.h"
#include "tools/ampsim/step_programs_model.h"
#include "tools/ampsim/test_operation_model.h"

namespace ampsim {

bool IsStationKind(int kind) { return tavrin::KindProfile(kind).isStation(); }

Amplifier::Amplifier(int modelKind, std::string installDir, int station)
    : kind_(modelKind), installDir_(std::move(installDir)) {
  setStation(station);
  try {
    // The index holds one 13-character record per kind; its first and last command numbers are
    // decimal at characters 0-4 and 6-10.
    tavrin::RecordFile index(installDir_ + "command.idx", 13);
    std::string rec = index.read(kind_);
    int first = static_cast<int>(tavrin::DecimalValue(rec.substr(0, 5)));
    int last = static_cast<int>(tavrin::DecimalValue(rec.substr(6, 5)));
    // Each 21-character table record holds the key at 0-3, the command code at 5-6 and the hex
    // data number at 8-9; the stored record keeps everything from character 5 on.
    tavrin::RecordFile table(installDir_ + "command.dat", 21);
    // Stopping at recordCount keeps an index range that runs past the table's end from reading
    // beyond it.
    for (int n = first; n <= last && n <= table.recordCount(); ++n) {
      std::string r = table.read(n);
      Entry e;
      e.key = r.substr(0, 4);
      e.code = r.substr(5, 2);
      // A data number that does not parse as hex is taken as 0.
      e.dataNumber = static_cast<int>(tavrin::ParseHex(r.substr(8, 2)).value_or(0));
      e.record = r.substr(5);
      entries_.push_back(e);
    }
  } catch (const std::exception&) {
    // Without a table only literal command codes are answered.
  }
}

void Amplifier::setStation(int station) {
  // Stations 0 to 9 become digits and 10 up become letters, so 12 gives 'C'.
  stationChar_ = static_cast<char>(station < 10 ? '0' + station : 'A' + station - 10);
}

std::string Amplifier::entryFor(const std::string& key) const {
  for (const auto& e : entries_)
    if (e.key == key) return e.record;
  return {};
}

Reply Amplifier::answerByKey(const Request& request) {
  auto k = byKey_.find(request.key);
  // An unresolved request has an empty key, which is answered with 'B' like a key without a
  // handler.
  if (request.key.empty() || k == byKey_.end()) return Reply::Error('B');
  return k->second(*this, request);
}

void Amplifier::injectFault(Fault fault, int times, char letter, std::size_t floodBytes) {
  // Faults queue in order; only the front one acts, once per reply.
  faults_.push_back({fault, times, letter, floodBytes});
}

void Amplifier::raiseAlarm(const std::string& code) {
  alarmCode_ = code;
  // The current code is replaced, while the history keeps every raised code, newest first.
  alarmHistory.insert(alarmHistory.begin(), code);
}

// Only the current code goes; the history stays.
void Amplifier::clearAlarm() { alarmCode_.clear(); }

void Amplifier::resolve(Request& r) const {
  int dataNumber = -1;
  // A data number may go out without its leading zero ("A" for "0A").
  if (!r.data.empty())
    if (auto v = tavrin::ParseHex(r.data.substr(0, 2))) dataNumber = static_cast<int>(*v);
  const Entry* best = nullptr;
  for (const auto& e : entries_) {
    if (e.code != r.command) continue;
    // An exact data-number match ends the search at once.
    if (e.dataNumber == dataNumber) {
      best = &e;
      break;
    }
    // Table rows: the entry with the largest data number at or below the request's.
    if (dataNumber >= e.dataNumber && (!best || e.dataNumber > best->dataNumber)) best = &e;
  }
  // No entry of the code: key stays empty and rowOffset stays 0.
  if (!best) return;
  r.key = best->key;
  r.rowOffset = dataNumber >= 0 ? dataNumber - best->dataNumber : 0;
  r.rest = r.data.size() > 2 ? r.data.substr(2) : "";
}

std::string Amplifier::receive(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    // EOT stops any unsolicited stream and drops a partly collected frame, so the next bytes start
    // a fresh one.
    if (c == frame::EOT) {
      if (unsolicited.stop) unsolicited.stop(*this);
      ++eotsReceived;
      collector_.clear();
      continue;
    }
    // Replies to several frames in one chunk are joined in order.
    if (auto whole = collector_.add(c)) out += handleFrame(*whole);
  }
  return out;
}

std::string Amplifier::handleFrame(const std::string& bytes) {
  ++framesReceived;
  const bool withStation = IsStationKind(kind_);
  frame::Request parsed = frame::CheckRequest(bytes, withStation);
  // A malformed frame gets no answer and is not logged, though framesReceived still counted it.
  if (parsed.verdict != frame::Verdict::Good) return {};
  if (withStation && parsed.station != stationChar_) return {};  // addressed to another station
  const char station = parsed.station;
  Request request;
  request.command = std::move(parsed.command);
  request.data = std::move(parsed.data);
  resolve(request);
  // Logging before dispatch records requests that no handler answers too.
  log.push_back(request);

  Reply reply = Reply::Error('B');
  // A command-code handler takes precedence over the key's handler for the same request.
  if (auto h = byCode_.find(request.command); h != byCode_.end()) reply = h->second(*this, request);
  else if (auto k = byKey_.find(request.key); !request.key.empty() && k != byKey_.end()) reply = k->second(*this, request);

  // A letter set by the handler, such as an error, is kept even while an alarm is raised.
  char letter = reply.letter ? reply.letter : (alarmRaised() ? 'a' : 'A');
  std::string data = reply.data;
  if (!faults_.empty()) {
    PendingFault& f = faults_.front();
    Fault fault = f.fault;
    char faultLetter = f.letter;
    std::size_t flood = f.floodBytes;
    // A fault given times 3 spoils the next three replies, then the next queued fault takes over.
    if (--f.times <= 0) faults_.erase(faults_.begin());
    switch (fault) {
      case Fault::Silence: return {};
      case Fault::ErrorLetter: letter = faultLetter; data.clear(); break;
      // An 8-character reply shrinks to 4; a reply under 4 characters becomes empty.
      case Fault::ShortReply: data = data.size() >= 4 ? data.substr(0, data.size() - 4) : ""; break;
      case Fault::Flood: return std::string(flood, 'Z');
      case Fault::BadChecksum: {
        std::string good = frame::Reply(station, letter, data);
        // The last character goes '0' to '1' and anything else to '0', so it always differs and
        // the checksum no longer matches.
        good[good.size() - 1] = good[good.size() - 1] == '0' ? '1' : '0';
        return good;
      }
    }
  }
  // A silent reply still used up a pending fault above.
  if (reply.silent) return {};
  return frame::Reply(station, letter, data);
}

void InstallDefaultModels(Amplifier& amp) {
  // on() overwrites by key, so a later model registering a key already taken replaces the earlier
  // handler.
  InstallCoreModel(amp);
  InstallParameterModel(amp);
  InstallAlarmModel(amp);
  InstallDiagnosisModel(amp);
  InstallMonitorModel(amp);
  InstallStepProgramsModel(amp);
  InstallIoSignalsModel(amp);
  InstallTestOperationModel(amp);
  InstallPositionTablesModel(amp);
  InstallPointProgramsModel(amp);
  InstallGraphsModel(amp);
}

std::string Amplifier::unrest() {
  std::string out;
  auto add = [&out](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
  // Reading a model here creates it with defaults if no handler has used it yet.
  const TestOperationModel& test = model<TestOperationModel>();
  // Mode 3 is left out because motor-less operation is meant to outlast its window.
  if (test.mode != 0 && test.mode != 3) add("test mode " + std::to_string(test.mode));
  if (test.running()) add("motor running");
  const GraphsModel& graphs = model<GraphsModel>();
  if (graphs.streaming) add("waveform stream");
  if (graphs.armed) add("sampling armed");
  const StepProgramsModel& steps = model<StepProgramsModel>();
  if (steps.testMode != '0') add(std::string("step-program test mode ") + steps.testMode);
  if (steps.pollsLeft > 0) add("step-program move");
  if (char mode = model<PointProgramsModel>().testMode; mode != '0') add(std::string("program test mode ") + mode);
  return out;
}

}  // namespace ampsim
