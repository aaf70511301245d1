#include "core/command_table.h"
#include "graphs/graph_frm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "graphs/axissel_frm.h"
#include "graphs/graph_widgets.h"
#include "graphs/graphsel_frm.h"
#include "graphs/picture_box.h"
#include "graphs/trigger_frm.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/metafile.h"
#include "platform/serial_port.h"
#include "platform/ui_seams.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

namespace {
constexpr int kCommandCount = 13;

template <class W>
W* Place(W* w, int x, int y, int width, int height) {
  w->setGeometry(x, y, width, height);
  return w;
}

}  // namespace

// The plot, the strips and the labels sit at fixed places of the window's designed size, as
// the axis labels must line up with the grid.
graph_frm::graph_frm(App& app) : ChildForm(app, "graph_frm") {
  auto label = [this](const std::string& name, int x, int y, int w, int h, Qt::Alignment align = Qt::AlignLeft) {
    auto* l = Place(control(new QLabel(this), name), x, y, w, h);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
  };
  for (int i = 0; i < 3; ++i) {
    static const int tops[3] = {4, 26, 340};
    Panel3D1[i] = label(IndexedName("Panel3D1", i), 4, tops[i], 54, i == 0 ? 20 : 16);
    Panel3D2[i] = label(IndexedName("Panel3D2", i), 62, tops[i], 54, i == 0 ? 20 : 16);
  }
  constexpr int plotLeft = 126, plotTop = 128, plotWidth = 389, plotHeight = 208;
  for (int j = 0; j < 5; ++j) {
    const int top = plotTop + plotHeight * j / 4 - 7;
    Panel3D3[j] = label(IndexedName("Panel3D3", j), 4, top, 54, 14, Qt::AlignRight);
    Panel3D4[j] = label(IndexedName("Panel3D4", j), 62, top, 54, 14, Qt::AlignRight);
  }
  for (int k = 0; k < 6; ++k)
    Panel3D5[k] = label(IndexedName("Panel3D5", k), plotLeft + plotWidth * k / 5 - 22, plotTop + plotHeight + 4, 44, 14,
                        Qt::AlignHCenter);
  Panel3D6[0] = label("Panel3D6(0)", 540, 320, 94, 16);
  Panel3D6[1] = label("Panel3D6(1)", 540, 340, 94, 16);
  Panel3D7[0] = label("Panel3D7(0)", 540, 4, 30, 18);
  Panel3D7[1] = label("Panel3D7(1)", 540, 26, 30, 18);
  Panel3D7[2] = label("Panel3D7(2)", plotLeft, 4, 60, 16);
  Panel3D7[3] = label("Panel3D7(3)", plotLeft, 26, 60, 16);
  Panel3D12[0] = label("Panel3D12(0)", 190, 4, 50, 16);
  Picture6 = Place(control(new MetafileView(this), "Picture6"), 244, 2, 24, 20);
  Panel3D12[1] = label("Panel3D12(1)", 272, 4, 60, 16);
  Panel3D13 = label("Panel3D13", 340, 4, 175, 16);
  Panel3D13->hide();
  Panel3D10 = Place(control(new QLineEdit(this), "Panel3D10"), 190, 24, 325, 20);

  Picture5 = Place(control(new PictureBox(this), "Picture5"), plotLeft, 50, plotWidth, 12);
  Picture5->setScale(0, 135, 5000, -135);
  for (int k = 0; k < 4; ++k) {
    Picture4[k] = Place(control(new PictureBox(this), IndexedName("Picture4", k)), plotLeft, 64 + 14 * k, plotWidth, 12);
    Picture4[k]->setScale(0, 135, 5000, -135);
    Panel3D11[k] = label(IndexedName("Panel3D11", k), 4, 63 + 14 * k, 118, 13, Qt::AlignRight);
  }
  Picture1 = Place(control(new PictureBox(this), "Picture1"), plotLeft, plotTop, plotWidth, plotHeight);
  Picture1->setScale(0, 2500, 5000, -2500);
  Picture2 = Place(control(new PictureBox(this), "Picture2"), 572, 4, 62, 18);
  Picture3 = Place(control(new PictureBox(this), "Picture3"), 572, 26, 62, 18);
  // The keys' scale is in twips.
  for (PictureBox* key : {Picture2, Picture3}) key->setScale(0, 0, key->width() * 15.0, key->height() * 15.0);

  List1 = Place(control(new QListWidget(this), "List1"), plotLeft, 360, plotWidth, 44);
  static const int buttonTops[5] = {56, 170, 202, 88, 376};
  for (int i = 0; i < 5; ++i) {
    Command3D2[i] = Place(control(new QPushButton(this), IndexedName("Command3D2", i)), 540, buttonTops[i], 94, 28);
    Command3D2[i]->setAutoDefault(false);
    connect(Command3D2[i], &QPushButton::clicked, this, [this, i] { Command3D2_Click(i); });
  }
  Command3D1 = Place(control(new QPushButton(this), "Command3D1"), 540, 120, 94, 28);
  Command3D1->setAutoDefault(false);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  resize(640, 480);
}

