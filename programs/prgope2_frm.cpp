#include "programs/prgope2_frm.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>

#include "core/app.h"
#include "core/texts.h"
#include "platform/cp932.h"
#include "platform/message_boxes.h"
#include "programs/point_compiler.h"
#include "programs/point_set_file.h"
#include "programs/point_store.h"
#include "programs/prgedit2_frm.h"
#include "programs/program_services.h"

namespace tavrin {

namespace {
constexpr int kWidthTwips = 6600;
constexpr int kHeightTwips = 4110;
constexpr int kHeightWithListTwips = 6300;

int Px(int twips) { return twips / kTwipsPerPixel; }

bool ProgramEmpty(const ProgramView& p) { return p.compiles && (p.words[0] == kStopWord || p.words[0] == 0); }

// The program number, then a step number of one or two digits ending in the same column.
std::string ProgramAndStep(int program, const std::string& step) {
  return std::to_string(program) + std::string(step.size() >= 2 ? 11 : 12, ' ') + step;
}
}  // namespace

std::string ErrorDifferenceLine(int program, const std::string& entry) {
  // The entry reads " 7:text": its line number stands where a step number stands.
  const std::string rest = entry.empty() ? entry : entry.substr(1);
  const std::size_t colon = std::min(rest.find(':'), rest.size());
  return ProgramAndStep(program, rest.substr(0, colon)) + rest.substr(colon);
}

std::string DifferenceLine(const InstructionTable& table, int program, int step, StepWord word) {
  const std::string number = std::to_string(step);
  return ProgramAndStep(program, number) + std::string(number.size() >= 2 ? 13 : 12, ' ') +
         StepListingText(table, word);
}

prgope2_frm::prgope2_frm(App& app) : ChildForm(app, "prgope2_frm"), transfer(app, ProgramMemoryTransfer::Variant::ProgramData) {
  auto place = [](QWidget* w, int x, int y, int width, int height) { w->setGeometry(Px(x), Px(y), Px(width), Px(height)); };
  const int rowTop[3] = {120, 570, 1110};
  for (int i = 0; i < 3; ++i) {
    Panel3D1[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
    place(Panel3D1[i], 120, rowTop[i] + 60, 1400, 300);
  }
  Panel3D2 = control(new QLineEdit(this), "Panel3D2");
  place(Panel3D2, 1560, 120, 4920, 330);
  Panel3D2->setReadOnly(true);
  // The open editors name the set this box names, also when the File menu puts a name back
  // after an open or save that failed.
  connect(Panel3D2, &QLineEdit::textChanged, this,
          [this](const QString& name) { ShowEditorFileName(this->app(), name.toLocal8Bit().toStdString()); });

  const int buttonX[5] = {1560, 3240, 3240, 4920, 4920};
  const int buttonY[5] = {570, 570, 1110, 570, 3000};
  for (int i = 0; i < 5; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    place(Command3D1[i], buttonX[i], buttonY[i], 1560, 420);
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
  }
  Combo1 = control(new QComboBox(this), "Combo1");
  place(Combo1, 1560, 1140, 1200, 360);
  Command3D2 = control(new QPushButton(this), "Command3D2");
  place(Command3D2, 4920, 1110, 1560, 420);
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });

