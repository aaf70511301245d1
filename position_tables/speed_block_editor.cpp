/*
 * Adapts the generic table editor to the speed block grid, where speed block b lies in grid row b.
 * readAll reads the mode into the shared SpeedBlockMode. readEntry and writeEntry use that mode to
 * pick the third column's entries, while letters, CheckEntryRange and writeAll go by
 * sPatternMode().
 */
#include "position_tables/speed_block_editor.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

constexpr int kDataColumns = 3;
constexpr int kDesignRows = 80;
constexpr int kCommandCapacity = 26;

// Record fields of the speed file: block number, speed, acceleration and third value.
const std::vector<int> kFileFields = {2, 5, 6, 6};

}  // namespace

SpeedBlockEditor::SpeedBlockEditor(App& app, TableView& view) : TableEditor(app, view, kDataColumns, kDesignRows) {}

SpeedBlockShared& SpeedBlockEditor::shared() { return app_.state<SpeedBlockShared>(); }

void SpeedBlockEditor::load() {
  SpeedHeadingExtended = 0;
  loadCommands("30", kCommandCapacity);

  setColumnLayout({1900, 1900, 1900, 1900, 1});

  CaptionReader lines(app_);
  SpeedBlockCaptions& c = captions_;
  c.window = lines.seek("3001");
  for (auto& t : c.labels) t = lines.next();
  for (int i = 0; i < 4; ++i) c.buttons[i] = lines.next();
  c.enter = lines.next();
  for (int t = 0;;) {
    std::string key;
    std::string text = lines.next(key);
    // The first four lines up to the one keyed "3013" become headings. The S-pattern headings are
    // the lines that follow it.
    if (t < 4) c.headings[t++] = text;
    if (key == "3013") break;
  }
  for (auto& t : c.sPatternHeadings) t = lines.next();
  c.buttons[4] = lines.seek("0003");
  for (int col = 0; col < 4; ++col) grid_.setText(0, col, c.headings[col]);

  grid_.setRow(1);
  grid_.setCol(parkingColumn());
}

int SpeedBlockEditor::readEntry(int column) const {
  // Columns 1 and 2 read entries 2 and 3. Column 3 reads entry 5 when SpeedBlockMode is nonzero,
  // and entry 4 otherwise.
  if (column < 3) return column + 1;
  return app_.state<SpeedBlockShared>().SpeedBlockMode != 0 ? 5 : 4;
}

int SpeedBlockEditor::writeEntry(int column) const {
  // Columns 1 and 2 write entries 13 and 14. Column 3 writes entry 16 or 15, chosen by the same
  // mode.
  if (column < 3) return column + 12;
  return app_.state<SpeedBlockShared>().SpeedBlockMode != 0 ? 16 : 15;
}

// Gives "VAS" in S-pattern mode and "VAD" otherwise.
std::string SpeedBlockEditor::letters() { return std::string("VA") + (sPatternMode() ? 'S' : 'D'); }

bool SpeedBlockEditor::CheckEntryRange() {
  // The entry's value is the number it starts with: there is no test that it is a number.
  const std::string entry = view_.entryText();
  if (entry.empty()) return false;
  switch (currentColumn()) {
    case 1: return LeadingValueWithin(entry, "0", "4600");
    case 2: return LeadingValueWithin(entry, "0", "20000");
    // Column 3 accepts 100 to 450 in S-pattern mode and 0 to 20000 otherwise.
    default: return sPatternMode() ? LeadingValueWithin(entry, "100", "450") : LeadingValueWithin(entry, "0", "20000");
  }
}

void SpeedBlockEditor::moveRow(int keyCode) {
  const int last = grid_.rows() - 1;
  const int r = grid_.row();
  // Up from row 1, or down from the last row, wraps around. The top row is not set here.
  if (keyCode == kKeyUp) grid_.setRow(r <= 1 ? last : r - 1);
  else grid_.setRow(r >= last ? 1 : r + 1);
}

int SpeedBlockEditor::verifyFirstRow() { return DecimalDataNumber(command(2)) + 1; }

std::string SpeedBlockEditor::verifyListItem(int row, const std::vector<int>& columns) {
  return blockListItems('S', row, columns, letters());
}

void SpeedBlockEditor::readAll() {
  busy_.show();
  auto n = readCount(0);
  if (!n) return;
  grid_.setRows(*n + 1);

  auto mode = exchangeOwn(1, 9);
  if (!mode) return;
  // The sixth character of the reply is the mode digit. Any other character there throws.
  const char digit = (*mode)[5];
  if (digit < '0' || digit > '9') throw RuntimeFailure(kTypeMismatch, "speed-block mode is no digit");
  shared().SpeedBlockMode = digit - '0';
  // Only mode 1 puts the S-pattern headings over columns 2 and 3.
  if (shared().SpeedBlockMode == 1) {
    grid_.setText(0, 2, captions_.sPatternHeadings[0]);
    grid_.setText(0, 3, captions_.sPatternHeadings[1]);
  }

  if (!extendHeading(6, 1, SpeedHeadingExtended)) return;

  // Reading starts at the block after the number command 2 carries, and each block goes into the
  // row of its own number.
  for (int block = DecimalDataNumber(command(2)) + 1; block <= *n; ++block)
    if (!readRow(block, block)) return;
  busy_.restore();
  HomeGrid();
  view_.focusEntry();
}

void SpeedBlockEditor::writeAll() {
  const bool s = sPatternMode();
  // S-pattern mode uses entries 20 and 24 in place of 19 and 23.
  writeAllFrame({7, {8, 9, 10}, 12, {17, 18, s ? 20 : 19}, {21, 22, s ? 24 : 23}, 25, 'S'}, letters());
}

void SpeedBlockEditor::LoadSpeedFile() { loadTableFile(kFileFields); }

void SpeedBlockEditor::SaveSpeedFile() { saveTableFile(kFileFields); }

void SpeedBlockEditor::PrintSpeedData(const std::string& fileName) {
  printTable(captions_.window, captions_.labels[1] + " " + fileName,
             {{250, 2000, 4000, 6000}, {12, 15, 16, 15}, kFileFields, 70});
}

}  // namespace tavrin
