// The commands of the position block, speed block, point table and teaching windows.
#include "tools/ampsim/position_tables_model.h"
#include "tools/ampsim/test_operation_model.h"

#include <algorithm>
#include <functional>

#include "core/command_table.h"
#include "core/helpers.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {

namespace {

using tavrin::ParseHex;
using tavrin::ToHex;

// Cells travel as 6 hex digits, so stored values are cut to 24 bits when shown or accepted.
constexpr std::uint32_t kMask24 = 0xFFFFFF;

// Reads one hex digit; a character that does not parse counts as 0.
int Digit(char c) { return static_cast<int>(ParseHex(std::string(1, c)).value_or(0)); }

std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Digits after the point of a decimal code.
int Places(char code) { return std::max(Digit(code), 1) - 1; }

// The request's data number; -1 when it has none.
int DataNumberOf(const Request& r) {
  // Takes the first two hex characters of the data; -1 never maps to a row in rowOf.
  if (r.data.size() < 2) return -1;
  auto v = ParseHex(r.data.substr(0, 2));
  return v ? static_cast<int>(*v) : -1;
}

using TableOf = std::function<ValueTable&(PositionTablesModel&)>;

// Handlers hold a selector instead of a table reference, and reach the table through the
// amplifier's model on each request.
TableOf Blocks() {
  return [](PositionTablesModel& m) -> ValueTable& { return m.blocks; };
}
TableOf Speeds() {
  return [](PositionTablesModel& m) -> ValueTable& { return m.speeds; };
}
TableOf Points() {
  return [](PositionTablesModel& m) -> ValueTable& { return m.points; };
}

// A unit text in the last 5 of 8 data characters.
Reply UnitReply(const std::string& unit) {
  // The unit is cut to 5 characters and right-aligned behind "000": "mm" answers "000   mm".
  std::string u = unit.substr(0, 5);
  return Reply::Data("000" + std::string(5 - u.size(), ' ') + u);
}

// A single digit padded to the 4 characters of the reply.
Reply Digit4(char c) { return Reply::Data(std::string("000") + c); }

Amplifier::Handler Read(TableOf table, int column) {
  return [table, column](Amplifier& a, const Request& r) {
    ValueTable& t = table(a.model<PositionTablesModel>());
    // Data numbers are shifted by the table's firstNumber: point 1 is row 0, while position block
    // 0 is row 0.
    auto row = t.rowOf(DataNumberOf(r));
    if (!row) return Reply::Error('B');
    return Reply::Data(t.field(*row, column));
  };
}

Amplifier::Handler Write(TableOf table, int column) {
  return [table, column](Amplifier& a, const Request& r) {
    ValueTable& t = table(a.model<PositionTablesModel>());
    auto row = t.rowOf(DataNumberOf(r));
    // The rest is mode character, decimals code, then 6 hex digits. A wrong length empties raw, so
    // the error below is returned before rest[1] is read.
    auto raw = r.rest.size() == 8 ? ParseHex(r.rest.substr(2)) : std::nullopt;
    const char mode = r.rest.empty() ? ' ' : r.rest[0];
    // Bit 3 of a column's attribute forbids writing that column, like a hidden parameter.
    if (!row || !raw || (mode != '0' && mode != '1') || (Digit(t.columns[column].attribute) & 8))
      return Reply::Error('B');
    auto value = t.accept(column, r.rest[1], static_cast<std::uint32_t>(*raw));
    if (mode == '0') {
      if (!value) return Reply::Error('C');
      t.rows[*row][column] = *value;
      return Reply::Data("");
    }
    if (!t.writeEnabled) return Reply::Error('B');
    if (value) {
      // Held writes are keyed by (row, column); a later write to the same cell replaces the
      // earlier one.
      t.pending[{*row, column}] = *value;
    } else {
      auto& refused = t.refused[column];
      // Refused writes are listed per column by data number, not by row, each number once.
      const int number = *row + t.firstNumber;
      if (std::find(refused.begin(), refused.end(), number) == refused.end()) refused.push_back(number);
    }
    return Reply::Data("");
  };
}

Amplifier::Handler Count(TableOf table) {
  return [table](Amplifier& a, const Request&) {
    return Reply::Data(ToHex(static_cast<std::uint64_t>(table(a.model<PositionTablesModel>()).count()), 4));
  };
}

Amplifier::Handler Enable(TableOf table) {
  return [table](Amplifier& a, const Request& r) {
    if (r.rest != tavrin::ExecuteCode) return Reply::Error('B');
    ValueTable& t = table(a.model<PositionTablesModel>());
    t.writeEnabled = true;
    t.pending.clear();
    // Opening the write mode empties every column's refused list along with the held writes.
    for (auto& list : t.refused) list.clear();
    return Reply::Data("");
  };
}

Amplifier::Handler Store(TableOf table) {
  return [table](Amplifier& a, const Request& r) {
    ValueTable& t = table(a.model<PositionTablesModel>());
    if (r.rest != tavrin::ExecuteCode || !t.writeEnabled) return Reply::Error('B');
    // Held values are applied even when refusals were listed; refused cells keep their values.
    for (const auto& [cell, value] : t.pending) t.rows[cell.first][cell.second] = value;
    t.pending.clear();
    for (auto& list : t.refused) list.clear();
    t.writeEnabled = false;
    ++t.stores;
    return Reply::Data("");
  };
}

Amplifier::Handler RefusedCount(TableOf table, int column) {
  return [table, column](Amplifier& a, const Request&) {
    return Reply::Data(ToHex(table(a.model<PositionTablesModel>()).refused[column].size(), 4));
  };
}

Amplifier::Handler RefusedItem(TableOf table, int column) {
  return [table, column](Amplifier& a, const Request& r) {
    const auto& list = table(a.model<PositionTablesModel>()).refused[column];
    if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(list.size())) return Reply::Error('B');
    return Reply::Data(ToHex(static_cast<std::uint64_t>(list[r.rowOffset]), 4));
  };
}

