/*
 * The parameter editor's behaviour apart from its widgets: loading the command list and captions,
 * reacting to buttons, grid clicks and keys, reading every parameter from the device into the
 * grid, and checking and entering one value. Its state is the grid model, the command list and the
 * ParameterShared data (initial values and hidden range). Grid row r shows parameter number r - 1,
 * with row 0 holding the headings. Event handlers run their work under Trap, which reports
 * run-time failures, and they usually leave the cursor on column 5.
 */
#include "core/command_table.h"
#include "parameters/parameter_editor.h"

#include "core/app.h"
#include "core/child_window.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "parameters/parameter_tables.h"
#include "parameters/value_coding.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/ui_seams.h"

namespace tavrin {

namespace {
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kCommandCapacity = 10;
}  // namespace

// Kind 2 gives context 200.
int ParameterHelpContext(const App& app) { return app.core.ModelKind * 100; }

ParameterCaptions ReadParameterCaptions(const App& app) {
  LineReader lines(app.filePath("dispchr.dat"));
  // Each search starts again from the top. When no line starts with the key, the text of the last
  // line read is returned.
  auto seek = [&](const std::string& key) {
    lines.rewind();
    std::string line;
    while (!lines.atEnd()) {
      line = lines.next();
      if (line.compare(0, 4, key) == 0) break;
    }
    return TextFromColumn6(line);
  };
  ParameterCaptions c;
  c.window = seek("2101");
  std::string* run[] = {&c.panel1,      &c.panel2,      &c.headings[0], &c.headings[1], &c.headings[2],
                        &c.headings[3], &c.headings[4], &c.panel4,      &c.panel5};
  // The run reads the lines after "2101" into the nine fields in order and stops after a line
  // starting with "2110". That line is itself stored if it falls within the first nine.
  for (std::size_t t = 0; !lines.atEnd();) {
    std::string line = lines.next();
    if (t < std::size(run)) *run[t++] = TextFromColumn6(line);
    if (line.compare(0, 4, "2110") == 0) break;
  }
  for (int b = 0; b < 7; ++b) c.buttons[b] = TextFromColumn6(lines.next());
  c.enter = TextFromColumn6(lines.next());
  c.buttons[7] = seek("0003");
  return c;
}

ParameterEditor::ParameterEditor(App& app, EditorView& view) : app_(app), view_(view), busy_(app, BusyPointer::Hidden) {}

ParameterShared& ParameterEditor::shared() { return app_.state<ParameterShared>(); }

const std::string& ParameterEditor::command(int index) const { return CommandEntry(commands_, index); }

void ParameterEditor::beginLoad() {
  ParameterShared& s = shared();
  // A single empty entry marks that nothing has been read yet; clickRow tests for a size above
  // one.
  s.InitialValues.assign(1, std::string());
  // Nothing is hidden until a read says otherwise (0/0 would hide parameter 0).
  s.hideNothing();
  // Cleared so it stays empty unless readAll reads a subtype for this kind.
  app_.core.SubtypeLetter.clear();

  // Command 0 reads single parameters and command 8 reads the parameter count.
  commands_ = CommandGroupLoad(app_, "21", kCommandCapacity);

  // Column widths in twips. Column 5 is one twip wide and serves as the place the cursor is left
  // after an operation, and it alone has no heading alignment.
  static const int widths[] = {600, 2700, 800, 1500, 1500, 1};
  static const CellAlign aligns[] = {CellAlign::Right, CellAlign::Left,  CellAlign::Right,
                                     CellAlign::Left,  CellAlign::Right, CellAlign::Default};
  for (int c = 0; c < ParamGrid::kColumns; ++c) {
    grid_.setColWidth(c, widths[c]);
    grid_.setColAlignment(c, aligns[c]);
    if (c < 5) grid_.setHeadingAlignment(c, CellAlign::Center);
  }
}

void ParameterEditor::endLoad(int gridHeightTwips) {
  ParameterDefRecord def = ReadParameterDef(app_);
  OfflineParameterCount = def.offlineCount;
  SpecialParamNumbers[0] = def.special[0];
  SpecialParamNumbers[1] = def.special[1];

  // A twelfth of the grid's height, halves to the even neighbour.
  int height = gridHeightTwips / 12;
  const int rest = gridHeightTwips % 12;
  if (rest > 6 || (rest == 6 && height % 2 == 1)) ++height;
  for (int r = 0; r < grid_.rows(); ++r) grid_.setRowHeight(r, height);

  // Starts on row 1 with columns 1 to 4 selected; setRows guarantees that row 1 exists.
  grid_.setRow(1);
  grid_.setCol(1);
  grid_.setColSel(4);
}

void ParameterEditor::pressButton(int index) {
  Trap(app_, [&] {
    switch (index) {
      case 0: WriteSelectedParameter(); break;
      case 1: VerifyParameters(); break;
      case 2: ReadAllParameters(); break;
      case 3:
        if (WarnParameterAndFocus(app_) == kButtonCancel) break;
        // Classic kinds write without the checked sequence; the other kinds use it.
        if (app_.kind().isClassic()) WriteAllParameters();
        else WriteAllParametersChecked();
        break;
      case 4:
        if (app_.windows) app_.windows->showWindow("paralist_frm");
        break;
      case 5:
        grid_.setCol(1);
        ShowHelp(app_, ParameterHelpContext(app_));
        grid_.setCol(5);
        break;
      case 6: {
        int button = ShowMessage(app_, "0040", "", kStyleExclamationOkCancel);
        // Focus is restored after the message box, and only OK loads the initial values.
        view_.focusWindow();
        if (button == kButtonOk) LoadInitialValues();
        break;
      }
      default: break;
    }
  });
}

void ParameterEditor::clickRow() {
  const int row = grid_.row();
  // The entry box takes the value column before the selection is set to columns 1 to 4 of the row.
  view_.setEntryText(grid_.text(row, 2));
  grid_.setCol(1);
  grid_.setColSel(4);
  view_.focusEntry();
  view_.selectEntryText();
  const auto& iv = shared().InitialValues;
  if (row > 0 && iv.size() > 1) {
    // A grid longer than the last read (initial values, a file) has rows without one.
    std::size_t at = static_cast<std::size_t>(row - 1);
    // The label is updated only after a read has filled the initial values; row 5, for example,
    // shows iv[4].
    view_.setInitialValueLabel("IV:" + (at < iv.size() ? iv[at] : std::string()));
  }
}

void ParameterEditor::doubleClickRow() {
  Trap(app_, [&] {
    grid_.setCol(1);
    if (!grid_.cell().empty()) ShowHelp(app_, ParameterHelpContext(app_));
    grid_.setCol(5);
  });
}

// The arrows wrap between row 1 and the last row, and the top row moves in steps of ten. Up to row
// 20 sets top row 11, so rows 11 to 20 show. Down from row 10 sets top row 2 and moves to row 11.
// Up from row 1 shows the last ten rows. Any other key returns false without touching the grid.
bool ParameterEditor::keyDown(int keyCode) {
  const int last = grid_.rows() - 1;
  if (keyCode == kKeyUp) {
    const int r = grid_.row() - 1;
    if (r < 1) {
      grid_.setRow(last);
      grid_.setTopRow(last - 9);  // a short grid keeps row 1 at the top
    } else {
      grid_.setRow(r);
      if (r % 10 == 0) grid_.setTopRow(r - 9);
    }
  } else if (keyCode == kKeyDown) {
    const int r = grid_.row();
    if (r >= last) {
      grid_.setRow(1);
      grid_.setTopRow(1);
    } else {
      if (r >= 10) grid_.setTopRow(r - 8);
      grid_.setRow(r + 1);
    }
  } else {
    return false;
  }
  clickRow();
  return true;
}

bool ParameterEditor::isSpecialRow(int number) const {
  for (const std::string& special : SpecialParamNumbers) {
    // The list of special numbers ends at its first empty entry.
    if (special.empty()) break;
    if (DecimalValue(special) == number) return true;
  }
  return false;
}

void ParameterEditor::confirmEntry() {
  Trap(app_, [&] {
    std::string entry = view_.entryText();
    // An empty entry, or a row with no value or no range, changes nothing apart from moving the
    // cursor.
    if (entry.empty()) return;
    const int row = grid_.row();
    grid_.setCol(2);
    if (grid_.cell().empty()) {
      grid_.setCol(5);
      return;
    }
    grid_.setCol(4);
    if (grid_.cell().empty()) {
      grid_.setCol(5);
      return;
    }
    // Row r holds parameter r - 1, so the special check uses that number.
    entry = NormaliseEntry(entry, grid_.text(row, 2), grid_.text(row, 4), isSpecialRow(row - 1));
    if (CheckSettingRange(entry) == 1) {
      grid_.setCol(2);
      // The replaced text and its row are kept before the cell is overwritten.
      PreviousValue = grid_.cell();
      PreviousValueRow = row;
      grid_.setCell(entry);
      view_.setEntryText("");
      grid_.setCol(5);
    } else {
      ShowMessage(app_, "0014", "", kStyleExclamationOk);
      grid_.setCol(5);
      view_.selectEntryText();
      view_.focusWindow();
    }
  });
}

void ParameterEditor::HomeParameterGrid() {
  // The entry box takes row 1's value before the cursor moves there.
  view_.setEntryText(grid_.text(1, 2));
  grid_.setRow(1);
  grid_.setCol(1);
  grid_.setColSel(4);
  view_.selectEntryText();
}

std::optional<ValueRead> ParameterEditor::ReadParameter(const std::string& cmd, const std::string& dataNumber) {
  return ReadParameterValue(app_, cmd, dataNumber);
}

bool ParameterEditor::GetBlockRange(int count) {
  const int kind = app_.core.ModelKind;
  // The block parameter is number 19 for kind 1, 40 for kind 2 and 20 otherwise. Its reply text
  // sets the hidden range: for kind 1, "0000" with 80 parameters hides 20 to 64 and "000A" hides 0
  // to 18. Any other text leaves nothing hidden, because the range was reset first.
  const int number = kind == 1 ? 19 : kind == 2 ? 40 : 20;
  auto v = ReadParameter(CommandCode(command(0)), DataNumberText(number));
  if (!v) return false;
  ParameterShared& s = shared();
  s.hideNothing();
  const std::string& t = v->text;
  auto hide = [&](int first, int last) {
    s.HiddenParamFirst = first;
    s.HiddenParamLast = last;
  };
  if (kind == 1) {
    if (t == "0000" && count == 80) hide(20, 64);
    else if (t == "000A") hide(0, 18);
  } else if (kind == 2) {
    if (t == "0000") hide(12, 39);
    else if (t == "000A") hide(0, 39);
  } else {
    if (t == "0000" && count == 80) hide(21, 64);
    else if (t == "000A") hide(0, 19);
  }
  return true;
}

void ParameterEditor::ReadAllParameters() {
  busy_.show();
  Trap(app_, [&] { readAll(); });
  // The pointer is restored however readAll ends, including early returns and failures.
  busy_.restore();
}

void ParameterEditor::readAll() {
  const KindProfile kind = app_.kind();
  const bool classic = kind.isClassic();
  auto countReply = Exchange(app_, CommandCode(command(8)), DataNumber(command(8)), 9);
  if (!countReply) return;
  // The count is the signed hex value in reply characters 2 to 5.
  const int n = static_cast<int>(SignedFromHex(countReply->substr(2, 4)));
  if (n < 0) throw RuntimeFailure(kInvalidArgument, "negative parameter count");
  // On classic kinds a failed block read stops the read before the grid is resized.
  if (classic && !GetBlockRange(n)) return;

  const int firstRecord = ParameterFirstRecord(app_);
  ParameterTable table(app_);
  // One heading row plus n parameter rows.
  grid_.setRows(n + 1);
  const int firstNumber = static_cast<int>(DecimalValue(DataNumber(command(0))));
  if (classic) app_.core.ClassLetter = ClassLetterFor(app_.core.ClassIndex, app_.core.ClassLetter);
  if (kind.hasSubtype()) {
    auto mode = ReadParameter(CommandCode(command(0)), "02");
    if (!mode) return;
    app_.core.SubtypeLetter = SubtypeFromModeText(mode->text);
  }
  ParameterShared& s = shared();
  // Indexed by parameter number.
  s.InitialValues.assign(n + 1, std::string());

  ParameterWalk walk(table, firstRecord, kind.number(), WalkRule::ReadAll, app_.core.ClassLetter, app_.core.SubtypeLetter);
  for (int i = firstNumber; i <= n - 1; ++i) {
    const int row = i + 1;
    // The cursor follows the row being read, even when the walk then stops.
    grid_.setRow(row);
    if (walk.atEnd()) break;
    auto record = walk.next(i);
    if (!record) break;
    s.InitialValues[i] = record->initial;
    auto value = ReadParameter(CommandCode(command(0)), DataNumberText(i));
    // A failed read leaves the rows filled so far and skips the move to row 1.
    if (!value) return;
    const std::string range = TrimRight(record->range);
    const std::string shown = ShownValue(*value, range, kind.number());
    grid_.setText(row, 0, std::to_string(record->number()));
    // Classic kinds hide by the block range, the others by the value's attribute bits. A hidden
    // row still shows its number.
    const bool hidden = classic ? s.hidden(i) : IsHiddenAttribute(value->attributeBits());
    grid_.setText(row, 1, hidden ? "" : TrimRight(record->name));
    grid_.setText(row, 2, hidden ? "" : shown);
    grid_.setText(row, 3, hidden ? "" : TrimRight(record->unit));
    grid_.setText(row, 4, hidden ? "" : range);
    view_.rowFilled(row);
  }
  busy_.restore();
  HomeParameterGrid();
  view_.focusEntry();
}

int ParameterEditor::CheckSettingRange(const std::string& value) {
  grid_.setCol(4);
  // Moves the cursor to the range column and returns 1 when the value lies inside that range, 0
  // otherwise.
  return InSettingRange(value, grid_.cell()) ? 1 : 0;
}

}  // namespace tavrin
