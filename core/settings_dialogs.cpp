/*
 * Provides three connection dialogs and the file helpers they share. Each dialog builds its
 * widgets in the constructor. Form_Load then fills them from caption texts, from list files read
 * as fixed records, and from stored values, and throws RuntimeFailure when a stored value lies
 * outside its list. DialogButtons sends both button clicks to Command3D1_Click with the button
 * index. The system dialog writes sysfix.dat through WriteSettingRecords, the station dialog
 * writes stafix.dat and updates the running state at once, and the class dialog sets only the
 * class letter and a ClassSelection result.
 */
#include "core/settings_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/helpers.h"
#include "core/main_caption.h"
#include "core/texts.h"
#include "platform/atomic_save.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

// Records are numbered from 1. Each text is the first textLength bytes of its record, so a 16-byte
// kind record gives a 14-byte name.
std::vector<std::string> ReadListTexts(const App& app, const std::string& file, int recordLength, int textLength) {
  RecordFile list(app.filePath(file), recordLength);
  std::vector<std::string> texts;
  for (int n = 1; n <= list.recordCount(); ++n) texts.push_back(list.read(n).substr(0, textLength));
  return texts;
}

void WriteSettingRecords(const std::string& path, const std::vector<std::pair<int, int>>& recordValues) {
  std::string bytes = ReadWholeFile(path);
  for (const auto& [record, value] : recordValues) {
    // Every value is checked before AtomicSave, so a value outside 0..99 throws before the file is
    // replaced.
    if (value < 0 || value > 99) throw RuntimeFailure(kOverflow, "setting out of range");
    // Record n starts at byte (n-1)*4. Record 3 starts at offset 8, with its digits at 8..9 and
    // its line end at 10..11.
    std::size_t offset = static_cast<std::size_t>(record - 1) * 4;
    // A file too short for the record is padded with spaces and given CRLF at the end of that
    // record only; any records skipped in between stay as spaces.
    if (bytes.size() < offset + 4) bytes.resize(offset + 4, ' '), bytes.replace(offset + 2, 2, "\r\n");
    char digits[3];
    // %02d turns 7 into "07"; replace copies those two characters and not the NUL.
    std::snprintf(digits, sizeof digits, "%02d", value);
    bytes.replace(offset, 2, digits);
  }
  AtomicSave(path, bytes);
}

namespace {
// Indexed by the class number 0..3.
const char* kClassLetters[] = {"N", "B", "M", "S"};

// The two buttons of a settings dialog in a row on the right: OK (or set) and Cancel (or
// close). Escape presses the second, as it cancels any dialog of the desktop.
QHBoxLayout* DialogButtons(QWidget* dialog, std::array<QPushButton*, 2>& Command3D1,
                           const std::function<void(int)>& clicked) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = new QPushButton(dialog);
    Command3D1[i]->setObjectName(QString::fromStdString(IndexedName("Command3D1", i)));
    row->addWidget(Command3D1[i]);
    QObject::connect(Command3D1[i], &QPushButton::clicked, dialog, [clicked, i] { clicked(i); });
  }
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
  // The shortcut fires only while focus is inside this dialog.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  QPushButton* cancel = Command3D1[1];
  // Clicking the cancel button reaches the same handler with index 1.
  QObject::connect(escape, &QShortcut::activated, cancel, [cancel] { cancel->click(); });
  return row;
}
}  // namespace

// ---------------------------------------------------------------- sysset_frm

sysset_frm::sysset_frm(App& app) : ChildForm(app, "sysset_frm") {
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) Panel3D1[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
  for (int i = 0; i < 3; ++i) {
    // Only the listed entries can be chosen, so no setting outside the lists can be stored.
    Combo1[i] = control(new QComboBox(this), IndexedName("Combo1", i));
    Combo1[i]->setEditable(false);
    grid->addWidget(Panel3D1[i], i, 0);
    grid->addWidget(Combo1[i], i, 1);
  }
  Frame3D1 = control(new QGroupBox(this), "Frame3D1");
  auto* options = new QHBoxLayout(Frame3D1);
  for (int i = 0; i < 4; ++i) {
    Option3D1[i] = control(new QRadioButton(Frame3D1), IndexedName("Option3D1", i));
    options->addWidget(Option3D1[i]);
  }
  grid->addWidget(Panel3D1[3], 3, 0);
  grid->addWidget(Frame3D1, 3, 1);
  auto* buttons = DialogButtons(this, Command3D1, [this](int i) { Command3D1_Click(i); });
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addLayout(buttons);
  // Form_Load blocks this signal while it fills the list and calls kindChanged itself.
  connect(Combo1[0], &QComboBox::currentIndexChanged, this, [this](int position) { kindChanged(position); });
}

