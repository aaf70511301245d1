#include "position_tables/point_table_editor.h"

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {

constexpr int kDataColumns = 6;
constexpr int kDesignRows = 256;
constexpr int kCommandCapacity = 14;

// The range Enter accepts in each data column.
constexpr const char* kRanges[kDataColumns][2] = {{"-999999.999", "999999.999"}, {"0", "5175"}, {"0", "20000"},
                                                  {"0", "20000"},                {"0", "20000"}, {"0", "1"}};

// Record fields of the point-table file: the point number and the six values.
const std::vector<int> kFileFields = {4, 12, 7, 7, 7, 7, 2};

}  // namespace

PointTableEditor::PointTableEditor(App& app, TableView& view) : TableEditor(app, view, kDataColumns, kDesignRows) {}

int& PointTableEditor::currentColumnVariable() { return app_.state<PositionTableShared>().CurrentGridCol; }

void PointTableEditor::load() {
  loadCommands("43", kCommandCapacity);

  setColumnLayout({1000, 1000, 1000, 1000, 1000, 1000, 1000, 1});

  CaptionReader lines(app_);
  PointTableCaptions& c = captions_;
  c.window = lines.seek("4301");
  for (auto& t : c.labels) t = lines.next();
  for (auto& t : c.buttons1) t = lines.next();
  for (auto& t : c.buttons3) t = lines.next();
  columnNames_.clear();
  for (;;) {
    std::string key;
    std::string text = lines.next(key);
    if (static_cast<int>(columnNames_.size()) > kDataColumns)
      throw RuntimeFailure(kSubscriptOutOfRange, "more point-table headings than columns");
    columnNames_.push_back(text);
    grid_.setText(0, static_cast<int>(columnNames_.size()) - 1, text);
    if (key == "4317") break;
  }
  columnNames_.resize(kDataColumns + 1);
  c.enter = lines.next();
  c.close = lines.seek("0003");

  grid_.setRow(1);
  grid_.setCol(parkingColumn());
}

bool PointTableEditor::CheckEntryRange() {
  const std::string entry = view_.entryText();
  if (!IsNumberText(entry)) return false;
  const auto& range = kRanges[currentColumn() - 1];
  return LeadingValueWithin(entry, range[0], range[1]);
}

bool PointTableEditor::acceptsEnterOnRow() { return !grid_.text(grid_.row(), 0).empty(); }

void PointTableEditor::moveRow(int keyCode) {
  const int r = grid_.row();
  if (keyCode == kKeyUp) {
    if (r <= 1) return;
    grid_.setRow(r - 1);
    if (r - 1 < grid_.topRow()) grid_.setTopRow(grid_.topRow() - 1);
  } else {
    if (r >= grid_.rows() - 1) return;
    grid_.setRow(r + 1);
    if (r + 1 == grid_.topRow() + 10) grid_.setTopRow(grid_.topRow() + 1);
  }
}

std::string PointTableEditor::verifyListItem(int row, const std::vector<int>& columns) {
  std::string item = columnNames_[0] + std::to_string(row) + "  ";
  for (int column : columns) item += columnNames_[column] + "  ";
  return item;
}

void PointTableEditor::readAll() {
  busy_.show();
  auto count = readCount(0);
  if (!count) return;
  grid_.setRows(*count + 1);
  // Point 0 would be the heading row: the first point is at least 1.
  for (int point = std::max(DecimalDataNumber(command(1)), 1); point <= *count; ++point)
    if (!readRow(point, point)) return;
  busy_.restore();
  HomeGrid();
  view_.focusEntry();
}

void PointTableEditor::writeAll() {
  if (firstCellEmpty()) return refuse("0009", true);
  busy_.show();
  int replyLength = 13;
  const std::string bit = ReadStatusBit(app_, CommandCode(command(13)), DataNumber(command(13)), replyLength);
  if (bit != "0") {
    busy_.restore();
    if (bit == "1") refuse("0024", true);
    else grid_.setCol(parkingColumn());
    return;
  }
  // Each cell takes effect at once, so the cells are looked at before the first is written:
  // a number that no field carries refuses the write with nothing sent. Only a number that
  // a signed decimal field carries but a hex-type column does not is refused where it is
  // written.
  if (refuseUncarriedCell(true) != kTableValueWritten) {
    busy_.restore();
    grid_.setCol(parkingColumn());
    return;
  }
  std::string list;
  for (int row = 1; row < grid_.rows(); ++row) {
    grid_.setRow(row);
    std::vector<int> differing;
    for (int column = 1; column <= kDataColumns; ++column) {
      setCurrentColumn(column);
      // A cell that holds no value (a hidden mark, say) is passed over, so that the
      // amplifier keeps its value, and the read-back lists it.
      const int written = writeCell("0");
      if (written != kTableValueWritten && written != kTableTextNoValue) {
        busy_.restore();
        grid_.setCol(parkingColumn());
        return;
      }
      auto back = ReadTableValue(CommandCode(command(column)), RowNumberText(row));
      if (!back) return;
      if (TrimRight(grid_.text(row, column)) != back->text) differing.push_back(column);
    }
    if (!differing.empty()) list += verifyListItem(row, differing);
  }
  busy_.restore();
  if (!list.empty() && ShowMessage(app_, "0029", list, kStyleExclamationOkCancel) == kButtonCancel) {
    grid_.setCol(parkingColumn());
    return;
  }
  ShowMessage(app_, "0028", "", kStyleExclamationOk);
  HomeGrid();
  view_.focusEntry();
}

void PointTableEditor::LoadPointTableFile() { loadTableFile(kFileFields); }

void PointTableEditor::SavePointTableFile() { saveTableFile(kFileFields); }

void PointTableEditor::PrintPointTable(const std::string& fileName) {
  printTable(captions_.window, captions_.labels[1] + " " + fileName,
             {{250, 650, 2650, 4150, 5650, 7150, 8650}, {0, 0, 0, 0, 0, 0, 0}, kFileFields, 95});
}

}  // namespace tavrin
