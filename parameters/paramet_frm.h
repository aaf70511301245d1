#pragma once
// The parameter editor window: the grid Grid1 inside the box Panel3D3, the entry box Text1
// with its Enter button Command3D2, the eight buttons Command3D1(0) to (7), the labels, the
// file-name box Panel3D7 and the "IV:" label Panel3D8. The window sees the arrow keys before
// its controls do. The logic lives in ParameterEditor.

#include <QLineEdit>

#include "core/child_window.h"
#include "parameters/parameter_editor.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tavrin {

class ParamGridView;

class paramet_frm : public ChildForm, public FileWindow, private EditorView {
  Q_OBJECT

 public:
  explicit paramet_frm(App& app, QWidget* parent = nullptr);
  ~paramet_frm() override;

  ParameterEditor& editor() { return editor_; }
  ParamGridView* gridView() const { return Grid1; }

  std::string fileExtension() const override { return "prm"; }
  void openFileRoutine() override;
  void saveFileRoutine() override;
  void printRoutine() override;
  QLineEdit* fileNameBox() override { return Panel3D7; }
  // The controls stand at fixed positions: the window is as large as it was made.
  QSize sizeHint() const override { return size(); }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // EditorView
  std::string entryText() const override;
  void setEntryText(const std::string& text) override;
  void selectEntryText() override;
  void focusEntry() override;
  void focusWindow() override;
  void setInitialValueLabel(const std::string& text) override;
  bool chooseWriteGroup() override;
  void rowFilled(int row) override;

  // Runs an event's work and then shows the grid's state.
  template <class F>
  void handle(F&& work);
  void layOut(bool tallScreen);

  ParameterEditor editor_;
  QLabel* Panel3D1;
  QLabel* Panel3D2;
  QFrame* Panel3D3;
  ParamGridView* Grid1;
  QLabel* Panel3D4;
  QLabel* Panel3D5;
  QLineEdit* Panel3D7;
  QLabel* Panel3D8;
  QLineEdit* Text1;
  QPushButton* Command3D1[8];
  QPushButton* Command3D2;
  std::string captionPanel2_;
  // One of the buttons' operations is under way.
  bool operating_ = false;
};

}  // namespace tavrin