  for (int i = 0; i < 2; ++i) {
    const std::string index = "(" + std::to_string(i) + ")";
    Panel3D7[i] = control(new QLabel(this), "Panel3D7" + index);
    place(Panel3D7[i], 1560, 1710 + 420 * i, 1600, 300);
    Panel3D6[i] = control(new QFrame(this), "Panel3D6" + index);
    Panel3D6[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    place(Panel3D6[i], 3240, 1680 + 420 * i, 900, 360);
    Text1[i] = control(new QLineEdit(Panel3D6[i]), "Text1" + index);
    Text1[i]->setReadOnly(true);
    Text1[i]->setAlignment(Qt::AlignRight);
    auto* layout = new QHBoxLayout(Panel3D6[i]);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(Text1[i]);
  }

  // The difference list lies below the buttons, uncovered when the window grows.
  const int headingX[3] = {120, 1560, 3240};
  for (int i = 0; i < 3; ++i) {
    Panel3D5[i] = control(new QLabel(this), IndexedName("Panel3D5", i));
    place(Panel3D5[i], headingX[i], 3660, 1600, 300);
  }
  List1 = control(new QListWidget(this), "List1");
  place(List1, 120, 3960, 6360, 2160);
  List1->hide();

  SetFormSizeTwips(this, kWidthTwips, kHeightTwips);
}

void prgope2_frm::Form_Load() {
  // A failure is shown, and the window stays open with what was done.
  Trap(app(), [this] { loadWindow(); });
}

void prgope2_frm::loadWindow() {
  PointProgramState& s = PointPrograms(app());
  InitChildForm(app(), this);
  ResetProgramStore(app());
  DifferenceListShown = 0;
  CapacityShown = 0;
  transfer.commands = LoadProgramWindowCommands(app());
  transfer.onDamagedMemory = [this] {
    addReferenceEntry();
    ShowEditor(app(), kCombinedListing);
  };

  CaptionReader captions(app());
  setCaption(captions.seek("5000"));
  for (QLabel* label : Panel3D1) label->setText(Ui(captions.next()));
  for (int i = 0; i < 4; ++i) Command3D1[i]->setText(Ui(captions.next()));
  for (QLabel* label : Panel3D5) label->setText(Ui(captions.next()));
  for (QLabel* label : Panel3D7) label->setText(Ui(captions.next()));
  Command3D1[4]->setText(Ui(captions.seek("0003")));

  Command3D2->hide();
  showCapacity(false);

  s.ProgramEditorFlags.fill(0);
  for (auto& list : s.ErrorLists) list.clear();
  for (int n = 1; n <= kProgramCount; ++n) Combo1->addItem(" " + QString::number(n));

  InitInstructionTable(app());
  s.CheckArgumentRanges = 0;
  Combo1->setCurrentIndex(0);
  s.ProgramsEdited = 0;
  app().core.CurrentFileName.clear();
}

void prgope2_frm::Form_Activate() {
  EnableFileMenu(app(), 1);
  EnableHelpMenu(app(), 0);
}

void prgope2_frm::Form_Deactivate() {
  EnableFileMenu(app(), 0);
  EnableHelpMenu(app(), 1);
}

void prgope2_frm::Form_Unload(bool& cancel) {
  int answer = 0;
  Trap(app(), [&] { answer = AskSaveProgramEdits(app()); });
  if (answer == kButtonCancel) {
    cancel = true;
    return;
  }
  CloseAllEditors(app());
  EnableFileMenu(app(), 0);
  EnableHelpMenu(app(), 1);
}

void prgope2_frm::Command3D1_Click(int index) {
  QScopedValueRollback<bool> transferring(transferring_, transferring_ || index == 0 || index == 1 || index == 3);
  switch (index) {
    case 0: {
      // The read replaces every program: edits not yet written or saved are offered for
      // saving first, as File > Open does, and Cancel keeps them and reads nothing.
      const int answer = askBeforeReplacing();
      if (answer != kButtonYes && answer != kButtonNo) return;
      if (answer == kButtonYes) nameSavedSet();
      BusyPointer busy(app());
      transfer.CompareMode = 0;
      Trap(app(), [this] { transfer.ReadAllPrograms(); });
      setFocus();
      return;
    }
    case 1:
      Trap(app(), [this] { transfer.StartWriteAll(); });
      setFocus();
      return;
    case 2:
      // Without a selected entry there is nothing to edit.
      if (Combo1->currentIndex() >= 0) ShowEditor(app(), Combo1->currentIndex());
      return;
    case 3: {
      BusyPointer busy(app());
      if (DifferenceListShown == 1) {
        List1->clear();
        List1->hide();
        SetFormSizeTwips(this, kWidthTwips, kHeightTwips);
        DifferenceListShown = 0;
        return;
      }
      transfer.CompareMode = -1;
      Trap(app(), [this] { ShowProgramList(); });
      return;
    }
    case 4: closeForm(); return;
    default: return;
  }
}

void prgope2_frm::ShowProgramList() {
  PointProgramState& s = PointPrograms(app());
  // The programs as the editors show them, taken before the read fills the work copies.
  std::array<ProgramView, kProgramCount> shown;
  for (int n = 0; n < kProgramCount; ++n) shown[n] = ShownProgram(app(), n);
  bool allEmpty = true;
  for (const ProgramView& p : shown) allEmpty = allEmpty && ProgramEmpty(p);
  if (allEmpty) {
    ShowMessage(app(), "0011", "", kStyleExclamationOk);
    return;
  }
  transfer.CompareMode = -1;
  transfer.ReadAllPrograms();
  if (transfer.CommError == 1 || transfer.NoProgramsStored == 1 || transfer.ChecksumMismatch == 1) return;

  bool added = false;
  auto add = [&](const std::string& line) {
    List1->addItem(Ui(line));
    List1->show();
    SetFormSizeTwips(this, kWidthTwips, kHeightWithListTwips);
    DifferenceListShown = 1;
    added = true;
  };
  for (int n = 0; n < kProgramCount; ++n) {
    const ProgramView& p = shown[n];
    // A text that does not compile holds no program the amplifier could hold: it differs, and
    // its errors say where.
    if (!p.compiles) {
      if (p.errors.empty()) add(std::to_string(n + 1));
      for (const std::string& entry : p.errors) add(ErrorDifferenceLine(n + 1, entry));
      continue;
    }
    const ProgramRecord& amplifier = s.ProgramStore[n];
    for (int step = 1; step <= kProgramWords; ++step) {
      const StepWord word = p.words[step - 1];
      if (word != amplifier.WorkWords[step - 1]) add(DifferenceLine(s.Instructions, n + 1, step, word));
      if (word == kStopWord) break;
    }
  }
  if (!added) ShowMessage(app(), "0091", "", kStyleExclamationOk);
}

void prgope2_frm::showCapacity(bool show) {
  for (int i = 0; i < 2; ++i) {
    Panel3D7[i]->setVisible(show);
    Panel3D6[i]->setVisible(show);
    Text1[i]->setVisible(show);
  }
}

void prgope2_frm::Command3D2_Click() {
  if (CapacityShown == 0) {
    const int used = WordsInUse(app());
    showCapacity(true);
    Text1[0]->setText(QString::number(used));
    Text1[1]->setText(QString::number(kProgramWords - used));
    CapacityShown = 1;
  } else {
    showCapacity(false);
    CapacityShown = 0;
  }
}

void prgope2_frm::showCapacityButton() {
  Command3D2->show();
  try {
    Command3D2->setText(Ui(DisplayText(app(), "5211")));
  } catch (const std::exception&) {
    // The button keeps its caption when the display texts cannot be read now.
  }
}

void prgope2_frm::addReferenceEntry() {
  if (Combo1->count() <= kProgramCount) Combo1->addItem("ref.");
}

void prgope2_frm::openFileRoutine() {
  // A read, write or comparison under way (inside one of its boxes) works on the programs in
  // memory as they were when it began: a set opened meanwhile would be written or compared
  // in their place.
  if (transferring_) return;
  // The file replaces every program: edits not yet written or saved are offered for saving
  // first, as on closing, and Cancel keeps them and the window as they were.
  const int answer = askBeforeReplacing();
  if (answer != kButtonYes && answer != kButtonNo) return;
  LoadProgramSetFile(app());
  // Saved on the way and kept by a file that did not load, the programs are the saved
  // file's: the window names that file, not the one it named before.
  if (answer == kButtonYes && !app().core.OpenChangedWindow) {
    nameSavedSet();
    NoteOpenChangedWindow(app());
  }
}

int prgope2_frm::askBeforeReplacing() {
  // Only a save or a No lets the programs go: a Cancel, a failed save, a Save As dialog that
  // chose no file or a question that could not be asked keeps them.
  int answer = kButtonCancel;
  Trap(app(), [&] { answer = AskSaveBeforeReplacing(app()); });
  return answer;
}

void prgope2_frm::nameSavedSet() {
  Panel3D2->setText(QString::fromLocal8Bit(PointPrograms(app()).ProgramSetFileName.c_str()));
}

void prgope2_frm::saveFileRoutine() { SaveProgramSetFile(app()); }

void prgope2_frm::printRoutine() { PrintProgramSet(app(), ToCp932(Panel3D2->text())); }

}  // namespace tavrin
