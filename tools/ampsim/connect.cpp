/*
 * Connects a simulated amplifier to a client in one of two ways. Attach hands each write on a fake
 * serial port straight to Amplifier::receive and delivers any answer back on that port. PtyServer
 * opens a pseudo-terminal pair and runs a poll loop on its master side. On each pass the loop
 * reads request bytes, passes them to the amplifier, logs them if asked, waits out any reply
 * delay, appends the stream chunks now due and writes everything back. A pipe lets stop() break
 * the poll from another thread, and stdin can carry text commands when serving in the calling
 * thread; serve, command, withAmplifier and logRequestsTo all reach the amplifier under the one
 * mutex_.
 */
#include "tools/ampsim/connect.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <iostream>
#include <sstream>

namespace ampsim {

void Attach(tavrin::FakeSerialPort& port, Amplifier& amp) {
  // The lambda captures port and amp by reference, so both must outlive any later write to the
  // port; an empty answer delivers nothing.
  port.peer = [&port, &amp](const std::string& bytes) {
    std::string answer = amp.receive(bytes);
    if (!answer.empty()) port.deliver(answer);
  };
}

PtyServer::PtyServer(Amplifier& amp) : amp_(amp) {
  // If opening, granting, unlocking or naming fails, master_ ends at -1, so ok() is false and
  // start() does nothing.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return;
  if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    ::close(master_);
    master_ = -1;
    return;
  }
  path_ = name;
  // Holding the terminal side open keeps the master usable while no client is connected,
  // and raw mode keeps the line discipline from touching the bytes.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave_ >= 0) {
    termios tio{};
    tcgetattr(slave_, &tio);
    cfmakeraw(&tio);
    tcsetattr(slave_, TCSANOW, &tio);
  }
  // Without the pipe both ends stay -1: stop() cannot wake the poll, and serve sees stop_ only
  // when its poll times out (one second when not streaming).
  if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
}

PtyServer::~PtyServer() {
  // Stopping comes first so that no serving thread is still polling the descriptors closed below.
  stop();
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  for (int fd : wake_)
    if (fd >= 0) ::close(fd);
}

void PtyServer::start() {
  // A start() while the thread is running is ignored.
  if (!ok() || thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] { serve(false); });
}

void PtyServer::stop() {
  // The flag is set before the wake byte is written, so the loop that the byte wakes finds it set;
  // join only waits for a thread made by start(), not for run().
  stop_ = true;
  if (wake_[1] >= 0) {
    char c = 'x';
    [[maybe_unused]] auto n = ::write(wake_[1], &c, 1);
  }
  if (thread_.joinable()) thread_.join();
}

void PtyServer::run(bool commandsOnStdin) { serve(commandsOnStdin); }

// Only "quit" returns false; unknown words and empty lines are ignored and serving goes on, and
// "alarm" without a code raises "10".
bool PtyServer::command(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  // Held across the amplifier calls so they cannot interleave with serve's handling of requests on
  // another thread.
  std::lock_guard<std::mutex> lock(mutex_);
  if (word == "quit") return false;
  if (word == "alarm") {
    std::string code;
    in >> code;
    amp_.raiseAlarm(code.empty() ? "10" : code);
  } else if (word == "clear") {
    amp_.clearAlarm();
  } else if (word == "silence") {
    int n = 1;
    in >> n;
    amp_.injectFault(Fault::Silence, n);
  } else if (word == "flood") {
    amp_.injectFault(Fault::Flood, 1);
  }
  return true;
}

