/*
 * Implements the grid editor that the table windows share, with free helpers that read one table
 * value, fit a typed text to its attribute and write it back. Each event or button goes through
 * run, which traps run-time failures and then sets the busy pointer back. Inside, the grid's
 * current column is moved onto a data column to touch a cell and then returned to the parking
 * column. Single writes, verify and write all read a value before using it, because its attribute
 * decides how a text is encoded or whether the value is hidden. Subclasses supply the command
 * entries of each column, the current-column variable and the hooks for focus, row ranges and list
 * items.
 */
#include "position_tables/table_editor.h"

#include <algorithm>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

// Only the leading digits count, so a data number "12A" gives 12, and one that starts with a
// non-digit gives 0.
int DecimalDataNumber(const std::string& entry) {
  int value = 0;
  for (char c : DataNumber(entry)) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<TableValue> ReadTableValueOf(App& app, const std::string& code, const std::string& number,
                                           bool wholeHex, bool hiddenBit) {
  auto reply = Exchange(app, code, number, 13);
  if (!reply) return std::nullopt;
  // Characters 2 to 9 of the 13-character reply are the 8 data digits that DecodeTableValue reads.
  return DecodeTableValue(std::string_view(*reply).substr(2, 8), wholeHex, hiddenBit);
}

int TableFieldFor(const std::string& text, const TableValue& before, std::string& field) {
  field.clear();
  // A hidden value yields kTableValueWritten with an empty field, so the caller sends nothing and
  // still counts it as written.
  if (before.hidden) return kTableValueWritten;
  // The attribute is the first character of the value's pair, or '0' when the read returned no
  // pair.
  const char attribute = before.pair.empty() ? '0' : before.pair[0];
  if (!HoldsTableValue(text, attribute)) return kTableTextNoValue;
  auto encoded = EncodeTableValue(text, attribute);
  if (!encoded) return kTableValueRefused;
  field = *encoded;
  return kTableValueWritten;
}

int WriteTableText(App& app, const std::string& readCode, const std::string& writeCode, const std::string& number,
                   const std::string& mode, const std::string& text, bool hiddenBit) {
  // This check comes before the read, so a text with no value of any kind costs no exchange.
  if (!HoldsAnyTableValue(text)) return kTableTextNoValue;
  auto before = ReadTableValueOf(app, readCode, number, false, hiddenBit);
  if (!before) return kTableWriteFailed;
  std::string field;
  const int outcome = TableFieldFor(text, *before, field);
  // Only a refusal is shown here; kTableTextNoValue is left for the caller to refuse or pass over.
  if (outcome == kTableValueRefused) ShowMessage(app, "0014", "", kStyleExclamationOk);
  // An empty field after kTableValueWritten means a hidden value, which is reported as written
  // without being sent.
  if (outcome != kTableValueWritten || field.empty()) return outcome;
  return Exchange(app, writeCode, number + mode + field, 5) ? kTableValueWritten : kTableWriteFailed;
}

// The grid has dataColumns + 2 columns: the number column, the data columns and the parking
// column.
TableEditor::TableEditor(App& app, TableView& view, int dataColumns, int designRows)
    : app_(app),
      view_(view),
      grid_(designRows, dataColumns + 2, 1),
      busy_(app, BusyPointer::Hidden),
      dataColumns_(dataColumns) {}

// With 4 data columns, a stored 0 reads as 1 and a stored 7 reads as 4.
int TableEditor::currentColumn() { return std::clamp(currentColumnVariable(), 1, dataColumns_); }

void TableEditor::run(const std::function<void()>& operation) {
  Trap(app_, operation);
  // This runs after the trap returns, so the pointer is reset whether the operation finished or
  // failed.
  busy_.restore();
}

const std::string& TableEditor::command(int index) const { return CommandEntry(commands_, index); }

void TableEditor::setColumnLayout(const std::vector<int>& widths) {
  for (std::size_t c = 0; c < widths.size(); ++c) grid_.setColWidth(static_cast<int>(c), widths[c]);
  for (int c = 0; c <= dataColumns_; ++c) {
    grid_.setColAlignment(c, CellAlign::Center);
    grid_.setHeadingAlignment(c, CellAlign::Center);
  }
}

bool TableEditor::extendHeading(int entry, int column, int& flag) {
  // A set flag means the heading already carries its suffix, so a second load does not add it
  // again.
  if (flag != 0) return true;
  auto reply = exchangeOwn(entry, 13);
  if (!reply) return false;
  // For example, a heading "X" and reply characters 5 to 9 of "  100" give "X(100)".
  grid_.setText(0, column, grid_.text(0, column) + "(" + TrimLeft(reply->substr(5, 5)) + ")");
  flag = 1;
  return true;
}

bool TableEditor::readRow(int row, int number, bool shown) {
  grid_.setText(row, 0, shown ? std::to_string(number) : std::string());
  for (int column = 1; column <= dataColumns_; ++column) {
    auto value = ReadTableValue(CommandCode(command(readEntry(column))), RowNumberText(number));
    // The first failed read stops the row, and the later columns keep their old text.
    if (!value) return false;
    grid_.setText(row, column, shown ? value->text : std::string());
  }
  return true;
}

void TableEditor::loadCommands(const std::string& group, std::size_t capacity) {
  commands_ = CommandGroupLoad(app_, group, capacity);
}

std::optional<std::string> TableEditor::exchange(int entry, const std::string& data, int replyLength) {
  return Exchange(app_, CommandCode(command(entry)), data, replyLength);
}

std::optional<std::string> TableEditor::exchangeOwn(int entry, int replyLength, const std::string& suffix) {
  return exchange(entry, DataNumber(command(entry)) + suffix, replyLength);
}

std::optional<int> TableEditor::readCount(int entry) {
  auto reply = exchangeOwn(entry, 9);
  if (!reply) return std::nullopt;
  // Characters 2 to 5 of the 9-character reply are the count in hex, so "000A" gives 10.
  auto n = ParseHex(reply->substr(2, 4));
  if (!n) throw RuntimeFailure(kTypeMismatch, "count is no hex number");
  return static_cast<int>(*n);
}

std::string TableEditor::blockListItems(char prefix, int block, const std::vector<int>& columns,
                                        const std::string& letters) {
  std::string number = std::to_string(block);
  // Pads to three digits (block 5 becomes "005"); a longer number stays as it is.
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  std::string items;
  // Column c takes letters[c-1]: prefix 'P', block 5, columns {1,3} and letters "MNO" give "P005M
  // P005O ".
  for (int column : columns) items += prefix + number + letters[column - 1] + " ";
  return items;
}

bool TableEditor::firstCellEmpty() {
  // Fewer than two rows means the grid holds only its heading row.
  if (grid_.rows() < 2) return true;
  if (checksFromFirstCell()) {
    grid_.setRow(1);
    grid_.setCol(1);
  }
  return grid_.text(1, 1).empty();
}

void TableEditor::refuse(const char* code, bool park) {
  ShowMessage(app_, code, "", kStyleExclamationOk);
  afterRefusal();
  if (park) grid_.setCol(parkingColumn());
}

void TableEditor::selectCell(bool takeText) {
  const int column = currentColumn();
  grid_.setCol(column);
  // clickCell passes false because it has already put the clicked cell's text into the entry box.
  if (takeText) view_.setEntryText(grid_.cell());
  grid_.setCol(parkingColumn());
  grid_.setRow(grid_.row());
  grid_.setCol(column);
  view_.focusEntry();
  view_.selectEntryText();
}

void TableEditor::clickCell() {
  run([this] {
    if (grid_.rows() < 2) return;
    // A click on the fixed number column edits the first data column; the parking column is
    // too narrow to be clicked on purpose and counts as the last data column.
    const int column = std::clamp(grid_.col(), 1, dataColumns_);
    setCurrentColumn(column);
    view_.setEntryText(grid_.text(grid_.row(), column));
    selectCell(false);
  });
}

bool TableEditor::keyDown(int keyCode, bool shift) {
  // Returning false lets the window handle the key itself.
  if (arrowsNeedShift() && !shift) return false;
  if (keyCode != kKeyLeft && keyCode != kKeyRight && keyCode != kKeyUp && keyCode != kKeyDown) return false;
  if (grid_.rows() < 2) return false;  // no row to move to
  if (keyCode == kKeyLeft) {
    const int column = currentColumn();
    if (column <= 1) return false;  // the key moves the caret of the entry box
    setCurrentColumn(column - 1);
  } else if (keyCode == kKeyRight) {
    // Right stops at the last data column but still counts as handled.
    setCurrentColumn(std::min(currentColumn() + 1, dataColumns_));
  }
  run([&] {
    // Left and Right have already changed the column; Up and Down leave the row move to the
    // subclass.
    if (keyCode == kKeyUp || keyCode == kKeyDown) moveRow(keyCode);
    selectCell();
  });
  return true;
}

void TableEditor::confirmEntry() {
  run([this] { doConfirmEntry(); });
}

void TableEditor::entryRefused() { view_.focusWindow(); }

void TableEditor::doConfirmEntry() {
  if (grid_.rows() < 2) return;  // no row to put the entry into
  if (!acceptsEnterOnRow()) {
    // A row that takes no Enter only gets its column parked; the entry box keeps its text.
    grid_.setCol(parkingColumn());
    return;
  }
  grid_.setCol(currentColumn());
  // The range check runs with the grid on the current data column; on refusal the text stays in
  // the box and is selected for retyping.
  if (!CheckEntryRange()) {
    ShowMessage(app_, "0014", "", kStyleExclamationOk);
    entryRefused();
    grid_.setCol(parkingColumn());
    view_.selectEntryText();
    return;
  }
  const std::string entry = view_.entryText();
  // With formatsEntry, EntryForCell receives both the typed text and the cell's old text;
  // otherwise the text is stored as typed.
  grid_.setCell(formatsEntry() ? EntryForCell(entry, grid_.cell()) : entry);
  view_.setEntryText("");
  grid_.setCol(parkingColumn());
}

void TableEditor::HomeGrid() {
  grid_.setRow(1);
  setCurrentColumn(1);
  grid_.setCol(1);
  // The entry box takes row 1, column 1 while the grid is still on that column, and the column is
  // parked only after that.
  view_.setEntryText(grid_.cell());
  grid_.setCol(parkingColumn());
  grid_.setTopRow(1);
  view_.selectEntryText();
}

std::optional<TableValue> TableEditor::ReadTableValue(const std::string& code, const std::string& number,
                                                      bool wholeHex) {
  return ReadTableValueOf(app_, code, number, wholeHex, hidesValues());
}

std::string TableEditor::textToWrite(int row, int column) {
  std::string text = grid_.text(row, column);
  // Text made only of trailing blanks also counts as blank here.
  if (TrimRight(text).empty() && writesBlankAsZero(row)) text = "0";
  return text;
}

int TableEditor::writeCell(const std::string& mode) {
  const int column = currentColumn();
  grid_.setCol(column);
  // The row comes from the grid's current row through rowNumber, so a subclass's rowNumberOffset
  // applies.
  return WriteTableText(app_, CommandCode(command(readEntry(column))), CommandCode(command(writeEntry(column))),
                        rowNumber(grid_.row()), mode, textToWrite(grid_.row(), column), hidesValues());
}

int TableEditor::refuseUncarriedCell(bool passesOverNoValue) {
  for (int row = 1; row < grid_.rows(); ++row) {
    for (int column = 1; column <= dataColumns_; ++column) {
      const std::string text = textToWrite(row, column);
      // Without passesOverNoValue, each cell that no field carries is refused at once, with no
      // read.
      if (SomeFieldCarries(text)) continue;
      if (passesOverNoValue) {
        // The write passes over a text without a value unread, and over one the amplifier
        // hides or takes as a kind of value the text does not hold.
        if (!HoldsAnyTableValue(text)) continue;
        auto before = ReadTableValue(CommandCode(command(readEntry(column))), rowNumber(row));
        if (!before) return kTableWriteFailed;
        std::string field;
        if (TableFieldFor(text, *before, field) != kTableValueRefused) continue;
      }
      // The refused cell becomes current so that the window can point at it.
      grid_.setRow(row);
      setCurrentColumn(column);
      ShowMessage(app_, "0014", "", kStyleExclamationOk);
      return kTableValueRefused;
    }
  }
  return kTableValueWritten;
}

int TableEditor::WriteTableValue(const std::string& mode) {
  const int result = writeCell(mode);
  // kTableTextNoValue is shown here because writeCell leaves it silent; WriteTableText has already
  // shown a refusal.
  if (result == kTableTextNoValue) ShowMessage(app_, "0014", "", kStyleExclamationOk);
  return result == kTableValueWritten ? 0 : 1;
}

void TableEditor::WriteCurrentValue() {
  run([this] { doWriteCurrentValue(); });
}

void TableEditor::doWriteCurrentValue() {
  const bool noRow = grid_.rows() < 2;
  if (!noRow) grid_.setCol(1);
  // Only column 1 of the current row is checked, so an empty first cell refuses with "0009"
  // whatever column is current.
  if (noRow || grid_.cell().empty()) return refuse("0009", true);
  if (WriteTableValue("0") != 0) return;
  const int column = currentColumn();
  // The value is read back to compare it with the cell's trimmed text.
  auto back = ReadTableValue(CommandCode(command(readEntry(column))), rowNumber(grid_.row()));
  if (!back) return;
  grid_.setCol(column);
  if (TrimRight(grid_.cell()) != back->text) ShowMessage(app_, "0008", "", kStyleExclamationOk);
  else ShowMessage(app_, (back->attributeBits() & 2) ? "0027" : "0028", "", kStyleExclamationOk);
  grid_.setCol(parkingColumn());
  afterSingleWrite();
}

void TableEditor::VerifyBlocks() {
  run([this] { doVerify(); });
}

void TableEditor::doVerify() {
  if (firstCellEmpty()) return refuse("0011", false);
  busy_.show();
  std::string list;
  // Subclass limits are clamped to the grid's data rows.
  const int last = std::min(verifyLastRow(), grid_.rows() - 1);
  for (int row = std::max(verifyFirstRow(), 1); row <= last; ++row) {
    grid_.setRow(row);
    std::vector<int> differing;
    for (int column = 1; column <= dataColumns_; ++column) {
      auto value = ReadTableValue(CommandCode(command(readEntry(column))), rowNumber(row));
      // A failed read ends verify without a list; run then sets the pointer back.
      if (!value) return;
      grid_.setCol(column);
      // Values with attribute bit value 4 are skipped and never listed.
      if (value->attributeBits() & 4) continue;
      if (TrimRight(grid_.cell()) != value->text) differing.push_back(column);
    }
    if (!differing.empty()) list += verifyListItem(row, differing);
  }
  busy_.restore();
  if (list.empty()) ShowMessage(app_, "0026", "", kStyleExclamationOk);
  else ShowMessage(app_, "0010", list, kStyleExclamationOk);
  HomeGrid();
  afterVerify();
}

void TableEditor::rowOperation(bool insert) {
  // The row is taken before firstCellEmpty, which moves the block tables' current cell to row 1.
  const int row = grid_.row();
  if (firstCellEmpty()) return refuse(insert ? "0030" : "0031", true);
  const int last = rowOperationLastRow(row);
  if (last == 0) {
    HomeGrid();
    return;
  }
  busy_.show();
  shiftRows(row, last, insert);
  HomeGrid();
  busy_.restore();
  afterRowOperation(row, last);
}

void TableEditor::shiftRows(int row, int lastRow, bool insert) {
  // The zero text is taken from the row's first cell before any copy, and the other columns get
  // "0".
  const std::string zero = ZeroTextLike(grid_.text(row, 1));
  auto copyRow = [this](int to, int from) {
    for (int c = 1; c <= dataColumns_; ++c) grid_.setText(to, c, grid_.text(from, c));
  };
  auto zeroRow = [&](int r) {
    grid_.setText(r, 1, zero);
    for (int c = 2; c <= dataColumns_; ++c) grid_.setText(r, c, "0");
  };
  // When the row is at or past the last row, only the last row is zeroed and nothing moves.
  if (row >= lastRow) {
    zeroRow(lastRow);
  } else if (insert) {
    // Insert at row 3 with last row 5 copies 4 to 5 and 3 to 4, then zeroes row 3; the old row 5
    // is lost.
    for (int r = lastRow; r > row; --r) copyRow(r, r - 1);
    zeroRow(row);
  } else {
    // Delete at row 3 with last row 5 copies 4 to 3 and 5 to 4, then zeroes row 5.
    for (int r = row; r < lastRow; ++r) copyRow(r, r + 1);
    zeroRow(lastRow);
  }
}

void TableEditor::writeAllFrame(const WriteAllEntries& e, const std::string& letters) {
  if (firstCellEmpty()) return refuse("0009", true);
  busy_.show();
  auto refuseState = [this](const char* code) {
    // The pointer is set back before refuse so that the message box appears with a normal pointer.
    busy_.restore();
    refuse(code, true);
  };
  auto state = exchangeOwn(e.stateWord, 13);
  if (!state) return;
  auto word = ParseHex(state->substr(2, 8));
  if (!word) throw RuntimeFailure(kTypeMismatch, "state word is no hex number");
  if (*word & 1) return refuseState("0024");
  for (int entry : e.stateDigits) {
    auto digits = exchangeOwn(entry, 9);
    if (!digits) return;
    // Character 5 of the 9-character reply is the fourth data digit; an odd digit refuses with
    // "0025".
    if (std::string_view("13579").find((*digits)[5]) != std::string_view::npos) return refuseState("0025");
  }
  // The cells are looked at before the write enable: a cell that no field carries refuses
  // the write before a value goes out. A cell that only the other kind of field carries is
  // refused where it is written; the values written before it are never stored.
  beforeWritingAll();
  if (refuseUncarriedCell(false) != kTableValueWritten) {
    busy_.restore();
    grid_.setCol(parkingColumn());
    return;
  }
  // The enable sends the entry's own data number followed by ExecuteCode.
  if (!exchangeOwn(e.enable, 5, ExecuteCode)) return;

  for (int row = 1; row < grid_.rows(); ++row) {
    grid_.setRow(row);
    for (int column = 1; column <= dataColumns_; ++column) {
      setCurrentColumn(column);
      // The first cell not written stops the loop; the values already sent are never stored, since
      // the store below is not reached.
      if (WriteTableValue("1") != 0) {
        busy_.restore();
        grid_.setCol(parkingColumn());
        return;
      }
    }
  }
  afterWritingAll();

  std::string list;
  for (int i = 0; i < 3; ++i) {
    auto count = readCount(e.counts[i]);
    if (!count) return;
    // The list's data numbers rise from the list entry's own hex number, or from 0 when that
    // number is not hex.
    const auto first = ParseHex(DataNumber(command(e.lists[i]))).value_or(0);
    for (int k = 0; k < *count; ++k) {
      auto item = exchange(e.lists[i], RowNumberText(static_cast<int>(first + k)), 9);
      if (!item) return;
      // Each list item is the prefix, the signed number from reply characters 2 to 5, the column's
      // letter and a blank.
      list += std::string(1, e.prefix) + std::to_string(SignedFromHex(item->substr(2, 4))) + letters[i] + " ";
    }
  }
  busy_.restore();
  if (!list.empty()) {
    const int button = ShowMessage(app_, "0029", list, kStyleExclamationOkCancel);
    view_.focusWindow();
    // Cancel skips the store, so the written values are not stored.
    if (button == kButtonCancel) {
      grid_.setCol(parkingColumn());
      return;
    }
  }
  if (!exchangeOwn(e.store, 5, ExecuteCode)) return;
  ShowMessage(app_, "0028", "", kStyleExclamationOk);
  HomeGrid();
  view_.focusWindow();
}

}  // namespace tavrin
