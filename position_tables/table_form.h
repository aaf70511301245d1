#pragma once
// What the three table windows share around their editor: the grid view Grid1, the entry box
// Text1, the keys the window sees before its controls (the arrow keys, Enter in Text1), the
// File-menu switch while the window is active, and the focus rules of the editor.

#include <QLineEdit>
#include <memory>

#include "core/child_window.h"
#include "position_tables/table_editor.h"

namespace tavrin {

class ParamGridView;

class TableForm : public ChildForm, public FileWindow, public TableView {
  Q_OBJECT

 public:
  TableForm(App& app, std::string formName);
  ~TableForm() override;

  TableEditor& tableEditor() { return *editor_; }
  ParamGridView* gridView() const { return grid_; }
  QLineEdit* entryBox() const { return text1_; }
  // The controls stand at fixed positions: the window is as large as it was made.
  QSize sizeHint() const override { return size(); }

 protected:
  // Takes the editor and makes Grid1 (inside gridParent) and Text1; called by the window's
  // constructor before it makes its other controls.
  void setEditor(std::unique_ptr<TableEditor> editor, QWidget* gridParent);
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

  ParamGridView* grid_ = nullptr;
  QLineEdit* text1_ = nullptr;

 private:
  std::unique_ptr<TableEditor> editor_;
};

// Pixel rectangles of the designed layout (15 twips to the pixel).
QRect DownByTwips(QRect r, int twips);
// The place of the index-th button of a row of buttons whose top is given.
QRect ButtonRect(int index, int top);

}  // namespace tavrin
