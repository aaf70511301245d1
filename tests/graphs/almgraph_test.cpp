// The alarm-time waveform window: its loading, the read of the recorded waveform, the
// drawing with its statistics, and the *.agf file (44-byte records).
#include "graphs/almgraph_frm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "graphs/picture_box.h"
#include "platform/data_files.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::CountPixels;
using test::GraphRig;

// A 44-byte record of the fields, each padded to its width.
std::string Record44(const std::vector<std::pair<std::string, std::size_t>>& fields) {
  // Each field is resized to its width, so shorter text is padded with blanks and longer text is
  // cut. The whole is then padded to 42 bytes and CR LF is added, giving 44 bytes; for example
  // {{"CH1", 4}} becomes "CH1" plus 39 blanks plus CR LF.
  std::string r;
  for (auto [text, width] : fields) {
    text.resize(width, ' ');
    r += text;
  }
  r.resize(42, ' ');
  return r + "\r\n";
}

// The first head record holds three label and value pairs of 4 + 10 bytes, which fills 42 bytes.
// The second holds the two names and units in 9 + 5 bytes each, 28 bytes padded to 42.
std::string HeadRecords(const std::string& range1) {
  return Record44({{"CH1", 4}, {range1, 10}, {"CH2", 4}, {"300", 10}, {"Time", 4}, {"-500", 10}}) +
         Record44({{"Speed", 9}, {"r/min", 5}, {"Torque", 9}, {"%", 5}});
}

// A sample record is three 14-byte fields: channel 1, channel 2 and time, so the time starts at
// byte 28.
std::string SampleRecord44(const std::string& ch1, const std::string& ch2, const std::string& time) {
  return Record44({{ch1, 14}, {ch2, 14}, {time, 14}});
}

class AlarmGraphTest : public ::testing::Test {
 protected:
  AlarmGraphTest() : rig(1) { w = rig.openAlarmGraph(); }
  AlarmGraphData& data() { return rig.app->state<AlarmGraphData>(); }
  void read() { rig.click(w->Command3D2[0]); }
  // The file routines take their path from both CurrentFileName and the name box, so both are set.
  // CurrentFileName is cleared afterwards so that it cannot reach the next call.
  void fileRoutine(const std::string& path, void (almgraph_frm::*routine)()) {
    rig.app->core.CurrentFileName = path;
    w->fileNameBox()->setText(QString::fromStdString(path));
    (w->*routine)();
    rig.app->core.CurrentFileName.clear();
  }
  // record(n) counts from 1, so record(3) is the first sample after the two head records, at byte
  // 88.
  std::string record(int n) { return test::ReadFile(rig.file("a.agf")).substr(44 * (n - 1), 44); }

  GraphRig rig;
  almgraph_frm* w = nullptr;
};

TEST_F(AlarmGraphTest, LoadingSendsNothingAndSwitchesTheWaveformItem) {
  ASSERT_NE(w, nullptr);
  // Opening the window sends nothing to the amplifier. Menu item (3, 2) stays disabled while the
  // window is open, and item (1, 0) is enabled only while this window is active.
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(w->windowTitle().toStdString(), "Alarm-time waveform");
  EXPECT_EQ(w->Command3D2[1]->text().toStdString(), "Close");
  EXPECT_EQ(w->AlarmAnalogNames[4], "Droop");
  EXPECT_EQ(data().AlarmStatisticsLabels[5], "CH2");
  EXPECT_FALSE(w->Command3D1->isEnabled());
  EXPECT_FALSE(rig.menus.itemEnabled(3, 2));
  EXPECT_TRUE(rig.menus.itemEnabled(1, 0));
  rig.activateOther();
  EXPECT_FALSE(rig.menus.itemEnabled(1, 0));
  rig.click(w->Command3D2[1]);
  EXPECT_FALSE(rig.isOpen("almgraph_frm"));
  EXPECT_TRUE(rig.menus.itemEnabled(3, 2));
}

