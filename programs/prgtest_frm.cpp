/*
 * Runs the program test: it puts the amplifier into test mode, feeds it two simulated input words
 * built from the device check boxes, and lights one lamp for each output bit it reads back.
 * Form_Load reads the captions, the device bit numbers from difs100.dat and dofs100.dat, and the
 * command group "50" into the shared ProgramTestState. Form_Activate then enters test mode through
 * TestModeGate, or resumes a test that is still active. Timer1 sends both words and reads the
 * outputs every 400 ms. Form_Unload stops the poll, runs the closing steps and leaves test mode,
 * and keeps the words in the shared state so that a later load can resume them.
 */
#include "programs/prgtest_frm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/bit_positions.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "programs/point_store.h"
#include "programs/program_services.h"
#include "window_kit/test_mode_gate.h"

namespace tavrin {

namespace {

// The poll period, given to ExchangeForm and used for every start of Timer1.
constexpr int kPollMs = 400;
// The top menu that is disabled while this window is loaded and enabled again in Form_Unload.
constexpr int kTestOperationMenu = 6;
// The devices whose boxes act on the second input word too.
bool DrivesSecondWord(int device) { return device == 1 || device == 2 || device == 9; }

// The data text of an input word, for example 0x00010000 gives "00010000".
std::string Hex8(std::uint32_t word) { return ToHex(word, 8); }

// A device line: name in columns 1 to 4, its bit number (0..30) in columns 5 and 6.
int DeviceBit(const std::string& line) {
  // Columns 5 and 6, counted from 1: a line holding "12" there gives bit 12, which Bit turns into
  // the mask 0x1000.
  std::optional<std::int64_t> bit = ParseInteger(MidText(line, 5, 2));
  if (!bit) throw RuntimeFailure(kTypeMismatch, "device bit number is not a number: " + line);
  // The words are signed 32-bit values: bit 31 does not fit.
  if (*bit < 0 || *bit > 30) throw RuntimeFailure(kOverflow, "device bit number outside 0..30: " + line);
  return static_cast<int>(*bit);
}

// Shifts an unsigned one, so every n that DeviceBit lets through (0..30) is defined, for example
// Bit(16) = 0x00010000.
std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

// The 8 data characters of a reply as a word; nullopt when they are not hex digits.
std::optional<std::uint32_t> DataWord(const std::string& reply) {
  // A reply carries two leading characters and then eight data characters; a shorter reply is
  // refused rather than parsed from fewer digits.
  if (reply.size() < 10) return std::nullopt;
  std::optional<std::uint64_t> v = ParseHex(reply.substr(2, 8));
  if (!v) return std::nullopt;
  // Eight hex digits fit in 32 bits, so the cast drops nothing.
  return static_cast<std::uint32_t>(*v);
}

}  // namespace

OutputLamp::OutputLamp() { setFixedSize(18, 18); }

void OutputLamp::setLit(bool lit) {
  lit_ = lit;
  update();
}

void OutputLamp::paintEvent(QPaintEvent*) {
  // An unlit lamp paints nothing and shows only the window's background.
  if (!lit_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(255, 64, 0));
  // The one-pixel inset keeps the black outline inside the 18 by 18 widget.
  p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}

prgtest_frm::prgtest_frm(App& app) : ExchangeForm(app, "prgtest_frm", HelpRule::Untouched, kPollMs) {
  auto* top = new QVBoxLayout(this);
  Panel3D1 = control(new QLabel, "Panel3D1(0)");
  top->addWidget(Panel3D1);
  auto* inputs = new QGridLayout;
  for (int d = 0; d < kInputDevices; ++d) {
    Check3D1[d] = control(new QCheckBox, IndexedName("Check3D1", d));
    // Device d goes to row d % 11 and column d / 11, so device 13 sits in row 2, column 1.
    inputs->addWidget(Check3D1[d], d % 11, d / 11);
    connect(Check3D1[d], &QCheckBox::toggled, this, [this, d] { Check3D1_Click(d); });
  }
  top->addLayout(inputs);

  Panel3D2[0] = control(new QLabel, "Panel3D2(0)");
  top->addWidget(Panel3D2[0]);
  auto* outputs = new QGridLayout;
  for (int k = 0; k < kOutputLamps; ++k) {
    const std::string index = "(" + std::to_string(k) + ")";
    Shape1[k] = control(new OutputLamp, "Shape1" + index);
    Panel3D4[k] = control(new QLabel, "Panel3D4" + index);
    Panel3D4[k]->setMinimumWidth(48);
    // Five lamps to a row, each with its label in the next column: lamp 7 sits in row 1, columns 4
    // and 5.
    outputs->addWidget(Shape1[k], k / 5, 2 * (k % 5));
    outputs->addWidget(Panel3D4[k], k / 5, 2 * (k % 5) + 1);
  }
  top->addLayout(outputs);

  auto* fileRow = new QHBoxLayout;
  Panel3D2[1] = control(new QLabel, "Panel3D2(1)");
  Panel3D5 = control(new QLineEdit, "Panel3D5");
  Panel3D5->setReadOnly(true);
  Panel3D5->setMinimumWidth(260);
  fileRow->addWidget(Panel3D2[1]);
  fileRow->addWidget(Panel3D5, 1);
  top->addLayout(fileRow);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Created from index 1 down to 0, so button 0, which closes the window, sits rightmost.
  for (int i = 1; i >= 0; --i) {
    Command3D1[i] = control(new QPushButton, IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    buttons->addWidget(Command3D1[i]);
  }
  top->addLayout(buttons);
}

ProgramTestState& prgtest_frm::state() { return app().state<ProgramTestState>(); }

std::string prgtest_frm::entry(int index) { return CommandEntry(state().ProgramTestCommands, index); }

// Sends the entry's data number followed by `data`. The reply is copied out only when the exchange
// returned one.
bool prgtest_frm::send(int entryIndex, const std::string& data, int length, std::string* reply) {
  const std::string e = entry(entryIndex);
  std::optional<std::string> r = Exchange(app(), CommandCode(e), DataNumber(e) + data, length);
  if (r && reply) *reply = *r;
  return r.has_value();
}

void prgtest_frm::ClearOutputLamps() {
  for (OutputLamp* lamp : Shape1) lamp->setLit(false);
}

void prgtest_frm::rebuildTexts() {
  SimulatedInputText1 = Hex8(SimulatedInputWord1);
  SimulatedInputText2 = Hex8(SimulatedInputWord2);
}

void prgtest_frm::Form_Load() {
  ProgramTestState& s = state();
  InitChildForm(app(), this);
  // PollStarted stays 0 until the first tick, so check boxes changed during the load or the entry
  // leave the words as they are.
  PollStarted = 0;
  AmplifierVariant = 0;
  TestModeBusy = 0;
  ClearOutputLamps();
  // Every use of app().menus and app().windows checks for null first.
  if (app().menus) app().menus->setTopMenuEnabled(kTestOperationMenu, false);

  CaptionReader captions(app());
  setCaption(captions.seek("5201"));
  Panel3D1->setText(Ui(captions.next()));
  Panel3D2[0]->setText(Ui(captions.next()));
  Panel3D2[1]->setText(Ui(captions.next()));
  Command3D1[1]->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.seek("0003")));

