/*
 * Builds the VC automatic offset window. An execute button sends the adjust command, and a timer,
 * started at the first activation, polls two values. Form_Load takes from 2001 four label texts,
 * two unit texts and the execute button text, and loads three commands: entry 0 executes, entry 2
 * reads value 1 and entry 1 reads value 2. started keeps a later activation from starting the poll
 * again and is reset at each load.
 */
#include "monitoring/vcauto_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"

namespace tavrin {

namespace {
// Where the older kinds keep value 1.
constexpr const char* kValue1Address = "20001E5E";
}  // namespace

// With the Untouched Help rule, nothing in this window calls EnableHelpMenu.
vcauto_frm::vcauto_frm(App& app) : ExchangeForm(app, "vcauto_frm", HelpRule::Untouched, 50) {
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 5; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  for (int i = 0; i < 2; ++i) Panel3D2[i] = makeLabel(IndexedName("Panel3D2", i), true);
  grid->addWidget(Panel3D1[0], 0, 0, 1, 2);
  grid->addWidget(Panel3D1[1], 1, 0);
  grid->addWidget(Panel3D2[0], 1, 1);
  grid->addWidget(Panel3D1[2], 2, 0);
  grid->addWidget(Panel3D2[1], 2, 1);
  grid->addWidget(Panel3D1[3], 3, 0, 1, 2);
  grid->addWidget(Panel3D1[4], 4, 0, 1, 2);
  Command3D1 = control(new QPushButton(this), "Command3D1");
  Command3D2 = control(new QPushButton(this), "Command3D2");
  grid->addWidget(Command3D1, 5, 0);
  grid->addWidget(Command3D2, 5, 1, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
}

void vcauto_frm::Form_Load() {
  InitChildForm(app(), this);
  started = 0;
  CaptionReader captions(app());
  setCaption(captions.seek("2001"));
  for (int i = 0; i < 4; ++i) SetText(Panel3D1[i], captions.next());
  // The fifth label repeats the first label's text rather than taking a caption of its own.
  Panel3D1[4]->setText(Panel3D1[0]->text());
  for (std::string& unit : ValueUnitTexts) unit = captions.next();
  Command3D1->setText(Ui(captions.next()));
  Command3D2->setText(Ui(captions.seek("0003")));
  commands_ = CommandFixedCountLoad(app(), "2001", 3);
}

void vcauto_frm::Form_Activate() {
  if (started == 0) {
    startPoll();
    started = 1;
  }
}

// Newer kinds send the data number followed by ExecuteCode. A failed exchange is passed to
// runOrClose, and the shown values change only through the polling.
void vcauto_frm::Command3D1_Click() {
  const std::string& entry = commands_[0];
  // The older kinds send the record's own ten characters from the data number on.
  std::string data = app().kind().isClassic() ? MidText(entry, 4, 10) : DataNumber(entry) + ExecuteCode;
  runOrClose([&] { return Exchange(app(), CommandCode(entry), data, 5).has_value(); });
}

void vcauto_frm::Command3D2_Click() { closeWindow(); }

void vcauto_frm::Timer1_Timer() {
  pollTick([this] { return readValues(); });
}

// Value 1 is read first, and a failure there skips value 2 for this tick. Older kinds append the
// fixed address to the data number; others send the data number alone.
bool vcauto_frm::readValues() {
  const int kind = app().core.ModelKind;
  const std::string& value1Entry = commands_[2];
  const std::string address = KindProfile(kind).isClassic() ? kValue1Address : "";
  auto value1 = Exchange(app(), CommandCode(value1Entry), DataNumber(value1Entry) + address, 9);
  if (!value1) return false;
  // Value 1 is shown as a signed word, then two blanks, then its unit text.
  SetText(Panel3D2[0], std::to_string(SignedWord(*value1)) + "  " + ValueUnitTexts[0]);

  const std::string& value2Entry = commands_[1];
  std::string text;
  // Older and streamed kinds read value 2 as a status value, where an empty text means failure.
  // Other kinds read a signed word and show it with two fixed decimal places.
  if (KindProfile(kind).isClassicOrStreamed()) {
    text = ReadStatusValue(app(), CommandCode(value2Entry), DataNumber(value2Entry));
    if (text.empty()) return false;
  } else {
    auto value2 = Exchange(app(), CommandCode(value2Entry), DataNumber(value2Entry), 9);
    if (!value2) return false;
    text = FixedPointText(SignedWord(*value2), 2);
  }
  SetText(Panel3D2[1], text + "  " + ValueUnitTexts[1]);
  return true;
}

}  // namespace tavrin