TEST_F(AlarmGraphTest, ReadScalesTheSamplesAndTimesThemBeforeTheAlarm) {
  rig.model().alarmSource = [](int i) {
    ampsim::GraphsModel::Sample s;
    // Channel 1 keeps -1 and -32768 as they are. Channel 2's raw 0x04D3 (1235) is stored as 123.5.
    s.raw[0] = i == 0 ? -1 : i == 1 ? -32768 : i;
    s.raw[1] = 0x04D3;
    return s;
  };
  read();
  EXPECT_TRUE(rig.messages().empty());
  const std::vector<std::string>& requests = rig.model().alarmRequests;
  // One request per sample: 256 addresses, from "00" to "FF" in hexadecimal.
  ASSERT_EQ(requests.size(), 256u);
  EXPECT_EQ(requests[0], "00");
  EXPECT_EQ(requests[10], "0A");
  EXPECT_EQ(requests[255], "FF");
  EXPECT_EQ(GraphRig::caption(w->Panel3D11), "1.77ms");
  EXPECT_EQ(data().AlarmTimeSpan, -500);
  // A span of -500 is labelled in five steps of 100, from -500 to 0.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(GraphRig::caption(w->Panel3D5[k]), std::to_string(-500 + 100 * k));
  EXPECT_DOUBLE_EQ(*data().AlarmCh1Data[0], -1);
  EXPECT_DOUBLE_EQ(*data().AlarmCh1Data[1], -32768);
  EXPECT_DOUBLE_EQ(*data().AlarmCh2Data[5], 123.5);
  // With 1.77 ms per sample, sample i sits at -(256 - i) * 1.77. Sample 0 is at -453.12 and sample
  // 255 at -1.77.
  EXPECT_NEAR(*data().AlarmTimeData[0], -453.12, 1e-9);
  EXPECT_NEAR(*data().AlarmTimeData[255], -1.77, 1e-9);
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Speed");
  EXPECT_EQ(GraphRig::caption(w->Panel3D2[1]), "Torque");
  EXPECT_EQ(data().AlarmCh2Range, 300);
  EXPECT_FALSE(w->Picture1->isHidden());
  EXPECT_TRUE(w->Command3D1->isEnabled());
  EXPECT_EQ(w->List1->count(), 2);
}

struct CodesCase {
  std::string codes;
  std::array<std::string, 2> names;
  std::array<std::int32_t, 2> ranges;
  // NaN marks the case where channel 2 stores no value at all.
  double ch2Raw1000;  // channel 2's stored value of a raw 1000 (NaN: none)
};

class AlarmCodesTest : public ::testing::TestWithParam<CodesCase> {};

TEST_P(AlarmCodesTest, TheQuantityIndexGivesNameUnitAndRange) {
  const CodesCase& c = GetParam();
  GraphRig rig(1);
  rig.model().alarmCodes = c.codes;
  rig.model().alarmSource = [](int) {
    ampsim::GraphsModel::Sample s;
    s.raw[0] = s.raw[1] = 1000;
    return s;
  };
  auto* w = rig.openAlarmGraph();
  rig.click(w->Command3D2[0]);
  const AlarmGraphData& a = rig.app->state<AlarmGraphData>();
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), c.names[0]);
  EXPECT_EQ(GraphRig::caption(w->Panel3D2[1]), c.names[1]);
  EXPECT_EQ(a.AlarmCh1Range, c.ranges[0]);
  EXPECT_EQ(a.AlarmCh2Range, c.ranges[1]);
  if (std::isnan(c.ch2Raw1000)) {
    EXPECT_FALSE(a.AlarmCh2Data[0].has_value());
  } else {
    EXPECT_DOUBLE_EQ(*a.AlarmCh2Data[0], c.ch2Raw1000);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, AlarmCodesTest,
                         ::testing::Values(CodesCase{"8486", {"Current", "Droop"}, {300, 10000}, 4000},
                                           // An unknown channel 2 code takes channel 1's index.
                                           CodesCase{"8582", {"Load", "Load"}, {300, 300}, 1000},
                                           CodesCase{"8199", {"Torque", "Torque"}, {300, 300}, NAN},
                                           CodesCase{"9980", {"Speed", "Speed"}, {3000, 3000}, 1000}),
                         test::CaseName());