ValueTable MakeTable(int firstNumber, std::vector<TableColumn> columns, int count,
                     const std::function<std::int32_t(int number, int column)>& value) {
  ValueTable t;
  t.firstNumber = firstNumber;
  t.columns = std::move(columns);
  // One refused list per column, so indexing refused by column is always in range.
  t.refused.resize(t.columns.size());
  for (int n = 0; n < count; ++n) {
    std::vector<std::int32_t> row;
    // Rows are numbered firstNumber to firstNumber + count - 1, and value receives the data
    // number, not the row index.
    for (std::size_t c = 0; c < t.columns.size(); ++c) row.push_back(value(firstNumber + n, static_cast<int>(c)));
    t.rows.push_back(row);
  }
  return t;
}

}  // namespace

std::optional<int> ValueTable::rowOf(int number) const {
  const int row = number - firstNumber;
  // The number < 0 test keeps -1 from DataNumberOf out of a table that starts at 0.
  if (number < 0 || row < 0 || row >= count()) return std::nullopt;
  return row;
}

std::string ValueTable::field(int row, int column) const {
  const TableColumn& c = columns[column];
  // The low 24 bits of the stored value follow the two code characters, so -1 shows as FFFFFF.
  return std::string{c.attribute, c.decimals} + ToHex(static_cast<std::uint32_t>(rows[row][column]) & kMask24, 6);
}

