#pragma once
// The program-data window, home of the point programs: it reads all programs from the
// amplifier, writes all programs to it, opens the editor of one program (or the listing of a
// damaged memory), and lists the steps in which the programs in memory differ from the
// amplifier's. While it is active the File menu opens, saves and prints the program set.

#include <array>
#include <string>

#include "core/child_window.h"
#include "programs/point_transfer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QFrame;

namespace tavrin {

class prgope2_frm : public ChildForm, public FileWindow {
  Q_OBJECT

 public:
  explicit prgope2_frm(App& app);

  void Command3D1_Click(int index);
  void Command3D2_Click();
  // The difference list.
  void ShowProgramList();
  // An editor's text changed: the capacity button appears.
  void showCapacityButton();
  // A damaged memory was read: the program selector offers its listing as "ref.".
  void addReferenceEntry();

  // FileWindow
  std::string fileExtension() const override { return "pgf"; }
  void openFileRoutine() override;
  void saveFileRoutine() override;
  void printRoutine() override;
  QLineEdit* fileNameBox() override { return Panel3D2; }

  ProgramMemoryTransfer transfer;
  int DifferenceListShown = 0;
  int CapacityShown = 0;

  QComboBox* Combo1;
  std::array<QPushButton*, 5> Command3D1;
  QListWidget* List1;
  QLineEdit* Panel3D2;
  std::array<QLabel*, 3> Panel3D1;
  std::array<QLabel*, 3> Panel3D5;
  QPushButton* Command3D2;
  std::array<QLineEdit*, 2> Text1;
  std::array<QFrame*, 2> Panel3D6;
  std::array<QLabel*, 2> Panel3D7;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void loadWindow();
  void showCapacity(bool show);
  // Asks "0075" when the programs are edited, before a read or a file replaces them: 6 saved,
  // 7 nothing to save or No; anything else keeps them.
  int askBeforeReplacing();
  // The window names the set file that the question's Yes saved the programs to.
  void nameSavedSet();
  // A read, write or comparison with the amplifier is under way.
  bool transferring_ = false;
};

// One line of the difference list: the program, the step and the step held in memory.
std::string DifferenceLine(const InstructionTable& table, int program, int step, StepWord word);
// The line of a program whose text does not compile, for one of its error-list entries
// (" 7:text"): the program, then the entry's line number where a step number stands.
std::string ErrorDifferenceLine(int program, const std::string& entry);

}  // namespace tavrin
