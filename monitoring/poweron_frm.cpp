/*
 * Shows two counters, each read once as a signed long with its unit caption, under three header
 * captions. Form_Load loads the captions and two command entries. Each activation disables the
 * Help menu item and, until readCounters has succeeded, reads the counters again.
 */
#include "monitoring/poweron_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

poweron_frm::poweron_frm(App& app) : ExchangeForm(app, "poweron_frm", HelpRule::WhileActive) {
  auto* grid = new QGridLayout(this);
  Panel3D1[0] = makeLabel("Panel3D1(0)", false);
  grid->addWidget(Panel3D1[0], 0, 0, 1, 2);
  for (int i = 0; i < 2; ++i) {
    Panel3D1[i + 1] = makeLabel(IndexedName("Panel3D1", i + 1), false);
    Panel3D2[i] = makeLabel(IndexedName("Panel3D2", i), true);
    // Each caption spans both columns on grid rows 1 and 3, with its value under it in column 1 on
    // rows 2 and 4.
    grid->addWidget(Panel3D1[i + 1], 1 + 2 * i, 0, 1, 2);
    grid->addWidget(Panel3D2[i], 2 + 2 * i, 1);
  }
  Command3D1 = control(new QPushButton(this), "Command3D1");
  grid->addWidget(Command3D1, 5, 1, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

void poweron_frm::Form_Load() {
  BusyPointer busy(app());
  readDone = 0;
  InitChildForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("1601"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  for (std::string& unit : unitTexts_) unit = captions.next();
  Command3D1->setText(Ui(captions.seek("0003")));
  // Entries 0 and 1 pair with unitTexts_[0] and [1] and with Panel3D2[0] and [1].
  commands_ = CommandFixedCountLoad(app(), "1601", 2);
}

void poweron_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  if (readDone == 0) runOrClose([this] { return readCounters(); });
}

bool poweron_frm::readCounters() {
  for (int i = 0; i < 2; ++i) {
    auto reply = Exchange(app(), CommandCode(commands_[i]), DataNumber(commands_[i]), 13);
    if (!reply) return false;
    SetText(Panel3D2[i], std::to_string(SignedLong(*reply)) + "  " + unitTexts_[i]);
  }
  // Set only after both counters are shown, so a failed read leaves it 0 and the next activation
  // reads again.
  readDone = 1;
  return true;
}

}  // namespace tavrin
