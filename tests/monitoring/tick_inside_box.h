#pragma once
// A message box runs a nested event loop, in which a window's timer may fire. This lets a
// tick run once while the first box of a test is open and counts the requests the
// amplifier got during that tick.

#include <functional>
#include <utility>

#include "platform/message_boxes.h"
#include "tools/ampsim/amplifier.h"

namespace tavrin::test {

class TickInsideFirstBox {
 public:
  TickInsideFirstBox(ScriptedMessageBoxes& boxes, ampsim::Amplifier& amp, std::function<void()> tick)
      : boxes_(boxes) {
    boxes_.whileShown = [this, &amp, tick = std::move(tick)](const MessageBoxRequest&) {
      if (requests >= 0) return;
      requests = 0;
      const std::size_t before = amp.log.size();
      tick();
      requests = static_cast<int>(amp.log.size() - before);
    };
  }
  ~TickInsideFirstBox() { boxes_.whileShown = nullptr; }
  TickInsideFirstBox(const TickInsideFirstBox&) = delete;
  TickInsideFirstBox& operator=(const TickInsideFirstBox&) = delete;

  // Requests sent by the tick inside the box; -1 while no box has been shown.
  int requests = -1;

 private:
  ScriptedMessageBoxes& boxes_;
};

}  // namespace tavrin::test
