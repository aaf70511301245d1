#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>
#include <thread>

namespace tavrin::test {

namespace {

bool Until(const std::function<bool()>& done, int timeoutMs, bool runEvents) {
  const QDeadlineTimer deadline(timeoutMs);
  for (;;) {
    if (done()) return true;
    if (deadline.hasExpired()) return false;
    if (runEvents) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (done()) return true;
    }
    // A short nap rather than a spin: on a loaded machine the thread or timer being waited
    // for needs the processor more than this one does.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs) { return Until(done, timeoutMs, true); }

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) { return Until(done, timeoutMs, false); }

}  // namespace tavrin::test
