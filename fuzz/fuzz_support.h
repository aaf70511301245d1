#pragma once
// What the fuzz targets share: a headless Qt application made once, the sanitizer options,
// and the clean-up of what the test rig's fakes record, so that a long run stays small.
//
// Each target is one .cpp file that includes this header once.

#include <fuzzer/FuzzedDataProvider.h>

#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/rig.h"
#include "tools/ampsim/amplifier.h"

// The rigs and windows live for the whole run, and Qt keeps process-lifetime allocations:
// leak checks would only report those.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace tavrin::fuzz {

// The application every target needs (fonts, images, widgets); never destroyed, so that it
// cannot outlive Qt's own globals at exit.
inline void StartQt() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TZ", "UTC", 0);
  static int argc = 1;
  static char name[] = "tavrin_fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Forgets the boxes shown, the frames written and the requests the amplifier logged.
inline void Forget(test::Rig& rig) {
  rig.boxes.clear();
  rig.boxes.answers.clear();
  rig.port.writes.clear();
  if (rig.amp) rig.amp->log.clear();
}

// The rest of the input as bytes.
inline std::string Rest(FuzzedDataProvider& in) { return in.ConsumeRemainingBytesAsString(); }

}  // namespace tavrin::fuzz
