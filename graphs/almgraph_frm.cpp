/*
 * Lays out the alarm-time waveform window, loads its captions and command entries, and reads one
 * alarm record from the amplifier into the shared AlarmGraphData before drawing it. Form_Load must
 * run before any read: it fills AlarmGraphCommands, the quantity names, units and full scales, and
 * clears the record and the sampling period. A read sends the header entry, takes the period and
 * the two channel codes from the reply, then sends 256 sample requests and scales each reply. The
 * File menu is enabled only while the window is active, and menu item (3, 2) stays disabled from
 * load until unload.
 */
#include "graphs/almgraph_frm.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "graphs/axissel_frm.h"
#include "graphs/graph_widgets.h"
#include "graphs/picture_box.h"
#include "platform/failure.h"
#include "platform/ui_seams.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

namespace {
// Entries taken from command group "42"; only entry 0 (header) and entry 1 (samples) are used
// here.
constexpr std::size_t kCommandCount = 8;

// Design positions in twips, shown at 15 twips per pixel.
template <class W>
W* Place(W* w, int left, int top, int width, int height) {
  // Integer division drops the remainder: a left of 2010 twips becomes 134 pixels.
  w->setGeometry(left / 15, top / 15, width / 15, height / 15);
  return w;
}


// The sample period and the time span that the period digit of the header selects.
struct Period {
  // The header's period digit that selects this row.
  char code;
  double ms;
  std::int32_t span;
};
// Each step doubles the period and the span. A digit outside '3'..'7' leaves the period and span
// from an earlier record.
constexpr Period kPeriods[] = {{'3', 1.77, -500}, {'4', 3.55, -1000}, {'5', 7.11, -2000}, {'6', 14.22, -4000},
                               {'7', 28.44, -8000}};

// The quantity index of a channel code; a code outside the table keeps the index before it.
int QuantityIndex(const std::string& code, int before) {
  static const char* codes[5] = {"80", "81", "84", "85", "86"};
  for (int i = 0; i < 5; ++i)
    if (code == codes[i]) return i;
  return before;
}
}  // namespace

almgraph_frm::almgraph_frm(App& app) : ChildForm(app, "almgraph_frm") {
  auto label = [this](const std::string& name, int left, int top, int width, int height,
                      Qt::Alignment align = Qt::AlignLeft) {
    auto* l = Place(control(new QLabel(this), name), left, top, width, height);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
  };
  Panel3D7[2] = label("Panel3D7(2)", 2010, 120, 5715, 255);
  Panel3D7[3] = label("Panel3D7(3)", 2010, 480, 1455, 255);
  Panel3D10 = Place(control(new QLineEdit(this), "Panel3D10"), 3495, 465, 4215, 285);
  Panel3D7[4] = label("Panel3D7(4)", 2010, 840, 1455, 255);
  Panel3D11 = label("Panel3D11", 3495, 840, 4215, 255);
  for (int i = 0; i < 2; ++i) {
    Panel3D7[i] = label(IndexedName("Panel3D7", i), 7890, 120 + 360 * i, 495, 375);
    Panel3D9[i] = Place(control(new QWidget(this), IndexedName("Panel3D9", i)), 8400, 120 + 360 * i, 1095, 375);
  }
  // The two key pictures sit inside the Panel3D9 containers, so their 0, 0 is the container's
  // corner.
  Picture2 = Place(control(new PictureBox(Panel3D9[0]), "Picture2"), 0, 0, 1035, 315);
  Picture3 = Place(control(new PictureBox(Panel3D9[1]), "Picture3"), 0, 0, 1035, 315);
  for (PictureBox* key : {Picture2, Picture3}) key->setScale(0, 0, 1035, 315);
  static const int nameTops[3] = {255, 720, 5160};
  static const int ch2Lefts[3] = {990, 990, 870};
  for (int i = 0; i < 3; ++i) {
    Panel3D1[i] = label(IndexedName("Panel3D1", i), 30, nameTops[i], 735, 375);
    Panel3D2[i] = label(IndexedName("Panel3D2", i), ch2Lefts[i], nameTops[i], 735, 375);
  }
  static const int amplitudeTops[5] = {1320, 2160, 3120, 3960, 4860};
  for (int j = 0; j < 5; ++j) {
    Panel3D3[j] = label(IndexedName("Panel3D3", j), 150, amplitudeTops[j], 615, 195, Qt::AlignRight);
    Panel3D4[j] = label(IndexedName("Panel3D4", j), 990, amplitudeTops[j], 615, 195, Qt::AlignRight);
  }
  Picture1 = Place(control(new PictureBox(this), "Picture1"), 1830, 1200, 5895, 3855);
  Picture1->setScale(0, 3300, 5300, -3300);
  static const int timeLefts[6] = {1710, 2640, 3870, 5070, 6150, 7350};
  for (int k = 0; k < 6; ++k) Panel3D5[k] = label(IndexedName("Panel3D5", k), timeLefts[k], 5160, 615, 255, Qt::AlignHCenter);
  Panel3D6[0] = label("Panel3D6(0)", 8010, 4620, 735, 495);
  Panel3D6[1] = label("Panel3D6(1)", 8010, 5100, 735, 495);
  List1 = Place(control(new QListWidget(this), "List1"), 1860, 5700, 5940, 480);
  Command3D2[0] = Place(control(new QPushButton(this), "Command3D2(0)"), 7890, 1170, 1550, 495);
  Command3D1 = Place(control(new QPushButton(this), "Command3D1"), 7890, 2010, 1550, 495);
  Command3D2[1] = Place(control(new QPushButton(this), "Command3D2(1)"), 7890, 2970, 1550, 495);
  for (int i = 0; i < 2; ++i) {
    Command3D2[i]->setAutoDefault(false);
    // i is captured by value so each button passes its own index: 0 reads, 1 closes.
    connect(Command3D2[i], &QPushButton::clicked, this, [this, i] { Command3D2_Click(i); });
  }
  Command3D1->setAutoDefault(false);
  connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  resize(640, 480);
}

