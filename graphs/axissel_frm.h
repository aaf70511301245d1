#pragma once
// The axis dialog of both graphs: the full-scale amplitude of each analog channel and the
// time span. AxisTargetGraph (graph data) tells which graph: 1 the waveform graph, any other
// value the alarm-time graph. OK checks the entries, stores them in that graph's settings,
// renews its axis labels and redraws it.

#include <array>
#include <string>

#include "core/child_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class graph_frm;
class almgraph_frm;

class axissel_frm : public DialogForm {
  Q_OBJECT

 public:
  // target: the graph window that opened the dialog.
  axissel_frm(App& app, QWidget* target, QWidget* parent = nullptr);

  // 0 OK, 1 Cancel.
  void Command3D1_Click(int index);

  std::array<QLineEdit*, 3> Text1{};
  std::array<QPushButton*, 2> Command3D1{};
  std::array<QLabel*, 4> Panel3D1{};

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool waveform() const;
  void confirm();

  graph_frm* graph_ = nullptr;
  almgraph_frm* alarmGraph_ = nullptr;
};

}  // namespace tavrin
