/*
 * Runs the positioning window, which moves the motor a set distance in either direction at the set
 * speed and acceleration, with a pause, under test mode "0002". EnterTestMode checks and selects
 * the mode. On parameter-move kinds it also saves five parameters from entry 17, takes the
 * distance decimals from the fourth saved format and reads the ratio numerator and denominator.
 * Those kinds move by writing parameters and patterns; the others write speed, acceleration, stop
 * pattern and signed distance. DistanceDecimals ties these together, because CheckDistance
 * normalises and limits the distance text by it.
 */
#include "test_operation/posope_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/message_boxes.h"
#include "platform/metafile.h"
#include "test_operation/test_widgets.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
// The kinds with a load display.
bool LoadDisplayKind(int kind) { return KindProfile(kind).isClassic(); }

// Returns 1 for n of 0 or less, and 1000 for n of 3.
std::int64_t PowerOfTen(int n) {
  std::int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}
}  // namespace

// n is one more than the decimal places kept: with n = 2, "7.5" becomes 7500 thousandths and then
// 75; with n = 5 it becomes 75000.
std::optional<std::string> posope_frm::NormaliseDistance(const std::string& text, int n) {
  auto value = PlainDecimal(text);
  // Far beyond any distance limit: not worth scaling.
  if (!value || std::fabs(*value) >= 1e12) return std::nullopt;
  // The text is first cut to three decimal places, then to the parameter's: a product with
  // more decimals than the parameter holds is rounded, so that one point remains.
  const double thousandths = std::round(*value * 1000);
  const int places = n - 1;
  const std::int64_t scaled = places >= 3
                                  ? static_cast<std::int64_t>(thousandths) * PowerOfTen(places - 3)
                                  : RoundHalfEven(thousandths / static_cast<double>(PowerOfTen(3 - places)));
  std::string digits = std::to_string(scaled);
  return InsertDecimalPoint(digits, n);
}

