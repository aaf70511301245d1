#pragma once
// Screenshots of windows as a user sees them. The images go to $TAVRIN_SCREENSHOT_DIR when it
// is set (run under a real display to look at them), else to the given temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <string>

namespace tavrin::test {

inline std::string ScreenshotDir(const std::string& fallback) {
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  return dir ? std::string(dir) + "/" : fallback;
}

inline void SaveScreenshot(QWidget* window, const std::string& path) {
  QApplication::processEvents();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull()) << path;
  EXPECT_GT(shot.width(), 200) << path;
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

}  // namespace tavrin::test
