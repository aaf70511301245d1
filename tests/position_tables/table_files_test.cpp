// The table files (*.pos, *.spd, *.ptb): round trips, record lengths that do not divide the
// file, missing and empty files, refused saves, fields cut to their widths, and the name the
// File menu leaves in the window after an open.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <sys/stat.h>

#include <memory>
#include <tuple>

#include "platform/data_files.h"
#include "position_tables/posblock_frm.h"
#include "position_tables/posvk7dx_frm.h"
#include "position_tables/spdblock_frm.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/cases.h"
#include "tests/support/main_window_rig.h"

namespace tavrin {
namespace {

struct FileCase {
  int kind;
  std::string window;
  std::string extension;
  int recordLength;
  std::string firstRecord;  // record 1 after a read of the sample table
  int cutColumn;            // a column whose field is narrower than the text below
  std::string longText;
  std::string cutText;
};

class TableFileTest : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    form = rig.show<TableForm>(GetParam().window);
    ASSERT_NE(form, nullptr);
    file = dynamic_cast<FileWindow*>(form);
  }
  ParamGrid& grid() { return form->tableEditor().grid(); }
  // What the File menu does around a routine.
  void run(const std::string& path, void (FileWindow::*routine)()) {
    rig.app->core.CurrentFileName = path;
    file->fileNameBox()->setText(QString::fromStdString(path));
    (file->*routine)();
    rig.app->core.CurrentFileName.clear();
  }
  std::vector<std::string> cells() {
    std::vector<std::string> out;
    for (int r = 1; r < grid().rows(); ++r)
      for (int c = 0; c < grid().columns() - 1; ++c) out.push_back(grid().text(r, c));
    return out;
  }

  test::PositionWindowRig rig{GetParam().kind};
  TableForm* form = nullptr;
  FileWindow* file = nullptr;
};

TEST_P(TableFileTest, SaveAndOpenGiveTheTableBack) {
  const FileCase& c = GetParam();
  EXPECT_EQ(file->fileExtension(), c.extension);
  form->tableEditor().ReadAllBlocks();
  const std::vector<std::string> read = cells();
  const int rows = grid().rows();
  const std::string path = rig.file("table." + c.extension);
  run(path, &FileWindow::saveFileRoutine);
  EXPECT_TRUE(rig.messages().empty());
  const std::string bytes = test::ReadFile(path);
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>((rows - 1) * c.recordLength));
  EXPECT_EQ(bytes.substr(0, c.recordLength), c.firstRecord);
  EXPECT_EQ(grid().row(), 1);  // homed
  EXPECT_EQ(grid().col(), grid().columns() - 1);

  grid().setRows(3);
  grid().setText(1, 1, "changed");
  run(path, &FileWindow::openFileRoutine);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(grid().rows(), rows);
  EXPECT_EQ(cells(), read);
  EXPECT_EQ(form->entryBox()->text().toStdString(), read[1]);
  EXPECT_TRUE(rig.requests(rig.amp->log.size()).empty());
}

TEST_P(TableFileTest, WholeRecordsLoadAndTheRestIsIgnored) {
  const FileCase& c = GetParam();
  std::string record(c.recordLength - 2, ' ');
  record.replace(0, 1, "7");
  record.replace(c.recordLength - 3, 1, "x");  // the last field's last character
  record += "\r\n";
  const std::string path = rig.file("short." + c.extension);
  test::WriteFile(path, record + record + "12");
  run(path, &FileWindow::openFileRoutine);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(grid().rows(), 3);
  EXPECT_EQ(grid().text(2, 0), "7");
  EXPECT_EQ(grid().text(2, 1), "");  // blanks load as an empty cell
  const std::string last = grid().text(2, grid().columns() - 2);
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), 'x');
}

TEST_P(TableFileTest, FileWithoutAWholeRecordLeavesTheHeadingRowAndFailsTheHome) {
  const FileCase& c = GetParam();
  const std::string path = rig.file("empty." + c.extension);
  test::WriteFile(path, std::string(c.recordLength - 1, '1'));
  run(path, &FileWindow::openFileRoutine);
  EXPECT_EQ(grid().rows(), 1);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
}

