#include "platform/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <cerrno>
#include <sstream>
#include <vector>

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
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  // A pseudo-terminal ignores parity and speed; that is accepted.
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

TermiosSerialPort::TermiosSerialPort(std::function<std::string(int)> deviceForPort,
                                     std::size_t receiveCapacity)
    : deviceForPort_(std::move(deviceForPort)), capacity_(receiveCapacity) {}

TermiosSerialPort::~TermiosSerialPort() { close(); }

bool TermiosSerialPort::open(int portNumber) {
  if (isOpen() || !deviceForPort_) return false;
  if (!openDevice(deviceForPort_(portNumber))) return false;
  port_ = portNumber;
  return true;
}

bool TermiosSerialPort::openDevice(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0 || !ApplySerialSettings(fd, settings_)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  buffer_.clear();
  head_ = 0;
  if (QCoreApplication::instance()) {
    // Keeps reading while no exchange runs, so that a flood shows as an overflow.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { pump(); });
  }
  return true;
}

void TermiosSerialPort::close() {
  notifier_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  head_ = 0;
}

void TermiosSerialPort::pump() {
  if (fd_ < 0) return;
  char chunk[512];
  for (;;) {
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    std::size_t waiting = buffer_.size() - head_;
    std::size_t room = capacity_ > waiting ? capacity_ - waiting : 0;
    std::size_t take = std::min<std::size_t>(room, static_cast<std::size_t>(n));
    buffer_.append(chunk, take);
    if (take < static_cast<std::size_t>(n)) reportOverflow();
  }
  if (head_ > 4096 && head_ * 2 > buffer_.size()) {
    buffer_.erase(0, head_);
    head_ = 0;
  }
}

void TermiosSerialPort::reportOverflow() {
  if (overflowPending_ || !handler_) return;
  overflowPending_ = true;
  auto deliver = [this] {
    overflowPending_ = false;
    if (handler_) handler_(kEventReceiveOverflow);
  };
  if (auto* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
  else
    deliver();
}

int TermiosSerialPort::inBufferCount() {
  if (fd_ < 0) return 0;
  pump();
  return static_cast<int>(buffer_.size() - head_);
}

std::string TermiosSerialPort::input(int maxChars) {
  if (fd_ < 0 || maxChars <= 0) return {};
  if (head_ == buffer_.size()) pump();
  std::size_t n = std::min<std::size_t>(maxChars, buffer_.size() - head_);
  std::string out = buffer_.substr(head_, n);
  head_ += n;
  return out;
}

void TermiosSerialPort::output(const std::string& bytes) {
  if (fd_ < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      break;
    }
  }
}

void TermiosSerialPort::discardInput() {
  if (fd_ < 0) return;
  tcflush(fd_, TCIFLUSH);
  pump();  // what the kernel already handed over is stale as well
  buffer_.clear();
  head_ = 0;
}

void TermiosSerialPort::discardOutput() {
  if (fd_ >= 0) tcflush(fd_, TCOFLUSH);
}

bool TermiosSerialPort::waitReadable(int timeoutMs) {
  if (fd_ < 0) return false;
  if (inBufferCount() > 0) return true;
  pollfd p{fd_, POLLIN, 0};
  int r = ::poll(&p, 1, std::max(timeoutMs, 0));
  if (r <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR)) {
    // The other end went away: nothing will arrive; sleep out the wait instead of spinning.
    if (inBufferCount() > 0) return true;
    ::poll(nullptr, 0, std::max(timeoutMs, 0));
    return false;
  }
  return inBufferCount() > 0;
}

}  // namespace tavrin
