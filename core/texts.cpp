/*
 * Looks up captions in dispchr.dat and messages in message.dat by the four characters that open
 * each line, and shows messages through the platform's message boxes. CaptionReader keeps one
 * LineReader open, so a seek() followed by next() calls walks consecutive lines, while ShowMessage
 * opens message.dat afresh on each call. ReportFailure and Trap turn caught exceptions into
 * message "0039", and ReportFailure falls back to a box built here when message.dat cannot supply
 * that code.
 */
#include "core/texts.h"

#include "core/app.h"
#include "core/window_services.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

// Index 4 is the separator after the key, so "0003 OK" gives "OK"; a line of five characters or
// fewer gives an empty text.
std::string TextFromColumn6(const std::string& line) { return line.size() > 5 ? line.substr(5) : std::string(); }

CaptionReader::CaptionReader(const App& app) : lines_(app.filePath("dispchr.dat")) {}

std::string CaptionReader::seek(const std::string& key) {
  // Each seek starts from the top, whatever earlier next() calls have read.
  lines_.rewind();
  std::string line;
  // When no line matches, the loop ends with line holding the last line read, so its text is
  // returned; an empty file leaves line empty and gives "".
  while (!lines_.atEnd()) {
    line = lines_.next();
    // Only a key of exactly four characters can match, since the whole key is compared with the
    // line's first four.
    if (line.size() >= 4 && line.compare(0, 4, key) == 0) break;
  }
  return TextFromColumn6(line);
}

std::string CaptionReader::next() { return TextFromColumn6(lines_.next()); }

std::string CaptionReader::next(std::string& key) {
  std::string line = lines_.next();
  // A line shorter than four characters gives a key of that shorter length.
  key = line.substr(0, 4);
  return TextFromColumn6(line);
}

std::string DisplayText(const App& app, const std::string& key) {
  CaptionReader r(app);
  return r.seek(key);
}

int ShowMessage(App& app, const std::string& code, const std::string& detail, int style) {
  LineReader lines(app.filePath("message.dat"));
  std::string line;
  for (;;) {
    line = lines.next();  // throws 62 when the code is missing
    if (line.size() >= 4 && line.compare(0, 4, code) == 0) break;
  }
  // The title runs from column 6 to the second space: "0039 Error Run-time failure" has spaces at
  // 4 and 10, so the title is "Error" and the text "Run-time failure".
  std::size_t first = line.find(' ');
  std::size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
  if (second == std::string::npos || second < 5) throw RuntimeFailure(kInvalidArgument, "message line without title");
  MessageBoxRequest request;
  request.code = code;
  request.title = line.substr(5, second - 5);
  request.text = line.substr(second + 1);
  request.detail = detail;
  request.style = style;
  return app.platform.boxes->show(request);
}

int WarnParameterAndFocus(App& app) {
  int button = ShowMessage(app, "0064", "", kStyleExclamationOkCancel);
  // The focus moves after the box returns, whichever button was pressed.
  if (app.windows) app.windows->focusWindow("paramet_frm");
  return button;
}

int ConfirmParameterCommand(App& app) { return ShowMessage(app, "0063", "", kStyleExclamationOkCancel); }
int ConfirmTestOperation(App& app) { return ShowMessage(app, "0048", "", kStyleExclamationOkCancel); }
int ConfirmProgramCommand(App& app) { return ShowMessage(app, "0089", "", kStyleExclamationOkCancel); }

void ShowTestModeBusy(App& app, const std::string& mode) {
  static const char* codes[] = {"0043", "0044", "0045", "0046", "0047"};
  // A mode of "1" to "5" picks its code by offset, so "3" gives codes[2], "0045".
  if (mode.size() == 1 && mode[0] >= '1' && mode[0] <= '5') {
    ShowMessage(app, codes[mode[0] - '1'], "", kStyleExclamationOk);
    return;
  }
  // A test mode with no message of its own: say which mode the amplifier reports.
  MessageBoxRequest request;
  request.title = "tavrin5k";
  request.text = "The amplifier is in test mode ";
  request.detail = mode;
  request.style = kStyleExclamationOk;
  app.platform.boxes->show(request);
}

void ReportFailure(App& app, int failureNumber) {
  std::string detail = std::to_string(failureNumber);
  try {
    ShowMessage(app, "0039", detail, kStyleExclamationOk);
  } catch (const std::exception&) {
    MessageBoxRequest request;
    request.code = "0039";
    request.title = "tavrin5k";
    request.text = "Run-time error (message.dat has no text for it): ";
    request.detail = detail;
    request.style = kStyleExclamationOk;
    if (app.platform.boxes) app.platform.boxes->show(request);
  }
}

// Only these three exception kinds are caught; any other passes through to the caller. An
// out_of_range, as substr throws past a string's end, reports kInvalidArgument.
bool Trap(App& app, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const RuntimeFailure& f) {
    ReportFailure(app, f.number());
  } catch (const std::out_of_range&) {
    ReportFailure(app, kInvalidArgument);
  } catch (const std::invalid_argument&) {
    ReportFailure(app, kTypeMismatch);
  }
  return false;
}

}  // namespace tavrin
