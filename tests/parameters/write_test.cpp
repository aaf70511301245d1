// Writing one or all parameters and verifying them, against the simulated amplifier.
#include <gtest/gtest.h>

#include "parameters/parameter_exchange.h"
#include "parameters/value_coding.h"
#include "tests/parameters/parameter_test_support.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::EditorRig;

std::vector<std::string> Writes(const EditorRig& rig) {
  std::vector<std::string> w;
  for (const auto& r : rig.requests())
    if (r.rfind("2102", 0) == 0) w.push_back(r);
  return w;
}

bool Sent(const EditorRig& rig, const std::string& key) {
  for (const auto& r : rig.requests())
    if (r.rfind(key, 0) == 0) return true;
  return false;
}

// The write data of a row as the amplifier's attributes ask for it.
std::string WriteData(EditorRig& rig, int number, char mode) {
  const auto& p = rig.store().parameters[number];
  return DataNumberText(number) + mode + *EncodeValue(rig.cell(number + 1, 2), std::string{p.attribute, p.decimals});
}

TEST(WriteAllParameters, ExchangeSequenceWithHiddenRowsAndCommit) {
  EditorRig rig(1);  // 80 parameters, block setting "0000": 20 to 64 hidden
  rig.readAll();
  rig.grid().setText(6, 2, "200");  // In-position range
  rig.editor.WriteAllParameters();

  std::vector<std::string> expected = {"2103 90", "2104 91", "2101 13", "2105 001EA5", "2101 13",
                                       "2101 00", "2102 " + WriteData(rig, 0, '0')};
  for (int p = 0; p < 80; ++p) {
    if (p >= 20 && p <= 64) continue;
    expected.push_back("2101 " + DataNumberText(p));
    expected.push_back("2102 " + WriteData(rig, p, '1'));
  }
  expected.push_back("2106 00");
  expected.push_back("2107 011EA5");
  EXPECT_EQ(rig.requests(), expected);
  EXPECT_EQ(WriteData(rig, 5, '1'), "05100000C8");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0021"});
  EXPECT_EQ(rig.store().parameters[5].raw, 200u);
  EXPECT_EQ(rig.store().commits, 1);
  EXPECT_EQ(rig.busy.depth, 0);
  EXPECT_EQ(rig.grid().row(), 1);  // home position
}

TEST(WriteAllParameters, ParametersInErrorAreListedAndCancelSendsNoCommit) {
  for (int answer : {kButtonCancel, kButtonOk}) {
    EditorRig rig(1);
    rig.store().setText(19, "000C");  // nothing hidden
    rig.readAll();
    rig.grid().setText(7, 2, "2000");  // Position loop gain 1: 4-1000, refused by the amplifier
    rig.grid().setText(41, 2, "abc");  // not a number: never sent
    rig.grid().setText(6, 2, "200");   // held by the amplifier until the commit
    rig.boxes.answer(answer);
    rig.editor.WriteAllParameters();

    ASSERT_EQ(rig.boxes.shown.size(), answer == kButtonOk ? 2u : 1u);
    EXPECT_EQ(rig.boxes.shown[0].code, "0029");
    EXPECT_EQ(rig.boxes.shown[0].detail, "Pr6 Pr40 ");
    EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOkCancel);
    EXPECT_TRUE(Sent(rig, "2108 10"));
    for (const auto& w : Writes(rig)) EXPECT_NE(w.substr(5, 2), "28") << w;
    EXPECT_EQ(Sent(rig, "2107"), answer == kButtonOk);
    EXPECT_EQ(rig.store().commits, answer == kButtonOk ? 1 : 0);
    EXPECT_EQ(rig.store().parameters[5].raw, answer == kButtonOk ? 200u : 100u);
    if (answer == kButtonOk) {
      EXPECT_EQ(rig.boxes.shown[1].code, "0021");
    }
    EXPECT_EQ(rig.busy.depth, 0);
  }
}

TEST(WriteAllParameters, EmptyCellsAreListedNotWrittenAsZero) {
  EditorRig rig(1);
  rig.store().setText(19, "000A");  // the read hides parameters 0 to 18
  rig.readAll();
  rig.store().setText(19, "000C");  // now nothing is hidden: rows 1 to 19 are empty
  rig.grid().setText(20, 2, "000C");
  rig.editor.WriteAllParameters();
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0029", "0021"}));
  std::string expected;
  for (int p = 0; p <= 18; ++p) expected += "Pr" + std::to_string(p) + " ";
  EXPECT_EQ(rig.boxes.shown[0].detail, expected);
  EXPECT_EQ(Writes(rig).front().substr(0, 7), "2102 13");
  EXPECT_EQ(rig.store().parameters[0].raw, 0u);
  EXPECT_EQ(rig.store().commits, 1);
}

