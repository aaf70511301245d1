/*
 * Runs the memory monitor. Two blocks each read four consecutive addresses of DataWidth bytes,
 * polled every 100 ms once an address is entered, and a write line sends one value to one address.
 * Command group "37" supplies the entries: 0 and 1 read short and long data, 2 to 4 write 1, 2 or
 * 4 bytes, and 5 reads an identification. For kinds where aligns() holds, addresses are rounded
 * down to the data width and the identification is read on the first activation. Focusing or
 * typing in a read address box stops polling until Enter accepts an address again.
 */
#include "monitoring/debugmod_frm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {
constexpr std::uint64_t kLastAddress = 0xFFFFFFFFu;
constexpr int kPollIntervalMs = 100;
constexpr int kBlockAddresses = 4;
constexpr int kAddressWidth = 110;  // pixels: eight hex digits

std::string TextOfBox(const QLineEdit* box) { return ToCp932(box->text()); }
}  // namespace

// Needs exactly eight hex digits. With alignTo 4, "0000000F" becomes 0x0C, and 16 bytes from there
// end at 0x1B. A span of 0, or one passing FFFFFFFF ("FFFFFFFC" with 16 bytes), gives nullopt.
std::optional<std::uint32_t> UsableAddress(const std::string& text, int alignTo, std::uint64_t bytes) {
  if (text.size() != 8) return std::nullopt;
  auto value = ParseHex(text);
  if (!value) return std::nullopt;
  std::uint64_t base = alignTo > 1 ? *value & ~static_cast<std::uint64_t>(alignTo - 1) : *value;
  if (bytes == 0 || base + bytes - 1 > kLastAddress) return std::nullopt;
  return static_cast<std::uint32_t>(base);
}

std::string AlignedAddress(const std::string& text, int width) {
  // Widths 2 and 4 round down: "00001235" with width 4 gives "00001234"; text that does not parse,
  // or that exceeds FFFFFFFF, comes back unchanged.
  if (width == 2 || width == 4) {
    auto value = ParseHex(text);
    if (!value || *value > kLastAddress) return text;
    return ToHex(*value & ~static_cast<std::uint64_t>(width - 1), 8);
  }
  // Other widths only pad on the left: "AB" gives "000000AB".
  return text.size() >= 8 ? text : std::string(8 - text.size(), '0') + text;
}

debugmod_frm::debugmod_frm(App& app) : ExchangeForm(app, "debugmod_frm", HelpRule::Untouched, kPollIntervalMs) {
  for (int i = 0; i < 9; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  auto makeBox = [this](const char* name) {
    auto* box = control(new QLineEdit(this), name);
    // The filter routes each box's focus, key and Enter handling through eventFilter.
    box->installEventFilter(this);
    return box;
  };
  Text1 = makeBox("Text1");
  Text2 = makeBox("Text2");
  Text3 = makeBox("Text3");
  Text4 = makeBox("Text4");
  for (int i = 0; i < 3; ++i) {
    Panel3D2[i] = makeLabel(IndexedName("Panel3D2", i), true, kAddressWidth);
    Panel3D4[i] = makeLabel(IndexedName("Panel3D4", i), true, kAddressWidth);
  }
  for (int i = 0; i < 4; ++i) {
    Panel3D3[i] = makeLabel(IndexedName("Panel3D3", i), true, kAddressWidth);
    Panel3D5[i] = makeLabel(IndexedName("Panel3D5", i), true, kAddressWidth);
  }
  Panel3D6 = makeLabel("Panel3D6", true);
  Frame3D1 = control(new QGroupBox(this), "Frame3D1");
  auto* widths = new QVBoxLayout(Frame3D1);
  for (int i = 0; i < 3; ++i) {
    Option3D1[i] = control(new QRadioButton(Frame3D1), IndexedName("Option3D1", i));
    widths->addWidget(Option3D1[i]);
    connect(Option3D1[i], &QRadioButton::clicked, this, [this, i] { Option3D1_Click(i); });
  }
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
  }

  // Row by row: a heading, then per block the address row and the contents row, the write
  // line, the width choice and the buttons.
  auto* grid = new QGridLayout(this);
  grid->addWidget(Panel3D1[0], 0, 0, 1, 5);
  grid->addWidget(Panel3D6, 0, 5);
  grid->addWidget(Panel3D1[1], 1, 0, 1, 5);
  grid->addWidget(Panel3D1[2], 2, 0);
  grid->addWidget(Text1, 2, 1);
  for (int i = 0; i < 3; ++i) grid->addWidget(Panel3D2[i], 2, 2 + i);
  grid->addWidget(Panel3D1[3], 3, 0);
  for (int i = 0; i < 4; ++i) grid->addWidget(Panel3D3[i], 3, 1 + i);
  grid->addWidget(Panel3D1[4], 4, 0);
  grid->addWidget(Text2, 4, 1);
  for (int i = 0; i < 3; ++i) grid->addWidget(Panel3D4[i], 4, 2 + i);
  grid->addWidget(Panel3D1[5], 5, 0);
  for (int i = 0; i < 4; ++i) grid->addWidget(Panel3D5[i], 5, 1 + i);
  grid->addWidget(Panel3D1[6], 6, 0, 1, 5);
  grid->addWidget(Panel3D1[7], 7, 0);
  grid->addWidget(Text3, 7, 1);
  grid->addWidget(Panel3D1[8], 8, 0);
  grid->addWidget(Text4, 8, 1);
  grid->addWidget(Frame3D1, 2, 5, 4, 1);
  grid->addWidget(Command3D1[0], 7, 5);
  grid->addWidget(Command3D1[1], 8, 5);
}

