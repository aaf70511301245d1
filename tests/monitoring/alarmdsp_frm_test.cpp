/*
 * Exercises the alarm-time data window, which on a button click reads recorded monitor values with
 * command 1102. It shows them with names and units from the monitor table, and some kinds take
 * units from drive memory words read with 1103. The window saves and opens .amo files of 55-byte
 * records and prints through the rig's printer. Its alarm flag and File menu items follow its
 * activation.
 */
#include "monitoring/alarmdsp_frm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <cstdio>

#include "platform/data_files.h"
#include "tests/monitoring/alarm_rig.h"
#include "tests/support/cases.h"
#include "tests/support/main_window_rig.h"
#include "tests/support/pdf_words.h"
#include "tools/ampsim/diagnosis_model.h"

namespace tavrin {
namespace {

using test::AlarmRig;

// Cuts or pads s to exactly n characters.
std::string Padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Every kind's monitor table starts at record 1: "Item 0" ... "Item 19" with units "u0" ...
void WriteMonitorTable(const AlarmRig& rig) {
  std::string idx, dat;
  // monitor.idx gets one line for each kind 1 to 13, each naming record 1. A monitor.dat record is
  // M, a 2-character number, a 35-character name and a 6-character unit.
  for (int k = 1; k <= 13; ++k) idx += "00001\r\n";
  for (int i = 0; i < 20; ++i)
    dat += "M" + Padded(std::to_string(i), 2) + Padded("Item " + std::to_string(i), 35) + Padded("u" + std::to_string(i), 6) + "\r\n";
  test::WriteFile(rig.file("monitor.idx"), idx);
  test::WriteFile(rig.file("monitor.dat"), dat);
}

// A recorded value: two unused characters, decimal-places digit, display type, 8 hex digits.
std::string Recorded(char decimals, char type, const std::string& digits) {
  return std::string("00") + decimals + type + digits;
}

std::string AmoRecord(const std::string& no, const std::string& name, const std::string& value,
                      const std::string& unit) {
  // 3 + 35 + 9 + 6 characters plus CR LF make the 55 bytes of one saved record.
  return Padded(no, 3) + Padded(name, 35) + Padded(value, 9) + Padded(unit, 6) + "\r\n";
}

class AlarmTimeDataTest : public ::testing::Test {
 protected:
  explicit AlarmTimeDataTest(int kind = 1) : rig(kind) { WriteMonitorTable(rig); }
  alarmdsp_frm* open() { return form = rig.show<alarmdsp_frm>("alarmdsp_frm"); }
  std::string name(int r) { return form->rowName(r); }
  std::string value(int r) { return form->rowValue(r); }
  std::string unit(int r) { return form->rowUnit(r); }
  void read() { rig.click(form, "Command1(0)"); }
  // Runs a File-menu routine the way the main window does.
  void fileRoutine(const std::string& path, void (alarmdsp_frm::*routine)()) {
    rig.app->core.CurrentFileName = path;
    form->fileNameBox()->setText(QString::fromStdString(path));
    (form->*routine)();
    rig.app->core.CurrentFileName.clear();
  }
  AlarmRig rig;
  QPointer<alarmdsp_frm> form;
};

TEST_F(AlarmTimeDataTest, ReadShowsNamesValuesAndUnits) {
  // Display type 0 reads the hex digits as a signed 32-bit number: 0000FFFF is 65535 and FFFFFFFF
  // is -1. Type 1 shows the digits as they are. A decimals digit of 3 puts the point two places
  // from the right, giving 00003F.7E, and 1234 becomes 12.34.
  rig.alarms().recordedValues = {Recorded('0', '0', "0000FFFF"), Recorded('0', '0', "FFFFFFFF"),
                                 Recorded('0', '0', "00007FFF"), Recorded('0', '1', "00003F7E"),
                                 Recorded('3', '1', "00003F7E"), Recorded('3', '0', "000004D2")};
  open();
  EXPECT_TRUE(rig.amp->log.empty());  // nothing is read before the button
  read();
  const std::vector<std::string> values{"65535", "-1", "32767", "00003F7E", "00003F.7E", "12.34"};
  for (int r = 0; r < 6; ++r) {
    EXPECT_EQ(name(r), "Item " + std::to_string(r));
    EXPECT_EQ(value(r), values[r]) << r;
    EXPECT_EQ(unit(r), "u" + std::to_string(r));
  }
  EXPECT_EQ(rig.text(form, "Label2(1)"), "-1");
  EXPECT_EQ(name(6), "");
  // Each row has its own 1102 request, with the data number counting up from 40 hex. Row 6 stays
  // empty.
  EXPECT_EQ(rig.requestData("1102"), (std::vector<std::string>{"40", "41", "42", "43", "44", "45"}));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_TRUE(rig.isOpen("alarmdsp_frm"));
}

// A read of zero items changes no row. A silent amplifier gives 0001 but keeps the window and the
// values read earlier.
TEST_F(AlarmTimeDataTest, CountOfZeroLeavesTheRowsAndAFailedReadKeepsTheWindow) {
  rig.alarms().recordedValues = {Recorded('0', '0', "0000000A")};
  open();
  read();
  rig.alarms().recordedValues.clear();
  read();
  EXPECT_EQ(name(0), "Item 0");
  EXPECT_EQ(value(0), "10");
  rig.amp->injectFault(ampsim::Fault::Silence, 10);
  read();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_TRUE(rig.isOpen("alarmdsp_frm"));
  EXPECT_EQ(value(0), "10");
}

// With 17 items the names fill all 16 rows before the overflow fails with 0039, detail 340. No
// value is read.
TEST_F(AlarmTimeDataTest, MoreThanSixteenItemsFillTheRowsThenFail) {
  rig.app->core.SpeedUnitNames = {"r/min", "mm/s", "m/min"};
  rig.alarms().recordedValues.assign(17, Recorded('0', '0', "00000001"));
  open();
  read();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "340");
  EXPECT_EQ(name(15), "Item 15");
  EXPECT_EQ(value(0), "");  // no value is read
}

TEST_F(AlarmTimeDataTest, ValueBeyondDataNumberFFIsRefusedAndEarlierRowsStay) {
  // Starting the data number at FE leaves room for two rows, read with FE and FF. Row 2 would need
  // 100 and fails with 0039, detail 6; it keeps its name, and rows 0 and 1 keep their values.
  rig.patchCommandTable("1102 03 40", "1102 03 FE");
  rig.alarms().recordedValues = {Recorded('0', '0', "00000001"), Recorded('0', '0', "00000002"),
                                 Recorded('0', '0', "00000003")};
  open();
  read();
  EXPECT_EQ(rig.requestData("1102"), (std::vector<std::string>{"FE", "FF"}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "6");
  EXPECT_EQ(value(1), "2");
  EXPECT_EQ(value(2), "");
  EXPECT_EQ(name(2), "Item 2");
  EXPECT_TRUE(rig.isOpen("alarmdsp_frm"));
}

TEST(AlarmTimeDataUnits, KindsThreeAndEightTakeUnitsFromDriveMemory) {
  for (int kind : {3, 8}) {
    AlarmRig rig(kind);
    WriteMonitorTable(rig);
    rig.app->core.LengthUnitNames = {"mm", "inch"};
    rig.app->core.FeedUnitNames = {"mm/min", "in/min"};
    // The word at 20001E08 is read four times with 1103. Its third digit, 1, picks the second name
    // of each unit list, so rows 0 to 2 show inch and row 6 shows in/min. Row 3 keeps its table
    // unit.
    rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E08", "0010");  // the third data digit selects
    rig.alarms().recordedValues.assign(8, Recorded('0', '0', "00000001"));
    auto* form = rig.show<alarmdsp_frm>("alarmdsp_frm");
    form->ReadAlarmTimeData();
    for (int r : {0, 1, 2}) EXPECT_EQ(form->rowUnit(r), "inch") << kind << " row " << r;
    EXPECT_EQ(form->rowUnit(6), "in/min") << kind;
    EXPECT_EQ(form->rowUnit(3), "u3") << kind;
    EXPECT_EQ(rig.requestData("1103"), std::vector<std::string>(4, "4020001E08")) << kind;
    EXPECT_EQ(form->rowValue(7), "1") << kind;
  }
}

struct SpeedUnitCase {
  const char* word;
  const char* unit;  // "" for a failure
};
class SpeedUnitTest : public ::testing::TestWithParam<SpeedUnitCase> {};
// Row 14 of kind 1 takes its unit from the fourth digit of the word at 20001E56: 2 gives m/min and
// A gives r/min. A 3 fails with 0039, detail 9, after the names are filled and before any value is
// read.
TEST_P(SpeedUnitTest, KindOneRowFourteenTakesTheFourthDigit) {
  AlarmRig rig(1);
  WriteMonitorTable(rig);
  rig.app->core.SpeedUnitNames = {"r/min", "mm/s", "m/min"};
  rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E56", GetParam().word);
  rig.alarms().recordedValues.assign(15, Recorded('0', '0', "00000002"));
  auto* form = rig.show<alarmdsp_frm>("alarmdsp_frm");
  form->ReadAlarmTimeData();
  if (*GetParam().unit) {
    EXPECT_EQ(form->rowUnit(14), GetParam().unit);
    EXPECT_EQ(form->rowValue(14), "2");
    EXPECT_TRUE(rig.messages().empty());
  } else {
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
    EXPECT_EQ(rig.boxes.shown[0].detail, "9");
    EXPECT_EQ(form->rowName(13), "Item 13");
    EXPECT_EQ(form->rowValue(0), "");
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, SpeedUnitTest,
                         ::testing::Values(SpeedUnitCase{"0002", "m/min"}, SpeedUnitCase{"000A", "r/min"},
                                           SpeedUnitCase{"0003", ""}),
                         test::CaseName());

// Ten values are read and sixteen records written; rows past the tenth hold only their 1-based
// number. After closing with Command1(2) and opening again, loading the file restores row 9's
// name, value and unit.
TEST_F(AlarmTimeDataTest, SaveWritesSixteenRecordsThatOpenAgain) {
  rig.alarms().recordedValues.assign(10, Recorded('0', '0', "80000000"));
  open();
  read();
  const std::string path = rig.file("data.amo");
  fileRoutine(path, &alarmdsp_frm::SaveAlarmMonitorFile);
  std::string bytes = test::ReadFile(path);
  ASSERT_EQ(bytes.size(), 16u * 55);
  // The value "-2147483648" does not fit its 9-character field.
  EXPECT_EQ(bytes.substr(0, 55), AmoRecord("1", "Item 0", "-21474836", "u0"));
  EXPECT_EQ(bytes.substr(10 * 55, 55), AmoRecord("11", "", "", ""));
  EXPECT_EQ(bytes.substr(15 * 55, 55), AmoRecord("16", "", "", ""));

  rig.click(form, "Command1(2)");
  open();
  fileRoutine(path, &alarmdsp_frm::LoadAlarmMonitorFile);
  EXPECT_EQ(name(9), "Item 9");
  EXPECT_EQ(value(9), "-21474836");
  EXPECT_EQ(unit(9), "u9");
  EXPECT_EQ(rig.text(form, "Label1(9)"), "Item 9");
  EXPECT_TRUE(rig.messages().empty());
}

// Records fill rows from the top, whatever their number field says. Five records replace rows 0 to
// 4, and rows 5 to 7 keep the values read.
TEST_F(AlarmTimeDataTest, OpenFillsOnlyTheRowsTheFileHas) {
  rig.alarms().recordedValues.assign(8, Recorded('0', '0', "00000007"));
  open();
  read();
  std::string file;
  for (int k = 0; k < 5; ++k) file += AmoRecord("99", "Saved " + std::to_string(k), "1.5", "mm");
  test::WriteFile(rig.file("five.amo"), file);
  fileRoutine(rig.file("five.amo"), &alarmdsp_frm::LoadAlarmMonitorFile);
  EXPECT_EQ(name(4), "Saved 4");
  EXPECT_EQ(value(4), "1.5");
  EXPECT_EQ(name(5), "Item 5");
  EXPECT_EQ(value(7), "7");

  // A missing file changes nothing; a file of 17 records fills all 16 rows, then fails.
  fileRoutine(rig.file("absent.amo"), &alarmdsp_frm::LoadAlarmMonitorFile);
  EXPECT_EQ(name(5), "Item 5");
  std::string seventeen;
  for (int k = 0; k < 17; ++k) seventeen += AmoRecord("", "Row " + std::to_string(k), "", "");
  test::WriteFile(rig.file("long.amo"), seventeen);
  // The 17-record file fills all 16 rows, then fails with detail 340. The missing file before it
  // failed with detail 53.
  fileRoutine(rig.file("long.amo"), &alarmdsp_frm::LoadAlarmMonitorFile);
  EXPECT_EQ(name(15), "Row 15");
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0039", "0039"}));
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(rig.boxes.shown[1].detail, "340");
}

// Through the main window's File > Open: the file-name box names the file whose rows the
// window shows, also when the file failed part way.
TEST_F(AlarmTimeDataTest, FileOpenNamesTheFileTheRowsCameFrom) {
  std::unique_ptr<mdimain_frm> main = test::ShowMainWindow(*rig.app);
  // submenu(4, 2) opens the window from the main menu. choose opens a file through File item 0 and
  // returns the name box text.
  main->submenu(4, 2)->trigger();
  test::WindowRig::settle();
  form = dynamic_cast<alarmdsp_frm*>(main->windows().findWindow("alarmdsp_frm"));
  ASSERT_NE(form, nullptr);
  auto choose = [&](const std::string& path) {
    test::ChooseFileItem(rig, *main, 0, path);
    return form->fileNameBox()->text().toStdString();
  };
  std::string five, seventeen;
  for (int k = 0; k < 5; ++k) five += AmoRecord("", "Saved " + std::to_string(k), "", "");
  for (int k = 0; k < 17; ++k) seventeen += AmoRecord("", "Row " + std::to_string(k), "", "");
  test::WriteFile(rig.file("five.amo"), five);
  test::WriteFile(rig.file("long.amo"), seventeen);

  EXPECT_EQ(choose(rig.file("five.amo")), rig.file("five.amo"));
  // The 17th record has no row: "0039", but the rows shown are the new file's.
  EXPECT_EQ(choose(rig.file("long.amo")), rig.file("long.amo"));
  EXPECT_EQ(name(0), "Row 0");
  // A file that cannot be read leaves the rows, and so the name, as they were.
  EXPECT_EQ(choose(rig.file("absent.amo")), rig.file("long.amo"));
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0039", "0039"}));
}

// Saving with an empty first row fails with 0009, clears the name box and leaves the existing file
// as it was. A save into a missing folder fails with 0039.
TEST_F(AlarmTimeDataTest, SaveRefusesAnEmptyFirstRowAndKeepsAnExistingFile) {
  open();
  const std::string path = rig.file("kept.amo");
  test::WriteFile(path, "old");
  fileRoutine(path, &alarmdsp_frm::SaveAlarmMonitorFile);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0009"});
  EXPECT_TRUE(form->fileNameBox()->text().isEmpty());
  EXPECT_EQ(test::ReadFile(path), "old");

  rig.alarms().recordedValues = {Recorded('0', '0', "00000001")};
  read();
  fileRoutine(rig.file("no-such-folder/x.amo"), &alarmdsp_frm::SaveAlarmMonitorFile);
  EXPECT_EQ(rig.messages().back(), "0039");
}

using test::PdfWords;
using test::Word;

TEST_F(AlarmTimeDataTest, PrintPlacesTheColumnsAtTheirPositions) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  // Decimals digit 2 turns 1234 into 123.4.
  rig.alarms().recordedValues = {Recorded('2', '0', "000004D2"), Recorded('0', '0', "00000005")};
  open();
  read();
  // "ffl" and "fi" are printed as ligatures; the words read back are the plain letters.
  const std::string path = rig.file("offline-fifty.amo");
  fileRoutine(path, &alarmdsp_frm::SaveAlarmMonitorFile);
  form->fileNameBox()->setText(QString::fromStdString(path));
  form->PrintAlarmMonitor();
  EXPECT_TRUE(rig.messages().empty());
  // busy.depth 0 shows the busy state was released after printing.
  EXPECT_EQ(rig.busy.depth, 0);
  ASSERT_EQ(rig.printer.files.size(), 1u);
  std::vector<Word> words = PdfWords(rig.printer.files[0]);
  ASSERT_FALSE(words.empty());
  auto first = [&](const std::string& text) {
    for (const Word& w : words)
      if (w.text == text) return w;
    ADD_FAILURE() << "no word " << text;
    return Word{};
  };
  // Line 1: the file-name caption and the file name; line 2: the headings.
  EXPECT_EQ(words[0].text, "File");
  EXPECT_EQ(words[1].text, path);
  const Word no = first("No.");
  EXPECT_NEAR(words[0].xMin, no.xMin, 1.0);
  // Twips to points: / 20.
  EXPECT_NEAR(first("Monitor").xMin - no.xMin, (700 - 250) / 20.0, 1.5);
  EXPECT_NEAR(first("Value").xMin - no.xMin, (5250 - 250) / 20.0, 1.5);
  EXPECT_NEAR(first("Unit").xMin - no.xMin, (6750 - 250) / 20.0, 1.5);
  EXPECT_EQ(first(std::string(79, '-')).xMin < no.xMin, true);
  const Word value = first("123.4");
  EXPECT_NEAR(value.xMin - no.xMin, (5250 - 250) / 20.0, 1.5);
  EXPECT_NEAR(first("u1").xMin - no.xMin, (6750 - 250) / 20.0, 1.5);
  EXPECT_EQ(first("16").text, "16");  // all 16 rows are printed
  // 12-point text.
  EXPECT_GT(value.yMax - value.yMin, 11.0);
  EXPECT_LT(value.yMax - value.yMin, 17.0);
}

TEST_F(AlarmTimeDataTest, WindowStateFlagsMenusAndTheWaveformButton) {
  // almgraph_frm is registered as a plain form so that Command1(1) has a window to open.
  rig.factories().add("almgraph_frm", [](App& a) { return new test::PlainForm(a, "almgraph_frm"); });
  open();
  EXPECT_EQ(form->fileExtension(), "amo");
  EXPECT_EQ(form->fileNameBox()->objectName(), "Text1");
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 1);
  EXPECT_TRUE(rig.menus.itemEnabled(1, 0));
  // The File items follow activation, but AlarmWindowActive stays 1 until the window closes.
  // Closing through the frame sets it to 0 and disables item (1, 1).
  rig.activateOther();
  // Not active: the File items go, the alarm flag stays until the window closes.
  EXPECT_FALSE(rig.menus.itemEnabled(1, 2));
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 1);
  rig.show<alarmdsp_frm>("alarmdsp_frm");
  EXPECT_TRUE(rig.menus.itemEnabled(1, 2));
  rig.click(form, "Command1(1)");
  EXPECT_TRUE(rig.isOpen("almgraph_frm"));
  rig.show<alarmdsp_frm>("alarmdsp_frm");
  form->frame()->close();  // the title-bar close box
  rig.settle();
  EXPECT_FALSE(rig.isOpen("alarmdsp_frm"));
  EXPECT_EQ(rig.app->alarm.AlarmWindowActive, 0);
  EXPECT_FALSE(rig.menus.itemEnabled(1, 1));
}

// Kind 5 disables Command1(1) but keeps Command1(0) enabled.
TEST(AlarmTimeDataWindow, OtherKindsCannotOpenTheWaveform) {
  AlarmRig rig(5);
  auto* form = rig.show<alarmdsp_frm>("alarmdsp_frm");
  EXPECT_FALSE(rig.find<QPushButton>(form, "Command1(1)")->isEnabled());
  EXPECT_TRUE(rig.find<QPushButton>(form, "Command1(0)")->isEnabled());
}

}  // namespace
}  // namespace tavrin
