// The parameter file (*.prm: one 70-byte record per grid row) and the printout of the grid.
#include "core/app.h"
#include "core/child_window.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "parameters/parameter_editor.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/message_boxes.h"
#include "platform/ui_seams.h"

namespace tavrin {

namespace {

constexpr int kFileRecordLength = 70;

struct FileField {
  int offset;
  int width;
};
// Number, name, value, unit and setting range: grid columns 0 to 4.
constexpr FileField kFileFields[5] = {{0, 3}, {3, 29}, {32, 8}, {40, 15}, {55, 13}};

// Printout positions (twips) of the same five columns.
constexpr int kPrintPositions[5] = {250, 670, 4750, 6250, 8250};

}  // namespace

void ParameterEditor::LoadParameterFile() {
  Trap(app_, [&] {
    // Read only: a name that does not exist is reported and changes nothing.
    RecordFile file(app_.core.CurrentFileName, kFileRecordLength);
    const int n = file.recordCount();
    NoteOpenChangedWindow(app_);
    grid_.setRows(n == 0 ? 10 : n + 1);
    for (int r = 1; r < grid_.rows(); ++r) {
      const std::string record = r <= n ? file.read(r) : std::string();
      for (int c = 0; c < 5; ++c) {
        const FileField f = kFileFields[c];
        grid_.setText(r, c, record.empty() ? std::string() : TrimRight(record.substr(f.offset, f.width)));
      }
    }
    shared().InitialValues.assign(grid_.rows(), std::string());
    HomeParameterGrid();
  });
}

void ParameterEditor::SaveParameterFile() {
  Trap(app_, [&] {
    if (grid_.text(1, 1).empty()) {
      ShowMessage(app_, "0013", "", kStyleExclamationOk);
      return;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(grid_.rows()) * kFileRecordLength);
    for (int r = 1; r < grid_.rows(); ++r) {
      for (int c = 0; c < 5; ++c) bytes += FitCp932Field(grid_.text(r, c), kFileFields[c].width);
      bytes += "\r\n";
    }
    AtomicSave(app_.core.CurrentFileName, bytes);
    HomeParameterGrid();
  });
}

void ParameterEditor::PrintParameters(const std::string& documentTitle, const std::string& labelCaption,
                                      const std::string& fileName) {
  static const int widths[5] = {3, 29, 8, 15, 13};
  busy_.show();
  try {
    auto job = app_.platform.printer->start(FromCp932(documentTitle));
    {
      TextPrintout out(*job, app_.core.SystemFontName, 12);
      out.printLine(250, labelCaption + " " + fileName);
      for (int c = 0; c < 5; ++c) out.printAt(kPrintPositions[c], grid_.text(0, c));
      out.newLine();
      out.printLine(0, std::string(95, '-'));
      for (int r = 1; r < grid_.rows(); ++r) {
        for (int c = 0; c < 5; ++c) {
          const std::string text = c == 1 ? Trim(grid_.text(r, c)) : grid_.text(r, c);
          out.printAt(kPrintPositions[c], FitCp932Field(text, widths[c]));
        }
        out.newLine();
        if (r % 10 == 0) out.printLine(0, std::string(100, '-'));
      }
    }
    job->finish();
    busy_.restore();
    HomeParameterGrid();
  } catch (const std::exception&) {
    // A printer that fails ends the printout where it is, without a message.
    busy_.restore();
  }
}

}  // namespace tavrin