AlarmGraphData& almgraph_frm::data() const { return app().state<AlarmGraphData>(); }

void almgraph_frm::Form_Load() {
  BusyPointer busy(app());
  app().state<GraphData>().AxisTargetGraph = 0;
  SizeFormForScreen(app(), this);
  InitChildForm(app(), this);
  AlarmGraphCommands = CommandGroupLoad(app(), "42", kCommandCount);
  // Pads a shorter group with empty strings so AlarmGraphCommands[0] and [1] always exist.
  AlarmGraphCommands.resize(kCommandCount);

  AlarmGraphData& a = data();
  CaptionReader captions(app());
  setCaption(captions.seek("4201"));
  SetUpGraphHeadings(captions, {Panel3D6, Panel3D1, Panel3D2, {Panel3D7[0], Panel3D7[1]}, {Picture2, Picture3}});
  for (int i = 2; i <= 4; ++i) SetCaption(Panel3D7[i], captions.next());
  Command3D2[0]->setText(Ui(captions.next()));
  Command3D1->setText(Ui(captions.next()));
  // Captions are read in sequence after 4201, so the order of these loops must follow the caption
  // file.
  for (std::string& name : AlarmAnalogNames) name = captions.next();
  for (std::string& unit : AlarmAnalogUnits) unit = captions.next();
  for (std::string& l : a.AlarmStatisticsLabels) l = captions.next();
  Command3D2[1]->setText(Ui(captions.seek("0003")));

  static const std::int16_t fullScales[5] = {3000, 300, 300, 300, 10000};
  for (int i = 0; i < 5; ++i) AlarmAnalogFullScale[i] = fullScales[i];
  if (app().menus) app().menus->setItemEnabled(3, 2, false);

  a.AlarmCh1Data.fill(std::nullopt);
  a.AlarmCh2Data.fill(std::nullopt);
  a.AlarmTimeData.fill(std::nullopt);
  a.AlarmCh1Range = a.AlarmCh2Range = a.AlarmTimeSpan = 0;
  // With the period reset, a header whose period digit is not in kPeriods makes the next read fail
  // instead of using an old period.
  AlarmSamplingPeriod.reset();
  AlarmAnalogCodes.fill(std::string());
  // The axes button stays off until the read button's handler re-enables it.
  Command3D1->setEnabled(false);
}

void almgraph_frm::Form_Activate() { EnableFileMenu(app(), 1); }

void almgraph_frm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void almgraph_frm::Form_Unload(bool&) {
  EnableFileMenu(app(), 0);
  if (app().menus) app().menus->setItemEnabled(3, 2, true);
}

void almgraph_frm::Command3D1_Click() {
  app().state<GraphData>().AxisTargetGraph = 2;
  axissel_frm dialog(app(), this, this);
  dialog.load();
  dialog.run();
}

