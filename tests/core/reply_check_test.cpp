#include "core/reply_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

#include "core/app.h"
#include "core/child_window.h"
#include "core/command_table.h"
#include "core/serial_link.h"
#include "platform/message_boxes.h"
#include "tests/support/cases.h"
#include "tests/support/pty_link.h"
#include "tests/support/rig.h"
#include "tools/ampsim/connect.h"

namespace tavrin {
namespace {

using ampsim::Fault;
using ampsim::Reply;
using test::Rig;

const std::string kStxText(1, kSTX);
// A script entry that lets the simulated amplifier answer the frame.
const std::string kAmp = "<amplifier>";

// A whole reply frame whose checksum is wrong.
std::string BadFrame(char letter, const std::string& data) {
  std::string f = ReplyFrame("", letter, data);
  f.back() = f.back() == '0' ? '1' : '0';
  return f;
}

// Answers the request frames written to the port in turn from the script: the bytes of an
// entry arrive at once ("" is a silence), kAmp hands the frame to the simulated amplifier.
// Frames beyond the script go to the amplifier.
void ScriptLine(Rig& rig, std::vector<std::string> script) {
  auto left = std::make_shared<std::deque<std::string>>(script.begin(), script.end());
  rig.port.peer = [&rig, left](const std::string& bytes) {
    std::string answer;
    if (bytes.empty() || bytes[0] != kSOH || left->empty()) {
      answer = rig.amp->receive(bytes);
    } else {
      std::string entry = left->front();
      left->pop_front();
      answer = entry == kAmp ? rig.amp->receive(bytes) : entry;
    }
    if (!answer.empty()) rig.port.deliver(answer);
  };
}

struct Shown {
  std::string code, detail;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << s.code << "/" << s.detail; }

// A rig whose amplifier answers command "05" with the letter `letter` and four data digits.
class ReplyCheckTest : public ::testing::Test {
 protected:
  explicit ReplyCheckTest(int kind = 1, int station = 0) : rig(kind, station) { answer(); }
  void answer() {
    rig.amp->onCommand("05", [this](ampsim::Amplifier& a, const ampsim::Request&) {
      Reply r = Reply::Data("1234");
      if (letter) r.letter = letter;
      else r.letter = a.alarmRaised() ? 'a' : 'A';
      return r;
    });
  }
  // SendRequest, ReceiveReply and CheckReply; the check's result.
  int exchange(int expected = 9) {
    rig.app->link().SendRequest("05", "0A");
    std::string reply = rig.app->link().ReceiveReply(expected);
    return CheckReply(*rig.app, reply);
  }
  std::vector<Shown> shown() const {
    std::vector<Shown> s;
    for (const auto& b : rig.boxes.shown) s.push_back({b.code, b.detail});
    return s;
  }
  int alarmReads() const {
    int n = 0;
    for (const auto& r : rig.amp->log) n += r.key == "1001";
    return n;
  }
  AlarmState& alarm() { return rig.app->alarm; }
  // The notice in the "given" state, with a time that no reply of the test produces.
  void given() {
    alarm().AlarmSeen = 1;
    alarm().AlarmTime = "08:00:00";
  }

