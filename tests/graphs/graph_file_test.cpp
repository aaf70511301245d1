// The waveform file (*.grf, 60-byte records): what a save writes, what an open restores, and
// the files that an open refuses without changing the window.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>

#include "graphs/picture_box.h"
#include "platform/data_files.h"
#include "platform/metafile.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

// Pads with spaces or cuts to exactly n bytes, the width of one field of a record.
std::string Field(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// A sample record: the two values, the time and the four digital fields.
std::string SampleRecord(const std::string& ch1, const std::string& ch2, const std::string& time,
                         const std::string& digital = "0000") {
  // Three 14-byte fields and four 4-byte digital fields make 58 bytes; the CR LF brings each
  // record to 60.
  std::string r = Field(ch1, 14) + Field(ch2, 14) + Field(time, 14);
  for (char d : digital) r += Field(std::string(1, d), 4);
  return r + "\r\n";
}

// The head record holds a label and a value for channel 1's range, channel 2's range and the time
// span, then the trigger's name, edge and position: 58 bytes plus CR LF.
std::string Header(const std::string& edge, const std::string& position, const std::string& range1 = "3000",
                   const std::string& span = "500") {
  return Field("CH1", 4) + Field(range1, 10) + Field("CH2", 4) + Field("300", 10) + Field("Time", 4) +
         Field(span, 10) + Field("SON", 4) + Field(edge, 5) + Field(position, 7) + "\r\n";
}

// The second record holds each channel's name and unit, a blank 14-byte field and the two digital
// names, again 60 bytes in all.
std::string Names(const std::string& ch2Name = "Torque") {
  return Field("Speed", 9) + Field("r/min", 5) + Field(ch2Name, 9) + Field("%", 5) + std::string(14, ' ') +
         Field("SON", 4) + Field("LSP", 4) + Field("", 8) + "\r\n";
}

class GraphFileTest : public ::testing::Test {
 protected:
  // Each test's window is opened by a rig of kind 1.
  GraphFileTest() : rig(1) { w = rig.open(); }
  // A File-menu routine, as the main window runs it.
  void fileRoutine(const std::string& path, void (graph_frm::*routine)()) {
    // The routine can take the path from the core's current name or from the window's name box, so
    // both are set. The current name is cleared afterwards so that one call's path never reaches
    // the next.
    rig.app->core.CurrentFileName = path;
    w->fileNameBox()->setText(QString::fromStdString(path));
    (w->*routine)();
    rig.app->core.CurrentFileName.clear();
  }
  // Chooses channels and trigger 0, then presses start, so the window holds a sampled waveform.
  void sample() {
    rig.chooseChannels(w, {0, 1}, {0, 1});
    rig.chooseTrigger(w, 0, 0, 0);
    rig.click(w->Command3D2[1]);
  }
  std::string path(const std::string& name) { return rig.file(name); }

  GraphRig rig;
  graph_frm* w = nullptr;
};

TEST_F(GraphFileTest, ASampledWaveformRoundTripsThroughTheFile) {
  sample();
  fileRoutine(path("wave.grf"), &graph_frm::SaveGraphFile);
  const std::string bytes = test::ReadFile(path("wave.grf"));
  // 258 records of 60 bytes: the two head records and 256 samples.
  ASSERT_EQ(bytes.size(), 15480u);
  EXPECT_EQ(bytes.substr(0, 60), Header("UP", "post"));
  EXPECT_EQ(bytes.substr(60, 60), Names());
  const GraphData saved = rig.data();
  // The first digital field is the least significant bit, so a digital value of 2 is written as
  // 0100.
  EXPECT_EQ(bytes.substr(120, 60), SampleRecord(GeneralNumber(*saved.GraphCh1Data[0]), GeneralNumber(*saved.GraphCh2Data[0]),
                                                "1.78", saved.GraphDigitalData[0] == "2" ? "0100" : "0000"));

  // A fresh window opens it without an amplifier.
  w->frame()->close();
  // The window is closed and rebuilt, so the open starts from a fresh window.
  GraphRig::settle();
  w = rig.open();
  // Clearing the log first shows that opening a file sends nothing to the amplifier.
  rig.amp->log.clear();
  fileRoutine(path("wave.grf"), &graph_frm::LoadGraphFile);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_TRUE(rig.amp->log.empty());
  const GraphData& g = rig.data();
  EXPECT_EQ(g.SampleCount, 256);
  EXPECT_EQ(g.Ch1Range, 3000);
  EXPECT_EQ(g.Ch2Range, 300);
  EXPECT_EQ(g.GraphTimeSpan, 500);
  EXPECT_EQ(g.TriggerCode, "");  // the file records a position, not the code
  // The trigger captions come from the head record's name and position fields, padded to their
  // widths.
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[0]), "SON ");
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), "post   ");
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Speed    ");
  EXPECT_EQ(GraphRig::caption(w->Panel3D11[1]), "LSP ");
  EXPECT_EQ(GraphRig::caption(w->Panel3D11[2]), "");
  EXPECT_EQ(GraphRig::caption(w->Panel3D5[0]), "0");
  EXPECT_TRUE(w->Picture6->file().ends_with("triup.wmf"));
  for (int i : {0, 32, 255}) {
    EXPECT_DOUBLE_EQ(*g.GraphCh1Data[i], *saved.GraphCh1Data[i]) << i;
    EXPECT_DOUBLE_EQ(*g.GraphCh2Data[i], *saved.GraphCh2Data[i]) << i;
    EXPECT_EQ(g.GraphDigitalData[i], saved.GraphDigitalData[i]) << i;
    // Times are written with two decimals, so they come back only to within half a hundredth.
    EXPECT_NEAR(*g.GraphTimeData[i], *saved.GraphTimeData[i], 0.005) << i;
  }
  EXPECT_TRUE(w->Command3D1->isEnabled());
  EXPECT_GT(test::CountPixels(w->Picture1->image(), Qt::red), 100);

  // Saved again, the file is the same: the edge comes from the opened file.
  fileRoutine(path("again.grf"), &graph_frm::SaveGraphFile);
  EXPECT_EQ(test::ReadFile(path("again.grf")), bytes);
}

