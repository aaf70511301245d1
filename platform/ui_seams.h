#pragma once
// Seams for what asks the user or reaches outside the program: the file dialog, the printer,
// the help viewer and the busy mouse pointer. Each has a real and a test implementation.

#include <QDateTime>
#include <QFont>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace tavrin {

struct FileDialogRequest {
  bool save = false;           // Save As (asks before overwriting) or Open
  std::string defaultExt;      // "prm"
  std::string filter;          // "*.prm|*.prm|All File|*.*"
};

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // The chosen path, or nullopt when the user cancelled.
  virtual std::optional<std::string> run(const FileDialogRequest& request) = 0;
};

class QtFileDialog : public FileDialog {
 public:
  std::optional<std::string> run(const FileDialogRequest& request) override;
};

class ScriptedFileDialog : public FileDialog {
 public:
  std::optional<std::string> run(const FileDialogRequest& request) override {
    requests.push_back(request);
    return next;
  }
  std::optional<std::string> next;  // nullopt: the user cancels
  std::vector<FileDialogRequest> requests;
};

// One printed document.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual QPagedPaintDevice* device() = 0;
  // Ends the document; false when it could not be produced.
  virtual bool finish() = 0;
};

class Printer {
 public:
  virtual ~Printer() = default;
  // Starts a document; throws RuntimeFailure when no printer can be used.
  virtual std::unique_ptr<PrintJob> start(const QString& title) = 0;
};

// The system's default printer; with none configured, a PDF file in the user's folder
// ($TAVRIN5K_PRINT_DIR, else the home folder) named after the document and the time, and a
// line on standard error that names the file once it is written.
class SystemPrinter : public Printer {
 public:
  std::unique_ptr<PrintJob> start(const QString& title) override;
};

// The name of the PDF file of a printout: "tavrin5k-<title>-<stamp>.pdf". The title keeps its
// characters (Japanese ones too); only "/" and control characters become "_", and a title
// too long for a file name is cut.
QString PrintoutFileName(const QString& title, const QDateTime& when);

// Prints every document to a numbered PDF file: <stem>-1.pdf, <stem>-2.pdf ...
class PdfPrinter : public Printer {
 public:
  explicit PdfPrinter(std::string stem) : stem_(std::move(stem)) {}
  std::unique_ptr<PrintJob> start(const QString& title) override;
  std::vector<std::string> files;

 private:
  std::string stem_;
};

// Prints text lines with each field at a horizontal position in twips, in one font;
// page breaks come when a line would not fit.
class TextPrintout {
 public:
  TextPrintout(PrintJob& job, const QString& fontName, int pointSize);
  ~TextPrintout();
  // Prints the code page 932 text starting at x twips on the current line.
  void printAt(int xTwips, const std::string& text);
  void newLine();
  // Prints the text at x and ends the line.
  void printLine(int xTwips, const std::string& text) {
    printAt(xTwips, text);
    newLine();
  }

 private:
  QPagedPaintDevice* device_;
  std::unique_ptr<QPainter> painter_;
  QFont font_;
  double y_ = 0;
  double lineHeight_ = 0;
};

// Prints a widget's image, scaled to fit the page.
void PrintWidgetImage(PrintJob& job, QWidget* widget);

class Help {
 public:
  virtual ~Help() = default;
  virtual void show(const std::string& helpFile, int context) = 0;
};

// Opens an HTML rendering of the help file (the file name with ".html" in place of its
// extension) at the anchor of the context when one exists; otherwise does nothing.
class DesktopHelp : public Help {
 public:
  void show(const std::string& helpFile, int context) override;
};

class RecordingHelp : public Help {
 public:
  void show(const std::string& helpFile, int context) override { calls.emplace_back(helpFile, context); }
  std::vector<std::pair<std::string, int>> calls;
};

class BusyCursor {
 public:
  virtual ~BusyCursor() = default;
  virtual void set(bool busy) = 0;
};

class QtBusyCursor : public BusyCursor {
 public:
  void set(bool busy) override;

 private:
  int depth_ = 0;
};

class NullBusyCursor : public BusyCursor {
 public:
  void set(bool busy) override { depth += busy ? 1 : -1; }
  int depth = 0;
};

// Shows the busy pointer for the lifetime of the guard.
class BusyGuard {
 public:
  explicit BusyGuard(BusyCursor& c) : c_(c) { c_.set(true); }
  ~BusyGuard() { c_.set(false); }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  BusyCursor& c_;
};

}  // namespace tavrin