TEST_F(AlarmGraphTest, AFailedSampleKeepsWhatWasReadAndLeavesThePlotHidden) {
  read();
  fileRoutine(rig.file("x.agf"), &almgraph_frm::SaveAlarmGraphFile);
  // The second read has period code '4' and is refused at sample 100. Samples 0 to 99 keep their
  // new values, the plot and the statistics are cleared, and the new header is still shown.
  rig.model().alarmPeriodCode = '4';
  rig.model().refuseSampleAt = 100;
  read();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_TRUE(data().AlarmCh1Data[99].has_value());
  EXPECT_FALSE(data().AlarmCh1Data[100].has_value());
  EXPECT_TRUE(w->Picture1->isHidden());
  EXPECT_EQ(w->Panel3D10->text().toStdString(), "");
  // The header of the new record is shown.
  EXPECT_EQ(GraphRig::caption(w->Panel3D11), "3.55ms");
  EXPECT_EQ(GraphRig::caption(w->Panel3D5[0]), "-1000");
  for (QPushButton* b : {w->Command3D2[0], w->Command3D2[1], w->Command3D1}) EXPECT_TRUE(b->isEnabled());
  // A busy depth of 0 shows the failed read still ended its busy state.
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(AlarmGraphPeriod, AHeaderWithoutAKnownPeriodIsRefusedUntilOneWasRead) {
  GraphRig rig(1);
  // Period code '9' is refused with detail 13 before any sample is requested. Once code '5' has
  // been read, '9' reuses that read's span of -2000.
  rig.model().alarmPeriodCode = '9';
  auto* w = rig.openAlarmGraph();
  rig.click(w->Command3D2[0]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
  EXPECT_TRUE(rig.model().alarmRequests.empty());
  rig.model().alarmPeriodCode = '5';
  rig.click(w->Command3D2[0]);
  rig.model().alarmPeriodCode = '9';
  rig.boxes.clear();
  rig.click(w->Command3D2[0]);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.app->state<AlarmGraphData>().AlarmTimeSpan, -2000);  // kept from the earlier read
}

TEST_F(AlarmGraphTest, TheNewestSampleSitsAtTheRightEdgeAndIsNotCounted) {
  rig.model().alarmSource = [](int i) {
    ampsim::GraphsModel::Sample s;
    // The newest sample, 3000, lands in the top right corner and is left out of Max. The older
    // samples alternate ±600.
    s.raw[0] = i == 255 ? 3000 : i % 2 ? 600 : -600;
    s.raw[1] = 0;
    return s;
  };
  read();
  const QImage& plot = w->Picture1->image();
  // Sample 255 at the top right corner; sample 0 about 516 units from the left edge.
  EXPECT_GT(CountPixels(plot, Qt::red, QRect(plot.width() - 3, 0, 3, 3)), 0);
  const int left = static_cast<int>(w->Picture1->toPixels(516, 0).x());
  EXPECT_EQ(CountPixels(plot, Qt::red, QRect(0, 0, left - 2, plot.height())), 0);
  EXPECT_GT(CountPixels(plot, Qt::red, QRect(left - 2, 0, 6, plot.height())), 0);
  EXPECT_EQ(w->List1->item(0)->text().toStdString(), "CH1  Max=600  Min=-600  Avg=-2.0  RMS=600.0");
  EXPECT_EQ(w->List1->item(1)->text().toStdString(), "CH2  Max=0  Min=0  Avg=0.0  RMS=0.0");
}

TEST_F(AlarmGraphTest, AShorterSpanShowsOnlyTheNewestSamples) {
  read();
  const QImage full = w->Picture1->image().copy();
  // The span is changed directly, then the labels and the trace are redrawn without a new read.
  data().AlarmTimeSpan = -100;
  w->SetAlarmGraphAxisLabels();
  w->DrawAlarmGraph();
  const QImage& plot = w->Picture1->image();
  // 57 segments of 93.81 units: the trace reaches the left edge.
  EXPECT_GT(CountPixels(plot, Qt::red, QRect(0, 0, 3, plot.height())), 0);
  EXPECT_NE(plot, full);
}

TEST_F(AlarmGraphTest, AFullRecordRoundTripsThroughTheFile) {
  // Period code '4' gives 3.55 ms per sample. The file is 258 × 44 = 11352 bytes: two head records
  // and 256 samples.
  rig.model().alarmPeriodCode = '4';
  read();
  fileRoutine(rig.file("a.agf"), &almgraph_frm::SaveAlarmGraphFile);
  const std::string bytes = test::ReadFile(rig.file("a.agf"));
  ASSERT_EQ(bytes.size(), 11352u);
  EXPECT_EQ(record(1), Record44({{"CH1", 4}, {"3000", 10}, {"CH2", 4}, {"300", 10}, {"Time", 4}, {"-1000", 10}}));
  EXPECT_EQ(record(2), Record44({{"Speed", 9}, {"r/min", 5}, {"Torque", 9}, {"%", 5}}));
  // Record 59 holds sample 56: -(256 - 56) × 3.55 = -710, written as "-710." in the 14-byte time
  // field.
  EXPECT_EQ(record(3 + 56).substr(28), "-710.         \r\n");
  EXPECT_EQ(record(3 + 255).substr(28), "-3.55         \r\n");
  const AlarmGraphData saved = data();

  w->frame()->close();
  GraphRig::settle();
  w = rig.openAlarmGraph();
  fileRoutine(rig.file("a.agf"), &almgraph_frm::LoadAlarmGraphFile);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(data().AlarmCh1Range, 3000);
  EXPECT_EQ(data().AlarmTimeSpan, -1000);
  // After loading, the period caption has no "ms", and the names keep the blanks of their 9-byte
  // fields.
  EXPECT_EQ(GraphRig::caption(w->Panel3D11), "3.55");
  EXPECT_EQ(GraphRig::caption(w->Panel3D2[1]), "Torque   ");
  for (int i : {0, 56, 255}) {
    EXPECT_DOUBLE_EQ(*data().AlarmCh1Data[i], *saved.AlarmCh1Data[i]);
    EXPECT_DOUBLE_EQ(*data().AlarmCh2Data[i], *saved.AlarmCh2Data[i]);
    // The time field keeps two decimals, so the loaded times match the saved ones within 0.005.
    EXPECT_NEAR(*data().AlarmTimeData[i], *saved.AlarmTimeData[i], 0.005);
  }
  EXPECT_TRUE(w->Command3D1->isEnabled());
  EXPECT_FALSE(w->Picture1->isHidden());
  fileRoutine(rig.file("b.agf"), &almgraph_frm::SaveAlarmGraphFile);
  // Saving the loaded record again gives the same bytes.
  EXPECT_EQ(test::ReadFile(rig.file("b.agf")), bytes);
}

TEST_F(AlarmGraphTest, AFileOfTheTwoHeadRecordsOpensEmpty) {
  // Saving before any read writes only the two head records, 88 bytes, with a blank range field.
  // Loading that file gives range 0 and span 0 and draws nothing.
  fileRoutine(rig.file("a.agf"), &almgraph_frm::SaveAlarmGraphFile);
  EXPECT_EQ(test::ReadFile(rig.file("a.agf")).size(), 88u);
  EXPECT_EQ(record(1).substr(4, 10), std::string(10, ' '));
  fileRoutine(rig.file("a.agf"), &almgraph_frm::LoadAlarmGraphFile);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(data().AlarmCh1Range, 0);
  EXPECT_EQ(data().AlarmTimeSpan, 0);
  EXPECT_EQ(GraphRig::caption(w->Panel3D11), "0");
  EXPECT_EQ(CountPixels(w->Picture1->image(), Qt::red), 0);
}

TEST_F(AlarmGraphTest, AZeroRangeInAFileIsReportedByTheDrawing) {
  // A range of 0 is accepted by the file reader and then refused by the drawing with detail 11,
  // leaving the plot hidden and Print disabled.
  test::WriteFile(rig.file("z.agf"), HeadRecords("0") + SampleRecord44("12", "34", "-1.77"));
  fileRoutine(rig.file("z.agf"), &almgraph_frm::LoadAlarmGraphFile);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "11");
  EXPECT_TRUE(w->Picture1->isHidden());
  EXPECT_FALSE(w->Command3D1->isEnabled());
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST_F(AlarmGraphTest, APartialRecordAtTheEndIsNotRead) {
  // The trailing 6 bytes are shorter than a record and are ignored without a message.
  test::WriteFile(rig.file("cut.agf"), HeadRecords("3000") + SampleRecord44("12", "34", "-1.77") + "56    ");
  fileRoutine(rig.file("cut.agf"), &almgraph_frm::LoadAlarmGraphFile);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_DOUBLE_EQ(*data().AlarmCh1Data[0], 12);
  EXPECT_FALSE(data().AlarmCh1Data[1].has_value());
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Speed    ");
}

struct RefusedCase {
  std::string name;
  int failure;
};

class RefusedAlarmFileTest : public AlarmGraphTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAlarmFileTest, IsReportedAndChangesNothing) {
  const RefusedCase& c = GetParam();
  std::string head = HeadRecords("300");
  // "missing" writes no file (53), "one record" lacks the second head record (62), and 257 samples
  // is one record too many (9). In each case the data from the earlier read stays.
  if (c.name == "one record") test::WriteFile(rig.file("f.agf"), head.substr(0, 44));
  if (c.name == "257 samples") {
    for (int i = 0; i < 257; ++i) head += SampleRecord44("1", "1", "-1.");
    test::WriteFile(rig.file("f.agf"), head);
  }
  read();
  const AlarmGraphData before = data();
  rig.boxes.clear();
  fileRoutine(rig.file("f.agf"), &almgraph_frm::LoadAlarmGraphFile);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, std::to_string(c.failure));
  EXPECT_EQ(data().AlarmCh1Range, before.AlarmCh1Range);
  EXPECT_EQ(data().AlarmCh1Data, before.AlarmCh1Data);
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Speed");
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedAlarmFileTest,
                         ::testing::Values(RefusedCase{"missing", 53}, RefusedCase{"one record", 62}, RefusedCase{"257 samples", 9}),
                         test::CaseName());

