#pragma once
// The simulated amplifier's position data: the position blocks and speed blocks of kinds 3
// and 8, the point table of kinds 7 and 11, each a store of values with their attribute and
// decimal code; the write enable and store of writing a whole table, with the entries the
// amplifier refused meanwhile; the state words checked before that; and the test mode,
// status word and current position that teaching reads. Tests reach it through
// amp.model<PositionTablesModel>().

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ampsim {

class Amplifier;

// How a column's values are reported and which raw values (in its own decimal places) the
// amplifier accepts.
struct TableColumn {
  char attribute = '1';  // bit 0 signed decimal, bit 1 restart message, bit 2 not verified, bit 3 hidden
  char decimals = '0';   // decimal code: 0 none, else digits after the point + 1
  std::int32_t low = 0;
  std::int32_t high = 0;
};

struct ValueTable {
  int firstNumber = 0;  // the data number of the first row
  std::vector<TableColumn> columns;
  std::vector<std::vector<std::int32_t>> rows;  // raw values
  bool writeEnabled = false;
  std::map<std::pair<int, int>, std::int32_t> pending;  // (row, column) -> value, applied by the store
  std::vector<std::vector<int>> refused;               // per column: numbers refused since the enable
  int stores = 0;

  int count() const { return static_cast<int>(rows.size()); }
  // The row of a data number, nullopt outside the table.
  std::optional<int> rowOf(int number) const;
  // The 8 data characters of a read reply.
  std::string field(int row, int column) const;
  // The value a write carries in the column's own decimal places (sent decimal code and 6
  // hex digits), nullopt when the column does not accept it.
  std::optional<std::int32_t> accept(int column, char sentCode, std::uint32_t sentRaw) const;
};

struct PositionTablesModel {
  PositionTablesModel();

  ValueTable blocks;  // position, M code, speed-block number; blocks from 0
  ValueTable speeds;  // speed, acceleration, deceleration, S-pattern time; blocks from 1
  ValueTable points;  // position, speed, three times, a last value of 0 or 1; points from 1
  std::string positionUnit = "mm";
  std::string speedUnit = "r/min";
  char speedMode = '0';
  // The 6 digits of the operation-mode value read before the position blocks: ending in "0"
  // restricts the table to two blocks.
  std::string operationMode = "000011";
  std::uint32_t stateWord = 0;      // bit 0: the servo is on
  std::string stateDigits = "000";  // the fourth data digit of the three state replies
  std::uint32_t pointStateWord = 0; // its pattern bit refuses writing the whole point table
  char testMode = '0';              // "0": no test operation
  std::uint32_t teachStatus = 0x30; // bits 4 and 5: ready for teaching
  std::int32_t currentPosition = 0;
  char currentDecimals = '4';
  char currentType = '0';
};

}  // namespace ampsim
