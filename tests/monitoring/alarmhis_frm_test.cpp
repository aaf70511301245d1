/*
 * Checks the alarm history window against the simulated amplifier. Each test builds a
 * HistoryWindow for one amplifier kind, raises and clears alarms on the simulator, opens the form
 * and runs one poll at a time through tick. It then compares the form's lines with strings built
 * by Line and EmptyLine, which copy the window's fixed column layout. The tests cover the number
 * of entries per kind, clearing through the first button, the streamed-waveform kind that reads no
 * times, the active flag, a failed read, and keeping the time column aligned when a name uses
 * two-byte characters.
 */
#include "monitoring/alarmhis_frm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "tests/monitoring/alarm_rig.h"

namespace tavrin {
namespace {
// The kind that streams its waveform.
constexpr int kStreamedWaveformKind = 4;

using test::AlarmRig;

const std::string kGap(12, ' ');

// resize pads short values with blanks and would cut longer ones, so every column is a fixed
// number of bytes. For example, Line(2, "AL.16", "Encoder error 1", "1234") gives "2", 12 blanks,
// "AL.16" plus 4 blanks, 8 blanks, the 15-character name plus 8 blanks, then "1234".
std::string Line(int k, const std::string& display, const std::string& name, const std::string& time) {
  std::string d = display, n = name;
  d.resize(9, ' ');
  n.resize(23, ' ');
  return std::to_string(k) + kGap + d + std::string(8, ' ') + n + time;
}

// An empty entry has no padded columns: the number and the gap are followed directly by "No
// alarm".
std::string EmptyLine(int k) { return std::to_string(k) + kGap + "No alarm"; }

// form is a QPointer, so it turns null if the window closes. open must be called before tick,
// because tick dereferences form.
struct HistoryWindow {
  explicit HistoryWindow(int kind) : rig(kind) {}
  alarmhis_frm* open() { return form = rig.show<alarmhis_frm>("alarmhis_frm"); }
  // Calls the timer slot directly instead of waiting for Timer1, then settles the rig so the work
  // the poll queued has run before the lines are read.
  void tick() {
    form->Timer1_Timer();
    rig.settle();
  }
  AlarmRig rig;
  QPointer<alarmhis_frm> form;
};

TEST(AlarmHistoryWindow, ClassicKindsListTenEntriesAndClearEmptiesThem) {
  HistoryWindow h(1);
  h.rig.amp->raiseAlarm("16");
  h.rig.amp->raiseAlarm("9C");
  h.rig.amp->raiseAlarm("32");
  h.rig.amp->clearAlarm();
  // The times are given in entry order and shown exactly as set, including -1 and 70000. The
  // entries run from the newest alarm to the oldest, so 32 is entry 0 and 16 is entry 2.
  h.rig.alarms().historyTimes = {-1, 70000, 1234};
  h.open();
  h.tick();
  std::vector<std::string> expected{Line(0, "AL.32", "Overcurrent", "-1"), Line(1, "AL9C", "", "70000"),
                                    Line(2, "AL.16", "Encoder error 1", "1234")};
  // A classic kind always fills ten rows, so entries 3 to 9 are empty lines.
  for (int k = 3; k <= 9; ++k) expected.push_back(EmptyLine(k));
  EXPECT_EQ(h.form->lines(), expected);
  // Codes and times are asked by their own numbers plus the entry, also after empty entries.
  EXPECT_EQ(h.rig.requestData("1201").back(), "29");
  EXPECT_EQ(h.rig.requestData("1202"), (std::vector<std::string>{"30", "31", "32"}));

  // Only the first confirmation is answered with Cancel. That click sends no 1203 request, while
  // the second click sends one, and both clicks show the same message.
  h.rig.boxes.answer(kButtonCancel);
  h.rig.click(h.form, "Command3D1(0)");
  EXPECT_TRUE(h.rig.requestData("1203").empty());
  h.rig.click(h.form, "Command3D1(0)");
  EXPECT_EQ(h.rig.messages(), (std::vector<std::string>{"0037", "0037"}));
  EXPECT_EQ(h.rig.requestData("1203"), std::vector<std::string>{"201EA5"});
  // After the clear, the next poll shows ten empty entries, and the list still holds ten rows.
  h.tick();
  expected.clear();
  for (int k = 0; k <= 9; ++k) expected.push_back(EmptyLine(k));
  EXPECT_EQ(h.form->lines(), expected);
  EXPECT_EQ(h.form->findChild<QListWidget*>("List1")->count(), 10);
}

TEST(AlarmHistoryWindow, OtherKindsListTheReportedCountAndAnEmptyHistoryKeepsPolling) {
  HistoryWindow h(5);
  h.rig.amp->raiseAlarm("31");
  h.rig.amp->clearAlarm();
  h.open();
  h.tick();
  EXPECT_EQ(h.form->lines(), std::vector<std::string>{Line(0, "E.31", "Overspeed", "1200")});
  // Unlike kind 1, this clear shows a single message. Two later polls of the empty history leave
  // the list empty, while the window stays open and Timer1 keeps running.
  h.rig.click(h.form, "Command3D1(0)");
  h.tick();
  h.tick();
  EXPECT_TRUE(h.form->lines().empty());
  EXPECT_TRUE(h.rig.isOpen("alarmhis_frm"));
  EXPECT_TRUE(h.rig.find<QTimer>(h.form, "Timer1")->isActive());
  EXPECT_EQ(h.rig.messages(), std::vector<std::string>{"0037"});
}

TEST(AlarmHistoryWindow, StreamKindReadsNoTimes) {
  HistoryWindow h(kStreamedWaveformKind);
  h.rig.amp->raiseAlarm("50");
  h.rig.amp->clearAlarm();
  h.open();
  // This kind disables the time heading Panel3D2(3) but leaves the name heading enabled. Its line
  // has an empty time column and sends no 1202 requests.
  EXPECT_FALSE(h.rig.find<QLabel>(h.form, "Panel3D2(3)")->isEnabled());
  EXPECT_TRUE(h.rig.find<QLabel>(h.form, "Panel3D2(2)")->isEnabled());
  h.tick();
  EXPECT_EQ(h.form->lines(), std::vector<std::string>{Line(0, "E.50", "Overload", "")});
  EXPECT_TRUE(h.rig.requestData("1202").empty());
}

TEST(AlarmHistoryWindow, ActiveFlagFollowsActivationAndAFailedReadCloses) {
  HistoryWindow h(1);
  h.open();
  EXPECT_EQ(h.rig.app->alarm.AlarmWindowActive, 1);
  h.rig.activateOther();
  EXPECT_EQ(h.rig.app->alarm.AlarmWindowActive, 0);
  // AlarmWindowActive drops to 0 when another window is activated, but polling still fills all ten
  // rows.
  h.tick();  // the poll goes on while another window is active
  EXPECT_EQ(h.form->lines().size(), 10u);
  // Showing the same name again reactivates the existing form, which sets the flag back to 1.
  h.rig.show<alarmhis_frm>("alarmhis_frm");
  EXPECT_EQ(h.rig.app->alarm.AlarmWindowActive, 1);
  h.rig.amp->injectFault(ampsim::Fault::Silence, 10);
  // A read that gets no answer shows message 0001 once, closes the window and clears the active
  // flag.
  h.tick();
  EXPECT_EQ(h.rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_FALSE(h.rig.isOpen("alarmhis_frm"));
  EXPECT_EQ(h.rig.app->alarm.AlarmWindowActive, 0);
}

// The lines are columns made of blanks counted in bytes; a Japanese name (two bytes a
// character) must not push the time out of its column or away from its heading.
TEST(AlarmHistoryWindow, TimesLineUpUnderTheirHeadingWhateverTheNames) {
  HistoryWindow h(1);
  {
    // The name of alarm 16 in Japanese, as installations carry it.
    std::string messages = test::ReadFile(h.rig.file("alarm1.dat"));
    // The name field of a record starts 14 bytes after the code and is 23 bytes wide. Replacing
    // exactly 23 bytes keeps every later record at the same offset.
    const std::size_t record = messages.find("16 ");
    ASSERT_NE(record, std::string::npos);
    std::string name = "\x83\x47\x83\x93\x83\x52\x81\x5B\x83\x5F\x92\xCA\x90\x4D\x88\xD9\x8F\xED";  // エンコーダ通信異常
    // The padding is counted in bytes, so the two-byte name fills the same byte width as any other
    // name.
    name.resize(23, ' ');
    messages.replace(record + 14, 23, name);
    test::WriteFile(h.rig.file("alarm1.dat"), messages);
  }
  h.rig.amp->raiseAlarm("16");
  h.rig.amp->raiseAlarm("32");
  h.rig.amp->clearAlarm();
  h.rig.alarms().historyTimes = {15100, 15000};
  h.open();
  // Widens the form so a whole line fits and the pixel positions are not cut off.
  h.form->resize(700, 400);
  h.tick();
  auto* list = h.form->findChild<QListWidget*>("List1");
  ASSERT_EQ(list->count(), 10);
  const QFontMetrics metrics(list->font());
  std::vector<int> timeLefts;
  for (int row : {0, 1}) {
    const QString text = list->item(row)->text();
    // The time is the text after the last blank, so timeAt is the index of its first character.
    const int timeAt = text.lastIndexOf(QLatin1Char(' ')) + 1;
    const QRect cell = list->visualItemRect(list->item(row));
    // The left edge of the time in form coordinates is the row cell's left edge mapped to the
    // form, plus the pixel width of the text before the time.
    timeLefts.push_back(list->viewport()->mapTo(h.form, cell.topLeft()).x() + metrics.horizontalAdvance(text.left(timeAt)));
  }
  // The bytes read from alarm1.dat appear in the list decoded as the same characters written in
  // UTF-8.
  EXPECT_TRUE(list->item(1)->text().contains(QString::fromUtf8("エンコーダ通信異常")));
  EXPECT_EQ(timeLefts[0], timeLefts[1]);
  auto* heading = h.form->findChild<QLabel*>("Panel3D2(3)");
  // Allows 8 pixels of difference between the time column and its heading's left edge.
  EXPECT_NEAR(heading->mapTo(h.form, QPoint(0, 0)).x(), timeLefts[0], 8);
}

}  // namespace
}  // namespace tavrin