bool debugmod_frm::aligns() const {
  const KindProfile kind = app().kind();
  // Only known kinds that are neither classic nor streamed align addresses and read the
  // identification.
  return kind.isKnown() && !kind.isClassicOrStreamed();
}

bool debugmod_frm::picksByParity() const { return !app().kind().isClassic(); }

QLineEdit* debugmod_frm::box(int index) const {
  switch (index) {
    case 1: return Text1;
    case 2: return Text2;
    case 3: return Text3;
    case 4: return Text4;
    default: return nullptr;
  }
}

void debugmod_frm::Form_Load() {
  InitChildForm(app(), this);
  // A value of 0 makes the next activation do its start-up; started becomes 1 only once that
  // start-up succeeds.
  started = 0;
  // Width 4 goes with the third option, which SetDataWidth maps to 4 bytes.
  DataWidth = 4;
  Option3D1[2]->setChecked(true);
  // The service window's own title is not an installation text.
  setCaption("Memory monitor");
  CaptionReader captions(app());
  SetText(Panel3D1[0], captions.seek("3701"));
  for (int i = 1; i <= 3; ++i) SetText(Panel3D1[i], captions.next());
  SetText(Panel3D1[6], captions.next());
  Frame3D1->setTitle(Ui(captions.next()));
  for (QRadioButton* option : Option3D1) option->setText(Ui(captions.next()));
  for (QPushButton* button : Command3D1) button->setText(Ui(captions.next()));
  // The second block and the write line repeat the address and contents captions of the first
  // block.
  Panel3D1[4]->setText(Panel3D1[2]->text());
  Panel3D1[7]->setText(Panel3D1[2]->text());
  Panel3D1[5]->setText(Panel3D1[3]->text());
  Panel3D1[8]->setText(Panel3D1[3]->text());
  commands_ = CommandGroupLoad(app(), "37", 6);
  // Entry 5, the identification, is needed only when aligns() holds.
  if (commands_.size() < (aligns() ? 6u : 5u))
    throw RuntimeFailure(kSubscriptOutOfRange, "memory monitor commands missing");
  for (QLineEdit* entry : {Text1, Text2, Text3}) entry->setText(QStringLiteral("00000000"));
  // Two hex digits per byte, so eight zeros for width 4.
  Text4->setText(QString(2 * DataWidth, QLatin1Char('0')));
}

void debugmod_frm::Form_Activate() {
  if (started != 0) return;
  // Kinds that do not align have nothing to read at start.
  if (!aligns()) {
    started = 1;
    return;
  }
  // A failed identification read closes the window and leaves started at 0.
  runOrClose([this] { return readIdentification(); });
}

