#pragma once
// The real serial port: a POSIX terminal device in raw mode, opened exclusively.
//
// A line that hangs up (a USB adapter pulled out, the far end of a pseudo-terminal closed)
// is let go at once: no longer watched, its descriptor closed so that the device can come
// back under the same name. The port still counts as open; the next exchange opens the
// same device path again with the same settings, and until that succeeds the line behaves
// as a silent one.

#include <functional>
#include <memory>
#include <string>

#include "platform/serial_port.h"

class QObject;
class QSocketNotifier;

namespace tavrin {

class TermiosSerialPort : public SerialPort {
 public:
  // deviceForPort maps a port number to a device path (see the registry's [Ports] section).
  explicit TermiosSerialPort(std::function<std::string(int)> deviceForPort,
                             std::size_t receiveCapacity = 4096);
  ~TermiosSerialPort() override;

  void setSettings(const std::string& settings) override { settings_ = settings; }
  std::string settings() const override { return settings_; }
  bool open(int portNumber) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0 || hungUp_; }
  int portNumber() const override { return port_; }
  // What has arrived. A caller that took characters since it last asked is answered from
  // what was already received; asking again without taking any asks the system again.
  int inBufferCount() override;
  std::string input(int maxChars) override;
  void output(const std::string& bytes) override;
  void discardInput() override;
  void discardOutput() override;
  bool waitReadable(int timeoutMs) override;
  void setEventHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
  std::string openFailure() const override { return openFailure_; }

  // Opens a device path directly (used by tools and tests).
  bool openDevice(const std::string& path);
  // Waits on a hung-up line pass on this clock (a real sleep without one).
  void setClock(Clock* clock) { clock_ = clock; }

  // The line has hung up and is not open again yet.
  bool hungUp() const { return hungUp_; }
  // The descriptor is being watched for characters arriving between exchanges.
  bool watching() const;
  // read() calls made on the device so far.
  long readCalls() const { return readCalls_; }

 private:
  bool openFd(const std::string& path);
  void closeFd();
  bool usable();
  void noteFailure(int error);
  void hangUp();
  void allowReopenLater();
  void pump();
  std::size_t waiting() const { return buffer_.size() - head_; }
  void later(std::function<void()> fn);
  void reportOverflow();
  std::function<std::string(int)> deviceForPort_;
  std::size_t capacity_;
  std::string settings_ = "9600,E,8,1";
  std::string path_;
  std::string openFailure_;
  int fd_ = -1;
  int port_ = 0;
  bool hungUp_ = false;
  bool reopenAllowed_ = false;
  std::string buffer_;
  std::size_t head_ = 0;
  // The waiting count has been reported and nothing was read or taken since.
  bool countReported_ = false;
  long readCalls_ = 0;
  bool overflowPending_ = false;
  Clock* clock_ = nullptr;
  std::unique_ptr<QObject> context_;  // owns the calls queued for the event loop
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(int)> handler_;
};

// Applies "9600,E,8,1" to a terminal in raw mode; false for settings it cannot read.
bool ApplySerialSettings(int fd, const std::string& settings);

// "<path>: <the system's reason>", with a hint where the user lacks the permission.
std::string DescribeOpenFailure(const std::string& path, int error);

}  // namespace tavrin