  Rig rig;
  char letter = 0;  // 0: "A", or "a" while an alarm is raised
};

// ---- status letters ----

struct LetterCase {
  char letter;
  int result;
  std::vector<Shown> armed;  // the messages when the notice is armed
};

class LetterTest : public ReplyCheckTest, public ::testing::WithParamInterface<LetterCase> {};

TEST_P(LetterTest, ResultMessagesAndAlarmNoticeFromArmedAndGiven) {
  const LetterCase& c = GetParam();
  const bool alarmLetter = c.letter >= 'a' && c.letter <= 'f';
  rig.amp->raiseAlarm("37");
  letter = c.letter;

  // Armed: an alarm letter is an onset, which reads and announces the alarm.
  const std::string now = rig.clock.timeOfDay();
  EXPECT_EQ(exchange(), c.result);
  EXPECT_EQ(shown(), c.armed);
  EXPECT_EQ(alarmReads(), alarmLetter ? 1 : 0);
  EXPECT_EQ(alarm().AlarmSeen, alarmLetter ? 1 : 0);
  EXPECT_EQ(alarm().AlarmTime, alarmLetter ? now : "");

  // Given: an alarm letter changes nothing more; any other letter re-arms the notice.
  given();
  rig.boxes.clear();
  EXPECT_EQ(exchange(), c.result);
  std::vector<Shown> errorsOnly;
  for (const auto& s : c.armed)
    if (s.code != "0004") errorsOnly.push_back(s);
  EXPECT_EQ(shown(), errorsOnly);
  EXPECT_EQ(alarmReads(), alarmLetter ? 1 : 0);
  EXPECT_EQ(alarm().AlarmSeen, alarmLetter ? 1 : 0);
  EXPECT_EQ(alarm().AlarmTime, alarmLetter ? "08:00:00" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Letters, LetterTest,
    ::testing::Values(LetterCase{'A', 0, {}}, LetterCase{'J', 0, {}}, LetterCase{'j', 0, {}},
                      LetterCase{'a', 0, {{"0004", "37"}}}, LetterCase{'B', 1, {{"0002", "001"}}},
                      LetterCase{'C', 1, {{"0002", "002"}}}, LetterCase{'D', 1, {{"0002", "003"}}},
                      LetterCase{'E', 1, {{"0002", "004"}}}, LetterCase{'F', 1, {{"0002", "005"}}},
                      LetterCase{'b', 1, {{"0002", "001"}, {"0004", "37"}}},
                      LetterCase{'c', 1, {{"0002", "002"}, {"0004", "37"}}},
                      LetterCase{'f', 1, {{"0002", "005"}, {"0004", "37"}}},
                      LetterCase{'G', 1, {{"0002", ""}}}, LetterCase{'g', 1, {{"0002", ""}}},
                      LetterCase{'Z', 1, {{"0002", ""}}}),
    test::CaseName());

// ---- the alarm notice ----

TEST_F(ReplyCheckTest, AlarmSequenceAnnouncesAtTheFirstAndFourthReplyOnly) {
  rig.amp->raiseAlarm("37");
  const std::string onset = rig.clock.timeOfDay();
  EXPECT_EQ(exchange(), 0);  // a
  rig.clock.advance(5000);
  EXPECT_EQ(exchange(), 0);  // a
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0004", "37"}}));
  EXPECT_EQ(alarm().AlarmTime, onset);  // the time of the onset, not of the later reply

  rig.amp->clearAlarm();
  EXPECT_EQ(exchange(), 0);  // A
  EXPECT_EQ(alarm().AlarmSeen, 0);
  EXPECT_EQ(alarm().AlarmTime, "");

  rig.clock.advance(5000);
  rig.amp->raiseAlarm("52");
  EXPECT_EQ(exchange(), 0);  // a
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0004", "37"}, {"0004", "52"}}));
  EXPECT_EQ(alarm().AlarmTime, rig.clock.timeOfDay());
  EXPECT_NE(alarm().AlarmTime, onset);
  EXPECT_EQ(alarmReads(), 2);
}

struct QuietOnsetCase {
  int alarmWindowActive;
  const char* code;
  int alarmReads;
};

class QuietOnsetTest : public ReplyCheckTest, public ::testing::WithParamInterface<QuietOnsetCase> {};

// An active alarm window, or the code "FF", records the onset without a message.
TEST_P(QuietOnsetTest, OnsetIsRecordedWithoutAMessage) {
  const QuietOnsetCase& c = GetParam();
  alarm().AlarmWindowActive = c.alarmWindowActive;
  rig.amp->raiseAlarm(c.code);
  const std::string now = rig.clock.timeOfDay();
  EXPECT_EQ(exchange(), 0);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(alarmReads(), c.alarmReads);
  EXPECT_EQ(alarm().AlarmSeen, 1);
  EXPECT_EQ(alarm().AlarmTime, now);
}

INSTANTIATE_TEST_SUITE_P(Onsets, QuietOnsetTest,
                         ::testing::Values(QuietOnsetCase{1, "37", 0}, QuietOnsetCase{0, "FF", 1}),
                         test::CaseName());

// The alarm read is accepted only as a good, whole reply with an accepted letter; otherwise
// "0001" is shown and the notice stays armed, so the next alarm reply tries again.
struct AlarmReadCase {
  std::vector<std::string> alarmReadAnswers;
};

class AlarmReadFailureTest : public ReplyCheckTest, public ::testing::WithParamInterface<AlarmReadCase> {};

TEST_P(AlarmReadFailureTest, ShowsNoReplyAndKeepsTheNoticeArmed) {
  rig.amp->raiseAlarm("37");
  std::vector<std::string> script{kAmp};
  for (const auto& a : GetParam().alarmReadAnswers) script.push_back(a);
  ScriptLine(rig, script);

  const std::string onset = rig.clock.timeOfDay();
  EXPECT_EQ(exchange(), 1);
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0001", ""}}));
  EXPECT_EQ(alarm().AlarmSeen, 0);
  EXPECT_EQ(alarm().AlarmTime, onset);  // kept from the onset

  rig.boxes.clear();
  EXPECT_EQ(exchange(), 0);  // the amplifier answers the alarm read now
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0004", "37"}}));
  EXPECT_EQ(alarm().AlarmSeen, 1);
}

INSTANTIATE_TEST_SUITE_P(
    AlarmReads, AlarmReadFailureTest,
    ::testing::Values(AlarmReadCase{{"", ""}},                                                  // no reply
                      AlarmReadCase{{BadFrame('A', "0037"), BadFrame('A', "0037"), BadFrame('A', "0037")}},  // "Err"
                      AlarmReadCase{{kStxText + "B", kStxText + "B", kStxText + "B"}},          // error letter
                      AlarmReadCase{{kStxText + "c", kStxText + "c", kStxText + "c"}},          // error and alarm
                      AlarmReadCase{{BadFrame('a', "0037"), kStxText + "a00"}},                 // cut short
                      AlarmReadCase{{BadFrame('a', "0037"), ReplyFrame("", 'a', "")}}),         // too short a frame
    test::CaseName());

// ---- replies that carry nothing usable: the alarm notice is left as it was ----

struct UnusableCase {
  std::vector<std::string> answers;
  int expected;
};

class UnusableReplyTest : public ReplyCheckTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableReplyTest, ShowsCommunicationErrorAndLeavesTheNoticeAlone) {
  const UnusableCase& c = GetParam();
  for (bool wasGiven : {false, true}) {
    if (wasGiven) given();
    rig.boxes.clear();
    const AlarmState before = alarm();
    ScriptLine(rig, c.answers);
    EXPECT_EQ(exchange(c.expected), 1);
    EXPECT_EQ(shown(), (std::vector<Shown>{{"0002", ""}})) << "given " << wasGiven;
    EXPECT_EQ(alarm().AlarmSeen, before.AlarmSeen);
    EXPECT_EQ(alarm().AlarmTime, before.AlarmTime);
    EXPECT_EQ(alarmReads(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Unusable, UnusableReplyTest,
    ::testing::Values(
        UnusableCase{{BadFrame('A', "1234"), BadFrame('A', "1234"), BadFrame('A', "1234")}, 9},  // "Err"
        UnusableCase{{BadFrame('A', "1234"), kStxText}, 9},                                     // one character
        UnusableCase{{BadFrame('A', "1234"), "x"}, 9},                                          // one stray character
        UnusableCase{{BadFrame('A', "1234"), kStxText + "A12"}, 9},                             // cut short
        UnusableCase{{BadFrame('a', "1234"), kStxText + "a12"}, 9},                             // cut short, alarm letter
        UnusableCase{{BadFrame('b', "1234"), "xb12"}, 9},                                       // no STX
        UnusableCase{{BadFrame('A', "12345678"), ReplyFrame("", 'A', "1234")}, 13}),            // 9 of 13
    test::CaseName());

// ---- no reply at all, and macsts.dat ----

struct NoReplyCase {
  bool portOpen;
  std::optional<std::string> macsts;  // nullopt: no file
  const char* code;
};

class NoReplyTest : public ReplyCheckTest, public ::testing::WithParamInterface<NoReplyCase> {};

TEST_P(NoReplyTest, MessageByPortAndMachineStatusFile) {
  const NoReplyCase& c = GetParam();
  if (c.macsts) test::WriteFile(rig.file("macsts.dat"), *c.macsts);
  else std::remove(rig.file("macsts.dat").c_str());
  if (c.portOpen) rig.amp->injectFault(Fault::Silence, 10);
  else rig.port.close();
  given();
  EXPECT_EQ(exchange(), 1);
  EXPECT_EQ(shown(), (std::vector<Shown>{{c.code, ""}}));
  EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOk);
  EXPECT_EQ(alarm().AlarmSeen, 1);
  EXPECT_EQ(alarm().AlarmTime, "08:00:00");
}

INSTANTIATE_TEST_SUITE_P(MachineStatus, NoReplyTest,
                         ::testing::Values(NoReplyCase{false, "1\r\n", "0062"}, NoReplyCase{false, "0\r\n", "0001"},
                                           NoReplyCase{false, std::nullopt, "0001"},
                                           NoReplyCase{false, "yes\r\n", "0001"}, NoReplyCase{false, "", "0001"},
                                           NoReplyCase{true, "1\r\n", "0001"}),
                         test::CaseName());

TEST(MachineStatusSetting, LineOneAsANumberOrZero) {
  Rig rig;
  struct Row {
    std::optional<std::string> bytes;
    int value;
  };
  for (const Row& row : {Row{"1\r\n0\r\n", 1}, Row{" 1 \r\n", 1}, Row{"0\r\n", 0}, Row{"x\r\n", 0}, Row{"", 0},
                         Row{std::nullopt, 0}}) {
    if (row.bytes) test::WriteFile(rig.file("macsts.dat"), *row.bytes);
    else std::remove(rig.file("macsts.dat").c_str());
    EXPECT_EQ(ReadMachineStatusSetting(*rig.app), row.value) << row.bytes.value_or("(missing)");
  }
}

// ---- run-time failures inside the check ----

struct TrapCase {
  std::vector<std::pair<const char*, std::optional<std::string>>> files;  // nullopt: removed
  const char* detail;
};

class CheckTrapTest : public ReplyCheckTest, public ::testing::WithParamInterface<TrapCase> {};

TEST_P(CheckTrapTest, FailureOfTheAlarmReadIsShownWithItsNumber) {
  for (const auto& [name, bytes] : GetParam().files) {
    if (bytes) test::WriteFile(rig.file(name), *bytes);
    else std::remove(rig.file(name).c_str());
  }
  rig.amp->raiseAlarm("37");
  EXPECT_EQ(exchange(), 1);
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0039", GetParam().detail}}));
  EXPECT_EQ(rig.amp->log.size(), 1u);  // no alarm read, and none with another record's command
  EXPECT_EQ(alarm().AlarmSeen, 0);
  EXPECT_FALSE(rig.app->link().busy());
}

INSTANTIATE_TEST_SUITE_P(
    Traps, CheckTrapTest,
    ::testing::Values(TrapCase{{{"command.idx", std::nullopt}}, "53"},
                      TrapCase{{{"command.idx", std::string()}}, "62"},
                      // Kind 1's range lacks the alarm read; kind 2's has it.
                      TrapCase{{{"command.idx", std::string("00001 00001\r\n00002 00002\r\n")},
                                {"command.dat", std::string("1101 02 00 00      \r\n1001 02 00 00      \r\n")}},
                               "9"}),
    test::CaseName());

// ---- the alarm-onset watch ----

struct OnsetCase {
  const char* lastLetter;
  std::vector<std::string> replies;
  std::vector<bool> onsets;
  const char* finalLetter;
};

class DetectAlarmOnsetTest : public ::testing::TestWithParam<OnsetCase> {};

TEST_P(DetectAlarmOnsetTest, OnlyTheChangeFromAToLowerA) {
  const OnsetCase& c = GetParam();
  Rig rig;
  rig.app->alarm.LastStatusLetter = c.lastLetter;
  std::vector<bool> onsets;
  for (const auto& r : c.replies) onsets.push_back(DetectAlarmOnset(*rig.app, r));
  EXPECT_EQ(onsets, c.onsets);
  EXPECT_EQ(rig.app->alarm.LastStatusLetter, c.finalLetter);
}

const std::string kReplyA = kStxText + "A1234", kReplyLowerA = kStxText + "a1234";
INSTANTIATE_TEST_SUITE_P(
    Onsets, DetectAlarmOnsetTest,
    ::testing::Values(OnsetCase{"", {kReplyLowerA}, {false}, "a"},  // after a reset, a first "a" is no onset
                      OnsetCase{"",
                                {kReplyA, kReplyLowerA, kReplyLowerA, kReplyA, kReplyLowerA},
                                {false, true, false, false, true},
                                "a"},
                      OnsetCase{"J", {kReplyLowerA}, {false}, "a"}, OnsetCase{"A", {kStxText + "b"}, {false}, "b"},
                      OnsetCase{"A", {kStxText}, {false}, ""},  // too short: the letter becomes empty
                      OnsetCase{"A", {kStxText, kReplyLowerA}, {false, false}, "a"}),
    test::CaseName());

// ---- one exchange at a time ----

// A polling window whose tick makes one exchange when it is allowed to.
class PollForm : public ChildForm {
 public:
  using ChildForm::ChildForm;
  void tick() {
    if (!tickAllowed()) {
      ++skipped;
      return;
    }
    Exchange(app(), "05", "0B", 9);
  }
  int skipped = 0;
};

TEST_F(ReplyCheckTest, NoPollingExchangeStartsWhileAReplyCheckShowsItsMessage) {
  PollForm poller(*rig.app, "poll_frm");
  std::vector<bool> busyWhileShown;
  std::size_t requestsWhileShown = 0;
  rig.boxes.whileShown = [&](const MessageBoxRequest&) {
    busyWhileShown.push_back(rig.app->link().busy());
    poller.tick();  // the nested event loop delivers the window's timer tick
    requestsWhileShown = rig.amp->log.size();
  };
  rig.amp->raiseAlarm("37");
  letter = 'b';  // an error message, then the alarm read and its message
  EXPECT_EQ(exchange(), 1);
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0002", "001"}, {"0004", "37"}}));
  EXPECT_EQ(busyWhileShown, (std::vector<bool>{true, true}));
  EXPECT_EQ(poller.skipped, 2);
  EXPECT_EQ(requestsWhileShown, 4u);  // three sendings of the request and the alarm read
  EXPECT_EQ(rig.amp->log.size(), 4u);  // skipped ticks are not made up afterwards
  EXPECT_FALSE(rig.app->link().busy());

  // Between exchanges the tick runs.
  rig.boxes.whileShown = nullptr;
  letter = 0;
  poller.tick();
  EXPECT_EQ(rig.amp->log.size(), 5u);
  EXPECT_EQ(rig.amp->log.back().data, "0B");
}

TEST_F(ReplyCheckTest, LinkIsFreeAgainAfterEveryKindOfEnding) {
  std::vector<bool> busyWhileShown;
  rig.boxes.whileShown = [&](const MessageBoxRequest&) { busyWhileShown.push_back(rig.app->link().busy()); };
  EXPECT_TRUE(Exchange(*rig.app, "05", "0A", 9).has_value());  // good reply
  EXPECT_FALSE(rig.app->link().busy());
  rig.port.close();
  EXPECT_FALSE(Exchange(*rig.app, "05", "0A", 9).has_value());  // no reply
  EXPECT_FALSE(rig.app->link().busy());
  rig.port.open(1);
  std::remove(rig.file("command.idx").c_str());
  rig.amp->raiseAlarm("37");
  EXPECT_FALSE(Exchange(*rig.app, "05", "0A", 9).has_value());  // a trapped failure
  EXPECT_FALSE(rig.app->link().busy());
  EXPECT_EQ(busyWhileShown, (std::vector<bool>{true, true}));
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0001", "0039"}));
}

// ---- end to end with the simulated amplifier ----

struct KindCase {
  int kind;
  int station;
};

class AlarmEndToEndTest : public ReplyCheckTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  AlarmEndToEndTest() {
    rig.setKind(GetParam().kind, GetParam().station);
    answer();
  }
};

TEST_P(AlarmEndToEndTest, RaisedAlarmIsAnnouncedOnceAndTheNoticeReArmsWhenCleared) {
  rig.amp->raiseAlarm("37");
  auto reply = Exchange(*rig.app, "05", "0A", 9);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->substr(1, 5), "a1234");
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0004", "37"}}));
  // The alarm read went out with the kind's own command and data number.
  const std::string entry = CommandSingleKeyLoad(*rig.app, "1001");
  const ampsim::Request& read = rig.amp->log.back();
  EXPECT_EQ(read.command, CommandCode(entry));
  EXPECT_EQ(read.data, DataNumber(entry));

