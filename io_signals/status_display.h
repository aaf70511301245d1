#pragma once
// What the live signal displays share: the ON and OFF looks of a status label, the grids of
// labels filled column by column, the legend row, the two buttons and the 200 ms poll.
//
// A label that no record has reached keeps its design look: the window's background colour
// and no border. ON is a grey background with a single border, OFF a white background
// without border.

#include <QLabel>
#include <QPushButton>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "io_signals/signal_maps.h"
#include "window_kit/exchange_form.h"

class QGridLayout;

namespace tavrin {

enum class StatusLook { Design, On, Off };

void SetStatusLook(QLabel* label, bool on);
StatusLook LookOf(const QLabel* label);

class StatusDisplayForm : public ExchangeForm {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 200;

  StatusDisplayForm(App& app, std::string formName);

  // Help (0) or close (any other index).
  virtual void Command3D1_Click(int index) = 0;

  // The window-level state of the status-word scheme.
  int InputCount = 0;
  int OutputCount = 0;
  int Activated = 0;
  int Primed = 0;

  std::array<QLabel*, 2> Label1{};  // the ON and OFF sample boxes
  std::array<QLabel*, 2> Label2{};  // their legends
  std::array<QLabel*, 2> Label3{};  // the headings of the DI and the DO block
  std::array<QPushButton*, 2> Command3D1{};

 protected:
  // Builds the legend row, the two headings over the blocks and the buttons around the two
  // blocks, which the window fills.
  void buildFrame(QGridLayout* inputBlock, QGridLayout* outputBlock);
  // Labels named "<name>(i)" placed in columns of ten, filled column by column; a column
  // spans `span` grid columns of the block and the label stands in the first of them.
  std::vector<QLabel*> makeColumnLabels(QGridLayout* block, const std::string& name, int count, int span,
                                        int offset, int width);
  // Captions: the window caption and the lines after it for the legends, the headings and
  // the help button; key "0003" for the close button.
  void loadCaptions(const std::string& key);
  // The label of a display slot; a slot beyond the labels is a run-time failure.
  static QLabel* slotLabel(const std::vector<QLabel*>& labels, int slot);
  // The counts of the first activation: entries 0 and 1, 9-character replies, as 16-bit
  // signed words. False when an exchange failed.
  bool readCounts(const FormCommands& commands);
  // The word of the entry with its data number, 9-character reply; nullopt when it failed.
  std::optional<int> readWord(const std::string& entry);

  // How one side of a refresh went.
  enum class SideRead { Done, Unused, Failed };
  // Exchanges status words 1..count of one side with the entry's command (13-character
  // replies), the data number counting up from the entry's, as hex without leading zeros or,
  // with twoDigits, with at least two digits. Each reply goes to show with its word number.
  // Without useReplies the first exchange is all: its reply is not used (Unused). Failed when
  // an exchange failed (the reply check has said why).
  SideRead readWords(const std::string& entry, int count, bool twoDigits, bool useReplies,
                     const std::function<void(int word, const std::string& reply)>& show);
  // One side of a pass over a pin map: opens the map that the index file (dipmap.idx or
  // dopmap.idx) names for the kind, exchanges the side's status words as readWords does and
  // walks the map's records of every word whose reply is used. Each record that `shown` lets
  // through takes the next label slot, counted from 0, and goes to `show` with its word's reply.
  SideRead walkPinMap(const char* mapIndex, const std::string& entry, int count, bool useReplies,
                      const std::function<bool(const std::string& pinName)>& shown,
                      const std::function<void(int slot, const PinMapRecord& record, const std::string& reply)>& show);
};

// The data number of a command entry as a number.
int EntryDataNumber(const std::string& entry);

}  // namespace tavrin
