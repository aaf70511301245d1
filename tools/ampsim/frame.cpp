/*
 * Builds and checks line frames from the amplifier's side. Checksum sums the covered bytes modulo
 * 256, and Reply wraps a status letter and its data after STX, ending with ETX and that checksum.
 * CheckRequest checks a whole request frame and takes out its station, command and data. Collector
 * cuts the incoming characters into candidate frames, which CheckRequest then judges.
 */
#include "tools/ampsim/frame.h"

namespace ampsim::frame {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr std::size_t kCommandLength = 2;
constexpr std::size_t kChecksumLength = 2;

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20; }
}  // namespace

std::string Checksum(std::string_view covered) {
  unsigned lowByte = 0;
  // E.g. "A" followed by ETX gives 0x41 + 0x03 = 0x44, sent as "44".
  for (char c : covered) lowByte = (lowByte + static_cast<unsigned char>(c)) & 0xFFu;
  return {kHexDigits[lowByte >> 4], kHexDigits[lowByte & 0xFu]};
}

std::string Reply(char station, char letter, std::string_view data) {
  std::string covered;
  if (station) covered += station;
  covered += letter;
  covered += data;
  covered += ETX;
  return STX + covered + Checksum(covered);
}

Request CheckRequest(std::string_view frame, bool withStation) {
  Request r;
  // With a station the head is 1+1+2+1 = 5 characters, so the shortest frame, with empty data, is
  // 5 + ETX + 2 = 8.
  const std::size_t head = 1 + (withStation ? 1 : 0) + kCommandLength + 1;  // SOH [station] code STX
  // A frame that is too short, lacks SOH, has STX or ETX out of place, or has control characters
  // in its head or data keeps the Malformed verdict.
  if (frame.size() < head + 1 + kChecksumLength || frame.front() != SOH) return r;
  const std::size_t etx = frame.size() - kChecksumLength - 1;
  const std::string_view covered = frame.substr(1, etx);
  if (frame[etx] != ETX || frame[head - 1] != STX) return r;
  for (std::size_t i = 1; i < head - 1; ++i)
    if (IsControl(frame[i])) return r;
  for (std::size_t i = head; i < etx; ++i)
    if (IsControl(frame[i])) return r;
  // The checksum is compared only once the shape is right, so BadChecksum means a well-formed
  // frame with wrong digits.
  if (frame.substr(etx + 1) != Checksum(covered)) {
    r.verdict = Verdict::BadChecksum;
    return r;
  }
  r.verdict = Verdict::Good;
  if (withStation) r.station = frame[1];
  r.command = std::string(frame.substr(head - 1 - kCommandLength, kCommandLength));
  r.data = std::string(frame.substr(head, etx - head));
  return r;
}

std::optional<std::string> Collector::add(char c) {
  if (c == SOH) buffer_.clear();
  // Characters arriving before any SOH are dropped; a frame comes out once the two characters
  // after its first ETX have arrived.
  if (buffer_.empty() && c != SOH) return std::nullopt;
  buffer_ += c;
  const auto etx = buffer_.find(ETX);
  if (etx == std::string::npos || buffer_.size() < etx + 1 + kChecksumLength) return std::nullopt;
  std::string whole;
  whole.swap(buffer_);
  return whole;
}

}  // namespace ampsim::frame
