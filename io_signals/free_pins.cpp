/*
 * Keeps a fixed number of slots where the filled ones are packed at the front in the order they
 * entered. An empty text marks a free slot, so no operation stores, finds or removes an empty pin.
 */
#include "io_signals/free_pins.h"

#include <algorithm>

#include "platform/failure.h"

namespace tavrin {

std::vector<std::string> FreePinList::pins() const {
  std::vector<std::string> out;
  for (const auto& s : slots_)
    if (!s.empty()) out.push_back(s);
  return out;
}

bool FreePinList::contains(const std::string& pin) const {
  // An empty pin would match any free slot, so it counts as absent.
  return !pin.empty() && std::find(slots_.begin(), slots_.end(), pin) != slots_.end();
}

void FreePinList::clear() { std::fill(slots_.begin(), slots_.end(), std::string()); }

void FreePinList::append(const std::string& pin) {
  if (pin.empty()) return;
  auto it = std::find(slots_.begin(), slots_.end(), std::string());
  // A full list refuses the pin rather than dropping it.
  if (it == slots_.end()) throw RuntimeFailure(kSubscriptOutOfRange, "free-pin list is full");
  *it = pin;
}

std::string FreePinList::takeFirst() {
  std::string first = slots_.front();
  // Rotating by one moves every slot up and brings the old front to the back, which is then
  // emptied; on an empty list this returns the empty text.
  std::rotate(slots_.begin(), slots_.begin() + 1, slots_.end());
  slots_.back().clear();
  return first;
}

void FreePinList::remove(const std::string& pin) {
  auto it = std::find(slots_.begin(), slots_.end(), pin);
  // The empty check also keeps a search for "" from closing up a free slot.
  if (pin.empty() || it == slots_.end()) return;
  std::rotate(it, it + 1, slots_.end());
  slots_.back().clear();
}

}  // namespace tavrin