void sysset_frm::Form_Load() {
  InitChildForm(app(), this);
  LineReader sysfix(app().filePath("sysfix.dat"));
  // sysfix.dat lines in order: kind (1-based), baud (1-based), port (0-based), class (0..3), as
  // the range checks below require.
  int storedKind = DecimalValue16(sysfix.next());
  int storedBaud = DecimalValue16(sysfix.next());
  int storedPort = DecimalValue16(sysfix.next());
  StoredClass = DecimalValue16(sysfix.next());

  CaptionReader captions(app());
  setCaption(captions.seek("0101"));
  for (auto* label : Panel3D1) label->setText(Ui(captions.next()));
  Frame3D1->setTitle(Ui(captions.next()));
  for (auto* option : Option3D1) option->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));

  KindNames.clear();
  // The added space is dropped again, because only the first 14 bytes reach the combo box.
  for (const auto& name : ReadListTexts(app(), "kindsdsp.dat", 16, 14)) KindNames.push_back(name + " ");
  // The blocker lasts until Form_Load returns, so setting the current index emits no
  // currentIndexChanged.
  QSignalBlocker block(Combo1[0]);
  for (const auto& name : KindNames) Combo1[0]->addItem(Ui(name.substr(0, 14)));
  if (storedKind < 1 || storedKind > static_cast<int>(KindNames.size()))
    throw RuntimeFailure(kSubscriptOutOfRange, "stored model kind outside the list");
  Combo1[0]->setCurrentIndex(storedKind - 1);
  kindChanged(storedKind - 1);
  // The stored class is checked and preselected only when the stored kind offers a class;
  // otherwise any StoredClass value is accepted.
  if (KindProfile(storedKind).offersClass()) {
    if (StoredClass < 0 || StoredClass > 3) throw RuntimeFailure(kNoControlElement, "stored class outside the options");
    Option3D1[StoredClass]->setChecked(true);
  }

  BaudNames = ReadListTexts(app(), "bolatdsp.dat", 7, 5);
  for (const auto& b : BaudNames) Combo1[1]->addItem(Ui(b));
  PortNames = ReadListTexts(app(), "portdsp.dat", 6, 4);
  for (const auto& p : PortNames) Combo1[2]->addItem(Ui(p));
  // Baud is 1-based and port 0-based, matching what Command3D1_Click writes back.
  if (storedBaud < 1 || storedBaud > static_cast<int>(BaudNames.size()) || storedPort < 0 ||
      storedPort >= static_cast<int>(PortNames.size()))
    throw RuntimeFailure(kSubscriptOutOfRange, "stored setting outside the list");
  Combo1[1]->setCurrentIndex(storedBaud - 1);
  Combo1[2]->setCurrentIndex(storedPort);

  // The running class is taken from the file here, when the dialog opens; confirming the dialog
  // does not change it.
  if (KindProfile(storedKind).offersClass() && StoredClass >= 0 && StoredClass <= 3) {
    app().core.ClassIndex = StoredClass;
    app().core.ClassLetter = kClassLetters[StoredClass];
  }
}

void sysset_frm::kindChanged(int position) {
  // Positions 0..2, the first three kinds, enable the class options. Any other position disables
  // them, including -1 for an empty list.
  ClassOptionsEnabled = position >= 0 && position <= 2 ? 1 : 0;
  EnableClassOptions(ClassOptionsEnabled);
}

void sysset_frm::EnableClassOptions(int on) {
  Frame3D1->setEnabled(on != 0);
  for (auto* option : Option3D1) option->setEnabled(on != 0);
  // Exclusive radio buttons cannot all be cleared directly.
  for (auto* option : Option3D1) option->setAutoExclusive(false);
  // When the options are on, only the stored class is checked, so switching kinds brings back the
  // file's class rather than the last click.
  for (int i = 0; i < 4; ++i) Option3D1[i]->setChecked(on != 0 && i == StoredClass);
  for (auto* option : Option3D1) option->setAutoExclusive(true);
}

