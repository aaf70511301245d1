#pragma once
// The waveform window: a plot of two analog channels with four digital strips and a trigger
// mark, its axis, channel and trigger captions, and the buttons that open the channel,
// trigger and axis dialogs and start and stop a sampling run. A run happens inside the start
// button's click and keeps processing window events, so that the stop button can end it.
// Every model kind but 4 has the amplifier store the samples and reads them back (polled);
// kind 4 streams its samples and the window finds the trigger itself (streamed).
//
// Two pieces of graph state travel as captions of this window: the time span (the last time
// label, Panel3D5(5)) and the trigger position (Panel3D12(1), whose first three letters
// "pos", "cen" or "pre" put 1/8, 1/2 or 7/8 of the samples before the trigger).

#include <array>
#include <cstdint>
#include <string>

#include "core/child_window.h"
#include "core/command_table.h"
#include "graphs/graph_data.h"
#include "graphs/graph_widgets.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrin {

class MetafileView;
class PictureBox;

class graph_frm : public ChildForm, public FileWindow {
  Q_OBJECT

 public:
  explicit graph_frm(App& app);

  GraphData& data() const;

  // 0 channels, 1 start, 2 stop, 3 trigger, 4 close.
  void Command3D2_Click(int index);
  // The axes button.
  void Command3D1_Click();

  // "OK" when the amplifier reports no sampling in progress or the user stopped; "" when an
  // exchange failed (already reported).
  std::string WaitSamplingDone();
  // The amplitude and time labels from the ranges and the span.
  void SetGraphAxisLabels();
  // Forgets the channel choice and blanks the channel and axis captions.
  void ClearGraphSelection();

  void SamplePolled();
  // The divider of the kinds whose amplifier reports its periods; -1 after a failed exchange,
  // or when the run has been stopped.
  std::int32_t ComputeSamplingDivider();
  void SampleStreamed();
  // One stream record; "" after the time-out, "Err" for a record that is not one, "1" when
  // the receive buffer overflowed.
  std::string ReadStreamRecord();

  // Draws the current waveform with its grid, trigger mark and statistics.
  void DrawGraph();

  void LoadGraphFile();
  void SaveGraphFile();

  // Shows the trigger edge picture of the installation (triup.wmf / tridown.wmf); a missing
  // picture file is failure 53.
  void showEdgePicture(const std::string& fileName);
  void clearEdgePicture();

  // FileWindow
  std::string fileExtension() const override { return "grf"; }
  void openFileRoutine() override;
  void saveFileRoutine() override;
  void printRoutine() override;
  QLineEdit* fileNameBox() override { return Panel3D10; }

  // Controls, named as the dialogs and the file address them.
  PictureBox* Picture1 = nullptr;
  std::array<PictureBox*, 4> Picture4{};
  PictureBox* Picture5 = nullptr;
  MetafileView* Picture6 = nullptr;
  PictureBox* Picture2 = nullptr;
  PictureBox* Picture3 = nullptr;
  std::array<QLabel*, 3> Panel3D1{}, Panel3D2{};
  std::array<QLabel*, 5> Panel3D3{}, Panel3D4{};
  std::array<QLabel*, 6> Panel3D5{};
  std::array<QLabel*, 2> Panel3D6{};
  std::array<QLabel*, 4> Panel3D7{};
  std::array<QLabel*, 4> Panel3D11{};
  std::array<QLabel*, 2> Panel3D12{};
  QLabel* Panel3D13 = nullptr;
  QLineEdit* Panel3D10 = nullptr;
  QListWidget* List1 = nullptr;
  std::array<QPushButton*, 5> Command3D2{};
  QPushButton* Command3D1 = nullptr;

  void endRun() override;

  int SamplingStarted = 0;
  int StreamAnalogCount = 0;
  int StreamRecordLength = 0;
  std::array<std::string, GraphData::kMaxSamples> StreamRing;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;
  void stopForClose() override;
  bool closeExchanges() const override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void start();
  bool readSampleCount();
  // The stop button's stop. Inside another exchange (its reply check's message box) the stop
  // is owed and goes out once that exchange has ended.
  void stop();
  void sendOwedStop();
  // The run lets go of the amplifier once it has ended and no stop of it is owed.
  void releaseAmplifierAfterRun();
  // One set-up request of a run (reply 5): false when the run ends here, because it has been
  // stopped or closed meanwhile (inside the message box of an earlier step) or the exchange
  // failed.
  bool setUpStep(int entry, const std::string& data);
  void setIdleButtons(bool axes);
  const std::string& command(int entry) const;
  // One exchange with command entry `entry`: its code, its data number and the data.
  std::optional<std::string> exchange(int entry, const std::string& data, int replyLength);
  std::string channelSetup(bool analogCodes) const;
  // Ends a streamed run the way the stream's end conditions say.
  void endStream(const std::string& message);
  void drawGraph();
  void readGraphFile();
  std::string edgeField() const;
  GraphFileCaptions fileCaptions() const;
  void processEvents();

  bool running_ = false;
  bool closeRequested_ = false;
  // From the stream start until the run stops reading records.
  bool streaming_ = false;
  bool stopOwed_ = false;
};

// Samples before the trigger by the first three letters of the position caption.
int PreTriggerSamples(const std::string& positionCaption, int sampleCount);

}  // namespace tavrin
