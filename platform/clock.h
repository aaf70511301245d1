#pragma once
// Elapsed time and the time of day, behind a seam so that tests never wait for real.

#include <cstdint>
#include <string>

namespace tavrin {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds; only differences matter.
  virtual std::int64_t nowMs() const = 0;
  // The local time of day as "HH:MM:SS" (24-hour clock).
  virtual std::string timeOfDay() const = 0;
  // Lets time pass (a real sleep, or an advance of a fake clock).
  virtual void sleepMs(int ms) = 0;

  std::int64_t seconds() const { return nowMs() / 1000; }
};

class SteadyClock : public Clock {
 public:
  std::int64_t nowMs() const override;
  std::string timeOfDay() const override;
  void sleepMs(int ms) override;
};

// A clock that moves only when told to. Its time of day is a fixed base plus the elapsed time.
class FakeClock : public Clock {
 public:
  explicit FakeClock(std::int64_t startMs = 1'000'000, int timeOfDayBaseSeconds = 12 * 3600)
      : now_(startMs), start_(startMs), todBase_(timeOfDayBaseSeconds) {}
  std::int64_t nowMs() const override { return now_; }
  std::string timeOfDay() const override;
  void sleepMs(int ms) override { advance(ms); }
  void advance(std::int64_t ms) { now_ += ms; }
  void setNow(std::int64_t ms) { now_ = ms; }

 private:
  std::int64_t now_;
  std::int64_t start_;
  int todBase_;
};

std::string FormatTimeOfDay(int secondsOfDay);

}  // namespace tavrin
