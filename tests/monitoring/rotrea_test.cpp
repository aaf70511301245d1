// Reasons for no rotation: the key building of the older kinds' texts, and both listings
// against the simulated amplifier and the sample tables.
#include <gtest/gtest.h>

#include <QListWidget>

#include "monitoring/rotrea_frm.h"
#include "platform/cp932.h"
#include "tests/monitoring/diagnosis_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::DiagnosisRig;
using Strings = std::vector<std::string>;

const std::string kContinuation = kContinuationItem;          // "ﾅｲﾌﾞｿｸﾄﾞｾｲ "
const std::string kContinuation10 = kContinuationItem.substr(0, 10);
const std::string kNul(11, '\0');
const std::string kServoOff = "\xBB\xB0\xCE\xDE\xB5\xCC     ";  // ｻｰﾎﾞｵﾌ

TEST(ReasonItems, ContinuationTextIsTheKatakanaInCodePage932) {
  EXPECT_EQ(ToCp932(QStringLiteral(u"ﾅｲﾌﾞｿｸﾄﾞｾｲ ")), kContinuationItem);
}

// A run of items, one block after another, and what each contributes: its key, "-" for
// nothing listed, "|" for the end of a block.
struct ItemRunCase {
  Strings items;
  Strings results;
};
class ReasonKeyTest : public ::testing::TestWithParam<ItemRunCase> {};
TEST_P(ReasonKeyTest, KeysAndTheContinuationFlag) {
  bool continuation = false;
  Strings results;
  for (const auto& item : GetParam().items) {
    ReasonItem r = ClassifyReasonItem(item, continuation);
    results.push_back(r.kind == ReasonItem::Lookup ? r.key : r.kind == ReasonItem::EndOfBlock ? "|" : "-");
  }
  EXPECT_EQ(results, GetParam().results);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ReasonKeyTest,
    ::testing::Values(
        // A text is its own key with a space after it; a text beginning with a space lists nothing.
        ItemRunCase{{kServoOff, "  ABC      "}, {kServoOff + " ", "-"}},
        // After the continuation text the key is its first ten bytes, the item's fifth byte and a space,
        // also for an item that begins with a space; then the flag is clear again.
        ItemRunCase{{kContinuation, "    1      ", "    2      "}, {"-", kContinuation10 + "1 ", "-"}},
        ItemRunCase{{kContinuation, "ABCDXFGHIJK", kServoOff}, {"-", kContinuation10 + "X ", kServoOff + " "}},
        // An all-NUL item ends the block and leaves the flag as it was: it carries over.
        ItemRunCase{{kContinuation, kNul, "    7      "}, {"-", "|", kContinuation10 + "7 "}},
        ItemRunCase{{kNul}, {"|"}},
        // One NUL among other bytes is an ordinary text.
        ItemRunCase{{std::string("AB\0DEFGHIJK", 11)}, {std::string("AB\0DEFGHIJK ", 12)}}),
    test::CaseName());

Strings ListOf(QWidget* w) {
  Strings out;
  auto* list = w->findChild<QListWidget*>("List1");
  for (int i = 0; i < list->count(); ++i) out.push_back(ToCp932(list->item(i)->text()));
  return out;
}

TEST(RotationReasons, OlderKindsAskBlockByBlockAndLookUpTheTexts) {
  DiagnosisRig rig(1);
  auto* w = rig.show<rotrea_frm>("rotrea_frm");
  ASSERT_NE(w, nullptr);
  // Block 1 holds one text; block 2 a text, the continuation text and its completion.
  EXPECT_EQ(rig.takeRequests(), (Strings{"D1 00", "D2 11", "D2 12", "D2 21", "D2 22", "D2 23", "D2 24"}));
  EXPECT_EQ(ListOf(w), (Strings{"Servo-on signal is off", "Stroke end signal is off", "Internal speed 1 is 0"}));
  EXPECT_EQ(w->readDone, 1);
  EXPECT_TRUE(rig.messages().empty());
}

TEST(RotationReasons, ContinuationCarriesIntoTheNextBlock) {
  DiagnosisRig rig(8);
  rig.model().reasonBlocks = {{kServoOff, kContinuation}, {"    3      "}};
  auto* w = rig.show<rotrea_frm>("rotrea_frm");
  EXPECT_EQ(rig.takeRequests(), (Strings{"D1 00", "D2 11", "D2 12", "D2 13", "D2 21", "D2 22"}));
  EXPECT_EQ(ListOf(w), (Strings{"Servo-on signal is off", "Internal speed 3 is 0"}));
}