std::optional<std::int32_t> ValueTable::accept(int column, char sentCode, std::uint32_t sentRaw) const {
  const TableColumn& c = columns[column];
  std::int64_t v = sentRaw & kMask24;
  // Columns with attribute bit 0 set are signed. Their value is sign-extended and rescaled from
  // the sent places to the column's own places, using the same place rule as Places. Unsigned
  // columns take the 24 bits unchanged.
  if (Digit(c.attribute) & 1) {
    if (v & 0x800000) v -= 0x1000000;
    const int sent = Places(sentCode), own = Places(c.decimals);
    if (sent < own) v *= Pow10(own - sent);
    if (sent > own) {
      if (v % Pow10(sent - own) != 0) return std::nullopt;
      v /= Pow10(sent - own);
    }
  }
  // The range check uses the column's own places. For example, a value sent as 1250 with 2 places
  // to a 3-place column becomes 12500 and is checked against low and high.
  if (v < c.low || v > c.high) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

PositionTablesModel::PositionTablesModel() {
  // Position blocks are numbered 0 to 15. Block 3 starts as 3750, 3, 4.
  blocks = MakeTable(0, {{'1', '4', -999999, 999999}, {'1', '0', 0, 99}, {'1', '0', 0, 8}}, 16,
                     [](int b, int c) { return c == 0 ? b * 1250 : c == 1 ? b % 4 : b % 8 + 1; });
  // Speed blocks are numbered 1 to 8. Block 2 starts as 1000, 200, 200, 120.
  speeds = MakeTable(1, {{'1', '0', 0, 4600}, {'1', '0', 0, 20000}, {'1', '0', 0, 20000}, {'1', '0', 100, 450}}, 8,
                     [](int b, int c) { return c == 0 ? 500 * b : c == 3 ? 100 + 10 * b : 100 * b; });
  // Points are numbered 1 to 8. Point 3 starts as 30000, 300, 200, 200, 0, 1.
  points = MakeTable(1,
                     {{'1', '4', -999999, 999999},
                      {'1', '0', 0, 5175},
                      {'1', '0', 0, 20000},
                      {'1', '0', 0, 20000},
                      {'1', '0', 0, 20000},
                      {'1', '0', 0, 1}},
                     8, [](int k, int c) { return c == 0 ? k * 10000 : c == 1 ? 100 * k : c == 5 ? k % 2 : c == 4 ? 0 : 200; });
}

void InstallPositionTablesModel(Amplifier& amp) {
  amp.model<PositionTablesModel>();

  // Position blocks (kinds 3 and 8); teaching reads and writes the same keys.
  amp.on("2801", Count(Blocks()));
  // Column c reads at 2802+c, writes at 2805+c, counts refusals at 2813+c and lists them at
  // 2816+c.
  for (int c = 0; c < 3; ++c) {
    amp.on("280" + std::to_string(2 + c), Read(Blocks(), c));
    amp.on("280" + std::to_string(5 + c), Write(Blocks(), c));
    amp.on("281" + std::to_string(3 + c), RefusedCount(Blocks(), c));
    amp.on("281" + std::to_string(6 + c), RefusedItem(Blocks(), c));
  }
  amp.on("2808", [](Amplifier& a, const Request&) { return UnitReply(a.model<PositionTablesModel>().positionUnit); });
  amp.on("2809", [](Amplifier& a, const Request&) {
    return Reply::Data(ToHex(a.model<PositionTablesModel>().stateWord, 8));
  });
  // Keys 2810 to 2812 answer stateDigits 0 to 2; at() throws when fewer digits are present.
  for (int i = 0; i < 3; ++i)
    amp.on("281" + std::to_string(i), [i](Amplifier& a, const Request&) {
      return Digit4(a.model<PositionTablesModel>().stateDigits.at(i));
    });
  amp.on("2819", Store(Blocks()));
  amp.on("2820", Enable(Blocks()));
  amp.on("2821", [](Amplifier& a, const Request&) {
    return Reply::Data("00" + a.model<PositionTablesModel>().operationMode);
  });

  // Speed blocks (kinds 3 and 8); the state checks are the position blocks' keys.
  amp.on("3001", Count(Speeds()));
  amp.on("3002", [](Amplifier& a, const Request&) { return Digit4(a.model<PositionTablesModel>().speedMode); });
  // Column c reads at 3003+c and writes at 3014+c. It counts refusals at 3018, 3019, 3020 or 3021
  // and lists them at 3022+c, which leaves 3013 and 3026 for enable and store.
  for (int c = 0; c < 4; ++c) {
    amp.on("300" + std::to_string(3 + c), Read(Speeds(), c));
    amp.on("301" + std::to_string(4 + c), Write(Speeds(), c));
    amp.on(c < 2 ? "301" + std::to_string(8 + c) : "302" + std::to_string(c - 2), RefusedCount(Speeds(), c));
    amp.on("302" + std::to_string(2 + c), RefusedItem(Speeds(), c));
  }
  amp.on("3007", [](Amplifier& a, const Request&) { return UnitReply(a.model<PositionTablesModel>().speedUnit); });
  amp.on("3013", Enable(Speeds()));
  amp.on("3026", Store(Speeds()));

  // Teaching (kinds 3 and 8).
  // Teaching works while a test window holds the amplifier in a test mode: the mode and the
  // motor's position are those of the test operation, unless a test set its own.
  amp.on("3101", [](Amplifier& a, const Request&) {
    char mode = a.model<PositionTablesModel>().testMode;
    // A test mode of '0' on this model means unset, so the test operation's mode digit is answered
    // instead.
    if (mode == '0') mode = static_cast<char>('0' + a.model<TestOperationModel>().mode);
    return Digit4(mode);
  });
  amp.on("3103", [](Amplifier& a, const Request&) {
    return Reply::Data(ToHex(a.model<PositionTablesModel>().teachStatus, 8));
  });
  amp.on("3109", [](Amplifier& a, const Request&) {
    const PositionTablesModel& m = a.model<PositionTablesModel>();
    std::int64_t position = m.currentPosition;
    // A position of 0 counts as unset and falls back to the test operation's position, so 0 cannot
    // be pinned here while the test operation holds another value.
    if (position == 0) position = a.model<TestOperationModel>().position;
    // The reply is "00", then decimals and type, then the position as 8 hex digits in 32-bit two's
    // complement.
    return Reply::Data(std::string("00") + m.currentDecimals + m.currentType +
                       ToHex(static_cast<std::uint32_t>(position), 8));
  });

  // The point table (kinds 7 and 11).
  amp.on("4301", Count(Points()));
  // Column c reads at 4302+c and writes at 4308 to 4313. No enable, store or refusal keys are
  // registered for points, so mode '1' writes reach pending only when writeEnabled is set by other
  // means.
  for (int c = 0; c < 6; ++c) {
    amp.on("430" + std::to_string(2 + c), Read(Points(), c));
    amp.on(c < 2 ? "430" + std::to_string(8 + c) : "431" + std::to_string(c - 2), Write(Points(), c));
  }
  amp.on("4314", [](Amplifier& a, const Request&) {
    return Reply::Data(ToHex(a.model<PositionTablesModel>().pointStateWord, 8));
  });
}

}  // namespace ampsim
