#include "tools/ampsim/amplifier.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/serial_link.h"
#include "platform/data_files.h"

namespace ampsim {

using tavrin::ComputeChecksum;
using tavrin::kEOT;
using tavrin::kETX;
using tavrin::kSOH;
using tavrin::kSTX;

bool IsStationKind(int kind) { return tavrin::KindProfile(kind).isStation(); }

Amplifier::Amplifier(int modelKind, std::string installDir, int station)
    : kind_(modelKind), installDir_(std::move(installDir)) {
  setStation(station);
  try {
    tavrin::RecordFile index(installDir_ + "command.idx", 13);
    std::string rec = index.read(kind_);
    int first = static_cast<int>(tavrin::DecimalValue(rec.substr(0, 5)));
    int last = static_cast<int>(tavrin::DecimalValue(rec.substr(6, 5)));
    tavrin::RecordFile table(installDir_ + "command.dat", 21);
    for (int n = first; n <= last && n <= table.recordCount(); ++n) {
      std::string r = table.read(n);
      Entry e;
      e.key = r.substr(0, 4);
      e.code = r.substr(5, 2);
      e.dataNumber = static_cast<int>(tavrin::ParseHex(r.substr(8, 2)).value_or(0));
      e.record = r.substr(5);
      entries_.push_back(e);
    }
  } catch (const std::exception&) {
    // Without a table only literal command codes are answered.
  }
}

void Amplifier::setStation(int station) {
  stationChar_ = static_cast<char>(station < 10 ? '0' + station : 'A' + station - 10);
}

std::string Amplifier::entryFor(const std::string& key) const {
  for (const auto& e : entries_)
    if (e.key == key) return e.record;
  return {};
}

Reply Amplifier::answerByKey(const Request& request) {
  auto k = byKey_.find(request.key);
  if (request.key.empty() || k == byKey_.end()) return Reply::Error('B');
  return k->second(*this, request);
}

void Amplifier::injectFault(Fault fault, int times, char letter, std::size_t floodBytes) {
  faults_.push_back({fault, times, letter, floodBytes});
}

void Amplifier::raiseAlarm(const std::string& code) {
  alarmCode_ = code;
  alarmHistory.insert(alarmHistory.begin(), code);
}

void Amplifier::clearAlarm() { alarmCode_.clear(); }

void Amplifier::resolve(Request& r) const {
  int dataNumber = -1;
  // A data number may go out without its leading zero ("A" for "0A").
  if (!r.data.empty())
    if (auto v = tavrin::ParseHex(r.data.substr(0, 2))) dataNumber = static_cast<int>(*v);
  const Entry* best = nullptr;
  for (const auto& e : entries_) {
    if (e.code != r.command) continue;
    if (e.dataNumber == dataNumber) {
      best = &e;
      break;
    }
    // Table rows: the entry with the largest data number at or below the request's.
    if (dataNumber >= e.dataNumber && (!best || e.dataNumber > best->dataNumber)) best = &e;
  }
  if (!best) return;
  r.key = best->key;
  r.rowOffset = dataNumber >= 0 ? dataNumber - best->dataNumber : 0;
  r.rest = r.data.size() > 2 ? r.data.substr(2) : "";
}

std::string Amplifier::receive(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == kEOT) {
      if (unsolicited.stop) unsolicited.stop(*this);
      ++eotsReceived;
      buffer_.clear();
      continue;
    }
    if (c == kSOH) buffer_.clear();
    if (buffer_.empty() && c != kSOH) continue;  // noise between frames
    buffer_ += c;
    // A frame is complete two characters after its ETX.
    auto etx = buffer_.find(kETX);
    if (etx != std::string::npos && buffer_.size() == etx + 3) {
      out += handleFrame(buffer_);
      buffer_.clear();
    }
  }
  return out;
}

std::string Amplifier::handleFrame(const std::string& frame) {
  ++framesReceived;
  const std::size_t etx = frame.size() - 3;
  std::string body = frame.substr(1, etx);  // after SOH up to and including ETX
  if (ComputeChecksum(body) != frame.substr(etx + 1)) return {};
  std::string station;
  std::size_t pos = 0;
  if (IsStationKind(kind_)) {
    station = body.substr(0, 1);
    if (station[0] != stationChar_) return {};  // addressed to another station
    pos = 1;
  }
  std::size_t stx = body.find(kSTX, pos);
  if (stx == std::string::npos) return {};
  Request request;
  request.command = body.substr(pos, stx - pos);
  request.data = body.substr(stx + 1, body.size() - stx - 2);
  resolve(request);
  log.push_back(request);

  Reply reply = Reply::Error('B');
  if (auto h = byCode_.find(request.command); h != byCode_.end()) reply = h->second(*this, request);
  else if (auto k = byKey_.find(request.key); !request.key.empty() && k != byKey_.end()) reply = k->second(*this, request);

  char letter = reply.letter ? reply.letter : (alarmRaised() ? 'a' : 'A');
  std::string data = reply.data;
  if (!faults_.empty()) {
    PendingFault& f = faults_.front();
    Fault fault = f.fault;
    char faultLetter = f.letter;
    std::size_t flood = f.floodBytes;
    if (--f.times <= 0) faults_.erase(faults_.begin());
    switch (fault) {
      case Fault::Silence: return {};
      case Fault::ErrorLetter: letter = faultLetter; data.clear(); break;
      case Fault::ShortReply: data = data.size() >= 4 ? data.substr(0, data.size() - 4) : ""; break;
      case Fault::Flood: return std::string(flood, 'Z');
      case Fault::BadChecksum: {
        std::string good = tavrin::ReplyFrame(station, letter, data);
        good[good.size() - 1] = good[good.size() - 1] == '0' ? '1' : '0';
        return good;
      }
    }
  }
  if (reply.silent) return {};
  return tavrin::ReplyFrame(station, letter, data);
}

void InstallDefaultModels(Amplifier& amp) {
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

}  // namespace ampsim
