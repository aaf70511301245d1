/*
 * Builds the software-number window and reads the number once from the amplifier. Load resets
 * readDone and takes the captions and the single command from 1701. The first activation runs
 * readNumber through runOrClose. If that read fails, Form_Activate returns before the Help menu is
 * touched; otherwise the menu is disabled on this and every later activation.
 */
#include "monitoring/swnum_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/command_table.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

swnum_frm::swnum_frm(App& app) : ExchangeForm(app, "swnum_frm", HelpRule::WhileActive) {
  // This window keeps the font it was designed with.
  setFont(QFont(QStringLiteral("Arial"), 9));
  auto* grid = new QGridLayout(this);
  Panel3D1[0] = makeLabel("Panel3D1(0)", false);
  Panel3D1[1] = makeLabel("Panel3D1(1)", false);
  Panel3D2 = makeLabel("Panel3D2", true);
  grid->addWidget(Panel3D1[0], 0, 0, 1, 2);
  grid->addWidget(Panel3D1[1], 1, 0);
  grid->addWidget(Panel3D2, 1, 1);
  Command3D1 = control(new QPushButton(this), "Command3D1");
  grid->addWidget(Command3D1, 2, 1, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

void swnum_frm::Form_Load() {
  BusyPointer busy(app());
  readDone = 0;
  setPlacement(Placement::TopLeft);
  CaptionReader captions(app());
  setCaption(captions.seek("1701"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  Command3D1->setText(Ui(captions.seek("0003")));
  command_ = CommandSingleKeyLoad(app(), "1701");
}

void swnum_frm::Form_Activate() {
  if (readDone == 0 && !runOrClose([this] { return readNumber(); })) return;
  EnableHelpMenu(app(), 0);
}

bool swnum_frm::readNumber() {
  // The reply is asked as 21 characters. The number shown is 15 of its data characters, starting
  // after the first.
  auto reply = Exchange(app(), CommandCode(command_), DataNumber(command_), 21);
  if (!reply) return false;
  // The 15 characters after the first data character, blanks included.
  SetText(Panel3D2, ReplyData(*reply, 16).substr(1));
  readDone = 1;
  return true;
}

}  // namespace tavrin
