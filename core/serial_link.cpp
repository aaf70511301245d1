/*
 * Builds request and reply frames that end in a one-byte additive checksum, and carries out one
 * request and reply over the platform serial port. SendRequest frames and writes the request,
 * keeps it in lastFrame_ for resends, and marks the link busy. ReceiveReply then reads one
 * character at a time, checks the status letter and the whole frame, and resends after a bad reply
 * or recovers the line after a silence, up to three failures. The link stays busy until
 * endExchange runs the callbacks queued by whenIdle. OnComm handles receive overflow apart from
 * any exchange.
 */
#include "core/serial_link.h"

#include <cstdio>
#include <utility>

#include "core/app.h"
#include "core/texts.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"

namespace tavrin {

// Example: "AB" sums 65 + 66 = 131, which gives "83".
std::string ComputeChecksum(std::string_view text) {
  unsigned sum = 0;
  for (unsigned char c : text) sum += c;
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", sum & 0xFFu);
  return buf;
}

std::string RequestFrame(std::string_view stationChar, std::string_view command, std::string_view data) {
  std::string body;
  body += stationChar;
  body += command;
  body += kSTX;
  body += data;
  body += kETX;
  // The checksum covers only the body, from the station character through ETX; SOH is outside it.
  return std::string(1, kSOH) + body + ComputeChecksum(body);
}

std::string ReplyFrame(std::string_view stationChar, char letter, std::string_view data) {
  std::string body;
  body += stationChar;
  body += letter;
  body += data;
  body += kETX;
  return std::string(1, kSTX) + body + ComputeChecksum(body);
}

SerialLink::SerialLink(App& app) : app_(app) {
  if (app_.platform.port) app_.platform.port->setEventHandler([this](int event) { OnComm(event); });
}

void SerialLink::endExchange() {
  busy_ = false;
  // The list is swapped out before the calls, so a callback that calls whenIdle cannot change the
  // vector being walked.
  for (auto& fn : std::exchange(idleWaiters_, {})) fn();
}

void SerialLink::whenIdle(std::function<void()> fn) {
  if (busy_) idleWaiters_.push_back(std::move(fn));
  else fn();
}

void SerialLink::SendRequest(const std::string& command, const std::string& data) {
  busy_ = true;
  SerialPort* port = app_.platform.port;
  // busy_ is already set when the port is closed, so the later endExchange still has to clear it.
  if (!port || !port->isOpen()) return;
  lastFrame_ = RequestFrame(app_.kind().isStation() ? app_.core.StationChar : "", command, data);
  // Whatever is waiting belongs to an earlier exchange and must not pass for this reply.
  port->discardOutput();
  port->discardInput();
  port->output(lastFrame_);
}

// The per-character wait: ends when a character is waiting, or when the whole-second count
// of the clock has advanced by 2 (so it lasts between 1 and 2 seconds).
bool SerialLink::waitForCharacter() {
  SerialPort* port = app_.platform.port;
  Clock& clock = *app_.platform.clock;
  // Example: with seconds() at 10 and nowMs at 10700, the end is 12000, a wait of 1300 ms.
  const std::int64_t endMs = (clock.seconds() + 2) * 1000;
  for (;;) {
    if (port && port->inBufferCount() > 0) return true;
    std::int64_t remaining = endMs - clock.nowMs();
    if (remaining <= 0) return false;
    if (port && port->isOpen())
      port->waitReadable(static_cast<int>(remaining));
    else
      clock.sleepMs(static_cast<int>(remaining));
  }
}

void SerialLink::waitTwoSeconds() {
  Clock& clock = *app_.platform.clock;
  std::int64_t remaining = (clock.seconds() + 2) * 1000 - clock.nowMs();
  if (remaining > 0) clock.sleepMs(static_cast<int>(remaining));
}

void SerialLink::recover(bool resend) {
  SerialPort* port = app_.platform.port;
  if (!port || !port->isOpen()) return;
  port->discardInput();
  port->discardOutput();
  port->output(std::string(1, kEOT));
  waitTwoSeconds();
  port->discardInput();
  port->discardOutput();
  if (resend) port->output(lastFrame_);
}

std::string SerialLink::ReceiveReply(int& expectedLength) {
  const bool station = app_.kind().isStation();
  lastExpected_ = expectedLength;
  // The caller's variable grows as well, so the station character counts toward the length: 9
  // becomes 10.
  if (station) expectedLength += 1;
  const int expected = expectedLength;
  // A station character sits between STX and the letter, so the letter is then the third character
  // held.
  const std::size_t letterPosition = station ? 3 : 2;
  SerialPort* port = app_.platform.port;

  std::string held;
  int failures = 0;

  // After a failure the request goes out again, unless this was the third: then the
  // exchange has given up and nothing more may reach the amplifier.
  auto restart = [&] {
    if (port) {
      port->discardInput();
      port->discardOutput();
      if (failures < 3) port->output(lastFrame_);
    }
  };

  do {
    if (!waitForCharacter()) {
      // Once one failure has happened, a silence ends the exchange at once and returns whatever
      // has arrived since the resend, possibly nothing. A first silence recovers the line and
      // resends instead.
      if (failures == 1) break;
      recover(/*resend=*/failures + 1 < 3);
      held.clear();
      ++failures;
      continue;
    }
    held += port->input(1);
    // A rejected letter is caught as soon as it arrives. On the third such failure, held keeps STX
    // and the letter for the reply check to read as an error report.
    if (held.size() == letterPosition && held[0] == kSTX && !IsAcceptedLetter(held.back())) {
      ++failures;
      if (failures < 3) held.clear();
      restart();
      if (failures < 3) continue;
      break;
    }
    if (static_cast<int>(held.size()) == expected) {
      const std::size_t n = held.size();
      // The checksum covers everything from after STX through ETX. With 9 characters, bytes 1 to 6
      // are summed and compared with bytes 7 and 8.
      bool good = held[0] == kSTX && held[n - 3] == kETX &&
                  ComputeChecksum(std::string_view(held).substr(1, n - 3)) == held.substr(n - 2);
      if (good) break;
      ++failures;
      // Only the third bad frame leaves "Err", which the reply check turns into message "0002".
      held = failures == 3 ? "Err" : "";
      restart();
    }
  } while (failures < 3);

  // Removing the station character at index 1 gives callers the same layout as without a station.
  // "Err" and results shorter than 2 are left as they are.
  if (station && held != "Err" && held.size() >= 2) held.erase(1, 1);
  return held;
}

void SerialLink::OnComm(int event) {
  // Once set to 1, overflowShown_ suppresses repeats until setOverflowShown clears it.
  if (event != SerialPort::kEventReceiveOverflow || overflowShown_ == 1) return;
  overflowShown_ = 1;
  if (SerialPort* port = app_.platform.port) {
    port->discardInput();
    port->discardOutput();
    port->output(std::string(1, kEOT));
  }
  // The event arrives from the event loop, where nothing else would catch a failure.
  Trap(app_, [this] { ShowMessage(app_, "0050", "", kStyleExclamationOk); });
}

}  // namespace tavrin
