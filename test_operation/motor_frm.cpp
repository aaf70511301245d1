/*
 * Drives the motor-less operation window. Form_Load fills the captions and loads the three
 * commands of "2501", and the first activation starts Timer1, whose tick shows MotorlessText while
 * the reported test-mode digit is "3". The start button runs Start through TestModeGate::Enter:
 * Start checks that no test mode is active, then checks the first input-pattern bit, and only then
 * sends the mode select "0003".
 */
#include "test_operation/motor_frm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/message_boxes.h"
#include "window_kit/test_mode_gate.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

motor_frm::motor_frm(App& app) : TestModeForm(app, "motor_frm") {
  Panel3D1[0] = makeLabel("Panel3D1(0)", false);
  Panel3D1[1] = makeLabel("Panel3D1(1)", false);
  for (QLabel* label : Panel3D1) label->setWordWrap(true);
  Panel3D2 = control(MakeValueBox(this, 260), "Panel3D2");
  Panel3D2->setAlignment(Qt::AlignCenter);
  Panel3D2->setMinimumHeight(28);
  Command3D2 = control(new QPushButton(this), "Command3D2");
  Command3D1 = control(new QPushButton(this), "Command3D1");
  connect(Command3D2, &QPushButton::clicked, this, &motor_frm::Command3D2_Click);
  connect(Command3D1, &QPushButton::clicked, this, &motor_frm::Command3D1_Click);
  Shape1 = control(new QFrame(this), "Shape1");
  Shape1->setFrameStyle(QFrame::HLine | QFrame::Sunken);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel3D1[0]);
  layout->addWidget(Panel3D1[1]);
  layout->addWidget(Shape1);
  layout->addWidget(Panel3D2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command3D2);
  buttons->addStretch();
  buttons->addWidget(Command3D1);
  layout->addLayout(buttons);
  setMinimumWidth(380);
}

void motor_frm::Form_Load() {
  app().alarm.LastStatusLetter.clear();
  ResetTestState();
  InitChildForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("2501"));
  // Caption order after "2501": two labels, the start text, then the motor-less text; the close
  // button takes "0003".
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  Command3D2->setText(Ui(captions.next()));
  MotorlessText = captions.next();
  Command3D1->setText(Ui(captions.seek("0003")));
  commands_ = CommandFixedCountLoad(app(), "2501", 3);
}

void motor_frm::Form_Activate() {
  // Activated makes sure only the first activation starts the timer.
  if (Activated != 0) return;
  StartTimer(Timer1);
  Activated = 1;
}

void motor_frm::Timer1_Timer() {
  pollTick([this] {
    auto reply = Watched(1, "", 9);
    if (!reply) return false;
    // Any other digit, for example "0", clears the box.
    SetText(Panel3D2, TestModeDigit(*reply) == "3" ? MotorlessText : std::string());
    return true;
  });
}

bool motor_frm::Start(bool& otherMode, bool& started) {
  // A failed exchange here leaves the window open and polling; no alarm onset is looked for.
  auto state = Request(1, "", 9);
  if (!state) return true;
  const std::string mode = TestModeDigit(*state);
  // A digit such as "2" shows the busy message and makes the window close.
  if (mode != "0") {
    ShowTestModeBusy(app(), mode);
    otherMode = true;
    return true;
  }
  std::string bit;
  if (IsOldProtocolKind(kind())) {
    auto word = Request(2, "", 13);
    if (!word) return true;
    // Old-protocol kinds take the bit from the low bit of entry 2's 13-character reply.
    bit = (SignedLong(*word) & 1) ? "1" : "0";
  } else {
    const std::string& status = entry(2);
    int length = 13;
    bit = ReadStatusBit(app(), CommandCode(status), DataNumber(status), length);
    // An empty bit means the read failed, and nothing is started.
    if (bit.empty()) return true;
  }
  // When the bit is on, the user gets message "0049" and no mode select is sent.
  if (bit == "1") {
    ShowMessage(app(), "0049", "", kStyleExclamationOk);
    return true;
  }
  started = Send(0, "0003");
  return true;
}

void motor_frm::Command3D2_Click() {
  if (closing()) return;
  // The start is this window's entry into test mode: one window's entry at a time.
  TestModeGate::Enter(*this, [this] {
    bool otherMode = false;
    runStep([this, &otherMode] { return Start(otherMode, started_); });
    // The window is closed after runStep has returned, not inside the exchange.
    if (otherMode) closeWindow();
    // The gate is told whether the mode select was taken.
    return started_;
  });
}

void motor_frm::Command3D1_Click() { closeForm(); }

}  // namespace tavrin
