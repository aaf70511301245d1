#pragma once
// The program-set file (*.pgf): the eight point programs as plain text, one after the other,
// each ending with its STOP line; and its printout, the eight programs in side-by-side
// columns. The routines work on the path in CurrentFileName, as the File menu hands it over.

#include <string>

namespace tavrin {

class App;

// Reads the file into the eight programs, checking every line, and applies them. Only a
// load that replaced the programs gives the set the file's name (in the open editors and
// ProgramSetFileName); a file that cannot be read keeps the programs and their name.
void LoadProgramSetFile(App& app);
// Writes the eight program texts (with any unapplied editor edits) and applies them; the
// set takes the file's name only when the file was written.
void SaveProgramSetFile(App& app);
// Asks "0075" when there are edits and saves on Yes: 6 saved, 7 nothing to save or No,
// 2 Cancel or a failed save, 0 no file chosen.
int AskSaveProgramEdits(App& app);
// The same question before a program-set file or a read of the amplifier replaces the
// programs. A Yes asks where to save them, as on closing, rather than writing over the file
// being opened.
int AskSaveBeforeReplacing(App& app);
// Prints the eight programs under the file name shown in the program-data window.
void PrintProgramSet(App& app, const std::string& fileName);

}  // namespace tavrin
