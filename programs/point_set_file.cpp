#include "programs/point_set_file.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScopedValueRollback>
#include <array>
#include <cmath>
#include <memory>

#include "core/app.h"
#include "core/child_window.h"
#include "core/texts.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/ui_seams.h"
#include "programs/point_compiler.h"
#include "programs/point_store.h"
#include "programs/prgedit2_frm.h"
#include "programs/program_services.h"

namespace tavrin {

namespace {

std::string FileFailureDetail(const std::string& path, int number) {
  return "'" + path + "' (" + std::to_string(number) + ")";
}

// Reads the lines of the file into the work copies of the programs, the next program
// starting after each STOP line; the error list of a program comes up when a line follows.
// A program with a refused line is marked as one whose text does not compile.
void ReadProgramSetLines(App& app, const std::string& path) {
  PointProgramState& s = PointPrograms(app);
  CompileState& c = s.compile;
  LineReader lines(path);
  int p = 0;
  int k = 0;
  auto noteOutcome = [&] {
    ProgramRecord& program = s.ProgramStore[p];
    program.WorkCompiles = c.CompileOk != 0;
    program.WorkErrors = s.ErrorLists[p];
  };
  while (!lines.atEnd()) {
    const std::string line = lines.next();
    if (c.StopSeen) {
      noteOutcome();
      if (c.CompileOk == 0) ShowErrorList(app, p);
      if (++p >= kProgramCount) break;
      ClearErrorList(app, p);
      k = 0;
    }
    ++c.CompileLineNo;
    s.ProgramStore[p].WorkText += line + ProgramLineEnd;
    if (IsBlankText(line)) continue;
    const StepWord w = CheckProgramLine(app, p, line);
    if (w == 0) {
      c.CompileOk = 0;
      continue;
    }
    if (k >= kProgramWords) throw RuntimeFailure(kSubscriptOutOfRange, "more than 60 steps in a program");
    s.ProgramStore[p].WorkWords[k++] = w;
  }
  if (p < kProgramCount) noteOutcome();
}

// True when a program text has no line but blank ones before its first STOP line, its lines
// read as the compile reads them.
bool TextHoldsNoStep(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::string line = NextCleanLine(text, pos);
    if (line == "STOP") return true;
    if (!line.empty()) return false;
  }
  return true;
}

// Draws the printout in twips from the top-left corner of the printable area.
class TwipPage {
 public:
  TwipPage(PrintJob& job, const QString& fontName) : device_(job.device()), painter_(device_), fontName_(fontName) {
    if (!painter_.isActive()) throw RuntimeFailure(kDeviceUnavailable, "the printer cannot be drawn on");
    if (fontName_.isEmpty()) fontName_ = "DejaVu Sans";
  }
  int widthTwips() const { return static_cast<int>(std::lround(device_->width() * 1440.0 / device_->logicalDpiX())); }
  void setFontSize(int points) {
    font_ = QFont(fontName_, points);
    painter_.setFont(font_);
    QFontMetricsF metrics(font_, device_);
    ascent_ = metrics.ascent();
    lineHeight_ = static_cast<int>(std::lround(metrics.lineSpacing() * 1440.0 / device_->logicalDpiY()));
  }
  int lineHeight() const { return lineHeight_; }
  // Line widths in printer dots of a 600-dpi printer.
  void setLineWidth(int dots) {
    QPen pen(Qt::black);
    pen.setWidthF(dots * device_->logicalDpiX() / 600.0);
    painter_.setPen(pen);
  }
  void text(int x, int y, const std::string& cp932) {
    painter_.drawText(QPointF(px(x), py(y) + ascent_), FromCp932(cp932));
  }
  void line(int x1, int y1, int x2, int y2) { painter_.drawLine(QPointF(px(x1), py(y1)), QPointF(px(x2), py(y2))); }
  void box(int x1, int y1, int x2, int y2) {
    painter_.drawRect(QRectF(QPointF(px(x1), py(y1)), QPointF(px(x2), py(y2))));
  }
  void end() { painter_.end(); }

 private:
  double px(int twips) const { return twips * device_->logicalDpiX() / 1440.0; }
  double py(int twips) const { return twips * device_->logicalDpiY() / 1440.0; }
  QPagedPaintDevice* device_;
  QPainter painter_;
  QString fontName_;
  QFont font_;
  double ascent_ = 0;
  int lineHeight_ = 0;
};

void DrawProgramSet(App& app, PrintJob& job, const std::string& fileName) {
  PointProgramState& s = PointPrograms(app);
  TwipPage page(job, app.core.SystemFontName);
  const int width = page.widthTwips();
  std::array<int, 9> x{};
  for (int b = 0; b <= 8; ++b) x[b] = static_cast<int>(std::lround((width - 400) * b / 8.0 + 200));

  int y = 800;
  page.setFontSize(12);
  page.text(0, y, "File Name: " + (fileName.empty() ? std::string("<Untitled>") : fileName));
  y += page.lineHeight();
  page.setLineWidth(5);
  page.line(0, y, width, y);
  y += page.lineHeight();

  page.setLineWidth(2);
  page.setFontSize(10);
  const int top = y;
  y += 40;
  for (int n = 0; n < kProgramCount; ++n) page.text(x[n] + 40, y, "Program No." + std::to_string(n + 1));
  y += page.lineHeight();
  y += 40;
  page.line(x[0], y, x[8], y);
  y += 40;
  const int listingTop = y;

  int lowest = listingTop;
  for (int n = 0; n < kProgramCount; ++n) {
    y = listingTop;
    const int column = x[n] + 40;
    const ProgramRecord& program = s.ProgramStore[n];
    // The printout shows what the editors show, judged by the words of that very text; a
    // text that does not compile is printed unless it holds no step at all.
    const ProgramView shown = ShownProgram(app, n);
    const bool none = shown.compiles ? ProgramLength(shown.words) == 0 : TextHoldsNoStep(shown.text);
    if (!none) {
      // Every program line on its own line of the column, whatever its line end.
      const std::string& text = program.WorkText;
      std::string pending;
      bool open = false;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\r' && ch != '\n') {
          pending += ch;
          open = true;
          continue;
        }
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        page.text(column, y, pending);
        pending.clear();
        open = false;
        y += page.lineHeight();
      }
      if (open) {
        page.text(column, y, pending);
        y += page.lineHeight();
      }
    } else {
      page.text(column, y, "(None)");
      y += page.lineHeight();
    }
    lowest = std::max(lowest, y);
  }

  const int bottom = lowest + 40;
  for (int b = 1; b <= 7; ++b) page.line(x[b], top, x[b], bottom);
  page.box(x[0], top, x[8], bottom);
  page.end();
}

}  // namespace

