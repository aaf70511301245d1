#include "platform/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include "platform/clock.h"

namespace tavrin {

namespace {

speed_t BaudConstant(long baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return 0;
  }
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, sep)) parts.push_back(item);
  return parts;
}

}  // namespace

bool ApplySerialSettings(int fd, const std::string& settings) {
  auto parts = Split(settings, ',');
  if (parts.size() != 4) return false;
  long baud = std::strtol(parts[0].c_str(), nullptr, 10);
  speed_t speed = BaudConstant(baud);
  if (speed == 0) return false;
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  tio.c_cflag |= CLOCAL | CREAD;
  tio.c_cflag &= ~(PARENB | PARODD | CSTOPB | CSIZE);
  const std::string& parity = parts[1];
  if (parity == "E" || parity == "e") tio.c_cflag |= PARENB;
  else if (parity == "O" || parity == "o") tio.c_cflag |= PARENB | PARODD;
  tio.c_cflag |= parts[2] == "7" ? CS7 : CS8;
  if (parts[3] == "2") tio.c_cflag |= CSTOPB;
  // The descriptor never blocks; with a minimum of one character an empty line reads as
  // "try again", so that reading nothing at all means the line has hung up.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &tio) == 0) return true;
  // A pseudo-terminal drops the parity bits, and the C library may then report the whole
  // change as refused although the rest of it was applied. That is accepted.
  termios applied{};
  const tcflag_t parityBits = PARENB | PARODD;
  return errno == EINVAL && tcgetattr(fd, &applied) == 0 &&
         (applied.c_cflag & ~parityBits) == (tio.c_cflag & ~parityBits) && applied.c_iflag == tio.c_iflag &&
         applied.c_oflag == tio.c_oflag && applied.c_lflag == tio.c_lflag;
}

std::string DescribeOpenFailure(const std::string& path, int error) {
  std::string text = path + ": " + std::strerror(error);
  if (error == EACCES || error == EPERM)
    text += " (serial devices belong to the group dialout: add the user to it with "
            "'sudo usermod -aG dialout $USER' and log in again)";
  return text;
}

TermiosSerialPort::TermiosSerialPort(std::function<std::string(int)> deviceForPort,
                                     std::size_t receiveCapacity)
    : deviceForPort_(std::move(deviceForPort)),
      capacity_(receiveCapacity),
      context_(std::make_unique<QObject>()) {}

TermiosSerialPort::~TermiosSerialPort() { close(); }

bool TermiosSerialPort::open(int portNumber) {
  if (isOpen() || !deviceForPort_) return false;
  if (!openDevice(deviceForPort_(portNumber))) return false;
  port_ = portNumber;
  return true;
}

bool TermiosSerialPort::openDevice(const std::string& path) {
  close();
  return openFd(path);
}

bool TermiosSerialPort::openFd(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    openFailure_ = DescribeOpenFailure(path, errno);
    return false;
  }
  std::string failure;
  if (!isatty(fd)) {
    failure = path + ": not a terminal device";
  } else if (ioctl(fd, TIOCEXCL) != 0) {
    failure = DescribeOpenFailure(path, errno);
  } else if (!ApplySerialSettings(fd, settings_)) {
    failure = path + ": the settings \"" + settings_ + "\" cannot be applied";
    ioctl(fd, TIOCNXCL);
  }
  if (!failure.empty()) {
    ::close(fd);
    openFailure_ = failure;
    return false;
  }
  fd_ = fd;
  path_ = path;
  hungUp_ = false;
  openFailure_.clear();
  buffer_.clear();
  head_ = 0;
  countReported_ = false;
  notifier_.reset();
  if (QCoreApplication::instance()) {
    // Keeps reading while no exchange runs, so that a flood shows as an overflow.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { pump(); });
  }
  return true;
}

void TermiosSerialPort::closeFd() {
  // Only disabled here: this may run inside the notifier's own activation.
  if (notifier_) notifier_->setEnabled(false);
  if (fd_ >= 0) {
    // The exclusive claim belongs to the terminal, not to this descriptor: it would
    // outlive the close wherever someone else keeps the line open.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
  }
  fd_ = -1;
}

