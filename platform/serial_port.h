#pragma once
// The serial port the link talks through: the operations of a serial communications
// control (port number, settings, open, waiting count, read, write, discard, events),
// plus a blocking wait for a readable byte so that no wait spins.

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace tavrin {

class Clock;
class FakeClock;

class SerialPort {
 public:
  static constexpr int kEventReceiveOverflow = 1008;

  virtual ~SerialPort() = default;
  // "9600,E,8,1": baud rate, parity, data bits, stop bits. Applied at the next open.
  virtual void setSettings(const std::string& settings) = 0;
  virtual std::string settings() const = 0;
  // Opens port number n (1, 2, ...). False when the device is unavailable.
  virtual bool open(int portNumber) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual int portNumber() const = 0;
  // Characters waiting to be read; 0 while the port is closed.
  virtual int inBufferCount() = 0;
  // Reads at most maxChars waiting characters.
  virtual std::string input(int maxChars) = 0;
  // Writes the text; nothing while the port is closed.
  virtual void output(const std::string& bytes) = 0;
  virtual void discardInput() = 0;
  virtual void discardOutput() = 0;
  // Blocks until a character is waiting or timeoutMs has passed; true when one is waiting.
  virtual bool waitReadable(int timeoutMs) = 0;
  // The port's events (receive overflow). The handler is called from the event loop,
  // never from inside a read.
  virtual void setEventHandler(std::function<void(int)> handler) = 0;
  // Why the last open failed, naming the device, for the log; empty when unknown.
  virtual std::string openFailure() const { return {}; }
};

// An in-memory port for tests. Written bytes go to a peer (the simulated amplifier), which
// answers through deliver(). Waiting advances the fake clock instead of sleeping.
class FakeSerialPort : public SerialPort {
 public:
  explicit FakeSerialPort(FakeClock* clock = nullptr, std::size_t receiveCapacity = 4096);

  void setSettings(const std::string& settings) override { settings_ = settings; }
  std::string settings() const override { return settings_; }
  bool open(int portNumber) override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  int portNumber() const override { return port_; }
  int inBufferCount() override;
  std::string input(int maxChars) override;
  void output(const std::string& bytes) override;
  void discardInput() override;
  void discardOutput() override {}
  bool waitReadable(int timeoutMs) override;
  void setEventHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }

  // Test controls.
  std::set<int> availablePorts{1};
  std::function<void(const std::string&)> peer;  // receives every write
  void deliver(const std::string& bytes);        // bytes arrive now
  void deliverAfter(std::int64_t delayMs, const std::string& bytes);  // arrive later
  std::vector<std::string> writes;               // every output() call, in order
  int discardInputCount = 0;
  int openAttempts = 0;
  std::vector<int> triedPorts;
  void raiseEvent(int event);                    // as the event loop would

 private:
  void moveDueDeliveries();
  FakeClock* clock_;
  std::size_t capacity_;
  std::string settings_;
  bool open_ = false;
  int port_ = 0;
  std::deque<char> in_;
  std::vector<std::pair<std::int64_t, std::string>> scheduled_;
  std::function<void(int)> handler_;
};

}  // namespace tavrin
