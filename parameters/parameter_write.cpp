// Writing one or all rows to the amplifier, and verifying the grid against it.
#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "parameters/parameter_editor.h"
#include "parameters/value_coding.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {

// rfind from position 0 tests only the prefix; rows whose value begins with "---" are skipped by
// writes and by verification.
bool StartsWithMark(const std::string& text) { return text.rfind("---", 0) == 0; }

// The number of the parameter that holds the block setting, by kind and write-all variant.
int BlockParameterNumber(int kind) {
  // Kinds 3 and 8 share 20 and kinds 2 and 6 share 40; any unlisted kind uses 19, like kind 1.
  switch (kind) {
    case 1: return 19;
    case 2: return 40;
    case 3:
    case 8: return 20;
    case 4: return 12;
    case 6: return 40;
    default: return 19;
  }
}

// The first two reply characters are skipped; digits 8 reads reply characters 2 to 9.
std::int64_t WordValue(const std::string& reply, int digits) { return SignedFromHex(reply.substr(2, digits)); }

// A hex text as a non-negative number; a text that is not hex is a failure (number 13).
int HexNumber(const std::string& text) {
  auto v = ParseHex(text);
  // Values above 0x7FFFFFFF are refused so that the cast to int below is exact.
  if (!v || *v > 0x7FFFFFFF) throw RuntimeFailure(kTypeMismatch, "not a hex number: " + text);
  return static_cast<int>(*v);
}

}  // namespace

// Writes the value cell of the current row, whose parameter is row minus 1 because row 1 holds
// parameter 0. The present value is read first since its attribute pair decides how the text is
// encoded and whether the parameter is hidden. mode goes between the data number and the value:
// "0" for single writes, "1" inside the write-all loop.
WriteOutcome ParameterEditor::WriteParameter(const std::string& mode) {
  grid_.setCol(2);
  const std::string text = grid_.cell();
  if (StartsWithMark(text)) return WriteOutcome::Done;
  const std::string dataNumber = DataNumberText(grid_.row() - 1);
  auto present = ReadParameter(CommandCode(command(0)), dataNumber);
  if (!present) return WriteOutcome::Failed;
  if (IsHiddenAttribute(present->attributeBits())) return WriteOutcome::Done;
  auto value = EncodeValue(text, present->attributePair);
  // Refused means only that the text could not be encoded; nothing was sent, and each caller
  // decides how to report it.
  if (!value) return WriteOutcome::Refused;
  auto reply = Exchange(app_, CommandCode(command(1)), dataNumber + mode + *value, 5);
  return reply ? WriteOutcome::Done : WriteOutcome::Failed;
}

// The busy pointer is restored however the operation ends, and an exception is passed on after
// that, so the operations may return early or throw without restoring it themselves.
void ParameterEditor::runRestoringPointer(void (ParameterEditor::*operation)()) {
  try {
    (this->*operation)();
  } catch (...) {
    busy_.restore();
    throw;
  }
  busy_.restore();
}

bool ParameterEditor::refuseEmptyGrid(const char* code) {
  grid_.setRow(1);
  grid_.setCol(0);
  // An empty first cell of row 1 means the grid holds no parameters.
  if (!grid_.cell().empty()) return false;
  ShowMessage(app_, code, "", kStyleExclamationOk);
  grid_.setCol(5);
  view_.focusWindow();
  return true;
}

void ParameterEditor::WriteSelectedParameter() {
  grid_.setCol(2);
  if (grid_.cell().empty()) {
    ShowMessage(app_, "0009", "", kStyleExclamationOk);
    view_.focusWindow();
    grid_.setCol(5);
    return;
  }
  const int row = grid_.row();
  switch (WriteParameter("0")) {
    case WriteOutcome::Failed: return;
    case WriteOutcome::Refused:
      ShowMessage(app_, "0014", "", kStyleExclamationOk);
      view_.focusWindow();
      grid_.setCol(5);
      return;
    case WriteOutcome::Done: break;
  }
  // Reads the parameter back, so the message reflects what the amplifier actually kept rather than
  // what was sent.
  auto back = ReadParameter(CommandCode(command(0)), DataNumberText(row - 1));
  // An empty read-back text ends the write without any message.
  if (!back || back->text.empty()) return;
  if (TrimRight(grid_.text(row, 2)) != back->text) {
    ShowMessage(app_, "0008", "", kStyleExclamationOk);
    // The remembered text is put back only into the row it was taken from.
    if (PreviousValueRow == row) grid_.setText(row, 2, PreviousValue);
  } else {
    // Attribute bit 2 chooses between message 0021 and 0022.
    ShowMessage(app_, WantsRestartMessage(back->attributeBits()) ? "0021" : "0022", "", kStyleExclamationOk);
  }
  view_.focusWindow();
  grid_.setCol(5);
}

void ParameterEditor::WriteAllParameters() { runRestoringPointer(&ParameterEditor::writeAllParameters); }