TEST(WriteAllParameters, AHiddenFirstRowThatCannotBeSentIsListed) {
  EditorRig rig(1);
  rig.store().setText(19, "000A");  // hides parameters 0 to 18
  rig.editor.LoadInitialValues();   // every row holds a value
  rig.grid().setText(20, 2, "000A");
  rig.grid().setText(1, 2, "zz");
  rig.editor.WriteAllParameters();
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0029", "0021"}));
  EXPECT_EQ(rig.boxes.shown[0].detail, "Pr0 ");
  for (const auto& w : Writes(rig)) EXPECT_NE(w.substr(5, 2), "00") << w;
}

TEST(WriteAllParameters, AGridTooShortForTheBlockSettingAsksFirst) {
  EditorRig rig(1);
  test::WriteFile(rig.file("ten.prm"), std::string(10 * 70, ' '));
  rig.app->core.CurrentFileName = rig.file("ten.prm");
  rig.editor.LoadParameterFile();
  rig.grid().setText(1, 0, "0");
  rig.boxes.answer(kButtonCancel);
  rig.editor.WriteAllParameters();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0063"});
  EXPECT_TRUE(Writes(rig).empty());
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(WriteAllParameters, AFailedWriteStopsWithoutCommit) {
  EditorRig rig(3);
  rig.store().setText(20, "000C");
  rig.readAll();
  rig.amp->on("2102", [](ampsim::Amplifier&, const ampsim::Request& r) {
    return r.rowOffset == 10 ? ampsim::Reply{0, "", true} : ampsim::Reply::Data("");
  });
  rig.editor.WriteAllParameters();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_EQ(Writes(rig).back().substr(0, 8), "2102 0A1");
  EXPECT_FALSE(Sent(rig, "2106"));
  EXPECT_FALSE(Sent(rig, "2107"));
  EXPECT_EQ(rig.grid().col(), 5);
  EXPECT_EQ(rig.busy.depth, 0);
}

struct StopCase {
  int kind;
  std::function<void(EditorRig&)> setUp;
  std::vector<std::string> messages;
  std::string lastRequest;
};

class WriteAllStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(WriteAllStopTest, StopsBeforeWriting) {
  const StopCase& c = GetParam();
  EditorRig rig(c.kind);
  rig.readAll();
  c.setUp(rig);
  rig.editor.pressButton(3);
  EXPECT_EQ(rig.messages(), c.messages);
  ASSERT_FALSE(rig.requests().empty());
  EXPECT_EQ(rig.requests().back(), c.lastRequest);
  EXPECT_TRUE(Writes(rig).empty());
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteAllStopTest,
    ::testing::Values(
        // the servo is on (state word bit 0)
        StopCase{1, [](EditorRig& r) { r.store().stateWord = 1; }, {"0064", "0018"}, "2103 90"},
        // writing is not accepted now (status word bit 0)
        StopCase{2, [](EditorRig& r) { r.store().statusWord = 0x11; }, {"0064", "0019"}, "2104 91"},
        // the grid's block setting differs from the amplifier's, and the user cancels
        StopCase{1,
                 [](EditorRig& r) {
                   r.store().setText(19, "000C");
                   r.boxes.answers = {kButtonOk, kButtonCancel};
                 },
                 {"0064", "0063"}, "2101 13"},
        // the checked variant: the kind's own status bit
        StopCase{7, [](EditorRig& r) { r.store().stateWord = 2; }, {"0064", "0018"}, "2103 90"},
        StopCase{4, [](EditorRig& r) { r.store().stateWord = 1; }, {"0064", "0018"}, "2103 90"},
        StopCase{5,
                 [](EditorRig& r) { r.boxes.answers = {kButtonOk, kButtonCancel}; },
                 {"0064", "0063"}, "2101 13"}),
    test::CaseName());

TEST(WriteAllParametersChecked, ExchangeSequenceAndFailureList) {
  EditorRig rig(5);
  rig.store().setText(19, "000E");  // no confirmation
  rig.store().parameters[7].raw = 30000;  // outside 0-20000: shown as "----", skipped
  rig.readAll();
  ASSERT_EQ(rig.cell(8, 2), "----");
  rig.grid().setText(6, 2, "20000");  // In-position range: 0-10000, fails the check
  rig.grid().setText(9, 2, "-");      // fails the character check
  rig.grid().setText(29, 2, "-12");   // passes
  rig.editor.WriteAllParametersChecked();

  std::vector<std::string> expected = {"2103 90", "2101 13"};
  for (int p = 0; p < 64; ++p) {
    if (p == 7) continue;
    expected.push_back("2101 " + DataNumberText(p));
    if (rig.store().parameters[p].hidden()) {
      expected.pop_back();  // a blank row is not read at all
      continue;
    }
    if (p == 5 || p == 8) continue;
    expected.push_back("2101 " + DataNumberText(p));
    expected.push_back("2102 " + WriteData(rig, p, '0'));
  }
  EXPECT_EQ(rig.requests(), expected);
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0029", "0021"}));
  EXPECT_EQ(rig.boxes.shown[0].detail, "Pr05 Pr08 ");
  EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOk);
  EXPECT_EQ(rig.store().parameters[28].raw, 0xFFFFF4u);
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(WriteAllParametersChecked, EveryRowFailingWritesNothingAndStillReportsDone) {
  EditorRig rig(9);
  rig.readAll();
  for (int r = 1; r < rig.grid().rows(); ++r) rig.grid().setText(r, 2, "zz");
  rig.editor.WriteAllParametersChecked();  // "0063" answered OK
  EXPECT_TRUE(Writes(rig).empty());
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0063", "0029", "0021"}));
  EXPECT_EQ(rig.boxes.shown[1].detail.substr(0, 15), "Pr00 Pr01 Pr02 ");
  EXPECT_EQ(rig.boxes.shown[1].detail.size(), 32u * 5);
}

TEST(WriteAllParametersChecked, KindFourAlwaysConfirmsTheBlockSetting) {
  EditorRig rig(4);
  rig.store().setText(12, "00E");
  rig.readAll();
  rig.editor.WriteAllParametersChecked();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0063", "0021"}));
  EXPECT_EQ(rig.requests()[1], "2101 0C");
}

TEST(WriteAllParameters, EmptyGridIsRefused) {
  for (int kind : {1, 5}) {
    EditorRig rig(kind);
    rig.editor.pressButton(3);
    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0064", "0009"}));
    rig.boxes.clear();
    rig.editor.WriteSelectedParameter();
    rig.editor.VerifyParameters();
    EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0009", "0011"}));
    EXPECT_TRUE(rig.amp->log.empty());
  }
}

TEST(WriteSelectedParameter, WritesReadsBackAndReportsByAttribute) {
  EditorRig rig(5);
  rig.readAll();
  rig.grid().setRow(3);  // parameter 2: restart message
  rig.view.entry = "0101";
  rig.editor.confirmEntry();
  rig.editor.WriteSelectedParameter();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"2101 02", "2102 0200000101", "2101 02"}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0021"});

  rig.amp->log.clear();
  rig.boxes.clear();
  rig.grid().setRow(15);  // Torque limit
  rig.view.entry = "-";   // refused by the range check
  rig.editor.confirmEntry();
  rig.view.entry = "55.5";
  rig.editor.confirmEntry();
  rig.editor.WriteSelectedParameter();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0014", "0022"}));
  EXPECT_EQ(rig.store().parameters[14].raw, 555u);
  EXPECT_EQ(rig.grid().col(), 5);
  EXPECT_GT(rig.view.windowFocused, 0);
}

