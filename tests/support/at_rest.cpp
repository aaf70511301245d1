// The rigs' check that the amplifier is at rest, apart from rig.cpp, which the fuzz targets
// also build on without the test framework.
#include <gtest/gtest.h>

#include "tests/support/rig.h"

namespace tavrin::test {

void Rig::expectAtRest() const {
  if (restExpected) {
    EXPECT_EQ(amp->unrest(), "") << "the amplifier is left running after every window has closed";
  }
}

}  // namespace tavrin::test
