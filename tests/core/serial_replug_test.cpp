// The link over a real port whose adapter is pulled out and plugged back in: while the
// line is gone an exchange fails as on a silent line, and once it is back the next
// exchange goes through without a restart.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "core/app.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "platform/termios_serial_port.h"
#include "tests/support/replug_pty.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

class ReplugLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty.plugged());
    port.setClock(&rig.clock);
    ASSERT_TRUE(port.open(1));
  }
  // One exchange from a fixed time, so that the waits of two runs can be compared. The
  // answer, when given, is what the far end sends once the request is out.
  std::string exchange(const std::string& answer = "") {
    rig.clock.setNow(5'000'250);
    start = rig.clock.nowMs();
    rig.app->link().SendRequest("05", "0A");
    if (!answer.empty()) pty.send(answer);
    int expected = 13;
    std::string reply = rig.app->link().ReceiveReply(expected);
    CheckReply(*rig.app, reply);
    rig.app->link().endExchange();
    return reply;
  }
  void useRealPort() { rig.app->platform.port = &port; }

  test::Rig rig;
  test::ReplugPty pty;
  TermiosSerialPort port{[this](int) { return pty.path(); }};
  std::int64_t start = 0;
};

TEST_F(ReplugLinkTest, PulledAdapterFailsAsASilentLineAndWorksAgainOncePluggedIn) {
  // The same exchange on a line that stays silent, for comparison.
  rig.amp->injectFault(ampsim::Fault::Silence, 100);
  EXPECT_EQ(exchange(), "");
  const std::int64_t silentWait = rig.clock.nowMs() - start;
  const std::vector<std::string> silentMessages = rig.messages();
  ASSERT_EQ(silentMessages, std::vector<std::string>{"0001"});

  useRealPort();
  ASSERT_TRUE(pty.unplugWhileIdle(port));
  EXPECT_EQ(exchange(), "");
  EXPECT_EQ(rig.clock.nowMs() - start, silentWait);
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0001", "0001"}));

  QCoreApplication::processEvents();
  pty.plug();
  const std::string reply = ReplyFrame("", 'A', "00112233");
  EXPECT_EQ(exchange(reply), reply);
  EXPECT_EQ(pty.received(), RequestFrame("", "05", "0A"));
  EXPECT_EQ(rig.messages().size(), 2u);
}

}  // namespace
}  // namespace tavrin
