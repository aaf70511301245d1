/*
 * Implements the Qt side of the user-facing seams: a file dialog, print jobs that paint on a
 * printer or a PDF writer, text and widget printouts drawn on a job's paged device, an HTML help
 * opener and a nesting busy pointer. A caller starts a PrintJob from a Printer, paints through
 * TextPrintout or PrintWidgetImage on job.device(), then calls finish(), which destroys the device
 * so the document is written out. Without a default printer, SystemPrinter writes a timestamped
 * PDF file instead.
 */
#include "platform/ui_seams.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <QWidget>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/modal_runner.h"

namespace tavrin {

std::optional<std::string> QtFileDialog::run(const FileDialogRequest& r) {
  // "*.prm|*.prm|All File|*.*" -> "*.prm (*.prm);;All File (*.*)"
  QStringList parts = QString::fromStdString(r.filter).split('|');
  QStringList filters;
  // Parts are taken in pairs of label and pattern, so "A|*.a|B|*.b" gives "A (*.a)" and "B (*.b)";
  // an odd trailing part is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(r.defaultExt));
  if (r.save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
  }
  // A cancelled dialog and an accepted one with no selection both count as the user cancelling.
  if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // encodeName turns the Qt path into the file system's local byte encoding for APIs that take
  // narrow names.
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

namespace {

class PrinterJob : public PrintJob {
 public:
  explicit PrinterJob(std::unique_ptr<QPagedPaintDevice> d) : device_(std::move(d)) {}
  QPagedPaintDevice* device() override { return device_.get(); }
  bool finish() override {
    device_.reset();  // the document is written when the device goes
    return true;
  }

 private:
  std::unique_ptr<QPagedPaintDevice> device_;
};

std::unique_ptr<QPdfWriter> PdfWriter(const QString& path, const QString& title) {
  auto writer = std::make_unique<QPdfWriter>(path);
  writer->setTitle(title);
  // TextPrintout measures fonts and twips against this device, so these 600 dots per inch set the
  // pixel scale of every PDF printout.
  writer->setResolution(600);
  writer->setPageSize(QPageSize(QPageSize::A4));
  writer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  return writer;
}

std::unique_ptr<PrintJob> PdfJob(const QString& path, const QString& title) {
  return std::make_unique<PrinterJob>(PdfWriter(path, title));
}

// A printout that stands in for paper: the user learns where it went.
class PdfFileJob : public PrintJob {
 public:
  PdfFileJob(const QString& path, const QString& title) : path_(path), writer_(PdfWriter(path, title)) {}
  QPagedPaintDevice* device() override { return writer_.get(); }
  bool finish() override {
    writer_.reset();  // the document is written when the device goes
    // A missing file after the writer is gone means no PDF was produced, so nothing is reported on
    // standard error.
    if (!QFileInfo::exists(path_)) return false;
    std::fprintf(stderr, "tavrin5k: no printer; the printout was saved as %s\n", QFile::encodeName(path_).constData());
    std::fflush(stderr);
    return true;
  }

 private:
  QString path_;
  std::unique_ptr<QPdfWriter> writer_;
};

// A file name's limit is 255 bytes; the prefix and the stamp take about 30 of them.
constexpr int kTitleBytes = 200;

}  // namespace

// Example: title "a/b" becomes "tavrin5k-a_b-<yyyyMMdd-hhmmss>.pdf"; an empty title, or one cut to
// nothing, becomes "printout".
QString PrintoutFileName(const QString& title, const QDateTime& when) {
  QString safe;
  for (QChar c : title) safe += c == QLatin1Char('/') || c.category() == QChar::Other_Control ? QChar('_') : c;
  // The limit counts UTF-8 bytes while cutting goes by UTF-16 units; a high surrogate left at the
  // end goes too, so no half of a pair remains.
  while (safe.toUtf8().size() > kTitleBytes) {
    safe.chop(1);
    if (!safe.isEmpty() && safe.back().isHighSurrogate()) safe.chop(1);
  }
  if (safe.isEmpty()) safe = "printout";
  return "tavrin5k-" + safe + "-" + when.toString("yyyyMMdd-hhmmss") + ".pdf";
}

std::unique_ptr<PrintJob> SystemPrinter::start(const QString& title) {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) {
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(title);
    return std::make_unique<PrinterJob>(std::move(printer));
  }
  // A path that is not an existing folder fails the print with kDeviceUnavailable rather than
  // writing elsewhere.
  QString dir = qEnvironmentVariable("TAVRIN5K_PRINT_DIR", QDir::homePath());
  if (!QFileInfo(dir).isDir()) throw RuntimeFailure(kDeviceUnavailable, "no printer");
  return std::make_unique<PdfFileJob>(QDir(dir).filePath(PrintoutFileName(title, QDateTime::currentDateTime())), title);
}

std::unique_ptr<PrintJob> PdfPrinter::start(const QString& title) {
  // Numbering follows the documents so far: the first is "<stem>-1.pdf", the second
  // "<stem>-2.pdf", and files lists them in order.
  std::string path = stem_ + "-" + std::to_string(files.size() + 1) + ".pdf";
  files.push_back(path);
  return PdfJob(QString::fromStdString(path), title);
}

// device_ is declared before painter_, so it is set before the painter begins on it.
TextPrintout::TextPrintout(PrintJob& job, const QString& fontName, int pointSize)
    : device_(job.device()), painter_(std::make_unique<QPainter>(device_)) {
  font_ = QFont(fontName.isEmpty() ? QString("DejaVu Sans") : fontName, pointSize);
  painter_->setFont(font_);
  QFontMetricsF fm(font_, device_);
  lineHeight_ = fm.lineSpacing();
  // The first baseline sits one ascent below the top, so the first line's glyphs start at the
  // page's top edge.
  y_ = fm.ascent();
}

TextPrintout::~TextPrintout() {
  // The painter must end while the device still exists; finish() of the job destroys the device,
  // so the printout goes before that call.
  if (painter_) painter_->end();
}

void TextPrintout::printAt(int xTwips, const std::string& text) {
  // Breaks when the current line's top plus one line height would pass the page bottom; the new
  // page's first baseline again sits one ascent down.
  if (y_ - QFontMetricsF(font_, device_).ascent() + lineHeight_ > device_->height()) {
    device_->newPage();
    y_ = QFontMetricsF(font_, device_).ascent();
  }
  // At 1440 twips per inch and 1200 dpi, 720 twips gives x = 600 device pixels.
  double x = xTwips * device_->logicalDpiX() / 1440.0;
  painter_->drawText(QPointF(x, y_), FromCp932(text));
}

// Only moves the baseline; any page break waits for the next printAt.
void TextPrintout::newLine() { y_ += lineHeight_; }

void PrintWidgetImage(PrintJob& job, QWidget* widget) {
  QPagedPaintDevice* dev = job.device();
  QPixmap image = widget->grab();
  QPainter p(dev);
  QSizeF page(dev->width(), dev->height());
  // Keeps the aspect ratio and draws at the top-left: an 800x600 grab on a 4000x5000 page becomes
  // 4000x3000.
  QSizeF size = QSizeF(image.size()).scaled(page, Qt::KeepAspectRatio);
  p.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
}

void DesktopHelp::show(const std::string& helpFile, int context) {
  QFileInfo info(QFile::decodeName(helpFile.c_str()));
  // "dir/help.hlp" with context 42 opens "dir/help.html#42".
  QString html = info.path() + "/" + info.completeBaseName() + ".html";
  if (!QFileInfo::exists(html)) return;
  QUrl url = QUrl::fromLocalFile(html);
  url.setFragment(QString::number(context));
  QDesktopServices::openUrl(url);
}

void QtBusyCursor::set(bool busy) {
  if (busy) {
    // Calls nest: only the first set(true) shows the wait pointer and only the matching last
    // set(false) restores it; a set(false) at depth 0 is ignored.
    if (depth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (depth_ > 0 && --depth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace tavrin