GraphData& graph_frm::data() const { return app().state<GraphData>(); }

const std::string& graph_frm::command(int entry) const { return CommandEntry(data().GraphCommands, entry); }

std::optional<std::string> graph_frm::exchange(int entry, const std::string& data, int replyLength) {
  const std::string& e = command(entry);
  return Exchange(app(), CommandCode(e), DataNumber(e) + data, replyLength);
}

void graph_frm::processEvents() { ProcessEventsOfRun(this); }

void graph_frm::Form_Load() {
  BusyPointer busy(app());
  GraphData& g = data();
  g.AxisTargetGraph = 0;
  SamplingStarted = 0;
  g.ShowHiddenQuantity = 0;
  SizeFormForScreen(app(), this);
  InitChildForm(app(), this);

  g.GraphCommands = CommandGroupLoad(app(), "06", kCommandCount);
  g.GraphCommands.resize(kCommandCount);

  CaptionReader captions(app());
  setCaption(captions.seek("0601"));
  SetUpGraphHeadings(captions, {Panel3D6, Panel3D1, Panel3D2, {Panel3D7[0], Panel3D7[1]}, {Picture2, Picture3}});
  SetCaption(Panel3D7[2], captions.next());
  SetCaption(Panel3D7[3], captions.next());
  for (int i = 0; i < 4; ++i) Command3D2[i]->setText(Ui(captions.next()));
  Command3D1->setText(Ui(captions.next()));
  for (int i = 0; i < 5; ++i) g.AnalogNames[i] = captions.next();
  for (int i = 0; i < 5; ++i) g.AnalogUnits[i] = captions.next();
  for (std::string& t : g.SamplingStatusTexts) t = captions.next();
  for (std::string& t : g.StatisticsLabels) t = captions.next();
  Command3D2[4]->setText(Ui(captions.seek("0003")));

  static const std::int16_t fullScales[5] = {3000, 300, 300, 300, 10000};
  for (int i = 0; i < 5; ++i) g.AnalogFullScale[i] = fullScales[i];

  if (app().kind().isClassic() && app().menus) app().menus->setItemEnabled(4, 2, false);

  g.GraphCh1Data.fill(std::nullopt);
  g.GraphCh2Data.fill(std::nullopt);
  g.GraphTimeData.fill(std::nullopt);
  g.GraphDigitalData.fill(std::string());
  for (auto* a : {&g.GraphAnalogSelection, &g.GraphAnalogCodes, &g.GraphChannelNames}) a->fill(std::string());
  for (auto* a : {&g.GraphDigitalSelection, &g.GraphDigitalCodes}) a->fill(std::string());
  g.Ch1Range = g.Ch2Range = g.GraphTimeSpan = 0;
  g.GraphChannelRanges.fill(0);
  g.TriggerCode.clear();
  g.TriggerEdge = g.TriggerPosition = g.TriggerIndex = 0;

  Command3D1->setEnabled(false);
  Command3D2[2]->setEnabled(false);
}

void graph_frm::Form_Activate() {
  EnableFileMenu(app(), 1);
  if (app().kind().streamsWaveform() && app().menus)
    for (int menu = 1; menu <= 6; ++menu) app().menus->setTopMenuEnabled(menu, false);
}

void graph_frm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void graph_frm::Form_Unload(bool& cancel) {
  if (running_ && !runWaiting()) {
    // A run started from an event is a handler, so its close is held until it returns or
    // waits, stopped, in its loop; this is a run called directly: it is stopped, and the
    // window closes once it has returned.
    cancel = true;
    closeRequested_ = true;
    stopForClose();
    return;
  }
  // Every way of closing leaves the amplifier as the close button does: a stop still owed to
  // the run goes out first, then, once a sampling has been started here, its cancel.
  sendOwedStop();
  if (SamplingStarted == 1) {
    data().GraphCancel = 1;
    if (!app().kind().streamsWaveform()) Trap(app(), [this] { exchange(7, ExecuteCode, 5); });
  }
  EnableFileMenu(app(), 0);
  if (!app().menus) return;
  if (app().kind().streamsWaveform())
    for (int menu = 1; menu <= 6; ++menu) app().menus->setTopMenuEnabled(menu, true);
  if (app().kind().isClassic()) app().menus->setItemEnabled(4, 2, true);
}

