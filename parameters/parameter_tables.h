#pragma once
// The installation's parameter tables: paramet.idx (the first paramet.dat record of each
// model kind), paramet.dat (one record per parameter and variant) and paradef.dat (the
// offline count and the two special parameter numbers of each kind), and the walk that picks
// the record of each parameter number for the model kind, class and subtype.

#include <optional>
#include <string>

#include "platform/data_files.h"

namespace tavrin {

class App;

inline constexpr int kParameterRecordLength = 71;

// One paramet.dat record, its fields as stored (blanks kept).
struct ParameterRecord {
  std::string numberField;  // the number and the applicability letters (6 bytes)
  std::string name;         // 29 bytes
  std::string unit;         // 15 bytes
  std::string range;        // 13 bytes
  std::string initial;      // 6 bytes

  int number() const;
  // Whether the number field holds the letter (an empty letter is always held).
  bool has(const std::string& letter) const { return numberField.find(letter) != std::string::npos; }
};

ParameterRecord ParseParameterRecord(const std::string& bytes);

// paramet.dat, read whole. Throws 53 when it is missing.
class ParameterTable {
 public:
  explicit ParameterTable(const App& app);
  int recordCount() const { return file_.recordCount(); }
  // Throws 62 beyond the end.
  ParameterRecord record(int n) const { return ParseParameterRecord(file_.read(n)); }

 private:
  RecordFile file_;
};

// Record ModelKind of paramet.idx: the first paramet.dat record of the kind. Throws 53, 62,
// or 13 for a field that is not a number.
int ParameterFirstRecord(const App& app);

// Record ModelKind of paradef.dat.
struct ParameterDefRecord {
  int offlineCount = 0;
  std::string special[2];  // the 3 characters of a special number, or "" when blank
};
ParameterDefRecord ReadParameterDef(const App& app);

// Which rule picks a parameter's record.
enum class WalkRule {
  ReadAll,        // reading all parameters
  InitialValues,  // loading the initial values (kind 8 differs)
  ChangedList,    // the changed-parameter list (kinds 3 and 8 differ)
};

// Walks paramet.dat from the kind's first record. For the kinds with variants (1, 2, 3, 8)
// records of earlier numbers and records that do not apply to the class and subtype are
// passed over; every other kind has one record per number in order.
class ParameterWalk {
 public:
  ParameterWalk(const ParameterTable& table, int firstRecord, int modelKind, WalkRule rule,
                std::string classLetter, std::string subtypeLetter);
  // No record is left at the current position.
  bool atEnd() const { return position_ > table_.recordCount(); }
  // The record of parameter number i, the walk moved past it; nullopt when the file ended.
  std::optional<ParameterRecord> next(int i);

 private:
  std::optional<ParameterRecord> take();
  bool applies(const ParameterRecord& r) const;

  const ParameterTable& table_;
  int position_;
  int kind_;
  WalkRule rule_;
  std::string class_;
  std::string subtype_;
};

}  // namespace tavrin