TEST_F(GraphFileTest, ANoTriggerFileOpensWithNoTriggerAndKeepsTheStatistics) {
  sample();
  rig.chooseTrigger(w, -1);
  fileRoutine(path("none.grf"), &graph_frm::SaveGraphFile);
  const std::string bytes = test::ReadFile(path("none.grf"));
  // Bytes 42 to 57 of the head record are the trigger's name, edge and position. With no trigger
  // the name is None and the other two are blank.
  EXPECT_EQ(bytes.substr(42, 16), Field("None", 4) + std::string(12, ' '));
  w->List1->clear();
  w->List1->addItem("earlier line");
  // Opening a no-trigger file sets the code FF and leaves the list as it was: the earlier line
  // neither goes away nor gains statistics.
  fileRoutine(path("none.grf"), &graph_frm::LoadGraphFile);
  EXPECT_EQ(rig.data().TriggerCode, "FF");
  EXPECT_EQ(w->List1->count(), 1);
}

TEST_F(GraphFileTest, OpeningReadsTheFieldsOfAHandWrittenFile) {
  // Two samples whose channel 2 fields are blank, in a file whose channel 2 name is blank too.
  test::WriteFile(path("hand.grf"), Header("DOWN", "pos") + Names("") + SampleRecord("-3276.8", "", ".50", "1011") +
                                        SampleRecord("12", "", "1.00", "0000"));
  fileRoutine(path("hand.grf"), &graph_frm::LoadGraphFile);
  EXPECT_TRUE(rig.messages().empty());
  const GraphData& g = rig.data();
  EXPECT_EQ(g.SampleCount, 2);
  EXPECT_DOUBLE_EQ(*g.GraphCh1Data[0], -3276.8);
  EXPECT_DOUBLE_EQ(*g.GraphCh2Data[0], 0);  // a blank field reads 0
  EXPECT_DOUBLE_EQ(*g.GraphTimeData[0], 0.5);
  // Digital fields 1, 0, 1, 1, least significant first, make 13, which is written D.
  EXPECT_EQ(g.GraphDigitalData[0], "D");
  EXPECT_EQ(g.GraphDigitalData[1], "0");
  // Entries past the sample count hold no value.
  EXPECT_FALSE(g.GraphCh1Data[2].has_value());
  // A DOWN edge selects the down-edge picture.
  EXPECT_TRUE(w->Picture6->file().ends_with("tridown.wmf"));
  EXPECT_EQ(g.TriggerCode, "");
  // Channel 2's name is blank: only channel 1 is drawn.
  EXPECT_EQ(test::CountPixels(w->Picture1->image(), Qt::green), 0);
  EXPECT_GT(test::CountPixels(w->Picture1->image(), Qt::red), 0);
}

