/*
 * Builds the no-rotation reasons window and fills its list at the first activation. Load reads the
 * captions and a two-entry command list: the first command returns the reason count, and the
 * second fetches one item per call. Older kinds are asked per block and line; each 11-byte item is
 * classified by ClassifyReasonItem and looked up in rotrea.dat. Newer kinds are asked per index,
 * and the returned code is looked up in rotrea2.dat. readDone becomes 1 only after a full listing,
 * so a failed exchange leaves it 0.
 */
#include "monitoring/rotrea_frm.h"

#include <QGridLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/diagnosis_values.h"
#include "platform/data_files.h"
#include "window_kit/value_widgets.h"

namespace tavrin {

namespace {
// Record lengths of rotrea.dat and rotrea2.dat. A rotrea.dat record holds a 12-byte key with its
// text from offset 12; a rotrea2.dat record holds a 3-byte code with its text from offset 3. In
// both files 36 bytes of text are taken.
constexpr int kReasonRecordLength = 50;
constexpr int kCodeRecordLength = 41;
}  // namespace

// An all-NUL item ends the block, and so does an empty one, because find_first_not_of then returns
// npos. After the continuation marker, the key is the marker's first ten bytes, then the item's
// fifth byte (a blank if the item is shorter), then a blank: 12 bytes, like the rotrea.dat keys.
// For example, item "ABCDEFGHIJK" after the marker gives the marker's ten bytes + "E" + " ".
ReasonItem ClassifyReasonItem(const std::string& item, bool& continuation) {
  if (item.find_first_not_of('\0') == std::string::npos) return {ReasonItem::EndOfBlock, {}};
  if (item == kContinuationItem) {
    continuation = true;
    return {ReasonItem::Continues, {}};
  }
  if (continuation) {
    continuation = false;
    std::string fifth = item.size() >= 5 ? item.substr(4, 1) : std::string(" ");
    return {ReasonItem::Lookup, kContinuationItem.substr(0, 10) + fifth + " "};
  }
  // Items beginning with a blank are dropped; any other item gets one blank appended, which turns
  // 11 bytes into the 12-byte key.
  if (!item.empty() && item[0] == ' ') return {ReasonItem::Skip, {}};
  return {ReasonItem::Lookup, item + " "};
}

// Scans records 1 to recordCount in order and returns at the first match, so a duplicate key later
// in the file is never shown. In the code table, a record beginning "A1 " matches key "A1" because
// the trailing blank is trimmed before the comparison.
std::optional<std::string> LookUpReason(const RecordFile& table, const std::string& key, bool codeTable) {
  for (int n = 1; n <= table.recordCount(); ++n) {
    std::string record = table.read(n);
    bool match = codeTable ? TrimRight(record.substr(0, 3)) == key : record.compare(0, 12, key) == 0;
    if (match) return TrimRight(record.substr(codeTable ? 3 : 12, 36));
  }
  return std::nullopt;
}

// Places both caption labels, the list and the close button in one column, in rows 0 to 3.
rotrea_frm::rotrea_frm(App& app) : ExchangeForm(app, "rotrea_frm", HelpRule::WhileActive) {
  auto* grid = new QGridLayout(this);
  Panel3D1[0] = makeLabel("Panel3D1(0)", false);
  Panel3D1[1] = makeLabel("Panel3D1(1)", false);
  List1 = control(new QListWidget(this), "List1");
  List1->setMinimumWidth(320);
  Command3D1 = control(new QPushButton(this), "Command3D1");
  grid->addWidget(Panel3D1[0], 0, 0);
  grid->addWidget(Panel3D1[1], 1, 0);
  grid->addWidget(List1, 2, 0);
  grid->addWidget(Command3D1, 3, 0, Qt::AlignRight);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
}

// Resetting readDone means each load lists the reasons again at its first activation. The captions
// from 1401 give the window caption and then one text per label; 0003 gives the button text.
void rotrea_frm::Form_Load() {
  BusyPointer busy(app());
  readDone = 0;
  InitChildForm(app(), this);
  CaptionReader captions(app());
  setCaption(captions.seek("1401"));
  for (QLabel* label : Panel3D1) SetText(label, captions.next());
  Command3D1->setText(Ui(captions.seek("0003")));
  commands_ = CommandFixedCountLoad(app(), "1401", 2);
}

// The Help menu is disabled on every activation. Reasons are read only while readDone is 0, so
// reactivating after a complete listing adds no duplicate entries.
void rotrea_frm::Form_Activate() {
  EnableHelpMenu(app(), 0);
  if (readDone == 0) runOrClose([this] { return readReasons(); });
}

bool rotrea_frm::readReasons() {
  auto reply = Exchange(app(), CommandCode(commands_[0]), DataNumber(commands_[0]), 9);
  if (!reply) return false;
  // The count is the reply read as a signed word; a count of 0 or less runs no loop, leaves the
  // list empty and still sets readDone.
  const int count = static_cast<int>(SignedWord(*reply));
  if (app().kind().isClassic()) return readReasonTexts(count);
  return ReadRotationReasonCodes(count);
}

void rotrea_frm::addEntry(const std::string& cp932) { List1->addItem(Ui(cp932)); }

bool rotrea_frm::readReasonTexts(int count) {
  RecordFile table(app().filePath("rotrea.dat"), kReasonRecordLength);
  const std::string command = CommandCode(commands_[1]);
  bool continuation = false;
  for (int block = 1; block <= count; ++block) {
    for (int line = 1; line <= 4; ++line) {
      auto reply = Exchange(app(), command, HexDigits(block) + HexDigits(line), 17);
      if (!reply) return false;
      // The item is the reply's 12 data characters without the first, which leaves 11 bytes.
      ReasonItem item = ClassifyReasonItem(ReplyData(*reply, 12).substr(1), continuation);
      if (item.kind == ReasonItem::EndOfBlock) break;
      if (item.kind != ReasonItem::Lookup) continue;
      // A reason the table does not know is listed as the amplifier reported it.
      addEntry(LookUpReason(table, item.key, false).value_or(TrimRight(item.key)));
    }
  }
  readDone = 1;
  return true;
}

bool rotrea_frm::ReadRotationReasonCodes(int count) {
  RecordFile table(app().filePath("rotrea2.dat"), kCodeRecordLength);
  const std::string command = CommandCode(commands_[1]);
  // Reasons are numbered from 1, and each is asked with its number in hex.
  for (int d = 1; d <= count; ++d) {
    auto reply = Exchange(app(), command, HexAtLeastTwo(d), 9);
    if (!reply) return false;
    // The code is the reply's data characters after the first two. A code missing from rotrea2.dat
    // is listed as received.
    std::string code = ReplyData(*reply, 4).substr(2);
    addEntry(LookUpReason(table, code, true).value_or(code));
  }
  readDone = 1;
  return true;
}

}  // namespace tavrin
