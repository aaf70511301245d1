/*
 * Helpers the graph windows and their dialogs build on. A label keeps the code page 932 bytes it
 * was given in a "cp932" property beside its displayed text, and every caption helper here goes
 * through SetCaption and Caption, so the 42-byte head fields written to a graph file and shown
 * back from it keep their bytes. ReadGraphFileRecords splits a record file into its two head
 * records and its samples, and ListDialog queues one activation that builds its lists once.
 */
#include "graphs/graph_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <cmath>
#include <memory>

#include "core/app.h"
#include "core/child_window.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/graph_data.h"
#include "graphs/picture_box.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/ui_seams.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

void SetCaption(QLabel* label, const std::string& cp932) {
  label->setProperty("cp932", QByteArray::fromStdString(cp932));
  label->setText(Ui(cp932));
}

std::string Caption(const QLabel* label) {
  QVariant bytes = label->property("cp932");
  // Without stored bytes, as for a label whose text was set directly, the displayed text is
  // converted back instead.
  return bytes.isValid() ? bytes.toByteArray().toStdString() : ToCp932(label->text());
}

void ColourLabel(QLabel* label, long textColour, bool whiteBackground) {
  QPalette p = label->palette();
  if (textColour >= 0) p.setColor(QPalette::WindowText, ColorValue(textColour));
  if (whiteBackground) {
    p.setColor(QPalette::Window, Qt::white);
    // Without auto-fill the Window colour set below would not be painted behind the text.
    label->setAutoFillBackground(true);
  }
  label->setPalette(p);
}

void SetAmplitudeLabels(const std::array<QLabel*, 5>& labels, std::int32_t r) {
  SetCaption(labels[0], std::to_string(r));
  SetCaption(labels[1], HalfText(r));
  SetCaption(labels[2], "0");
  SetCaption(labels[3], HalfText(-r));
  // Widening before negating keeps r = INT32_MIN from overflowing; its negation fits only in 64
  // bits.
  SetCaption(labels[4], std::to_string(-static_cast<std::int64_t>(r)));
}

// Reads four captions in this order: time-axis heading, time-axis unit, channel 1 heading, channel
// 2 heading. Each channel heading goes on both its channel label and its legend label, red for
// channel 1 and green for channel 2.
void SetUpGraphHeadings(CaptionReader& captions, const GraphHeadingLabels& l) {
  SetCaption(l.timeAxis[0], captions.next());
  SetCaption(l.timeAxis[1], captions.next());
  for (int c = 0; c < 2; ++c) {
    const std::string heading = captions.next();
    QLabel* channel = (c == 0 ? l.channel1 : l.channel2)[0];
    SetCaption(channel, heading);
    SetCaption(l.legend[c], heading);
    ColourLabel(channel, c == 0 ? kColourRed : kColourGreen, true);
    ColourLabel(l.legend[c], c == 0 ? kColourRed : kColourGreen, true);
  }
  // -1 leaves the text colour as it is; only the white background is added.
  for (QLabel* label : {l.channel1[2], l.channel2[2], l.timeAxis[0], l.timeAxis[1]}) ColourLabel(label, -1, true);
  // Each key: one line across its middle in its channel's colour and trace width, 50 units
  // short of either end.
  for (int c = 0; c < 2; ++c) {
    PictureBox* key = l.keys[c];
    key->setBackColor(Qt::white);
    key->setForeColor(ColorValue(c == 0 ? kColourRed : kColourGreen));
    key->setDrawWidth(c + 1);
    // The absolute value puts the line at mid-height whichever way the vertical scale runs.
    const double middle = std::fabs(key->scaleHeight()) / 2;
    key->line(50, middle, key->scaleWidth() - 50, middle);
  }
}

// Widths 4+10+4+10+4+10 make 42 bytes, so channel 2's heading starts at byte 14 and the time
// heading at byte 28, the offsets ShowHeadingFields reads back.
std::string HeadFields(const GraphFileCaptions& c) {
  return FixedWidth(Caption(c.channel1[0]), 4) + FixedWidth(Caption(c.range1), 10) +
         FixedWidth(Caption(c.channel2[0]), 4) + FixedWidth(Caption(c.range2), 10) +
         FixedWidth(Caption(c.timeHeading), 4) + FixedWidth(Caption(c.span), 10);
}

// Widths 9+5+9+5 put channel 2's name at byte 14 and the units at 9 and 23, the offsets
// ShowNameFields reads; 14 blanks pad to 42.
std::string NameFields(const GraphFileCaptions& c) {
  return FixedWidth(Caption(c.channel1[1]), 9) + FixedWidth(Caption(c.channel1[2]), 5) +
         FixedWidth(Caption(c.channel2[1]), 9) + FixedWidth(Caption(c.channel2[2]), 5) + std::string(14, ' ');
}

