/*
 * Simulates a serial port for tests: only listed ports open, outgoing bytes are recorded and
 * handed to a peer callback, and incoming bytes fill a bounded buffer at once or at a time
 * scheduled on the fake clock. Scheduled bytes enter the buffer only when it is counted or waited
 * on; input() alone never moves them.
 */
#include <algorithm>

#include "platform/clock.h"
#include "platform/serial_port.h"

namespace tavrin {

FakeSerialPort::FakeSerialPort(FakeClock* clock, std::size_t receiveCapacity)
    : clock_(clock), capacity_(receiveCapacity) {}

bool FakeSerialPort::open(int portNumber) {
  ++openAttempts;
  triedPorts.push_back(portNumber);
  // Every attempt is recorded, failed ones included, before the list of ports decides.
  if (!availablePorts.count(portNumber)) return false;
  port_ = portNumber;
  open_ = true;
  return true;
}

void FakeSerialPort::moveDueDeliveries() {
  if (!clock_) return;
  auto now = clock_->nowMs();
  // A stable sort keeps deliveries due at the same time in the order they were scheduled.
  std::stable_sort(scheduled_.begin(), scheduled_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  while (!scheduled_.empty() && scheduled_.front().first <= now) {
    auto bytes = scheduled_.front().second;
    scheduled_.erase(scheduled_.begin());
    deliver(bytes);
  }
}

int FakeSerialPort::inBufferCount() {
  if (!open_) return 0;
  moveDueDeliveries();
  return static_cast<int>(in_.size());
}

std::string FakeSerialPort::input(int maxChars) {
  std::string out;
  if (!open_) return out;
  while (maxChars-- > 0 && !in_.empty()) {
    out.push_back(in_.front());
    in_.pop_front();
  }
  return out;
}

void FakeSerialPort::output(const std::string& bytes) {
  if (!open_) return;
  writes.push_back(bytes);
  if (peer) peer(bytes);
}

void FakeSerialPort::discardInput() {
  ++discardInputCount;
  in_.clear();
}

void FakeSerialPort::deliver(const std::string& bytes) {
  if (!open_) return;
  // Bytes are kept up to the capacity: with capacity 4 and 3 bytes queued, "xyz" keeps "x", drops
  // "yz" and raises the event once.
  for (char c : bytes) {
    if (in_.size() >= capacity_) {
      // Emulates the receive buffer overflowing: the rest is lost and the event raised.
      raiseEvent(kEventReceiveOverflow);
      return;
    }
    in_.push_back(c);
  }
}

void FakeSerialPort::deliverAfter(std::int64_t delayMs, const std::string& bytes) {
  scheduled_.emplace_back((clock_ ? clock_->nowMs() : 0) + delayMs, bytes);
}

bool FakeSerialPort::waitReadable(int timeoutMs) {
  if (inBufferCount() > 0) return true;
  if (!clock_) return false;
  // A negative timeout counts as zero.
  auto deadline = clock_->nowMs() + std::max(timeoutMs, 0);
  auto next = std::min_element(scheduled_.begin(), scheduled_.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
  // Jumps the fake clock, never backwards, to the earliest delivery due within the timeout;
  // otherwise the whole timeout passes without data.
  if (next != scheduled_.end() && next->first <= deadline) {
    clock_->setNow(std::max(clock_->nowMs(), next->first));
    return inBufferCount() > 0;
  }
  clock_->setNow(deadline);
  return false;
}

void FakeSerialPort::raiseEvent(int event) {
  if (handler_) handler_(event);
}

}  // namespace tavrin
