/*
 * Reads the installation's fixed-width parameter files and walks paramet.dat for one model kind.
 * ParameterFirstRecord takes the kind's starting record from paramet.idx, and a ParameterTable
 * opens paramet.dat with 71-byte records. A ParameterWalk built from both returns, on each call to
 * next(i), the record for parameter number i, moving its position past every record it reads.
 * ReadParameterDef reads the kind's paradef.dat record on its own. The walk holds a reference to
 * the table, so the table must outlive it.
 */
#include "parameters/parameter_tables.h"

#include "core/app.h"
#include "core/helpers.h"
#include "parameters/value_coding.h"
#include "platform/failure.h"

namespace tavrin {

// Only the leading digits count, so a field such as "012PN " gives 12; a number above 32767
// throws.
int ParameterRecord::number() const { return GetLeadingNumber(numberField); }

ParameterRecord ParseParameterRecord(const std::string& bytes) {
  ParameterRecord r;
  // The five fields take bytes 0 to 68 of the 71-byte record; bytes 69 and 70 are not read.
  r.numberField = bytes.substr(0, 6);
  r.name = bytes.substr(6, 29);
  r.unit = bytes.substr(35, 15);
  r.range = bytes.substr(50, 13);
  r.initial = bytes.substr(63, 6);
  return r;
}

ParameterTable::ParameterTable(const App& app) : file_(app.filePath("paramet.dat"), kParameterRecordLength) {}

int ParameterFirstRecord(const App& app) {
  RecordFile index(app.filePath("paramet.idx"), 7);
  auto first = ParseInteger(index.read(app.core.ModelKind).substr(0, 5));
  if (!first) throw RuntimeFailure(kTypeMismatch, "paramet.idx: not a record number");
  // Positions are 1-based (atEnd compares with recordCount), so 0 cannot be a first record; the
  // upper bound keeps the cast to int exact.
  if (*first < 1 || *first > 32767) throw RuntimeFailure(kInvalidArgument, "paramet.idx: bad record number");
  return static_cast<int>(*first);
}

ParameterDefRecord ReadParameterDef(const App& app) {
  RecordFile def(app.filePath("paradef.dat"), 11);
  std::string rec = def.read(app.core.ModelKind);
  ParameterDefRecord d;
  d.offlineCount = DecimalValue16(TrimRight(rec.substr(0, 3)));
  for (int k = 0; k < 2; ++k) {
    // The special fields are bytes 3-5 and 6-8; a blank one keeps its default "", while a filled
    // one is stored untrimmed.
    std::string field = rec.substr(3 + 3 * k, 3);
    if (!Trim(field).empty()) d.special[k] = field;
  }
  return d;
}

ParameterWalk::ParameterWalk(const ParameterTable& table, int firstRecord, int modelKind, WalkRule rule,
                             std::string classLetter, std::string subtypeLetter)
    : table_(table),
      position_(firstRecord),
      kind_(modelKind),
      rule_(rule),
      class_(std::move(classLetter)),
      subtype_(std::move(subtypeLetter)) {}

std::optional<ParameterRecord> ParameterWalk::take() {
  if (atEnd()) return std::nullopt;
  // Post-increment: the record at the current position is read, then the walk moves on, even when
  // the caller discards it.
  return table_.record(position_++);
}

bool ParameterWalk::applies(const ParameterRecord& r) const {
  // A record holding "N" applies whatever the class; an empty class letter is held by every
  // record.
  const bool classOrCommon = r.has(class_) || r.has("N");
  if (rule_ == WalkRule::ChangedList) {
    if (kind_ == 3) return r.has(subtype_);  // the class is not looked at here
    return classOrCommon;
  }
  if (kind_ == 3 || kind_ == 8) return r.has(subtype_) && classOrCommon;
  return classOrCommon;
}

std::optional<ParameterRecord> ParameterWalk::next(int i) {
  if (rule_ == WalkRule::InitialValues && kind_ == 8) {
    // The next record when it is of the subtype, otherwise the one after it.
    auto r = take();
    if (r && !r->has(subtype_)) r = take();
    return r;
  }
  // Only classic kinds have several variant records per number; the others are read strictly one
  // record per call.
  const bool variants = KindProfile(kind_).isClassic();
  if (rule_ == WalkRule::ChangedList) {
    for (;;) {
      auto r = take();
      if (!r) return std::nullopt;
      // Records with lower numbers belong to parameters already passed and are skipped.
      if (r->number() < i) continue;
      if (!variants) return r;
      if (kind_ == 8) {
        // The first of this record and the next that is of the subtype.
        if (r->has(subtype_)) return r;
        // The second record is returned without any check of its number or subtype.
        auto second = take();
        return second ? second : r;
      }
      // The first applying record with a number of at least i is returned, even if its number is
      // above i.
      if (applies(*r)) return r;
    }
  }
  // No number check here: the record at the position is taken as parameter i.
  if (!variants) return take();
  for (;;) {
    auto r = take();
    if (!r) return std::nullopt;
    if (r->number() < i || !applies(*r)) continue;
    return r;
  }
}

}  // namespace tavrin
