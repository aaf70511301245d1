#pragma once
// What the desktop offers every window: Qt's own translations for the user's language, a
// fixed-pitch face for texts whose columns are made of blanks, and the alignment of numbers.

#include <QFont>
#include <QLocale>
#include <Qt>

class QLabel;
class QLineEdit;
class QMainWindow;
class QShortcut;
class QTranslator;

namespace tavrin {

// Installs Qt's translation of its standard texts (dialog buttons and the like) for the
// locale, as desktop Qt programs do. The translator belongs to the application object;
// null when Qt has no translation for that language (English needs none).
QTranslator* InstallQtTranslations(const QLocale& locale = QLocale::system());

// F10 opens the window's first enabled menu, as it does on the desktop; Alt with a letter
// comes with the menus' access keys ("&File").
QShortcut* OpenMenuBarOnF10(QMainWindow* window);

// A fixed-pitch face with Japanese glyphs, so that a line padded with blanks byte by byte
// (code page 932: a half-width character takes one byte and one cell, a full-width one two)
// keeps its columns. Falls back to the system's fixed font where none is installed. Its size
// is the nearest even number of pixels to pointSize.
QFont FixedPitchFont(double pointSize);

// Numbers stand right-aligned, so that their decimal points line up.
constexpr Qt::Alignment kNumberAlignment = Qt::AlignRight | Qt::AlignVCenter;
void AlignAsNumber(QLabel* box);
void AlignAsNumber(QLineEdit* box);

}  // namespace tavrin