TEST(WriteSelectedParameter, AReadBackDifferenceRestoresOnlyTheRowsOwnPreviousText) {
  EditorRig rig(5);
  rig.readAll();
  rig.grid().setRow(53);  // Torque offset: -10.00-10.00, shows 0.00
  rig.view.entry = "1.5";
  rig.editor.confirmEntry();
  ASSERT_EQ(rig.cell(53, 2), "1.50");
  ASSERT_EQ(rig.editor.PreviousValue, "0.00");

  // Another row whose value comes back different: its own text stays.
  rig.grid().setText(23, 2, "33.70");  // Speed integral compensation keeps one decimal: 33.7
  rig.grid().setRow(23);
  rig.editor.WriteSelectedParameter();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0008"});
  EXPECT_EQ(rig.cell(23, 2), "33.70");

  // A marked cell sends nothing, reads back and differs: its row is not the remembered one.
  rig.boxes.clear();
  rig.grid().setText(6, 2, "----");
  rig.grid().setRow(6);
  rig.amp->log.clear();
  rig.editor.WriteSelectedParameter();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"2101 05"}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0008"});
  EXPECT_EQ(rig.cell(6, 2), "----");

  // The remembered row itself gets its previous text back.
  rig.boxes.clear();
  rig.store().parameters[52].decimals = '2';  // the amplifier now keeps one decimal: 1.5
  rig.grid().setRow(53);
  rig.editor.WriteSelectedParameter();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0008"});
  EXPECT_EQ(rig.cell(53, 2), "0.00");
}

