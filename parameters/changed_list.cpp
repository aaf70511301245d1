/*
 * Builds the changed-parameter list. Fill asks the amplifier for the parameter count, walks the
 * parameter table alongside the amplifier's values and passes each differing parameter's line to a
 * callback. Before the walk, Fill updates the class letter (older kinds) and the subtype letter
 * (kinds with a subtype) in app.core. FillChangedList shows the busy pointer and runs Fill inside
 * Trap, so a thrown failure leaves the result false.
 */
#include "core/command_table.h"
#include "parameters/changed_list.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "parameters/parameter_editor.h"
#include "parameters/parameter_exchange.h"
#include "parameters/parameter_tables.h"
#include "parameters/value_coding.h"
#include "platform/failure.h"

namespace tavrin {

// Number 12 becomes "12" padded to six characters, and a longer number is cut to six. The name and
// initial fields are appended untrimmed, which keeps later columns aligned.
std::string ChangedListLine(const ParameterRecord& record, const std::string& valueText) {
  std::string number = std::to_string(record.number());
  number.resize(6, ' ');
  return number + "  " + record.name + "  " + record.initial + std::string(7, ' ') + valueText;
}

namespace {

bool Fill(App& app, const FormCommands& commands, const std::function<void(const std::string&)>& addLine) {
  auto entry = [&](std::size_t k) -> const std::string& { return CommandEntry(commands, static_cast<int>(k)); };
  const KindProfile kind = app.kind();
  const bool classic = kind.isClassic();
  auto countReply = Exchange(app, CommandCode(entry(1)), DataNumber(entry(1)), 9);
  if (!countReply) return false;
  // The count is four hex characters at reply offset 2, read as signed. Parameters then run from
  // the read command's own data number up to n-1.
  const int n = static_cast<int>(SignedFromHex(countReply->substr(2, 4)));
  const int firstRecord = ParameterFirstRecord(app);
  ParameterTable table(app);
  if (classic) app.core.ClassLetter = ClassLetterFor(app.core.ClassIndex, app.core.ClassLetter);
  if (kind.hasSubtype()) {
    auto mode = ReadParameterValue(app, CommandCode(entry(0)), "02");
    if (!mode) return false;
    app.core.SubtypeLetter = SubtypeFromModeText(mode->text);
  }
  ParameterShared& shared = app.state<ParameterShared>();
  if (!classic) shared.hideNothing();

  ParameterWalk walk(table, firstRecord, kind.number(), WalkRule::ChangedList, app.core.ClassLetter, app.core.SubtypeLetter);
  // Hidden parameters are skipped without an exchange; for newer kinds, hideNothing has cleared
  // that set first. Each value is read before walk.atEnd is tested.
  for (int i = static_cast<int>(DecimalValue(DataNumber(entry(0)))); i <= n - 1; ++i) {
    if (shared.hidden(i)) continue;
    auto value = ReadParameterValue(app, CommandCode(entry(0)), DataNumberText(i));
    if (!value) return false;
    if (walk.atEnd()) break;
    auto record = walk.next(i);
    if (!record) break;
    const std::string shown = ShownValue(*value, TrimRight(record->range), kind.number());
    const std::string initial = TrimRight(record->initial);
    // A line is added only when the table has an initial value, the attribute is not hidden and
    // the shown text differs. For example, an initial value of "100" with a shown value of "100"
    // adds nothing.
    if (!initial.empty() && !IsHiddenAttribute(value->attributeBits()) && initial != shown)
      addLine(ChangedListLine(*record, shown));
  }
  return true;
}

}  // namespace

bool FillChangedList(App& app, const FormCommands& commands, const std::function<void(const std::string&)>& addLine) {
  BusyPointer busy(app);
  busy.show();
  bool complete = false;
  Trap(app, [&] { complete = Fill(app, commands, addLine); });
  return complete;
}

}  // namespace tavrin
