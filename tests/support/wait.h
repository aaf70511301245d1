#pragma once
// Waiting on real time. A test whose port or clock is real waits for the thing it checks,
// never for a fixed span: on an idle machine it goes on at once, on a loaded one it is only
// slower.

#include <functional>

namespace tavrin::test {

// How long such a wait may last before the test gives up: ample for a machine loaded far
// beyond its cores, and well inside the per-test timeout.
inline constexpr int kPatienceMs = 10'000;

// Turns the event loop (timers, port watchers, queued calls) until done() holds or timeoutMs
// of real time have passed. Returns whether done() held.
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs = kPatienceMs);

// The same without turning the event loop, for what another thread or the system brings
// about while nothing queued for the event loop may run yet.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kPatienceMs);

}  // namespace tavrin::test
