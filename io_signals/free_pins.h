#pragma once
// The lists of free connector pins, one for input pins and one for output pins: the pins that
// carry no signal function. The lists stay compact: the filled slots come first, in the order
// the pins entered.
//
// Each window that builds them keeps its own pair. The assignment window's pair follows its
// cells, what the user's edits released and took, and the free-pin window shows that pair; the
// kind-13 DI/DO display lists what it read from the amplifier. A read in one window never
// changes the pins that the other window assigns from.

#include <string>
#include <vector>

namespace tavrin {

class FreePinList {
 public:
  explicit FreePinList(int slotCount) : slots_(static_cast<std::size_t>(slotCount)) {}
  int slotCount() const { return static_cast<int>(slots_.size()); }
  // The slot's pin, or the empty text.
  const std::string& slot(int k) const { return slots_.at(static_cast<std::size_t>(k)); }
  // The filled slots in order.
  std::vector<std::string> pins() const;
  bool contains(const std::string& pin) const;

  // Every slot empty.
  void clear();
  // The pin goes into the first empty slot (an empty text changes nothing). Throws 9 when no
  // slot is empty.
  void append(const std::string& pin);
  // Slot 0, the later slots moving up by one; the empty text when the list is empty.
  std::string takeFirst();
  // Empties the slot that holds the pin, the later slots moving up; nothing when it is absent.
  void remove(const std::string& pin);

 private:
  std::vector<std::string> slots_;
};

struct FreePins {
  FreePinList input{11};
  FreePinList output{6};
  void clear() {
    input.clear();
    output.clear();
  }
  FreePinList& side(bool inputSide) { return inputSide ? input : output; }
};

}  // namespace tavrin
