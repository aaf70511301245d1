#pragma once
// What the graph windows and dialogs build their controls from: labels that keep their
// code page 932 captions, the headings and legends both graph windows share, the amplitude
// labels, the OK / Cancel row of the dialogs, and the printout of a window's image.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/child_window.h"

class QHBoxLayout;
class QLabel;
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

// "Name(i)", the name of element i of a control array.
std::string IndexedName(const char* name, int i);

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
