/*
 * Runs the JOG window. The constructor builds the speed, acceleration and load controls and sends
 * every press, release and focus loss of the two direction buttons through eventFilter. Form_Load
 * fills the captions and picks the acceleration limit by kind, and EnterTestMode and ExitTestMode
 * bracket the amplifier's JOG test mode. A press sends the settings, then the start pattern, and
 * sets turning_; a release goes through Command3D1_Click(0) to StopJog. A stop that cannot be sent
 * at once is marked in stopDue_ and is sent by SendDueStop at the next timer tick, while JogHeld
 * keeps one press from counting twice until its release.
 */
#include "test_operation/jogope_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/metafile.h"
#include "test_operation/test_widgets.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
// Kinds 7 and 11 are the only ones that save the JOG speed and two parameters at the entry, send
// the acceleration as those parameters, and write them all back at the exit.
bool JogParameterKind(int kind) { return kind == 7 || kind == 11; }
}  // namespace

jogope_frm::jogope_frm(App& app, std::string formName) : TestModeForm(app, std::move(formName)) {
  for (int i = 0; i < 8; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  Panel3D4 = makeLabel("Panel3D4", false);
  Panel3D4->setWordWrap(true);
  Panel3D2 = control(MakeValueBox(this, 60), "Panel3D2");
  Picture1 = control(new MetafileView(this), "Picture1");
  Picture1->setFixedSize(120, 60);
  Text1 = control(MakeEntryBox(this), "Text1");
  Text2 = control(MakeEntryBox(this), "Text2");
  for (int i = 0; i < 2; ++i) {
    Command3D2[i] = control(new QPushButton(this), IndexedName("Command3D2", i));
    // The direction buttons are driven by the event filter, not by clicked, so the motor turns
    // from the press to the release instead of on a click.
    Command3D2[i]->installEventFilter(this);
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
  }
  // The gate reports which widget the final Space release came from, and that is turned into the
  // button index SpaceReleased needs.
  spaceRelease_ = new KeyReleaseGate(this, Qt::Key_Space, [this](QObject* target) {
    for (int i = 0; i < 2; ++i)
      if (target == Command3D2[i]) SpaceReleased(i);
  });
  // AccelerationLimit is only set in Form_Load, so these checks depend on Form_Load having run
  // first.
  WatchEntryBox(Text1, [this] { return CheckEntry(Text1, 0, SpeedLimit); });
  WatchEntryBox(Text2, [this] { return CheckEntry(Text2, 0, AccelerationLimit); });

  auto* grid = new QGridLayout;
  grid->addWidget(Panel3D1[0], 0, 0);
  grid->addWidget(Text1, 0, 1);
  grid->addWidget(Panel3D1[2], 0, 2);
  grid->addWidget(Panel3D1[1], 0, 3);
  grid->addWidget(Panel3D1[3], 1, 0);
  grid->addWidget(Text2, 1, 1);
  grid->addWidget(Panel3D1[5], 1, 2);
  grid->addWidget(Panel3D1[4], 1, 3);
  grid->addWidget(Panel3D1[6], 2, 0);
  grid->addWidget(Panel3D2, 2, 1, Qt::AlignVCenter);
  grid->addWidget(Panel3D1[7], 2, 2);
  grid->addWidget(Picture1, 2, 3, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command3D2[0]);
  buttons->addWidget(Command3D2[1]);
  buttons->addStretch();
  buttons->addWidget(Command3D1[0]);
  buttons->addWidget(Command3D1[1]);
  layout_ = new QVBoxLayout(this);
  layout_->addLayout(grid);
  layout_->addWidget(Panel3D4);
  layout_->addLayout(buttons);
  for (QPushButton* b : {Command3D2[0], Command3D2[1]}) b->setMinimumSize(110, 40);
  setMinimumWidth(460);
}

void jogope_frm::Form_Load() {
  InitChildForm(app(), this);
  app().alarm.LastStatusLetter.clear();
  ResetTestState();
  BusyPointer busy(app());
  CaptionReader captions(app());
  // The next() calls must stay in caption order after "2301": eight labels, the notice, three
  // button texts, then the alternative acceleration range.
  setCaption(captions.seek("2301"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  SetText(Panel3D4, captions.next());
  for (QPushButton* b : {Command3D2[0], Command3D2[1], Command3D1[0]}) b->setText(Ui(captions.next()));
  alternativeAccelerationRange_ = captions.next();
  Command3D1[1]->setText(Ui(captions.seek("0003")));
  commands_ = CommandGroupLoad(app(), commandGroup(), commandCapacity());
  const int k = kind();
  AccelerationLimit = 50000;
  // For example, kind 8 gets a limit of 20000 and the alternative range text, while kind 5 keeps
  // 50000.
  if (k == 3 || k == 7 || k == 8 || k == 11) {
    AccelerationLimit = 20000;
    SetText(Panel3D1[4], alternativeAccelerationRange_);
  }
  // Non-classic kinds have no load display, so those four widgets are disabled and EnterTestMode
  // starts Timer2 instead of Timer1.
  if (!KindProfile(k).isClassic())
    for (QWidget* w : {static_cast<QWidget*>(Panel3D1[6]), static_cast<QWidget*>(Panel3D1[7]),
                       static_cast<QWidget*>(Panel3D2), static_cast<QWidget*>(Picture1)})
      w->setEnabled(false);
  // The stop button stays hidden but its handler still runs, because every release stops through
  // Command3D1_Click(0).
  Command3D1[0]->setVisible(false);
}

bool jogope_frm::EnterTestMode() {
  const int k = kind();
  // If there is already a test mode or the user declines, nothing has been sent yet.
  if (!RequireNoTestMode(10) || !Confirm()) return false;
  if (!CopyFirstPatternBit(9, 4, IsOldProtocolKind(k))) return false;
  // Kinds 7 and 11 also permit the test operation through bit 17 of the pattern.
  if (JogParameterKind(k) && !Send(4, ToHex((std::uint32_t{1} << 17) | static_cast<std::uint32_t>(FirstPatternBit), 8)))
    return false;
  if (!Send(0, ExecuteCode)) return false;
  if (!SetLimits(KindProfile(k).isClassic(), 11, 12, Panel3D1[1], Panel3D1[4])) return false;
  if (!SelectMode(1, "0001")) return false;
  SetBoxText(Text1, "200");
  SetBoxText(Text2, "1000");
  if (JogParameterKind(k)) {
    // The 9-character reply is read as a signed 16-bit word, and ExitTestMode writes it back
    // through entry 3.
    auto reply = Request(14, "", 9);
    if (!reply) return false;
    SavedJogSpeed = static_cast<std::int16_t>(SignedWord(*reply));
    std::array<std::string, 2> formats;
    if (!SaveParameters(15, SavedParameters, formats)) return false;
  }
  StartTimer(KindProfile(k).isClassic() ? Timer1 : Timer2);
  Activated = 1;
  return true;
}

void jogope_frm::ExitTestMode() {
  // A press still held is stopped first; if that or a leave step fails, nothing is written back.
  if (!StopTurning() || !RunSteps(LeaveSteps(5, 4, 6, 7, 1))) return;
  if (!JogParameterKind(kind())) return;
  // Only what was read at the entry is written back.
  if (SavedJogSpeed && !Send(3, ToHex(static_cast<std::uint16_t>(*SavedJogSpeed), 4))) return;
  WriteBack(15, 17, SavedParameters);
}

void jogope_frm::Timer1_Timer() {
  // The pending stop goes out before the tick's own exchange.
  SendDueStop();
  LoadTick(8, Panel3D2, Picture1);
}

void jogope_frm::Timer2_Timer() {
  SendDueStop();
  const int k = kind();
  // The second argument is true for kind 4, kind 5, kind 7, kind 9 and every kind from 11 up.
  StateWatchTick(10, k >= 4 && k != 6 && k != 8 && k != 10);
}

std::string jogope_frm::StartPattern(int direction) {
  if (IsOldProtocolKind(kind())) return direction == 0 ? "00000431" : "00000831";
  return BuildStartPattern(app(), direction);
}

std::string jogope_frm::StopPattern() {
  if (IsOldProtocolKind(kind())) return "00000031";
  return BuildStopPattern(app());
}

bool jogope_frm::SendJogSettings() {
  // The decimal text becomes 4 hex digits, so "200" is sent as the digits of 0xC8.
  if (!SendWatched(3, ToHex(static_cast<std::uint64_t>(DecimalValue(BoxText(Text1))), 4))) return false;
  if (JogParameterKind(kind())) {
    std::string accel = BoxText(Text2);
    // The acceleration is zero-padded to 8 characters, so "1000" becomes "00001000", and the same
    // text goes to both JOG parameters.
    if (accel.size() < 8) accel.insert(0, 8 - accel.size(), '0');
    for (int i = 0; i < 2; ++i)
      if (WriteJogParameter(i, accel) != 0) return false;
    return true;
  }
  return SendWatched(2, ToHex(static_cast<std::uint64_t>(DecimalValue(BoxText(Text2))), 8));
}

bool jogope_frm::Press(int index) {
  // An invalid entry returns true: the window stays open and nothing is sent.
  if (!BoxReady(Text1, 0, SpeedLimit) || !BoxReady(Text2, 0, AccelerationLimit)) return true;
  if (!SendJogSettings()) return false;
  // From the start pattern on the motor may turn, even when its reply fails.
  turning_ = true;
  return SendWatched(4, StartPattern(index));
}

bool jogope_frm::StopJog() {
  // The flag is cleared before sending, so a closing after a failed stop does not send the stop
  // again.
  turning_ = false;
  return SendWatched(4, StopPattern()) && SendWatched(3, "0000");
}

bool jogope_frm::StopTurning() {
  if (!turning_) return true;
  // The stop of a release, as one more step of the closing: no alarm ends it.
  turning_ = false;
  // This uses plain Send, not SendWatched, so an alarm reply does not close the window a second
  // time during the closing.
  return Send(4, StopPattern()) && Send(3, "0000");
}

void jogope_frm::Command3D2_MouseDown(int index, int button) {
  // Only the left button starts a jog, and only when no press is held.
  if (button != 1 || JogHeld != 0) return;
  // One press counts once, even when its checks stop it: until the release.
  JogHeld = -1;
  stopDue_ = false;
  // While closing, the press is still counted, so its release is handled, but nothing is sent.
  if (closing()) return;
  runOrClose([this, index] { return Press(index); });
}

void jogope_frm::Command3D2_MouseUp(int index, int button) {
  // The base class stops on any button; kind 13 stops only on the left one.
  if (!releaseStops(button)) return;
  stopDue_ = false;
  Command3D1_Click(0);
  // Clearing JogHeld after the stop lets the next press count.
  JogHeld = 0;
}

void jogope_frm::HoldLost(bool released) {
  // If no press is held and no Space release is pending, losing the focus means nothing.
  if (JogHeld == 0 && !released) return;
  stopDue_ = true;
  SendDueStop();
}

void jogope_frm::SpaceReleased(int index) {
  // If an exchange is under way, the stop is deferred to SendDueStop on the next tick.
  if (!tickAllowed()) {
    stopDue_ = true;
    return;
  }
  Command3D2_KeyUp(index, Qt::Key_Space);
}

void jogope_frm::SendDueStop() {
  // Index 0 is enough here, because Command3D2_MouseUp does not use the index.
  if (stopDue_ && tickAllowed()) Command3D2_MouseUp(0, 1);
}

void jogope_frm::Command3D2_KeyDown(int index, int keyCode) {
  if (keyCode != Qt::Key_Space) return;
  // Moving the focus to this button means a later focus loss is seen as a lost hold.
  Command3D2[index]->setFocus();
  Command3D2_MouseDown(index, 1);
}

void jogope_frm::Command3D2_KeyUp(int index, int keyCode) {
  if (keyCode != Qt::Key_Space) return;
  Command3D2[index]->setFocus();
  Command3D2_MouseUp(index, 1);
}

void jogope_frm::Command3D1_Click(int index) {
  if (index == 0) {
    if (!closing()) runOrClose([this] { return StopJog(); });
    return;
  }
  // Polling is stopped before closeForm, so no tick exchange runs during the closing.
  StopPolling();
  closeForm();
}

bool jogope_frm::eventFilter(QObject* watched, QEvent* event) {
  for (int i = 0; i < 2; ++i) {
    if (watched != Command3D2[i]) continue;
    // A held Space key repeats as releases and presses; the gate passes on only the release
    // that ends the hold (through SpaceReleased), and never a repeat's press.
    if (spaceRelease_->filter(watched, event)) return true;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:  // a second press soon after the first is a press too
        // Returning false lets the button itself still see the mouse event.
        Command3D2_MouseDown(i, MouseButtonCode(static_cast<QMouseEvent*>(event)->button()));
        return false;
      case QEvent::MouseButtonRelease:
        Command3D2_MouseUp(i, MouseButtonCode(static_cast<QMouseEvent*>(event)->button()));
        return false;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space) break;
        // A held key repeats its key-down: the press counts once all the same.
        Command3D2_KeyDown(i, key->key());
        // Returning true keeps the Space press away from the button's own handling.
        return true;
      }
      case QEvent::FocusOut:
        // A held button that loses the focus (another control, window or program took it)
        // would not hear its release: the motor must not go on turning. A release of Space
        // the gate still holds was final: a repeat's press would go elsewhere now.
        HoldLost(spaceRelease_->drop());
        break;
      default: break;
    }
  }
  // Events of other widgets, and any button event not handled above, go to the base filter.
  return TestModeForm::eventFilter(watched, event);
}

}  // namespace tavrin
