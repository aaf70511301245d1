#pragma once
// The DO forced output window: while it is open the amplifier is held in its DO forced
// output test mode (mode "0004") and the user switches its digital outputs ON and OFF, one
// point at a time. The window polls the outputs every 50 ms and shows each point as an
// option with a lamp.
//
// Two ways, by model kind:
//  - Kinds 1 to 4 and 8 report every point under a data number of its own, with its state
//    and a 3-character signal code, which becomes the point's caption. A change is written
//    for the selected point alone.
//  - The other kinds keep their outputs in 32-bit output words. The points, their pin names
//    and bits come from the forced-output pin map (fopmap.idx). A change rewrites whole
//    words, built from what the options show: the option's back colour is the memory of
//    every forced output, changed only in the selected point's bit.
//
// The ON and OFF buttons only note a request; the next tick sends it. Closing switches
// every output off and leaves the test mode once the mode select had been accepted.

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "test_operation/test_mode_form.h"

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tavrin {

// The data number of row `offset` of a command entry: the entry's data number read as hex
// plus the offset, in upper-case hex without leading zeros (a sum below 10h has one digit).
// A data number that is not hex is failure 13.
std::string PointDataNumber(const std::string& entry, int offset);

// The mask of bit 0..31 of an output word.
std::uint32_t PointMask(int bit);

// The lamp of an output point: a round light with a fill and a border colour.
class PointLamp : public QWidget {
  Q_OBJECT

 public:
  explicit PointLamp(QWidget* parent = nullptr);
  void setColours(const QColor& fill, const QColor& border);
  QColor fillColour() const { return fill_; }
  QColor borderColour() const { return border_; }
  QSize sizeHint() const override { return {16, 16}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_ = Qt::white;
  QColor border_ = Qt::white;
};

class doout_frm : public TestModeForm {
  Q_OBJECT

 public:
  static constexpr int kPoints = 30;

  explicit doout_frm(App& app);

  void Timer1_Timer() override;
  void Option1_Click(int index);
  // 0 ON, 1 OFF.
  void Command3D2_Click(int index);
  void Command3D1_Click();

  // Whether a point shows the ON look: its option's back colour is the ON grey.
  bool PointShownOn(int index) const;
  // The caption of a point's option; empty when the slot holds no point.
  std::string PointCaption(int index) const;

  int SelectedPoint = 0;
  // Kinds 1 to 4 and 8: the number of points; the other kinds: the number of output words.
  int OutputCount = 0;
  int PinDirection = 0;
  // The word (from 1) and bit of each point; the other kinds only.
  std::array<int, kPoints + 1> PointWord{};
  std::array<int, kPoints + 1> PointBit{};
  int RequestPending = 0;
  int RequestOn = 0;

 protected:
  void Form_Load() override;
  bool EnterTestMode() override;
  void ExitTestMode() override;

 private:
  // The points of the status-word kinds from the forced-output pin map.
  void LoadPointTable();
  // One round of the point kinds: the state of every point.
  bool RefreshPoints();
  // Writes the pending request for the selected point (point kinds).
  bool SendPointOutput();
  // Reads every output word, shows it and then carries out a pending request (word kinds).
  bool RefreshOutputWords();
  // Builds and writes every output word (word kinds).
  bool SendOutputWords();
  // The state read at the end of every tick: false when the window must close.
  bool ReadStateAtTickEnd();

  // An exchange with row `offset` of entry k; with watch, a new alarm fails it as well.
  std::optional<std::string> RowRequest(int k, int offset, const std::string& data, int replyLength, bool watch);

  void SetPointCaption(int index, const std::string& cp932);
  void SetPointLook(int index, bool on);

  std::array<QRadioButton*, kPoints> Option1{};
  std::array<PointLamp*, kPoints> Shape1{};
  std::array<QPushButton*, 2> Command3D2{};
  QPushButton* Command3D1 = nullptr;
  QFrame* Label1 = nullptr;  // the legend's panel
  std::array<QLabel*, 2> Label2{};
  std::array<QLabel*, 2> Label3{};
};

}  // namespace tavrin