bool debugmod_frm::readIdentification() {
  const std::string& entry = commands_[5];
  auto reply = Exchange(app(), CommandCode(entry), DataNumber(entry), 21);
  if (!reply) return false;
  // The first of the 16 data characters is dropped.
  SetText(Panel3D6, ReplyData(*reply, 16).substr(1));
  started = 1;
  return true;
}

int debugmod_frm::CheckAddressText(int index) const {
  QLineEdit* entry = index >= 1 && index <= 3 ? box(index) : nullptr;
  // Only boxes 1 to 3 hold addresses; any other index, including the data box, gives 0.
  return entry && TextOfBox(entry).size() == 8 ? 1 : 0;
}

void debugmod_frm::SetDataWidth(int option) {
  static constexpr int kWidths[3] = {1, 2, 4};
  // An option outside 0 to 2 keeps the current width.
  if (option >= 0 && option < 3) DataWidth = kWidths[option];
}

bool debugmod_frm::addressAccepted(int index, std::uint64_t bytes) const {
  return CheckAddressText(index) == 1 &&
         UsableAddress(TextOfBox(box(index)), aligns() ? DataWidth : 1, bytes).has_value();
}

bool debugmod_frm::dataAccepted() const {
  std::string data = TextOfBox(Text4);
  // The data must be exactly two hex digits per byte, so width 2 needs four.
  return static_cast<int>(data.size()) == 2 * DataWidth && ParseHex(data).has_value();
}

void debugmod_frm::refuse(QLineEdit* entry) {
  ShowMessage(app(), "0014", "", kStyleExclamationOk);
  SelectEditText(entry);
  entry->setFocus();
}

void debugmod_frm::upperCase(QLineEdit* entry) {
  QString upper = entry->text().toUpper();
  if (upper != entry->text()) entry->setText(upper);
}

void debugmod_frm::alignBox(QLineEdit* entry) {
  if (aligns()) entry->setText(Ui(AlignAddress(TextOfBox(entry))));
}

std::string debugmod_frm::ReadMemory(int block) {
  // Four addresses of DataWidth bytes each: 16 bytes for width 4.
  const std::uint64_t span = static_cast<std::uint64_t>(kBlockAddresses) * DataWidth;
  // Both address boxes must pass even when only one block is read, so a bad second address also
  // stops the first block.
  for (int index : {1, 2}) {
    if (!addressAccepted(index, span)) {
      refuse(box(index));
      return {};
    }
  }
  alignBox(Text1);
  alignBox(Text2);
  // Width 4 reads with entry 1 and 8 data digits; widths 1 and 2 read with entry 0 and 4 data
  // digits; each reply adds 5 characters.
  const std::string& entry = commands_[DataWidth == 4 ? 1 : 0];
  const int digits = DataWidth == 4 ? 8 : 4;
  QLabel** following = block == 1 ? Panel3D2 : Panel3D4;
  QLabel** contents = block == 1 ? Panel3D3 : Panel3D5;

  std::string addresses[kBlockAddresses];
  addresses[0] = TextOfBox(box(block));
  const std::uint64_t base = *ParseHex(addresses[0]);
  for (int k = 1; k < kBlockAddresses; ++k) {
    // Base 00001000 with width 2 gives 00001002, 00001004 and 00001006 for the three following
    // labels.
    addresses[k] = ToHex(base + static_cast<std::uint64_t>(k) * DataWidth, 8);
    SetText(following[k - 1], addresses[k]);
  }
  std::string values[kBlockAddresses];
  for (int i = 0; i < kBlockAddresses; ++i) {
    auto reply = Exchange(app(), CommandCode(entry), DataNumber(entry) + addresses[i], digits + 5);
    if (!reply) return {};
    std::string data = ReplyData(*reply, digits);
    // Width 1 keeps one byte of the 4 digits. Classic kinds take the last two; others choose by
    // address parity, so "A1B2" at 00001001 gives "B2" and at 00001000 gives "A1".
    if (DataWidth != 1) values[i] = data;
    else if (!picksByParity()) values[i] = data.substr(2, 2);
    else values[i] = (*ParseHex(addresses[i]) & 1) == 0 ? data.substr(0, 2) : data.substr(2, 2);
  }
  // The labels change only after all four reads succeed; a failure leaves the previous contents.
  for (int i = 0; i < kBlockAddresses; ++i) SetText(contents[i], values[i]);
  // A non-empty result means done; "" means a refused address or a failed exchange.
  return "0";
}