void ParameterEditor::writeAllParameters() {
  // The order is: refuse an empty grid, refuse while command 2 reports bit 0 or command 3 reports
  // bit 0, check the block parameter, send command 4, write every row, list the amplifier's
  // reported parameters and refused rows, then commit with command 6.
  if (refuseEmptyGrid("0009")) return;
  auto stop = [&](const char* code) {
    // The pointer is restored before the message box so that the box is not shown under the busy
    // pointer.
    busy_.restore();
    ShowMessage(app_, code, "", kStyleExclamationOk);
    grid_.setCol(5);
    view_.focusWindow();
  };
  busy_.show();
  auto state = Exchange(app_, CommandCode(command(2)), DataNumber(command(2)), 13);
  if (!state) return;
  if (WordValue(*state, 8) & 1) return stop("0018");
  auto status = Exchange(app_, CommandCode(command(3)), DataNumber(command(3)), 9);
  if (!status) return;
  if (WordValue(*status, 4) & 1) return stop("0019");
  if (CheckBlockParameter(DataNumberText(BlockParameterNumber(app_.core.ModelKind))) != 1) return;

  busy_.show();
  // If command 4 or GetBlockRange fails, no row has been written yet.
  if (!Exchange(app_, CommandCode(command(4)), DataNumber(command(4)) + ExecuteCode, 5)) return;
  if (!GetBlockRange(grid_.rows() - 1)) return;
  const ParameterShared& s = shared();
  std::string refused;
  // Parameter 0 goes first in single mode; an empty cell (a hidden row) has nothing to send.
  grid_.setRow(1);
  if (!grid_.text(1, 2).empty()) {
    const WriteOutcome first = WriteParameter("0");
    if (first == WriteOutcome::Failed) {
      grid_.setCol(5);
      return;
    }
    // The loop below refuses it again, unless the row is hidden there.
    if (first == WriteOutcome::Refused && s.hidden(0)) refused += ParameterListEntry(0, false);
  }
  // Row 1 is sent a second time here, in mode "1", unless it is hidden.
  for (int r = 1; r < grid_.rows(); ++r) {
    if (s.hidden(r - 1)) continue;
    grid_.setRow(r);
    WriteOutcome w = WriteParameter("1");
    // A failed write stops before command 6, so nothing is committed.
    if (w == WriteOutcome::Failed) {
      grid_.setCol(5);
      return;
    }
    if (w == WriteOutcome::Refused) refused += ParameterListEntry(r - 1, false);
  }

  auto count = Exchange(app_, CommandCode(command(5)), DataNumber(command(5)), 9);
  if (!count) return;
  // n is the number of entries the amplifier reports; they are read with consecutive data numbers
  // from the hex base of command 7, for example base 0x0A00 and n 2 read 0x0A00 and 0x0A01.
  const std::int64_t n = WordValue(*count, 4);
  std::string list;
  if (n != 0) {
    std::int64_t k = HexNumber(DataNumber(command(7)));
    for (std::int64_t j = 1; j <= n; ++j, ++k) {
      auto entry = Exchange(app_, CommandCode(command(7)), DataNumberText(static_cast<int>(k)), 9);
      if (!entry) return;
      // Characters 2 to 5 of each entry reply give the parameter number in hex.
      list += ParameterListEntry(HexNumber(entry->substr(2, 4)), false);
    }
  }
  list += refused;
  // The user is asked only when there is something to list; Cancel leaves the amplifier without
  // the command 6 commit.
  if (n != 0 || !list.empty()) {
    busy_.restore();
    if (ShowMessage(app_, "0029", list, kStyleExclamationOkCancel) == kButtonCancel) {
      grid_.setCol(5);
      view_.focusWindow();
      return;
    }
  }
  auto committed = Exchange(app_, CommandCode(command(6)), DataNumber(command(6)) + ExecuteCode, 5);
  busy_.restore();
  if (!committed) return;
  ShowMessage(app_, "0021", "", kStyleExclamationOk);
  view_.focusWindow();
  HomeParameterGrid();
}

// Returns 1 to go on with the write and 0 to stop it.
int ParameterEditor::CheckBlockParameter(const std::string& number) {
  auto reply = Exchange(app_, CommandCode(command(0)), number, 13);
  // The link has said why; the write stops, and the window keeps its grid with every value
  // the user has not written yet.
  if (!reply) return 0;
  // A grid too short to hold the block parameter (a short file) counts as a difference.
  const int row = HexNumber(number) + 1;
  const std::string cell = row < grid_.rows() ? grid_.text(row, 2) : std::string();
  const std::string raw = reply->substr(4, 6);
  // Only the reply's last digits are compared, as many as the cell shows: raw "00000E" gives
  // "000E" against a 4-character cell and "00E" against a 3-character one.
  const std::string amplifier = cell.size() == 3 ? raw.substr(3) : raw.substr(2);
  if (cell == amplifier) return 1;
  // A difference stops the write only when the user does not confirm it.
  if (ConfirmParameterCommand(app_) == kButtonOk) return 1;
  busy_.restore();
  view_.focusWindow();
  HomeParameterGrid();
  return 0;
}

