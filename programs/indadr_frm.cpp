/*
 * Reads and writes four amplifier registers over the serial link from a small form. Each
 * register's command comes through kRegisters, which maps a Register value to the read and write
 * entries of RegisterCommands loaded in Form_Load. readRegister and writeRegister do one exchange
 * each and leave detail_ describing it. A RuntimeFailure thrown partway can then be reported with
 * message 0093 naming the register. ReadRegisters fills the boxes, and WriteRegisters validates
 * every entry before anything is sent.
 */
#include "programs/indadr_frm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "programs/point_store.h"
#include "programs/program_services.h"

namespace tavrin {

namespace {

// Entries beyond six decimal digits in either direction are refused with message 0029, and the
// limit also keeps every accepted value inside a 32-bit int.
constexpr std::int64_t kLargestEntry = 999999;

struct RegisterDef {
  const char* label;  // begins the detail of message "0093"
  int readEntry;
  int writeEntry;
  bool second;  // the entry's second data number
};

// Indexed by the Register enum, so the order must stay D1, D2, R1, R2. The D pair shares read
// entry 2 and write entry 4, and the R pair shares entries 1 and 3; the second register of each
// pair uses the entry's second data number.
constexpr RegisterDef kRegisters[4] = {
    {"D1: ", 2, 4, false},
    {"D2: ", 2, 4, true},
    {"R1: ", 1, 3, false},
    {"R2: ", 1, 3, true},
};

bool IsR(indadr_frm::Register r) { return r == indadr_frm::R1 || r == indadr_frm::R2; }

}  // namespace

indadr_frm::indadr_frm(App& app) : ChildForm(app, "indadr_frm") {
  auto* top = new QVBoxLayout(this);
  const char* rowNames[4] = {"D1", "D2", "R1", "R2"};
  for (int f = 0; f < 2; ++f) {
    Fra3Rbase[f] = control(new QGroupBox, IndexedName("Fra3Rbase", f));
    pnl3RegName[f] = control(new QLabel, IndexedName("pnl3RegName", f));
    auto* grid = new QGridLayout(Fra3Rbase[f]);
    grid->addWidget(pnl3RegName[f], 0, 1);
    for (int row = 0; row < 2; ++row) {
      // Frame 0 holds rows D1 and D2 and frame 1 holds R1 and R2, so box index r equals the
      // Register value.
      const int r = 2 * f + row;
      txtRegVal[r] = control(new QLineEdit, IndexedName("txtRegVal", r));
      txtRegVal[r]->setMinimumWidth(120);
      txtRegVal[r]->setAlignment(Qt::AlignRight);
      txtRegVal[r]->installEventFilter(this);
      grid->addWidget(new QLabel(rowNames[r]), row + 1, 0);
      grid->addWidget(txtRegVal[r], row + 1, 1);
    }
    top->addWidget(Fra3Rbase[f]);
  }

  // The write option of each R register: option 0 or option 1.
  fra3Base = control(new QGroupBox, "fra3Base");
  auto* options = new QGridLayout(fra3Base);
  std::array<QRadioButton*, 2>* pairs[2] = {&opt3R1Write, &opt3R2Write};
  const char* pairNames[2] = {"opt3R1Write", "opt3R2Write"};
  for (int p = 0; p < 2; ++p) {
    // A separate button group per register makes each R pair exclusive only within itself, and
    // option 0 starts checked.
    auto* group = new QButtonGroup(this);
    options->addWidget(new QLabel(rowNames[2 + p]), p, 0);
    for (int o = 0; o < 2; ++o) {
      (*pairs[p])[o] = control(new QRadioButton, IndexedName(pairNames[p], o));
      group->addButton((*pairs[p])[o]);
      options->addWidget((*pairs[p])[o], p, o + 1);
    }
    (*pairs[p])[0]->setChecked(true);
  }
  top->addWidget(fra3Base);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 3; ++i) {
    cmd3Buttons[i] = control(new QPushButton, IndexedName("cmd3Buttons", i));
    connect(cmd3Buttons[i], &QPushButton::clicked, this, [this, i] { cmd3Buttons_Click(i); });
    buttons->addWidget(cmd3Buttons[i]);
  }
  top->addLayout(buttons);
}

void indadr_frm::Form_Load() {
  InitChildForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("5300"));
  for (QGroupBox* frame : Fra3Rbase) frame->setTitle(Ui(captions.next()));
  for (QLabel* label : pnl3RegName) label->setText(Ui(captions.next()));
  fra3Base->setTitle(Ui(captions.next()));
  const QString option0 = Ui(captions.next());
  const QString option1 = Ui(captions.next());
  // Both option pairs share the same two captions, read once from the sequence.
  for (auto* pair : {&opt3R1Write, &opt3R2Write}) {
    (*pair)[0]->setText(option0);
    (*pair)[1]->setText(option1);
  }
  cmd3Buttons[2]->setText(Ui(captions.seek("0003")));
  cmd3Buttons[0]->setText(Ui(captions.seek("2113")));
  cmd3Buttons[1]->setText(Ui(captions.next()));
  RegisterCommands = CommandGroupLoad(app(), "51", 5);
}

