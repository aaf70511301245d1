#pragma once
// The signal map files of the installation. For every model kind they tell which connector
// pin or which function signal sits on which bit of which status word, and, for the kinds
// that report their inputs and outputs point by point, the name of each signal code.
//
// All of them are files of fixed-length records that end in CR LF, numbered from 1:
//  - an index file (dipmap.idx, dopmap.idx, fopmap.idx, difmap.idx, dofmap.idx) holds one
//    14-byte record per model kind: the name of that kind's map file in bytes 1-12;
//  - a pin map (named by dipmap.idx, dopmap.idx, fopmap.idx) holds 14-byte records: pin name
//    (1-7, all blanks: no pin), status-word number (8-10, from 1) and bit number (11-12);
//  - a signal map (named by difmap.idx, dofmap.idx) holds 8-byte records: signal name (1-4,
//    all blanks: no signal) and bit number (5-6);
//  - didoinf.dat holds 12-byte records: signal code (1-3; byte 4 is not compared) and the
//    name shown for it (5-10).
//
// A reader opens a map once per pass (a display refresh, or a window's one-time layout) and
// walks it status word by status word, in word order. Failures are RuntimeFailure: 53 for a
// missing file, 62 for an index without the kind's record or a signal code that didoinf.dat
// does not hold, 13 for a signal map bit number that is not a number, 6 for a bit number
// outside 0..31.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_files.h"

namespace tavrin {

inline constexpr const char* kInputPinMapIndex = "dipmap.idx";
inline constexpr const char* kOutputPinMapIndex = "dopmap.idx";
inline constexpr const char* kForcedOutputMapIndex = "fopmap.idx";
inline constexpr const char* kInputSignalMapIndex = "difmap.idx";
inline constexpr const char* kOutputSignalMapIndex = "dofmap.idx";
inline constexpr const char* kSignalInfoFile = "didoinf.dat";

inline constexpr int kMapIndexRecordLength = 14;
inline constexpr int kPinMapRecordLength = 14;
inline constexpr int kSignalMapRecordLength = 8;
inline constexpr int kSignalInfoRecordLength = 12;

// The bits of a status word that a signal map assigns to one word.
inline constexpr int kBitsPerStatusWord = 32;

// The map file of a model kind: folder (ending in "/") followed by the first 12 characters of
// record modelKind of the index file, trailing blanks removed.
std::string MapFilePath(const std::string& folder, const std::string& indexFile, int modelKind);

// A number field as the pin walks read it: blanks are ignored and the digits are read up to
// the first other character; a field that starts with no digit reads as 0.
int FieldNumber(std::string_view field);

// Whether bit 0..31 of a 32-bit status word is set; bit 31 is the sign bit. Throws 6 for any
// other bit number.
bool StatusBitSet(std::uint32_t word, int bit);

// The status word of a 13-character status reply: the 8 hex digits from its third character.
// Throws 13 when they are not hex digits.
std::uint32_t StatusWord(const std::string& reply);

struct PinMapRecord {
  int recordNumber = 0;
  std::string pinName;    // trailing blanks removed; empty when the record names no pin
  std::string wordField;  // the status-word number as stored (3 bytes)
  std::string bitField;   // the bit number as stored (2 bytes)
  int word() const { return FieldNumber(wordField); }
  int bit() const { return FieldNumber(bitField); }
};

// One pass over a pin map. A map holds the records of each status word together and in word
// order; the walk of word m begins where the walk of the word before stopped (word 1 at
// record 1), so the walks are made for words 1, 2, 3 ... in turn.
class PinMapWalk {
 public:
  explicit PinMapWalk(const std::string& path);
  // Offers every record of status word `word` that names a pin, in record order. The walk
  // stops at the end of the file or at the first record whose word number is not `word`.
  void walkWord(int word, const std::function<void(const PinMapRecord&)>& offer);

 private:
  RecordFile file_;
  int next_ = 1;
};

struct SignalMapRecord {
  int recordNumber = 0;
  std::string rawName;   // the 4 name bytes as stored
  std::string name;      // trailing blanks removed; empty when the record names no signal
  std::string bitField;  // the bit number as stored (2 bytes)
  // The bit number, strictly: surrounding blanks allowed; throws 13 for a blank or
  // non-numeric field.
  int bit() const;
};

// Every whole record of a signal map, in record order, blank ones included (for the windows
// that list the signal names).
std::vector<SignalMapRecord> ReadSignalMap(const std::string& path);

// One pass over a signal map. A signal map has no word field: with one status word every
// record belongs to it; with more, records 1-32 belong to word 1, 33-64 to word 2 and so on,
// and the last word takes the rest of the file.
class SignalMapWalk {
 public:
  explicit SignalMapWalk(const std::string& path);
  // Offers every record of word `word` (of wordCount words) that names a signal, in record
  // order, with its bit number.
  void walkWord(int word, int wordCount, const std::function<void(const std::string& name, int bit)>& offer);

 private:
  std::vector<SignalMapRecord> records_;
};

// didoinf.dat, open for a whole refresh.
class SignalInfoTable {
 public:
  explicit SignalInfoTable(const std::string& folder);
  // The name of the first record whose code characters 1 to 3 equal the code, trailing blanks
  // removed. Throws 62 when no record holds the code.
  std::string nameOf(std::string_view code) const;

 private:
  RecordFile file_;
};

}  // namespace tavrin
