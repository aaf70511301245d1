#include "core/reply_check.h"

#include <algorithm>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"

namespace tavrin {

namespace {

// Reads and announces the current alarm. False when the alarm read got no usable reply.
bool AnnounceAlarm(App& app) {
  std::string entry = CommandSingleKeyLoad(app, "1001");
  app.link().SendRequest(CommandCode(entry), DataNumber(entry));
  int length = 9;
  std::string reply = app.link().ReceiveReply(length);
  // Only a whole, good reply with an accepted letter carries an alarm code.
  if (reply.size() != 9 || reply[0] != kSTX || !IsAcceptedLetter(reply[1])) {
    ShowMessage(app, "0001", "", kStyleExclamationOk);
    return false;
  }
  std::string code = reply.substr(4, 2);
  if (code != "FF") ShowMessage(app, "0004", code, kStyleExclamationOk);
  return true;
}

int Check(App& app, const std::string& reply, int expected) {
  if (reply.empty()) {
    SerialPort* port = app.platform.port;
    bool closed = !port || !port->isOpen();
    ShowMessage(app, closed && ReadMachineStatusSetting(app) == 1 ? "0062" : "0001", "", kStyleExclamationOk);
    return 1;
  }
  if (reply.compare(0, 3, "Err") == 0) {
    ShowMessage(app, "0002", "", kStyleExclamationOk);
    return 1;
  }
  // The link hands back a rejected letter as STX and the letter alone; any other reply that
  // is shorter than asked for was cut off by a silence. Its fields would reach the caller as
  // empty values and its letter is not to be trusted, so it is a failure that leaves the
  // alarm notice as it was.
  const bool errorLetter = reply.size() >= 2 && reply[0] == kSTX && !IsAcceptedLetter(reply[1]);
  if (!errorLetter && static_cast<int>(reply.size()) < std::max(expected, 2)) {
    ShowMessage(app, "0002", "", kStyleExclamationOk);
    return 1;
  }
  const char letter = reply[1];
  int result = 0;
  if (!IsAcceptedLetter(letter)) {
    static const std::string errorLetters = "BCDEF";
    auto upper = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
    auto pos = errorLetters.find(upper);
    std::string detail = pos == std::string::npos ? "" : "00" + std::to_string(pos + 1);
    ShowMessage(app, "0002", detail, kStyleExclamationOk);
    result = 1;
  }

  AlarmState& alarm = app.alarm;
  if (letter < 'a' || letter > 'f') {
    alarm.AlarmSeen = 0;
    alarm.AlarmTime.clear();
  } else if (alarm.AlarmSeen == 0) {
    alarm.AlarmTime = app.platform.clock->timeOfDay();
    if (alarm.AlarmWindowActive == 0 && !AnnounceAlarm(app)) return 1;
    alarm.AlarmSeen = 1;
  }
  return result;
}

}  // namespace

int CheckReply(App& app, const std::string& reply) {
  struct EndExchange {
    App& app;
    ~EndExchange() { app.link().endExchange(); }
  } end{app};
  const int expected = app.link().lastExpectedLength();
  int result = 1;
  if (!Trap(app, [&] { result = Check(app, reply, expected); })) result = 1;
  return result;
}

bool DetectAlarmOnset(App& app, const std::string& reply) {
  std::string letter = reply.size() >= 2 ? reply.substr(1, 1) : std::string();
  bool onset = letter == "a" && app.alarm.LastStatusLetter == "A";
  app.alarm.LastStatusLetter = letter;
  return onset;
}

int ReadMachineStatusSetting(const App& app) {
  try {
    LineReader lines(app.filePath("macsts.dat"));
    auto v = ParseInteger(lines.next());
    return v ? static_cast<int>(*v) : 0;
  } catch (const RuntimeFailure&) {
    return 0;
  }
}

std::optional<std::string> Exchange(App& app, const std::string& command, const std::string& data,
                                    int expectedLength) {
  app.link().SendRequest(command, data);
  std::string reply = app.link().ReceiveReply(expectedLength);
  if (CheckReply(app, reply) != 0) return std::nullopt;
  return reply;
}

}  // namespace tavrin