  // One line per device, in device order. A bit number that is not a number or lies outside 0..30
  // throws from DeviceBit and ends the load.
  LineReader inputs(app().filePath("difs100.dat"));
  for (int d = 0; d < kInputDevices; ++d) {
    const std::string line = inputs.next();
    Check3D1[d]->setText(Ui(MidText(line, 1, 3)));
    s.InputDeviceBits[d] = DeviceBit(line);
  }
  LineReader outputs(app().filePath("dofs100.dat"));
  for (int k = 0; k < kOutputLamps; ++k) {
    const std::string line = outputs.next();
    Panel3D4[k]->setText(Ui(MidText(line, 1, 4)));
    s.OutputDeviceBits[k] = DeviceBit(line);
  }
  Panel3D5->setText(QString::fromLocal8Bit(PointPrograms(app()).ProgramSetFileName.c_str()));
  s.ProgramTestCommands = CommandGroupLoad(app(), "50", 24);

  EntryCommFailed = 0;
  SimulatedInputText1.clear();
  SimulatedInputText2.clear();
  if (s.ProgramTestActive == 1) {
    // An exit that did not complete left the amplifier in the test: the poll goes on with
    // the words that were sent then.
    SimulatedInputWord1 = s.KeptWord1;
    SimulatedInputWord2 = s.KeptWord2;
    AmplifierVariant = s.KeptVariant;
    rebuildTexts();
    // Only the first word drives the boxes; the second is taken as it was kept.
    for (int d = 0; d < kInputDevices; ++d) Check3D1[d]->setChecked((SimulatedInputWord1 & Bit(s.InputDeviceBits[d])) != 0);
  }
  loaded_ = true;
}

