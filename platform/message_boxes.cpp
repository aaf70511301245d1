/*
 * Shows modal boxes: show counts open boxes around a subclass's present and runs the callbacks
 * waiting for none to be open once the last box closes. QtMessageBoxes builds a QMessageBox from
 * the style, and ScriptedMessageBoxes answers from a queue for tests.
 */
#include "platform/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/cp932.h"
#include "platform/modal_runner.h"

namespace tavrin {

int MessageBoxes::show(const MessageBoxRequest& request) {
  struct Open {
    MessageBoxes& boxes;
    // The guard's destructor runs whether present returns or throws, so the count stays right in
    // both cases.
    explicit Open(MessageBoxes& b) : boxes(b) { ++boxes.open_; }
    ~Open() {
      if (--boxes.open_ > 0) return;
      // The list is moved out before the calls, so a callback that opens a box or registers
      // another cannot change the list being walked.
      auto waiting = std::move(boxes.whenNoneOpen_);
      boxes.whenNoneOpen_.clear();
      for (auto& fn : waiting) fn();
    }
  } open(*this);
  return present(request);
}

void MessageBoxes::whenNoneOpen(std::function<void()> fn) {
  if (open_ == 0) fn();
  else whenNoneOpen_.push_back(std::move(fn));
}

int QtMessageBoxes::present(const MessageBoxRequest& r) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(FromCp932(r.title));
  // The detail is joined to the text as bytes before conversion, so a double-byte character split
  // across the two still converts whole.
  box.setText(FromCp932(r.text + r.detail));
  QMessageBox::Icon icon = QMessageBox::Warning;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  switch (r.style) {
    case kStylePlainOk: icon = QMessageBox::NoIcon; break;
    case kStyleStopOk: icon = QMessageBox::Critical; break;
    case kStyleQuestionYesNoCancel:
      icon = QMessageBox::Question;
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
    case kStyleExclamationOkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case kStyleInformationOk: icon = QMessageBox::Information; break;
    default: break;
  }
  box.setIcon(icon);
  box.setStandardButtons(buttons);
  switch (ExecModal(box)) {
    case QMessageBox::Cancel: return kButtonCancel;
    case QMessageBox::Yes: return kButtonYes;
    case QMessageBox::No: return kButtonNo;
    case QMessageBox::Ok: return kButtonOk;
    default:  // closed with Escape or the title bar
      // This maps to Cancel when the box offers a Cancel button, otherwise to OK.
      return (buttons & QMessageBox::Cancel) ? kButtonCancel : kButtonOk;
  }
}

int ScriptedMessageBoxes::present(const MessageBoxRequest& request) {
  shown.push_back(request);
  if (whileShown) whileShown(request);
  if (!answers.empty()) {
    int a = answers.front();
    answers.pop_front();
    return a;
  }
  return request.style == kStyleQuestionYesNoCancel ? kButtonYes : kButtonOk;
}

std::vector<std::string> ScriptedMessageBoxes::codes() const {
  std::vector<std::string> c;
  for (const auto& r : shown) c.push_back(r.code);
  return c;
}

}  // namespace tavrin
