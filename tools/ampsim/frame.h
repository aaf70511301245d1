#pragma once
// The amplifier's side of the line protocol, written apart from the tool's own link code so
// that each checks the other.
//
// A request frame: SOH, the station character (station kinds only), a two-character command
// code, STX, the data, ETX and a two-character checksum. A reply frame: STX, the station
// character (station kinds only), the status letter, the data, ETX and the checksum. The
// checksum covers every character after the leading SOH or STX up to and including ETX:
// the low byte of the sum of their codes as two upper-case hex digits.

#include <optional>
#include <string>
#include <string_view>

namespace ampsim::frame {

inline constexpr char SOH = '\x01';
inline constexpr char STX = '\x02';
inline constexpr char ETX = '\x03';
inline constexpr char EOT = '\x04';

std::string Checksum(std::string_view covered);

// A whole reply frame; station 0 for the kinds without a station character.
std::string Reply(char station, char letter, std::string_view data);

enum class Verdict { Good, BadChecksum, Malformed };

struct Request {
  Verdict verdict = Verdict::Malformed;
  char station = 0;  // 0 without a station character
  std::string command;
  std::string data;
};

// Takes one whole request frame apart (SOH to checksum). Fields are filled only for a good one.
Request CheckRequest(std::string_view frame, bool withStation);

// Gathers the characters of the line into whole request frames: a frame starts at SOH
// (which also drops an unfinished one) and ends two characters after its ETX; characters
// outside a frame are noise.
class Collector {
 public:
  std::optional<std::string> add(char c);
  void clear() { buffer_.clear(); }

 private:
  std::string buffer_;
};

}  // namespace ampsim::frame
