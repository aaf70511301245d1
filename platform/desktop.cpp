/*
 * Desktop helpers called by windows: they load Qt's translations, make F10 open the menu bar, pick
 * a Japanese fixed-pitch face at an even pixel size, and right-align numbers. The translator and
 * the shortcut belong to the application and the window.
 */
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QScreen>
#include <QTranslator>
#include <algorithm>

namespace tavrin {

QTranslator* InstallQtTranslations(const QLocale& locale) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  auto* translator = new QTranslator(app);
  if (!translator->load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // A translator that failed to load is deleted at once instead of living on with the
    // application.
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

QShortcut* OpenMenuBarOnF10(QMainWindow* window) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F10), window);
  QObject::connect(shortcut, &QShortcut::activated, window, [window] {
    QMenuBar* bar = window->menuBar();
    for (QAction* action : bar->actions()) {
      // Takes the first visible, enabled entry that has a menu; a bar with none such leaves F10
      // doing nothing.
      if (action->isVisible() && action->isEnabled() && action->menu()) {
        bar->setActiveAction(action);
        return;
      }
    }
  });
  return shortcut;
}

QFont FixedPitchFont(double pointSize) {
  // IPAGothic draws half-width characters at exactly half the width of full-width ones.
  static const char* const kFaces[] = {"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic"};
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QStringList families = QFontDatabase::families();
  // The first installed face in the list wins; with none installed, the system's fixed font stays.
  for (const char* face : kFaces) {
    if (families.contains(QString::fromLatin1(face))) {
      font = QFont(QString::fromLatin1(face));
      break;
    }
  }
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  // An even pixel size keeps a half-width character at exactly half a full-width one.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
  // Rounds to the nearest even pixel count, at least 2: 10 pt at 96 dpi is 13.33 px, half of that
  // rounds to 7, giving 14 px.
  font.setPixelSize(std::max(2, 2 * qRound(pointSize * dpi / 72 / 2)));
  return font;
}

void AlignAsNumber(QLabel* box) { box->setAlignment(kNumberAlignment); }
void AlignAsNumber(QLineEdit* box) { box->setAlignment(kNumberAlignment); }

}  // namespace tavrin
