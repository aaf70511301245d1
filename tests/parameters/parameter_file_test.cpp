// The parameter file (*.prm) and the printout.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <sys/stat.h>

#include <cstdio>

#include "parameters/paramet_frm.h"
#include "parameters/register_parameters.h"
#include "platform/data_files.h"
#include "tests/parameters/parameter_test_support.h"
#include "tests/support/cases.h"
#include "tests/support/pdf_words.h"
#include "tests/support/window_rig.h"

namespace tavrin {
namespace {

// Opens the editor once; open() and save() run its file routines on a given path.
class FileRig : public test::WindowRig {
 public:
  explicit FileRig(int kind) : WindowRig(kind) {
    RegisterParameterWindows(factories());
    form = show<paramet_frm>("paramet_frm");
  }
  ParamGrid& grid() { return form->editor().grid(); }
  void open(const std::string& path) {
    // The path is set in both CurrentFileName and the file-name box, then CurrentFileName is
    // cleared so later steps start with no current file.
    app->core.CurrentFileName = path;
    form->fileNameBox()->setText(QString::fromStdString(path));
    form->openFileRoutine();
    app->core.CurrentFileName.clear();
  }
  void save(const std::string& path) {
    app->core.CurrentFileName = path;
    form->fileNameBox()->setText(QString::fromStdString(path));
    form->saveFileRoutine();
    app->core.CurrentFileName.clear();
  }
  std::vector<std::string> row(int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < 5; ++c) cells.push_back(grid().text(r, c));
    return cells;
  }
  paramet_frm* form = nullptr;
};

TEST(ParameterFile, SavedGridReadsBackCellForCell) {
  FileRig rig(5);
  rig.form->editor().ReadAllParameters();
  // Each text exceeds its field: names are cut to 29 bytes, values to 8, units to 15.
  rig.grid().setText(2, 1, "A name that is far longer than its field");
  rig.grid().setText(2, 2, "123456789");
  rig.grid().setText(2, 3, "a unit that is too long");
  // 28 single bytes and a double-byte character that would straddle the field's end.
  rig.grid().setText(3, 1, std::string(28, 'x') + "\x83\x41");
  // The grid is saved as one 70-byte record for each parameter row.
  rig.save(rig.file("p.prm"));
  EXPECT_TRUE(rig.messages().empty());

  std::string bytes = test::ReadFile(rig.file("p.prm"));
  ASSERT_EQ(bytes.size(), 64u * 70);
  // Record layout: number 3, name 29, value 8, unit 15, range 13, CR LF; 3+29+8+15+13+2 = 70.
  EXPECT_EQ(bytes.substr(0, 70),
            "0  Control mode                 0000    " + std::string(15, ' ') + "0000-0015h   \r\n");
  EXPECT_EQ(bytes.substr(70 + 3, 29), "A name that is far longer tha");
  EXPECT_EQ(bytes.substr(70 + 32, 8), "12345678");
  // The double-byte character would need bytes 28 and 29 of a 29-byte field, so it is left out and
  // a blank fills the last byte.
  EXPECT_EQ(bytes.substr(140 + 3, 29), std::string(28, 'x') + " ");

  auto before = rig.row(15);
  for (int r = 1; r < rig.grid().rows(); ++r)
    for (int c = 0; c < 5; ++c) rig.grid().setText(r, c, "");
  // Clearing and growing the grid to 150 rows shows that opening sets the rows to the record count
  // plus the heading.
  rig.grid().setRows(150);
  rig.open(rig.file("p.prm"));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.grid().rows(), 65);
  EXPECT_EQ(rig.row(15), before);
  EXPECT_EQ(rig.row(2), (std::vector<std::string>{"1", "A name that is far longer tha", "12345678",
                                                  "a unit that is", "0000-0032h"}));
  EXPECT_EQ(rig.grid().text(3, 1), std::string(28, 'x'));
  // Initial values are unknown after opening a file.
  const auto& iv = rig.app->state<ParameterShared>().InitialValues;
  // One empty initial value for each of the 65 rows.
  EXPECT_EQ(iv.size(), 65u);
  EXPECT_TRUE(std::all_of(iv.begin(), iv.end(), [](const std::string& v) { return v.empty(); }));
  rig.form->editor().clickRow();
  EXPECT_EQ(rig.find<QLabel>(rig.form, "Panel3D8")->text(), "IV:");
  // All 65 requests came from the read.
  EXPECT_EQ(rig.amp->log.size(), 65u);  // opening sends nothing
}