TEST(RotationReasons, BlockNumbersInHexWithoutLeadingZeros) {
  DiagnosisRig rig(3);
  rig.model().reasonBlocks.assign(15, {" skipped   "});
  rig.model().reasonBlocks.push_back({kServoOff, kServoOff});
  auto* w = rig.show<rotrea_frm>("rotrea_frm");
  Strings requests = rig.takeRequests();
  EXPECT_EQ(requests[1], "D2 11");
  EXPECT_EQ(requests[requests.size() - 3], "D2 101");
  EXPECT_EQ(requests[requests.size() - 2], "D2 102");
  EXPECT_EQ(requests.back(), "D2 103");
  EXPECT_EQ(ListOf(w), (Strings{"Servo-on signal is off", "Servo-on signal is off"}));
}

TEST(RotationReasons, TextWithoutRecordIsListedAsReported) {
  DiagnosisRig rig(2);
  rig.model().reasonBlocks = {{"\xC3\xBD\xC4       X"}};  // ﾃｽﾄ, blanks, X: 11 bytes
  auto* w = rig.show<rotrea_frm>("rotrea_frm");
  EXPECT_EQ(ListOf(w), (Strings{"\xC3\xBD\xC4       X"}));
  EXPECT_TRUE(rig.messages().empty());
}

TEST(RotationReasons, NewerKindsLookUpCodes) {
  DiagnosisRig rig(5);
  rig.model().reasonCodes = {"01", "04", "04", "99", "02", "03", "05", "06", "07", "0A"};
  auto* w = rig.show<rotrea_frm>("rotrea_frm");
  Strings requests = rig.takeRequests();
  ASSERT_EQ(requests.size(), 11u);
  EXPECT_EQ(requests[1], "D2 01");
  EXPECT_EQ(requests[10], "D2 0A");
  Strings list = ListOf(w);
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], "Servo-on signal is off");
  // The same code twice lists the same text twice; an unknown code is listed as it is.
  EXPECT_EQ(list[1], "Torque limit is 0");
  EXPECT_EQ(list[2], "Torque limit is 0");
  EXPECT_EQ(list[3], "99");
  EXPECT_EQ(list[9], "No command pulses");
}

// Kinds 1, 2, 3 and 8 take the text path; every other kind the code path.
class ReasonPathTest : public ::testing::TestWithParam<int> {};
TEST_P(ReasonPathTest, FirstItemRequestShowsThePath) {
  const int kind = GetParam();
  DiagnosisRig rig(kind);
  rig.show<rotrea_frm>("rotrea_frm");
  Strings requests = rig.takeRequests();
  ASSERT_GE(requests.size(), 2u);
  const bool older = kind < 4 || kind == 8;
  EXPECT_EQ(requests[1], older ? "D2 11" : "D2 01") << "kind " << kind;
}
INSTANTIATE_TEST_SUITE_P(Kinds, ReasonPathTest, ::testing::Values(1, 2, 3, 4, 5, 8, 9, 12, 13), test::KindName());

TEST(RotationReasons, CountOfZeroListsNothingAndLaterActivationsSendNothing) {
  DiagnosisRig rig(9);
  rig.model().reasonCodes.clear();
  auto* w = rig.show<rotrea_frm>("rotrea_frm");
  EXPECT_EQ(rig.takeRequests(), Strings{"D1 00"});
  EXPECT_TRUE(ListOf(w).empty());
  EXPECT_EQ(w->readDone, 1);
  EXPECT_FALSE(rig.helpEnabled());
  rig.show<QWidget>("debugmod_frm");
  EXPECT_TRUE(rig.helpEnabled());
  rig.takeRequests();
  rig.windows.showWindow("rotrea_frm");
  rig.settle();
  EXPECT_FALSE(rig.helpEnabled());
  EXPECT_TRUE(rig.takeRequests().empty());
}

TEST(RotationReasons, FailedItemReadClosesTheWindow) {
  DiagnosisRig rig(1);
  rig.amp->onCommand("D2", [](ampsim::Amplifier&, const ampsim::Request& r) {
    return r.data == "21" ? ampsim::Reply::Error('D') : ampsim::Reply::Data(std::string(12, '\0'));
  });
  rig.show<rotrea_frm>("rotrea_frm");
  rig.settle();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_FALSE(rig.isOpen("rotrea_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

TEST(RotationReasons, MissingReasonTableIsReportedAndClosesTheWindow) {
  DiagnosisRig rig(1);
  std::remove(rig.file("rotrea.dat").c_str());
  rig.show<rotrea_frm>("rotrea_frm");
  rig.settle();
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_FALSE(rig.isOpen("rotrea_frm"));
}

}  // namespace
}  // namespace tavrin
