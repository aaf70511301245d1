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
  frame_ = control(new QGroupBox(this), "Frame3D1");
  frame_->setGeometry(12, 8, 236, 88);
  option_[0] = control(new QRadioButton(frame_), "Option3D1(0)");
  option_[1] = control(new QRadioButton(frame_), "Option3D1(1)");
  option_[0]->setGeometry(14, 26, 210, 22);
  option_[1]->setGeometry(14, 54, 210, 22);
  ok_ = control(new QPushButton(this), "Command3D1(0)");
  cancel_ = control(new QPushButton(this), "Command3D1(1)");
  ok_->setGeometry(52, 108, 90, 28);
  cancel_->setGeometry(152, 108, 90, 28);
  connect(ok_, &QPushButton::clicked, this, [this] {
    this->app().core.SubtypeLetter.assign(1, option_[0]->isChecked() ? 'P' : 'R');
    this->app().state<ParameterShared>().WriteGroupCancel = 0;
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] {
    this->app().state<ParameterShared>().WriteGroupCancel = 1;
    reject();
  });
}

void sendsel_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("3901"));
  frame_->setTitle(Ui(captions.next()));
  option_[0]->setText(Ui(captions.next()));
  option_[1]->setText(Ui(captions.next()));
  ok_->setText(Ui(captions.seek("0001")));
  cancel_->setText(Ui(captions.next()));
  option_[0]->setChecked(true);
}

}  // namespace tavrin
