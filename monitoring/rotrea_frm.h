#pragma once
// Reasons for no rotation: the amplifier reports a count and one item per reason; each item
// is looked up in a reason table of the installation and its text listed. The older kinds
// report 11-byte texts in code page 932 (looked up in rotrea.dat, compared byte for byte),
// the newer kinds two-character codes (looked up in rotrea2.dat).

#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

// The 11-byte item the older kinds send before an item whose fifth character completes its
// key: half-width katakana in code page 932, followed by a space.
inline const std::string kContinuationItem = "\xC5\xB2\xCC\xDE\xBF\xB8\xC4\xDE\xBE\xB2 ";

// What one item of the older kinds means for the list.
struct ReasonItem {
  enum Kind { EndOfBlock, Continues, Skip, Lookup } kind = Skip;
  std::string key;  // the 12-byte rotrea.dat key for Lookup
};
// Classifies an 11-byte item; the continuation flag carries from item to item (and from
// block to block).
ReasonItem ClassifyReasonItem(const std::string& item, bool& continuation);

class RecordFile;

// The display text of the first record whose key matches, trailing blanks removed; nullopt
// when no record matches. rotrea.dat keys (12 bytes) match exactly; in rotrea2.dat
// (codeTable) the 3-byte code field with trailing blanks removed equals the key.
std::optional<std::string> LookUpReason(const RecordFile& table, const std::string& key, bool codeTable);

class rotrea_frm : public ExchangeForm {
 public:
  explicit rotrea_frm(App& app);
  void Command3D1_Click() { closeForm(); }
  // The newer kinds' listing of count reasons; false when an exchange failed.
  bool ReadRotationReasonCodes(int count);
  int readDone = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool readReasons();
  bool readReasonTexts(int count);
  void addEntry(const std::string& cp932);
  FormCommands commands_;
  QLabel* Panel3D1[2];
  QListWidget* List1;
  QPushButton* Command3D1;
};

}  // namespace tavrin