void prgtest_frm::Form_Activate() {
  if (state().ProgramTestActive == 1) {
    // Still in the test: an exit that did not complete left it so.
    setHoldsAmplifier(true);
    Timer1->start(kPollMs);
    return;
  }
  // One window's entry at a time: behind another window's, this one waits its turn.
  TestModeGate::Enter(*this, [this] {
    entryStarted_ = true;
    bool entered = false;
    Trap(app(), [this, &entered] { entered = enterTestMode(); });
    if (!entered) closeForm();
    return state().ProgramTestActive == 1;
  });
}

bool prgtest_frm::enterTestMode() {
  ProgramTestState& s = state();
  std::string reply;
  if (!send(10, "", 9, &reply)) {
    EntryCommFailed = 1;
    return false;
  }
  // Character 5 of the reply must be '0'. Any other character is shown through ShowTestModeBusy,
  // and TestModeBusy makes Form_Unload skip the closing steps.
  if (reply.size() < 6 || reply[5] != '0') {
    ShowTestModeBusy(app(), reply.size() >= 6 ? reply.substr(5, 1) : std::string());
    TestModeBusy = 1;
    return false;
  }
  ShowMessage(app(), "0102", "", kStyleExclamationOk);

  std::optional<std::string> identification = Exchange(app(), "02", "70", 21);
  if (!identification) return false;
  const std::string variant = identification->size() >= 17 ? identification->substr(15, 2) : std::string();
  // Characters 15 and 16 of the identification choose the variant: "A1" gives 1, "A0" gives 2, and
  // anything else, a short reply included, gives 0.
  AmplifierVariant = variant == "A1" ? 1 : variant == "A0" ? 2 : 0;

  int length = 13;
  const std::string patternBit = ReadStatusBit(app(), CommandCode(entry(9)), DataNumber(entry(9)), length);
  if (patternBit.empty()) {
    EntryCommFailed = 1;
    return false;
  }
  // A pattern bit of "1" makes the first word 0x00000001 and checks box 0; any other reply makes
  // it 0.
  FirstPatternBit = patternBit == "1" ? 1 : 0;
  SimulatedInputText1 = FirstPatternBit ? "00000001" : "00000000";
  if (FirstPatternBit) Check3D1[0]->setChecked(true);
  length = 5;
  if (WritePatternBit(app(), CommandCode(entry(4)), DataNumber(entry(4)), length, FirstPatternBit).empty()) return false;
  SimulatedInputWord1 = static_cast<std::uint32_t>(FirstPatternBit);

  // This reply is not checked; only a missing one ends the entry. A reply whose data are no
  // hex digits ends it too, rather than being read as some word.
  app().link().SendRequest(CommandCode(entry(9)), DataNumber(entry(9)));
  length = 13;
  const std::string status = app().link().ReceiveReply(length);
  app().link().endExchange();
  std::optional<std::uint32_t> x = DataWord(status);
  if (status.empty() || !x) {
    EntryCommFailed = 1;
    return false;
  }

  // The second word always starts with bit 16 set. For each of devices 1 and 2 whose position (1
  // or 2) is set in the status word, its box is checked and its configured bit is added: with x =
  // 0x6 and device bits 5 and 6, the word becomes 0x00010060.
  SimulatedInputWord2 = 0x00010000;
  for (int d : {1, 2}) {
    if (!(*x & Bit(d))) continue;
    Check3D1[d]->setChecked(true);
    SimulatedInputWord2 |= Bit(s.InputDeviceBits[d]);
  }
  SimulatedInputText2 = Hex8(SimulatedInputWord2);
  if (!send(21, SimulatedInputText2, 5)) return false;
  if (AmplifierVariant == 0 && !Exchange(app(), "90", std::string("04") + ExecuteCode, 5)) return false;
  Check3D1[9]->setChecked(true);
  if (!send(0, ExecuteCode, 5)) return false;
  if (!Exchange(app(), "8B", "000005", 5)) return false;

  // Set only after every exchange of the entry has succeeded; any earlier return leaves it 0.
  s.ProgramTestActive = 1;
  Timer1->start(kPollMs);
  return true;
}

