/*
 * Builds the changed-parameter list window at fixed twip positions and fills it once on
 * activation. Form_Load loads three commands from group 22 and four column headings. Form_Activate
 * calls FillChangedList and closes the window when the list could not be completed. listed_
 * prevents a second listing after success, and filling_ prevents re-entry while a fill runs.
 * Deactivating or unloading enables the Help menu again.
 */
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
  List1 = control(new QListWidget(this), "List1");
  List1->setGeometry(Twips(600, 600, 7425, 2190));
  List1->setFont(FixedPitchFont(9.75));
  // Left edges of the four headings in twips, one over each column of the list lines.
  static const int lefts[4] = {600, 1440, 5400, 6720};
  QFont heading("Arial");
  heading.setPointSizeF(8.25);
  heading.setBold(true);
  for (int i = 0; i < 4; ++i) {
    Panel3D2[i] = control(new QLabel(this), IndexedName("Panel3D2", i));
    Panel3D2[i]->setFont(heading);
    Panel3D2[i]->setGeometry(Twips(lefts[i], 90, 1200, 400));
  }
  Command3D1 = control(new QPushButton(this), "Command3D1");
  Command3D1->setGeometry(Twips(6510, 3060, 1215, 420));
  connect(Command3D1, &QPushButton::clicked, this, [this] { closeForm(); });
}

void paralist_frm::Form_Load() {
  listed_ = 0;
  CenterForm(app(), this);
  BusyPointer busy(app());
  busy.show();
  commands_ = CommandGroupLoad(app(), "22", 3);
  CaptionReader captions(app());
  setCaption(captions.seek("2201"));
  for (QLabel* heading : Panel3D2) heading->setText(Ui(captions.next()));
  Command3D1->setText(Ui(captions.seek("0003")));
}

void paralist_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  List1->setFocus();
  // filling_ is set for the length of the fill, so an activation arriving during it returns at
  // once; on failure listed_ stays 0.
  if (listed_ != 0 || filling_) return;
  filling_ = true;
  bool complete = FillChangedList(app(), commands_, [this](const std::string& line) { List1->addItem(Ui(line)); });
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
