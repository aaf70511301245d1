/*
 * Drives the alarm window. The constructor builds two alarm slot frames, each with a code, a name
 * and a message box, above a row holding the alarm time and two buttons. Form_Load fills the
 * captions and loads command group "10", and each poll refreshes the slots from the amplifier and
 * the alarm message file. Only classic kinds read the second slot; for the others its frame stays
 * disabled. For the parameter-error alarm, refreshSlots first fills ParamErrorTexts from that
 * alarm's record, then builds the message from a list read from the amplifier.
 */
#include "monitoring/alarm_frm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/alarm_messages.h"
#include "monitoring/diagnosis_values.h"
#include "platform/desktop.h"
#include "platform/failure.h"

namespace tavrin {

namespace {
// Message lines are joined with CR LF, so messages_ keeps both characters, while BoxText strips
// the CR for display.
const char* const kLineEnd = "\r\n";

// Kinds 7 and 11 report their pin-function faults in the current alarm's details.
bool ReportsPinFaults(KindProfile kind) { return kind.number() == 7 || kind.number() == 11; }

QLabel* ValuePanel() {
  auto* l = new QLabel;
  l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMinimumWidth(160);
  return l;
}

// The box shows the lines without their CR.
QString BoxText(const std::string& cp932) {
  QString text = Ui(cp932);
  text.remove(QLatin1Char('\r'));
  return text;
}
}  // namespace

alarm_frm::alarm_frm(App& app) : AlarmPollForm(app, "alarm_frm") {
  auto* top = new QVBoxLayout(this);
  // Each slot puts its three captions down column 0 and its code, name and message box down column
  // 1, then adds the frame to the top layout in call order.
  auto makeSlot = [&](QGroupBox*& frame, const char* frameName, std::array<QLabel*, 3> captions,
                      std::array<QLabel*, 2> values, QPlainTextEdit*& text, const char* textName) {
    frame = control(new QGroupBox, frameName);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 3; ++i) grid->addWidget(captions[i], i, 0, Qt::AlignTop);
    grid->addWidget(values[0], 0, 1);
    grid->addWidget(values[1], 1, 1);
    text = control(new QPlainTextEdit, textName);
    text->setReadOnly(true);
    text->setMinimumSize(420, 90);
    grid->addWidget(text, 2, 1);
    top->addWidget(frame);
  };
  for (int i = 0; i < 4; ++i) Panel3D1[i] = control(new QLabel, IndexedName("Panel3D1", i));
  for (int i = 0; i < 3; ++i) Panel3D3[i] = control(new QLabel, IndexedName("Panel3D3", i));
  for (int i = 0; i < 2; ++i) {
    Panel3D2[i] = control(ValuePanel(), IndexedName("Panel3D2", i));
    Panel3D4[i] = control(ValuePanel(), IndexedName("Panel3D4", i));
  }
  // Panel3D1 has four labels: the first three caption slot 1, and the fourth heads the alarm-time
  // row below.
  makeSlot(Frame3D1, "Frame3D1", {Panel3D1[0], Panel3D1[1], Panel3D1[2]}, Panel3D2, Text1, "Text1");
  makeSlot(Frame3D2, "Frame3D2", Panel3D3, Panel3D4, Text2, "Text2");

  auto* bottom = new QHBoxLayout;
  Panel3D5 = control(ValuePanel(), "Panel3D5");
  bottom->addWidget(Panel3D1[3]);
  bottom->addWidget(Panel3D5);
  bottom->addStretch();
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = control(new QPushButton, IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    bottom->addWidget(Command3D1[i]);
  }
  top->addLayout(bottom);
}