TEST_F(GraphFileTest, AShorterFileReplacesTheWholeWaveform) {
  sample();
  // Two samples, opened over a waveform of 256.
  test::WriteFile(path("short.grf"), Header("UP", "post") + Names() + SampleRecord("1", "2", "1.78") +
                                         SampleRecord("3", "4", "3.56"));
  fileRoutine(path("short.grf"), &graph_frm::LoadGraphFile);
  // Nothing of the longer waveform survives beyond the file's two samples.
  EXPECT_FALSE(rig.data().GraphCh1Data[2].has_value());
  fileRoutine(path("copy.grf"), &graph_frm::SaveGraphFile);
  // Saving writes back exactly the bytes of the hand-written file.
  EXPECT_EQ(test::ReadFile(path("copy.grf")), test::ReadFile(path("short.grf")));
}

TEST_F(GraphFileTest, APartialRecordAtTheEndIsNotRead) {
  // The file ends in 12 bytes that are not a whole 60-byte record.
  test::WriteFile(path("cut.grf"), Header("UP", "post") + Names() + SampleRecord("1", "2", "1.78") +
                                       SampleRecord("3", "4", "3.56") + "5           ");
  fileRoutine(path("cut.grf"), &graph_frm::LoadGraphFile);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.data().SampleCount, 2);
  EXPECT_DOUBLE_EQ(*rig.data().GraphCh1Data[1], 3);
  EXPECT_FALSE(rig.data().GraphCh1Data[2].has_value());
  // The caption padded to nine bytes shows that the names record was read from this file.
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Speed    ");
}

// A file that the open refuses, named by how it is broken, and the failure number its message box
// reports.
struct RefusedCase {
  std::string name;
  int failure;
};

class RefusedFileTest : public GraphFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, IsReportedAndChangesNothing) {
  const RefusedCase& c = GetParam();
  // Each case below writes its own broken file; "missing" writes none at all.
  std::string records = Header("UP", "pre") + Names();
  if (c.name == "head only") test::WriteFile(path("f.grf"), records.substr(0, 60));
  if (c.name == "257 samples") {
    for (int i = 0; i < 257; ++i) records += SampleRecord("1", "1", "1");
    test::WriteFile(path("f.grf"), records);
  }
  if (c.name == "no edge picture") {
    test::WriteFile(path("f.grf"), records + SampleRecord("1", "1", "1"));
    // The file itself is whole, but the picture for its UP edge is removed.
    std::remove(rig.file("triup.wmf").c_str());
  }
  // Ten nines fill the range field and exceed a 32-bit integer.
  if (c.name == "range beyond 32 bits") test::WriteFile(path("f.grf"), Header("UP", "pre", "9999999999") + Names());
  sample();
  // The sampled state and caption are kept from before the open, for comparison.
  const GraphData before = rig.data();
  const std::string position = GraphRig::caption(w->Panel3D12[1]);
  rig.boxes.clear();
  fileRoutine(path("f.grf"), &graph_frm::LoadGraphFile);
  // Exactly one message, 0039, with the case's failure number as its detail.
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, std::to_string(c.failure));
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), position);
  // The unpadded caption is the one the channel choice gave, so no field of the file reached the
  // panels.
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Speed");
  EXPECT_EQ(rig.data().SampleCount, before.SampleCount);
  EXPECT_EQ(rig.data().GraphCh1Data, before.GraphCh1Data);
  EXPECT_EQ(rig.data().TriggerCode, before.TriggerCode);
  // The busy indicator is balanced again even after a failed open.
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, RefusedFileTest,
                         ::testing::Values(RefusedCase{"missing", 53}, RefusedCase{"head only", 62}, RefusedCase{"257 samples", 9},
                                           RefusedCase{"no edge picture", 53}, RefusedCase{"range beyond 32 bits", 6}),
                         test::CaseName());