// Only the headings come back; the ranges and span in the same record are not touched here. A
// header shorter than 28 bytes makes substr throw std::out_of_range.
void ShowHeadingFields(const GraphFileCaptions& c, const std::string& header) {
  SetCaption(c.channel1[0], header.substr(0, 4));
  SetCaption(c.channel2[0], header.substr(14, 4));
  SetCaption(c.timeHeading, header.substr(28, 4));
}

void ShowNameFields(const GraphFileCaptions& c, const std::string& names) {
  SetCaption(c.channel1[1], names.substr(0, 9));
  SetCaption(c.channel1[2], names.substr(9, 5));
  SetCaption(c.channel2[1], names.substr(14, 9));
  SetCaption(c.channel2[2], names.substr(23, 5));
}

// Records are numbered from 1: with 102 records, 1 and 2 are the head and 3 to 102 give 100
// samples, which is refused if maxSamples is 99.
GraphFileRecords ReadGraphFileRecords(const std::string& path, int recordLength, int maxSamples) {
  RecordFile file(path, recordLength);
  const int records = file.recordCount();
  if (records < 2) throw RuntimeFailure(kReadPastEnd, "a graph file without its two head records");
  if (records - 2 > maxSamples) throw RuntimeFailure(kSubscriptOutOfRange, "more samples than a waveform holds");
  GraphFileRecords out{file.read(1), file.read(2), {}};
  for (int n = 3; n <= records; ++n) out.samples.push_back(file.read(n));
  return out;
}

void DrawPlotGrid(PictureBox* plot, double width, double height, long verticalColour) {
  plot->setDrawWidth(1);
  plot->setDrawStyle(PictureBox::Style::Dot);
  plot->setForeColor(ColorValue(verticalColour));
  // Spacing is rounded half to even: width 1002 gives 200.4, so vertical lines at 200, 400, 600
  // and 800; height 300 gives 75, so horizontal lines at 75, 150 and 225.
  const std::int64_t w = RoundHalfEven(width / 5);
  for (int j = 1; j <= 4; ++j) plot->line(w * j, height, w * j, 0);
  const std::int64_t h = RoundHalfEven(height / 4);
  for (int j = 1; j <= 3; ++j) {
    plot->setForeColor(ColorValue(j == 2 ? kColourBlack : kColourBlue));
    plot->line(plot->scaleLeft(), h * j, width, h * j);
  }
  // Restored so traces drawn after the grid are not dotted.
  plot->setDrawStyle(PictureBox::Style::Solid);
}

void ShowNoWaveform(const std::vector<PictureBox*>& surfaces, QListWidget* statistics) {
  for (PictureBox* surface : surfaces) {
    surface->cls();
    surface->show();
  }
  statistics->clear();
}

QHBoxLayout* DialogButtonRow(QWidget* dialog, std::array<QPushButton*, 2>& buttons,
                             const std::function<void(int)>& onClick) {
  // The buttons are parented to dialog, but the returned row has no parent until the caller adds
  // it to a layout.
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (int i = 0; i < 2; ++i) {
    buttons[i] = new QPushButton(dialog);
    buttons[i]->setObjectName(QString::fromStdString(IndexedName("Command3D1", i)));
    buttons[i]->setAutoDefault(false);
    buttons[i]->setMinimumWidth(90);
    // onClick is copied into each connection, so the caller's function need not outlive this call.
    QObject::connect(buttons[i], &QPushButton::clicked, dialog, [onClick, i] { onClick(i); });
    row->addWidget(buttons[i]);
  }
  return row;
}

void ListDialog::showEvent(QShowEvent* event) {
  DialogForm::showEvent(event);
  // The dialog's own event loop runs the activation, so that closing it from there ends
  // that loop.
  if (activationQueued_) return;
  activationQueued_ = true;
  // The flag allows one queued activation however often the dialog is shown; singleShot(0) runs it
  // once the event loop resumes after showing.
  QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void ListDialog::Form_Activate() {
  if (LoadFailed == 1) {
    reject();
    return;
  }
  // activated_ is set only after a successful build, so a later call after success does nothing.
  if (activated_) return;
  bool built = false;
  {
    BusyPointer busy(app());
    Trap(app(), [&] { built = buildLists(); });
  }
  if (!built) {
    reject();
    return;
  }
  activated_ = true;
}

void PrintWindowImage(App& app, QWidget* window) {
  Trap(app, [&] {
    if (!app.platform.printer) throw RuntimeFailure(kDeviceUnavailable, "no printer");
    std::unique_ptr<PrintJob> job = app.platform.printer->start(window->windowTitle());
    PrintWidgetImage(*job, window);
    // A job that cannot be finished is reported under the same failure code as a missing printer.
    if (!job->finish()) throw RuntimeFailure(kDeviceUnavailable, "the printout could not be finished");
  });
}

}  // namespace tavrin