void TermiosSerialPort::close() {
  closeFd();
  notifier_.reset();
  hungUp_ = false;
  buffer_.clear();
  head_ = 0;
}

bool TermiosSerialPort::watching() const { return notifier_ && notifier_->isEnabled(); }

void TermiosSerialPort::hangUp() {
  closeFd();
  hungUp_ = true;
  allowReopenLater();
}

// The event loop runs between exchanges, never inside one: what it runs next belongs to
// the next exchange. Without an event loop nothing marks an exchange, and each use may try.
void TermiosSerialPort::allowReopenLater() {
  reopenAllowed_ = false;
  later([this] { reopenAllowed_ = hungUp_; });
}

// Whether the line can be used now. A hung-up line is opened again at most once an exchange.
bool TermiosSerialPort::usable() {
  if (fd_ >= 0) return true;
  if (!hungUp_ || !reopenAllowed_) return false;
  if (openFd(path_)) return true;
  allowReopenLater();
  return false;
}

void TermiosSerialPort::noteFailure(int error) {
  if (error == EIO || error == ENXIO || error == ENODEV) hangUp();
}

void TermiosSerialPort::later(std::function<void()> fn) {
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(context_.get(), std::move(fn), Qt::QueuedConnection);
  else
    fn();
}

// Takes in whatever is waiting: one read, more only when the chunk came back full.
void TermiosSerialPort::pump() {
  if (fd_ < 0) return;
  char chunk[4096];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    ++readCalls_;
    if (n == 0) {
      // A terminal opened without blocking reads nothing only once it has hung up.
      hangUp();
      break;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      noteFailure(errno);
      break;
    }
    std::size_t room = capacity_ > waiting() ? capacity_ - waiting() : 0;
    std::size_t take = std::min<std::size_t>(room, static_cast<std::size_t>(n));
    buffer_.append(chunk, take);
    countReported_ = false;
    if (take < static_cast<std::size_t>(n)) reportOverflow();
    if (static_cast<std::size_t>(n) < sizeof chunk) break;
  }
  if (head_ == buffer_.size() || (head_ > 4096 && head_ * 2 > buffer_.size())) {
    buffer_.erase(0, head_);
    head_ = 0;
  }
}

void TermiosSerialPort::reportOverflow() {
  if (overflowPending_ || !handler_) return;
  overflowPending_ = true;
  later([this] {
    overflowPending_ = false;
    if (handler_) handler_(kEventReceiveOverflow);
  });
}

int TermiosSerialPort::inBufferCount() {
  if (usable() && (waiting() == 0 || countReported_)) pump();
  countReported_ = true;
  return static_cast<int>(waiting());
}

std::string TermiosSerialPort::input(int maxChars) {
  if (maxChars <= 0) return {};
  if (waiting() == 0 && usable()) pump();
  std::size_t n = std::min<std::size_t>(maxChars, waiting());
  std::string out = buffer_.substr(head_, n);
  head_ += n;
  if (n > 0) countReported_ = false;
  return out;
}

void TermiosSerialPort::output(const std::string& bytes) {
  if (!usable()) return;
  std::size_t done = 0;
  while (done < bytes.size() && fd_ >= 0) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      if (n < 0) noteFailure(errno);
      break;
    }
  }
}

void TermiosSerialPort::discardInput() {
  if (usable() && tcflush(fd_, TCIFLUSH) != 0) noteFailure(errno);
  buffer_.clear();
  head_ = 0;
  countReported_ = false;
}

void TermiosSerialPort::discardOutput() {
  if (usable() && tcflush(fd_, TCOFLUSH) != 0) noteFailure(errno);
}

bool TermiosSerialPort::waitReadable(int timeoutMs) {
  if (waiting() > 0) return true;
  timeoutMs = std::max(timeoutMs, 0);
  if (!usable()) {
    // Nothing can arrive on a dead line: the wait passes without spinning.
    if (hungUp_) {
      if (clock_) clock_->sleepMs(timeoutMs);
      else ::poll(nullptr, 0, timeoutMs);
    }
    return false;
  }
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  pump();
  if (waiting() == 0 && !hungUp_ && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hangUp();
  return waiting() > 0;
}

}  // namespace tavrin
