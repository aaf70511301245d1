// The simulated amplifier's own framing, checked against frames written out by hand from the
// protocol, and the tool's link code checked against it.
#include "tools/ampsim/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/serial_link.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {
namespace {

using frame::Verdict;

// Frames as bytes on the line: "\x01" SOH, "\x02" STX, "\x03" ETX. Each checksum was summed
// by hand over the characters after SOH up to and including ETX.
struct RequestCase {
  const char* name;
  std::string bytes;
  bool withStation;
  Verdict verdict;
  char station;
  const char* command;
  const char* data;
};

class CheckRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(CheckRequestTest, TakesHandBuiltFramesApart) {
  const RequestCase& c = GetParam();
  const frame::Request r = frame::CheckRequest(c.bytes, c.withStation);
  EXPECT_EQ(r.verdict, c.verdict);
  EXPECT_EQ(r.station, c.station);
  EXPECT_EQ(r.command, c.command);
  EXPECT_EQ(r.data, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CheckRequestTest,
    ::testing::Values(
        // 0x30 + 0x30 + 0x02 + 0x03 = 0x65
        RequestCase{"NoData", "\x01" "00\x02\x03" "65", false, Verdict::Good, 0, "00", ""},
        RequestCase{"DataNumber", "\x01" "05\x02" "0A\x03" "DB", false, Verdict::Good, 0, "05", "0A"},
        // The station character is covered by the checksum: 0xDB + 0x33 = 0x10E.
        RequestCase{"Station", "\x01" "305\x02" "0A\x03" "0E", true, Verdict::Good, '3', "05", "0A"},
        // 0x31 + 0x30 + 2 + 16 * 0x46 + 3 = 0x4C6: only the low byte counts.
        RequestCase{"SumBeyondAByte", "\x01" "10\x02" "FFFFFFFFFFFFFFFF\x03" "C6", false, Verdict::Good, 0, "10",
                    "FFFFFFFFFFFFFFFF"},
        RequestCase{"WrongSum", "\x01" "05\x02" "0A\x03" "DA", false, Verdict::BadChecksum, 0, "", ""},
        RequestCase{"LowerCaseSum", "\x01" "05\x02" "0A\x03" "db", false, Verdict::BadChecksum, 0, "", ""},
        // Summing SOH as well gives 0xDC.
        RequestCase{"SumWithSoh", "\x01" "05\x02" "0A\x03" "DC", false, Verdict::BadChecksum, 0, "", ""},
        // Summing without the station character gives 0xDB.
        RequestCase{"SumWithoutStation", "\x01" "305\x02" "0A\x03" "DB", true, Verdict::BadChecksum, 0, "", ""},
        RequestCase{"StationMissing", "\x01" "05\x02" "0A\x03" "DB", true, Verdict::Malformed, 0, "", ""},
        RequestCase{"StationUnexpected", "\x01" "305\x02" "0A\x03" "0E", false, Verdict::Malformed, 0, "", ""},
        RequestCase{"OneCharacterCommand", "\x01" "5\x02" "0A\x03" "AB", false, Verdict::Malformed, 0, "", ""},
        RequestCase{"NoSoh", "05\x02" "0A\x03" "DB", false, Verdict::Malformed, 0, "", ""},
        RequestCase{"NoStx", "\x01" "050A\x03" "D9", false, Verdict::Malformed, 0, "", ""},
        RequestCase{"NoEtx", "\x01" "05\x02" "0ADB", false, Verdict::Malformed, 0, "", ""},
        RequestCase{"ControlInData", "\x01" "05\x02" "0\x04" "A\x03" "DF", false, Verdict::Malformed, 0, "", ""},
        RequestCase{"Cut", "\x01" "05\x02" "0A\x03" "D", false, Verdict::Malformed, 0, "", ""}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

struct ReplyCase {
  const char* name;
  char station;
  char letter;
  const char* data;
  std::string bytes;
};

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, MatchesHandBuiltFrames) {
  const ReplyCase& c = GetParam();
  EXPECT_EQ(frame::Reply(c.station, c.letter, c.data), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ReplyTest,
    ::testing::Values(ReplyCase{"FourData", 0, 'A', "0000", "\x02" "A0000\x03" "04"},
                      ReplyCase{"Station", '3', 'A', "0000", "\x02" "3A0000\x03" "37"},
                      ReplyCase{"ErrorLetter", 0, 'B', "", "\x02" "B\x03" "45"},
                      ReplyCase{"AlarmLetter", 0, 'a', "00FF", "\x02" "a00FF\x03" "50"},
                      ReplyCase{"SumBeyondAByte", 0, 'J', "FFFF", "\x02" "JFFFF\x03" "65"}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The tool's frames and the amplifier's agree field by field, for every station character
// form, data length and status letter.
TEST(FrameCrossCheck, ToolFramesAgreeWithTheAmplifiersOwn) {
  const std::vector<std::string> stations = {"", "0", "9", "A", "F"};
  const std::vector<std::string> data = {"", "0A", "01FF", "0A12345678", "FFFFFFFF", "0123456789ABCDEF"};
  for (const std::string& s : stations)
    for (const std::string& d : data) {
      for (const char* command : {"00", "05", "7F", "A1"}) {
        const frame::Request r = frame::CheckRequest(tavrin::RequestFrame(s, command, d), !s.empty());
        EXPECT_EQ(r.verdict, Verdict::Good) << s << " " << command << " " << d;
        EXPECT_EQ(std::string(r.station ? 1 : 0, r.station), s);
        EXPECT_EQ(r.command, command);
        EXPECT_EQ(r.data, d);
      }
      if (d.size() % 4 != 0) continue;  // reply data come in fours
      for (char letter : {'A', 'a', 'J', 'j', 'B', 'f'})
        EXPECT_EQ(tavrin::ReplyFrame(s, letter, d), frame::Reply(s.empty() ? 0 : s[0], letter, d))
            << s << " " << letter << " " << d;
    }
}

TEST(FrameCollector, GathersWholeFramesAndSkipsNoise) {
  frame::Collector collector;
  std::vector<std::string> frames;
  const std::string line = std::string("zz") + "\x01" "05\x02" "0A" +  // cut short by the next SOH
                           "\x01" "00\x02\x03" "65" + "q" + "\x01" "05\x02" "0A\x03" "DB" + "\x01" "05";
  for (char c : line)
    if (auto f = collector.add(c)) frames.push_back(*f);
  EXPECT_EQ(frames, (std::vector<std::string>{"\x01" "00\x02\x03" "65", "\x01" "05\x02" "0A\x03" "DB"}));
  collector.clear();
  for (char c : std::string("\x02\x03" "65"))
    EXPECT_FALSE(collector.add(c).has_value());
}

// Whole exchanges with an amplifier that has no command table: hand-built requests in,
// hand-built replies out; a bad frame or another station's frame gets no answer.
TEST(AmplifierFrames, AnswersHandBuiltRequestsWithHandBuiltReplies) {
  Amplifier amp(0, "/nonexistent/");
  amp.onCommand("05", [](Amplifier&, const Request& r) { return r.data == "0A" ? Reply::Data("1234") : Reply::Error('C'); });
  EXPECT_EQ(amp.receive("\x01" "05\x02" "0A\x03" "DB"), "\x02" "A1234\x03" "0E");
  EXPECT_EQ(amp.receive("\x01" "05\x02" "0A\x03" "DA"), "");
  EXPECT_EQ(amp.receive("\x01" "00\x02\x03" "65"), "\x02" "B\x03" "45");  // no handler
  EXPECT_EQ(amp.framesReceived, 3);
  ASSERT_EQ(amp.log.size(), 2u);
  EXPECT_EQ(amp.log[0].command, "05");
  EXPECT_EQ(amp.log[0].data, "0A");

  Amplifier station(7, "/nonexistent/", 3);
  station.onCommand("05", [](Amplifier&, const Request&) { return Reply::Data("1234"); });
  EXPECT_EQ(station.receive("\x01" "305\x02" "0A\x03" "0E"), "\x02" "3A1234\x03" "41");
  EXPECT_EQ(station.receive("\x01" "405\x02" "0A\x03" "0F"), "");  // station 4's frame
  EXPECT_EQ(station.receive("\x01" "05\x02" "0A\x03" "DB"), "");   // no station character
  EXPECT_EQ(station.log.size(), 1u);
}

}  // namespace
}  // namespace ampsim
