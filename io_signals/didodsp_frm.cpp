/*
 * Shows the live state of the DI and DO pins or signal points and refreshes it on every poll tick
 * until the window closes. Form_Load clears the labels and loads the five command entries, and the
 * first activation reads the counts and, on kinds 7 and 11, the direction of the switchable pin.
 * Each tick then takes one of two paths. Classic or streamed kinds read one point per request
 * through showPointsOf. Every other kind reads status words through walkPinMap, and its first tick
 * only primes.
 */
#include "io_signals/didodsp_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "io_signals/signal_tables.h"
#include "monitoring/diagnosis_values.h"

namespace tavrin {

namespace {
// Kinds 7 and 11 have the one pin whose side depends on PinDirection.
bool SwitchablePinKind(int kind) { return kind == 7 || kind == 11; }
}  // namespace

didodsp_frm::didodsp_frm(App& app) : StatusDisplayForm(app, "didodsp_frm") {
  auto* inputs = new QGridLayout;
  auto* outputs = new QGridLayout;
  Label4 = makeColumnLabels(inputs, "Label4", kLabels, 1, 0, 64);
  Label5 = makeColumnLabels(outputs, "Label5", kLabels, 1, 0, 64);
  buildFrame(inputs, outputs);
}

void didodsp_frm::Form_Load() {
  Activated = 0;
  Primed = 0;
  // This window keeps its design fonts and places itself at the top left corner.
  setPlacement(Placement::TopLeft);
  loadCaptions("1301");
  commands_ = CommandFixedCountLoad(app(), "1301", 5);
  ClearStatusLabels();
}

void didodsp_frm::ClearStatusLabels() {
  for (QLabel* label : Label4) label->clear();
  for (QLabel* label : Label5) label->clear();
}

void didodsp_frm::Form_Activate() {
  if (Activated == 0) runOrClose([this] { return firstActivation(); });
}

bool didodsp_frm::firstActivation() {
  if (!readCounts(commands_)) return false;
  PinDirection = 0;
  if (SwitchablePinKind(app().core.ModelKind)) {
    // Command entry 4 answers the direction word; the other kinds keep direction 0.
    auto direction = readWord(commands_.at(4));
    if (!direction) return false;
    PinDirection = *direction;
  }
  startPoll();
  Activated = 1;
  return true;
}

void didodsp_frm::Timer1_Timer() {
  pollTick([this] {
    // Both paths return false on a failed exchange, which pollTick gets from this lambda.
    if (app().kind().isClassicOrStreamed()) return showPoints();
    return !ShowMappedStatus().empty();
  });
}

void didodsp_frm::Command3D1_Click(int index) {
  if (index != 0) {
    closeWindow();
    return;
  }
  // No tick may run while the help window opens.
  Timer1->stop();
  // The help topic number is derived from the kind, for example kind 7 gives 710.
  ShowHelp(app(), app().core.ModelKind * 100 + 10);
  if (!closing()) startPoll();
}

bool didodsp_frm::showPoints() {
  SignalInfoTable info(app().core.SystemFilePath);
  return showPointsOf(info, commands_.at(2), InputCount, Label4) &&
         showPointsOf(info, commands_.at(3), OutputCount, Label5);
}

bool didodsp_frm::showPointsOf(const SignalInfoTable& info, const std::string& entry, int count,
                               std::vector<QLabel*>& labels) {
  // The data numbers of the points follow each other from the entry's own number, one request per
  // point.
  int n = EntryDataNumber(entry);
  int slot = 0;
  for (int point = 1; point <= count; ++point, ++n) {
    auto reply = Exchange(app(), CommandCode(entry), HexDigits(static_cast<std::uint64_t>(n)), 9);
    if (!reply) return false;
    const std::string code = MidText(*reply, 4, 3);
    if (code == "   ") continue;  // a point without a signal takes no label
    // The slot advances only for points with a signal, so the lit labels stay packed from the
    // first one on.
    QLabel* label = slotLabel(labels, slot++);
    SetText(label, info.nameOf(code));
    // A state character of "8" lights the label; any other character shows it unlit.
    SetStatusLook(label, MidText(*reply, 3, 1) == "8");
  }
  return true;
}

std::string didodsp_frm::ShowMappedStatus() {
  // An unprimed refresh uses no reply: the first DI exchange ends the DI part, the first DO
  // exchange the refresh.
  const bool primed = Primed != 0;
  // The input side goes first, so a failed DI exchange leaves the DO labels untouched.
  if (!showWords(kInputPinMapIndex, commands_.at(2), InputCount, Label4, true, primed)) return {};
  if (!showWords(kOutputPinMapIndex, commands_.at(3), OutputCount, Label5, false, primed)) return {};
  // Priming is one tick's work, also for an amplifier without DO words, whose display would
  // otherwise never leave it.
  Primed = 1;
  return "0";
}

bool didodsp_frm::showWords(const char* mapIndex, const std::string& entry, int count, std::vector<QLabel*>& labels,
                            bool inputSide, bool primed) {
  auto shown = [&](const std::string& pinName) { return pinShown(pinName, inputSide); };
  auto show = [&](int slot, const PinMapRecord& record, const std::string& reply) {
    QLabel* label = slotLabel(labels, slot);
    SetText(label, record.pinName);
    SetStatusLook(label, StatusBitSet(StatusWord(reply), record.bit()));
  };
  // Only a failed exchange counts as failure; a side that read nothing still passes.
  return walkPinMap(mapIndex, entry, count, primed, shown, show) != SideRead::Failed;
}

bool didodsp_frm::pinShown(const std::string& pinName, bool inputSide) const {
  // On every other kind all pins are shown; on kinds 7 and 11 the switchable pin appears only on
  // the side PinDirection puts it.
  return !SwitchablePinKind(app().core.ModelKind) || CountsOnSide(pinName, PinDirection, inputSide);
}

}  // namespace tavrin