struct SizeCase {
  std::size_t bytes;
  int rows;
};

class ParameterFileSizeTest : public ::testing::TestWithParam<SizeCase> {};

// Records = bytes / 70, and a partial tail is ignored: 700 gives 10 records and 11 rows, 139 gives
// 1 record and 2 rows, while 69 or 0 give none and the grid keeps 10 rows.
TEST_P(ParameterFileSizeTest, RecordCountIsTheLengthOver70) {
  FileRig rig(5);
  std::string content;
  for (std::size_t i = 0; i < GetParam().bytes / 70; ++i) {
    std::string record = std::to_string(i);
    record.resize(3, ' ');
    // Each record has its number padded to 3 bytes and the name N at offset 3, then is padded to
    // 68 bytes and ends with CR LF.
    record += "N";
    record.resize(68, ' ');
    content += record + "\r\n";
  }
  // The 'z' bytes fill out a partial record past the last whole one.
  content.resize(GetParam().bytes, 'z');
  test::WriteFile(rig.file("s.prm"), content);
  rig.open(rig.file("s.prm"));
  EXPECT_EQ(rig.grid().rows(), GetParam().rows);
  EXPECT_EQ(rig.grid().text(1, 0), GetParam().bytes >= 70 ? "0" : "");
  EXPECT_EQ(rig.grid().text(GetParam().rows - 1, 1), GetParam().bytes >= 70 ? "N" : "");
  EXPECT_EQ(rig.grid().row(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParameterFileSizeTest,
                         ::testing::Values(SizeCase{700, 11}, SizeCase{69, 10}, SizeCase{0, 10}, SizeCase{139, 2}),
                         test::CaseName());

TEST(ParameterFile, OpeningAMissingFileReportsItAndChangesNothing) {
  FileRig rig(5);
  rig.form->editor().ReadAllParameters();
  // A missing file gives 0039 with detail 53, is not created, and leaves the grid from the read.
  rig.open(rig.file("missing.prm"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_FALSE(FileExists(rig.file("missing.prm")));
  EXPECT_EQ(rig.grid().rows(), 65);
  EXPECT_EQ(rig.grid().text(15, 1), "Torque limit");
}

TEST(ParameterFile, RefusedOrFailedSavesKeepTheOldFile) {
  FileRig rig(1);
  rig.amp->model<ampsim::ParameterModel>().setText(19, "000A");  // hides parameters 0 to 18
  rig.form->editor().ReadAllParameters();
  ASSERT_EQ(rig.grid().text(1, 1), "");
  ASSERT_FALSE(rig.grid().text(21, 1).empty());
  test::WriteFile(rig.file("old.prm"), "old content");
  // Row 1 has no name, so the save is refused with message 0013 and the old file is not touched.
  rig.save(rig.file("old.prm"));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0013"});
  EXPECT_EQ(test::ReadFile(rig.file("old.prm")), "old content");

  rig.boxes.clear();
  rig.grid().setText(1, 1, "named");
  // With row 1 named, a path in a folder that does not exist fails with 0039 and detail 75.
  rig.save(rig.file("no-such-folder/new.prm"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "75");
}

// A file the user made read-only is reported as any failed save and stays as it was, even
// though its folder would allow replacing it; a writable file is replaced and keeps its mode.
TEST(ParameterFile, AReadOnlyFileIsReportedAndKeptAndAWritableOneKeepsItsMode) {
  FileRig rig(5);
  rig.form->editor().ReadAllParameters();
  test::WriteFile(rig.file("kept.prm"), "old content");
  // 0444 leaves the file read-only for everyone.
  ASSERT_EQ(::chmod(rig.file("kept.prm").c_str(), 0444), 0);
  rig.save(rig.file("kept.prm"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "75");
  EXPECT_EQ(test::ReadFile(rig.file("kept.prm")), "old content");
  struct stat st {};
  ASSERT_EQ(::stat(rig.file("kept.prm").c_str(), &st), 0);
  // Masking with 07777 keeps the permission and special bits and drops the file-type bits of
  // st_mode.
  EXPECT_EQ(st.st_mode & 07777, 0444u);

  rig.boxes.clear();
  test::WriteFile(rig.file("shared.prm"), "old content");
  // A writable file with mode 0640 is replaced, and the mode stays 0640.
  ASSERT_EQ(::chmod(rig.file("shared.prm").c_str(), 0640), 0);
  rig.save(rig.file("shared.prm"));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(test::ReadFile(rig.file("shared.prm")).size(), 64u * 70);
  ASSERT_EQ(::stat(rig.file("shared.prm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

using test::PdfWords;
using test::Word;

TEST(ParameterPrintout, FieldsStandAtTheirTwipPositions) {
  // Kind 10 is printed with 25 parameter rows; the PDF is read back as words with their positions.
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  FileRig rig(10);  // 30 parameters
  rig.form->editor().ReadAllParameters();
  rig.grid().setRows(26);  // 25 parameter rows
  rig.form->fileNameBox()->setText("p1.prm");
  rig.form->printRoutine();
  ASSERT_EQ(rig.printer.files.size(), 1u);
  std::vector<Word> words = PdfWords(rig.printer.files[0]);
  ASSERT_FALSE(words.empty());

  // 10 mm in points: 10 / 25.4 × 72 ≈ 28.35.
  const double margin = 10 / 25.4 * 72;  // the page margin of the printer, in points
  auto at = [&](const std::string& text) -> const Word* {
    for (const Word& w : words)
      if (w.text == text) return &w;
    return nullptr;
  };
  auto expectAt = [&](const std::string& text, int twips) {
    const Word* w = at(text);
    ASSERT_NE(w, nullptr) << text;
    // Twips / 20 gives points: Value at 4750 twips stands at 237.5 + 28.35 ≈ 265.9 points, within
    // 1.5.
    EXPECT_NEAR(w->xMin, margin + twips / 20.0, 1.5) << text;
  };
  expectAt("File", 250);  // the title line: "File name:" and the file name
  ASSERT_NE(at("p1.prm"), nullptr);
  EXPECT_NEAR(at("p1.prm")->yMin, at("File")->yMin, 0.5);
  EXPECT_GT(at("p1.prm")->xMin, at("File")->xMin);
  // "No." (at 250) and "Name" (at 670) stand too close for the text extractor to part them.
  const Word* numberHeading = nullptr;
  for (const Word& w : words)
    if (w.text.rfind("No.", 0) == 0) numberHeading = &w;
  ASSERT_NE(numberHeading, nullptr);
  EXPECT_NEAR(numberHeading->xMin, margin + 250 / 20.0, 1.5);
  expectAt("Value", 4750);
  expectAt("Unit", 6250);
  expectAt("Setting", 8250);
  expectAt("Torque", 670);  // row 15: Torque limit
  expectAt("100.0", 4750);
  expectAt("%", 6250);
  expectAt("0.0-100.0", 8250);
  expectAt("14", 250);
  // One rule of 95 under the headings, rules of 100 after rows 10 and 20.
  int rules95 = 0, rules100 = 0;
  for (const Word& w : words) {
    if (w.text == std::string(95, '-')) ++rules95;
    if (w.text == std::string(100, '-')) ++rules100;
    // Every all-dash word, whatever its length, must start at the margin.
    if (w.text.find_first_not_of('-') == std::string::npos) {
      EXPECT_NEAR(w.xMin, margin, 1.5);
    }
  }
  EXPECT_EQ(rules95, 1);
  EXPECT_EQ(rules100, 2);
  // 12-point text.
  EXPECT_NEAR(at("Torque")->yMax - at("Torque")->yMin, 14, 3);
  EXPECT_EQ(rig.busy.depth, 0);
}

// The registry may name the face by either of its family names; the printout is set in that
// face, not in a fall-back.
class ParameterPrintoutFont : public ::testing::TestWithParam<std::string> {};

TEST_P(ParameterPrintoutFont, EmbedsTheRegistrysFace) {
  if (!test::PdfFontsAvailable()) GTEST_SKIP() << "pdffonts is not installed";
  if (!QFontDatabase::families().contains("IPAPGothic")) GTEST_SKIP() << "IPAPGothic is not installed";
  FileRig rig(5);
  // SystemFontName holds the face name the printout is asked to use.
  rig.app->core.SystemFontName = QString::fromStdString(GetParam());
  rig.form->editor().ReadAllParameters();
  rig.form->fileNameBox()->setText("p1.prm");
  rig.form->printRoutine();
  ASSERT_EQ(rig.printer.files.size(), 1u);
  // pdffonts must list exactly one face, IPAPGothic, for either name.
  EXPECT_EQ(test::PdfFonts(rig.printer.files[0]), std::vector<std::string>{"IPAPGothic"});
}

INSTANTIATE_TEST_SUITE_P(FamilyNames, ParameterPrintoutFont, ::testing::Values("IPAPGothic", "IPA Pゴシック"),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