TEST_P(TableFileTest, MissingFileIsReportedAndChangesNothing) {
  const FileCase& c = GetParam();
  form->tableEditor().ReadAllBlocks();
  const std::vector<std::string> read = cells();
  const std::string path = rig.file("missing." + c.extension);
  run(path, &FileWindow::openFileRoutine);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(cells(), read);
  EXPECT_FALSE(FileExists(path));  // opening does not create it
}

TEST_P(TableFileTest, EmptyTableIsNotSavedAndAnOldFileStays) {
  const FileCase& c = GetParam();
  const std::string path = rig.file("old." + c.extension);
  test::WriteFile(path, "old content");
  grid().setText(2, 1, "later rows do not count");
  run(path, &FileWindow::saveFileRoutine);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0013"});
  EXPECT_EQ(test::ReadFile(path), "old content");

  // A save that fails keeps the old file too.
  rig.boxes.clear();
  form->tableEditor().ReadAllBlocks();
  run(rig.file("no-such-folder/new." + c.extension), &FileWindow::saveFileRoutine);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "75");
}

TEST_P(TableFileTest, LongTextsAreCutToTheirFields) {
  const FileCase& c = GetParam();
  form->tableEditor().ReadAllBlocks();
  grid().setText(1, c.cutColumn, c.longText);
  const std::string path = rig.file("cut." + c.extension);
  run(path, &FileWindow::saveFileRoutine);
  run(path, &FileWindow::openFileRoutine);
  EXPECT_EQ(grid().text(1, c.cutColumn), c.cutText);
  EXPECT_EQ(test::ReadFile(path).size() % c.recordLength, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    TableFiles, TableFileTest,
    ::testing::Values(
        FileCase{3, "posblock_frm", "pos", 24, "0   0.000       0   1 \r\n", 1, "-1234567.8901", "-1234567.890"},
        FileCase{8, "spdblock_frm", "spd", 21, "1 500  100   100   \r\n", 0, "100", "10"},
        FileCase{7, "posvk7dx_frm", "ptb", 48, "1   10.000      100    200    200    0      1 \r\n", 6, "100",
                 "10"}),
    test::CaseName());

// File > Open through the real main window: the file-name box names what the window holds.
// A file that cannot be read leaves the window as it was, and its previous name comes back;
// a file whose rows the grid has taken keeps its name, also when the open then fails.
struct MenuWindowCase {
  const char* name;
  int kind;
  int item;  // of the Position-data menu
  const char* window;
  const char* extension;
  int recordLength;
};

enum class Chosen { TwoRecords, ShorterThanARecord, Missing, Folder };

struct MenuOpenCase {
  const char* name;
  Chosen chosen;
  const char* failure;  // the detail of "0039"; none when the open went well
  bool keepsNewName;
  int rows;  // of the grid afterwards; 0: as before
};

class MenuOpenTest : public ::testing::TestWithParam<std::tuple<MenuWindowCase, MenuOpenCase>> {
 protected:
  const MenuWindowCase& window() const { return std::get<0>(GetParam()); }
  const MenuOpenCase& open() const { return std::get<1>(GetParam()); }
  void choose(int item, const std::string& path) { test::ChooseFileItem(rig, *main, item, path); }
  std::string nameBox() { return form->fileNameBox()->text().toStdString(); }

  test::Rig rig{window().kind};
  std::unique_ptr<mdimain_frm> main;
  TableForm* form = nullptr;
};

TEST_P(MenuOpenTest, FileNameBoxNamesWhatTheWindowHolds) {
  RegisterPositionTableWindows(rig.app->state<WindowFactories>());
  main = test::ShowMainWindow(*rig.app);
  main->submenu(8, window().item)->trigger();
  QApplication::processEvents();
  form = dynamic_cast<TableForm*>(main->windows().findWindow(window().window));
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(main->windows().activeForm(), form);

  // The window holds a table read from the amplifier and saved as held.
  ParamGrid& grid = form->tableEditor().grid();
  form->tableEditor().ReadAllBlocks();
  const std::string held = rig.file(std::string("held.") + window().extension);
  choose(1, held);
  ASSERT_EQ(nameBox(), held);
  ASSERT_TRUE(rig.messages().empty());
  const int heldRows = grid.rows();
  const std::string heldFirst = grid.text(1, 1);

  const std::string path = rig.file(std::string("chosen.") + window().extension);
  switch (open().chosen) {
    case Chosen::TwoRecords: test::WriteFile(path, test::ReadFile(held).substr(0, 2 * window().recordLength)); break;
    case Chosen::ShorterThanARecord: test::WriteFile(path, std::string(window().recordLength - 1, '7')); break;
    case Chosen::Missing: break;
    case Chosen::Folder: ::mkdir(path.c_str(), 0755); break;
  }
  choose(0, path);

  if (*open().failure) {
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
    EXPECT_EQ(rig.boxes.shown[0].detail, open().failure);
  } else {
    EXPECT_TRUE(rig.messages().empty());
  }
  EXPECT_EQ(nameBox(), open().keepsNewName ? path : held);
  EXPECT_EQ(grid.rows(), open().rows ? open().rows : heldRows);
  if (grid.rows() > 1) EXPECT_EQ(grid.text(1, 1), heldFirst);
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
}

INSTANTIATE_TEST_SUITE_P(
    TableFiles, MenuOpenTest,
    ::testing::Combine(::testing::Values(MenuWindowCase{"Positions", 3, 0, "posblock_frm", "pos", 24},
                                         MenuWindowCase{"Speeds", 8, 1, "spdblock_frm", "spd", 21},
                                         MenuWindowCase{"PointTable", 7, 3, "posvk7dx_frm", "ptb", 48}),
                       ::testing::Values(MenuOpenCase{"GoodFile", Chosen::TwoRecords, "", true, 3},
                                         // The grid is left with its heading row: the new name
                                         // stands over the emptied grid.
                                         MenuOpenCase{"ShorterThanARecord", Chosen::ShorterThanARecord, "9", true, 1},
                                         MenuOpenCase{"MissingFile", Chosen::Missing, "53", false, 0},
                                         MenuOpenCase{"Folder", Chosen::Folder, "53", false, 0})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST(TableFiles, OpeningPositionsKeepsTheHeadingsAndTheRestriction) {
  test::PositionWindowRig rig(3);
  rig.model().operationMode = "000000";
  auto* form = rig.show<posblock_frm>("posblock_frm");
  PositionBlockEditor& editor = form->editor();
  editor.ReadAllBlocks();
  const std::string path = rig.file("restricted.pos");
  rig.app->core.CurrentFileName = path;
  form->saveFileRoutine();
  // The hidden blocks are saved as blanks and come back empty.
  EXPECT_EQ(test::ReadFile(path).substr(2 * 24, 24), std::string(22, ' ') + "\r\n");
  editor.grid().setRows(30);
  form->openFileRoutine();
  rig.app->core.CurrentFileName.clear();
  EXPECT_EQ(editor.grid().rows(), 9);
  EXPECT_EQ(editor.grid().text(3, 1), "");
  EXPECT_EQ(editor.grid().text(0, 1), "Position(mm)");
  EXPECT_TRUE(editor.limited());
}

TEST(TableFiles, SpeedFileCarriesNoMode) {
  test::PositionWindowRig rig(3);
  rig.model().speedMode = '1';
  auto* form = rig.show<spdblock_frm>("spdblock_frm");
  form->editor().ReadAllBlocks();
  const std::string path = rig.file("s.spd");
  rig.app->core.CurrentFileName = path;
  form->saveFileRoutine();
  rig.app->state<SpeedBlockShared>().SpeedBlockMode = 0;
  form->openFileRoutine();
  rig.app->core.CurrentFileName.clear();
  EXPECT_EQ(form->editor().grid().text(1, 3), "110");  // the S-pattern time, as saved
  EXPECT_EQ(rig.app->state<SpeedBlockShared>().SpeedBlockMode, 0);
}

}  // namespace
}  // namespace tavrin
