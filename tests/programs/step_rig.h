#pragma once
// A window rig with the step-program windows registered, and readable views of what the
// simulated amplifier received.

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "programs/prgope_frm.h"
#include "programs/register_step_programs.h"
#include "programs/step_program.h"
#include "programs/step_run.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/step_programs_model.h"

namespace tavrin::test {

class StepRig : public WindowRig {
 public:
  explicit StepRig(int kind = 1, int station = 0) : WindowRig(kind, station) {
    RegisterStepProgramWindows(factories());
  }

  // Opens the run window. Its status poll is left to the tests, which call Timer1_Timer().
  prgope_frm* open() {
    prgope_frm* w = show<prgope_frm>("prgope_frm");
    if (w) {
      w->Timer1->setInterval(24 * 3600 * 1000);
      // Every selection of a listing line, in order.
      auto select = w->run().selectLine;
      w->run().selectLine = [this, select](int line) {
        selected.push_back(line);
        if (select) select(line);
      };
    }
    return w;
  }
  // Writes a program file into the installation folder and returns its path.
  std::string programFile(const std::string& name, const std::string& text) {
    WriteFile(file(name), text);
    return file(name);
  }
  // Opens a program file in the run window as File > Open does.
  void openProgram(prgope_frm* w, const std::string& path) {
    app->core.CurrentFileName = path;
    w->Panel3D4->setText(QString::fromStdString(path));
    w->openFileRoutine();
    app->core.CurrentFileName.clear();
  }
  void click(QWidget* w, const char* name) { find<QPushButton>(w, name)->click(); }
  bool isOpen(const std::string& name) {
    settle();
    return windows.findWindow(name) != nullptr;
  }
  std::vector<std::string> listing(prgope_frm* w) {
    std::vector<std::string> out;
    for (int i = 0; i < w->List1->count(); ++i) out.push_back(w->List1->item(i)->text().toStdString());
    return out;
  }
  StepProgramState& shared() { return app->state<StepProgramState>(); }
  ampsim::StepProgramsModel& sim() { return amp->model<ampsim::StepProgramsModel>(); }

  // The requests the amplifier got from index `from` on, as "key data-after-number"
  // ("0404 0064"), with "+n" after the key for a data number n rows past the key's own.
  std::vector<std::string> sent(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < amp->log.size(); ++i) {
      const ampsim::Request& r = amp->log[i];
      std::string s = r.key.empty() ? "?" + r.command + r.data : r.key;
      if (r.rowOffset != 0) s += "+" + std::to_string(r.rowOffset);
      if (!r.rest.empty()) s += " " + r.rest;
      out.push_back(s);
    }
    return out;
  }

  // Calls fn(n) after the amplifier answered its nth request of the key (n from 1). Posted
  // work (QTimer::singleShot) runs at the next point where the run processes messages.
  void onRequest(const std::string& key, std::function<void(int)> fn) {
    auto forward = port.peer;
    auto count = std::make_shared<int>(0);
    port.peer = [this, forward, key, fn, count](const std::string& bytes) {
      const std::size_t before = amp->log.size();
      forward(bytes);
      for (std::size_t i = before; i < amp->log.size(); ++i)
        if (amp->log[i].key == key) fn(++*count);
    };
  }
  // Posts a click of the window's button, as a user's click during a run arrives.
  void postClick(QWidget* w, const char* name) {
    QPointer<QPushButton> button = find<QPushButton>(w, name);
    QTimer::singleShot(0, [button] {
      if (button) button->click();
    });
  }

  std::vector<int> selected;
};

// The requests of entering test mode on the older kinds with the status bit clear, and of
// the preamble of every start.
inline const std::vector<std::string> kOlderEntry = {"0414", "0407", "0405 00000000"};
inline const std::vector<std::string> kOlderPreamble = {"0408 1EA5", "0401 1EA5", "0402 0002", "0405 00000031"};
// A close that ends a run first halts as the stop button does: twice, a second apart.
inline const std::vector<std::string> kStopHalts = {"0408 1EA5", "0408 1EA5"};
// Closing after a run: halt, then leaving test mode.
inline const std::vector<std::string> kLeave = {"0408 1EA5", "0409 1EA5", "0405 00000000",
                                                "0410 1EA5", "0411 1EA5", "0402 0000"};

inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace tavrin::test
