/*
 * Builds the alarm-time data window. Form_Load reads the captions and three entries of command
 * group "1101". The read button fetches the item count, then each row's name and unit from the
 * monitor item records, then each row's value. names_, values_ and units_ hold what the rows show,
 * in code page 932, and feed saving and printing; loading a file writes them through setRow.
 * AlarmWindowActive stays 1 from loading to unloading, and the File menu is enabled only while the
 * window is active.
 */
#include "monitoring/alarmdsp_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "monitoring/monitor_items.h"
#include "monitoring/status_value.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/ui_seams.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
constexpr int kRecordLength = 55;
// 3 + 35 + 9 + 6 = 53 bytes of fields plus CR LF make the 55-byte record; the load offsets 3, 38
// and 47 follow from the same widths.
constexpr int kNameWidth = 35, kValueWidth = 9, kUnitWidth = 6, kNoWidth = 3;

}  // namespace

alarmdsp_frm::alarmdsp_frm(App& app) : ChildForm(app, "alarmdsp_frm") {
  auto* top = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  Label5 = control(new QLabel, "Label5(0)");
  Text1 = control(new QLineEdit, "Text1");
  Text1->setMinimumWidth(360);
  fileRow->addWidget(Label5);
  fileRow->addWidget(Text1, 1);
  top->addLayout(fileRow);

  auto* grid = new QGridLayout;
  for (int i = 0; i < 2; ++i) {
    Label4[i] = control(new QLabel, IndexedName("Label4", i));
    grid->addWidget(Label4[i], 0, i);
  }
  for (int r = 0; r < kRows; ++r) {
    const std::string index = "(" + std::to_string(r) + ")";
    Label1[r] = control(new QLabel, "Label1" + index);
    Label2[r] = control(new QLabel, "Label2" + index);
    Label3[r] = control(new QLabel, "Label3" + index);
    Label1[r]->setMinimumWidth(240);
    Label2[r]->setMinimumWidth(90);
    Label2[r]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    AlignAsNumber(Label2[r]);
    Label3[r]->setMinimumWidth(50);
    grid->addWidget(Label1[r], r + 1, 0);
    grid->addWidget(Label2[r], r + 1, 1);
    grid->addWidget(Label3[r], r + 1, 2);
  }
  top->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 3; ++i) {
    Command1[i] = control(new QPushButton, IndexedName("Command1", i));
    connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    buttons->addWidget(Command1[i]);
  }
  top->addLayout(buttons);
}

void alarmdsp_frm::Form_Load() {
  InitChildForm(app(), this);
  // From its loading until it closes this window keeps the reply check from announcing an
  // alarm itself.
  app().alarm.AlarmWindowActive = 1;

  CaptionReader captions(app());
  setCaption(captions.seek("1101"));
  label5Caption_ = captions.next();
  Label5->setText(Ui(label5Caption_));
  for (QLabel* heading : Label4) heading->setText(Ui(captions.next()));
  Command1[0]->setText(Ui(captions.next()));
  Command1[1]->setText(Ui(captions.next()));
  // The close button takes the shared "0003" caption, not the next one of the group.
  Command1[2]->setText(Ui(captions.seek("0003")));

  // The count entry, then the values and memory entries of the two records after it.
  FormCommands entries = CommandFixedCountLoad(app(), "1101", 3);
  countEntry_ = entries[0];
  valuesEntry_ = entries[1];
  memoryEntry_ = entries[2];

  // Only classic kinds get the button that opens almgraph_frm.
  if (!app().kind().isClassic()) Command1[1]->setEnabled(false);
}

void alarmdsp_frm::Form_Activate() { EnableFileMenu(app(), 1); }

void alarmdsp_frm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void alarmdsp_frm::Form_Unload(bool&) {
  EnableFileMenu(app(), 0);
  app().alarm.AlarmWindowActive = 0;
}

void alarmdsp_frm::Command1_Click(int index) {
  switch (index) {
    case 0: ReadAlarmTimeData(); break;
    case 1:
      if (app().windows) app().windows->showWindow("almgraph_frm");
      break;
    case 2: closeForm(); break;
  }
}

void alarmdsp_frm::setRow(int row, const std::string* name, const std::string* value, const std::string* unit) {
  // A bad row is a run-time failure, not a silent skip, so a caller that overruns 16 rows stops
  // there.
  if (row < 0 || row >= kRows) throw RuntimeFailure(kNoControlElement, "alarm-time row " + std::to_string(row));
  // A null pointer leaves that column as it is; a given text is stored first and then shown.
  if (name) Label1[row]->setText(Ui(names_[row] = *name));
  if (value) Label2[row]->setText(Ui(values_[row] = *value));
  if (unit) Label3[row]->setText(Ui(units_[row] = *unit));
}

std::string alarmdsp_frm::ReadMemoryDigit(const std::string& address, int position) {
  return tavrin::ReadMemoryDigit(app(), memoryEntry_, address, position);
}

void alarmdsp_frm::ReadAlarmTimeData() { Trap(app(), [this] { readNamesAndValues(); }); }

