#include "parameters/paralist_frm.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/app.h"
#include "core/texts.h"
#include "parameters/changed_list.h"
#include "parameters/parameter_editor.h"
#include "platform/desktop.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {

namespace {
QRect Twips(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
}  // namespace

paralist_frm::paralist_frm(App& app, QWidget* parent) : ChildForm(app, "paralist_frm", parent) {
  resize(TwipsToPixels(8220), TwipsToPixels(3690));
  list1_ = control(new QListWidget(this), "List1");
  list1_->setGeometry(Twips(600, 600, 7425, 2190));
  list1_->setFont(FixedPitchFont(9.75));
  static const int lefts[4] = {600, 1440, 5400, 6720};
  QFont heading("Arial");
  heading.setPointSizeF(8.25);
  heading.setBold(true);
  for (int i = 0; i < 4; ++i) {
    panel3d2_[i] = control(new QLabel(this), IndexedName("Panel3D2", i));
    panel3d2_[i]->setFont(heading);
    panel3d2_[i]->setGeometry(Twips(lefts[i], 90, 1200, 400));
  }
  command3d1_ = control(new QPushButton(this), "Command3D1");
  command3d1_->setGeometry(Twips(6510, 3060, 1215, 420));
  connect(command3d1_, &QPushButton::clicked, this, [this] { closeForm(); });
}

void paralist_frm::Form_Load() {
  listed_ = 0;
  CenterForm(app(), this);
  BusyPointer busy(app());
  busy.show();
  commands_ = CommandGroupLoad(app(), "22", 3);
  CaptionReader captions(app());
  setCaption(captions.seek("2201"));
  for (QLabel* heading : panel3d2_) heading->setText(Ui(captions.next()));
  command3d1_->setText(Ui(captions.seek("0003")));
}

void paralist_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  list1_->setFocus();
  if (listed_ != 0 || filling_) return;
  filling_ = true;
  bool complete = FillChangedList(app(), commands_, [this](const std::string& line) { list1_->addItem(Ui(line)); });
  filling_ = false;
  if (!complete) {
    closeForm();
    return;
  }
  listed_ = 1;
}

void paralist_frm::Form_Deactivate() { EnableHelpMenu(app(), 1); }

void paralist_frm::Form_Unload(bool&) { EnableHelpMenu(app(), 1); }

}  // namespace tavrin
