/*
 * Builds and fills the free-pin dialog. The constructor lays out two side-by-side blocks, each a
 * heading panel over ten white cells, and Form_Load later reads the caption texts and writes the
 * input list into Label1 and the output list into Label2. The lists are held by reference, so the
 * FreePins object passed in must outlive the dialog.
 */
#include "io_signals/spacepin_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/texts.h"
#include "platform/failure.h"

namespace tavrin {

namespace {
// Cell k goes to grid row 1 + k % 5 and column k / 5, so with ten cells, cell 4 ends the first
// column and cell 5 starts the second.
constexpr int kRowsPerColumn = 5;

// Shows the filled slots of a list in the cells; the "no free pin" text when there is none.
void ShowList(const FreePinList& list, std::array<QLabel*, spacepin_frm::kCells>& cells, const std::string& none) {
  // Stops at the first empty slot, so slots after an empty one are not shown. A list longer than
  // the ten cells is a run-time failure rather than being cut short.
  int k = 0;
  for (; k < list.slotCount() && !list.slot(k).empty(); ++k) {
    if (k >= spacepin_frm::kCells) throw RuntimeFailure(kNoControlElement, "more free pins than cells");
    cells[k]->setText(Ui(list.slot(k)));
  }
  // Only cell 0 gets the no-free-pin text; the other cells keep their text, which is empty in a
  // freshly built dialog.
  if (k == 0) cells[0]->setText(Ui(none));
}
}  // namespace

spacepin_frm::spacepin_frm(App& app, const FreePins& lists, QWidget* parent)
    : DialogForm(app, "spacepin_frm", parent), lists_(lists) {
  auto* columns = new QHBoxLayout;
  for (int side = 0; side < 2; ++side) {
    auto* block = new QGridLayout;
    Panel3D1[side] = control(new QLabel(this), IndexedName("Panel3D1", side));
    Panel3D1[side]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3D1[side]->setAlignment(Qt::AlignCenter);
    block->addWidget(Panel3D1[side], 0, 0, 1, 2);
    auto& cells = side == 0 ? Label1 : Label2;
    const std::string name = side == 0 ? "Label1(" : "Label2(";
    for (int k = 0; k < kCells; ++k) {
      auto* cell = control(new QLabel(this), name + std::to_string(k) + ")");
      cell->setFixedSize(84, 20);
      cell->setAlignment(Qt::AlignCenter);
      QPalette palette = cell->palette();
      palette.setColor(QPalette::Window, Qt::white);
      cell->setPalette(palette);
      cell->setAutoFillBackground(true);
      // Row 0 holds the heading panel spanning both columns, so the cells start at row 1.
      block->addWidget(cell, 1 + k % kRowsPerColumn, k / kRowsPerColumn);
      cells[k] = cell;
    }
    columns->addLayout(block);
    if (side == 0) columns->addSpacing(16);
  }
  Command3D1 = control(new QPushButton(this), "Command3D1");
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command3D1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);
}

void spacepin_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  CaptionReader captions(app());
  // The two panel headings and the no-free-pin text are taken in this order from the lines
  // following the caption, so the caption file's order must match.
  setCaption(captions.seek("4701"));
  for (QLabel* panel : Panel3D1) panel->setText(Ui(captions.next()));
  NoFreePinText = captions.next();
  Command3D1->setText(Ui(captions.seek("0003")));
  ShowList(lists_.input, Label1, NoFreePinText);
  ShowList(lists_.output, Label2, NoFreePinText);
}

}  // namespace tavrin
