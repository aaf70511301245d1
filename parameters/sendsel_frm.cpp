/*
 * Builds the write-group dialog in code: a group box with two radio buttons and OK and Cancel
 * buttons, laid out at fixed positions, with captions filled from the caption table at load. OK
 * stores 'P' when the first option is checked and 'R' otherwise in the core SubtypeLetter, sets
 * WriteGroupCancel to 0 and accepts. Cancel sets WriteGroupCancel to 1 and rejects, and callers
 * read both values after the dialog closes.
 */
#include "parameters/sendsel_frm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "core/app.h"
#include "core/texts.h"
#include "parameters/parameter_exchange.h"

namespace tavrin {

sendsel_frm::sendsel_frm(App& app, QWidget* parent) : DialogForm(app, "sendsel_frm", parent) {
  setFixedSize(260, 150);
  Frame3D1 = control(new QGroupBox(this), "Frame3D1");
  Frame3D1->setGeometry(12, 8, 236, 88);
  Option3D1[0] = control(new QRadioButton(Frame3D1), "Option3D1(0)");
  Option3D1[1] = control(new QRadioButton(Frame3D1), "Option3D1(1)");
  Option3D1[0]->setGeometry(14, 26, 210, 22);
  Option3D1[1]->setGeometry(14, 54, 210, 22);
  Command3D1[0] = control(new QPushButton(this), "Command3D1(0)");
  Command3D1[1] = control(new QPushButton(this), "Command3D1(1)");
  Command3D1[0]->setGeometry(52, 108, 90, 28);
  Command3D1[1]->setGeometry(152, 108, 90, 28);
  connect(Command3D1[0], &QPushButton::clicked, this, [this] {
    // assign(1, c) replaces the whole letter with one character.
    this->app().core.SubtypeLetter.assign(1, Option3D1[0]->isChecked() ? 'P' : 'R');
    this->app().state<ParameterShared>().WriteGroupCancel = 0;
    accept();
  });
  connect(Command3D1[1], &QPushButton::clicked, this, [this] {
    this->app().state<ParameterShared>().WriteGroupCancel = 1;
    reject();
  });
}

void sendsel_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  CaptionReader captions(app());
  // Captions are read in order: 3901 and the next three fill the title, group and options, then
  // 0001 and the next fill the buttons.
  setCaption(captions.seek("3901"));
  Frame3D1->setTitle(Ui(captions.next()));
  Option3D1[0]->setText(Ui(captions.next()));
  Option3D1[1]->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));
  // The first option starts checked, so OK without any change picks P.
  Option3D1[0]->setChecked(true);
}

}  // namespace tavrin
