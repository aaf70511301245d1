/*
 * Shows motor information: a name looked up in mottyp.dat by the code the amplifier reports, and a
 * signed motor value with its unit caption. Form_Load reads captions and the "47" command group.
 * Each activation runs readValues until one run succeeds, and readDone keeps later activations
 * from reading again.
 */
#include "monitoring/motinf_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

std::string LookUpMotorName(const App& app, const std::string& motorCode) {
  LineReader lines(app.filePath("mottyp.dat"));
  std::string line;
  while (!lines.atEnd()) {
    line = lines.next();
    // Lines shorter than 8 characters can never match and are passed over.
    if (line.size() >= 8 && line.compare(0, 8, motorCode) == 0) break;
  }
  // Without a match, line still holds the last line read. The name starts after the 8-character
  // code and the character that follows it.
  return line.size() > 9 ? line.substr(9) : std::string();
}

motinf_frm::motinf_frm(App& app) : ExchangeForm(app, "motinf_frm", HelpRule::WhileOpen) {
  auto* grid = new QGridLayout(this);
  Panel3D1[0] = makeLabel("Panel3D1(0)", false);
  grid->addWidget(Panel3D1[0], 0, 0, 1, 2);
  for (int i = 0; i < 2; ++i) {
    Panel3D1[i + 1] = makeLabel(IndexedName("Panel3D1", i + 1), false);
    Panel3D2[i] = makeLabel(IndexedName("Panel3D2", i), true);
    grid->addWidget(Panel3D1[i + 1], i + 1, 0);
    grid->addWidget(Panel3D2[i], i + 1, 1);
  }
  Panel3D2[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // the motor's name, not a number
  Command3D1 = control(new QPushButton(this), "Command3D1");
  grid->addWidget(Command3D1, 3, 1, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

void motinf_frm::Form_Load() {
  readDone = 0;
  InitChildForm(app(), this);
  EnableHelpMenu(app(), 0);
  CaptionReader captions(app());
  setCaption(captions.seek("4801"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  unitText_ = captions.next();
  Command3D1->setText(Ui(captions.seek("0003")));
  commands_ = CommandGroupLoad(app(), "47", 3);
  // readValues uses entries 0 and 1, so a group with fewer than two entries is refused here.
  if (commands_.size() < 2) throw RuntimeFailure(kSubscriptOutOfRange, "motor information needs two commands");
}

void motinf_frm::Form_Activate() {
  if (readDone == 0) runOrClose([this] { return readValues(); });
}

bool motinf_frm::readValues() {
  auto codeReply = Exchange(app(), CommandCode(commands_[0]), DataNumber(commands_[0]), 13);
  if (!codeReply) return false;
  std::string name;
  try {
    // The code is the reply's 8-character data part.
    name = LookUpMotorName(app(), ReplyData(*codeReply, 8));
  } catch (const RuntimeFailure& f) {
    // Without the motor table the window still shows the motor value.
    ReportFailure(app(), f.number());
  }
  // When the lookup threw, the name shows empty, and the motor value is still read.
  SetText(Panel3D2[0], name);
  auto valueReply = Exchange(app(), CommandCode(commands_[1]), DataNumber(commands_[1]), 13);
  if (!valueReply) return false;
  SetText(Panel3D2[1], std::to_string(SignedLong(*valueReply)) + " " + unitText_);
  // Set only after both reads succeed, so a failure lets the next activation try again.
  readDone = 1;
  return true;
}

}  // namespace tavrin
