// The table files and printouts of the position data tables.
#include "core/app.h"
#include "core/child_window.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/message_boxes.h"
#include "platform/ui_seams.h"
#include "position_tables/table_editor.h"

namespace tavrin {

namespace {

int RecordLength(const std::vector<int>& widths) {
  int length = 2;
  for (int w : widths) length += w;
  return length;
}

}  // namespace

void TableEditor::loadTableFile(const std::vector<int>& widths) {
  Trap(app_, [&] {
    // A file that cannot be read leaves the window as it was; from the new row count on the
    // grid holds the file, also when what follows fails (a file without a whole record
    // leaves no row 1 for the grid home).
    RecordFile file(app_.core.CurrentFileName, RecordLength(widths));
    const int n = file.recordCount();
    grid_.setRows(n + 1);
    NoteOpenChangedWindow(app_);
    for (int k = 1; k <= n; ++k) {
      const std::string record = file.read(k);
      std::size_t at = 0;
      for (std::size_t c = 0; c < widths.size(); ++c) {
        grid_.setText(k, static_cast<int>(c), TrimRight(record.substr(at, widths[c])));
        at += widths[c];
      }
    }
    HomeGrid();
  });
}

void TableEditor::saveTableFile(const std::vector<int>& widths) {
  Trap(app_, [&] {
    if (grid_.text(1, 1).empty()) {
      ShowMessage(app_, "0013", "", kStyleExclamationOk);
      return;
    }
    std::string bytes;
    for (int r = 1; r < grid_.rows(); ++r) {
      for (std::size_t c = 0; c < widths.size(); ++c)
        bytes += FitCp932Field(grid_.text(r, static_cast<int>(c)), widths[c]);
      bytes += "\r\n";
    }
    AtomicSave(app_.core.CurrentFileName, bytes);
    HomeGrid();
  });
}

void TableEditor::printTable(const std::string& documentTitle, const std::string& title, const PrintLayout& layout) {
  busy_.show();
  try {
    auto job = app_.platform.printer->start(FromCp932(documentTitle));
    {
      TextPrintout out(*job, app_.core.SystemFontName, 12);
      out.printLine(250, title);
      const std::size_t n = layout.positions.size();
      for (std::size_t c = 0; c < n; ++c) {
        const std::string& heading = grid_.text(0, static_cast<int>(c));
        const int width = layout.headingWidths[c];
        out.printAt(layout.positions[c], width > 0 ? FitCp932Field(heading, width) : heading);
      }
      out.newLine();
      out.printLine(0, std::string(layout.rule, '-'));
      for (int r = 1; r < grid_.rows(); ++r) {
        for (std::size_t c = 0; c < n; ++c)
          out.printAt(layout.positions[c], FitCp932Field(grid_.text(r, static_cast<int>(c)), layout.rowWidths[c]));
        out.newLine();
      }
    }
    job->finish();
    busy_.restore();
    HomeGrid();
  } catch (const std::exception&) {
    // A printer that fails ends the printout where it is, without a message.
    busy_.restore();
  }
}

}  // namespace tavrin
