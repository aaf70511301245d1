#pragma once
// The command table (command.idx, command.dat): for each model kind, the command codes and
// data numbers of every window. A window loads its list once, while it loads.

#include <string>
#include <vector>

namespace tavrin {

class App;

// Guarded commands carry this right after their data number.
inline constexpr const char* ExecuteCode = "1EA5";

// Entries are a command record from its character 6 on: code (1-2), separator, data number
// (4-5), separator, second number (7-8), further characters.
using FormCommands = std::vector<std::string>;

struct CommandIndexRecord {
  int first = 0;
  int last = 0;
};

CommandIndexRecord ReadCommandIndex(const App& app);

// All records of a group, from the record "<group>01" in the kind's range onwards while the
// group matches. Throws 9 when the group has more records than capacity; throws 9 as well
// when the kind's range has no "<group>01" (no other record may take its place).
FormCommands CommandGroupLoad(const App& app, const std::string& group, std::size_t capacity);
// The record of the key and the count - 1 records after it, whatever their keys.
FormCommands CommandFixedCountLoad(const App& app, const std::string& key, int count);
// The one record of the key.
std::string CommandSingleKeyLoad(const App& app, const std::string& key);

// Entry index of a window's list; throws 9 when the list has no such entry.
const std::string& CommandEntry(const FormCommands& list, int index);

// Parts of an entry.
std::string CommandCode(const std::string& entry);
std::string DataNumber(const std::string& entry);
std::string SecondNumber(const std::string& entry);

}  // namespace tavrin