void ParameterEditor::WriteAllParametersChecked() { runRestoringPointer(&ParameterEditor::writeAllParametersChecked); }

void ParameterEditor::writeAllParametersChecked() {
  if (refuseEmptyGrid("0009")) return;
  const int kind = app_.core.ModelKind;
  busy_.show();
  bool running = false;
  // Whether the amplifier is running is read as a word for kinds that stream the waveform and as a
  // single status bit otherwise; either way an unreadable reply stops before any write.
  if (KindProfile(kind).streamsWaveform()) {
    auto state = Exchange(app_, CommandCode(command(2)), DataNumber(command(2)), 13);
    if (!state) {
      grid_.setCol(5);
      return;
    }
    running = (WordValue(*state, 8) & 1) != 0;
  } else {
    int length = 13;
    std::string bit = ReadStatusBit(app_, CommandCode(command(2)), DataNumber(command(2)), length);
    if (bit.empty()) {
      grid_.setCol(5);
      return;
    }
    running = bit == "1";
  }
  if (running) {
    busy_.restore();
    ShowMessage(app_, "0018", "", kStyleExclamationOk);
    grid_.setCol(5);
    view_.focusWindow();
    return;
  }
  auto block = ReadParameter(CommandCode(command(0)), DataNumberText(BlockParameterNumber(kind)));
  if (!block) return;
  // Any block text other than "000E" needs the user's confirmation before rows are written.
  if (block->text != "000E" && ConfirmParameterCommand(app_) == kButtonCancel) return;

  std::string failures;
  for (int r = 1; r < grid_.rows(); ++r) {
    grid_.setCol(2);
    grid_.setRow(r);
    const std::string cell = TrimRight(grid_.cell());
    // Empty and "---" rows are skipped without being listed.
    if (cell.empty() || StartsWithMark(cell)) continue;
    auto present = ReadParameter(CommandCode(command(0)), DataNumberText(r - 1));
    if (!present) return;
    // Hex values with a non-zero decimal-places digit are shown with their "F" padding removed, so
    // a cell still equal to the amplifier's text is accepted without a range check.
    const bool paddedHex = !IsSignedDecimal(present->attributeBits()) && present->attributePair.size() > 1 &&
                           present->attributePair[1] != '0';
    const bool passes = (paddedHex && cell == present->text) || CheckSettingRange(grid_.text(r, 2)) == 1;
    if (!passes) {
      failures += ParameterListEntry(r - 1, true);
      continue;
    }
    WriteOutcome w = WriteParameter("0");
    if (w == WriteOutcome::Failed) {
      grid_.setCol(5);
      return;
    }
    // Failures are collected and writing goes on with the next row; unlike the unchecked write
    // there is no execute or commit command.
    if (w == WriteOutcome::Refused) failures += ParameterListEntry(r - 1, true);
  }
  busy_.restore();
  if (!failures.empty()) ShowMessage(app_, "0029", failures, kStyleExclamationOk);
  // Message 0021 follows even when some rows failed.
  ShowMessage(app_, "0021", "", kStyleExclamationOk);
  view_.focusWindow();
  HomeParameterGrid();
}

void ParameterEditor::VerifyParameters() { runRestoringPointer(&ParameterEditor::verifyParameters); }

void ParameterEditor::verifyParameters() {
  if (refuseEmptyGrid("0011")) return;
  grid_.setCol(2);
  busy_.show();
  // The first parameter to verify comes from the data number of command 0 read as decimal; the
  // rows before it are not compared.
  const int first = static_cast<int>(DecimalValue(DataNumber(command(0))));
  if (app_.kind().isClassic()) {
    // Only classic kinds read the block range; other kinds clear the hidden flags so that every
    // row is compared.
    if (!GetBlockRange(grid_.rows() - 1)) return;
  } else {
    shared().hideNothing();
  }
  const ParameterShared& s = shared();
  std::string list;
  for (int p = first; p <= grid_.rows() - 2; ++p) {
    // The current row follows p even for rows skipped below.
    grid_.setRow(p + 1);
    if (s.hidden(p)) continue;
    auto present = ReadParameter(CommandCode(command(0)), DataNumberText(p));
    if (!present) return;
    const std::string cell = TrimRight(grid_.text(p + 1, 2));
    if (IsHiddenAttribute(present->attributeBits()) || StartsWithMark(cell)) continue;
    // The cell is trimmed on the right before the comparison, so trailing blanks alone do not
    // count as a difference.
    if (cell != present->text) list += ParameterListEntry(p, true);
  }
  busy_.restore();
  ShowMessage(app_, list.empty() ? "0020" : "0010", list, kStyleExclamationOk);
  view_.focusWindow();
  HomeParameterGrid();
}

}  // namespace tavrin
