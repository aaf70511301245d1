#pragma once
// The table editors on a rig with the simulated amplifier, without widgets, and the window
// rig with the position data windows registered.

#include <string>
#include <vector>

#include "position_tables/register_position_tables.h"
#include "position_tables/table_editor.h"
#include "tests/support/rig.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/position_tables_model.h"

namespace tavrin::test {

// The requests the amplifier has received since index from, as "key data".
inline std::vector<std::string> RequestsSince(const ampsim::Amplifier& amp, std::size_t from = 0) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < amp.log.size(); ++i) out.push_back(amp.log[i].key + " " + amp.log[i].data);
  return out;
}

template <class Editor>
class TableRig : public Rig {
 public:
  explicit TableRig(int kind) : Rig(kind), editor(*app, view) { editor.load(); }
  ampsim::PositionTablesModel& model() { return amp->model<ampsim::PositionTablesModel>(); }
  ParamGrid& grid() { return editor.grid(); }
  const std::string& cell(int row, int col) { return editor.grid().text(row, col); }
  std::vector<std::string> requests() const { return RequestsSince(*amp); }
  // Reads the whole table and forgets the messages and requests of the read.
  void readAll() {
    editor.ReadAllBlocks();
    boxes.clear();
    amp->log.clear();
  }
  // Makes the cell current as a click does.
  void click(int row, int col) {
    grid().setRow(row);
    grid().setCol(col);
    editor.clickCell();
  }
  // Types an entry and presses Enter.
  void enter(const std::string& text) {
    view.entry = text;
    editor.confirmEntry();
  }
  // Puts a file name into CurrentFileName around a file routine, as the File menu does.
  template <class F>
  void withFile(const std::string& path, F&& routine) {
    app->core.CurrentFileName = path;
    routine();
    app->core.CurrentFileName.clear();
  }

  HeadlessTableView view;
  Editor editor;
};

class PositionWindowRig : public WindowRig {
 public:
  explicit PositionWindowRig(int kind) : WindowRig(kind) { RegisterPositionTableWindows(factories()); }
  ampsim::PositionTablesModel& model() { return amp->model<ampsim::PositionTablesModel>(); }
  std::vector<std::string> requests(std::size_t from = 0) const { return RequestsSince(*amp, from); }
  // Runs deferred work, including the deletion of closed windows.
  void flush() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
  }
};

}  // namespace tavrin::test
