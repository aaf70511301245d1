#pragma once
// Shared pieces of the parameter tests: table records, and the editor logic on a rig with the
// simulated amplifier.

#include <string>
#include <vector>

#include "core/helpers.h"
#include "parameters/parameter_editor.h"
#include "tests/support/rig.h"
#include "tools/ampsim/parameter_model.h"

namespace tavrin::test {

// One 71-byte paramet.dat record.
inline std::string ParameterRecordBytes(const std::string& field, const std::string& name, const std::string& unit,
                                        const std::string& range, const std::string& initial) {
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return pad(field, 6) + pad(name, 29) + pad(unit, 15) + pad(range, 13) + pad(initial, 6) + "\r\n";
}

// The editor logic with a headless view, loaded, on a rig of the model kind.
class EditorRig : public Rig {
 public:
  explicit EditorRig(int kind, int station = 0) : Rig(kind, station), editor(*app, view) {
    editor.beginLoad();
    editor.endLoad(4500);
  }
  ampsim::ParameterModel& store() { return amp->model<ampsim::ParameterModel>(); }
  ParamGrid& grid() { return editor.grid(); }
  const std::string& cell(int row, int col) { return editor.grid().text(row, col); }
  // The requests the amplifier has received since index `from`, as "key data".
  std::vector<std::string> requests(std::size_t from = 0) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < amp->log.size(); ++i) out.push_back(amp->log[i].key + " " + amp->log[i].data);
    return out;
  }
  // Reads all parameters and forgets the messages and requests of the read.
  void readAll() {
    editor.ReadAllParameters();
    boxes.clear();
    amp->log.clear();
  }

  HeadlessView view;
  ParameterEditor editor;
};

}  // namespace tavrin::test