void LoadProgramSetFile(App& app) {
  PointProgramState& s = PointPrograms(app);
  const std::string path = app.core.CurrentFileName;
  ClearErrorList(app, 0);
  for (ProgramRecord& p : s.ProgramStore) {
    p.WorkText.clear();
    p.WorkWords.fill(0);
    p.WorkCompiles = true;
    p.WorkErrors.clear();
  }
  try {
    ReadProgramSetLines(app, path);
  } catch (const RuntimeFailure& f) {
    // Nothing was replaced: the editors and the program test keep naming the set in memory.
    ShowMessage(app, "0012", FileFailureDetail(path, f.number()), kStylePlainOk);
    return;
  }
  NoteOpenChangedWindow(app);
  ShowEditorFileName(app, path);
  s.ProgramSetFileName = path;
  for (int n = 0; n < kProgramCount; ++n) {
    TerminateProgram(app, n);
    CopyProgramWords(app, n);
  }
  s.ProgramsEdited = 0;
}

void SaveProgramSetFile(App& app) {
  PointProgramState& s = PointPrograms(app);
  const std::string path = app.core.CurrentFileName;
  CommitEditorTexts(app);
  try {
    std::string bytes;
    for (const ProgramRecord& p : s.ProgramStore) bytes += p.WorkText;
    AtomicSave(path, bytes);
  } catch (const RuntimeFailure& f) {
    ShowMessage(app, "0012", FileFailureDetail(path, f.number()), kStyleStopOk);
    return;
  }
  // The programs in memory are now this file's.
  ShowEditorFileName(app, path);
  s.ProgramSetFileName = path;
  s.ProgramsEdited = 0;
  for (int n = 0; n < kProgramCount; ++n) {
    // The saved texts become the applied texts, each with its own words: an applied text keeps
    // the words it has, an unapplied edit gets the words it compiles to, or is marked as a
    // text that does not compile.
    ProgramRecord& p = s.ProgramStore[n];
    if (p.WorkText == p.Text) {
      p.WorkWords = p.Words;
      p.WorkCompiles = p.TextCompiles;
      p.WorkErrors = p.TextErrors;
    } else {
      ProgramView compiled = CompileText(app, n, p.WorkText);
      p.WorkWords = compiled.words;
      p.WorkCompiles = compiled.compiles;
      p.WorkErrors = std::move(compiled.errors);
    }
    CopyProgramWords(app, n);
  }
}

int AskSaveProgramEdits(App& app) {
  if (!AnyProgramEdited(app)) return kButtonNo;
  const int answer = ShowMessage(app, "0075", "", kStyleQuestionYesNoCancel);
  if (answer == kButtonNo || answer == kButtonCancel) return answer;
  if (app.core.CurrentFileName.empty()) {
    if (!app.platform.fileDialog) return kButtonCancel;
    FileDialogRequest request;
    request.save = true;
    request.defaultExt = "pgf";
    request.filter = "*.pgf|*.pgf|All File|*.*";
    std::optional<std::string> chosen = app.platform.fileDialog->run(request);
    if (!chosen) return kButtonCancel;
    if (chosen->empty()) return 0;
    app.core.CurrentFileName = *chosen;
  }
  SaveProgramSetFile(app);
  return AnyProgramEdited(app) ? kButtonCancel : kButtonYes;
}

int AskSaveBeforeReplacing(App& app) {
  QScopedValueRollback<std::string> opening(app.core.CurrentFileName, std::string());
  return AskSaveProgramEdits(app);
}

void PrintProgramSet(App& app, const std::string& fileName) {
  BusyPointer busy(app);
  try {
    CommitEditorTexts(app);
    if (!app.platform.printer) throw RuntimeFailure(kDeviceUnavailable, "no printer");
    std::unique_ptr<PrintJob> job = app.platform.printer->start("Program Set");
    DrawProgramSet(app, *job, fileName);
    if (!job->finish()) throw RuntimeFailure(kDeviceUnavailable, "the printout could not be finished");
  } catch (const std::exception&) {
    MessageBoxRequest box;
    box.text = "Print Error!";
    box.style = kStylePlainOk;
    if (app.platform.boxes) app.platform.boxes->show(box);
  }
}

}  // namespace tavrin
