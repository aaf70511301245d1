/*
 * Runs the real clock on the standard steady clock, local time and a thread sleep; both clocks
 * print their time of day through FormatTimeOfDay.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace tavrin {

std::string FormatTimeOfDay(int secondsOfDay) {
  // Folds any count, negative or past midnight, into 0..86399, so -1 shows as "23:59:59".
  secondsOfDay = ((secondsOfDay % 86400) + 86400) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", secondsOfDay / 3600, secondsOfDay / 60 % 60,
                secondsOfDay % 60);
  return buf;
}

std::int64_t SteadyClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string SteadyClock::timeOfDay() const {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return FormatTimeOfDay(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

void SteadyClock::sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string FakeClock::timeOfDay() const {
  // With the default base of 43200 and 90,000 ms elapsed, this shows "12:01:30".
  return FormatTimeOfDay(todBase_ + static_cast<int>((now_ - start_) / 1000 % 86400));
}

}  // namespace tavrin
