#pragma once
// Ways to reach a simulated amplifier: in-process through the fake serial port, or through
// a pseudo-terminal served by a thread.

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "platform/serial_port.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {

// Every write to the fake port reaches the amplifier, whose answer arrives at once.
void Attach(tavrin::FakeSerialPort& port, Amplifier& amp);

// Serves an amplifier on the master side of a new pseudo-terminal. devicePath() is the
// terminal device a serial port opens.
class PtyServer {
 public:
  explicit PtyServer(Amplifier& amp);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  bool ok() const { return master_ >= 0; }
  const std::string& devicePath() const { return path_; }
  // Serves in a background thread until stop() or destruction.
  void start();
  void stop();
  // Serves in the calling thread until stop() is called from elsewhere or stdin commands
  // say "quit" (when commandsOnStdin is set).
  void run(bool commandsOnStdin = false);
  // Writes every request the amplifier receives from now on to out, one line each as
  // command code and data ("9A0400000431"), flushed at once so that a reader sees it live.
  void logRequestsTo(std::ostream* out) {
    std::lock_guard<std::mutex> lock(mutex_);
    requestLog_ = out;
    logged_ = amp_.log.size();
  }
  // Every answer to a request leaves this long after the request has arrived, as over a
  // real line at a low baud rate with a busy amplifier (0: at once).
  void setReplyDelayMs(int ms) { replyDelayMs_ = ms < 0 ? 0 : ms; }
  // Runs fn with the amplifier locked against the serving thread.
  template <class F>
  void withAmplifier(F&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    fn(amp_);
  }

 private:
  void serve(bool commandsOnStdin);
  bool command(const std::string& line);
  Amplifier& amp_;
  int master_ = -1;
  int slave_ = -1;
  int wake_[2] = {-1, -1};
  std::string path_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::ostream* requestLog_ = nullptr;
  std::size_t logged_ = 0;
  std::atomic<int> replyDelayMs_{0};
};

}  // namespace ampsim
