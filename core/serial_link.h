#pragma once
// The link to the amplifier: framed requests, replies received one character at a time
// with a per-character time limit, resends after bad replies, line recovery after a
// silence, and giving up after three failures.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class App;

inline constexpr char kSOH = '\x01';
inline constexpr char kSTX = '\x02';
inline constexpr char kETX = '\x03';
inline constexpr char kEOT = '\x04';

// The status letters of a usable reply: "A" normal, "a" with an alarm present, "J" and "j".
inline bool IsAcceptedLetter(char c) { return c == 'A' || c == 'a' || c == 'J' || c == 'j'; }

// The low byte of the sum of the character codes as two upper-case hex digits.
std::string ComputeChecksum(std::string_view text);

// A whole request frame: SOH, station character (when given), command, STX, data, ETX, checksum.
std::string RequestFrame(std::string_view stationChar, std::string_view command, std::string_view data);

// A whole reply frame as the amplifier sends it: STX, station character (when given),
// status letter, data, ETX, checksum.
std::string ReplyFrame(std::string_view stationChar, char letter, std::string_view data);

class SerialLink {
 public:
  explicit SerialLink(App& app);

  // Frames and writes a request after discarding whatever is waiting; nothing while the
  // port is closed. Marks the link busy until the reply check has ended.
  void SendRequest(const std::string& command, const std::string& data);
  // Receives one reply of the expected length (5, 9, 13, 17 or 21 characters without the
  // station character; increased by one for the station kinds, in the caller's variable).
  std::string ReceiveReply(int& expectedLength);
  // Discards both buffers, writes EOT, waits, discards again and writes the last frame.
  void RecoverLink() { recover(true); }

  const std::string& LastFrame() const { return lastFrame_; }
  int OverflowShown() const { return overflowShown_; }
  void setOverflowShown(int v) { overflowShown_ = v; }

  // An exchange (request, reply, reply check) is under way. Timer ticks that find the link
  // busy skip their turn: a message box of the check runs a nested event loop.
  bool busy() const { return busy_; }
  // The length the last ReceiveReply was asked for, without the station character.
  int lastExpectedLength() const { return lastExpected_; }
  // Ends the exchange and tells those waiting for an idle link, in the order they asked.
  void endExchange();
  // Calls fn once no exchange is under way: at once when none is, else from the end of the
  // current one. It runs inside the code that ended the exchange, so it must not exchange
  // itself; WhenLinkIdle (core/amplifier_holds.h) posts work that does to the event loop.
  void whenIdle(std::function<void()> fn);

  // The port's event handler: a receive overflow discards both buffers, writes EOT and shows
  // message "0050" once, until the streamed sampling clears OverflowShown again.
  void OnComm(int event);

 private:
  bool waitForCharacter();
  void waitTwoSeconds();
  void recover(bool resend);
  App& app_;
  std::string lastFrame_;
  int overflowShown_ = 0;
  bool busy_ = false;
  int lastExpected_ = 0;
  std::vector<std::function<void()>> idleWaiters_;
};

}  // namespace tavrin
