#include "test_operation/jogope2_frm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "monitoring/diagnosis_values.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {
// The menu of the main window that opens every test window.
constexpr int kTestOperationMenu = 6;

void EnableTestOperationMenu(App& app, bool enabled) {
  if (app.menus) app.menus->setTopMenuEnabled(kTestOperationMenu, enabled);
}

std::string PadTo7(std::string hex) {
  if (hex.size() < 7) hex.insert(0, 7 - hex.size(), '0');
  return hex;
}
}  // namespace

std::string SavedParameterValue(const std::string& format, const std::string& raw) {
  // The value goes back as the amplifier reported it: its display text may carry a point or
  // be hex digits, and neither read as a number gives that value again.
  if (!format.empty() && (DigitValue(format[0]) & 1)) {
    const std::int64_t n = SignedFromHex(raw);
    if (n >= -32768 && n <= 32767) return PadTo7(ToHex(static_cast<std::uint16_t>(n), 4));
  }
  return PadTo7(raw);
}

jogope2_frm::jogope2_frm(App& app) : jogope_frm(app, "jogope2_frm") {
  // The notice belongs to the window's design, not to the display texts.
  Label4 = control(new QFrame(this), "Label4");
  Label4->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label2 = control(new QLabel(QStringLiteral("Warning!"), Label4), "Label2");
  Label1 = control(new QLabel(QStringLiteral("You must turn on external signals (EMG,LSP,LSN) and turn off the external   "
                                             "signals (ST1,ST2) durring JOG Mode."),
                              Label4),
                   "Label1");
  Label1->setWordWrap(true);
  QFont bold = Label2->font();
  bold.setBold(true);
  Label2->setFont(bold);
  auto* notice = new QVBoxLayout(Label4);
  notice->addWidget(Label2);
  notice->addWidget(Label1);
  layout_->insertWidget(0, Label4);
}

void jogope2_frm::Form_Load() {
  EnableTestOperationMenu(app(), false);
  SpeedByParameter = 0;
  jogope_frm::Form_Load();
  AccelerationLimit = 20000;
  SetText(Panel3D1[4], alternativeAccelerationRange_);
}

std::optional<std::string> jogope2_frm::ReadParameterByNumber(const std::string& number, std::string& format,
                                                             std::string& raw) {
  auto reply = Exchange(app(), CommandCode(entry(22)), number, 13);
  if (!reply) return std::nullopt;
  const std::string field = MidText(*reply, 3, 8);
  format = field.substr(0, 2);
  raw = field.substr(2, 6);
  if (DigitValue(field[0]) & 1) return SignedParameterText(raw, field[1]);
  if (field[1] == '0') return raw.substr(2);
  // Leading digits the value does not need are sent as "F".
  std::string text = raw;
  for (char& c : text)
    if (c == 'F') c = ' ';
  return TrimLeft(text);
}

bool jogope2_frm::WriteParameterByNumber(const std::string& number, const std::string& hexValue, bool watched) {
  auto reply = Exchange(app(), CommandCode(entry(23)), number + "3" + PadTo7(hexValue), 5);
  if (!reply) return false;
  return !watched || !DetectAlarmOnset(app(), *reply);
}

bool jogope2_frm::SaveParameter(const std::string& number, std::optional<std::string>& saved) {
  std::string format, raw;
  if (!ReadParameterByNumber(number, format, raw)) return false;
  saved = SavedParameterValue(format, raw);
  return true;
}

bool jogope2_frm::EnterTestMode() {
  if (!RequireNoTestMode(10)) return false;
  ShowMessage(app(), "0098", "", kStyleExclamationOk);
  auto identification = Exchange(app(), "02", "70", 21);
  if (!identification) return false;
  const std::string speedWay = MidText(*identification, 16, 2);
  SpeedByParameter = speedWay == "A1" ? 1 : speedWay == "A0" ? 2 : 0;
  // The amplifier's parameter access level must allow test operation.
  std::string format, raw;
  const auto access = ReadParameterByNumber("13", format, raw);
  static const char* const accepted[] = {"000E", "000C", "000F", "0D3E", "C7F2"};
  bool allowed = false;
  for (const char* a : accepted) allowed = allowed || (access && *access == a);
  if (!allowed) {
    ShowMessage(app(), "0090", "", kStyleExclamationOk);
    return false;
  }
  if (!CopyFirstPatternBit(9, 4, false)) return false;
  if (!Send(4, ToHex(static_cast<std::uint32_t>(FirstPatternBit), 8))) return false;
  if (!Send(0, ExecuteCode)) return false;
  if (!SetLimits(false, 11, 12, Panel3D1[1], Panel3D1[4])) return false;
  if (!SelectMode(1, "0001")) return false;
  SetBoxText(Text1, "200");
  SetBoxText(Text2, "1000");
  if (!SaveParameter("0D", SavedSpeedParameter) || !SaveParameter("28", SavedAccelParameter)) return false;
  StartTimer(Timer2);
  Activated = 1;
  return true;
}

void jogope2_frm::Timer2_Timer() {
  SendDueStop();
  // Only the link and alarms are watched; the input word itself is not used.
  pollTick([this] { return Watched(9, "", 13).has_value(); });
}

std::string jogope2_frm::StartPattern(int direction) { return BuildStartPattern(app(), direction); }

std::string jogope2_frm::StopPattern() { return BuildStopPattern(app()); }

bool jogope2_frm::SendJogSettings() {
  const auto speed = static_cast<std::uint64_t>(DecimalValue(BoxText(Text1)));
  if (SpeedByParameter != 0) {
    if (!WriteParameterByNumber("0D", ToHex(speed, 4), true)) return false;
  } else if (!SendWatched(3, ToHex(speed, 4))) {
    return false;
  }
  return WriteParameterByNumber("28", ToHex(static_cast<std::uint64_t>(DecimalValue(BoxText(Text2))), 7), true);
}

void jogope2_frm::ShowInputWarnings(std::uint32_t w) {
  constexpr std::uint32_t bit0 = 1, bit11 = 1u << 11, bit12 = 1u << 12, bit17 = 1u << 17;
  const char* warning = nullptr;
  if ((w & bit0) && (w & bit11)) warning = "0099";
  else if ((w & bit0) && (w & bit12) && !(w & bit17)) warning = "0100";
  if (!warning) return;
  ShowMessage(app(), warning, "", kStyleExclamationOk);
  ShowMessage(app(), "0101", "", kStyleExclamationOk);
}

void jogope2_frm::Form_Unload(bool&) {
  StopPolling();
  EnableTestOperationMenu(app(), true);
  if (TestModeEntered != 1) return;
  Trap(app(), [this] {
    // A motor still turning stops before the warnings are shown.
    if (!StopTurning()) return;
    // A failed read of the inputs ends the closing here: no warnings, test mode not left.
    auto reply = Request(9, "", 13);
    if (!reply) return;
    ShowInputWarnings(static_cast<std::uint32_t>(SignedLong(*reply)));
    ExitTestMode();
  });
}

void jogope2_frm::ExitTestMode() {
  if (!RunSteps(LeaveSteps(5, 4, 6, 7, 1))) return;
  // Only what was read at the entry is written back.
  if (SavedSpeedParameter && !WriteParameterByNumber("0D", *SavedSpeedParameter, false)) return;
  if (SavedAccelParameter) WriteParameterByNumber("28", *SavedAccelParameter, false);
}

}  // namespace tavrin