void alarm_frm::Form_Load() {
  loadStarts();
  InitChildForm(app(), this);
  // Message texts and parameter-error lists may be laid out with blanks.
  for (QPlainTextEdit* text : {Text1, Text2}) text->setFont(FixedPitchFont(9));
  AlarmMessageFileName = ReadAlarmMessageFileName(app());

  CaptionReader captions(app());
  setCaption(captions.seek("1001"));
  Frame3D1->setTitle(Ui(captions.next()));
  Frame3D2->setTitle(Ui(captions.next()));
  for (int i = 0; i < 3; ++i) {
    QString text = Ui(captions.next());
    Panel3D1[i]->setText(text);
    // The same three caption texts label both slots.
    Panel3D3[i]->setText(text);
  }
  Panel3D1[3]->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.next()));
  NoAlarmText = captions.next();
  // Seven flag names cover bits 0 to 6. Bit 7 has an empty name, so a set bit 7 adds only a blank
  // to the flag text.
  for (int i = 0; i < 7; ++i) ParamErrorFlagNames[i] = captions.next();
  ParamErrorFlagNames[7].clear();
  // Key "0003" gives the close button's text, outside the window's own caption group.
  Command3D1[1]->setText(Ui(captions.seek("0003")));

  commands_ = CommandGroupLoad(app(), "10", 11);

  if (!app().kind().isClassic()) {
    Frame3D2->setEnabled(false);
    for (QLabel* caption : Panel3D3) caption->setEnabled(false);
  }
}

bool alarm_frm::poll() {
  if (!RefreshCurrentAlarm()) return false;
  Panel3D5->setText(Ui(app().alarm.AlarmTime));
  return true;
}

void alarm_frm::Command3D1_Click(int index) {
  // Any index other than 1 asks for confirmation with caption key "0038" before resetting the
  // alarm.
  if (index == 1) closeWindow();
  else confirmThen("0038", [this] { return ResetAlarm(); });
}

std::string alarm_frm::ReadAlarmCode(int entryIndex) { return readEntryWord(entryIndex); }

bool alarm_frm::ResetAlarm() { return executeEntry(2); }

bool alarm_frm::RefreshCurrentAlarm() {
  bool ok = false;
  // ok starts false, so the result is true only when Trap succeeds and refreshSlots itself
  // returned true.
  if (!Trap(app(), [&] { ok = refreshSlots(); })) return false;
  return ok;
}

void alarm_frm::showSlot(int slot, const std::string& code, const std::string& name, const std::string& message) {
  (slot == 0 ? Panel3D2 : Panel3D4)[0]->setText(Ui(code));
  (slot == 0 ? Panel3D2 : Panel3D4)[1]->setText(Ui(name));
  // messages_ keeps the CR LF text; only the box drops the CR.
  messages_[slot] = message;
  (slot == 0 ? Text1 : Text2)->setPlainText(BoxText(message));
}

bool alarm_frm::refreshSlots() {
  AlarmMessageFile file(app().filePath(AlarmMessageFileName));
  const bool classic = app().kind().isClassic();
  // Classic kinds read two slots, all other kinds one.
  for (int slot = 0; slot < (classic ? 2 : 1); ++slot) {
    std::string code = ReadAlarmCode(slot);
    if (code.empty()) return false;
    // The alarm number is characters 2 and 3 of the code word; for example, "0037" gives "37", the
    // parameter-error case handled below.
    std::string number = code.substr(2, 2);
    // "FF" shows NoAlarmText with an empty name and message, and only slot 0 also clears the alarm
    // time.
    if (number == "FF") {
      showSlot(slot, NoAlarmText, "", "");
      if (slot == 0) Panel3D5->clear();
      continue;
    }
    AlarmLookup found = LookUpAlarmMessage(file, number);
    std::vector<std::string> lines = AlarmMessageLines(file, found, found.record.lineCount());
    std::string message;
    if (number != "37") {
      for (const std::string& line : lines) message += line + kLineEnd;
    } else {
      // The parameter-error record gives the list's heading and its entries' prefixes.
      for (std::size_t i = 0; i < lines.size(); ++i) {
        // ParamErrorTexts holds the heading plus the "Pr", "Ps" and "Sp" prefixes, so a longer
        // record is a run-time failure.
        if (i >= ParamErrorTexts.size())
          throw RuntimeFailure(kSubscriptOutOfRange, "parameter-error record has more than 4 lines");
        ParamErrorTexts[i] = lines[i];
      }
      std::optional<std::string> list = classic ? ReadParamErrorList(slot) : ReadParamErrorListNew();
      // Classic kinds read the list per slot; the others read one list from entries 7 to 10.
      if (!list) return false;
      // A list without entries still shows its heading.
      message = ParamErrorTexts[0] + kLineEnd + *list;
    }
    showSlot(slot, found.record.DisplayCode, found.record.Name, message);
  }
  return true;
}

