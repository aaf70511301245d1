#pragma once
// The DI/DO status display of every model kind but 13: one label per connector pin or signal
// point, lit by its state and refreshed every 200 ms.
//
// Two reading schemes:
//  - point by point (kinds 1 to 4 and 8): one request per point answers its ON/OFF character
//    and a 3-character signal code, which didoinf.dat names;
//  - status words (every other kind): one request per 32-bit DI or DO status word; the pin
//    maps of dipmap.idx and dopmap.idx name and place the pins. The first tick only primes
//    the exchange: it sends word 1 of each side and changes no label.

#include <string>
#include <vector>

#include "io_signals/signal_maps.h"
#include "io_signals/status_display.h"

namespace tavrin {

class didodsp_frm : public StatusDisplayForm {
  Q_OBJECT

 public:
  static constexpr int kLabels = 50;

  explicit didodsp_frm(App& app);

  void Timer1_Timer() override;
  void Command3D1_Click(int index) override;
  // One status-word refresh: "0" after a complete or a priming refresh, "" when an exchange
  // failed (the tick then closes the window).
  std::string ShowMappedStatus();
  void ClearStatusLabels();

  // Kinds 7 and 11: the direction of pin CN1A-19, 0 input and 1 output.
  int PinDirection = 0;
  std::vector<QLabel*> Label4;  // DI
  std::vector<QLabel*> Label5;  // DO

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool firstActivation();
  bool showPoints();
  bool showPointsOf(const SignalInfoTable& info, const std::string& entry, int count, std::vector<QLabel*>& labels);
  // One side of the status-word refresh; false when an exchange failed.
  bool showWords(const char* mapIndex, const std::string& entry, int count, std::vector<QLabel*>& labels,
                 bool inputSide, bool primed);
  bool pinShown(const std::string& pinName, bool inputSide) const;

  FormCommands commands_;
};

}  // namespace tavrin
