/*
 * Drives the alarm window through a simulated amplifier and alarm message files. Each tick polls
 * the alarm slots and fills each slot's display code, name and message text, plus the alarm time.
 * Command3D1 buttons reset the alarm or close the window. The tests also cover the parameter-error
 * lists, load and run-time failures that close the window, and the activation flag that decides
 * whether a new alarm is announced.
 */
#include "monitoring/alarm_frm.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QTimer>

#include "platform/data_files.h"
#include "tests/monitoring/alarm_rig.h"
#include "tests/monitoring/tick_inside_box.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::AlarmRig;

const std::string kHeading = "These parameters are out of range:\r\n";

// tick runs one timer tick and then settles, so boxes and closes queued by the tick take effect.
// form is a QPointer, so it reads null once the window has closed.
class AlarmWindowTest : public ::testing::Test {
 protected:
  alarm_frm* open() {
    form = rig.show<alarm_frm>("alarm_frm");
    return form;
  }
  void tick() {
    form->Timer1_Timer();
    rig.settle();
  }
  std::string label(const char* name) { return rig.text(form, name); }
  AlarmRig rig{1};
  QPointer<alarm_frm> form;
};

TEST_F(AlarmWindowTest, EmptySlotsShowTheNoAlarmText) {
  open();
  tick();
  for (const char* code : {"Panel3D2(0)", "Panel3D4(0)"}) EXPECT_EQ(label(code), "No alarm") << code;
  for (const char* name : {"Panel3D2(1)", "Panel3D4(1)", "Panel3D5"}) EXPECT_EQ(label(name), "") << name;
  EXPECT_EQ(form->messageText(0), "");
  EXPECT_EQ(form->messageText(1), "");
  EXPECT_TRUE(rig.messages().empty());
}

// The display code is padded to 9 characters and the name to 23.
TEST_F(AlarmWindowTest, ShowsARaisedAlarmAndClearsItWithReset) {
  open();
  rig.amp->raiseAlarm("16");
  rig.alarms().secondSlot = "50";
  tick();
  EXPECT_EQ(label("Panel3D2(0)"), "AL.16    ");
  EXPECT_EQ(label("Panel3D2(1)"), "Encoder error 1        ");
  EXPECT_EQ(form->messageText(0), "No data came from the encoder.\r\nCheck the encoder cable and its connector.\r\n");
  EXPECT_EQ(label("Panel3D4(0)"), "AL.50    ");
  EXPECT_EQ(form->messageText(1),
            "The load exceeded the overload curve.\r\nReduce the load or the duty cycle,\r\nor choose a larger motor.\r\n");
  // The window is active: the reply check recorded the time but announced nothing.
  EXPECT_FALSE(rig.app->alarm.AlarmTime.empty());
  EXPECT_EQ(label("Panel3D5"), rig.app->alarm.AlarmTime);
  EXPECT_TRUE(rig.messages().empty());

  rig.boxes.answer(kButtonCancel);
  // Both reset clicks ask with message 0038. The first is answered Cancel and sends nothing. The
  // second sends 1003 with 001EA5 and clears the alarm, after which both slots read No alarm and
  // the time is empty.
  rig.click(form, "Command3D1(0)");
  EXPECT_TRUE(rig.amp->alarmRaised());
  EXPECT_TRUE(rig.requestData("1003").empty());

  rig.click(form, "Command3D1(0)");
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0038", "0038"}));
  EXPECT_EQ(rig.requestData("1003"), std::vector<std::string>{"001EA5"});
  EXPECT_FALSE(rig.amp->alarmRaised());
  tick();
  EXPECT_EQ(label("Panel3D2(0)"), "No alarm");
  EXPECT_EQ(label("Panel3D4(0)"), "No alarm");
  EXPECT_EQ(label("Panel3D5"), "");
  EXPECT_TRUE(rig.isOpen("alarm_frm"));
}

