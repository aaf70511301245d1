#pragma once
// The speed block table apart from its widgets: each block has a speed, an acceleration time
// and a third value, the deceleration time or the S-pattern time as the amplifier's
// speed-block mode says; block n lies in grid row n. Enter takes an entry as typed, and
// there are no row inserts or deletes.

#include <string>

#include "position_tables/table_editor.h"

namespace tavrin {

// The captions of key "3001" on: the window, the labels Panel3D1(0) to (2), the buttons
// Command3D1(0) to (3), the Enter button Command3D2, the headings of columns 0 to 3 (a run
// that ends with key "3013"), the two headings of the S-pattern mode, and key "0003" for the
// close button Command3D1(4).
struct SpeedBlockCaptions {
  std::string window;
  std::string labels[3];
  std::string buttons[5];
  std::string enter;
  std::string headings[4];
  std::string sPatternHeadings[2];
};

class SpeedBlockEditor : public TableEditor {
 public:
  SpeedBlockEditor(App& app, TableView& view);

  void load() override;
  const SpeedBlockCaptions& captions() const { return captions_; }
  SpeedBlockShared& shared();
  bool sPatternMode() { return shared().SpeedBlockMode != 0; }

  bool CheckEntryRange() override;

  // The speed file (*.spd) and the printout.
  void LoadSpeedFile();
  void SaveSpeedFile();
  void PrintSpeedData(const std::string& fileName);
  void openFile() override { LoadSpeedFile(); }
  void saveFile() override { SaveSpeedFile(); }
  void printFile(const std::string& fileName) override { PrintSpeedData(fileName); }

  int SpeedHeadingExtended = 0;

 protected:
  void readAll() override;
  void writeAll() override;
  int& currentColumnVariable() override { return shared().SpdCurrentGridCol; }
  int readEntry(int column) const override;
  int writeEntry(int column) const override;
  void moveRow(int keyCode) override;
  bool formatsEntry() const override { return false; }
  int verifyFirstRow() override;
  std::string verifyListItem(int row, const std::vector<int>& columns) override;

 private:
  std::string letters();
  SpeedBlockCaptions captions_;
};

}  // namespace tavrin
