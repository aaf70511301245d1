/*
 * Lists the alarm history. Form_Load reads the message file name, the captions and the four
 * entries of group "12". Each poll then clears List1 and lines_ and rebuilds them from the
 * amplifier, one line per history entry: the entry number, then either the no-alarm text or the
 * display code and name from the alarm message file, then, for kinds that do not stream waveforms,
 * the recorded time in decimal. The clear button sends entry 2's guarded command after
 * confirmation 0037.
 */
#include "monitoring/alarmhis_frm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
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
// Cells of the number, code and name columns of a line: a one-digit number and 12 blanks,
// the 9-character code and 8 blanks, the 23-character name.
constexpr int kColumnCells[3] = {13, 17, 23};
// The room a list item leaves before its text.
constexpr int kItemMargin = 2;
}  // namespace

alarmhis_frm::alarmhis_frm(App& app) : AlarmPollForm(app, "alarmhis_frm") {
  auto* top = new QVBoxLayout(this);
  Panel3D1 = control(new QLabel, "Panel3D1");
  Panel3D1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  top->addWidget(Panel3D1);
  // The headings stand over the columns that the blanks of the lines make (see Form_Load).
  auto* headings = new QHBoxLayout;
  headings->setSpacing(0);
  for (int i = 0; i < 4; ++i) {
    Panel3D2[i] = control(new QLabel, IndexedName("Panel3D2", i));
    Panel3D2[i]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    headings->addWidget(Panel3D2[i], i == 3 ? 1 : 0);
  }
  top->addLayout(headings);
  List1 = control(new QListWidget, "List1");
  // The heading row is indented by the list's frame width and item margin, so each heading starts
  // over its column of item text.
  headings->setContentsMargins(List1->frameWidth() + kItemMargin, 0, 0, 0);
  List1->setMinimumSize(560, 200);
  top->addWidget(List1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (int i = 0; i < 2; ++i) {
    Command3D1[i] = control(new QPushButton, IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    buttons->addWidget(Command3D1[i]);
  }
  top->addLayout(buttons);
}

void alarmhis_frm::Form_Load() {
  // Resets the first-activation flag, so the activation after this load starts the poll again.
  loadStarts();
  // This window keeps its designed font instead of the system font.
  setFont(QFont("Arial", 9));
  // The lines are columns made of blanks, counted in bytes: they line up only in a
  // fixed-pitch face whose full-width characters take two cells.
  List1->setFont(FixedPitchFont(9));
  // Width of one cell in the list font; the number heading, 13 cells, gets 13 times this width.
  const int cell = QFontMetrics(List1->font()).horizontalAdvance(QLatin1Char('0'));
  for (int i = 0; i < 3; ++i) Panel3D2[i]->setFixedWidth(kColumnCells[i] * cell);
  setPlacement(Placement::TopLeft);
  // Throws when alarmmsg.idx is missing or lacks the model kind's record, before any caption is
  // set.
  AlarmMessageFileName = ReadAlarmMessageFileName(app());

  CaptionReader captions(app());
  setCaption(captions.seek("1201"));
  Panel3D1->setText(Ui(captions.next()));
  for (QLabel* heading : Panel3D2) heading->setText(Ui(captions.next()));
  Command3D1[0]->setText(Ui(captions.next()));
  NoAlarmText = captions.next();
  Command3D1[1]->setText(Ui(captions.seek("0003")));

  // Entries as used below: 0 alarm code, 1 alarm time, 2 clear, 3 history count.
  commands_ = CommandGroupLoad(app(), "12", 4);

  // Kinds that stream waveforms get no time column, so its heading is disabled.
  if (app().kind().streamsWaveform()) Panel3D2[3]->setEnabled(false);
}

void alarmhis_frm::Command3D1_Click(int index) {
  if (index == 1) closeWindow();
  else confirmThen("0037", [this] { return ClearAlarmHistory(); });
}

void alarmhis_frm::addLine(const std::string& line) {
  lines_.push_back(line);
  List1->addItem(Ui(line));
}

std::string alarmhis_frm::ReadHistoryTime(const std::string& command, const std::string& data) {
  std::optional<std::string> reply = Exchange(app(), command, data, 13);
  // A 13-character reply carries 8 data characters.
  return reply ? ReplyData(*reply, 8) : std::string();
}

bool alarmhis_frm::ClearAlarmHistory() { return executeEntry(2); }

bool alarmhis_frm::ReadAlarmHistory() {
  bool ok = false;
  // False both when Trap caught a failure and when an exchange failed inside the listing.
  if (!Trap(app(), [&] { ok = listHistory(); })) return false;
  return ok;
}

bool alarmhis_frm::listHistory() {
  List1->clear();
  lines_.clear();
  const int kind = app().core.ModelKind;
  // Classic kinds list ten entries, 0 to 9. Others read the count from entry 3, so "0005" lists
  // entries 0 to 4, and a count of 0 lists nothing.
  std::int64_t last = 9;
  if (!KindProfile(kind).isClassic()) {
    std::string word = readEntryWord(3);
    if (word.empty()) return false;
    last = SignedFromHex(word) - 1;
  }
  // The message file is read again on every poll.
  AlarmMessageFile file(app().filePath(AlarmMessageFileName));
  const std::string& codeEntry = entry(0);
  auto codeNumber = ParseHex(DataNumber(codeEntry));
  auto timeNumber = ParseHex(DataNumber(entry(1)));
  if (!codeNumber || !timeNumber) throw RuntimeFailure(kTypeMismatch, "history data number is not hex");
  // The code and time data numbers advance together, so entry k reads each base number plus k.
  for (std::int64_t k = 0; k <= last; ++k, ++*codeNumber, ++*timeNumber) {
    std::string code = ReadWordReply(app(), CommandCode(codeEntry), HexDigits(*codeNumber));
    if (code.empty()) return false;
    // Characters 3 and 4 of the four data characters are the alarm number.
    std::string number = code.substr(2, 2);
    std::string line = std::to_string(k) + std::string(12, ' ');
    // "FF" marks a history slot that holds no alarm.
    if (number == "FF") {
      addLine(line + NoAlarmText);
      continue;
    }
    AlarmLookup found = LookUpAlarmMessage(file, number);
    line += found.record.DisplayCode + std::string(8, ' ') + found.record.Name;
    if (!KindProfile(kind).streamsWaveform()) {
      std::string time = ReadHistoryTime(CommandCode(entry(1)), HexDigits(*timeNumber));
      if (time.empty()) return false;
      // The 8 hex digits of the time are appended as a signed decimal: "0000012C" gives 300.
      line += std::to_string(SignedFromHex(time));
    }
    addLine(line);
  }
  return true;
}

}  // namespace tavrin