// An alarm number missing from the message file gives AL plus the number, without a dot, padded to
// 9. The name is 23 blanks and the text is one empty line.
TEST_F(AlarmWindowTest, UnknownAlarmNumberFallsBackToALAndTheNumber) {
  open();
  rig.amp->raiseAlarm("9C");
  tick();
  EXPECT_EQ(label("Panel3D2(0)"), "AL9C     ");
  EXPECT_EQ(label("Panel3D2(1)"), std::string(23, ' '));
  EXPECT_EQ(form->messageText(0), "\r\n");
}

TEST_F(AlarmWindowTest, ClassicParameterErrorListSkipsWhatIsNoParameter) {
  using Item = std::array<std::string, 4>;
  const std::string none(12, ' ');
  // Slot 1 gets sixteen rows of four 12-character items. Here only the Pr, Ps and Sp items
  // followed by a decimal number are listed. xx.9, Pr.d5, the item with a non-ASCII byte and the
  // blank items are skipped.
  auto& slot1 = rig.alarms().paramErrors[0];
  slot1.push_back(Item{" Pr.05      ", " Ps123      ", " Sp.3       ", " xx.9       "});
  slot1.push_back(Item{" Pr.d5      ", std::string(" Pr.\xC3") + "7      ", " Pr.12      ", none});
  for (int c = 3; c <= 16; ++c) slot1.push_back(Item{none, none, none, none});
  rig.alarms().paramErrors[1].push_back(Item{" Sp.7       ", none, none, none});
  rig.amp->raiseAlarm("37");
  rig.alarms().secondSlot = "37";
  open();
  tick();
  EXPECT_EQ(label("Panel3D2(0)"), "AL.37    ");
  EXPECT_EQ(form->messageText(0), kHeading +
                                       "  Parameter Pr05\r\n"
                                       "  Position parameter Ps123\r\n"
                                       "  Special parameter Sp3\r\n"
                                       "  Parameter Pr12\r\n");
  EXPECT_EQ(form->messageText(1), kHeading + "  Special parameter Sp7\r\n");
  // Entry number in hex without leading zeros, then the sub-index.
  std::vector<std::string> items = rig.requestData("1005");
  // One 1005 request per item, 16 rows x 4 = 64. Row 1 item 1 is 11, row 10 item 3 is A3, and row
  // 16 item 1 is 101.
  ASSERT_EQ(items.size(), 64u);
  EXPECT_EQ(items[0], "11");
  EXPECT_EQ(items[(10 - 1) * 4 + 2], "A3");
  EXPECT_EQ(items[(16 - 1) * 4], "101");
}

// An alarm 37 with no entries shows the heading alone. Over two ticks it brings neither a message
// nor a stopped timer.
TEST_F(AlarmWindowTest, ParameterErrorWithoutEntriesShowsTheHeadingAndKeepsPolling) {
  rig.amp->raiseAlarm("37");
  open();
  tick();
  tick();
  EXPECT_EQ(form->messageText(0), kHeading);
  EXPECT_TRUE(rig.isOpen("alarm_frm"));
  EXPECT_TRUE(rig.find<QTimer>(form, "Timer1")->isActive());
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(AlarmWindowTest, FifthLineInTheParameterErrorRecordIsARunTimeFailure) {
  // The alarm 37 record asks for five lines and supplies them as heading plus four continuations.
  // Reading it fails with 0039, detail 9, and the window closes.
  test::WriteFile(rig.file("alarm1.dat"), test::AlarmRecord("37", " 5", "AL.37", "Parameter error", "Heading") +
                                              test::ContinuationRecord("A") + test::ContinuationRecord("B") +
                                              test::ContinuationRecord("C") + test::ContinuationRecord("D"));
  rig.amp->raiseAlarm("37");
  open();
  // A tick arriving while the failure is shown starts no refresh of its own.
  test::TickInsideFirstBox nested(rig.boxes, *rig.amp, [&] { form->Timer1_Timer(); });
  tick();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  EXPECT_EQ(nested.requests, 0);
  EXPECT_FALSE(rig.isOpen("alarm_frm"));
}

TEST_F(AlarmWindowTest, FailedExchangeStopsThePollAndClosesTheWindow) {
  open();
  tick();
  // The amplifier stays silent for the next 10 exchanges, so the second tick fails with 0001 and
  // closes the window.
  rig.amp->injectFault(ampsim::Fault::Silence, 10);
  tick();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_FALSE(rig.isOpen("alarm_frm"));
}

// While the window is active, a new alarm is only shown. After another window is activated, the
// flag is 0, a tick without an alarm empties the time, and the next alarm is announced with 0004
// and its number as detail. Reactivating sets the flag back to 1, and Command3D1(1) closes the
// window and clears it.
TEST_F(AlarmWindowTest, ActiveFlagFollowsActivationAndDecidesTheAnnouncement) {
  open();
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 1);
  rig.amp->raiseAlarm("31");
  tick();
  EXPECT_TRUE(rig.messages().empty());

  // Open but not active: the poll goes on and the reply check announces a new alarm.
  rig.activateOther();
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 0);
  rig.amp->clearAlarm();
  tick();
  EXPECT_TRUE(rig.app->alarm.AlarmTime.empty());
  rig.amp->raiseAlarm("32");
  tick();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0004"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "32");
  EXPECT_EQ(label("Panel3D2(0)"), "AL.32    ");

  rig.show<alarm_frm>("alarm_frm");
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 1);
  rig.click(form, "Command3D1(1)");
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 0);
  EXPECT_FALSE(rig.isOpen("alarm_frm"));
}

