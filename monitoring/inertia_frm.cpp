/*
 * Builds the load-inertia window, loads its captions and four command entries, and reads the
 * amplifier on each timer tick once the first activation has started the timer. Form_Load picks
 * the list of row memory addresses by model kind. Timer1_Timer then takes one of two paths, chosen
 * by whether the kind is classic: readMemoryRows does five memory reads plus a ratio request, and
 * ReadInertiaItems reads six consecutive items. Both paths fill the rows through showRow and the
 * ratio through showRatio, and each reports a failed exchange to pollTick as a false result.
 */
#include "monitoring/inertia_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/failure.h"

namespace tavrin {

namespace {
constexpr const char* kRowAddressesOfKind2[5] = {"20001E1A", "20001E1C", "20001E1E", "20001E20", "20001E22"};
// Row 1 reads the higher of the two neighbouring words 20001E78 and 20001E7A, row 2 the lower.
constexpr const char* kRowAddresses[5] = {"20001E0E", "20001E7A", "20001E78", "20001E7C", "20001E7E"};
}  // namespace

// Lays out a three-column grid with the three header labels, the ratio label beside the second
// header, five rows of caption, name and value from grid row 3, and the close button at grid row
// 8.
inertia_frm::inertia_frm(App& app) : ExchangeForm(app, "inertia_frm", HelpRule::WhileActive, 50) {
  auto* grid = new QGridLayout(this);
  for (int i = 0; i < 3; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  Panel3D2 = makeLabel("Panel3D2", true);
  grid->addWidget(Panel3D1[0], 0, 0, 1, 3);
  grid->addWidget(Panel3D1[1], 1, 0);
  grid->addWidget(Panel3D2, 1, 1, 1, 2);
  grid->addWidget(Panel3D1[2], 2, 0, 1, 3);
  for (int i = 0; i < 5; ++i) {
    const std::string n = "(" + std::to_string(i) + ")";
    Panel3D3[i] = makeLabel("Panel3D3" + n, false);
    Panel3D4[i] = makeLabel("Panel3D4" + n, false);
    // The row names arrive with the first poll; keep room for them.
    Panel3D4[i]->setMinimumWidth(180);
    Panel3D5[i] = makeLabel("Panel3D5" + n, true, 120);
    grid->addWidget(Panel3D3[i], 3 + i, 0);
    grid->addWidget(Panel3D4[i], 3 + i, 1);
    grid->addWidget(Panel3D5[i], 3 + i, 2);
  }
  Command3D1 = control(new QPushButton(this), "Command3D1");
  grid->addWidget(Command3D1, 8, 2, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

// The captions after key "1801" are taken in sequence: three headers, the ratio unit, five row
// captions and then five item names. Their order in the caption file must match this order.
void inertia_frm::Form_Load() {
  InitChildForm(app(), this);
  started = 0;
  CaptionReader captions(app());
  setCaption(captions.seek("1801"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  RatioUnitText = captions.next();
  for (QLabel* label : Panel3D3) SetText(label, captions.next());
  for (std::string& name : InertiaItemNames) name = captions.next();
  Command3D1->setText(Ui(captions.seek("0003")));
  // Entry 0 is the ratio request of most kinds, entry 1 the ratio status of kind 2, entry 2 the
  // drive-memory read, and entry 3 the first item of the item-reading kinds.
  commands_ = CommandFixedCountLoad(app(), "1801", 4);
  const int kind = app().core.ModelKind;
  for (int row = 0; row < 5; ++row) {
    // Kinds 1, 3 and 8 share one address list and kind 2 has its own. Any other kind leaves the
    // addresses empty.
    if (kind == 1 || kind == 3 || kind == 8) InertiaMemoryAddresses[row] = kRowAddresses[row];
    else if (kind == 2) InertiaMemoryAddresses[row] = kRowAddressesOfKind2[row];
  }
}

void inertia_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  // Only the first activation starts the timer; later activations leave the running poll alone.
  if (started == 0) {
    startPoll();
    started = 1;
  }
}

void inertia_frm::Command3D1_Click() { closeWindow(); }

void inertia_frm::Timer1_Timer() {
  pollTick([this] { return app().kind().isClassic() ? readMemoryRows() : !ReadInertiaItems().empty(); });
}

void inertia_frm::showRow(int row, std::int64_t value) {
  SetText(Panel3D4[row], InertiaItemNames[row]);
  SetText(Panel3D5[row], std::to_string(value));
}

void inertia_frm::showRatio(const std::string& ratio) { SetText(Panel3D2, ratio + "  " + RatioUnitText); }

bool inertia_frm::readMemoryRows() {
  const std::string& memoryEntry = commands_[2];
  for (int row = 0; row < 5; ++row) {
    // Appends the row's 8-digit address to the memory entry's data number and expects a
    // 9-character reply. The reply's word is shown unsigned.
    auto reply = Exchange(app(), CommandCode(memoryEntry), DataNumber(memoryEntry) + InertiaMemoryAddresses[row], 9);
    if (!reply) return false;
    showRow(row, UnsignedWord(*reply));
  }
  std::string ratio;
  // Kind 2 takes the ratio as a status value through entry 1; an empty text means the read failed.
  if (app().core.ModelKind == 2) {
    ratio = ReadStatusValue(app(), CommandCode(commands_[1]), DataNumber(commands_[1]));
    if (ratio.empty()) return false;
  } else {
    auto reply = Exchange(app(), CommandCode(commands_[0]), DataNumber(commands_[0]), 17);
    if (!reply) return false;
    // The other kinds take the ratio from entry 0's 17-character reply, as reply data with leading
    // blanks removed.
    ratio = TrimLeft(ReplyData(*reply, 12));
  }
  showRatio(ratio);
  return true;
}

std::string inertia_frm::ReadInertiaItems() {
  const std::string& itemEntry = commands_[3];
  auto first = ParseHex(DataNumber(itemEntry));
  // A data number that is not hex aborts the tick with a type-mismatch failure.
  if (!first) throw RuntimeFailure(kTypeMismatch, "inertia item data number");
  // k runs from 0 to 5, so items first+0 to first+4 fill the five rows and item first+5 is the
  // ratio. For example, data number 30 asks for items 30 through 35.
  for (int k = 0; k <= 5; ++k) {
    auto reply = Exchange(app(), CommandCode(itemEntry), HexDigits(*first + k), 9);
    if (!reply) return {};
    const std::int64_t v = UnsignedWord(*reply);
    if (k < 5) {
      showRow(k, v);
    } else {
      showRatio(app().kind().streamsWaveform() ? std::to_string(v) : FixedPointText(v, 1));
    }
  }
  // Returns a non-empty marker so that the poll's !empty() test counts the round as a success.
  return "0";
}

}  // namespace tavrin
