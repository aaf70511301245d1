/*
 * Tests the serial link's framing, retries and recovery against a simulated amplifier, first on a
 * fake port driven by the rig's clock and then through a pseudo-terminal. Each exchange is a
 * SendRequest followed by ReceiveReply. The tests judge the link by what it wrote to the port
 * (request frames start with SOH, recovery EOTs are single bytes), by how much rig time passed,
 * and by the string it returned. Faults injected into the amplifier force each ending: an error
 * letter, a bad checksum, silence, or a short reply. StationLinkTest switches the rig to kind 7 at
 * station 3 so the station character appears in both frames and checksums.
 */
#include "core/serial_link.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/app.h"
#include "platform/clock.h"
#include "tests/support/pty_link.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

using ampsim::Fault;
using ampsim::Reply;
using test::Rig;

// One-character strings of the control bytes, so that expected frames can be built by plain
// concatenation.
const std::string kSoh(1, kSOH), kStx(1, kSTX), kEtx(1, kETX), kEot(1, kEOT);

// Each frame ends with two checksum characters after ETX. The third case shows that a station "3"
// goes between SOH and the command, and that it changes the checksum from "DB" to "0E" for the
// same command and data.
TEST(Frames, ChecksumExamples) {
  EXPECT_EQ(RequestFrame("", "00", ""), kSoh + "00" + kStx + kEtx + "65");
  EXPECT_EQ(RequestFrame("", "05", "0A"), kSoh + "05" + kStx + "0A" + kEtx + "DB");
  EXPECT_EQ(RequestFrame("3", "05", "0A"), kSoh + "3" + "05" + kStx + "0A" + kEtx + "0E");
  EXPECT_EQ(ReplyFrame("", 'A', "0000"), kStx + "A0000" + kEtx + "04");
  EXPECT_EQ(ComputeChecksum(""), "00");
}

// A link on the fake port with a simulated amplifier that answers command "05".
class LinkTest : public ::testing::Test {
 protected:
  explicit LinkTest(int kind = 1) : rig(kind) { answer(); }
  void answer() {
    rig.amp->onCommand("05", [](ampsim::Amplifier&, const ampsim::Request&) { return Reply::Data("1234"); });
  }
  // The start time is taken before sending, so elapsed() covers the request and every wait and
  // resend inside ReceiveReply.
  std::string exchange(int expected = 9) {
    start = rig.clock.nowMs();
    rig.app->link().SendRequest("05", "0A");
    return rig.app->link().ReceiveReply(expected);
  }
  std::int64_t elapsed() const { return rig.clock.nowMs() - start; }
  // Only writes that begin with SOH count as frames. EOTs are counted separately, as writes that
  // are exactly one EOT byte.
  int framesWritten() const {
    int n = 0;
    for (const auto& w : rig.port.writes) n += w[0] == kSOH;
    return n;
  }
  int eotsWritten() const {
    int n = 0;
    for (const auto& w : rig.port.writes) n += w == kEot;
    return n;
  }
  Rig rig;
  std::int64_t start = 0;
};

TEST_F(LinkTest, GoodReplyIsReturnedWhole) {
  EXPECT_EQ(exchange(), kStx + "A1234" + kEtx + ComputeChecksum("A1234" + kEtx));
  EXPECT_EQ(rig.app->link().LastFrame(), RequestFrame("", "05", "0A"));
  EXPECT_EQ(framesWritten(), 1);
}

// After the third rejected letter, the link returns just STX and the letter, not the whole reply.
TEST_F(LinkTest, RejectedLetterThreeTimesGivesStxAndLetterAndNoFourthSending) {
  rig.amp->injectFault(Fault::ErrorLetter, 3, 'B');
  EXPECT_EQ(exchange(), kStx + "B");
  // The request and two resends; after the third failure nothing more goes out.
  EXPECT_EQ(framesWritten(), 3);
  EXPECT_EQ(rig.amp->framesReceived, 3);
}

TEST_F(LinkTest, RejectedLetterOnceThenGoodReply) {
  rig.amp->injectFault(Fault::ErrorLetter, 1, 'C');
  EXPECT_EQ(exchange(), kStx + "A1234" + kEtx + ComputeChecksum("A1234" + kEtx));
  EXPECT_EQ(framesWritten(), 2);
}

