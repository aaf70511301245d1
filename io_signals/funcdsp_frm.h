#pragma once
// The function-signal display: the amplifier's input and output function signals, named
// from the signal maps of difmap.idx and dofmap.idx and lit by their bits in the DI and DO
// signal status words, refreshed every 200 ms. The first tick only primes the exchange;
// names appear from the second tick on and a label keeps the first name it was given.

#include <string>
#include <vector>

#include "io_signals/status_display.h"

namespace tavrin {

class funcdsp_frm : public StatusDisplayForm {
  Q_OBJECT

 public:
  static constexpr int kLabels = 50;

  explicit funcdsp_frm(App& app);

  void Timer1_Timer() override;
  void Command3D1_Click(int index) override;
  // One refresh: "0" after a complete or a priming refresh, "" when an exchange failed.
  std::string RefreshSignals();
  void ClearSignalLabels();

  std::vector<QLabel*> Label4;  // DI signals
  std::vector<QLabel*> Label5;  // DO signals

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool refreshSide(const char* mapIndex, const std::string& entry, int count, std::vector<QLabel*>& labels,
                   bool primed);

  FormCommands commands_;
};

}  // namespace tavrin
