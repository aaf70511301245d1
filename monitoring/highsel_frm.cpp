/*
 * Lets the user pick up to four monitor items for the high-speed monitor. Form_Load reads captions
 * and five commands from the "3201" table and stores the clear command in the shared
 * HighSpeedMonitorChoice. The first activation is queued from showEvent; it reads the item count
 * and the monitor rows, builds one request per row and reselects the rows of the previous choice.
 * OK checks the selection, rewrites the choice slot by slot and updates the monitor window's
 * labels before accepting. Cancel, a failed load or a failed fill rejects.
 */
#include "monitoring/highsel_frm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "monitoring/highmoni_frm.h"
#include "monitoring/monitor_items.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

highsel_frm::highsel_frm(App& app, highmoni_frm* monitor, QWidget* parent)
    : DialogForm(app, "highsel_frm", parent), monitor_(monitor) {
  List1 = control(new QListWidget(this), "List1");
  // In MultiSelection a click toggles a row without Ctrl; the limit of four is checked only at OK.
  List1->setSelectionMode(QAbstractItemView::MultiSelection);
  List1->setMinimumSize(260, 300);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int b = 0; b < 2; ++b) {
    Command3D1[b] = control(new QPushButton(this), IndexedName("Command3D1", b));
    Command3D1[b]->setMinimumWidth(90);
    // With autoDefault off, Enter in the list does not press a button through the dialog's
    // default-button handling.
    Command3D1[b]->setAutoDefault(false);
    connect(Command3D1[b], &QPushButton::clicked, this, [this, b] { Command3D1_Click(b); });
    buttons->addWidget(Command3D1[b]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(List1);
  layout->addLayout(buttons);
}

void highsel_frm::Form_Load() {
  // Resetting the flag lets the first activation after loading fill the list exactly once.
  FirstActivation = 0;
  InitChildForm(app(), this);
  CenterForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("3201"));
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));
  // Item count, item value, monitor clear, drive-memory read, bus-voltage item.
  commands_ = CommandFixedCountLoad(app(), "3201", 5);
  app().state<HighSpeedMonitorChoice>().MonitorClearCommand = commands_[2];
}

void highsel_frm::showEvent(QShowEvent* event) {
  DialogForm::showEvent(event);
  // The dialog's own event loop runs the activation, so that closing it from there ends
  // that loop.
  if (activationQueued_) return;
  // The flag keeps a later show event from queuing a second activation.
  activationQueued_ = true;
  QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void highsel_frm::Form_Activate() {
  // A failed load ends the dialog at once, before any exchange.
  if (LoadFailed != 0) {
    reject();
    return;
  }
  if (FirstActivation != 0) return;
  FirstActivation = 1;
  bool filled = false;
  Trap(app(), [&] { filled = fillList(); });
  if (!filled) reject();
}

bool highsel_frm::fillList() {
  BusyPointer busy(app());
  auto count = ReadItemCount(app(), commands_.at(0));
  if (!count) return false;
  const int itemCount = *count;
  // A negative item count gives last row -1, which is passed on to ReadMonitorRows as it is.
  const int lastRow = itemCount < 0 ? -1 : LastMonitorRow(app().core.ModelKind, itemCount);
  auto rows = ReadMonitorRows(app(), lastRow, commands_.at(3), kMaxRows, kSubscriptOutOfRange);
  if (!rows) return false;

  const std::string& valueEntry = commands_.at(1);
  rows_.clear();
  for (int i = 0; i < static_cast<int>(rows->size()); ++i) {
    Row row{(*rows)[i].name, (*rows)[i].unit, {}};
    // Rows below the item count are ordinary items; their request is the value command's code, a
    // space and the item's data number. Rows past the count get the bus-voltage command. When
    // ItemDataNumber yields nothing, the request stays empty and OK refuses that row.
    if (i < itemCount) {
      if (auto number = ItemDataNumber(valueEntry, i)) row.request = CommandCode(valueEntry) + " " + *number;
    } else {
      row.request = commands_.at(4);  // the bus-voltage item
    }
    rows_.push_back(row);
    List1->addItem(Ui(row.name));
  }

  const auto& choice = app().state<HighSpeedMonitorChoice>();
  // Previous positions are decimal row numbers in slot order. The first empty one ends the list,
  // and positions that do not parse or fall outside the list are skipped.
  for (const std::string& position : choice.MonitorItemSelection) {
    if (position.empty()) break;
    auto row = ParseInteger(position);
    if (row && *row >= 0 && *row < List1->count()) List1->item(static_cast<int>(*row))->setSelected(true);
  }
  return true;
}

void highsel_frm::Command3D1_Click(int index) {
  if (index == 1) {
    reject();
    return;
  }
  Trap(app(), [this] { confirm(); });
}

void highsel_frm::confirm() {
  std::vector<int> selected;
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->isSelected()) selected.push_back(i);
  // With more than four rows selected, message "0034" appears and the dialog stays open with the
  // selection unchanged.
  if (selected.size() > static_cast<std::size_t>(HighSpeedMonitorChoice::kSlots)) {
    ShowMessage(app(), "0034", "", kStyleExclamationOk);
    List1->setFocus();
    return;
  }
  // Every row is checked before anything changes, so a refused OK leaves the previous choice and
  // the monitor's labels as they were.
  for (int row : selected) {
    if (static_cast<std::size_t>(row) >= rows_.size() || rows_[row].request.empty()) {
      // The item's data number is beyond two hex digits: it cannot be asked for.
      ReportFailure(app(), kOverflow);
      List1->setFocus();
      return;
    }
  }

  auto& choice = app().state<HighSpeedMonitorChoice>();
  // Old slots are cleared first, so slots left over when fewer items are chosen show nothing and
  // hold no request.
  if (monitor_) monitor_->clearSlots();
  for (int s = 0; s < HighSpeedMonitorChoice::kSlots; ++s) {
    choice.MonitorItemCommands[s].clear();
    choice.MonitorItemSelection[s].clear();
  }
  int slot = 0;
  // Slots fill in list order from 0: rows 2, 5 and 7 become slots 0, 1 and 2, stored with
  // selections "2", "5" and "7".
  for (int row : selected) {
    const Row& r = rows_[row];
    if (monitor_) monitor_->showSlot(slot, r.name, r.unit);
    choice.MonitorItemCommands[slot] = r.request;
    choice.MonitorItemNames[slot] = r.name;
    choice.MonitorItemSelection[slot] = std::to_string(row);
    ++slot;
  }
  if (monitor_) monitor_->enableClear();
  accept();
}

std::string highsel_frm::ReadMonitorChar(const std::string& address, int position) {
  // Reads through the fourth command, the drive-memory read loaded in Form_Load, so it needs
  // Form_Load to have run first.
  return ReadMemoryDigit(app(), commands_.at(3), address, position);
}

}  // namespace tavrin
