#pragma once
// The logic of the parameter editor window, apart from its widgets: the grid, the command
// list, reading, entering, checking, writing and verifying values, the initial values and
// the parameter file. The window supplies an EditorView for its entry box, labels, focus and
// dialogs; a HeadlessView stands in for it where no window exists.

#include <functional>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "parameters/parameter_exchange.h"
#include "window_kit/busy_pointer.h"
#include "window_kit/param_grid.h"

namespace tavrin {

class App;

// What the editor needs of its window.
class EditorView {
 public:
  virtual ~EditorView() = default;
  // The entry box Text1 (code page 932 texts).
  virtual std::string entryText() const = 0;
  virtual void setEntryText(const std::string& text) = 0;
  virtual void selectEntryText() = 0;
  virtual void focusEntry() = 0;
  // Gives the window the focus again (after a message box).
  virtual void focusWindow() = 0;
  // The "IV:" label Panel3D8.
  virtual void setInitialValueLabel(const std::string& text) = 0;
  // The modal write-group choice; true when a subtype was chosen.
  virtual bool chooseWriteGroup() = 0;
  // A row has been filled while reading; a view may draw it at once.
  virtual void rowFilled(int row) {}
};

class HeadlessView : public EditorView {
 public:
  std::string entryText() const override { return entry; }
  void setEntryText(const std::string& text) override { entry = text; }
  void selectEntryText() override { entrySelected = true; }
  void focusEntry() override { entryFocused = true; }
  void focusWindow() override { ++windowFocused; }
  void setInitialValueLabel(const std::string& text) override { label = text; }
  bool chooseWriteGroup() override { return writeGroup ? writeGroup() : false; }

  std::string entry;
  std::string label;
  bool entrySelected = false;
  bool entryFocused = false;
  int windowFocused = 0;
  std::function<bool()> writeGroup;
};

// The outcome of writing one row.
enum class WriteOutcome {
  Done,     // written, or nothing had to be written (a marked cell, a hidden parameter)
  Failed,   // an exchange failed; the reason has been shown
  Refused,  // the cell's text cannot be sent as a value; nothing was sent
};

class ParameterEditor {
 public:
  ParameterEditor(App& app, EditorView& view);

  App& app() const { return app_; }
  ParamGrid& grid() { return grid_; }
  ParameterShared& shared();
  const FormCommands& commands() const { return commands_; }

  // Loading, in two steps around the captions: first the shared data reset, the command list
  // (group "21") and the grid's columns; then paradef.dat, the row heights for a grid of the
  // given height and the first row selected. Both throw RuntimeFailure, which the window's
  // trap reports.
  void beginLoad();
  void endLoad(int gridHeightTwips);

  // The window's events.
  void pressButton(int index);  // Command3D1(0) .. Command3D1(6)
  void clickRow();              // Grid1_Click
  void doubleClickRow();        // Grid1_DblClick
  bool keyDown(int keyCode);    // Form_KeyDown; true when the key was used
  void confirmEntry();          // Enter in Text1, or the Enter button

  // Operations behind the buttons.
  std::optional<ValueRead> ReadParameter(const std::string& command, const std::string& dataNumber);
  WriteOutcome WriteParameter(const std::string& mode);
  void ReadAllParameters();
  bool GetBlockRange(int count);  // false when the block parameter could not be read
  void WriteSelectedParameter();
  void WriteAllParameters();
  void WriteAllParametersChecked();
  void VerifyParameters();
  int CheckSettingRange(const std::string& value);
  int CheckBlockParameter(const std::string& number);
  void LoadInitialValues();
  void HomeParameterGrid();

  // The parameter file: the routines read CurrentFileName; failures are reported.
  void LoadParameterFile();
  void SaveParameterFile();
  // Prints the grid under a title line of the label caption and the file name.
  void PrintParameters(const std::string& documentTitle, const std::string& labelCaption,
                       const std::string& fileName);

  // The value cell's text before the last accepted entry, and the row it belongs to.
  std::string PreviousValue;
  int PreviousValueRow = 0;
  std::string SpecialParamNumbers[2];
  int OfflineParameterCount = 0;

 private:
  const std::string& command(int index) const;
  void readAll();
  bool isSpecialRow(int number) const;
  // Runs an operation that may show the busy pointer; the pointer is restored however the
  // operation ends, a run-time failure included.
  void runRestoringPointer(void (ParameterEditor::*operation)());
  void writeAllParameters();
  void writeAllParametersChecked();
  void verifyParameters();
  void loadInitialValues();
  // Row 1's number cell empty (nothing read or opened): the message and true.
  bool refuseEmptyGrid(const char* code);

  App& app_;
  EditorView& view_;
  ParamGrid grid_;
  FormCommands commands_;
  BusyPointer busy_;
};

// The captions of the parameter window, from key "2101" of dispchr.dat: the window, the
// labels Panel3D1 and Panel3D2, the five column headings and the labels Panel3D4 and
// Panel3D5 (a run that ends with key "2110" or the end of the file), then the buttons
// Command3D1(0) to (6) and Command3D2, and key "0003" for the close button Command3D1(7).
struct ParameterCaptions {
  std::string window;
  std::string panel1, panel2;
  std::string headings[5];
  std::string panel4, panel5;
  std::string buttons[8];
  std::string enter;
};
ParameterCaptions ReadParameterCaptions(const App& app);

// The help context of the parameter windows.
int ParameterHelpContext(const App& app);

}  // namespace tavrin
