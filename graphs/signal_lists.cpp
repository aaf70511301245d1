/*
 * Fills the DI and DO lists of the graph dialogs and keeps the number behind each kept entry in
 * the shared GraphData, DI first, so that SignalCode can turn a list row back into the code the
 * sampling sends. Amplifier kinds ask the amplifier for both counts and then each name by data
 * number; the other kinds read the DI and DO signal map files. Both readers clear the number
 * arrays and counts before filling, and append names in the same order as the numbers they keep.
 * List items carry the raw code-page-932 bytes, so text read back matches them byte for byte.
 */
#include "graphs/signal_lists.h"

#include <QListWidget>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/child_window.h"
#include "graphs/graph_data.h"
#include "io_signals/signal_maps.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

namespace {
// Caps each side at GraphData::kSignalSlots entries; one more throws before writing past the
// array.
void Keep(std::array<std::string, GraphData::kSignalSlots>& numbers, int& count, const std::string& number) {
  if (count >= GraphData::kSignalSlots) throw RuntimeFailure(kSubscriptOutOfRange, "more than 51 signals");
  numbers[count++] = number;
}

std::optional<int> Count(App& app, const std::string& entry) {
  // A failed exchange gives no count. Otherwise four hex digits from position 2 of the reply are
  // read as signed, so "0010" there gives 16.
  std::optional<std::string> reply = Exchange(app, CommandCode(entry), DataNumber(entry), 9);
  if (!reply) return std::nullopt;
  return static_cast<int>(SignedFromHex(reply->substr(2, 4)));
}

std::string ListEntry(const std::vector<std::string>& commands, std::size_t i) {
  // Throws rather than reading past a command list with too few entries.
  if (i >= commands.size()) throw RuntimeFailure(kSubscriptOutOfRange, "signal command entry");
  return commands[i];
}
}  // namespace

bool SignalsFromAmplifier(int kind) { return KindProfile(kind).isClassicOrStreamed(); }

bool ReadAmplifierSignals(App& app, const std::vector<std::string>& commands, std::vector<std::string>& names) {
  GraphData& g = app.state<GraphData>();
  g.DISignalNumbers.fill(std::string());
  g.DOSignalNumbers.fill(std::string());
  // Both counts are read before any name, and the DO count is asked only after the DI count
  // succeeded.
  std::optional<int> counts[2] = {Count(app, ListEntry(commands, 0)), std::nullopt};
  if (!counts[0]) return false;
  counts[1] = Count(app, ListEntry(commands, 1));
  if (!counts[1]) return false;
  for (int io = 0; io < 2; ++io) {
    auto& numbers = io == 0 ? g.DISignalNumbers : g.DOSignalNumbers;
    int& kept = io == 0 ? g.DISignalCount : g.DOSignalCount;
    kept = 0;
    const std::string entry = ListEntry(commands, 2 + io);
    // The name command's own data number is the first signal's number; each further signal asks
    // the next number up.
    const std::optional<std::uint64_t> first = ParseHex(DataNumber(entry));
    if (!first) throw RuntimeFailure(kTypeMismatch, "signal data number is not hex");
    std::uint64_t number = *first;
    // For example, a first number 0x11 with a count of 3 asks 11, 12 and 13, and a failed exchange
    // stops the whole read.
    for (int n = 1; n <= *counts[io]; ++n, ++number) {
      std::optional<std::string> reply = Exchange(app, CommandCode(entry), HexText(number, 1), 9);
      if (!reply) return false;
      // The name is three characters from position 3 of the reply; the blank appended below gives
      // each list entry four characters.
      const std::string name = reply->substr(3, 3);
      // A blank name is no signal, but it still uses up its data number.
      if (name == "   ") continue;
      Keep(numbers, kept, HexText(number, 1));
      names.push_back(name + " ");
    }
  }
  return true;
}

void ReadMapSignals(App& app, std::vector<std::string>& names) {
  GraphData& g = app.state<GraphData>();
  g.DISignalNumbers.fill(std::string());
  g.DOSignalNumbers.fill(std::string());
  for (int io = 0; io < 2; ++io) {
    auto& numbers = io == 0 ? g.DISignalNumbers : g.DOSignalNumbers;
    int& kept = io == 0 ? g.DISignalCount : g.DOSignalCount;
    kept = 0;
    const std::string map =
        MapFilePath(app.core.SystemFilePath, io == 0 ? kInputSignalMapIndex : kOutputSignalMapIndex, app.core.ModelKind);
    for (const SignalMapRecord& record : ReadSignalMap(map)) {
      // A record without a name takes no slot, so list rows and stored numbers stay in step.
      if (record.name.empty()) continue;
      // The number field as stored.
      Keep(numbers, kept, record.bitField);
      names.push_back(record.rawName);
    }
  }
}

std::string SignalCode(const App& app, int entry) {
  const GraphData& g = const_cast<App&>(app).state<GraphData>();
  // Rows below DISignalCount are DI, and the others are DO counted from the first DO row; with
  // DISignalCount 5, entry 7 is DO index 2.
  const bool input = entry < g.DISignalCount;
  const int index = input ? entry : entry - g.DISignalCount;
  if (index < 0 || index >= GraphData::kSignalSlots) throw RuntimeFailure(kSubscriptOutOfRange, "signal entry");
  const std::string& number = (input ? g.DISignalNumbers : g.DOSignalNumbers)[index];
  std::int64_t code;
  if (SignalsFromAmplifier(app.core.ModelKind)) {
    const std::optional<std::uint64_t> n = ParseHex(number);
    if (!n) throw RuntimeFailure(kTypeMismatch, "signal number is not hex");
    // For example, amplifier DI number "12" (hex 18) gives code 1, while map DO number "3" gives
    // 131.
    code = static_cast<std::int64_t>(*n) - (input ? 17 : 81);
  } else {
    const std::optional<std::int64_t> n = ParseInteger(number);
    if (!n) throw RuntimeFailure(kTypeMismatch, "signal number is not a number");
    code = *n + (input ? 0 : 128);
  }
  if (code < 0 || code > 255) throw RuntimeFailure(kInvalidArgument, "signal code outside two hex digits");
  return ToHex(static_cast<std::uint64_t>(code), 2);
}

void AddListItem(QListWidget* list, const std::string& cp932) {
  auto* item = new QListWidgetItem(Ui(cp932), list);
  // The list shows the converted text, but the item keeps the original bytes for ListItemText and
  // for comparisons against stored texts.
  item->setData(Qt::UserRole, QByteArray::fromStdString(cp932));
}

std::string ListItemText(const QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  // An empty string for a row that does not exist.
  return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void SelectStoredRow(QListWidget* list, const std::string& position) {
  std::optional<std::int64_t> row = ParseInteger(position);
  // An unparsable or out-of-range position leaves the selection as it was.
  if (row && *row >= 0 && *row < list->count()) list->item(static_cast<int>(*row))->setSelected(true);
}

}  // namespace tavrin
