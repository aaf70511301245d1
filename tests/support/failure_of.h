#pragma once
// The number of the run-time failure that a piece of code throws, 0 when it returns.
#include <functional>

#include "platform/failure.h"

namespace tavrin::test {

inline int FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeFailure& e) {
    return e.number();
  }
  return 0;
}

}  // namespace tavrin::test
