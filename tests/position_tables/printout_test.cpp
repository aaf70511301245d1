// The printouts of the three tables: every field at its position in twips, read back from
// the printed PDF.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLineEdit>
#include <algorithm>

#include "platform/failure.h"
#include "position_tables/table_form.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/cases.h"
#include "tests/support/pdf_words.h"

namespace tavrin {
namespace {

using test::Word;

// The printed lines, each with its words from left to right.
std::vector<std::vector<Word>> Lines(std::vector<Word> words) {
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return a.yMin < b.yMin - 1 || (std::abs(a.yMin - b.yMin) <= 1 && a.xMin < b.xMin);
  });
  std::vector<std::vector<Word>> lines;
  for (const Word& w : words) {
    if (lines.empty() || std::abs(lines.back().front().yMin - w.yMin) > 1) lines.emplace_back();
    lines.back().push_back(w);
  }
  return lines;
}

struct PrintCase {
  int kind;
  std::string window;
  std::vector<int> positions;          // twips
  std::vector<std::string> firstRow;   // the words of the first table row, one per field
  int rule;                            // dashes
};

class PrintoutTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintoutTest, FieldsStandAtTheirTwipPositions) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  const PrintCase& c = GetParam();
  test::PositionWindowRig rig(c.kind);
  auto* form = rig.show<TableForm>(c.window);
  ASSERT_NE(form, nullptr);
  form->tableEditor().ReadAllBlocks();
  form->tableEditor().grid().setText(2, 1, "a-text-that-is-too-long");
  auto* file = dynamic_cast<FileWindow*>(form);
  file->fileNameBox()->setText("t1.tab");
  file->printRoutine();
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.busy.depth, 0);
  ASSERT_EQ(rig.printer.files.size(), 1u);

  const auto lines = Lines(test::PdfWords(rig.printer.files[0]));
  ASSERT_GE(lines.size(), 5u);
  const double margin = 10 / 25.4 * 72;  // the page margin of the printer, in points
  // The title: the label caption, a blank and the file name.
  ASSERT_EQ(lines[0].size(), 3u);
  EXPECT_EQ(lines[0][0].text + " " + lines[0][1].text + " " + lines[0][2].text, "File name: t1.tab");
  EXPECT_NEAR(lines[0][0].xMin, margin + 250 / 20.0, 1.5);
  // The heading line starts at 250; the rule at the margin.
  EXPECT_NEAR(lines[1][0].xMin, margin + 250 / 20.0, 1.5);
  ASSERT_EQ(lines[2].size(), 1u);
  EXPECT_EQ(lines[2][0].text, std::string(c.rule, '-'));
  EXPECT_NEAR(lines[2][0].xMin, margin, 1.5);
  // The first row: each field at its position.
  ASSERT_EQ(lines[3].size(), c.positions.size());
  for (std::size_t i = 0; i < c.positions.size(); ++i) {
    EXPECT_EQ(lines[3][i].text, c.firstRow[i]) << i;
    EXPECT_NEAR(lines[3][i].xMin, margin + c.positions[i] / 20.0, 1.5) << i;
  }
  // A long text is cut to its field's width.
  EXPECT_EQ(lines[4][1].text, std::string("a-text-that-is-too-long").substr(0, c.kind == 8 ? 5 : 12));
  EXPECT_EQ(lines.size(), 3u + form->tableEditor().grid().rows() - 1);
  EXPECT_EQ(form->tableEditor().grid().row(), 1);  // homed
}

INSTANTIATE_TEST_SUITE_P(
    TablePrintouts, PrintoutTest,
    ::testing::Values(PrintCase{3, "posblock_frm", {250, 2000, 4000, 5000}, {"0", "0.000", "0", "1"}, 62},
                      PrintCase{8, "spdblock_frm", {250, 2000, 4000, 6000}, {"1", "500", "100", "100"}, 70},
                      PrintCase{11,
                                "posvk7dx_frm",
                                {250, 650, 2650, 4150, 5650, 7150, 8650},
                                {"1", "10.000", "100", "200", "200", "0", "1"},
                                95}),
    test::CaseName());

TEST(TablePrintouts, HeadingsArePaddedOrCutForTheBlockTables) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  test::PositionWindowRig rig(8);
  auto* form = rig.show<TableForm>("spdblock_frm");
  form->tableEditor().ReadAllBlocks();
  form->tableEditor().grid().setText(0, 1, "Speed heading(r/min)");
  dynamic_cast<FileWindow*>(form)->printRoutine();
  const auto lines = Lines(test::PdfWords(rig.printer.files.at(0)));
  ASSERT_GE(lines.size(), 2u);
  std::string heading;
  for (const Word& w : lines[1]) heading += w.text + " ";
  // Speed and the third column are cut to 15 characters, acceleration keeps its 16.
  EXPECT_NE(heading.find("heading(rAccel. time (ms) Decel. time (ms "), std::string::npos) << heading;
}

TEST(TablePrintouts, AreSetInTheFaceTheRegistryNamesInJapanese) {
  if (!test::PdfFontsAvailable()) GTEST_SKIP() << "pdffonts is not installed";
  if (!QFontDatabase::families().contains("IPAPGothic")) GTEST_SKIP() << "IPAPGothic is not installed";
  test::PositionWindowRig rig(3);
  rig.app->core.SystemFontName = QString::fromUtf8("IPA Pゴシック");
  auto* form = rig.show<TableForm>("posblock_frm");
  form->tableEditor().ReadAllBlocks();
  dynamic_cast<FileWindow*>(form)->printRoutine();
  ASSERT_EQ(rig.printer.files.size(), 1u);
  EXPECT_EQ(test::PdfFonts(rig.printer.files[0]), std::vector<std::string>{"IPAPGothic"});
}

class FailingPrinter : public Printer {
 public:
  std::unique_ptr<PrintJob> start(const QString&) override { throw RuntimeFailure(kDeviceUnavailable); }
};

TEST(TablePrintouts, FailingPrinterEndsThePrintoutWithoutAMessage) {
  test::PositionWindowRig rig(3);
  FailingPrinter failing;
  rig.app->platform.printer = &failing;
  auto* form = rig.show<TableForm>("posblock_frm");
  form->tableEditor().ReadAllBlocks();
  dynamic_cast<FileWindow*>(form)->printRoutine();
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.busy.depth, 0);
}

}  // namespace
}  // namespace tavrin
