#pragma once
// What the graph windows and dialogs build their controls from: labels that keep their
// code page 932 captions, the headings and legends both graph windows share, the amplitude
// labels, the OK / Cancel row of the dialogs, and the printout of a window's image.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/child_window.h"

class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace tavrin {

class App;
class CaptionReader;
class PictureBox;

// The caption of a label as the installation's code page 932 bytes. Labels keep the bytes
// they were given, so that captions saved to a file come back exactly.
void SetCaption(QLabel* label, const std::string& cp932);
std::string Caption(const QLabel* label);

// Text colour (a Windows colour value; negative: unchanged) and an optional white background.
void ColourLabel(QLabel* label, long textColour, bool whiteBackground);

// The amplitude labels of a channel, top to bottom: r, r / 2, 0, -(r / 2), -r.
void SetAmplitudeLabels(const std::array<QLabel*, 5>& labels, std::int32_t r);

// The headings both graph windows read after their caption: the time-axis heading and unit,
// then the channel 1 and channel 2 headings (shown on the channel labels and on the legend),
// in the channels' colours; the white backgrounds; the legend lines across the keys.
struct GraphHeadingLabels {
  std::array<QLabel*, 2> timeAxis;  // heading, unit
  std::array<QLabel*, 3> channel1;  // heading, name, unit
  std::array<QLabel*, 3> channel2;
  std::array<QLabel*, 2> legend;
  std::array<PictureBox*, 2> keys;
};
void SetUpGraphHeadings(CaptionReader& captions, const GraphHeadingLabels& labels);

// The captions both graph files keep in their first two records, which both graph windows
// name alike: record 1 holds the channel headings with their ranges (the top amplitude
// labels) and the time-axis heading with the span label, record 2 the quantity names and
// units.
struct GraphFileCaptions {
  std::array<QLabel*, 3> channel1;  // heading, name, unit
  std::array<QLabel*, 3> channel2;
  QLabel* range1;
  QLabel* range2;
  QLabel* timeHeading;
  QLabel* span;
};
// Bytes 1 to 42 of record 1 and of record 2 (the names, the units and 14 blanks).
std::string HeadFields(const GraphFileCaptions& captions);
std::string NameFields(const GraphFileCaptions& captions);
// The three headings of record 1 and the names and units of record 2 into the captions,
// blanks included.
void ShowHeadingFields(const GraphFileCaptions& captions, const std::string& header);
void ShowNameFields(const GraphFileCaptions& captions, const std::string& names);

// The records of a graph file: the two head records, then one record per sample. The file's
// length in whole records gives their number, so a partial record at its end is not read.
// Fewer than two records are no graph file (failure 62); more sample records than a
// waveform holds are failure 9.
struct GraphFileRecords {
  std::string header;
  std::string names;
  std::vector<std::string> samples;
};
GraphFileRecords ReadGraphFileRecords(const std::string& path, int recordLength, int maxSamples);

// The dotted grid of a plot: 4 vertical lines at fifths of its width in the given colour,
// 3 horizontal lines at quarters of its height, the middle one black and the others blue;
// the pen is solid again afterwards.
void DrawPlotGrid(PictureBox* plot, double width, double height, long verticalColour);

// What a graph window shows while it holds no waveform: its drawing surfaces cleared and
// shown, and no statistics.
void ShowNoWaveform(const std::vector<PictureBox*>& surfaces, QListWidget* statistics);

// The OK (0) and Cancel (1) buttons at the right of a row; a click calls onClick(index).
QHBoxLayout* DialogButtonRow(QWidget* dialog, std::array<QPushButton*, 2>& buttons,
                             const std::function<void(int)>& onClick);

// A selection dialog that builds its lists on its first activation, under the busy
// pointer, and closes when they cannot be built (the reason has been reported).
class ListDialog : public DialogForm {
 public:
  using DialogForm::DialogForm;
  void Form_Activate();

 protected:
  // False when a list could not be built; a run-time failure is reported and counts so.
  virtual bool buildLists() = 0;
  void showEvent(QShowEvent* event) override;

 private:
  bool activated_ = false;
  bool activationQueued_ = false;
};

// Prints the image of a window with what its picture boxes show; failures are reported.
void PrintWindowImage(App& app, QWidget* window);

}  // namespace tavrin
