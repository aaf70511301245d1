#pragma once
// Display texts (dispchr.dat) and messages (message.dat): every caption and every message
// the user sees is looked up by its 4-digit key or code.

#include <functional>
#include <string>

#include "platform/data_files.h"

namespace tavrin {

class App;

// Applies the caption rule to dispchr.dat: seek() scans from the top for a key (or takes the
// last line when no line has it); next() gives the texts of the lines that follow, in order.
// Texts are the lines from column 6 on. Reading past the end throws 62.
class CaptionReader {
 public:
  explicit CaptionReader(const App& app);  // throws 53 when dispchr.dat is missing
  std::string seek(const std::string& key);
  std::string next();
  // The same, with the line's key (its first 4 characters) in key.
  std::string next(std::string& key);
  bool atEnd() const { return lines_.atEnd(); }

 private:
  LineReader lines_;
};

// The text of one display key (the last line's text when the key is missing).
std::string DisplayText(const App& app, const std::string& key);

// The text of a line from column 6 on.
std::string TextFromColumn6(const std::string& line);

// Shows the message of the code with the detail appended, under the line's title word, in
// the box style; returns the button pressed. Throws 62 for a code missing from message.dat
// and 5 for a line without a title.
int ShowMessage(App& app, const std::string& code, const std::string& detail, int style);

int WarnParameterAndFocus(App& app);    // "0064", OK/Cancel, then focus to paramet_frm
int ConfirmParameterCommand(App& app);  // "0063", OK/Cancel
int ConfirmTestOperation(App& app);     // "0048", OK/Cancel
int ConfirmProgramCommand(App& app);    // "0089", OK/Cancel
void ShowTestModeBusy(App& app, const std::string& mode);  // "0043".."0047" for "1".."5"

// Reports a trapped run-time failure: message "0039" with the failure number as detail.
// Never throws: when message.dat itself cannot give "0039", a plain box says what failed.
void ReportFailure(App& app, int failureNumber);

// Runs body; a RuntimeFailure (or a standard exception, as number 5) is reported with
// ReportFailure. True when body ran to its end.
bool Trap(App& app, const std::function<void()>& body);

}  // namespace tavrin
