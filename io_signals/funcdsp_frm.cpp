/*
 * Runs the function-signal display. The constructor lays out the DI and DO label columns.
 * Form_Load loads the captions and four commands and clears the labels. The first activation reads
 * the word counts and starts the poll. Each timer tick calls RefreshSignals, which walks the DI
 * side with command 2 and then the DO side with command 3; Primed decides whether the replies are
 * used.
 */
#include "io_signals/funcdsp_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/reply_check.h"
#include "io_signals/signal_maps.h"
#include "monitoring/diagnosis_values.h"

namespace tavrin {

funcdsp_frm::funcdsp_frm(App& app) : StatusDisplayForm(app, "funcdsp_frm") {
  auto* inputs = new QGridLayout;
  auto* outputs = new QGridLayout;
  Label4 = makeColumnLabels(inputs, "Label4", kLabels, 1, 0, 64);
  Label5 = makeColumnLabels(outputs, "Label5", kLabels, 1, 0, 64);
  buildFrame(inputs, outputs);
}

void funcdsp_frm::Form_Load() {
  // Clearing both flags here makes the next activation read the counts again and the next refresh
  // start unprimed.
  Activated = 0;
  Primed = 0;
  InitChildForm(app(), this);
  loadCaptions("4501");
  commands_ = CommandFixedCountLoad(app(), "4501", 4);
  ClearSignalLabels();
}

void funcdsp_frm::ClearSignalLabels() {
  for (QLabel* label : Label4) label->clear();
  for (QLabel* label : Label5) label->clear();
}

void funcdsp_frm::Form_Activate() {
  // Only the first activation after a load does any work. When reading the counts fails, the
  // lambda returns false before Activated is set, so it stays 0.
  if (Activated != 0) return;
  runOrClose([this] {
    if (!readCounts(commands_)) return false;
    startPoll();
    Activated = 1;
    return true;
  });
}

void funcdsp_frm::Timer1_Timer() {
  pollTick([this] { return !RefreshSignals().empty(); });
}

void funcdsp_frm::Command3D1_Click(int index) {
  // Every index other than 0 closes the window. Index 0 shows help with the poll stopped, and
  // restarts the poll unless the window is closing. For model kind 7 the help topic is 7 * 100 +
  // 30 = 730.
  if (index != 0) {
    closeWindow();
    return;
  }
  Timer1->stop();
  ShowHelp(app(), app().core.ModelKind * 100 + 30);
  if (!closing()) startPoll();
}

std::string funcdsp_frm::RefreshSignals() {
  // An unprimed refresh uses no reply: the first DI exchange ends the DI part, the first DO
  // exchange the refresh.
  const bool primed = Primed != 0;
  // A failed DI side returns "" at once, so the DO side is not exchanged and Primed keeps its
  // value.
  if (!refreshSide(kInputSignalMapIndex, commands_.at(2), InputCount, Label4, primed)) return {};
  if (!refreshSide(kOutputSignalMapIndex, commands_.at(3), OutputCount, Label5, primed)) return {};
  // Priming is one tick's work, also for an amplifier without DO words.
  Primed = 1;
  return "0";
}

bool funcdsp_frm::refreshSide(const char* mapIndex, const std::string& entry, int count,
                              std::vector<QLabel*>& labels, bool primed) {
  SignalMapWalk map(MapFilePath(app().core.SystemFilePath, mapIndex, app().core.ModelKind));
  // The slot runs on across every word of the side, so the first signal of word 2 lands on the
  // label after the last signal of word 1.
  int slot = 0;
  return readWords(entry, count, true, primed, [&](int word, const std::string& reply) {
           // The reply is decoded once per word; each named signal of that word in the map then
           // sets its label's look from its own bit.
           const std::uint32_t status = StatusWord(reply);
           map.walkWord(word, count, [&](const std::string& name, int bit) {
             QLabel* label = slotLabel(labels, slot++);
             // A label keeps the first name it was given.
             if (label->text().isEmpty()) SetText(label, name);
             SetStatusLook(label, StatusBitSet(status, bit));
           });
         }) != SideRead::Failed;
}

}  // namespace tavrin