void graph_frm::endRun() {
  // A run under way stops as by the stop button, unless it has been told to already: a polled
  // run's stop goes out now or, inside an exchange, once that has ended; a stream gets its
  // EOT at once. A kind-4 run that has not started its stream has nothing to stop.
  if (running_ && data().GraphCancel != 1 && !stopOwed_ && (streaming_ || !app().kind().streamsWaveform())) stop();
}

void graph_frm::stopForClose() {
  endRun();
  // The cancel keeps a run that has not armed the sampling (or started its stream) from
  // doing so.
  data().GraphCancel = 1;
}

bool graph_frm::closeExchanges() const {
  // The close sends the run's stop, and the sampling cancel once a sampling has been started
  // here (kinds other than 4): it waits until no exchange runs.
  return holdsAmplifier() || (SamplingStarted == 1 && !app().kind().streamsWaveform());
}

void graph_frm::openFileRoutine() {
  // A run under way fills the waveform: a file opened or saved meanwhile would mix with it.
  if (!running_) LoadGraphFile();
}

void graph_frm::saveFileRoutine() {
  if (!running_) SaveGraphFile();
}

void graph_frm::keyPressEvent(QKeyEvent* event) {
  // The service key: Ctrl+Shift+F8 lets the channel dialog offer the hidden quantity.
  if (event->key() == Qt::Key_F8 && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
    data().ShowHiddenQuantity = 1;
    return;
  }
  ChildForm::keyPressEvent(event);
}

void graph_frm::Command3D1_Click() {
  data().AxisTargetGraph = 1;
  axissel_frm dialog(app(), this, this);
  dialog.load();
  dialog.run();
}

void graph_frm::Command3D2_Click(int index) {
  switch (index) {
    case 0: {
      graphsel_frm dialog(app(), this, this);
      dialog.load();
      dialog.run();
      return;
    }
    case 1: start(); return;
    case 2: stop(); return;
    case 3: {
      trigger_frm dialog(app(), this, this);
      dialog.load();
      dialog.run();
      return;
    }
    case 4:
      // Its cancel goes out with the closing steps, as for every other way of closing.
      closeForm();
      return;
  }
}

void graph_frm::setIdleButtons(bool axes) {
  for (int i : {0, 1, 3, 4}) Command3D2[i]->setEnabled(true);
  if (axes) Command3D1->setEnabled(true);
}

void graph_frm::start() {
  // A sampling's end belongs to it: while the handler of one that has ended still waits
  // beneath another window's run, no new start may clear its cancel (the button stays
  // disabled until then).
  if (running_) return;
  GraphData& g = data();
  const int kind = app().core.ModelKind;
  Command3D1->setEnabled(false);
  Picture1->cls();
  for (PictureBox* strip : Picture4) strip->cls();
  Picture5->cls();
  Panel3D10->clear();
  for (int i : {0, 1, 3, 4}) Command3D2[i]->setEnabled(false);
  SamplingStarted = 1;

  if (g.GraphDigitalCodes[0].empty() || g.GraphAnalogCodes[0].empty()) {
    ShowMessage(app(), "0016", "", kStyleExclamationOk);
    setFocus();
    setIdleButtons(false);
    return;
  }
  if (g.TriggerCode.empty()) {
    ShowMessage(app(), "0042", "", kStyleExclamationOk);
    setFocus();
    setIdleButtons(true);
    return;
  }
  g.GraphCancel = 0;
  g.clearSamples();
  if (KindProfile(kind).isClassicOrStreamed()) g.SampleCount = GraphData::kMaxSamples;
  else if (!readSampleCount()) {
    setIdleButtons(true);
    return;
  }

  running_ = true;
  setHoldsAmplifier(true);
  Trap(app(), [&] {
    if (KindProfile(kind).streamsWaveform()) SampleStreamed();
    else SamplePolled();
  });
  running_ = false;
  releaseAmplifierAfterRun();
  Command3D2[2]->setEnabled(false);
  setIdleButtons(true);
  if (closeRequested_) closeForm();
}

bool graph_frm::readSampleCount() {
  bool counted = false;
  Trap(app(), [&] {
    std::optional<std::string> reply = exchange(12, "", 9);
    if (!reply) return;
    const int count = static_cast<int>(SignedFromHex(reply->substr(2, 4)));
    // The waveform holds at most 256 samples: a larger count, or none, cannot be sampled.
    if (count < 1 || count > GraphData::kMaxSamples)
      throw RuntimeFailure(kSubscriptOutOfRange, "sample count " + std::to_string(count));
    data().SampleCount = count;
    counted = true;
  });
  return counted;
}

