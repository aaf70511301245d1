/*
 * Builds and runs the high-speed monitor window. The constructor lays out a title panel, four rows
 * of name, value and unit labels, and three buttons. Form_Load fills the captions from the "3301"
 * text block, disables the clear button and forgets the previous item choice. The first button
 * stops the timer, runs the highsel_frm dialog, which writes the shared HighSpeedMonitorChoice and
 * this window's slot labels, and then starts the poll again. Each tick and the clear button walk
 * the filled slots in order, exchanging each stored request; a failure closes the window.
 */
#include "monitoring/highmoni_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/highsel_frm.h"
#include "monitoring/monitor_items.h"
#include "monitoring/status_value.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
QFont Arial(double points, bool bold = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}
}  // namespace

highmoni_frm::highmoni_frm(App& app) : ExchangeForm(app, "highmoni_frm", HelpRule::Untouched, kPollMs) {
  // The window keeps these fonts; the system font is not applied to it.
  Panel3D1 = control(new QLabel(this), "Panel3D1");
  Panel3D1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel3D1->setAlignment(Qt::AlignCenter);
  Panel3D1->setFont(Arial(9.75));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  // Row s holds the widgets named with "(s)", such as "Panel3D3(2)": the name in column 0, the
  // value in column 1 and the unit in column 2.
  for (int s = 0; s < kSlots; ++s) {
    const std::string index = "(" + std::to_string(s) + ")";
    Panel3D2[s] = control(new QLabel(this), "Panel3D2" + index);
    Panel3D2[s]->setFont(Arial(9.75, true));
    Panel3D2[s]->setMinimumWidth(200);
    Panel3D3[s] = control(MakeValueBox(this, 170), "Panel3D3" + index);
    Panel3D3[s]->setFont(Arial(18));
    Panel3D4[s] = control(new QLabel(this), "Panel3D4" + index);
    Panel3D4[s]->setFont(Arial(12));
    Panel3D4[s]->setMinimumWidth(60);
    grid->addWidget(Panel3D2[s], s, 0);
    grid->addWidget(Panel3D3[s], s, 1);
    grid->addWidget(Panel3D4[s], s, 2);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int b = 0; b < 3; ++b) {
    Command3D1[b] = control(new QPushButton(this), IndexedName("Command3D1", b));
    Command3D1[b]->setFont(Arial(9));
    Command3D1[b]->setMinimumWidth(100);
    connect(Command3D1[b], &QPushButton::clicked, this, [this, b] { Command3D1_Click(b); });
    buttons->addWidget(Command3D1[b]);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel3D1);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);
}

void highmoni_frm::Form_Load() {
  setPlacement(Placement::TopLeft);
  CaptionReader captions(app());
  // The caption, the title panel and the first two buttons take consecutive texts from "3301". The
  // close button's text comes from a separate seek to "0003".
  setCaption(captions.seek("3301"));
  Panel3D1->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.next()));
  Command3D1[1]->setText(Ui(captions.next()));
  Command3D1[2]->setText(Ui(captions.seek("0003")));
  // Clear stays disabled until the dialog's OK calls enableClear, because before that no slot
  // holds a request.
  Command3D1[1]->setEnabled(false);
  clearSlots();
  // The choice is forgotten each time the monitor opens (the names are kept).
  auto& choice = app().state<HighSpeedMonitorChoice>();
  for (int s = 0; s < kSlots; ++s) {
    choice.MonitorItemCommands[s].clear();
    choice.MonitorItemSelection[s].clear();
  }
}

void highmoni_frm::clearSlots() {
  for (int s = 0; s < kSlots; ++s) {
    Panel3D2[s]->clear();
    Panel3D3[s]->clear();
    Panel3D4[s]->clear();
  }
}

void highmoni_frm::showSlot(int slot, const std::string& name, const std::string& unit) {
  // A slot index outside 0 to 3 is ignored.
  if (slot < 0 || slot >= kSlots) return;
  Panel3D2[slot]->setText(Ui(name));
  Panel3D4[slot]->setText(Ui(unit));
}

void highmoni_frm::enableClear() { Command3D1[1]->setEnabled(true); }

bool highmoni_frm::busVoltageSlot(int slot) const {
  const int kind = app().core.ModelKind;
  // Only kinds 4 to 7 and 9 to 13 treat an item named "Bus voltage" as a word. For kind 8, for
  // example, the same item is read as a status value.
  const bool busKind = (kind >= 4 && kind <= 7) || (kind >= 9 && kind <= 13);
  return busKind && Trim(app().state<HighSpeedMonitorChoice>().MonitorItemNames[slot]) == "Bus voltage";
}

void highmoni_frm::Timer1_Timer() {
  pollTick([this] { return pollOnce(); });
}

bool highmoni_frm::pollOnce() {
  const auto& choice = app().state<HighSpeedMonitorChoice>();
  for (int s = 0; s < kSlots; ++s) {
    const std::string& request = choice.MonitorItemCommands[s];
    // The dialog fills slots from 0 without gaps, so the first empty request ends the walk.
    if (request.empty()) break;
    const bool bus = busVoltageSlot(s);
    // The characters at positions 1 to 2 and 4 to 5 of the stored request become the command and
    // the data. The expected reply length is 9 for the bus-voltage word and 17 for a status value.
    auto reply = Exchange(app(), MidText(request, 1, 2), MidText(request, 4, 2), bus ? 9 : 17);
    // A failed exchange leaves the remaining slots unread for this tick.
    if (!reply) return false;
    Panel3D3[s]->setText(Ui(bus ? BusVoltageText(app().core.ModelKind, *reply) : StatusValueDisplayText(*reply)));
  }
  return true;
}

void highmoni_frm::ClearMonitorValues() {
  runOrClose([this] {
    BusyPointer busy(app());
    const auto& choice = app().state<HighSpeedMonitorChoice>();
    for (int s = 0; s < kSlots; ++s) {
      const std::string& request = choice.MonitorItemCommands[s];
      if (request.empty()) break;
      // The bus-voltage item answers a read with a word, as in the poll.
      if (!ReadAndClearItem(app(), MidText(request, 1, 2), MidText(request, 4, 2), busVoltageSlot(s) ? 9 : 17,
                            choice.MonitorClearCommand))
        return false;
    }
    return true;
  });
}

void highmoni_frm::Command3D1_Click(int index) {
  switch (index) {
    case 0: {
      // The poll stops first, so no tick exchanges while the dialog is reading its item list.
      Timer1->stop();
      {
        // The dialog gets this window as its monitor, so its OK can rewrite the slot labels. The
        // inner scope destroys the dialog before the poll starts again.
        highsel_frm dialog(app(), this, this);
        dialog.load();
        dialog.run();
      }
      // Whatever closed the dialog, the poll starts again with the slots as they stand.
      if (!closing()) startPoll();
      break;
    }
    case 1: ClearMonitorValues(); break;
    // Close goes through the window's own closing path, which also ends the poll.
    case 2: closeWindow(); break;
    default: break;
  }
}

}  // namespace tavrin
