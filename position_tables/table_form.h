#pragma once
// What the three table windows share around their editor: the grid view Grid1, the entry box
// Text1, the keys the window sees before its controls (the arrow keys, Enter in Text1), the
// File-menu switch while the window is active, and the focus rules of the editor.

#include <QLineEdit>
#include <memory>

class QFrame;
class QPushButton;

#include "core/child_window.h"
#include "position_tables/table_editor.h"

namespace tavrin {

class ParamGridView;

class TableForm : public ChildForm, public FileWindow, public TableView {
  Q_OBJECT

 public:
  TableForm(App& app, std::string formName, std::string fileExtension);
  ~TableForm() override;

  TableEditor& tableEditor() { return *editor_; }
  ParamGridView* gridView() const { return Grid1; }
  QLineEdit* entryBox() const { return Text1; }
  // The controls stand at fixed positions: the window is as large as it was made.
  QSize sizeHint() const override { return size(); }

  // FileWindow: the editor's file routines; the printout takes the file name from the box.
  std::string fileExtension() const override { return extension_; }
  void openFileRoutine() override;
  void saveFileRoutine() override;
  void printRoutine() override;
  QLineEdit* fileNameBox() override { return fileBox_; }

 protected:
  // Takes the editor and makes Grid1 inside the sunken picture box of the given name, and
  // Text1; called by the window's constructor. Returns the picture box.
  QFrame* setEditor(std::unique_ptr<TableEditor> editor, const std::string& gridBoxName);
  // A button that Enter in the entry box does not press.
  QPushButton* makeButton(const std::string& name);
  // Connects the buttons that every table window has: write, verify, read all and write all,
  // and the Enter button.
  void connectTableButtons(QPushButton* const* buttons, QPushButton* enter);
  // Makes the read-only box that shows the window's file.
  QLineEdit* makeFileBox(const std::string& name);
  // The end of loading: the caption, the file name and the grid shown.
  void finishLoad(const std::string& caption);
  // Runs an event's work and then shows the grid's state.
  template <class F>
  void handle(F&& work) {
    work();
    if (!closing()) showGridState();
  }
  void showGridState();
  // The window sees the keys of all its controls first; call once every control exists.
  void previewKeys();

  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // TableView
  std::string entryText() const override;
  void setEntryText(const std::string& text) override;
  void selectEntryText() override;
  void focusEntry() override;
  void focusWindow() override;

  ParamGridView* Grid1 = nullptr;
  QLineEdit* Text1 = nullptr;

 private:
  std::unique_ptr<TableEditor> editor_;
  std::string extension_;
  QLineEdit* fileBox_ = nullptr;
  // A write, verify, read or write of all values is under way.
  bool transferring_ = false;
};

// Pixel rectangles of the designed layout (15 twips to the pixel).
QRect DownByTwips(QRect r, int twips);
// The place of the index-th button of a row of buttons whose top is given.
QRect ButtonRect(int index, int top);

}  // namespace tavrin