// Under the real main window: what File > Open leaves on the screen and in the file-name box.
class AlarmGraphFileMenuTest : public ::testing::Test {
 protected:
  AlarmGraphFileMenuTest() { w = rig.openAlarmGraph(); }
  AlarmGraphData& data() { return rig.app->state<AlarmGraphData>(); }
  void read() {
    w->Command3D2[0]->click();
    QApplication::processEvents();
  }

  test::GraphMainWindowRig rig;
  almgraph_frm* w = nullptr;
};

TEST_F(AlarmGraphFileMenuTest, AFileOfTheHeadRecordsOnlyClearsTheTracesAndTheStatistics) {
  ASSERT_NE(w, nullptr);
  // Saved before any read: the two head records.
  const std::string empty = rig.file("empty.agf");
  rig.fileMenu(1, empty);
  ASSERT_EQ(test::ReadFile(empty).size(), 88u);
  rig.model().alarmSource = [](int i) {
    ampsim::GraphsModel::Sample s;
    s.raw[0] = i % 2 ? 1500 : -1500;
    s.raw[1] = 1000;
    return s;
  };
  read();
  ASSERT_GT(CountPixels(w->Picture1->image(), Qt::red), 100);
  ASSERT_EQ(w->List1->count(), 2);

  // Opening the head-only file clears the traces and the statistics that the read before had
  // drawn, including the image that Print uses.
  rig.fileMenu(0, empty);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.nameBox(w), empty);
  EXPECT_FALSE(data().AlarmCh1Data[0].has_value());
  // Nothing of the record read before is shown, nor in the window's image that Print prints.
  test::ExpectNoWaveformShown(w, w->Picture1, w->List1);
  rig.fileMenu(2);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.printer.files.size(), 1u);
  // Saved again: no sample records, as the screen shows none.
  rig.fileMenu(1, rig.file("again.agf"));
  EXPECT_EQ(test::ReadFile(rig.file("again.agf")).size(), 88u);
}

