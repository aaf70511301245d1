#pragma once
// The point table apart from its widgets: each point has a position, a speed, three values
// from 0 to 20000 and a last value from 0 to 1; point k lies in grid row k. The arrow keys
// move only while Shift is held, a value the amplifier hides shows as "------", and write all
// writes and reads back every cell on its own.

#include <string>

#include "position_tables/table_editor.h"

namespace tavrin {

// The captions of key "4301" on: the window, the labels Panel3D1(0) to (2), the buttons
// Command3D1(0) to (3) and Command3D3(0) and (1), the headings of columns 0 to 6 (ending with
// the line of key "4317"), the Enter button Command3D4, and key "0003" for the close button
// Command3D2.
struct PointTableCaptions {
  std::string window;
  std::string labels[3];
  std::string buttons1[4];
  std::string buttons3[2];
  std::string enter;
  std::string close;
};

class PointTableEditor : public TableEditor {
 public:
  PointTableEditor(App& app, TableView& view);

  void load() override;
  const PointTableCaptions& captions() const { return captions_; }
  // The headings of columns 0 to 6 as loaded: the verify and write-all lists name columns by
  // them.
  const std::vector<std::string>& columnNames() const { return columnNames_; }

  bool CheckEntryRange() override;
  void InsertBlockRow() { run([this] { rowOperation(true); }); }
  void DeleteBlockRow() { run([this] { rowOperation(false); }); }

  // The point-table file (*.ptb) and the printout.
  void LoadPointTableFile();
  void SavePointTableFile();
  void PrintPointTable(const std::string& fileName);
  void openFile() override { LoadPointTableFile(); }
  void saveFile() override { SavePointTableFile(); }
  void printFile(const std::string& fileName) override { PrintPointTable(fileName); }

 protected:
  void readAll() override;
  void writeAll() override;
  int& currentColumnVariable() override;
  int readEntry(int column) const override { return column; }
  int writeEntry(int column) const override { return column + 6; }
  bool hidesValues() const override { return true; }
  bool arrowsNeedShift() const override { return true; }
  void moveRow(int keyCode) override;
  bool acceptsEnterOnRow() override;
  bool checksFromFirstCell() const override { return false; }
  void afterRefusal() override {}
  void entryRefused() override { view_.focusEntry(); }
  void afterSingleWrite() override { view_.focusEntry(); }
  std::string verifyListItem(int row, const std::vector<int>& columns) override;
  void afterVerify() override { view_.focusEntry(); }

 private:
  PointTableCaptions captions_;
  std::vector<std::string> columnNames_;
};

}  // namespace tavrin