void graph_frm::stop() {
  if (SamplingStarted != 1) return;
  if (app().kind().streamsWaveform()) {
    if (SerialPort* port = app().platform.port) {
      port->discardOutput();
      port->output(std::string(1, kEOT));
    }
    data().GraphCancel = 1;
    return;
  }
  if (app().link().busy()) {
    if (!stopOwed_) {
      stopOwed_ = true;
      WhenLinkIdle(app(), this, [this] { sendOwedStop(); });
    }
    return;
  }
  Trap(app(), [this] {
    if (exchange(6, ExecuteCode, 5)) data().GraphCancel = 1;
  });
}

void graph_frm::sendOwedStop() {
  if (!stopOwed_) return;
  stopOwed_ = false;
  stop();
  releaseAmplifierAfterRun();
}

void graph_frm::releaseAmplifierAfterRun() {
  // A polled sampling, however its run ended, owes the amplifier its cancel until the window
  // closes: the window holds the amplifier, and so the station, until then. A stream owes
  // nothing once it has ended.
  if (!running_ && !stopOwed_ && app().kind().streamsWaveform()) setHoldsAmplifier(false);
}

bool graph_frm::setUpStep(int entry, const std::string& text) {
  return data().GraphCancel != 1 && exchange(entry, text, 5).has_value();
}

std::string graph_frm::WaitSamplingDone() {
  GraphData& g = data();
  for (;;) {
    processEvents();
    if (g.GraphCancel == 1) {
      Panel3D13->hide();
      return "OK";
    }
    std::optional<std::string> reply = exchange(3, "", 9);
    if (!reply) {
      Panel3D13->hide();
      return "";
    }
    auto status = ParseHex(reply->substr(5, 1));
    if (status && *status == 0) return "OK";
    if (status && *status <= 3) {
      SetCaption(Panel3D13, g.SamplingStatusTexts[*status - 1]);
      Panel3D13->show();
    }
    // Any other status is a sampling in progress that has no text of its own.
  }
}

void graph_frm::SetGraphAxisLabels() {
  GraphData& g = data();
  if (g.Ch1Range != 0) SetAmplitudeLabels(Panel3D3, g.Ch1Range);
  if (g.Ch2Range != 0) SetAmplitudeLabels(Panel3D4, g.Ch2Range);
  if (g.GraphTimeSpan != 0) {
    const std::int64_t t = g.GraphTimeSpan;
    std::int64_t d = RoundHalfEven(t / 5.0);
    if (d == 0) d = 1;
    g.GraphTimeDivision = static_cast<std::int32_t>(d);
    for (int k = 5; k >= 0; --k) SetCaption(Panel3D5[k], std::to_string(t - (5 - k) * d));
  }
}

void graph_frm::ClearGraphSelection() {
  GraphData& g = data();
  g.Ch1Range = 0;
  g.Ch2Range = 0;
  for (QLabel* l : {Panel3D1[1], Panel3D1[2], Panel3D2[1], Panel3D2[2]}) SetCaption(l, "");
  for (int j = 0; j < 5; ++j) {
    SetCaption(Panel3D3[j], "");
    SetCaption(Panel3D4[j], "");
  }
  for (QLabel* l : Panel3D5) SetCaption(l, "");
  g.GraphAnalogIndex.fill(std::string());
  g.GraphAnalogCodes.fill(std::string());
  g.GraphDigitalCodes.fill(std::string());
  g.GraphAnalogSelection.fill(std::string());
  g.GraphDigitalSelection.fill(std::string());
  for (QLabel* l : Panel3D11) SetCaption(l, "");
}

void graph_frm::showEdgePicture(const std::string& fileName) {
  const std::string path = app().filePath(fileName);
  if (!FileExists(path)) throw RuntimeFailure(kFileNotFound, "missing picture " + path);
  Picture6->setFile(path);
}

void graph_frm::clearEdgePicture() { Picture6->clear(); }

void graph_frm::printRoutine() { PrintWindowImage(app(), this); }

int PreTriggerSamples(const std::string& positionCaption, int sampleCount) {
  const std::string word = positionCaption.substr(0, 3);
  if (word == "pos") return static_cast<int>(RoundHalfEven(sampleCount / 8.0));
  if (word == "cen") return static_cast<int>(RoundHalfEven(sampleCount * 0.5));
  if (word == "pre") return static_cast<int>(RoundHalfEven(sampleCount * 7 / 8.0));
  return 0;
}

}  // namespace tavrin
