/*
 * Runs the teaching window as an ExchangeForm that polls every 50 ms. Form_Load fills the captions
 * and loads the command group. Form_Activate checks the amplifier's state and reads the entry
 * count until one activation succeeds. Enter in Text1 turns the typed number into EntryNumber,
 * shows that entry's stored values and unit, then starts the poll. The poll keeps the current
 * position in Panel3D2[3], and TeachPoint checks the status word, writes that text into the entry,
 * reads it back and compares the two. Every exchange goes through commands_ at indices 0 to 8, and
 * each body run by runOrClose or pollTick returns false on a failed exchange.
 */
#include "position_tables/teaching_frm.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/status_value.h"
#include "parameters/parameter_editor.h"
#include "platform/cp932.h"
#include "platform/desktop.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "position_tables/table_editor.h"

namespace tavrin {

namespace {

constexpr int kCommandCapacity = 9;
constexpr int kPollMs = 50;

// The design layout in pixels.
constexpr QRect kHint[2] = {{8, 4, 600, 18}, {8, 24, 600, 18}};
constexpr QRect kEntryLabel{8, 52, 120, 22};
constexpr QRect kText1{130, 52, 80, 22};
constexpr QRect kPanel4{8, 84, 300, 116};
constexpr QRect kPanel5{320, 84, 300, 116};
constexpr int kButtonTop = 212, kButtonWidth = 90, kButtonHeight = 28;

}  // namespace

teaching_frm::teaching_frm(App& app) : ExchangeForm(app, "teaching_frm", HelpRule::Untouched, kPollMs) {
  Panel3D4 = control(new QFrame(this), "Panel3D4");
  Panel3D5 = control(new QFrame(this), "Panel3D5");
  for (QFrame* f : {Panel3D4, Panel3D5}) f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  for (int i = 0; i < 9; ++i) Panel3D1[i] = makeLabel(IndexedName("Panel3D1", i), false);
  for (int i = 0; i < 4; ++i) Panel3D2[i] = makeLabel(IndexedName("Panel3D2", i), true, 130);
  Panel3D3 = makeLabel("Panel3D3", false);
  Text1 = control(new QLineEdit(this), "Text1");
  AlignAsNumber(Text1);
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    Command3D1[i]->setAutoDefault(false);
  }
  connect(Command3D1[0], &QPushButton::clicked, this, [this] { TeachPoint(); });
  connect(Command3D1[1], &QPushButton::clicked, this, [this] { closeWindow(); });
  // Only Text1 is filtered: Enter there looks up the entry, and gaining focus selects its text.
  Text1->installEventFilter(this);
  layOut();
}

void teaching_frm::layOut() {
  // The size is fixed to match the geometry below, and sizeHint reports it unchanged.
  resize(632, 252);
  Panel3D1[6]->setGeometry(kHint[0]);
  Panel3D1[7]->setGeometry(kHint[1]);
  Panel3D1[0]->setGeometry(kEntryLabel);
  Text1->setGeometry(kText1);
  Panel3D4->setGeometry(kPanel4);
  Panel3D5->setGeometry(kPanel5);
  // The stored values of the block, under the block caption again, with the position unit
  // beside the position.
  const int left = kPanel4.left() + 8, right = kPanel5.left() + 8;
  // Panel3D1[8] repeats the entry label's caption, which Form_Load copies from Panel3D1[0], above
  // the stored values.
  Panel3D1[8]->setGeometry(left, kPanel4.top() + 6, 280, 20);
  for (int i = 0; i < 3; ++i) {
    // Value rows sit 28 pixels apart, starting 30 below the panel top: with the panel at 84, the
    // three rows start at y = 114, 142 and 170.
    const int top = kPanel4.top() + 30 + i * 28;
    Panel3D1[i + 1]->setGeometry(left, top, 100, 22);
    Panel3D2[i]->setGeometry(left + 104, top, 130, 22);
  }
  // The unit goes to the right of the first value row: left 16 plus 238 gives x = 254.
  Panel3D3->setGeometry(left + 238, kPanel4.top() + 30, 50, 22);
  // The current position.
  Panel3D1[5]->setGeometry(right, kPanel5.top() + 6, 280, 20);
  Panel3D1[4]->setGeometry(right, kPanel5.top() + 30, 120, 22);
  Panel3D2[3]->setGeometry(right + 124, kPanel5.top() + 30, 150, 22);
  Command3D1[0]->setGeometry(8, kButtonTop, kButtonWidth, kButtonHeight);
  Command3D1[1]->setGeometry(8 + kButtonWidth + 8, kButtonTop, kButtonWidth, kButtonHeight);
}

const std::string& teaching_frm::command(int index) const { return CommandEntry(commands_, index); }

std::optional<std::string> teaching_frm::exchangeOwn(int index, int replyLength) {
  return Exchange(app(), CommandCode(command(index)), DataNumber(command(index)), replyLength);
}

void teaching_frm::Form_Load() {
  // Resetting Activated makes the next activation read the amplifier again.
  Activated = 0;
  InitChildForm(app(), this);
  BusyPointer busy(app());
  busy.show();
  CaptionReader lines(app());
  setCaption(lines.seek("3101"));
  // The eight captions after the window caption fill Panel3D1[0] to [7] in order; the line after
  // them is the teach button's.
  for (int i = 0; i < 8; ++i) SetText(Panel3D1[i], lines.next());
  Panel3D1[8]->setText(Panel3D1[0]->text());
  Command3D1[0]->setText(Ui(lines.next()));
  Command3D1[1]->setText(Ui(lines.seek("0003")));
  commands_ = CommandGroupLoad(app(), "31", kCommandCapacity);
}

