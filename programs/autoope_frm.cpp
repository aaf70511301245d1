/*
 * Builds a small dialog for turning automatic start on or off and stores the choice. The radio
 * buttons feed AutoStartChoice through Option3D1_Click. Form_Load sets the buttons from the stored
 * flag. The OK handler saves the current choice as a one-line file before closing.
 */
#include "programs/autoope_frm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "platform/atomic_save.h"
#include "programs/prgope_frm.h"

namespace tavrin {

autoope_frm::autoope_frm(App& app) : ChildForm(app, "autoope_frm") {
  auto* top = new QVBoxLayout(this);
  for (int i = 0; i < 3; ++i) {
    Panel3D1[i] = control(new QLabel, IndexedName("Panel3D1", i));
    top->addWidget(Panel3D1[i]);
  }
  auto* options = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    Option3D1[i] = control(new QRadioButton, IndexedName("Option3D1", i));
    // Both buttons report toggled, so AutoStartChoice follows whichever button ends up checked.
    connect(Option3D1[i], &QRadioButton::toggled, this, [this] { Option3D1_Click(); });
    options->addWidget(Option3D1[i]);
  }
  options->addStretch();
  top->addLayout(options);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 2; ++i) {
    Command3D2[i] = control(new QPushButton, IndexedName("Command3D2", i));
    connect(Command3D2[i], &QPushButton::clicked, this, [this, i] { Command3D2_Click(i); });
    buttons->addWidget(Command3D2[i]);
  }
  top->addLayout(buttons);
}

void autoope_frm::Form_Load() {
  InitChildForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("0201"));
  for (QLabel* label : Panel3D1) label->setText(Ui(captions.next()));
  for (QRadioButton* option : Option3D1) option->setText(Ui(captions.next()));
  Command3D2[0]->setText(Ui(captions.seek("0001")));
  Command3D2[1]->setText(Ui(captions.next()));
  // Only a "1" switches it on; anything else, an empty line included, reads as off.
  Option3D1[ReadAutoStartFlag(app()) == 1 ? 0 : 1]->setChecked(true);
  // setChecked emits toggled only when the state changes, so this explicit call still sets
  // AutoStartChoice when the button was already checked.
  Option3D1_Click();
}

void autoope_frm::Option3D1_Click() { AutoStartChoice = Option3D1[0]->isChecked() ? 1 : 0; }

void autoope_frm::Command3D2_Click(int index) {
  if (index == 1) {
    closeForm();
    return;
  }
  // Trap yields whether the save ran without failure; a failed save still closes the form but
  // never opens the run window.
  const bool written = Trap(app(), [this] {
    // The remembered program file is dropped; the run window writes it again when closed.
    AtomicSave(app().filePath("autoope.dat"), AutoStartChoice == 1 ? "1\r\n" : "0\r\n");
  });
  closeForm();
  if (written && AutoStartChoice == 1 && app().windows) app().windows->showWindow("prgope_frm");
}

}  // namespace tavrin