// Without alarmmsg.idx the window fails while opening, with 0039 and detail 53.
TEST_F(AlarmWindowTest, MissingIndexFailsTheLoad) {
  std::remove(rig.file("alarmmsg.idx").c_str());
  open();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_FALSE(rig.isOpen("alarm_frm"));
}

// Without alarm1.dat the fallback AL16 is shown, no message appears and the file is not created.
TEST_F(AlarmWindowTest, MissingMessageFileShowsTheFallbackAndCreatesNothing) {
  std::remove(rig.file("alarm1.dat").c_str());
  rig.amp->raiseAlarm("16");
  open();
  tick();
  EXPECT_EQ(label("Panel3D2(0)"), "AL16     ");
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_FALSE(FileExists(rig.file("alarm1.dat")));
}

// Kinds outside the classic ones: one slot, and the newer parameter-error lists.
struct NewerKindCase {
  int kind;
  std::string list;
};
class NewerKindAlarmTest : public ::testing::TestWithParam<NewerKindCase> {};
// Kinds 5, 7, 11 and 13 have one slot: the second frame and its caption are disabled, no 1002
// request is sent and the second label stays empty. The code begins with E. and the list names
// each faulty parameter, -1 included. Only kinds 7 and 11 add the flagged ones, with flags 0x81
// and 0x06 giving the texts in kFlagged.
TEST_P(NewerKindAlarmTest, OneSlotAndTheNewerParameterErrorList) {
  AlarmRig rig(GetParam().kind);
  rig.alarms().faultyParameters = {5, -1};
  rig.alarms().flaggedParameters = {{12, 0x81}, {200, 0x06}};
  rig.amp->raiseAlarm("37");
  auto* form = rig.show<alarm_frm>("alarm_frm");
  EXPECT_FALSE(rig.find<QGroupBox>(form, "Frame3D2")->isEnabled());
  EXPECT_FALSE(rig.find<QLabel>(form, "Panel3D3(0)")->isEnabled());
  form->Timer1_Timer();
  EXPECT_EQ(rig.text(form, "Panel3D2(0)"), "E.37     ");
  EXPECT_EQ(rig.text(form, "Panel3D4(0)"), "");
  EXPECT_TRUE(rig.requestData("1002").empty());
  EXPECT_EQ(form->messageText(0), kHeading + "  Parameter No.5\r\n  Parameter No.-1\r\n" + GetParam().list);
  EXPECT_TRUE(rig.messages().empty());
}
const std::string kFlagged =
    "  Flagged parameter No.12 Out of range  \r\n  Flagged parameter No.200 Not writable Conflict \r\n";
INSTANTIATE_TEST_SUITE_P(Kinds, NewerKindAlarmTest,
                         ::testing::Values(NewerKindCase{5, ""}, NewerKindCase{7, kFlagged}, NewerKindCase{11, kFlagged},
                                           NewerKindCase{13, ""}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