posope_frm::posope_frm(App& app) : TestModeForm(app, "posope_frm") {
  for (int i = 0; i < 12; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  Panel3D2 = control(MakeValueBox(this, 60), "Panel3D2");
  Panel3D4[0] = control(MakeValueBox(this, 110), "Panel3D4(0)");
  Panel3D4[1] = makeLabel("Panel3D4(1)", false);
  Picture1 = control(new MetafileView(this), "Picture1");
  Picture1->setFixedSize(120, 60);
  Text1 = control(MakeEntryBox(this), "Text1");
  Text2 = control(MakeEntryBox(this), "Text2");
  Text3 = control(MakeEntryBox(this), "Text3");
  for (int i = 0; i < 4; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
  }
  WatchEntryBox(Text1, [this] { return CheckEntry(Text1, 0, SpeedLimit); });
  WatchEntryBox(Text2, [this] { return CheckEntry(Text2, 0, AccelerationLimit); });
  WatchEntryBox(Text3, [this] { return CheckDistance(); });

  auto* grid = new QGridLayout;
  QLineEdit* boxes[] = {Text1, Text2, Text3};
  // In each row the label at row*3 comes first, then the entry box, then the label at row*3+2,
  // then the label at row*3+1.
  for (int row = 0; row < 3; ++row) {
    grid->addWidget(Panel3D1[row * 3], row, 0);
    grid->addWidget(boxes[row], row, 1);
    grid->addWidget(Panel3D1[row * 3 + 2], row, 2);
    grid->addWidget(Panel3D1[row * 3 + 1], row, 3);
  }
  grid->addWidget(Panel3D4[0], 3, 1);
  grid->addWidget(Panel3D4[1], 3, 2);
  grid->addWidget(Panel3D1[9], 4, 0);
  grid->addWidget(Panel3D2, 4, 1, Qt::AlignVCenter);
  grid->addWidget(Panel3D1[10], 4, 2);
  grid->addWidget(Picture1, 4, 3, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : Command3D1) buttons->addWidget(b);
  // The stretch goes before the fourth button, which is the close button.
  buttons->insertStretch(3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(Panel3D1[11]);
  layout->addLayout(buttons);
  setMinimumWidth(480);
  // Key preview lets Form_KeyDown see the shift state that pauses a move.
  EnableKeyPreview();
}

void posope_frm::Form_Load() {
  InitChildForm(app(), this);
  app().alarm.LastStatusLetter.clear();
  ResetTestState();
  BusyPointer busy(app());
  CaptionReader captions(app());
  setCaption(captions.seek("2401"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  for (int i = 0; i < 3; ++i) Command3D1[i]->setText(Ui(captions.next()));
  const std::string acceleration20000 = captions.next();
  const std::string line17 = captions.next();
  const std::string line18 = captions.next();
  Command3D1[3]->setText(Ui(captions.seek("0003")));
  commands_ = CommandGroupLoad(app(), "24", 28);
  const int k = kind();
  AccelerationLimit = 50000;
  if (k == 3 || k == 7 || k == 8 || k == 11 || k == 13) {
    AccelerationLimit = 20000;
    SetText(Panel3D1[4], acceleration20000);
  }
  const bool byParameters = IsParameterMoveKind(k);
  if (byParameters) {
    SetText(Panel3D4[1], TextOf(Panel3D1[8]));
    SetText(Panel3D1[7], line18);
    SetText(Panel3D1[8], line17);
  }
  for (QLabel* label : Panel3D4) label->setVisible(byParameters);
  if (!LoadDisplayKind(k))
    for (QWidget* w : {static_cast<QWidget*>(Panel3D1[9]), static_cast<QWidget*>(Panel3D1[10]),
                       static_cast<QWidget*>(Panel3D2), static_cast<QWidget*>(Picture1)})
      w->setEnabled(false);
  // With "0", CheckDistance checks a plain integer until the entry reads the real decimals.
  DistanceDecimals = "0";
}

bool posope_frm::EnterTestMode() {
  const int k = kind();
  if (!RequireNoTestMode(12) || !Confirm()) return false;
  if (!CopyFirstPatternBit(11, 4, IsOldProtocolKind(k))) return false;
  if (IsParameterMoveKind(k) &&
      !RunSteps({{4, ToHex(static_cast<std::uint32_t>(FirstPatternBit), 8)}, {4, "00000001"}}))
    return false;
  if (!Send(0, ExecuteCode)) return false;
  if (!SetLimits(IsOldProtocolKind(k), 13, 14, Panel3D1[1], Panel3D1[4])) return false;
  if (!SelectMode(1, "0002")) return false;
  SetBoxText(Text1, "200");
  SetBoxText(Text2, "1000");
  SetBoxText(Text3, "10000");
  if (IsParameterMoveKind(k)) {
    std::array<std::string, 5> formats;
    if (!SaveParameters(17, SavedParameters, formats)) return false;
    // The decimal-places digit is the second character of the distance's saved format.
    DistanceDecimals = formats[3].substr(1, 1);
    if (const int n = DigitValue(DistanceDecimals[0]); n != 0) {
      std::string distance = BoxText(Text3);
      // The default "10000" gets its decimal point from n, so it matches the format the check
      // expects.
      SetBoxText(Text3, InsertDecimalPoint(distance, n));
    }
    auto numerator = Request(15, "", 9);
    if (!numerator) return false;
    RatioNumerator = static_cast<std::int16_t>(SignedWord(*numerator));
    auto denominator = Request(16, "", 9);
    if (!denominator) return false;
    RatioDenominator = static_cast<std::int16_t>(SignedWord(*denominator));
    // Parameter-move kinds allow one digit less than the others.
    DistanceLimit = 999999;
  } else {
    DistanceLimit = 9999999;
  }
  StartTimer(LoadDisplayKind(k) ? Timer1 : Timer2);
  Activated = 1;
  return true;
}

void posope_frm::ExitTestMode() {
  const bool byParameters = IsParameterMoveKind(kind());
  // The pattern is restored first, and if that fails the leave steps are not run.
  if (byParameters && !Send(4, ToHex(static_cast<std::uint32_t>(FirstPatternBit), 8))) return;
  if (!RunSteps(LeaveSteps(5, 4, 6, 7, 1))) return;
  if (!byParameters) return;
  // Only what was read at the entry is written back.
  WriteBack(17, 22, SavedParameters);
}

void posope_frm::Timer1_Timer() { LoadTick(8, Panel3D2, Picture1); }

// The amplifier leaving test mode by itself closes the window without a message.
void posope_frm::Timer2_Timer() { StateWatchTick(12, false); }

bool posope_frm::CheckDistance() {
  const int n = DigitValue(DistanceDecimals.empty() ? '0' : DistanceDecimals[0]);
  if (n == 0) return CheckEntry(Text3, 0, DistanceLimit);
  const auto normal = NormaliseDistance(BoxText(Text3), n);
  if (normal) SetBoxText(Text3, *normal);
  const auto value = normal ? PlainDecimal(*normal) : std::nullopt;
  // For example, with n = 3 the limit is 999999 / 100 = 9999.99.
  const double limit = static_cast<double>(DistanceLimit) / static_cast<double>(PowerOfTen(n - 1));
  if (value && *value >= 0 && *value <= limit) return true;
  ShowMessage(app(), "0014", "", kStyleExclamationOk);
  return false;
}

bool posope_frm::Move(int direction) {
  // An invalid box returns true: the window stays open and nothing is sent.
  if (!BoxReady(Text1, 0, SpeedLimit) || !BoxReady(Text2, 0, AccelerationLimit) ||
      !BoxReady(Text3, [this] { return CheckDistance(); }))
    return true;
  return pauseByPattern() ? StartMoveByParameters(direction) : StartMove(direction);
}

bool posope_frm::StartMove(int direction) {
  const auto speed = static_cast<std::uint64_t>(DecimalValue(BoxText(Text1)));
  const auto acceleration = static_cast<std::uint64_t>(DecimalValue(BoxText(Text2)));
  // For direction 1 the distance is negated, so 10000 goes out as the 8 hex digits of 0xFFFFD8F0.
  const auto distance = static_cast<std::int32_t>(DecimalValue(BoxText(Text3)));
  const std::string stop = IsOldProtocolKind(kind()) ? "00000031" : BuildStopPattern(app());
  // The amplifier starts the move when the distance is written.
  return SendWatched(3, ToHex(speed, 4)) && SendWatched(2, ToHex(acceleration, 8)) && SendWatched(4, stop) &&
         SendWatched(9, ToHex(static_cast<std::uint32_t>(direction == 0 ? distance : -distance), 8));
}

bool posope_frm::StartMoveByParameters(int direction) {
  const std::string paused = ReadPauseState(27);
  // An empty state means the read failed, which closes the window.
  if (paused.empty()) return false;
  if (paused == "1") return ResumeBy(4);
  // The acceleration text fills two parameters; index 3 is the distance and index 4 is "0".
  const std::string texts[] = {BoxText(Text1), BoxText(Text2), BoxText(Text2), BoxText(Text3), "0"};
  for (int i = 0; i < 5; ++i)
    if (WriteMoveParameter(i, texts[i]) != 0) return false;
  ShowTravel(texts[3]);
  return SendWatched(4, "000A0001") && SendWatched(4, direction == 0 ? "000A0801" : "000A1001");
}

void posope_frm::ShowTravel(const std::string& distance) {
  // A zero denominator shows "--" instead of dividing.
  if (RatioDenominator == 0) {
    SetText(Panel3D4[0], "--");
    return;
  }
  const double ratio = static_cast<double>(RatioNumerator) / RatioDenominator;
  // For example, numerator 1, denominator 2 and distance "3.5" give 0.5 × 3.5 × 1000 = 1750.
  const double travel = ratio * PlainDecimal(distance).value_or(0) * 1000;
  SetText(Panel3D4[0], std::to_string(std::llround(travel)));
}

bool posope_frm::PauseMove() { return SendWatched(10, ExecuteCode); }

bool posope_frm::TogglePause() { return TogglePauseBy(27, 4); }

void posope_frm::Command3D1_Click(int index) {
  if (closing()) return;
  switch (index) {
    case 0:
    case 1: runOrClose([this, index] { return Move(index); }); return;
    // Pattern kinds toggle the pause through entry 4; the others send ExecuteCode to entry 10.
    case 2: runOrClose([this] { return pauseByPattern() ? TogglePause() : PauseMove(); }); return;
    default:
      // Only Timer1 is stopped here before the close.
      Timer1->stop();
      closeForm();
      return;
  }
}

void posope_frm::Form_KeyDown(int, int shift) {
  PauseOnShift(shift, [this] { return pauseByPattern() ? TogglePause() : PauseMove(); }, Command3D1[2]);
}

}  // namespace tavrin