bool prgtest_frm::pollExchange(int entryIndex, const std::string& data, int length, std::string* reply) {
  std::string r;
  // A failed exchange closes the window. Only exchanges whose reply is wanted are also checked for
  // a new alarm.
  if (!send(entryIndex, data, length, &r)) {
    closeWindow();
    return false;
  }
  if (reply) {
    *reply = r;
    if (DetectAlarmOnset(app(), r)) {
      closeOnAlarm();
      return false;
    }
  }
  return true;
}

// A reported run-time failure closes the window; a failed exchange or a new alarm has closed
// it already inside pollExchange, so the step ends there as done.
void prgtest_frm::Timer1_Timer() {
  // Each tick sends, in order, the status read (checked for an alarm), both input words, and the
  // output read (also checked). It returns true even after a close, so pollTick ends the step.
  pollTick([this] {
    PollStarted = 1;
    std::string status, outputs;
    if (!pollExchange(9, "", 13, &status) || !pollExchange(4, SimulatedInputText1, 5) ||
        !pollExchange(21, SimulatedInputText2, 5) || !pollExchange(19, "", 13, &outputs))
      return true;
    // Output data that are not hex digits light no lamp.
    const std::uint32_t word = DataWord(outputs).value_or(0);
    const ProgramTestState& s = state();
    for (int k = 0; k < kOutputLamps; ++k) Shape1[k]->setLit((word & Bit(s.OutputDeviceBits[k])) != 0);
    return true;
  });
}

void prgtest_frm::closeMonitor() {
  if (!app().windows) return;
  if (auto* monitor = dynamic_cast<ChildForm*>(app().windows->findWindow("prgope3_frm"))) monitor->closeForm();
}

void prgtest_frm::closeOnAlarm() {
  Timer1->stop();
  closeMonitor();
  closeForm();
}

void prgtest_frm::Check3D1_Click(int device) {
  // Changes the words only once polling has begun; the next tick sends them.
  if (PollStarted == 1) UpdateSimulatedInputs(device);
}

// Checking a device sets its bit in the first word, and also in the second for devices 1, 2 and 9.
// For example, device 9 with bit 3 adds 0x8 to both words. Unchecking also clears the second
// word's bit for device 16.
void prgtest_frm::UpdateSimulatedInputs(int device) {
  const std::uint32_t b = Bit(state().InputDeviceBits[device]);
  if (Check3D1[device]->isChecked()) {
    SimulatedInputWord1 |= b;
    if (DrivesSecondWord(device)) SimulatedInputWord2 |= b;
  } else {
    SimulatedInputWord1 &= ~b;
    if (DrivesSecondWord(device) || device == 16) SimulatedInputWord2 &= ~b;
  }
  rebuildTexts();
}