// After three bad checksums, ReceiveReply returns the literal "Err" instead of a frame.
TEST_F(LinkTest, ThreeBadChecksumsGiveErrWithoutAFourthSending) {
  rig.amp->injectFault(Fault::BadChecksum, 3);
  EXPECT_EQ(exchange(), "Err");
  EXPECT_EQ(framesWritten(), 3);
}

// The bounds of 3000 to 6000 rig milliseconds follow from three waits, each of one to two seconds.
TEST_F(LinkTest, DeadLineRecoversOnceAndReturnsEmpty) {
  rig.amp->injectFault(Fault::Silence, 100);
  EXPECT_EQ(exchange(), "");
  // Request, EOT, resend; then a second silence ends the exchange.
  EXPECT_EQ(framesWritten(), 2);
  EXPECT_EQ(eotsWritten(), 1);
  // Three waits of one to two seconds each.
  EXPECT_GE(elapsed(), 3000);
  EXPECT_LE(elapsed(), 6000);
}

TEST_F(LinkTest, SilenceAfterTwoFailuresRecoversWithoutResending) {
  rig.amp->injectFault(Fault::BadChecksum, 2);
  rig.amp->injectFault(Fault::Silence, 100);
  EXPECT_EQ(exchange(), "");
  EXPECT_EQ(framesWritten(), 3);  // request and two resends after the bad frames
  EXPECT_EQ(eotsWritten(), 1);    // the recovery's EOT, and no frame after it
  EXPECT_EQ(rig.port.writes.back(), kEot);
}

TEST_F(LinkTest, ShortReplyIsResentOnceThenReturnedAsHeld) {
  // 13 characters expected, 9 arrive and then silence: the recovery sends the request again;
  // the resend is answered the same way and the second silence returns those 9 characters.
  rig.amp->injectFault(Fault::ShortReply, 2);
  rig.amp->onCommand("05", [](ampsim::Amplifier&, const ampsim::Request&) { return Reply::Data("12345678"); });
  EXPECT_EQ(exchange(13), ReplyFrame("", 'A', "1234"));
  EXPECT_EQ(framesWritten(), 2);
  EXPECT_EQ(eotsWritten(), 1);
}

// Bytes already waiting before the request, including a stray STX, must be dropped so they cannot
// prefix the reply.
TEST_F(LinkTest, StaleCharactersNeverReachTheNextReply) {
  rig.port.deliver("garbage" + kStx);
  EXPECT_EQ(exchange(), kStx + "A1234" + kEtx + ComputeChecksum("A1234" + kEtx));
}

// With the port closed, nothing is written and LastFrame keeps the previous request's frame. The
// exchange still costs two waits, which gives 2000 to 4000 ms.
TEST_F(LinkTest, ClosedPortSendsNothingAndReturnsEmptyAfterTwoWaits) {
  rig.app->link().SendRequest("05", "0A");
  std::string last = rig.app->link().LastFrame();
  rig.port.close();
  rig.port.writes.clear();
  start = rig.clock.nowMs();
  rig.app->link().SendRequest("07", "11");
  int expected = 9;
  EXPECT_EQ(rig.app->link().ReceiveReply(expected), "");
  EXPECT_EQ(rig.app->link().LastFrame(), last);
  EXPECT_TRUE(rig.port.writes.empty());
  EXPECT_GE(elapsed(), 2000);
  EXPECT_LE(elapsed(), 4000);
}

// The first answer is silence, but a frame delivered 1500 ms later is still within the wait. It is
// accepted without a resend, so only one frame is written.
TEST_F(LinkTest, LateCharacterWithinTheWaitIsTaken) {
  rig.amp->injectFault(Fault::Silence, 1);
  rig.app->link().SendRequest("05", "0A");
  rig.port.deliverAfter(1500, ReplyFrame("", 'A', "1234"));
  int expected = 9;
  EXPECT_EQ(rig.app->link().ReceiveReply(expected), ReplyFrame("", 'A', "1234"));
  EXPECT_EQ(framesWritten(), 1);
}

