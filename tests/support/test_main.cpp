// The main() of every test executable: a headless QApplication around GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "core/child_window.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }

// Qt, fontconfig and the platform plugins keep process-lifetime allocations.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libQt6Core\n"
         "leak:libQt6Gui\n"
         "leak:libQt6Widgets\n"
         "leak:libQt6PrintSupport\n"
         "leak:libfontconfig\n"
         "leak:libfreetype\n"
         "leak:libglib\n"
         "leak:libdbus\n"
         "leak:libqoffscreen\n"
         "leak:libcups\n";
}

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("TZ", "UTC", 0);
  tavrin::ToolApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
