#pragma once
// The table grid editor that the position block, speed block and point table windows share,
// apart from their widgets.
//
// The grid is the table's only store: row 0 holds the headings, column 0 the block or point
// numbers, the data columns follow, and after them a parking column that never holds data.
// Between edits the grid's current column rests on the parking column, its current row is
// the editor's current row, and the window's current data column (CurrentGridCol) names the
// column being edited. The user picks a cell with the mouse or the arrow keys, types a value
// into the entry box and presses Enter: the value is checked against its column's range and
// put into the cell. Nothing is sent until a button asks for it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "parameters/parameter_editor.h"
#include "position_tables/table_values.h"
#include "window_kit/param_grid.h"

namespace tavrin {

class App;

// The data the table windows share with each other and keep while they are closed.
struct PositionTableShared {
  // The current data column of the position block and point table windows: one variable for
  // both, so that a selection in one moves the other's.
  int CurrentGridCol = 1;
  // The position block table is restricted to 8 blocks of which 2 are shown; set by every
  // read of the whole table.
  int BlockTableLimited = 0;
};

struct SpeedBlockShared {
  int SpdCurrentGridCol = 1;
  // The amplifier's speed-block mode: 0 deceleration time, any other digit S-pattern time.
  // Set by every read of the whole table, kept while the window is closed.
  int SpeedBlockMode = 0;
};

// What the editor needs of its window.
class TableView {
 public:
  virtual ~TableView() = default;
  // The entry box Text1 (code page 932 texts).
  virtual std::string entryText() const = 0;
  virtual void setEntryText(const std::string& text) = 0;
  virtual void selectEntryText() = 0;
  virtual void focusEntry() = 0;
  // Gives the window the focus again (after a message box).
  virtual void focusWindow() = 0;
};

class HeadlessTableView : public TableView {
 public:
  std::string entryText() const override { return entry; }
  void setEntryText(const std::string& text) override { entry = text; }
  void selectEntryText() override { entrySelected = true; }
  void focusEntry() override { ++entryFocused; }
  void focusWindow() override { ++windowFocused; }

  std::string entry;
  bool entrySelected = false;
  int entryFocused = 0;
  int windowFocused = 0;
};

// Arrow keys as the windows see them.
enum TableKey : int { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };

class TableEditor {
 public:
  TableEditor(App& app, TableView& view, int dataColumns, int designRows);
  virtual ~TableEditor() = default;

  App& app() const { return app_; }
  ParamGrid& grid() { return grid_; }
  const FormCommands& commands() const { return commands_; }
  int dataColumns() const { return dataColumns_; }
  int parkingColumn() const { return dataColumns_ + 1; }
  // The current data column, always one of this table's.
  int currentColumn();

  // Loads the command list, the grid layout and the captions; throws RuntimeFailure, which
  // the window's loading trap reports.
  virtual void load() = 0;

  // The window's events and buttons. Each runs inside a trap, so that a run-time failure is
  // shown as "0039", and leaves the mouse pointer normal.
  void clickCell();                       // Grid1_Click, the grid's current cell already moved
  bool keyDown(int keyCode, bool shift);  // Form_KeyDown; true when the key was used
  void confirmEntry();                    // Enter in Text1, or the Enter button
  void WriteCurrentValue();
  void VerifyBlocks();
  void ReadAllBlocks() { run([this] { readAll(); }); }
  void WriteAllBlocks() { run([this] { writeAll(); }); }

  // The grid home: row 1, data column 1, its text in the entry box, the column parked, the
  // first row shown. Throws 9 when the grid has no row 1.
  void HomeGrid();

  // One value of a row: the display text, or nullopt when the exchange failed (the reply
  // check has said why).
  std::optional<TableValue> ReadTableValue(const std::string& command, const std::string& number,
                                           bool wholeHex = false);
  // Writes the cell at the current row and column; 0 written, 1 not written: an exchange
  // failed or the cell was refused with "0014" (a number that does not fit, or no value).
  int WriteTableValue(const std::string& mode);
  // Whether the entry box's text may go into the current cell.
  virtual bool CheckEntryRange() = 0;

  // The window's File > Open, Save As and Print routines.
  virtual void openFile() = 0;
  virtual void saveFile() = 0;
  virtual void printFile(const std::string& fileName) = 0;

 protected:
  // Runs an operation inside the trap and sets the mouse pointer back afterwards.
  void run(const std::function<void()>& operation);
  virtual void readAll() = 0;
  virtual void writeAll() = 0;