TEST_F(GraphFileTest, PrintPrintsTheWindowImage) {
  sample();
  w->printRoutine();
  EXPECT_TRUE(rig.messages().empty());
  ASSERT_EQ(rig.printer.files.size(), 1u);
  // One printed file, large enough to hold an image.
  EXPECT_GT(FileSize(rig.printer.files[0]).value_or(0), 1000u);
}

// Under the real main window: what File > Open leaves on the screen and in the file-name box.
class GraphFileMenuTest : public ::testing::Test {
 protected:
  // Builds the waveform window under the main window and writes a full 256-sample file, opened as
  // the earlier waveform in each test.
  GraphFileMenuTest() {
    w = rig.openWaveformWindow();
    // A waveform of 256 samples that swings through the plot, with a trigger position, so
    // that its statistics are listed.
    std::string records = Header("UP", "pos") + Names();
    // Channel 1 alternates between -1000 and 1000. Times step by 500/256, the first written as
    // 1.95. Every fourth digital value is 2 and the rest are 1.
    for (int i = 0; i < 256; ++i)
      records += SampleRecord(i % 2 ? "1000" : "-1000", "100", TwoDecimals((i + 1) * 500.0 / 256), i % 4 ? "1000" : "0100");
    test::WriteFile(earlier, records);
  }
  void open(const std::string& path) { rig.fileMenu(0, path); }

  test::GraphMainWindowRig rig;
  graph_frm* w = nullptr;
  const std::string earlier = rig.file("earlier.grf");
};

TEST_F(GraphFileMenuTest, AFileOfTheHeadRecordsOnlyClearsTheTracesAndTheStatistics) {
  ASSERT_NE(w, nullptr);
  open(earlier);
  ASSERT_TRUE(rig.messages().empty());
  ASSERT_GT(test::CountPixels(w->Picture1->image(), Qt::red), 100);
  // The trigger position makes the open list statistics, two lines for this file.
  ASSERT_EQ(w->List1->count(), 2);

  const std::string head = rig.file("head.grf");
  // A file of the two head records and no samples.
  test::WriteFile(head, Header("UP", "pos") + Names());
  open(head);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.nameBox(w), head);
  EXPECT_EQ(rig.app->state<GraphData>().SampleCount, 0);
  EXPECT_FALSE(rig.app->state<GraphData>().GraphCh1Data[0].has_value());
  // Nothing of the earlier waveform is shown: no trace, no digital strip, no trigger mark,
  // no statistics; and the window's image, which Print prints, shows none either.
  test::ExpectNoWaveformShown(w, w->Picture1, w->List1);
  // None of these three boxes may keep a black pixel, either in its own image or in the window's
  // image over it, and none of them is hidden.
  for (PictureBox* strip : {w->Picture4[0], w->Picture4[1], w->Picture5}) {
    EXPECT_EQ(test::CountPixels(strip->image(), Qt::black), 0);
    EXPECT_EQ(test::WindowPixelsOver(w, strip, Qt::black), 0);
    EXPECT_FALSE(strip->isHidden());
  }
  // File menu item 2 prints, and with no samples it still prints without a message.
  rig.fileMenu(2);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.printer.files.size(), 1u);
  // Saved again, the file is the one the window shows.
  rig.fileMenu(1, rig.file("copy.grf"));
  EXPECT_EQ(rig.nameBox(w), rig.file("copy.grf"));
  EXPECT_EQ(test::ReadFile(rig.file("copy.grf")), test::ReadFile(head));
}