void teaching_frm::Form_Activate() {
  if (Activated == 1) return;
  runOrClose([this] {
    auto state = exchangeOwn(0, 9);
    if (!state) return false;
    // A '0' at reply index 5 refuses the window with "0032" and leaves Activated at 0.
    if ((*state)[5] == '0') {
      ShowMessage(app(), "0032", "", kStyleExclamationOk);
      return false;
    }
    auto count = exchangeOwn(1, 9);
    if (!count) return false;
    // Characters 2 to 5 of the count reply are read as signed hex: "0010" gives 16 entries,
    // numbered 0 to 15.
    EntryCount = static_cast<int>(SignedFromHex(count->substr(2, 4)));
    Text1->setText("0");
    // Activated is set only after both exchanges succeed, so a failed activation repeats them on
    // the next activation.
    Activated = 1;
    return true;
  });
}

bool teaching_frm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text1) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Text1_KeyPress();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      // After the click that gave the focus has placed the caret.
      QTimer::singleShot(0, Text1, [box = Text1] { SelectEditText(box); });
    }
  }
  return ExchangeForm::eventFilter(watched, event);
}

std::optional<int> teaching_frm::validEntryNumber(const std::string& text) const {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // A number too large for 16 bits is outside the range as well.
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  if (text.size() - first > 5) return std::nullopt;
  const int value = std::stoi(text.substr(first));
  // An entry beyond the two hex digits of the requests cannot be addressed either.
  if (value > 255 || value > EntryCount - 1) return std::nullopt;
  return value;
}

bool teaching_frm::takeEntryNumber(bool emptyWhenInvalid) {
  const std::string text = ToCp932(Text1->text());
  if (text.empty()) return false;
  auto number = validEntryNumber(text);
  if (!number) {
    Trap(app(), [&] { ShowMessage(app(), "0014", "", kStyleExclamationOk); });
    // The teach button empties the box; Enter instead selects the text so it can be typed over.
    if (emptyWhenInvalid) Text1->clear();
    else SelectEditText(Text1);
    return false;
  }
  EntryNumber = *number;
  return true;
}

void teaching_frm::Text1_KeyPress() {
  if (takeEntryNumber(false)) ShowTeachingInfo();
}

bool teaching_frm::ShowTeachingInfo() {
  return runOrClose([this] {
    auto unit = exchangeOwn(6, 13);
    if (!unit) return false;
    // Characters 5 to 9 of the reply, with leading blanks dropped, are shown in brackets: "  abc"
    // becomes "(abc)".
    SetText(Panel3D3, "(" + TrimLeft(unit->substr(5, 5)) + ")");
    for (int i = 0; i < 3; ++i) {
      // Commands 3 to 5 read the entry's three values into Panel3D2[0] to [2], each addressed by
      // the entry number as two hex digits (entry 10 is "0A").
      auto value = ReadParameter(CommandCode(command(3 + i)), RowNumberText(EntryNumber));
      if (!value) return false;
      SetText(Panel3D2[i], value->text);
    }
    // The poll is started only once; a later Enter leaves the running timer as it is.
    if (!Timer1->isActive()) startPoll();
    return true;
  });
}

void teaching_frm::Timer1_Timer() {
  pollTick([this] {
    auto reply = exchangeOwn(8, 17);
    if (!reply) return false;
    SetText(Panel3D2[3], StatusValueDisplayText(*reply));
    return true;
  });
}

std::optional<TableValue> teaching_frm::ReadParameter(const std::string& code, const std::string& data) {
  return ReadTableValueOf(app(), code, data);
}

int teaching_frm::WriteParameter(const std::string& mode) {
  const int result = WriteTableText(app(), CommandCode(command(3)), CommandCode(command(7)),
                                    RowNumberText(EntryNumber), mode, TextOf(Panel3D2[3]));
  // Any result other than kTableTextNoValue is passed back unchanged.
  if (result != kTableTextNoValue) return result;
  ShowMessage(app(), "0014", "", kStyleExclamationOk);
  return kTableValueRefused;
}

void teaching_frm::TeachPoint() {
  if (!takeEntryNumber(true)) return;
  // An empty position box means no polled position has been shown yet, so there is nothing to
  // store.
  if (TextOf(Panel3D2[3]).empty()) {
    Trap(app(), [&] { ShowMessage(app(), "0009", "", kStyleExclamationOk); });
    return;
  }
  runOrClose([this] {
    auto status = exchangeOwn(2, 13);
    if (!status) return false;
    // Characters 2 to 9 of the status reply form a hex word, and bits 5 (32) and 4 (16) must both
    // be set; otherwise "0033" is shown and nothing is written.
    auto word = ParseHex(status->substr(2, 8));
    if (!word) throw RuntimeFailure(kTypeMismatch, "status word is no hex number");
    if ((*word & 32) == 0 || (*word & 16) == 0) {
      ShowMessage(app(), "0033", "", kStyleExclamationOk);
      // Returning true marks this as a refusal rather than a failed exchange.
      return true;
    }
    const int written = WriteParameter("0");
    // A refused write has already shown its message and counts as handled; any result other than
    // written counts as a failed exchange.
    if (written == kTableValueRefused) return true;
    if (written != kTableValueWritten) return false;
    auto back = ReadParameter(CommandCode(command(3)), RowNumberText(EntryNumber));
    if (!back) return false;
    const std::string shown = TextOf(Panel3D2[3]);
    // Only the shown position has trailing blanks trimmed before the comparison. On a match, the
    // first value panel takes the taught text; on a mismatch it keeps its old value.
    if (TrimRight(shown) != back->text) ShowMessage(app(), "0008", "", kStyleExclamationOk);
    else SetText(Panel3D2[0], shown);
    return true;
  });
}

}  // namespace tavrin