void PtyServer::serve(bool commandsOnStdin) {
  std::string pendingLine;
  // A stream the amplifier sends by itself: chunk k is due k periods after the stream began.
  using Clock = std::chrono::steady_clock;
  bool streaming = false;
  Clock::time_point streamStart;
  long delivered = 0;
  double period = 0;
  // Milliseconds left until chunk delivered+1 is due, negative once it is late: with period 10 ms,
  // 3 delivered and 25 ms since the start, it gives 40 − 25 = 15.
  auto dueMs = [&] {
    double due = (delivered + 1) * period;
    double now = std::chrono::duration<double, std::milli>(Clock::now() - streamStart).count();
    return due - now;
  };
  while (!stop_) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Re-read on every pass, so a stream begins or ends as soon as the model changes; a missing
      // periodMs callback counts as no stream.
      period = amp_.unsolicited.periodMs ? amp_.unsolicited.periodMs(amp_) : 0.0;
    }
    // The start time is set only on entering a stream, so every due time is measured from that one
    // start.
    if (period > 0 && !streaming) {
      streaming = true;
      streamStart = Clock::now();
      delivered = 0;
    } else if (period <= 0) {
      streaming = false;
    }
    // Rounding up keeps poll from waking before the chunk is due; outside a stream it wakes each
    // second to re-check stop_ and the period.
    int timeout = streaming ? std::max(0, static_cast<int>(std::ceil(dueMs()))) : 1000;
    // poll ignores a negative descriptor, so stdin is watched only when commandsOnStdin is set.
    pollfd fds[3] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}, {commandsOnStdin ? 0 : -1, POLLIN, 0}};
    int r = ::poll(fds, 3, timeout);
    if (r < 0 && errno != EINTR) break;
    // A wake byte ends the loop before any pending request is read.
    if (fds[1].revents & POLLIN) break;
    // POLLHUP counts too, so a closed stdin gets read, returns 0 and is dropped from the poll set.
    if (fds[2].revents & (POLLIN | POLLHUP)) {
      char buf[256];
      ssize_t n = ::read(0, buf, sizeof buf);
      if (n <= 0) {
        commandsOnStdin = false;  // stdin closed: keep serving
      } else {
        // Bytes without a newline wait in pendingLine for the rest of their line; after "quit" the
        // remaining lines are dropped.
        pendingLine.append(buf, n);
        std::size_t nl;
        while ((nl = pendingLine.find('\n')) != std::string::npos) {
          bool go = command(pendingLine.substr(0, nl));
          pendingLine.erase(0, nl + 1);
          if (!go) return;
        }
      }
    }
    std::string answer;
    bool answersRequest = false;
    if (fds[0].revents & POLLIN) {
      char buf[4096];
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // The count taken before receive tells how many EOTs arrived in this read alone, so each
        // gets logged once.
        const int eots = amp_.eotsReceived;
        answer = amp_.receive(std::string(buf, n));
        answersRequest = !answer.empty();
        if (requestLog_) {
          for (; logged_ < amp_.log.size(); ++logged_)
            *requestLog_ << amp_.log[logged_].command << amp_.log[logged_].data << std::endl;
          // EOT ends a stream: the log shows when it came among the requests.
          for (int i = eots; i < amp_.eotsReceived; ++i) *requestLog_ << "EOT" << std::endl;
        }
      }
    }
    // The delay applies only when this read produced an answer; chunks that fall due during the
    // sleep go out in the same write.
    if (answersRequest && replyDelayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(replyDelayMs_));
    if (streaming) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Catches up on every chunk already due, so a late pass adds several at once; an empty chunk
      // ends the catch-up without being counted.
      while (amp_.unsolicited.next && dueMs() <= 0) {
        std::string chunk = amp_.unsolicited.next(amp_);
        if (chunk.empty()) break;
        answer += chunk;
        ++delivered;
      }
    }
    {
      std::size_t done = 0;
      // Partial writes continue from where they stopped; on EAGAIN or EINTR the loop waits up to
      // 50 ms for room, and on any other failure the rest of the answer is dropped.
      while (done < answer.size()) {
        ssize_t w = ::write(master_, answer.data() + done, answer.size() - done);
        if (w > 0) {
          done += w;
        } else if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
          pollfd p{master_, POLLOUT, 0};
          ::poll(&p, 1, 50);
        } else {
          break;
        }
      }
    }
  }
}

}  // namespace ampsim
