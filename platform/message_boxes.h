#pragma once
// Modal message boxes in the six styles the system uses, behind a seam that tests script.

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tavrin {

// Box styles: icon and buttons.
enum BoxStyle : int {
  kStylePlainOk = 0,  // no icon
  kStyleStopOk = 16,
  kStyleQuestionYesNoCancel = 35,
  kStyleExclamationOk = 48,
  kStyleExclamationOkCancel = 49,
  kStyleInformationOk = 64,
};

// Buttons pressed.
enum BoxButton : int { kButtonOk = 1, kButtonCancel = 2, kButtonYes = 6, kButtonNo = 7 };

struct MessageBoxRequest {
  std::string code;    // the 4-digit message code ("" for a box that has none)
  std::string title;   // code page 932 bytes
  std::string text;    // code page 932 bytes: the message text
  std::string detail;  // code page 932 bytes: appended directly to the text
  int style = kStyleExclamationOk;
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box modally and returns the button pressed.
  int show(const MessageBoxRequest& request);
  // Boxes open now: a box shown from inside another box's wait counts as a second.
  int openCount() const { return open_; }
  // Runs fn as soon as no box is open (at once when none is). What ends the program waits
  // so for the box whose answer it would otherwise cut short.
  void whenNoneOpen(std::function<void()> fn);

 protected:
  virtual int present(const MessageBoxRequest& request) = 0;

 private:
  int open_ = 0;
  std::vector<std::function<void()>> whenNoneOpen_;
};

class QtMessageBoxes : public MessageBoxes {
 protected:
  int present(const MessageBoxRequest& request) override;
};

// Records every box and answers from a script; with the script empty it presses the first
// button of the style (OK, or Yes for the question box).
class ScriptedMessageBoxes : public MessageBoxes {
 public:
  void answer(int button) { answers.push_back(button); }
  std::vector<std::string> codes() const;
  void clear() { shown.clear(); }

  std::deque<int> answers;
  std::vector<MessageBoxRequest> shown;
  // Runs while the box is "open", as a nested event loop would run other events.
  std::function<void(const MessageBoxRequest&)> whileShown;

 protected:
  int present(const MessageBoxRequest& request) override;
};

}  // namespace tavrin