void sysset_frm::Command3D1_Click(int index) {
  if (index == 0) {
    Trap(app(), [this] {
      std::vector<std::pair<int, int>> records = {
          {1, Combo1[0]->currentIndex() + 1}, {2, Combo1[1]->currentIndex() + 1}, {3, Combo1[2]->currentIndex()}};
      if (ClassOptionsEnabled == 1) {
        int selected = -1;
        for (int i = 0; i < 4; ++i)
          if (Option3D1[i]->isChecked()) selected = i;
        // With no option checked, record 4 keeps the value the file already has.
        if (selected >= 0) records.push_back({4, selected});
      }
      WriteSettingRecords(app().filePath("sysfix.dat"), records);
    });
  }
  // OK closes the dialog whether or not the write succeeded.
  closeForm();
}

// ---------------------------------------------------------------- staset_frm

staset_frm::staset_frm(App& app) : ChildForm(app, "staset_frm") {
  Panel3D1 = control(new QLabel(this), "Panel3D1(1)");
  Combo1 = control(new QComboBox(this), "Combo1(1)");
  Combo1->setEditable(false);
  auto* row = new QHBoxLayout;
  row->addWidget(Panel3D1);
  row->addWidget(Combo1);
  auto* buttons = DialogButtons(this, Command3D1, [this](int i) { Command3D1_Click(i); });
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(row);
  outer->addLayout(buttons);
}

void staset_frm::Form_Load() {
  InitChildForm(app(), this);
  LineReader stafix(app().filePath("stafix.dat"));
  int stored = DecimalValue16(stafix.next());
  CaptionReader captions(app());
  setCaption(captions.seek("4401"));
  Panel3D1->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.next()));
  Command3D1[1]->setText(Ui(captions.seek("0003")));
  StationNames = ReadListTexts(app(), "stadisp.dat", 4, 2);
  for (const auto& s : StationNames) Combo1->addItem(Ui(s));
  if (stored < 0 || stored >= static_cast<int>(StationNames.size()))
    throw RuntimeFailure(kSubscriptOutOfRange, "stored station outside the list");
  Combo1->setCurrentIndex(stored);
  // A new station would take the end of a run away from the amplifier it began on.
  AmplifierHolds& holds = app().state<AmplifierHolds>();
  // OK is disabled while any amplifier hold exists, and the changed signal keeps it in step
  // afterwards.
  Command3D1[0]->setEnabled(!holds.any());
  connect(&holds, &AmplifierHolds::changed, this, [this](bool held) { Command3D1[0]->setEnabled(!held); });
}

void staset_frm::Command3D1_Click(int index) {
  if (index == 1) {
    closeForm();
    return;
  }
  // Checked again here because holds can change between enabling the button and the click.
  if (app().state<AmplifierHolds>().any()) return;
  bool ok = Trap(app(), [this] {
    int station = Combo1->currentIndex();
    WriteSettingRecords(app().filePath("stafix.dat"), {{1, station}});
    // The station takes effect at once. Resetting AlarmSeen lets the next alarm reply from the new
    // station be announced again, and the main caption is refreshed.
    app().core.StationNumber = station;
    app().alarm.AlarmSeen = 0;
    UpdateMainCaption(app());
  });
  // After a successful set the dialog stays open; it closes only when the set failed or on the
  // second button.
  if (!ok) closeForm();
}

// ---------------------------------------------------------------- selectcls_frm

selectcls_frm::selectcls_frm(App& app) : ChildForm(app, "selectcls_frm") {
  Frame3D1 = control(new QGroupBox(this), "Frame3D1");
  auto* options = new QVBoxLayout(Frame3D1);
  for (int i = 0; i < 4; ++i) {
    Option3D1[i] = control(new QRadioButton(Frame3D1), IndexedName("Option3D1", i));
    options->addWidget(Option3D1[i]);
  }
  auto* buttons = DialogButtons(this, Command3D1, [this](int i) { Command3D1_Click(i); });
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Frame3D1);
  outer->addLayout(buttons);
}

void selectcls_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("4901"));
  Frame3D1->setTitle(Ui(captions.next()));
  for (auto* option : Option3D1) option->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));
  // The first class is preselected, so OK gives "N" unless another option is chosen.
  Option3D1[0]->setChecked(true);
}

void selectcls_frm::Command3D1_Click(int index) {
  auto& result = app().state<ClassSelection>();
  if (index == 0) {
    for (int i = 0; i < 4; ++i)
      if (Option3D1[i]->isChecked()) app().core.ClassLetter = kClassLetters[i];
    result.ClassSelectCancel = 0;
  } else {
    result.ClassSelectCancel = 1;
  }
  closeForm();
}

void selectcls_frm::Form_Unload(bool&) {
  // A dialog whose load failed reports cancelled.
  if (LoadFailed) app().state<ClassSelection>().ClassSelectCancel = 1;
}

}  // namespace tavrin
