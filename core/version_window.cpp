/*
 * Builds the version window and the help-text window as child forms. version_frm fills its labels
 * from consecutive dispchr.dat lines starting at key "3501", from fixed identification strings and
 * from the user's company and name, and calls EnableHelpMenu with 0 while it is active.
 * syshelp_frm finds the current help topic in syshelp.dat and shows that line together with the
 * lines after it.
 */
#include "core/version_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

version_frm::version_frm(App& app) : ChildForm(app, "version_frm") {
  auto* grid = new QGridLayout;
  for (int i = 0; i < 9; ++i) {
    // Nine labels take rows 0 to 8 across both columns, the five Panel3D2 labels rows 9 to 13, and
    // the button row 14 in column 1.
    Panel3D1[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
    grid->addWidget(Panel3D1[i], i, 0, 1, 2);
  }
  for (int i = 0; i < 5; ++i) {
    Panel3D2[i] = control(new QLabel(this), IndexedName("Panel3D2", i));
    grid->addWidget(Panel3D2[i], 9 + i, 0, 1, 2);
  }
  Command3D1 = control(new QPushButton(this), "Command3D1");
  grid->addWidget(Command3D1, 14, 1);
  setLayout(grid);
  connect(Command3D1, &QPushButton::clicked, this, [this] { closeForm(); });
  setFocusPolicy(Qt::StrongFocus);
}

void version_frm::Form_Load() {
  InitChildForm(app(), this);
  CaptionReader captions(app());
  // The order matters: the line after "3501" goes to Panel3D1[0], Panel3D1[1] shows the title text
  // instead, and seven more lines fill indices 2 to 8, so eight lines after the key are read.
  setCaption(captions.seek("3501"));
  Panel3D1[1]->setText(Ui(app().core.TitleText));
  Panel3D1[0]->setText(Ui(captions.next()));
  for (int i = 2; i <= 8; ++i) Panel3D1[i]->setText(Ui(captions.next()));
  // seek() rewinds, so the button caption comes from key "0003" wherever the reader stood.
  Command3D1->setText(Ui(captions.seek("0003")));
  Panel3D2[0]->setText("  KQLTE4-TAVRIN5K");
  Panel3D2[1]->setText("  PNR-Q64T000");
  Panel3D2[2]->setText("  D2");
  Panel3D2[3]->setText(app().core.UserCorp);
  Panel3D2[4]->setText(app().core.UserName);
}

void version_frm::Form_Activate() { EnableHelpMenu(app(), 0); }
// Both deactivation and unload pass 1, so closing the window while it is active also restores the
// menu.
void version_frm::Form_Deactivate() { EnableHelpMenu(app(), 1); }
void version_frm::Form_Unload(bool&) { EnableHelpMenu(app(), 1); }

void version_frm::keyPressEvent(QKeyEvent* event) {
  // The service key: Ctrl+Shift+F12 opens the memory monitor.
  if (event->key() == Qt::Key_F12 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (app().windows) app().windows->showWindow("debugmod_frm");
    return;
  }
  ChildForm::keyPressEvent(event);
}

syshelp_frm::syshelp_frm(App& app) : ChildForm(app, "syshelp_frm") {
  Text1 = control(new QPlainTextEdit(this), "Text1");
  Text1->setReadOnly(true);
  Command3D1 = control(new QPushButton(this), "Command3D1");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text1);
  layout->addWidget(Command3D1, 0, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { closeForm(); });
  resize(480, 320);
}

void syshelp_frm::Form_Load() {
  CenterForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("4101"));
  Command3D1->setText(Ui(captions.seek("0003")));
  const std::string& topic = app().state<HelpTopicState>().HelpTopic;
  LineReader lines(app().filePath("syshelp.dat"));
  std::string line;
  // A line matches only when the two characters MidText takes at 1 equal the topic, so a topic of
  // any other length never matches.
  do {
    line = lines.next();  // a topic no line carries ends past the end of the file
  } while (MidText(line, 1, 2) != topic);
  std::string text = MidText(line, 7) + "\r\n";
  // The three characters at 4 give the topic's total line count including the first, so "003"
  // shows the first line plus two more; a count of 0 or 1 shows the first line only.
  int count = static_cast<int>(DecimalValue(MidText(line, 4, 3)));
  for (int i = 1; i < count; ++i) text += MidText(lines.next(), 7) + "\r\n";
  Text1->setPlainText(Ui(text));
}

}  // namespace tavrin