struct RefusalCase {
  int row;
  std::string cell;
};

class WriteRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Texts that cannot be sent as values reach the grid through files; nothing goes out.
TEST_P(WriteRefusalTest, SingleWriteShows0014AndSendsNothing) {
  EditorRig rig(5);
  rig.readAll();
  rig.grid().setText(GetParam().row, 2, GetParam().cell);
  rig.grid().setRow(GetParam().row);
  rig.editor.WriteSelectedParameter();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_TRUE(Writes(rig).empty());
  EXPECT_EQ(rig.cell(GetParam().row, 2), GetParam().cell);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteRefusalTest,
                         ::testing::Values(RefusalCase{6, "9000000"},    // beyond 24 bits
                                           RefusalCase{29, "-5x"},       // a sign and no number
                                           RefusalCase{29, "-"},         //
                                           RefusalCase{31, "12G"},       // not hex
                                           RefusalCase{31, "1234567"}),  // more than 24 bits of hex
                         test::CaseName());

TEST(CheckSettingRange, ARangeWithoutSeparatorRefusesTheEntry) {
  EditorRig rig(5);
  rig.readAll();
  rig.grid().setText(6, 4, "10000");
  rig.grid().setRow(6);
  rig.view.entry = "5";
  rig.editor.confirmEntry();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.cell(6, 2), "100");
  EXPECT_EQ(rig.grid().col(), 5);
}

TEST(VerifyParameters, ListsTheDifferencesWithTwoDigitNumbers) {
  EditorRig rig(5);
  rig.readAll();
  rig.store().setText(5, "101");
  rig.store().setText(40, "1");
  rig.store().parameters[7].raw = 30000;  // the amplifier's value is now outside its range
  rig.editor.VerifyParameters();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0010"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "Pr05 Pr07 Pr40 ");
  EXPECT_EQ(rig.requests().size(), 64u);
  EXPECT_EQ(rig.grid().row(), 1);

  EditorRig same(1);  // hidden rows are not read
  same.readAll();
  same.editor.VerifyParameters();
  EXPECT_EQ(same.messages(), std::vector<std::string>{"0020"});
  EXPECT_EQ(same.requests().size(), 1u + 80u - 45u);
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A run-time failure part way through a button's operation is reported, and the busy pointer
// it showed does not stay on.
struct BrokenCase {
  int kind;
  int button;
  std::string removedFile;
  std::function<void(EditorRig&)> setUp;
  std::string detail;
};

class BrokenOperationTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenOperationTest, ReportsTheFailureAndRestoresThePointer) {
  const BrokenCase& c = GetParam();
  EditorRig rig(c.kind);
  rig.readAll();
  if (!c.removedFile.empty()) std::remove(rig.file(c.removedFile).c_str());
  if (c.setUp) c.setUp(rig);
  rig.editor.pressButton(c.button);
  ASSERT_FALSE(rig.messages().empty());
  EXPECT_EQ(rig.messages().back(), "0039");
  EXPECT_EQ(rig.boxes.shown.back().detail, c.detail);
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenOperationTest,
    ::testing::Values(
        // the checked write-all reads the kind's status bit from bitpos.dat
        BrokenCase{5, 3, "bitpos.dat", nullptr, "53"},
        // a parameter in error whose number is no hex number
        BrokenCase{1, 3, "",
                   [](EditorRig& r) {
                     r.amp->on("2106", [](ampsim::Amplifier&, const ampsim::Request&) {
                       return ampsim::Reply::Data("0001");
                     });
                     r.amp->on("2108", [](ampsim::Amplifier&, const ampsim::Request&) {
                       return ampsim::Reply::Data("00G1");
                     });
                   },
                   "13"}),
    test::CaseName());

}  // namespace
}  // namespace tavrin
