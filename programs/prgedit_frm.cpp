/*
 * Implements the step-program editor: Form_Load fills Text1 from the step program's listing and
 * shows the current file name once. The copy, paste and cut buttons work through the system
 * clipboard. OK joins the lines with CR LF, checks the code page 932 text with CheckProgramText,
 * refreshes the run window's listing and closes when the status is 0. Cancel clears the step
 * program's edited flag and closes.
 */
#include "programs/prgedit_frm.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/app.h"
#include "core/texts.h"
#include "platform/cp932.h"
#include "programs/prgope_frm.h"
#include "programs/step_program.h"

namespace tavrin {

prgedit_frm::prgedit_frm(App& app) : ChildForm(app, "prgedit_frm") {
  auto* grid = new QGridLayout(this);
  Panel3D1 = control(new QLabel, "Panel3D1");
  Panel3D4 = control(new QLineEdit, "Panel3D4");
  Panel3D4->setReadOnly(true);
  Panel3D4->setMinimumWidth(320);
  Text1 = control(new QPlainTextEdit, "Text1");
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setMinimumSize(420, 280);
  grid->addWidget(Panel3D1, 0, 0);
  grid->addWidget(Panel3D4, 0, 1);
  grid->addWidget(Text1, 1, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 5; ++i) {
    Command3D1[i] = control(new QPushButton, IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    // A stretch before button 3 sets OK and cancel apart from the three clipboard buttons.
    if (i == 3) buttons->addStretch();
    buttons->addWidget(Command3D1[i]);
  }
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
}

void prgedit_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("3401"));
  Panel3D1->setText(Ui(captions.next()));
  for (int i = 0; i < 3; ++i) Command3D1[i]->setText(Ui(captions.next()));
  Command3D1[3]->setText(Ui(captions.seek("0001")));
  Command3D1[4]->setText(Ui(captions.next()));

  Panel3D4->setText(QString::fromLocal8Bit(app().core.CurrentFileName.c_str()));
  // Cleared after being shown, so the name reaches only this one editor.
  app().core.CurrentFileName.clear();
  // Every listing line is followed by a line break.
  QString text;
  for (const std::string& line : app().state<StepProgramState>().listing) text += Ui(line) + QChar('\n');
  Text1->setPlainText(text);
}

namespace {
// The selection as plain text: the cursor reports line breaks as paragraph separators.
QString SelectedText(const QTextCursor& cursor) {
  QString text = cursor.selectedText();
  // Without this a copied multi-line selection would reach the clipboard as one
  // paragraph-separated run.
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  return text;
}
}  // namespace

void prgedit_frm::Command3D1_Click(int index) {
  QClipboard* clipboard = QApplication::clipboard();
  QTextCursor cursor = Text1->textCursor();
  switch (index) {
    case 0:
      clipboard->clear();
      clipboard->setText(SelectedText(cursor));
      break;
    case 1:
      // Pasted text goes in unchanged; OK later turns every LF into CR LF.
      cursor.insertText(clipboard->text());
      Text1->setTextCursor(cursor);
      break;
    case 2:
      clipboard->clear();
      clipboard->setText(SelectedText(cursor));
      cursor.removeSelectedText();
      Text1->setTextCursor(cursor);
      break;
    case 3: {
      // The editor's lines are separated by CR LF, as the program file's are.
      QString text = Text1->toPlainText();
      text.replace(QChar('\n'), QStringLiteral("\r\n"));
      const int status = CheckProgramText(app(), ToCp932(text));
      prgope_frm::ShowListingOf(app());
      Text1->setFocus();
      // The listing is refreshed whatever the status; only status 0 closes the editor, otherwise
      // it stays open with the text for correction.
      if (status == 0) closeForm();
      return;
    }
    case 4:
      // Cancelling marks the step program as not edited, and the listing stays as it was.
      app().state<StepProgramState>().edited = 0;
      closeForm();
      return;
  }
  // After copy, paste or cut the focus returns to the text.
  Text1->setFocus();
}

}  // namespace tavrin
