// What the desktop gives every window: Qt's translations for the user's language, the fixed-
// pitch face, and the PDF file that stands in for a printer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLibraryInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QTranslator>
#include <cstdlib>

#include "platform/desktop.h"
#include "platform/ui_seams.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// Reads the Cancel button's text from a fresh button box, so each call shows whichever translators
// are installed at that moment.
QString CancelText() {
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  return box.button(QDialogButtonBox::Cancel)->text();
}

TEST(QtTranslations, AJapaneseLocaleTranslatesTheStandardButtons) {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  // Skipped when Qt's Japanese catalogue is absent, since without it the button text would stay
  // English.
  if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ja.qm"))
    GTEST_SKIP() << "Qt's Japanese translation is not installed";
  // Checks that no translation is active yet; otherwise the change expected after installing would
  // prove nothing.
  ASSERT_EQ(CancelText(), "Cancel");
  // The returned translator is already installed, and the caller owns it, as the removal and
  // delete below show.
  QTranslator* translator = InstallQtTranslations(japanese);
  ASSERT_NE(translator, nullptr);
  EXPECT_EQ(CancelText(), QString::fromUtf8("キャンセル"));
  // Removing it before deleting keeps the application from holding a dangling translator, and lets
  // the last check confirm the English text comes back.
  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(CancelText(), "Cancel");
}

TEST(FixedPitchFont, IsFixedPitchAndDrawsJapanese) {
  for (double points : {9.0, 9.75, 12.0}) {
    const QFont font = FixedPitchFont(points);
    QFontMetrics metrics(font);
    // Height is near the point size at 96 dots per inch, to within 4 pixels: 9 pt is 12 px, 9.75
    // pt is 13 px and 12 pt is 16 px.
    EXPECT_NEAR(metrics.height(), points * 96 / 72, 4) << points;
    // A wide letter and a narrow digit must advance the same distance in a fixed-pitch face.
    EXPECT_EQ(metrics.horizontalAdvance('W'), metrics.horizontalAdvance('1')) << points;
    // The checks on Japanese widths below only run where IPAGothic is installed.
    if (!QFontDatabase::families().contains("IPAGothic")) continue;
    EXPECT_EQ(QFontInfo(font).family(), "IPAGothic");
    // A full-width character is as wide as two half-width ones: byte-padded columns line up.
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("異常")), 4 * metrics.horizontalAdvance('0')) << points;
    // Three half-width characters take three digit widths, unlike the two full-width ones above,
    // which take four.
    EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8("ｴﾗｰ")), 3 * metrics.horizontalAdvance('0')) << points;
  }
}

// The disabled first menu must be passed over, so F10 lands on the second one.
TEST(MenuBarKeys, F10OpensTheFirstMenuThatCanOpen) {
  QMainWindow window;
  QMenu* off = window.menuBar()->addMenu("&Off");
  off->addAction("Nothing");
  off->menuAction()->setEnabled(false);
  QMenu* file = window.menuBar()->addMenu("&File");
  file->addAction("E&xit");
  QShortcut* f10 = OpenMenuBarOnF10(&window);
  EXPECT_EQ(f10->key(), QKeySequence(Qt::Key_F10));
  window.show();
  // Emitting the signal directly drives the shortcut's handler without a real key press.
  emit f10->activated();
  EXPECT_EQ(window.menuBar()->activeAction(), file->menuAction());
  // Closes the menu that F10 opened, so no popup is left open once the test ends.
  file->close();
}

struct FileNameCase {
  const char* name;
  const char* title;
  const char* file;
};
class PrintoutFileNames : public ::testing::TestWithParam<FileNameCase> {};
TEST_P(PrintoutFileNames, KeepTheTitlesCharacters) {
  // A fixed moment gives every expected name the same "-20261212-103005" ending.
  const QDateTime when(QDate(2026, 12, 12), QTime(10, 30, 5));
  EXPECT_EQ(PrintoutFileName(QString::fromUtf8(GetParam().title), when).toStdString(), GetParam().file);
}
// Slashes, tabs, newlines and DEL each become an underscore; other characters are kept, and an
// empty title becomes "printout".
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintoutFileNames,
    ::testing::Values(FileNameCase{"japanese", "アラーム履歴", "tavrin5k-アラーム履歴-20261212-103005.pdf"},
                      FileNameCase{"blanks_and_marks", "Position data (1).pos", "tavrin5k-Position data (1).pos-20261212-103005.pdf"},
                      FileNameCase{"slash", "I/O 信号", "tavrin5k-I_O 信号-20261212-103005.pdf"},
                      FileNameCase{"controls", "a\tb\nc\x7f", "tavrin5k-a_b_c_-20261212-103005.pdf"},
                      FileNameCase{"empty", "", "tavrin5k-printout-20261212-103005.pdf"}),
    [](const ::testing::TestParamInfo<FileNameCase>& info) { return std::string(info.param.name); });

TEST(PrintoutFileNames, ALongTitleIsCutToAFileNameWithoutSplittingACharacter) {
  // The title is two hundred copies of one character plus an emoji, well past 255 bytes in UTF-8,
  // so the name has to be cut.
  const QString name = PrintoutFileName(QString(200, QChar(0x7570)) + QString::fromUtf8("😀"), QDateTime::currentDateTime());
  EXPECT_LE(name.toUtf8().size(), 255);
  // The name only survives a trip through UTF-8 unchanged if the cut split neither a character nor
  // the emoji's surrogate pair.
  EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name);
  EXPECT_TRUE(name.startsWith(QString("tavrin5k-") + QChar(0x7570)));
}

TEST(SystemPrinter, WithoutAPrinterSavesAPdfNamedAfterTheTitleAndSaysWhere) {
  // Skipped when a printer exists, since the job would then go to it and not to a PDF file.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is configured";
  test::TempDir dir;
  // The old value is kept so it can be put back, or the variable removed if it was not set.
  const QByteArray before = qgetenv("TAVRIN5K_PRINT_DIR");
  qputenv("TAVRIN5K_PRINT_DIR", QByteArray::fromStdString(dir.path()));
  SystemPrinter printer;
  std::unique_ptr<PrintJob> job = printer.start(QString::fromUtf8("パラメータ一覧"));
  {
    QPainter painter(job->device());
    painter.drawText(QPointF(100, 100), "P1 100");
  }
  // Captures what finish() writes to standard error, so the message naming the saved file can be
  // checked.
  testing::internal::CaptureStderr();
  const bool finished = job->finish();
  const std::string said = testing::internal::GetCapturedStderr();
  // The variable is restored before any assertion, because a failing ASSERT returns early and
  // would leave it set for later tests.
  if (before.isNull()) qunsetenv("TAVRIN5K_PRINT_DIR");
  else qputenv("TAVRIN5K_PRINT_DIR", before);

  EXPECT_TRUE(finished);
  const QStringList files = QDir(QString::fromStdString(dir.path())).entryList({"*.pdf"});
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith(QString::fromUtf8("tavrin5k-パラメータ一覧-"))) << files[0].toStdString();
  const std::string path = QDir(QString::fromStdString(dir.path())).filePath(files[0]).toStdString();
  EXPECT_EQ(said, "tavrin5k: no printer; the printout was saved as " + path + "\n");
}

}  // namespace
}  // namespace tavrin