void almgraph_frm::Command3D2_Click(int index) {
  if (index == 1) {
    closeForm();
    return;
  }
  // The three buttons are disabled for the read and enabled again once ReadAlarmGraphData returns.
  for (QPushButton* b : {Command3D2[0], Command3D2[1], Command3D1}) b->setEnabled(false);
  data().AlarmCh1Data.fill(std::nullopt);
  data().AlarmCh2Data.fill(std::nullopt);
  Panel3D10->clear();
  Picture1->hide();
  Picture1->cls();
  ReadAlarmGraphData();
  for (QPushButton* b : {Command3D2[0], Command3D2[1], Command3D1}) b->setEnabled(true);
}

void almgraph_frm::ReadAlarmGraphData() { Trap(app(), [this] { readRecord(); }); }

void almgraph_frm::readRecord() {
  AlarmGraphData& a = data();
  const std::string& header = AlarmGraphCommands[0];
  // The header reply is 13 characters: character 5 is the period digit, 6–7 and 8–9 are the
  // channel codes. No reply ends the read with nothing drawn.
  std::optional<std::string> reply = Exchange(app(), CommandCode(header), DataNumber(header), 13);
  if (!reply) return;
  const char periodCode = (*reply)[5];
  for (const Period& p : kPeriods)
    if (p.code == periodCode) {
      AlarmSamplingPeriod = p.ms;
      a.AlarmTimeSpan = p.span;
    }
  // Without any period since the window was loaded the samples have no times: the record
  // is refused.
  if (!AlarmSamplingPeriod) throw RuntimeFailure(kTypeMismatch, "no sampling period for the alarm-time waveform");
  const double period = *AlarmSamplingPeriod;
  // The period is shown followed by the unit text of Panel3D6[1].
  SetCaption(Panel3D11, GeneralNumber(period) + Caption(Panel3D6[1]));
  AlarmAnalogCodes[0] = reply->substr(6, 2);
  AlarmAnalogCodes[1] = reply->substr(8, 2);
  const int index1 = QuantityIndex(AlarmAnalogCodes[0], 0);
  // Channel 2 falls back to channel 1's index when its code is unknown.
  const int index2 = QuantityIndex(AlarmAnalogCodes[1], index1);
  SetCaption(Panel3D1[1], AlarmAnalogNames[index1]);
  SetCaption(Panel3D1[2], AlarmAnalogUnits[index1]);
  a.AlarmCh1Range = AlarmAnalogFullScale[index1];
  SetCaption(Panel3D2[1], AlarmAnalogNames[index2]);
  SetCaption(Panel3D2[2], AlarmAnalogUnits[index2]);
  a.AlarmCh2Range = AlarmAnalogFullScale[index2];
  SetAlarmGraphAxisLabels();

  BusyPointer busy(app());
  const std::string& sampleEntry = AlarmGraphCommands[1];
  // Sample i is requested with data number first + i as two hex digits: with first 0x10, sample 3
  // asks for "13".
  const std::optional<std::uint64_t> first = ParseHex(DataNumber(sampleEntry));
  if (!first) throw RuntimeFailure(kTypeMismatch, "sample data number is not hex");
  for (int i = 0; i < AlarmGraphData::kSamples; ++i) {
    reply = Exchange(app(), CommandCode(sampleEntry), HexText(*first + i, 2), 13);
    // A missing reply stops here, leaving the earlier samples in place and drawing nothing.
    if (!reply) return;
    // Characters 2–5 and 6–9 are signed hex values, scaled by the channel's own code.
    a.AlarmCh1Data[i] = ScaleAnalogValue(AlarmAnalogCodes[0], static_cast<double>(SignedFromHex(reply->substr(2, 4))));
    a.AlarmCh2Data[i] = ScaleAnalogValue(AlarmAnalogCodes[1], static_cast<double>(SignedFromHex(reply->substr(6, 4))));
    // Times run up to the alarm: with period 1.77, sample 0 is −453.12 ms and sample 255 is −1.77
    // ms.
    a.AlarmTimeData[i] = -(256 - i) * period;
  }
  // The busy pointer is restored before the graph is drawn.
  busy.restore();
  DrawAlarmGraph();
}

void almgraph_frm::printRoutine() { PrintWindowImage(app(), this); }

}  // namespace tavrin
