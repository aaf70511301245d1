// The real serial port on pseudo-terminals: a line that hangs up and comes back, the
// exclusive claim, reads of what is waiting, and the reasons a device does not open.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <QCoreApplication>
#include <cerrno>

#include "platform/clock.h"
#include "platform/termios_serial_port.h"
#include "tests/support/replug_pty.h"
#include "tests/support/wait.h"

namespace tavrin {
namespace {

using test::kPatienceMs;
using test::ReplugPty;
using test::WaitUntil;

// Lets the event loop run, as it does between exchanges.
void RunEventLoop() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PortOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.plugged());
    port.setClock(&clock);
    port.setSettings("9600,E,8,1");
    ASSERT_TRUE(port.open(1));
  }
  void pull() { ASSERT_TRUE(pty.unplugWhileIdle(port)); }
  ReplugPty pty;
  FakeClock clock;
  TermiosSerialPort port{[this](int) { return pty.path(); }};
};

TEST_F(PortOnPty, HangUpIsNoLongerWatchedAndTheNextUseOpensTheSamePathAgain) {
  EXPECT_TRUE(port.watching());
  pull();
  EXPECT_TRUE(port.isOpen());
  EXPECT_FALSE(port.watching());
  // A watcher left on the dead line would read again at every turn of the event loop.
  const long reads = port.readCalls();
  RunEventLoop();
  RunEventLoop();
  EXPECT_EQ(port.readCalls(), reads);

  pty.plug();
  port.output("ping");
  EXPECT_FALSE(port.hungUp());
  EXPECT_TRUE(port.watching());
  EXPECT_EQ(pty.received(), "ping");
  pty.send("pong");
  ASSERT_TRUE(port.waitReadable(kPatienceMs));
  EXPECT_EQ(port.input(10), "pong");
}

TEST_F(PortOnPty, ReopenedLineHasTheSameSettings) {
  pull();
  pty.plug();  // a new terminal, in the system's cooked mode
  port.discardOutput();
  ASSERT_FALSE(port.hungUp());
  termios tio{};
  ASSERT_TRUE(pty.terminalSettings(tio));
  // A pseudo-terminal keeps the speed and the raw mode (it drops parity).
  EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u);
}

TEST_F(PortOnPty, FailedReopenWaitsOutTheExchangeOnTheClockAndTriesOnceAnExchange) {
  pull();
  // The first use of the exchange tries the path and finds nothing there.
  port.discardOutput();
  EXPECT_TRUE(port.hungUp());
  // The adapter is back within the same exchange: it is not tried again before the next.
  pty.plug();
  port.discardInput();
  port.output("lost");
  const auto t0 = clock.nowMs();
  EXPECT_FALSE(port.waitReadable(1500));
  EXPECT_EQ(clock.nowMs() - t0, 1500);
  EXPECT_EQ(port.inBufferCount(), 0);
  EXPECT_TRUE(port.isOpen());
  EXPECT_TRUE(port.hungUp());

  RunEventLoop();
  port.output("next");
  EXPECT_FALSE(port.hungUp());
  EXPECT_EQ(pty.received(), "next");
}

TEST_F(PortOnPty, ClosedPortIsNotReopened) {
  pull();
  port.close();
  EXPECT_FALSE(port.isOpen());
  RunEventLoop();
  port.output("x");
  EXPECT_FALSE(port.isOpen());
}

TEST_F(PortOnPty, ClosedTerminalOpensAgainWithItsSettings) {
  port.close();
  ASSERT_TRUE(port.open(1)) << port.openFailure();
  port.output("again");
  EXPECT_EQ(pty.received(), "again");
}

TEST_F(PortOnPty, ExclusiveUseEndsWithTheClose) {
  // Someone else keeps the terminal open, as a serial server does.
  port.close();
  int other = ::open(pty.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_TRUE(port.open(1)) << port.openFailure();
  int exclusive = -1;
  ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  port.close();
  ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  ::close(other);
}

TEST_F(PortOnPty, AReplyIsTakenInWithOneRead) {
  const std::string reply = "\x02" "A00112233\x03" "5B";
  pty.send(reply);
  ASSERT_TRUE(port.waitReadable(kPatienceMs));
  const long reads = port.readCalls();
  // As the link takes a reply: ask whether a character waits, take one.
  std::string held;
  while (held.size() < reply.size() && port.inBufferCount() > 0) held += port.input(1);
  EXPECT_EQ(held, reply);
  EXPECT_EQ(port.readCalls(), reads);
}

TEST_F(PortOnPty, AskingAgainWithoutTakingFindsTheRestOfARecord) {
  pty.send("abc");
  ASSERT_TRUE(port.waitReadable(kPatienceMs));
  EXPECT_EQ(port.input(1), "a");
  pty.send("def");
  // Asked again and again without taking, with no event loop to read for it.
  int waiting = 0;
  WaitUntil([&] { return (waiting = port.inBufferCount()) >= 5; });
  EXPECT_EQ(waiting, 5);
  EXPECT_EQ(port.input(5), "bcdef");
}

TEST_F(PortOnPty, FloodBeyondTheBufferRaisesOneOverflowFromTheEventLoop) {
  TermiosSerialPort small([this](int) { return pty.path(); }, 16);
  port.close();
  ASSERT_TRUE(small.open(1));
  int events = 0;
  small.setEventHandler([&](int e) { events += e == SerialPort::kEventReceiveOverflow; });
  pty.send(std::string(40, 'x'));
  ASSERT_TRUE(small.waitReadable(kPatienceMs));
  // Without the event loop: the overflow must not be raised while the buffer fills.
  WaitUntil([&] { return small.inBufferCount() >= 16; });
  EXPECT_EQ(small.inBufferCount(), 16);
  EXPECT_EQ(events, 0);  // never from inside a read
  RunEventLoop();
  EXPECT_EQ(events, 1);
}

struct OpenFailureCase {
  const char* name;
  int error;
  const char* reason;
  bool pointsAtDialout;
};

class DescribeOpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

TEST_P(DescribeOpenFailureTest, NamesTheDeviceAndTheSystemsReason) {
  const OpenFailureCase& c = GetParam();
  std::string text = DescribeOpenFailure("/dev/ttyUSB7", c.error);
  EXPECT_EQ(text.rfind("/dev/ttyUSB7: ", 0), 0u) << text;
  EXPECT_NE(text.find(c.reason), std::string::npos) << text;
  EXPECT_EQ(text.find("dialout") != std::string::npos, c.pointsAtDialout) << text;
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, DescribeOpenFailureTest,
    ::testing::Values(OpenFailureCase{"Missing", ENOENT, "No such file or directory", false},
                      OpenFailureCase{"NotAllowed", EACCES, "Permission denied", true},
                      OpenFailureCase{"InUse", EBUSY, "Device or resource busy", false}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& info) { return std::string(info.param.name); });

TEST(TermiosSerialPort, KeepsTheReasonTheLastOpenFailed) {
  TermiosSerialPort missing([](int) { return std::string("/nonexistent/ttyUSB7"); });
  EXPECT_FALSE(missing.open(1));
  EXPECT_EQ(missing.openFailure(), "/nonexistent/ttyUSB7: No such file or directory");
  TermiosSerialPort notATty([](int) { return std::string("/dev/null"); });
  EXPECT_FALSE(notATty.open(1));
  EXPECT_EQ(notATty.openFailure(), "/dev/null: not a terminal device");
}

}  // namespace
}  // namespace tavrin
