#pragma once
// A pseudo-terminal that can be unplugged and plugged in again, reached through a link of a
// fixed name as a USB adapter is through /dev/serial/by-id/...: closing the master hangs
// the terminal up as a pulled adapter does, and plugging makes a new one behind the name.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <string>

#include "platform/termios_serial_port.h"
#include "tests/support/rig.h"
#include "tests/support/wait.h"

namespace tavrin::test {

class ReplugPty {
 public:
  ReplugPty() { plug(); }
  ~ReplugPty() { unplug(); }
  ReplugPty(const ReplugPty&) = delete;
  ReplugPty& operator=(const ReplugPty&) = delete;

  // The device path a port opens.
  const std::string& path() const { return path_; }
  bool plugged() const { return master_ >= 0; }

  void plug() {
    unplug();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
        ptsname_r(master_, name, sizeof name) != 0) {
      unplug();
      return;
    }
    ::unlink(path_.c_str());
    if (::symlink(name, path_.c_str()) != 0) unplug();
  }
  void unplug() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  // Unplugs while no exchange runs: the event loop turns, as it does while the tool is
  // idle. True when the port has seen its line hang up.
  bool unplugWhileIdle(const TermiosSerialPort& port) {
    unplug();
    RunEventsUntil([&] { return port.hungUp(); });
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    return port.hungUp();
  }
  // The far end sends.
  void send(const std::string& bytes) {
    if (master_ >= 0) [[maybe_unused]] auto n = ::write(master_, bytes.data(), bytes.size());
  }
  // The terminal's settings, as the master sees them.
  bool terminalSettings(termios& tio) const { return master_ >= 0 && tcgetattr(master_, &tio) == 0; }
  // What the far end has received: waits up to timeoutMs for the first byte, then takes
  // whatever follows within a short pause.
  std::string received(int timeoutMs = kPatienceMs) {
    std::string got;
    int wait = timeoutMs;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (master_ < 0 || ::poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN)) return got;
      char buf[256];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) return got;
      got.append(buf, static_cast<std::size_t>(n));
      wait = 20;
    }
  }

 private:
  TempDir dir_;
  std::string path_ = dir_.path() + "usb-serial-adapter";
  int master_ = -1;
};

}  // namespace tavrin::test