// An open that fails part way: the file-name box names the file the window holds.
struct PartlyOpenedCase {
  std::string name;
  int failure;
  bool replaced;  // the window holds the new file
};

class PartlyOpenedAlarmFileTest : public AlarmGraphFileMenuTest,
                                  public ::testing::WithParamInterface<PartlyOpenedCase> {};

TEST_P(PartlyOpenedAlarmFileTest, TheNameBoxNamesTheFileTheWindowHolds) {
  const PartlyOpenedCase& c = GetParam();
  const std::string path = rig.file("b.agf");
  std::string head = HeadRecords("300");
  // Only range 0 fails after the file has replaced the data: the name box then names it and sample
  // 0 holds 12. The other failures keep the earlier file's name and data.
  if (c.name == "range 0") test::WriteFile(path, HeadRecords("0") + SampleRecord44("12", "34", "-1.77"));
  if (c.name == "one record") test::WriteFile(path, head.substr(0, 44));
  if (c.name == "range beyond 32 bits") test::WriteFile(path, HeadRecords("9999999999"));
  if (c.name == "257 samples") {
    for (int i = 0; i < 257; ++i) head += SampleRecord44("1", "1", "-1.");
    test::WriteFile(path, head);
  }
  read();
  const std::string earlier = rig.file("a.agf");
  rig.fileMenu(1, earlier);
  rig.fileMenu(0, earlier);
  ASSERT_TRUE(rig.messages().empty());
  ASSERT_EQ(rig.nameBox(w), earlier);
  const AlarmGraphData before = data();

  rig.fileMenu(0, path);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, std::to_string(c.failure));
  if (c.replaced) {
    EXPECT_EQ(rig.nameBox(w), path);
    EXPECT_EQ(data().AlarmCh1Range, 0);
    EXPECT_DOUBLE_EQ(*data().AlarmCh1Data[0], 12);
    EXPECT_FALSE(data().AlarmCh1Data[1].has_value());
  } else {
    EXPECT_EQ(rig.nameBox(w), earlier);
    EXPECT_EQ(data().AlarmCh1Range, before.AlarmCh1Range);
    EXPECT_EQ(data().AlarmCh1Data, before.AlarmCh1Data);
  }
  // CurrentFileName is empty after every open, failed or not.
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
}

INSTANTIATE_TEST_SUITE_P(Files, PartlyOpenedAlarmFileTest,
                         ::testing::Values(PartlyOpenedCase{"range 0", 11, true}, PartlyOpenedCase{"missing", 53, false},
                                           PartlyOpenedCase{"one record", 62, false},
                                           PartlyOpenedCase{"range beyond 32 bits", 6, false},
                                           PartlyOpenedCase{"257 samples", 9, false}),
                         test::CaseName());

TEST(AlarmGraphKinds, OnlyTheClassicKindsHaveTheCommands) {
  // GraphRig(5) gives a window that refuses to open: loading reports 0039 and the frame is gone
  // after settle().
  GraphRig rig(5);
  rig.openAlarmGraph();
  GraphRig::settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_FALSE(rig.isOpen("almgraph_frm"));
}

}  // namespace
}  // namespace tavrin
