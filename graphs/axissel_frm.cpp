/*
 * Builds the axis dialog's three entries, each beside its caption, fills them from the settings of
 * the graph that AxisTargetGraph picks, and on OK checks them and stores them. Form_Load needs the
 * constructor's cast to have found a window of the chosen kind, as it reads that window's unit
 * captions. confirm then writes GraphData or AlarmGraphData, renews that window's axis labels and
 * redraws it through the same pointer.
 */
#include "graphs/axissel_frm.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/almgraph_frm.h"
#include "graphs/graph_data.h"
#include "graphs/graph_frm.h"
#include "graphs/graph_widgets.h"
#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {
// The longest waveform time span OK accepts. A longer span, or a negative one, brings message 0053
// and keeps the dialog open, although the ranges are already stored by then.
constexpr std::int32_t kLongestSpan = 240000;
}

// Each cast leaves its pointer null when the target is not of that window type. Form_Load refuses
// a null pointer for the chosen graph.
axissel_frm::axissel_frm(App& app, QWidget* target, QWidget* parent)
    : DialogForm(app, "axissel_frm", parent),
      graph_(dynamic_cast<graph_frm*>(target)),
      alarmGraph_(dynamic_cast<almgraph_frm*>(target)) {
  auto* grid = new QGridLayout;
  for (int i = 0; i < 4; ++i) Panel3D1[i] = control(new QLabel(this), IndexedName("Panel3D1", i));
  grid->addWidget(Panel3D1[0], 0, 0, 1, 2);
  for (int i = 0; i < 3; ++i) {
    Text1[i] = control(new QLineEdit(this), IndexedName("Text1", i));
    Text1[i]->setMinimumWidth(110);
    Text1[i]->installEventFilter(this);
    grid->addWidget(Text1[i], i + 1, 0);
    grid->addWidget(Panel3D1[i + 1], i + 1, 1);
  }
  QHBoxLayout* buttons = DialogButtonRow(this, Command3D1, [this](int i) { Command3D1_Click(i); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

bool axissel_frm::waveform() const { return app().state<GraphData>().AxisTargetGraph == 1; }

void axissel_frm::Form_Load() {
  InitChildForm(app(), this);
  CenterForm(app(), this);
  if (waveform() ? !graph_ : !alarmGraph_) throw RuntimeFailure(kNoControlElement, "no graph for the axis dialog");
  const std::array<QLabel*, 3> units =
      waveform() ? std::array<QLabel*, 3>{graph_->Panel3D1[2], graph_->Panel3D2[2], graph_->Panel3D6[1]}
                 : std::array<QLabel*, 3>{alarmGraph_->Panel3D1[2], alarmGraph_->Panel3D2[2], alarmGraph_->Panel3D6[1]};

  CaptionReader captions(app());
  setCaption(captions.seek("4001"));
  SetCaption(Panel3D1[0], captions.next());
  captions.next();
  for (int i = 0; i < 3; ++i) SetCaption(Panel3D1[i + 1], captions.next() + ", " + Caption(units[i]));
  Command3D1[0]->setText(Ui(captions.seek("0001")));
  Command3D1[1]->setText(Ui(captions.next()));

  std::array<std::int32_t, 3> values;
  if (waveform()) {
    const GraphData& g = app().state<GraphData>();
    values = {g.Ch1Range, g.Ch2Range, g.GraphTimeSpan};
  } else {
    const AlarmGraphData& a = app().state<AlarmGraphData>();
    values = {a.AlarmCh1Range, a.AlarmCh2Range, a.AlarmTimeSpan};
  }
  // A setting of 0 leaves its entry empty rather than showing "0".
  for (int i = 0; i < 3; ++i)
    if (values[i] != 0) Text1[i]->setText(QString::number(values[i]));
}

bool axissel_frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* box = qobject_cast<QLineEdit*>(watched))
      // After the click that gave the focus has placed the caret.
      QTimer::singleShot(0, box, [box] { SelectEditText(box); });
  return DialogForm::eventFilter(watched, event);
}

void axissel_frm::Command3D1_Click(int index) {
  if (index == 1) {
    reject();
    return;
  }
  Trap(app(), [this] { confirm(); });
}

void axissel_frm::confirm() {
  GraphData& g = app().state<GraphData>();
  AlarmGraphData& a = app().state<AlarmGraphData>();
  std::array<std::string, 3> texts;
  for (int i = 0; i < 3; ++i) texts[i] = ToCp932(Text1[i]->text());
  const std::int32_t ch2Range = waveform() ? g.Ch2Range : a.AlarmCh2Range;
  // An empty entry ends OK with no message. Channel 2 may stay empty only while its range is 0.
  if (texts[0].empty() || (texts[1].empty() && ch2Range != 0) || texts[2].empty()) return;

  auto refuse = [this](int i) {
    ShowMessage(app(), "0014", "", kStyleExclamationOk);
    SelectEditText(Text1[i]);
    Text1[i]->setFocus();
  };
  bool refused = false;
  for (int i = 0; i < 3; ++i) {
    if (texts[i].empty()) continue;
    // A leading "+" is dropped: "+100" is 100.
    if (texts[i][0] == '+')
      if (std::optional<double> v = StrictNumber(texts[i])) {
        texts[i] = GeneralNumber(*v);
        Text1[i]->setText(Ui(texts[i]));
      }
    // Only digits pass outright. A text holding a "-" anywhere also passes here and is left to
    // StrictNumber below, so "-2.5" goes on and rounds half to even to -2.
    const bool otherCharacters = texts[i].find_first_not_of("0123456789") != std::string::npos;
    if (otherCharacters && texts[i].find('-') == std::string::npos) {
      refuse(i);
      refused = true;
    }
  }
  if (refused) return;

  std::array<std::int32_t, 3> values{};
  for (int i = 0; i < 3; ++i) {
    if (texts[i].empty()) continue;
    std::optional<double> v = StrictNumber(texts[i]);
    if (!v || std::fabs(*v) > 2147483647.0) {
      refuse(i);
      return;
    }
    values[i] = static_cast<std::int32_t>(RoundHalfEven(*v));
    // A value that rounds to 0, such as "-0.4", ends OK silently and leaves the dialog open,
    // before anything is stored.
    if (values[i] == 0) return;
  }
  const std::int32_t span = values[2];

  if (waveform()) {
    g.Ch1Range = values[0];
    // Channel 2's range changes only while it is already non-zero.
    if (g.Ch2Range != 0) g.Ch2Range = values[1];
    if (span > kLongestSpan || span < 0) {
      ShowMessage(app(), "0053", "", kStyleExclamationOk);
      return;
    }
    g.GraphTimeSpan = span;
    graph_->SetGraphAxisLabels();
    graph_->DrawGraph();
  } else {
    a.AlarmCh1Range = values[0];
    a.AlarmCh2Range = texts[1].empty() ? 0 : values[1];
    // The alarm span is stored negative whatever sign was typed. 600 becomes -600, and
    // SetAlarmGraphAxisLabels then writes -600, -480, -360, -240, -120 and 0 along the time axis.
    a.AlarmTimeSpan = span > 0 ? -span : span;
    alarmGraph_->SetAlarmGraphAxisLabels();
    // A range of 0 cannot be drawn: the drawing reports it and the dialog still closes.
    Trap(app(), [this] { alarmGraph_->DrawAlarmGraph(); });
  }
  // This is reached after the alarm drawing even when that drawing failed inside Trap.
  accept();
}

}  // namespace tavrin
