#pragma once
// The busy mouse pointer while a transfer runs, built on the platform's busy cursor (nothing
// when the platform has none).

namespace tavrin {

class App;
class BusyCursor;

class BusyPointer {
 public:
  // A pointer that starts hidden, for an owner that shows it around its own transfers.
  enum Start { Shown, Hidden };

  explicit BusyPointer(App& app, Start start = Shown);
  ~BusyPointer() { restore(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  // Shows the busy pointer; nothing when it already shows.
  void show();
  // Restores the normal pointer; nothing when the busy one does not show.
  void restore();

 private:
  BusyCursor* cursor_;
  bool on_ = false;
};

}  // namespace tavrin