// An open that fails part way: the file-name box names the file the window holds.
struct PartlyOpenedCase {
  // Names how the file is broken.
  std::string name;
  int failure;
  bool replaced;  // the window holds the new file
};

class PartlyOpenedFileTest : public GraphFileMenuTest, public ::testing::WithParamInterface<PartlyOpenedCase> {};

TEST_P(PartlyOpenedFileTest, TheNameBoxNamesTheFileTheWindowHolds) {
  const PartlyOpenedCase& c = GetParam();
  const std::string path = rig.file("b.grf");
  const std::string samples = SampleRecord("1", "2", "1.78") + SampleRecord("3", "4", "3.56");
  // Saved after only a digital channel was chosen: channel 1 has no range.
  if (c.name == "channel 1 range 0") test::WriteFile(path, Header("UP", "pos", "") + Names("Load") + samples);
  if (c.name == "head record only") test::WriteFile(path, Header("UP", "pos").substr(0, 60));
  if (c.name == "no edge picture") test::WriteFile(path, Header("DOWN", "pos") + Names("Load") + samples);
  if (c.name == "range beyond 32 bits") test::WriteFile(path, Header("UP", "pos", "9999999999") + Names("Load") + samples);
  if (c.name == "257 samples") {
    std::string records = Header("UP", "pos") + Names("Load");
    for (int i = 0; i < 257; ++i) records += SampleRecord("1", "1", "1");
    test::WriteFile(path, records);
  }
  // The full earlier file is opened first, so that a refused open has a waveform to keep.
  open(earlier);
  ASSERT_TRUE(rig.messages().empty());
  ASSERT_EQ(rig.nameBox(w), earlier);
  // The picture for a DOWN edge is removed only after the earlier UP file has opened.
  if (c.name == "no edge picture") std::remove(rig.file("tridown.wmf").c_str());
  const GraphData before = rig.app->state<GraphData>();

  open(path);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, std::to_string(c.failure));
  const GraphData& g = rig.app->state<GraphData>();
  // With a blank channel 1 range, the new samples and names are already in place when the open
  // fails, so the name box follows them. Every other failure leaves the earlier file and its name.
  if (c.replaced) {
    EXPECT_EQ(rig.nameBox(w), path);
    EXPECT_EQ(GraphRig::caption(w->Panel3D2[1]), "Load     ");
    EXPECT_EQ(g.SampleCount, 2);
    EXPECT_DOUBLE_EQ(*g.GraphCh1Data[1], 3);
  } else {
    EXPECT_EQ(rig.nameBox(w), earlier);
    EXPECT_EQ(GraphRig::caption(w->Panel3D2[1]), "Torque   ");
    EXPECT_EQ(g.SampleCount, 256);
    EXPECT_EQ(g.GraphCh1Data, before.GraphCh1Data);
  }
  // The current file name is cleared whatever the outcome.
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
}

INSTANTIATE_TEST_SUITE_P(Files, PartlyOpenedFileTest,
                         ::testing::Values(PartlyOpenedCase{"channel 1 range 0", 11, true},
                                           PartlyOpenedCase{"missing", 53, false},
                                           PartlyOpenedCase{"head record only", 62, false},
                                           PartlyOpenedCase{"no edge picture", 53, false},
                                           PartlyOpenedCase{"range beyond 32 bits", 6, false},
                                           PartlyOpenedCase{"257 samples", 9, false}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