  // The command entry of the list; throws 9 when the list has none of that index.
  const std::string& command(int index) const;
  // One exchange with an entry: its code, the data, the reply length.
  std::optional<std::string> exchange(int entry, const std::string& data, int replyLength);
  // The same with the entry's own data number followed by suffix as the data.
  std::optional<std::string> exchangeOwn(int entry, int replyLength, const std::string& suffix = "");
  // A count: the 4 hex data digits of the entry's 9-character reply; nullopt when the
  // exchange failed. Throws 13 when they are no hex number.
  std::optional<int> readCount(int entry);
  // The data number of grid row r.
  std::string rowNumber(int row) const { return RowNumberText(row - rowNumberOffset()); }
  virtual int rowNumberOffset() const { return 0; }
  virtual int& currentColumnVariable() = 0;
  void setCurrentColumn(int column) { currentColumnVariable() = column; }
  // The command entries that read and write a data column.
  virtual int readEntry(int column) const = 0;
  virtual int writeEntry(int column) const = 0;
  // Whether the attribute's bit 3 hides a value.
  virtual bool hidesValues() const { return false; }
  // Writes the cell at the current row and column: a TableWriteResult. A cell that holds no
  // value is neither written nor reported here.
  int writeCell(const std::string& mode);
  // The text a write sends for a cell: its own, or "0" for a blank cell of a row that is
  // written as zero.
  std::string textToWrite(int row, int column);
  // Looks at every cell before a write all sends its first value, so that a refused write
  // sends none and the amplifier keeps what it has: the first cell whose text no field
  // carries (SomeFieldCarries) is made current and refused with "0014", giving
  // kTableValueRefused. Where the write passes over a cell that holds no value of its
  // column's kind or whose value the amplifier hides (passesOverNoValue), such a cell is
  // refused only when its attribute, read from the amplifier, leaves no other way; a write
  // that sends every cell never needs that read, since some field carries every cell it
  // sends.
  // kTableWriteFailed when the read failed, else kTableValueWritten.
  int refuseUncarriedCell(bool passesOverNoValue);
  // Whether a blank cell of the row is written as the value 0 (rows the table has but does
  // not show); elsewhere a blank cell holds no value.
  virtual bool writesBlankAsZero(int row) { return false; }

  // True when the table is empty: row 1, column 1 holds no text, or there is no row 1. The
  // block tables make that cell current first, as their buttons do before they look at the
  // table; the point table leaves its current cell alone.
  bool firstCellEmpty();
  virtual bool checksFromFirstCell() const { return true; }
  // Refuses an operation: the message, the focus rule of the window (afterRefusal), and the
  // column parked when park is set.
  void refuse(const char* code, bool park);
  virtual void afterRefusal() { view_.focusWindow(); }
  // The cell selection step that ends a click or a handled arrow key: the cell's text in
  // the entry box unless the caller put it there, the column parked and set again, the entry
  // box focused with its text selected.
  void selectCell(bool takeText = true);
  // Arrow keys: whether the window sees them without Shift, and its row moves (Up, Down).
  virtual bool arrowsNeedShift() const { return false; }
  virtual void moveRow(int keyCode) = 0;
  // Enter: what each window decides for itself.
  virtual bool acceptsEnterOnRow() { return true; }
  virtual bool formatsEntry() const { return true; }
  virtual void entryRefused();
  // The end of a single write: who takes the focus.
  virtual void afterSingleWrite() { view_.focusWindow(); }

  // Verify: the rows compared and how a differing row is listed (its differing columns).
  virtual int verifyFirstRow() { return 1; }
  virtual int verifyLastRow() { return grid_.rows() - 1; }
  virtual std::string verifyListItem(int row, const std::vector<int>& columns) = 0;
  // The verify list items of the block tables: for each differing column the prefix, the
  // block with at least 3 digits, the column's letter and a blank ("P005M ").
  static std::string blockListItems(char prefix, int block, const std::vector<int>& columns,
                                    const std::string& letters);
  virtual void afterVerify() { view_.focusWindow(); }

  // Row insert and delete at the current row: the rows below it move down or up on the
  // data columns (column 0 stays) and a row is zeroed; nothing is sent. Refused on an empty
  // table ("0030", "0031").
  void rowOperation(bool insert);
  // The last row an insert or delete at the row may move; 0 when the row may not change
  // and only the grid home runs.
  virtual int rowOperationLastRow(int row) { return grid_.rows() - 1; }
  // After the grid home that ends an operation at the given row.
  virtual void afterRowOperation(int row, int lastRow) {}