std::string debugmod_frm::WriteMemory() {
  // The write covers DataWidth bytes at the one address.
  if (!addressAccepted(3, static_cast<std::uint64_t>(DataWidth))) {
    refuse(Text3);
    return {};
  }
  upperCase(Text3);
  alignBox(Text3);
  if (!dataAccepted()) {
    refuse(Text4);
    return {};
  }
  upperCase(Text4);
  const std::string& entry = commands_[DataWidth == 1 ? 2 : DataWidth == 2 ? 3 : 4];
  // One byte is sent as four digits: "5A" goes out as "005A".
  const std::string data = (DataWidth == 1 ? "00" : "") + TextOfBox(Text4);
  if (!Exchange(app(), CommandCode(entry), DataNumber(entry) + TextOfBox(Text3) + data, 5)) return {};
  return "0";
}

void debugmod_frm::Timer1_Timer() {
  if (!tickAllowed()) return;
  // A failed read stops the polling; the window stays open with the last values shown.
  const bool read = runStep([this] {
    // An empty address box skips its block; a failed read of either block fails the step.
    if (!Text1->text().isEmpty() && ReadMemory(1).empty()) return false;
    return Text2->text().isEmpty() || !ReadMemory(2).empty();
  });
  if (!read) Timer1->stop();
}

void debugmod_frm::Command3D1_Click(int index) {
  if (index == 0) {
    // Whatever the write's result, the window stays as it is.
    runStep([this] { return !WriteMemory().empty(); });
    return;
  }
  closeWindow();
}

void debugmod_frm::enterPressed(QLineEdit* entry) {
  if (entry == Text1 || entry == Text2 || entry == Text3) {
    upperCase(entry);
    const int index = entry == Text1 ? 1 : entry == Text2 ? 2 : 3;
    // The read boxes cover four addresses, the write box one.
    const std::uint64_t span = static_cast<std::uint64_t>(entry == Text3 ? 1 : kBlockAddresses) * DataWidth;
    if (!addressAccepted(index, span)) {
      ShowMessage(app(), "0014", "", kStyleExclamationOk);
      SelectEditText(entry);
      return;
    }
    alignBox(entry);
    // Enter on a read address restarts the polling that focus or typing stopped.
    if (entry != Text3) startPoll();
    return;
  }
  if (!dataAccepted()) {
    ShowMessage(app(), "0014", "", kStyleExclamationOk);
    SelectEditText(entry);
    return;
  }
  upperCase(entry);
  // Valid data moves the focus to the write button.
  Command3D1[0]->setFocus();
}

bool debugmod_frm::eventFilter(QObject* watched, QEvent* event) {
  auto* entry = qobject_cast<QLineEdit*>(watched);
  if (!entry) return ExchangeForm::eventFilter(watched, event);
  const bool addressBox = entry == Text1 || entry == Text2;
  switch (event->type()) {
    case QEvent::FocusIn:
      // Polling pauses while a read address is being edited, so ticks do not check a half-typed
      // address and show the refusal message.
      if (addressBox) Timer1->stop();
      // After the line edit has placed its cursor for the click that focused it.
      QTimer::singleShot(0, entry, [entry] { SelectEditText(entry); });
      break;
    case QEvent::FocusOut:
      upperCase(entry);
      break;
    case QEvent::KeyPress: {
      if (addressBox) Timer1->stop();
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runStep([&] {
          enterPressed(entry);
          return true;
        });
        // Enter is consumed, so the line edit does not handle it further.
        return true;
      }
      break;
    }
    default: break;
  }
  return ExchangeForm::eventFilter(watched, event);
}

}  // namespace tavrin
