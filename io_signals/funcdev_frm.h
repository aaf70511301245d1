#pragma once
// The pin function assignment of the kinds 7 and 11 (funcdev_frm) and of kind 13
// (funcdev2_frm): which input function sits on which input pin, which output function drives
// which output pin, which input functions are switched on automatically, and whether pin
// CN1A-19 is an input or an output.
//
// The screen is the working copy. Read fills it from the amplifier's parameters, Verify
// compares them, Write writes them (each value read back), Initial puts the installation's
// initial assignment on the screen. The mouse edits it: a double-click on a function's name
// takes the first free pin or releases the pin, a double-click on an input pin cell switches
// automatic ON, a drag moves a pin between two functions of one side, and the direction
// options move CN1A-19 between the sides. The window's free-pin lists are its own: they
// follow its cells, and no other window's read of the amplifier changes them.

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "io_signals/assignment_cells.h"
#include "io_signals/free_pins.h"
#include "io_signals/pin_parameters.h"
#include "io_signals/signal_tables.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

// What differs between the two assignment windows.
struct AssignmentVariant {
  TableRows rows;
  std::string directionParam;            // data numbers of the direction parameter and
  std::array<std::string, 2> autoOnParams;  // of the two automatic-ON parameters
  std::string firstAutoOnNumber;         // the AutoOnParam text that selects the first mask
  int versionAbove;                      // the amplifier's version must be greater
  bool outputNamesByClick;               // output pins taken or released by a single click
  bool initialDirectionOutput;           // the initial assignment makes CN1A-19 an output
};

class funcdev_frm : public ExchangeForm {
  Q_OBJECT

 public:
  static constexpr int kNoDrag = 255;

  explicit funcdev_frm(App& app);

  // Verify, Read, Write, Initial, Free pins, Help, Close.
  void Command3D1_Click(int index);

  // The operations; each runs to its end or to its first failed exchange.
  void ReadAssignment();
  void WriteAssignment();
  void VerifyAssignment();
  void SetInitialAssignment();
  void ClearPinLabels();

  // Editing by mouse (index: the row of the cell).
  void Label1_DblClick(int index);  // input function name: take or release a pin
  void Label3_DblClick(int index);  // output function name (funcdev_frm)
  void Label3_Click(int index);     // output function name (funcdev2_frm)
  void Label2_DblClick(int index);  // input pin cell: automatic ON on or off
  void Label2_MouseMove(int index);
  void Label4_MouseMove(int index);
  // True when the cell shows a pin, so that a drag starts from it.
  bool Label2_MouseDown(int index);
  bool Label4_MouseDown(int index);
  // A drag from a cell of sourceTag over the cell; `leaving` when it leaves the cell.
  void Label2_DragOver(int index, const std::string& sourceTag, bool leaving);
  void Label4_DragOver(int index, const std::string& sourceTag, bool leaving);
  void Label2_DragDrop(int index, const std::string& sourceTag);
  void Label4_DragDrop(int index, const std::string& sourceTag);
  void Form_DragDrop();
  void Option1_Click(int index);

  // What the screen shows.
  std::string inputCell(int row) const;
  std::string outputCell(int row) const;
  const SignalTables& tables() const { return tables_; }

  int CN1A19Direction = 0;
  // The pins that no cell shows: filled by Read, emptied by Initial, changed by the edits.
  FreePins freePins;
  std::array<unsigned, 2> AutoOnMasks{};
  std::string AutoOnText;
  std::string NoneText;

  // Drag state, one set per side.
  struct DragState {
    int index = kNoDrag;
    std::string text;
    int active = 0;
  };
  DragState InputDrag;
  DragState OutputDrag;

  std::array<QLabel*, 6> Panel3D1{};
  std::vector<AssignmentCell*> Label1, Label2, Label3, Label4;
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 2> Option1{};
  std::array<QPushButton*, 7> Command3D1{};

 protected:
  funcdev_frm(App& app, std::string formName, AssignmentVariant variant);
  void Form_Load() override;
  void Form_Activate() override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void build();
  bool firstActivation();
  bool readAssignment();
  bool writeAssignment();
  bool verifyAssignment();
  bool readPins(bool input);
  // Writes each pin's parameter with the pin's code (codes[i] for pin i) in its byte.
  bool writePins(bool input, const std::vector<std::string>& codes);
  // The code each pin of the side gets: the code byte of the function whose cell shows the
  // pin, "00" when none does. Throws 13 for a code that no parameter value can carry.
  std::vector<std::string> pinCodes(bool input) const;
  // One change the screen makes to an automatic-ON mask: the bit of a function whose cell
  // shows the automatic-ON text is set, that of any other function with an automatic-ON
  // parameter cleared, in the order of the function rows.
  struct AutoOnStep {
    int mask;
    unsigned bit;
    bool on;
  };
  // Throws 6 for a bit outside the 16-bit mask.
  std::vector<AutoOnStep> autoOnSteps() const;
  bool verifyPins(bool input, std::vector<std::string>& items);
  std::optional<std::array<unsigned, 2>> readMasks();
  void setInitialAssignment();

  // Runs an edit inside the trap (a message it shows may fail).
  void edit(const std::function<void()>& body);
  void takeOrReleasePin(bool input, int row);
  void mouseMove(bool input, int index);
  bool mouseDown(bool input, int index) const;
  void dragOver(bool input, const std::string& sourceTag, bool leaving);
  void dragDrop(bool input, int index, const std::string& sourceTag);
  void startDrag(AssignmentCell* cell);

  std::vector<AssignmentCell*>& cells(bool input) { return input ? Label2 : Label4; }
  const std::vector<AssignmentCell*>& cells(bool input) const { return input ? Label2 : Label4; }
  const std::vector<FunctionRecord>& functions(bool input) const {
    return input ? tables_.inputFunctions : tables_.outputFunctions;
  }
  const std::vector<PinRecord>& pins(bool input) const { return input ? tables_.inputPins : tables_.outputPins; }
  DragState& drag(bool input) { return input ? InputDrag : OutputDrag; }
  // Whether the row is one of the side's function rows that the files filled.
  bool filledRow(bool input, int row) const;
  std::string cell(bool input, int row) const;
  void setCell(bool input, int row, const std::string& text);
  // The first function row whose pin cell shows the pin; -1 when none does.
  int rowShowing(bool input, const std::string& pin) const;
  // Whether the pin takes part on the side: CN1A-19 only on the side of its direction.
  bool takesPart(const PinRecord& pin, bool input) const;
  int maskIndex(const FunctionRecord& function) const;
  void selectDirection(int direction);
  // The selected option's index; nullopt when the amplifier reported a direction that no
  // option stands for.
  std::optional<int> selectedDirection() const;

  AssignmentVariant variant_;
  FormCommands commands_;
  PinParameters params_;
  SignalTables tables_;
  int Activated = 0;
  std::string dragTag_;
};

class funcdev2_frm : public funcdev_frm {
  Q_OBJECT

 public:
  explicit funcdev2_frm(App& app);
};

}  // namespace tavrin
