#pragma once
// A window rig of model kind 13 with the point-program windows registered, and views of the
// program store, the simulated program memory and the requests the amplifier answered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>
#include <string>
#include <vector>

#include "core/app.h"
#include "platform/data_files.h"
#include "programs/point_store.h"
#include "programs/prgedit2_frm.h"
#include "programs/register_point_programs.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/point_programs_model.h"

namespace tavrin::test {

// The message codes of message.dat by their text, so that error-list entries can be
// compared by code.
inline std::map<std::string, std::string> MessageCodesByText(const std::string& installDir) {
  std::map<std::string, std::string> codes;
  LineReader lines(installDir + "message.dat");
  while (!lines.atEnd()) {
    std::string line = lines.next();
    std::size_t title = line.find(' ', 5);
    if (line.size() > 5 && title != std::string::npos) codes[line.substr(title + 1)] = line.substr(0, 4);
  }
  return codes;
}

// Error-list entries (" 7:text") as "7:code".
inline std::vector<std::string> EntryCodes(const std::string& installDir, const std::vector<std::string>& entries) {
  const auto codes = MessageCodesByText(installDir);
  std::vector<std::string> out;
  for (const std::string& e : entries) {
    std::size_t colon = e.find(':');
    auto it = codes.find(e.substr(colon + 1));
    out.push_back(e.substr(1, colon - 1) + ":" + (it == codes.end() ? "?" + e.substr(colon + 1) : it->second));
  }
  return out;
}

class PointRig : public WindowRig {
 public:
  PointRig() : WindowRig(13) {
    RegisterPointProgramWindows(factories());
    amp->setVariant("B2");  // an amplifier that is told the test inputs ("90")
  }

  PointProgramState& store() { return PointPrograms(*app); }
  ProgramRecord& program(int n) { return store().ProgramStore[n]; }
  ampsim::PointProgramsModel& memory() { return amp->model<ampsim::PointProgramsModel>(); }
  // "7:0070" for each entry of program n's error list.
  std::vector<std::string> errors(int n) { return EntryCodes(install(), store().ErrorLists[n]); }

  std::size_t mark() const { return amp->log.size(); }
  // The data of every request of a key since the mark.
  std::vector<std::string> requestData(const std::string& key, std::size_t from = 0) const {
    std::vector<std::string> data;
    for (std::size_t i = from; i < amp->log.size(); ++i)
      if (amp->log[i].key == key) data.push_back(amp->log[i].data);
    return data;
  }
  // "code:data" of every request since the mark.
  std::vector<std::string> requests(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < amp->log.size(); ++i) out.push_back(amp->log[i].command + ":" + amp->log[i].data);
    return out;
  }
  // Runs deferred work, including the closing and deletion of windows.
  void flush() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
  }
  bool isOpen(const std::string& name) const { return windows.findWindow(name) != nullptr; }
  void click(QWidget* window, const char* name) {
    auto* button = find<QPushButton>(window, name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
    flush();
  }
};

}  // namespace tavrin::test