// 5000 characters overflow the input. This shows "0050" once and sends an EOT. OverflowShown stays
// 1 and blocks a second message until it is reset to 0 and the input is discarded.
TEST_F(LinkTest, OverflowShowsMessageOnceUntilCleared) {
  rig.port.deliver(std::string(5000, 'Z'));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0050"});
  EXPECT_EQ(rig.app->link().OverflowShown(), 1);
  EXPECT_EQ(rig.port.writes.back(), kEot);
  rig.port.deliver(std::string(5000, 'Z'));
  EXPECT_EQ(rig.messages().size(), 1u);
  rig.app->link().setOverflowShown(0);
  rig.port.discardInput();
  rig.port.deliver(std::string(5000, 'Z'));
  EXPECT_EQ(rig.messages().size(), 2u);
}

// If message "0050" is missing from message.dat, the failure is shown as "0039" with detail "62",
// and the EOT is still sent.
TEST_F(LinkTest, OverflowWithoutItsMessageIsReportedAsAFailure) {
  test::RemoveLines(rig.file("message.dat"), "0050");
  rig.port.deliver(std::string(5000, 'Z'));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "62");
  EXPECT_EQ(rig.port.writes.back(), kEot);
}

class StationLinkTest : public LinkTest {
 protected:
  StationLinkTest() : LinkTest() {
    rig.setKind(7, 3);
    answer();
  }
};

// ReceiveReply takes the expected length by reference and raises it from 9 to 10 for the station
// character. The returned reply has the station removed, yet its checksum was computed over
// "3A1234" plus ETX.
TEST_F(StationLinkTest, FramesCarryTheStationAndRepliesLoseIt) {
  int expected = 9;
  rig.app->link().SendRequest("05", "0A");
  EXPECT_EQ(rig.port.writes.back(), RequestFrame("3", "05", "0A"));
  std::string reply = rig.app->link().ReceiveReply(expected);
  EXPECT_EQ(expected, 10);
  EXPECT_EQ(reply, kStx + "A1234" + kEtx + ComputeChecksum("3A1234" + kEtx));
}

TEST_F(StationLinkTest, ThreeBadChecksumsGiveErr) {
  rig.amp->injectFault(Fault::BadChecksum, 3);
  EXPECT_EQ(exchange(), "Err");
}

TEST_F(StationLinkTest, ThirdRejectedLetterKeepsStxAndLetter) {
  rig.amp->injectFault(Fault::ErrorLetter, 3, 'd');
  EXPECT_EQ(exchange(), kStx + "d");
}

// Twenty exchanges in a row over the terminal. Each reply echoes the request data with "00"
// appended, so a reply left over from one exchange would fail the next one.
TEST(LinkOverPty, ExchangesWithTheSimulatedAmplifier) {
  test::PtyLink link;
  link.amp.onCommand("05", [](ampsim::Amplifier&, const ampsim::Request& r) { return Reply::Data(r.data + "00"); });
  ASSERT_TRUE(link.start());
  for (int i = 0; i < 20; ++i) {
    link.app->link().SendRequest("05", "0A");
    int expected = 9;
    EXPECT_EQ(link.app->link().ReceiveReply(expected), ReplyFrame("", 'A', "0A00"));
  }
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// An amplifier that answers late, as over a slow line: each reply leaves no sooner than the
// delay after its request, and the link still receives every reply whole and in order.
TEST(PtyDelayedReplies, EachReplyArrivesAfterTheDelay) {
  test::PtyLink link;
  link.amp.onCommand("05", [](ampsim::Amplifier&, const ampsim::Request& r) { return Reply::Data(r.data + "00"); });
  // The delay is checked with steady_clock, not the rig clock, because the pty server answers in
  // real time.
  link.server.setReplyDelayMs(30);
  ASSERT_TRUE(link.start());
  for (const char* data : {"0A", "0B", "0C"}) {
    const auto before = std::chrono::steady_clock::now();
    link.app->link().SendRequest("05", data);
    int expected = 9;
    EXPECT_EQ(link.app->link().ReceiveReply(expected), ReplyFrame("", 'A', std::string(data) + "00"));
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
  }
}

}  // namespace
}  // namespace tavrin
