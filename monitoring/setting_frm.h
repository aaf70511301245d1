#pragma once
// The setting-value window: one value of the amplifier polled every 50 ms, shown as a
// number with a text after it, and a picture of the value's band (0 to 9, 10 to 99,
// 100 and above). The Help menu is disabled while the window is active.

#include <array>
#include <cstdint>
#include <string>

#include "window_kit/exchange_form.h"

class QLabel;
class QPushButton;

namespace tavrin {

class MetafileView;

class setting_frm : public ExchangeForm {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 50;

  explicit setting_frm(App& app);

  void Timer1_Timer() override;
  void Command3D1_Click();

  // The picture file of a value's band ("setting1.wmf" ...); empty below 0.
  static std::string PictureFor(std::int32_t value);

  std::int32_t currentValue() const { return value_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool pollOnce();

  std::string command_;
  std::string suffix_;
  std::int32_t value_ = 0;
  int FirstActivation = 0;

  std::array<QLabel*, 2> Panel3D1{};
  MetafileView* Image1 = nullptr;
  QLabel* Panel3D2 = nullptr;
  QPushButton* Command3D1 = nullptr;
};

}  // namespace tavrin
