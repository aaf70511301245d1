#pragma once
// The DI and DO signal lists that the channel and trigger dialogs offer: read from the
// amplifier (the classic kinds and kind 4) or from the signal map files of the installation
// (the other kinds), with the number behind each entry kept in the shared graph data; and the
// two-digit signal code that the sampling sends for an entry.

#include <string>
#include <vector>

class QListWidget;

namespace tavrin {

class App;

// Kinds whose signal names the amplifier reports: 1, 2, 3, 4 and 8.
bool SignalsFromAmplifier(int kind);

// Reads the DI and DO names with the first four entries of a command list (DI count, DO
// count, DI name, DO name). Each name that is not three blanks becomes the name with one
// blank appended; the data number of its request (hex, no leading zeros) is kept in
// DISignalNumbers / DOSignalNumbers. False when an exchange failed (already reported).
// Throws 9 for more than 51 DI or 51 DO entries.
bool ReadAmplifierSignals(App& app, const std::vector<std::string>& commands, std::vector<std::string>& names);

// Reads the named records of the model kind's DI and DO map files (difmap.idx, dofmap.idx):
// each name as stored (4 characters), its number field as stored. Throws 53 for a missing
// index or map file, 9 for more than 51 DI or 51 DO entries.
void ReadMapSignals(App& app, std::vector<std::string>& names);

// The signal code of list entry n (DI entries first, then DO), two or more upper-case hex
// digits. Throws 5 for a code outside 0..255 and 13 for a number field that is no number.
std::string SignalCode(const App& app, int entry);

// List entries that keep the installation's code page 932 bytes.
void AddListItem(QListWidget* list, const std::string& cp932);
std::string ListItemText(const QListWidget* list, int row);
// Selects the row whose position a stored decimal text names; nothing for a position
// outside the list.
void SelectStoredRow(QListWidget* list, const std::string& position);

}  // namespace tavrin
