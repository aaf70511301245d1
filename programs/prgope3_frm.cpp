#include "programs/prgope3_frm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "programs/point_compiler.h"
#include "programs/point_store.h"
#include "programs/prgedit2_frm.h"
#include "programs/prgope2_frm.h"
#include "programs/prgtest_frm.h"
#include "programs/program_services.h"

namespace tavrin {

namespace {

// The text of a display key found after another key, reading on from there.
std::string CaptionAfter(const App& app, const std::string& first, const std::string& key, std::string& firstText) {
  LineReader lines(app.filePath("dispchr.dat"));
  std::string line;
  do line = lines.next();
  while (line.compare(0, 4, first) != 0);
  firstText = TextFromColumn6(line);
  do line = lines.next();
  while (line.compare(0, 4, key) != 0);
  return TextFromColumn6(line);
}

}  // namespace

prgope3_frm::prgope3_frm(App& app) : ExchangeForm(app, "prgope3_frm", HelpRule::Untouched, 50), transfer(app, ProgramMemoryTransfer::Variant::Monitor) {
  auto* top = new QVBoxLayout(this);
  auto* header = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    Panel3D1[i] = control(new QLabel, IndexedName("Panel3D1", i));
    header->addWidget(Panel3D1[i]);
  }
  Panel3D1[1]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel3D1[1]->setMinimumWidth(40);
  Panel3D1[1]->setAlignment(Qt::AlignCenter);
  header->addStretch();
  top->addLayout(header);
  List1 = control(new QListWidget, "List1");
  List1->setMinimumSize(260, 240);
  top->addWidget(List1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Command3D1 = control(new QPushButton, "Command3D1");
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  buttons->addWidget(Command3D1);
  top->addLayout(buttons);
  setWindowTitle("Program");
}

void prgope3_frm::Form_Load() {
  CenterForm(app(), this);
  InitInstructionTable(app());
  std::string closeText;
  const std::string programText = CaptionAfter(app(), "0003", "5008", closeText);
  Command3D1->setText(Ui(closeText));
  Panel3D1[0]->setText(Ui(programText));
  transfer.commands.ReadWordCommand = CommandCode(CommandSingleKeyLoad(app(), "5601"));
  MonitorCommands = CommandGroupLoad(app(), "57", 24);
  // The listing opens once this activation has ended: windows shown from inside it would
  // hand the activation back to the monitor, and every activation reads the memory again.
  transfer.onDamagedMemory = [&app = app()] {
    // The window manager lives no longer than the application state the listing needs.
    auto* context = dynamic_cast<QObject*>(app.windows);
    if (!context) return;
    QTimer::singleShot(0, context, [&app] {
      if (!app.windows) return;
      auto* data = dynamic_cast<prgope2_frm*>(app.windows->findWindow("prgope2_frm"));
      if (!data) data = dynamic_cast<prgope2_frm*>(app.windows->showWindow("prgope2_frm"));
      if (data) data->addReferenceEntry();
      ShowEditor(app, kCombinedListing);
    });
  };
}

std::string prgope3_frm::entry(int index) const { return CommandEntry(MonitorCommands, index); }

std::optional<int> prgope3_frm::GetSelectedProgramNo() {
  std::optional<std::string> reply = Exchange(app(), CommandCode(entry(9)), DataNumber(entry(9)), 13);
  if (!reply) return std::nullopt;
  return static_cast<int>((ReplyWord(*reply) & 0x00380000) >> 19);
}

void prgope3_frm::Form_Activate() {
  Trap(app(), [this] {
    List1->clear();
    CurrentStepLine = -1;
    transfer.NoProgramsStored = 0;
    std::optional<int> n = GetSelectedProgramNo();
    if (!n) {
      closeForm();
      return;
    }
    Panel3D1[1]->setText(QString::number(*n + 1));
    // Programs that the user has edited and not yet written or saved are not replaced by
    // what the amplifier holds: the read only looks, also at a damaged memory, and the
    // listing comes from the words it read, which are what the amplifier runs.
    const bool edited = AnyProgramEdited(app());
    transfer.CompareMode = edited ? -1 : 0;
    transfer.ReadAllPrograms();
    if (transfer.NoProgramsStored == 1) {
      ShowMessage(app(), "0092", "", kStyleInformationOk);
      closeBoth();
      return;
    }
    PointProgramState& s = PointPrograms(app());
    const ProgramRecord& program = s.ProgramStore[*n];
    // After a failed read the applied words are the last the monitor knows of the amplifier;
    // with the programs edited they are the user's, and nothing is listed.
    if (!edited || transfer.WordsRead == 1) {
      for (StepWord word : edited ? program.WorkWords : program.Words) {
        List1->addItem(Ui(StepListingText(s.Instructions, word)));
        if (word == kStopWord) break;
      }
    }
    Timer1->start(50);
  });
}

void prgope3_frm::closeBoth() {
  closeWindow();
  if (app().windows)
    if (auto* test = dynamic_cast<ChildForm*>(app().windows->findWindow("prgtest_frm"))) test->closeForm();
}

// A poll that does not succeed stops Timer1; a failed status read also closes the window, a
// new alarm closes it with the program test.
void prgope3_frm::Timer1_Timer() {
  if (!tickAllowed()) return;
  const bool ok = runStep([this] {
    std::optional<std::string> status = Exchange(app(), CommandCode(entry(10)), DataNumber(entry(10)), 9);
    if (!status) {
      closeWindow();
      return false;
    }
    if (DetectAlarmOnset(app(), *status)) {
      closeBoth();
      return false;
    }
    std::optional<std::string> step = Exchange(app(), CommandCode(entry(22)), DataNumber(entry(22)), 13);
    if (!step) return false;
    CurrentStepReply = *step;
    if (DetectAlarmOnset(app(), *step)) {
      closeBoth();
      return false;
    }
    unselectCurrentLine();
    ShowCurrentStep();
    return true;
  });
  if (!ok) Timer1->stop();
}

void prgope3_frm::unselectCurrentLine() {
  if (QListWidgetItem* item = List1->item(CurrentStepLine)) item->setSelected(false);
}

void prgope3_frm::ShowCurrentStep() {
  if (List1->count() == 0) return;
  std::optional<std::uint64_t> step = ParseHex(CurrentStepReply.substr(2, 8));
  // A step that is no line of the listing selects nothing; the poll goes on.
  CurrentStepLine = step && *step < static_cast<std::uint64_t>(List1->count()) ? static_cast<int>(*step) : -1;
  if (CurrentStepLine >= 0) List1->setCurrentRow(CurrentStepLine);
  else List1->clearSelection();
  // The poll sends nothing more after this: a close of the window need not wait for another
  // window's handler that runs in here.
  ProcessEventsOfRun(this);
}

void prgope3_frm::Command3D1_Click() {
  unselectCurrentLine();
  List1->clear();
  if (app().windows)
    if (auto* test = dynamic_cast<prgtest_frm*>(app().windows->findWindow("prgtest_frm"))) test->Command3D1[1]->setEnabled(true);
  closeForm();
}

}  // namespace tavrin
