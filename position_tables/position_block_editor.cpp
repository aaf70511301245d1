/*
 * Adapts the generic table editor to the position block grid by overriding its hooks. load reads
 * the commands of group "28" and the captions. readAll asks the amplifier whether the table is
 * restricted, keeps the answer in the shared BlockTableLimited, and reads block b into row b + 1.
 * Entry checks, verify, write all and the row operations then use limited() to stay within rows 1
 * and 2 of a restricted table.
 */
#include "position_tables/position_block_editor.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

constexpr int kDataColumns = 3;
constexpr int kDesignRows = 256;
constexpr int kCommandCapacity = 22;
constexpr int kRestrictedBlocks = 8;
constexpr const char* kLetters = "PMS";

// The range Enter accepts in each data column.
constexpr const char* kRanges[kDataColumns][2] = {{"-999999.999", "999999.999"}, {"0", "99"}, {"0", "99"}};

// Record fields of the position file: block number, position, M code, speed-block number.
const std::vector<int> kFileFields = {4, 12, 4, 2};

}  // namespace

PositionBlockEditor::PositionBlockEditor(App& app, TableView& view)
    : TableEditor(app, view, kDataColumns, kDesignRows) {}

PositionTableShared& PositionBlockEditor::shared() { return app_.state<PositionTableShared>(); }

void PositionBlockEditor::load() {
  PositionHeadingExtended = 0;
  loadCommands("28", kCommandCapacity);

  setColumnLayout({1500, 1700, 1500, 1500, 1});

  CaptionReader lines(app_);
  PositionBlockCaptions& c = captions_;
  c.window = lines.seek("2801");
  for (auto& t : c.labels) t = lines.next();
  for (auto& t : c.buttons1) t = lines.next();
  for (int i = 0; i < 3; ++i) c.buttons2[i] = lines.next();
  c.enter = lines.next();
  // Each line up to the one keyed "2816", or to the end of the captions, is read, but only the
  // first four become headings.
  for (int t = 0; !lines.atEnd();) {
    std::string key;
    std::string text = lines.next(key);
    if (t < 4) c.headings[t++] = text;
    if (key == "2816") break;
  }
  c.buttons2[3] = lines.seek("0003");
  for (int col = 0; col < 4; ++col) grid_.setText(0, col, c.headings[col]);

  grid_.setRow(1);
  grid_.setCol(parkingColumn());
}

bool PositionBlockEditor::CheckEntryRange() {
  // Rows 3 and beyond of a restricted table take no entry.
  if (limited() && grid_.row() > 2) return false;
  const std::string entry = view_.entryText();
  if (!IsNumberText(entry)) return false;
  // Data columns count from 1, so column 2 (the M code) checks against kRanges[1], 0 to 99.
  const auto& range = kRanges[currentColumn() - 1];
  return LeadingValueWithin(entry, range[0], range[1]);
}

void PositionBlockEditor::moveRow(int keyCode) {
  const int rows = grid_.rows();
  if (keyCode == kKeyUp) {
    const int r = grid_.row() - 1;
    // Up from row 1 wraps to the last row and shows the last eight rows: with 257 rows, row 256
    // becomes current and row 249 the top row.
    if (r < 1) {
      grid_.setRow(rows - 1);
      grid_.setTopRow(std::max(rows - 8, 1));
    } else {
      grid_.setRow(r);
      // Rows are paged by eight: stepping up onto row 16 makes row 9 the top row.
      if (r % 8 == 0) grid_.setTopRow(r - 7);
    }
  } else {
    const int r = grid_.row();
    if (r >= rows - 1) {
      grid_.setRow(1);
      grid_.setTopRow(1);
    } else {
      // Stepping down from the end of a page, such as row 8, makes row 9 the top row, except
      // within the last eight rows.
      if (r % 8 == 0 && r < rows - 8) grid_.setTopRow(r + 1);
      grid_.setRow(r + 1);
    }
  }
}

int PositionBlockEditor::verifyFirstRow() { return DecimalDataNumber(command(1)) + 1; }

int PositionBlockEditor::verifyLastRow() { return limited() ? 2 : grid_.rows() - 1; }

std::string PositionBlockEditor::verifyListItem(int row, const std::vector<int>& columns) {
  return blockListItems('P', row - 1, columns, kLetters);
}

void PositionBlockEditor::readAll() {
  busy_.show();
  PositionTableShared& s = shared();
  s.BlockTableLimited = 0;
  // A value ending in '0' marks a restricted table. Any other ending, or an empty text, leaves the
  // whole table.
  if (auto restriction = ReadTableValue(CommandCode(command(20)), "02", true)) {
    if (!restriction->text.empty() && restriction->text.back() == '0') s.BlockTableLimited = 1;
  } else {
    busy_.restore();  // the read goes on as for a whole table
  }

  // A restricted table always has eight blocks, so no count is read for it.
  int count = kRestrictedBlocks;
  if (s.BlockTableLimited == 0) {
    auto n = readCount(0);
    if (!n) return;
    count = *n;
  }
  grid_.setRows(count + 1);

  if (!extendHeading(7, 1, PositionHeadingExtended)) return;

  for (int block = DecimalDataNumber(command(1)); block < count; ++block) {
    grid_.setRow(block + 1);
    // Of the restricted table only blocks 0 and 1 are shown, although all eight are read.
    if (!readRow(block + 1, block, s.BlockTableLimited == 0 || block <= 1)) return;
  }
  busy_.restore();
  HomeGrid();
  view_.focusEntry();
}

void PositionBlockEditor::beforeWritingAll() {
  // A restricted grid gets nine rows, the heading and eight blocks, so that blocks 2 to 7 are
  // there to be written as 0. afterWritingAll sets the same nine rows.
  if (limited()) grid_.setRows(kRestrictedBlocks + 1);
}

void PositionBlockEditor::afterWritingAll() { beforeWritingAll(); }

void PositionBlockEditor::writeAll() {
  writeAllFrame({8, {9, 10, 11}, 19, {12, 13, 14}, {15, 16, 17}, 18, 'P'}, kLetters);
}

int PositionBlockEditor::rowOperationLastRow(int row) {
  // Of the restricted table only the two rows shown move.
  if (!limited()) return grid_.rows() - 1;
  // On a restricted table, an operation on row 1 or 2 moves rows only up to row 2, and any later
  // row gets 0.
  return row > 2 ? 0 : 2;
}

void PositionBlockEditor::afterRowOperation(int row, int lastRow) {
  // The restricted table's last row stays the current row.
  if (row == lastRow && limited()) grid_.setRow(2);
}

void PositionBlockEditor::LoadPositionFile() { loadTableFile(kFileFields); }

void PositionBlockEditor::SavePositionFile() { saveTableFile(kFileFields); }

void PositionBlockEditor::PrintPositionData(const std::string& fileName) {
  printTable(captions_.window, captions_.labels[1] + " " + fileName,
             {{250, 2000, 4000, 5000}, {12, 16, 8, 12}, kFileFields, 62});
}

}  // namespace tavrin
