#pragma once
// A window rig with the waveform windows registered, a view of the simulated amplifier's
// waveform model, and helpers that run the channel and trigger dialogs the way a user would;
// and the waveform windows under the real main window, for its File menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "graphs/almgraph_frm.h"
#include "graphs/graph_data.h"
#include "graphs/graph_frm.h"
#include "graphs/picture_box.h"
#include "core/serial_link.h"
#include "graphs/register_graphs.h"
#include "graphs/signal_lists.h"
#include "tests/support/main_window_rig.h"
#include "tests/support/streaming_port.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/connect.h"
#include "tools/ampsim/graphs_model.h"

namespace tavrin::test {

// Pixels of a colour in an area of an image (the whole image when the area is empty).
inline int CountPixels(const QImage& image, QColor colour, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  area &= image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

// The entries of a list as code page 932 texts, and the rows selected.
inline std::vector<std::string> ListItems(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(ListItemText(list, i));
  return out;
}
inline std::vector<int> SelectedRows(const QListWidget* list) {
  std::vector<int> out;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) out.push_back(i);
  return out;
}

class PlainGraphForm : public ChildForm {
 public:
  explicit PlainGraphForm(App& app) : ChildForm(app, "plain_frm") {}
};

class GraphRig : public WindowRig {
 public:
  explicit GraphRig(int kind = 1) : WindowRig(kind) {
    RegisterGraphWindows(factories());
    factories().add("plain_frm", [](App& a) { return new PlainGraphForm(a); });
  }
  ~GraphRig() {
    if (streaming) app->platform.port = &port;
  }
  ampsim::GraphsModel& model() { return amp->model<ampsim::GraphsModel>(); }
  GraphData& data() { return app->state<GraphData>(); }
  graph_frm* open() { return show<graph_frm>("graph_frm"); }
  almgraph_frm* openAlarmGraph() { return show<almgraph_frm>("almgraph_frm"); }
  void activateOther() { show<ChildForm>("plain_frm"); }
  bool isOpen(const std::string& name) const { return windows.findWindow(name) != nullptr; }

  void useStreamingPort() { streaming = UseStreamingPort(*this); }
  std::vector<std::string> writes() const { return streaming ? streaming->writes : port.writes; }
  int eotsWritten() const {
    int n = 0;
    for (const std::string& w : writes()) n += w == std::string(1, '\x04');
    return n;
  }

  // The data of the requests of a key since the log was last cleared.
  std::vector<std::string> requestData(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& r : amp->log)
      if (r.key == key) out.push_back(r.data);
    return out;
  }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& r : amp->log) out.push_back(r.key);
    return out;
  }

  static std::string caption(QLabel* label) { return Caption(label); }
  void click(QPushButton* button) {
    button->click();
    settle();
  }

  // Runs the next modal dialog with a script; the script gets the dialog after its first
  // activation has run.
  template <class D>
  void onDialog(std::function<void(D*)> script) {
    modal.script = [script](QDialog* d) {
      QApplication::processEvents();
      if (d->isVisible()) script(dynamic_cast<D*>(d));
    };
  }

  // The channel dialog: selects just these rows and presses OK.
  void chooseChannels(graph_frm* w, const std::vector<int>& analogRows, const std::vector<int>& signalRows);
  // The trigger dialog: selects the row (-1: the no-trigger item), the edge and the
  // position, and presses OK.
  void chooseTrigger(graph_frm* w, int row, int edge = 0, int position = 0);

  std::unique_ptr<ampsim::StreamingSerialPort> streaming;
};

// The waveform windows under the real main window: Monitor > waveform opens graph_frm, and
// File > Open, Save As and Print act on the active window with the file dialog's next answer.
class GraphMainWindowRig : public Rig {
 public:
  explicit GraphMainWindowRig(int kind = 1, int station = 0) : Rig(kind, station) {
    RegisterGraphWindows(app->state<WindowFactories>());
    main = ShowMainWindow(*app);
    QApplication::processEvents();
  }
  ~GraphMainWindowRig() {
    if (main->windows().loadedChildCount() == 0) expectAtRest();
    main.reset();
    if (streaming) app->platform.port = &port;
  }
  ampsim::GraphsModel& model() { return amp->model<ampsim::GraphsModel>(); }
  void useStreamingPort() { streaming = UseStreamingPort(*this); }
  // The port the tool writes to.
  FakeSerialPort& line() { return streaming ? *streaming : port; }

  graph_frm* openWaveformWindow() {
    main->submenu(3, 2)->trigger();
    QApplication::processEvents();
    return dynamic_cast<graph_frm*>(main->windows().findWindow("graph_frm"));
  }
  almgraph_frm* openAlarmGraph() {
    main->windows().showWindow("almgraph_frm");
    QApplication::processEvents();
    return dynamic_cast<almgraph_frm*>(main->windows().findWindow("almgraph_frm"));
  }
  // File menu item 0 Open, 1 Save As (the dialog answers path), 2 Print.
  void fileMenu(int item, const std::string& path = "") { ChooseFileItem(*this, *main, item, path); }
  static std::string nameBox(FileWindow* w) { return w->fileNameBox()->text().toStdString(); }

  std::unique_ptr<ampsim::StreamingSerialPort> streaming;
  std::unique_ptr<mdimain_frm> main;
};

// Pixels of a colour that the window's image (what File > Print prints) shows over a child
// control: what the user sees there.
inline int WindowPixelsOver(QWidget* window, const QWidget* control, QColor colour) {
  return CountPixels(window->grab().toImage(), colour, QRect(control->mapTo(window, QPoint()), control->size()));
}

// A graph window that shows no waveform: its plot area is shown without a trace, also in the
// window's image, and its statistics list is empty.
inline void ExpectNoWaveformShown(QWidget* window, const PictureBox* plot, const QListWidget* statistics) {
  for (QColor colour : {QColor(Qt::red), QColor(Qt::green)}) {
    EXPECT_EQ(CountPixels(plot->image(), colour), 0);
    EXPECT_EQ(WindowPixelsOver(window, plot, colour), 0);
  }
  EXPECT_FALSE(plot->isHidden());
  EXPECT_EQ(statistics->count(), 0);
}

}  // namespace tavrin::test
