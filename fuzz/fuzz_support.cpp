// What the fuzz targets need of the test rig besides rig.cpp: the rigs' check that the
// amplifier is at rest once every window has closed belongs to the tests; a fuzz input that
// leaves the amplifier running is no fault of the reader under test.
#include "tests/support/rig.h"

namespace tavrin::test {

void Rig::expectAtRest() const {}

}  // namespace tavrin::test