void prgtest_frm::Command3D1_Click(int index) {
  if (index == 0) {
    closeMonitor();
    closeForm();
    return;
  }
  if (app().windows) app().windows->showWindow("prgope3_frm");
  // The monitor's own close button enables this button again.
  Command3D1[1]->setEnabled(false);
}

void prgtest_frm::SendReleaseCommand() {
  if (EntryCommFailed != 1) send(23, ExecuteCode, 5);
}

// A failed read stops the poll. The result is always 0.
int prgtest_frm::CheckInputWarnings() {
  std::optional<std::string> reply = Exchange(app(), "12", "20", 13);
  if (!reply) {
    Timer1->stop();
    return 0;
  }
  const std::uint32_t x = DataWord(*reply).value_or(0);
  // Each warning is followed by message "0106".
  auto warn = [this](const char* code) {
    ShowMessage(app(), code, "", kStyleExclamationOk);
    ShowMessage(app(), "0106", "", kStyleExclamationOk);
  };
  if ((x & Bit(16)) && !(SimulatedInputWord2 & Bit(16))) warn("0105");
  if ((x & Bit(0)) && (x & Bit(11))) warn("0103");
  else if ((x & Bit(0)) && !(x & Bit(17)) && (x & Bit(12))) warn("0104");
  return 0;
}

void prgtest_frm::ExitTestMode() {
  ProgramTestState& s = state();
  // After a failed entry no exchange is attempted, yet the test is still marked inactive. A failed
  // step on the way out returns early and leaves ProgramTestActive at 1, so the next load resumes
  // the test.
  if (EntryCommFailed != 1) {
    if (!send(5, ExecuteCode, 5) || !send(4, "00000000", 5) || !send(6, ExecuteCode, 5) ||
        !Exchange(app(), "8B", "000000", 5))
      return;
    if (AmplifierVariant == 0) {
      // This reply is not checked.
      app().link().SendRequest("90", std::string("14") + ExecuteCode);
      int length = 5;
      app().link().ReceiveReply(length);
      app().link().endExchange();
      if (!send(21, "00000000", 5)) return;
    }
  }
  s.ProgramTestActive = 0;
  SimulatedInputWord1 = SimulatedInputWord2 = 0;
}

bool prgtest_frm::closingSteps() {
  // Device 10's bit selects one of three ways out: the release command (unless the variant is 2),
  // clearing that bit in the first word, or restoring the first pattern bit alone.
  const std::uint32_t b = Bit(state().InputDeviceBits[10]);
  if ((SimulatedInputWord1 & b) && AmplifierVariant != 2) {
    SendReleaseCommand();
  } else if (SimulatedInputWord1 & b) {
    SimulatedInputWord1 &= ~b;
    if (!send(4, Hex8(SimulatedInputWord1), 5)) return false;
  } else if (!SimulatedInputText1.empty()) {
    // Only the first pattern bit stays on. Before the entry built the first word there is
    // nothing of it to restore.
    const bool first = (ParseHex(SimulatedInputText1).value_or(0) & 1) != 0;
    if (!send(4, first ? "00000001" : "00000000", 5)) return false;
  }
  CheckInputWarnings();
  ExitTestMode();
  return true;
}

void prgtest_frm::Form_Unload(bool&) {
  // The poll ends before the closing steps, so that none of its requests falls between them.
  Timer1->stop();
  if (app().menus) app().menus->setTopMenuEnabled(kTestOperationMenu, true);
  // A window whose entry never began has nothing to leave.
  if (!loaded_ || TestModeBusy == 1 || (!entryStarted_ && state().ProgramTestActive != 1)) return;
  loaded_ = false;
  Trap(app(), [this] { closingSteps(); });
  ProgramTestState& s = state();
  // After a full exit these are zeros; after an exit that stopped early they are the words that
  // Form_Load resumes.
  s.KeptWord1 = SimulatedInputWord1;
  s.KeptWord2 = SimulatedInputWord2;
  s.KeptVariant = AmplifierVariant;
}

}  // namespace tavrin
