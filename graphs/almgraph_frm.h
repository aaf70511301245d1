#pragma once
// The alarm-time waveform window: reads the 256 samples of two analog quantities that the
// amplifier recorded before an alarm, scales them, and shows them as a two-trace graph with
// axis labels and statistics. The axis dialog rescales it; the File menu saves, opens
// (*.agf, 44-byte records) and prints it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "graphs/graph_data.h"
#include "graphs/graph_widgets.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrin {

class PictureBox;

// The alarm-time waveform record, kept for the whole run.
struct AlarmGraphData {
  static constexpr int kSamples = 256;
  std::array<Sample, kSamples> AlarmCh1Data;
  std::array<Sample, kSamples> AlarmCh2Data;
  std::array<Sample, kSamples> AlarmTimeData;  // ms relative to the alarm (negative)
  std::int32_t AlarmCh1Range = 0;
  std::int32_t AlarmCh2Range = 0;
  std::int32_t AlarmTimeSpan = 0;  // the left end of the time axis, negative
  std::int32_t AlarmTimeDivision = 0;
  std::array<std::string, 6> AlarmStatisticsLabels;
  std::int16_t AlarmPlotHeight = 0;
  std::int16_t AlarmPlotWidth = 0;
};

class almgraph_frm : public ChildForm, public FileWindow {
  Q_OBJECT

 public:
  explicit almgraph_frm(App& app);

  AlarmGraphData& data() const;

  // 0 read, 1 close.
  void Command3D2_Click(int index);
  // The axes button.
  void Command3D1_Click();
  void ReadAlarmGraphData();

  void SetAlarmGraphAxisLabels();
  void DrawAlarmGraph();
  void SaveAlarmGraphFile();
  void LoadAlarmGraphFile();

  // FileWindow
  std::string fileExtension() const override { return "agf"; }
  void openFileRoutine() override { LoadAlarmGraphFile(); }
  void saveFileRoutine() override { SaveAlarmGraphFile(); }
  void printRoutine() override;
  QLineEdit* fileNameBox() override { return Panel3D10; }

  std::vector<std::string> AlarmGraphCommands;
  std::array<std::string, 2> AlarmAnalogCodes;
  std::array<std::string, 5> AlarmAnalogNames;
  std::array<std::string, 5> AlarmAnalogUnits;
  std::array<std::int16_t, 5> AlarmAnalogFullScale{};
  Sample AlarmSamplingPeriod;

  PictureBox* Picture1 = nullptr;
  PictureBox* Picture2 = nullptr;
  PictureBox* Picture3 = nullptr;
  std::array<QLabel*, 3> Panel3D1{}, Panel3D2{};
  std::array<QLabel*, 5> Panel3D3{}, Panel3D4{};
  std::array<QLabel*, 6> Panel3D5{};
  std::array<QLabel*, 2> Panel3D6{};
  std::array<QLabel*, 5> Panel3D7{};
  std::array<QWidget*, 2> Panel3D9{};
  QLabel* Panel3D11 = nullptr;
  QLineEdit* Panel3D10 = nullptr;
  QListWidget* List1 = nullptr;
  std::array<QPushButton*, 2> Command3D2{};
  QPushButton* Command3D1 = nullptr;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void readRecord();
  void readAlarmGraphFile();
  GraphFileCaptions fileCaptions() const;
};

}  // namespace tavrin
