#pragma once
// The teaching window: it stores the amplifier's current position into one block of the
// position-block table while a test operation (which moves the axis in its own window) keeps
// the amplifier in test mode. The user enters a block number in Text1 and presses Enter: the
// block's three values (Panel3D2(0) to (2)) and the position unit (Panel3D3) are shown and
// the current position (Panel3D2(3)) is polled every 50 ms. The teach button Command3D1(0)
// writes the position shown into the block, reads it back and compares. The window enters
// and leaves no test mode and sends nothing when it closes.

#include <QLineEdit>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "position_tables/table_values.h"
#include "window_kit/exchange_form.h"

class QFrame;
class QPushButton;

namespace tavrin {

class teaching_frm : public ExchangeForm {
  Q_OBJECT

 public:
  explicit teaching_frm(App& app);
  QSize sizeHint() const override { return size(); }

  void Timer1_Timer() override;
  // Enter in Text1 and the teach button.
  void Text1_KeyPress();
  void TeachPoint();

  // One value of a block: the display text, nullopt when the exchange failed.
  std::optional<TableValue> ReadParameter(const std::string& code, const std::string& data);
  // Writes the current position shown into block EntryNumber: 0 written, 1 failed exchange,
  // 2 a position the value field cannot hold or a text that holds no value (refused with
  // "0014", nothing written).
  int WriteParameter(const std::string& mode);

  int Activated = 0;
  int EntryCount = 0;
  int EntryNumber = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const std::string& command(int index) const;
  std::optional<std::string> exchangeOwn(int index, int replyLength);
  // The entry number of the text when it is valid: digits only, 0 to EntryCount - 1 and at
  // most 255.
  std::optional<int> validEntryNumber(const std::string& text) const;
  // Takes a valid number from Text1 into EntryNumber. An empty box does nothing; an invalid
  // number shows "0014" and leaves the box emptied or its text selected. True when taken.
  bool takeEntryNumber(bool emptyWhenInvalid);
  bool ShowTeachingInfo();
  void layOut();

  FormCommands commands_;
  QLineEdit* Text1;
  QLabel* Panel3D1[9];
  QLabel* Panel3D2[4];
  QLabel* Panel3D3;
  QFrame* Panel3D4;
  QFrame* Panel3D5;
  QPushButton* Command3D1[2];
};

}  // namespace tavrin
