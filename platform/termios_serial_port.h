#pragma once
// The real serial port: a POSIX terminal device in raw mode, opened exclusively.

#include <functional>
#include <memory>
#include <string>

#include "platform/serial_port.h"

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
  bool isOpen() const override { return fd_ >= 0; }
  int portNumber() const override { return port_; }
  int inBufferCount() override;
  std::string input(int maxChars) override;
  void output(const std::string& bytes) override;
  void discardInput() override;
  void discardOutput() override;
  bool waitReadable(int timeoutMs) override;
  void setEventHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }

  // Opens a device path directly (used by tools and tests).
  bool openDevice(const std::string& path);

 private:
  void pump();
  void reportOverflow();
  std::function<std::string(int)> deviceForPort_;
  std::size_t capacity_;
  std::string settings_ = "9600,E,8,1";
  int fd_ = -1;
  int port_ = 0;
  std::string buffer_;
  std::size_t head_ = 0;
  bool overflowPending_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::function<void(int)> handler_;
};

// Applies "9600,E,8,1" to a terminal in raw mode; false for settings it cannot read.
bool ApplySerialSettings(int fd, const std::string& settings);

}  // namespace tavrin
