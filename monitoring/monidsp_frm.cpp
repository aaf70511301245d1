/*
 * Implements the status monitor: up to 16 rows in two halves of eight, each with name, value box
 * and unit, plus help, clear and close buttons. Form_Load reads captions and six command entries.
 * The first activation runs openMonitor, which reads the item count, the row names and units, and
 * the items' data numbers, and then starts the poll. itemNumbers_, lastRow_ and busRow_ are
 * written only by openMonitor and then read by pollOnce and ClearMonitorValues.
 */
#include "monitoring/monidsp_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/monitor_items.h"
#include "monitoring/status_value.h"
#include "platform/failure.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

monidsp_frm::monidsp_frm(App& app) : ExchangeForm(app, "monidsp_frm", HelpRule::Untouched, kPollMs) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  for (int c = 0; c < 2; ++c) {
    Label4[c] = control(new QLabel(this), IndexedName("Label4", c));
    grid->addWidget(Label4[c], 0, c * 4, 1, 3);
  }
  for (int i = 0; i < kRows; ++i) {
    // Items 0 to 7 go in grid column 0 and items 8 to 15 in column 4, one grid row below the
    // headers. For example, i = 10 lands at grid row 3, column 4.
    const int row = i % 8 + 1;
    const int column = i / 8 * 4;
    const std::string index = "(" + std::to_string(i) + ")";
    Label1[i] = control(new QLabel(this), "Label1" + index);
    Label2[i] = control(MakeValueBox(this, 100), "Label2" + index);
    Label3[i] = control(new QLabel(this), "Label3" + index);
    Label1[i]->setMinimumWidth(180);
    Label3[i]->setMinimumWidth(64);
    grid->addWidget(Label1[i], row, column);
    grid->addWidget(Label2[i], row, column + 1);
    grid->addWidget(Label3[i], row, column + 2);
  }
  // Column 3 stays empty and serves as the gap between the two halves.
  grid->setColumnMinimumWidth(3, 24);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int b = 0; b < 3; ++b) {
    Command1[b] = control(new QPushButton(this), IndexedName("Command1", b));
    Command1[b]->setMinimumWidth(90);
    connect(Command1[b], &QPushButton::clicked, this, [this, b] { Command1_Click(b); });
    buttons->addWidget(Command1[b]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);
}

void monidsp_frm::Form_Load() {
  FirstActivation = 0;
  InitChildForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("0501"));
  Label4[0]->setText(Ui(captions.next()));
  Label4[1]->setText(Ui(captions.next()));
  Command1[0]->setText(Ui(captions.next()));
  Command1[1]->setText(Ui(captions.next()));
  // The button captions come in the same order as Command1_Click's indexes: help, clear, close.
  Command1[2]->setText(Ui(captions.seek("0003")));
  // Item count, item value, clear, drive-memory read, bus-voltage item, kind-13 read.
  commands_ = CommandFixedCountLoad(app(), "0501", 6);
}

void monidsp_frm::Form_Activate() {
  if (FirstActivation != 0) return;
  // Set first: a message box during the opening exchanges may activate the window again.
  FirstActivation = 1;
  // The poll starts only when every opening exchange and table read has succeeded.
  if (runOrClose([this] { return openMonitor(); })) startPoll();
}

bool monidsp_frm::openMonitor() {
  BusyPointer busy(app());
  auto count = ReadItemCount(app(), commands_.at(0));
  if (!count) return false;
  const int kind = app().core.ModelKind;
  // A negative count has no rows at all, not even the bus-voltage item.
  lastRow_ = *count < 0 ? -1 : LastMonitorRow(kind, *count);
  busRow_ = *count >= 0 && HasBusVoltageItem(kind);
  lastItemRow_ = busRow_ ? lastRow_ - 1 : lastRow_;

  const std::string& kind13Entry = commands_.at(5);
  // Kind 13 sends one extra request before the rows are read; if it fails, opening stops.
  if (kind == 13 && !Exchange(app(), CommandCode(kind13Entry), DataNumber(kind13Entry), 9)) return false;

  // Entry 3 is the memory entry that unit digits are read through. More than 16 rows throws
  // kNoControlElement instead of returning.
  auto rows = ReadMonitorRows(app(), lastRow_, commands_.at(3), kRows, kNoControlElement);
  if (!rows) return false;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    Label1[i]->setText(Ui((*rows)[i].name));
    Label3[i]->setText(Ui((*rows)[i].unit));
  }

  // Items whose data number does not fit in two hex digits cannot be asked for: they are
  // refused once here and left without a value.
  itemNumbers_.clear();
  // After the break, itemNumbers_ holds only the items before the overflow, so index i still pairs
  // with Label2[i].
  for (int i = 0; i <= lastItemRow_; ++i) {
    auto number = ItemDataNumber(commands_.at(1), i);
    if (!number) {
      ReportFailure(app(), kOverflow);
      break;
    }
    itemNumbers_.push_back(*number);
  }
  return true;
}

void monidsp_frm::Timer1_Timer() {
  pollTick([this] { return pollOnce(); });
}

bool monidsp_frm::pollOnce() {
  const std::string code = CommandCode(commands_[1]);
  // Entry i of itemNumbers_ belongs to row i, so the value goes to the same row as its name.
  for (std::size_t i = 0; i < itemNumbers_.size(); ++i) {
    auto reply = Exchange(app(), code, itemNumbers_[i], 17);
    if (!reply) return false;
    Label2[i]->setText(Ui(StatusValueDisplayText(*reply)));
  }
  if (busRow_) {
    const std::string& entry = commands_[4];
    auto reply = Exchange(app(), CommandCode(entry), DataNumber(entry), 9);
    if (!reply) return false;
    // The bus-voltage item always occupies the last shown row, after all item rows.
    Label2[lastRow_]->setText(Ui(BusVoltageText(app().core.ModelKind, *reply)));
  }
  return true;
}

// Each stored item is read and then cleared in turn. The first failure stops the loop and lets
// runOrClose close the window.
void monidsp_frm::ClearMonitorValues() {
  runOrClose([this] {
    BusyPointer busy(app());
    const std::string code = CommandCode(commands_.at(1));
    for (const std::string& number : itemNumbers_)
      if (!ReadAndClearItem(app(), code, number, 17, commands_.at(2))) return false;
    return true;
  });
}

// Qualified with the namespace because this member hides the free function of the same name; the
// read goes through entry 3.
std::string monidsp_frm::ReadMemoryDigit(const std::string& address, int position) {
  return tavrin::ReadMemoryDigit(app(), commands_.at(3), address, position);
}

void monidsp_frm::Command1_Click(int index) {
  switch (index) {
    case 0:
      // The timer stays stopped while help is shown so that no tick starts exchanges meanwhile.
      // The help id is the kind times 100 plus 20, for example 320 for kind 3.
      Timer1->stop();
      ShowHelp(app(), app().core.ModelKind * 100 + 20);
      if (!closing()) startPoll();
      break;
    case 1: ClearMonitorValues(); break;
    case 2: closeWindow(); break;
    default: break;
  }
}

}  // namespace tavrin