  // The write-all frame of the position and speed block tables: the state checks, the write
  // enable, every cell written with mode "1", the lists of refused entries and the store.
  struct WriteAllEntries {
    int stateWord;          // reply 13: bit 0 of the 8 data digits refuses ("0024")
    int stateDigits[3];     // reply 9: an odd fourth data digit refuses ("0025")
    int enable;             // followed by the execute code
    int counts[3];          // per column: how many entries the list has
    int lists[3];           // per column: the entries, data numbers rising from the entry's own
    int store;              // followed by the execute code
    char prefix;            // "P" or "S": the first letter of every list item
  };
  void writeAllFrame(const WriteAllEntries& entries, const std::string& letters);
  // Hooks of the frame for the restricted table.
  virtual void beforeWritingAll() {}
  virtual void afterWritingAll() {}

  // The table file: fixed-length records of the given field widths (columns 0 on) and CR LF,
  // one per grid row from row 1. The routines read CurrentFileName and report their own
  // failures as "0039"; an empty table is not saved ("0013"). A missing or unreadable file
  // is reported (53) and changes nothing: it is opened for reading only. Once the grid has
  // taken the file's row count the window holds the opened file (NoteOpenChangedWindow),
  // also when the open then fails.
  void loadTableFile(const std::vector<int>& widths);
  void saveTableFile(const std::vector<int>& widths);
  // The printout: a title line, the headings (each padded or cut to its width, or as it is
  // for a width of 0), a rule of dashes and every row with its fields as the file holds
  // them, at the x positions in twips. A failing printer ends it without a message.
  struct PrintLayout {
    std::vector<int> positions;
    std::vector<int> headingWidths;
    std::vector<int> rowWidths;
    int rule;
  };
  void printTable(const std::string& documentTitle, const std::string& title, const PrintLayout& layout);

  // The column widths in twips (columns 0 to the parking column); the number and data columns
  // are centred, in their cells and headings.
  void setColumnLayout(const std::vector<int>& widths);
  // Adds the text of an entry's reply (characters 6 to 10, leading blanks removed) in
  // parentheses to a column heading, once: flag is set afterwards. False when the exchange
  // failed.
  bool extendHeading(int entry, int column, int& flag);

  // Reads the data columns of a row (its number in column 0, decimal) from the amplifier;
  // a row that is not shown is read but left empty. False when an exchange failed.
  bool readRow(int row, int number, bool shown = true);

  // Loads the command list of the group; throws what CommandGroupLoad throws.
  void loadCommands(const std::string& group, std::size_t capacity);

  App& app_;
  TableView& view_;
  ParamGrid grid_;
  FormCommands commands_;
  BusyPointer busy_;

 private:
  void doConfirmEntry();
  void doWriteCurrentValue();
  void doVerify();
  void shiftRows(int row, int lastRow, bool insert);
  int dataColumns_;
};

// An entry's data number read as a decimal number (the digits it starts with).
int DecimalDataNumber(const std::string& entry);


// Reads one table value: the code with the row's number, a 13-character reply. The display
// text, or nullopt when the exchange failed (the reply check has said why). wholeHex and
// hiddenBit as for DecodeTableValue.
std::optional<TableValue> ReadTableValueOf(App& app, const std::string& code, const std::string& number,
                                           bool wholeHex = false, bool hiddenBit = false);

// How a text meets the value read for its attribute: kTableValueWritten with the decimal
// code and 6 hex digits that write it in field, or with field empty for a value the
// amplifier hides (nothing to send); kTableTextNoValue for a text without a value of the
// attribute's kind; kTableValueRefused for a number that does not fit. Shows nothing.
int TableFieldFor(const std::string& text, const TableValue& before, std::string& field);

// What writing a text as a table value came to.
enum TableWriteResult : int {
  kTableValueWritten = 0,  // written, or left alone because the amplifier hides the value
  kTableWriteFailed = 1,   // an exchange failed (the reply check has said why)
  kTableValueRefused = 2,  // the number does not fit the value field: "0014" shown, not sent
  kTableTextNoValue = 3,   // the text holds no value (HoldsTableValue): not sent, not shown
};

// Writes a text as a table value: the value is read first (readCode) for its attribute,
// then writeCode is sent with the number, the mode, the decimal code and 6 hex digits; a
// TableWriteResult. A text that holds no value is never written, since the amplifier would
// store a value nobody typed; when it holds a value of neither kind nothing is sent at all.
// The caller refuses it or passes over it. A number that does not fit is refused, since the
// amplifier would otherwise store another value than the one shown. With hiddenBit a value
// the amplifier hides (attribute bit 3) is shown as a mark and never written back.
int WriteTableText(App& app, const std::string& readCode, const std::string& writeCode, const std::string& number,
                   const std::string& mode, const std::string& text, bool hiddenBit = false);

}  // namespace tavrin
