/*
 * Tests the setting-value window: the static choice of one of three band pictures for a value, and
 * the poll that reads key 1501 and shows the value with its unit suffix. Also covered are the
 * picture kept while negative values arrive, the Help menu (top menu 9) disabled only while the
 * window is active, and closing after a failed exchange. The fixture opens the window through
 * open(). tick sets the simulated value, runs one poll directly and returns the label text.
 */
#include "monitoring/setting_frm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "monitoring/monidsp_frm.h"
#include "platform/metafile.h"
#include "tests/monitoring/monitor_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::MonitorRig;

struct BandCase {
  std::int32_t value;
  const char* picture;
};
class SettingBand : public ::testing::TestWithParam<BandCase> {};
// The bands are 0 to 9, 10 to 99, and 100 and up; a negative value names no picture.
TEST_P(SettingBand, PictureOfTheValuesBand) {
  EXPECT_EQ(setting_frm::PictureFor(GetParam().value), GetParam().picture);
}
INSTANTIATE_TEST_SUITE_P(Cases, SettingBand,
                         ::testing::Values(BandCase{0, "setting1.wmf"}, BandCase{9, "setting1.wmf"},
                                           BandCase{10, "setting2.wmf"}, BandCase{99, "setting2.wmf"},
                                           BandCase{100, "setting3.wmf"}, BandCase{32768, "setting3.wmf"},
                                           BandCase{-1, ""}),
                         test::CaseName());

class SettingValue : public ::testing::Test {
 protected:
  // w is a QPointer, so it becomes null once the closed window is actually deleted, which the
  // close tests check after flush.
  SettingValue() : rig(5) {}
  void open() {
    w = rig.show<setting_frm>("setting_frm");
    ASSERT_TRUE(w);
    image = w->findChild<MetafileView*>("Image1");
    ASSERT_NE(image, nullptr);
  }
  std::string tick(std::int32_t value) {
    rig.model().settingValue = value;
    w->Timer1_Timer();
    return rig.text<QLabel>(w, "Panel3D2");
  }
  MonitorRig rig;
  QPointer<setting_frm> w;
  MetafileView* image = nullptr;
};

TEST_F(SettingValue, PollShowsValueAndBandPictureAndKeepsItBelowZero) {
  open();
  EXPECT_EQ(w->windowTitle().toStdString(), "Setting Value");
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 50);
  // Opening sends nothing; the first request comes from the first poll.
  EXPECT_TRUE(rig.amp->log.empty());

  EXPECT_EQ(tick(-1), "-1  (setting)");
  EXPECT_EQ(image->file(), "");  // no picture before the first value of 0 or more
  EXPECT_EQ(rig.amp->log.back().key, "1501");
  tick(7);
  EXPECT_EQ(image->file(), rig.file("setting1.wmf"));
  EXPECT_TRUE(image->hasPicture());
  EXPECT_EQ(tick(-1), "-1  (setting)");
  EXPECT_EQ(image->file(), rig.file("setting1.wmf"));
  tick(42);
  EXPECT_EQ(image->file(), rig.file("setting2.wmf"));
  // Values beyond 16 bits stay positive.
  EXPECT_EQ(tick(0x8000), "32768  (setting)");
  EXPECT_EQ(image->file(), rig.file("setting3.wmf"));
  EXPECT_EQ(tick(70000), "70000  (setting)");
  // The stored value is the full 32-bit number, not the 16-bit remainder.
  EXPECT_EQ(w->currentValue(), 70000);
}

// The file name is still set when the picture is missing, but nothing is loaded and no message box
// appears.
TEST_F(SettingValue, MissingPictureLeavesAnEmptyPictureArea) {
  std::remove(rig.file("setting2.wmf").c_str());
  open();
  tick(50);
  EXPECT_EQ(image->file(), rig.file("setting2.wmf"));
  EXPECT_FALSE(image->hasPicture());
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_FALSE(w->grab().isNull());  // painting an empty picture is harmless
}

TEST_F(SettingValue, HelpMenuIsDisabledExactlyWhileActive) {
  open();
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));
  rig.show<monidsp_frm>("monidsp_frm");
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
  rig.show<setting_frm>("setting_frm");
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));
  EXPECT_TRUE(w->Timer1->isActive());
  rig.find<QPushButton>(w, "Command3D1")->click();
  // flush runs the deferred deletion; without it w would still point at the closed window.
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

TEST_F(SettingValue, FailedExchangeStopsThePollAndCloses) {
  open();
  // Three error-letter replies make the next single poll fail, which stops the timer before the
  // message is shown.
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  w->Timer1_Timer();
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

}  // namespace
}  // namespace tavrin
