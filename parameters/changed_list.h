#pragma once
// The list of parameters whose amplifier value differs from the table's initial value.

#include <functional>
#include <string>

#include "core/command_table.h"

namespace tavrin {

class App;
struct ParameterRecord;

// One line: the number left-aligned in 6, two blanks, the name field as stored (29), two
// blanks, the initial-value field as stored (6), seven blanks, then the present value text
// (from column 53).
std::string ChangedListLine(const ParameterRecord& record, const std::string& valueText);

// Reads every parameter (the list window's command list: entry 0 the read command, entry 1
// the count request) and hands each changed one's line to addLine. False when the list could
// not be completed: a failed exchange (already shown) or a run-time failure (shown as
// "0039"); the window then closes.
bool FillChangedList(App& app, const FormCommands& commands, const std::function<void(const std::string&)>& addLine);

}  // namespace tavrin