std::optional<std::string> alarm_frm::ReadParamErrorList(int slot) {
  // Slot 0 uses entries 3 and 4, slot 1 entries 5 and 6: the first gives the count of errors, and
  // the second is exchanged for each one.
  const std::string& itemEntry = entry(slot == 0 ? 4 : 6);
  std::string word = readEntryWord(slot == 0 ? 3 : 5);
  if (word.empty()) return std::nullopt;
  const auto count = SignedFromHex(word);
  std::string list;
  // Each error c gets four requests, its hex number followed by a digit 1 to 4; c = 11 sends "B1"
  // to "B4". A count of zero or less yields an empty list.
  for (int c = 1; c <= count; ++c) {
    for (char d = '1'; d <= '4'; ++d) {
      std::optional<std::string> reply = Exchange(app(), CommandCode(itemEntry), HexDigits(static_cast<std::uint64_t>(c)) + d, 17);
      if (!reply) return std::nullopt;
      const std::string& r = *reply;
      // The two characters at index 3 pick the line kind. "Pr" adds the two characters at index 6,
      // "Ps" the three at index 5 and "Sp" the one at index 6, each after its own prefix; other
      // groups add nothing.
      std::string group = r.substr(3, 2);
      if (group == "Pr") {
        // "Pr.d" and "Pr." with the half-width katakana TE are no parameter numbers.
        bool skip = r.compare(3, 4, "Pr.d") == 0 || (r.compare(3, 3, "Pr.") == 0 && r[6] == '\xC3');
        if (!skip) list += ParamErrorTexts[1] + r.substr(6, 2) + kLineEnd;
      } else if (group == "Ps") {
        list += ParamErrorTexts[2] + r.substr(5, 3) + kLineEnd;
      } else if (group == "Sp") {
        list += ParamErrorTexts[3] + r.substr(6, 1) + kLineEnd;
      }
    }
  }
  return list;
}

std::optional<std::string> alarm_frm::ReadParamErrorListNew() {
  std::string word = readEntryWord(7);
  if (word.empty()) return std::nullopt;
  std::string list;
  // Entry 8 is exchanged once per counted error, and each reply gives one parameter number in
  // decimal.
  for (auto i = SignedFromHex(word); i > 0; --i) {
    std::string value = readEntryWord(8);
    if (value.empty()) return std::nullopt;
    list += ParamErrorTexts[1] + std::to_string(SignedFromHex(value)) + kLineEnd;
  }
  if (!ReportsPinFaults(app().kind())) return list;

  word = readEntryWord(9);
  if (word.empty()) return std::nullopt;
  for (auto i = SignedFromHex(word); i > 0; --i) {
    std::string flagged = readEntryWord(10);
    if (flagged.empty()) return std::nullopt;
    // The first two characters give the parameter number and the next two the flag bits; for
    // example, "1205" gives number 18 with bits 0 and 2 set, so flag names 0 and 2 follow it.
    auto number = ParseHex(flagged.substr(0, 2));
    auto flags = ParseHex(flagged.substr(2, 2));
    if (!number || !flags) throw RuntimeFailure(kTypeMismatch, "flagged parameter is not hex");
    std::string flagText;
    for (int bit = 0; bit < 8; ++bit)
      if (*flags & (1u << bit)) flagText += ParamErrorFlagNames[bit] + " ";
    // The number is shown in decimal, followed by each set flag's name and a blank.
    list += ParamErrorTexts[2] + std::to_string(*number) + " " + flagText + kLineEnd;
  }
  return list;
}

}  // namespace tavrin