  EXPECT_TRUE(Exchange(*rig.app, "05", "0A", 9).has_value());
  EXPECT_EQ(shown().size(), 1u);

  rig.amp->clearAlarm();
  EXPECT_TRUE(Exchange(*rig.app, "05", "0A", 9).has_value());
  EXPECT_EQ(alarm().AlarmSeen, 0);
  EXPECT_EQ(alarm().AlarmTime, "");

  rig.amp->raiseAlarm("7");  // sent by the amplifier as two digits
  EXPECT_TRUE(Exchange(*rig.app, "05", "0A", 9).has_value());
  EXPECT_EQ(shown(), (std::vector<Shown>{{"0004", "37"}, {"0004", "07"}}));
  EXPECT_EQ(alarmReads(), 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AlarmEndToEndTest,
                         ::testing::Values(KindCase{1, 0}, KindCase{4, 0}, KindCase{7, 3}, KindCase{13, 11}),
                         test::CaseName());

TEST(AlarmOverPty, TheNoticeWorksThroughARealTerminal) {
  test::PtyLink link;
  ampsim::InstallDefaultModels(link.amp);
  link.amp.onCommand("05", [](ampsim::Amplifier& a, const ampsim::Request&) {
    Reply r = Reply::Data("1234");
    r.letter = a.alarmRaised() ? 'a' : 'A';
    return r;
  });
  ASSERT_TRUE(link.start());
  App& app = *link.app;

  link.server.withAmplifier([](ampsim::Amplifier& a) { a.raiseAlarm("37"); });
  EXPECT_TRUE(Exchange(app, "05", "0A", 9).has_value());
  EXPECT_TRUE(Exchange(app, "05", "0A", 9).has_value());
  link.server.withAmplifier([](ampsim::Amplifier& a) { a.clearAlarm(); });
  EXPECT_TRUE(Exchange(app, "05", "0A", 9).has_value());
  link.server.withAmplifier([](ampsim::Amplifier& a) { a.raiseAlarm("52"); });
  EXPECT_TRUE(Exchange(app, "05", "0A", 9).has_value());

  ASSERT_EQ(link.boxes.codes(), (std::vector<std::string>{"0004", "0004"}));
  EXPECT_EQ(link.boxes.shown[0].detail, "37");
  EXPECT_EQ(link.boxes.shown[1].detail, "52");
}

}  // namespace
}  // namespace tavrin