void alarmdsp_frm::readNamesAndValues() {
  std::optional<int> count = ReadItemCount(app(), countEntry_);
  if (!count) return;
  // An item count of 0 gives lastRow_ -1, so no row is read and ReadAlarmTimeValues sends nothing.
  lastRow_ = *count - 1;
  const int first = MonitorFirstRecord(app());
  for (int row = 0; row <= lastRow_; ++row) {
    // More than 16 items fail at row 16, after the first 16 rows already got their names and
    // units.
    if (row >= kRows) throw RuntimeFailure(kNoControlElement, "more alarm-time items than rows");
    MonitorItemRecord item = ReadMonitorItem(app(), first + row);
    setRow(row, &item.name, nullptr, nullptr);
    // The rows filled so far keep their new names when a memory read fails.
    std::optional<std::string> unit = MonitorRowUnit(app(), row, item.unit, memoryEntry_);
    if (!unit) return;
    setRow(row, nullptr, nullptr, &*unit);
  }
  // Values are asked only after every name and unit was read; a failed memory read above returns
  // early and skips them.
  ReadAlarmTimeValues();
}

void alarmdsp_frm::ReadAlarmTimeValues() {
  for (int row = 0; row <= lastRow_; ++row) {
    // A data number beyond two hex digits would ask for another item: it is refused.
    std::optional<std::string> number = ItemDataNumber(valuesEntry_, row);
    if (!number) throw RuntimeFailure(kOverflow, "alarm-time item data number beyond FF");
    // Each value reply is 17 characters long; StatusValueDisplayText gives the text the row shows.
    std::optional<std::string> reply = Exchange(app(), CommandCode(valuesEntry_), *number, 17);
    // A failed exchange leaves this row and every later one with its earlier value.
    if (!reply) return;
    std::string text = StatusValueDisplayText(*reply);
    setRow(row, nullptr, &text, nullptr);
  }
}

void alarmdsp_frm::SaveAlarmMonitorFile() {
  Trap(app(), [this] {
    // An empty first name means nothing was read or loaded: message 0009 is shown, the file name
    // box cleared and nothing written.
    if (names_[0].empty()) {
      Text1->clear();
      ShowMessage(app(), "0009", "", kStyleExclamationOk);
      return;
    }
    std::string bytes;
    // All 16 rows are written, unfilled ones as blank fields, so a saved file holds 16 records.
    for (int r = 0; r < kRows; ++r)
      bytes += FitCp932Field(std::to_string(r + 1), kNoWidth) + FitCp932Field(names_[r], kNameWidth) +
               FitCp932Field(values_[r], kValueWidth) + FitCp932Field(units_[r], kUnitWidth) + "\r\n";
    AtomicSave(app().core.CurrentFileName, bytes);
  });
}

void alarmdsp_frm::LoadAlarmMonitorFile() {
  Trap(app(), [this] {
    RecordFile file(app().core.CurrentFileName, kRecordLength);
    // A record beyond row 16 makes setRow throw; Trap handles it and the rows set before it stay.
    for (int k = 0; k < file.recordCount(); ++k) {
      std::string r = file.read(k + 1);
      // Offset 3 skips the number field, which is not read back.
      std::string name = TrimRight(r.substr(3, kNameWidth));
      std::string value = TrimRight(r.substr(38, kValueWidth));
      std::string unit = TrimRight(r.substr(47, kUnitWidth));
      // Rows the file does not reach keep their texts; a row it fills is the file's.
      NoteOpenChangedWindow(app());
      setRow(k, &name, &value, &unit);
    }
  });
}

void alarmdsp_frm::PrintAlarmMonitor() {
  BusyPointer busy(app());
  Trap(app(), [this] {
    CaptionReader captions(app());
    captions.seek("1107");
    std::array<std::string, 3> headings;
    for (std::string& h : headings) h = captions.next();
    // The caption after the three headings is skipped.
    captions.next();

    if (!app().platform.printer) throw RuntimeFailure(kDeviceUnavailable, "no printer");
    std::unique_ptr<PrintJob> job = app().platform.printer->start(windowTitle());
    {
      TextPrintout out(*job, app().core.SystemFontName, 12);
      out.printLine(250, label5Caption_ + " " + ToCp932(Text1->text()));
      out.printAt(250, "No.");
      out.printAt(700, headings[0]);
      out.printAt(5250, headings[1]);
      out.printLine(6750, headings[2]);
      // A rule of 79 dashes under the headings.
      out.printLine(0, std::string(79, '-'));
      for (int r = 0; r < kRows; ++r) {
        // Every row, filled or not, prints with the same field widths as the saved file.
        out.printAt(250, FitCp932Field(std::to_string(r + 1), kNoWidth));
        out.printAt(700, FitCp932Field(names_[r], kNameWidth));
        out.printAt(5250, FitCp932Field(values_[r], kValueWidth));
        out.printLine(6750, FitCp932Field(units_[r], kUnitWidth));
      }
    }
    if (!job->finish()) throw RuntimeFailure(kDeviceUnavailable, "the printout could not be finished");
  });
}

}  // namespace tavrin