bool indadr_frm::eventFilter(QObject* watched, QEvent* event) {
  // The Enter key does nothing in an entry box.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  return ChildForm::eventFilter(watched, event);
}

void indadr_frm::cmd3Buttons_Click(int index) {
  switch (index) {
    case 0: ReadRegisters(); return;
    case 1: WriteRegisters(); return;
    case 2: closeForm(); return;
    default: return;
  }
}

std::string indadr_frm::entry(int index) const { return CommandEntry(RegisterCommands, index); }

std::optional<std::int32_t> indadr_frm::readRegister(Register r) {
  const RegisterDef& def = kRegisters[r];
  const std::string e = entry(def.readEntry);
  app().link().SendRequest(CommandCode(e), def.second ? SecondNumber(e) : DataNumber(e));
  int length = 13;
  const std::string reply = app().link().ReceiveReply(length);
  // Set before the reply is checked, so a failure thrown below still names the register and the
  // raw reply.
  detail_ = def.label + reply;
  if (CheckReply(app(), reply) != 0) return std::nullopt;
  // The value is the eight characters at offset 2. A reply shorter than ten characters, or one
  // failing the hex checks there, is thrown as a type mismatch rather than returned as nullopt.
  if (reply.size() < 10 || HasNonHexDigit(reply.substr(4, 6), 6) != 0 || !ParseHex(reply.substr(2, 8)))
    throw RuntimeFailure(kTypeMismatch, "register value is not hex");
  return static_cast<std::int32_t>(SignedFromHex(reply.substr(2, 8)));
}

bool indadr_frm::writeRegister(Register r, std::int32_t value) {
  const RegisterDef& def = kRegisters[r];
  const std::string e = entry(def.writeEntry);
  std::string data = def.second ? SecondNumber(e) : DataNumber(e);
  if (IsR(r)) {
    const QRadioButton* option0 = r == R1 ? opt3R1Write[0] : opt3R2Write[0];
    // R registers carry a two-character write option, 30 for option 0 and 00 for option 1,
    // followed by six hex digits; D registers take eight.
    data += (option0->isChecked() ? "30" : "00") + FormatHex(value, 6);
  } else {
    data += FormatHex(value, 8);
  }
  detail_ = def.label + data;
  return Exchange(app(), CommandCode(e), data, 5).has_value();
}

void indadr_frm::ReadRegisters() {
  BusyPointer busy(app());
  detail_.clear();
  try {
    // Reading stops at the first register whose reply fails the check, and boxes already filled
    // keep their new values.
    for (Register r : {R1, R2, D1, D2}) {
      std::optional<std::int32_t> value = readRegister(r);
      if (!value) return;
      txtRegVal[r]->setText(QString::number(*value));
    }
  } catch (const RuntimeFailure&) {
    Trap(app(), [this] { ShowMessage(app(), "0093", detail_, kStyleExclamationOk); });
  }
}

void indadr_frm::WriteRegisters() {
  BusyPointer busy(app());
  detail_.clear();
  std::array<std::string, 4> texts;
  bool anyEntered = false;
  // Every box is read up front, and empty boxes are skipped later, so a register with a blank box
  // is neither written nor read back.
  for (int r = 0; r < 4; ++r) {
    texts[r] = Trim(ToCp932(txtRegVal[r]->text()));
    anyEntered = anyEntered || !texts[r].empty();
  }
  Trap(app(), [&] {
    if (!anyEntered) {
      ShowMessage(app(), "0014", "", kStyleExclamationOk);
      txtRegVal[D1]->setFocus();
      return;
    }
    std::array<std::int32_t, 4> values{};
    // Every non-empty entry is validated before the first write, so one bad entry sends nothing to
    // the amplifier.
    for (int r = 0; r < 4; ++r) {
      if (texts[r].empty()) continue;
      std::optional<std::int64_t> v = ParseInteger(texts[r]);
      if (!v || *v < -kLargestEntry || *v > kLargestEntry) {
        ShowMessage(app(), "0029", texts[r], kStyleExclamationOk);
        SelectEditText(txtRegVal[r]);
        txtRegVal[r]->setFocus();
        return;
      }
      values[r] = static_cast<std::int32_t>(*v);
    }
    try {
      // Registers written before a failure keep their new values, and a differing read-back stops
      // the pass with message 0008.
      for (Register r : {D1, D2, R1, R2}) {
        if (texts[r].empty()) continue;
        if (!writeRegister(r, values[r])) return;
        std::optional<std::int32_t> back = readRegister(r);
        if (!back) return;
        if (*back != values[r]) {
          ShowMessage(app(), "0008", "", kStyleExclamationOk);
          return;
        }
      }
    } catch (const RuntimeFailure&) {
      ShowMessage(app(), "0093", detail_, kStyleExclamationOk);
      return;
    }
    ShowMessage(app(), "0094", "", kStyleInformationOk);
  });
}

}  // namespace tavrin
