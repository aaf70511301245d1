#pragma once
// The point-program editor: one window per program (instances 0 to 7 for programs 1 to 8)
// and instance 8, a read-only listing of all eight programs as a damaged memory read left
// them. An editor shows the program's applied text; OK compiles the edited text and applies
// it, or keeps the editor open with its error list, whose entries lead to their lines.
//
// An editor has unapplied edits exactly while its OK button is enabled.

#include <QLabel>
#include <QPoint>
#include <array>
#include <functional>
#include <string>

#include "core/child_window.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

// A label that reports clicks (the detail panel).
class ClickPanel : public QLabel {
 public:
  std::function<void()> clicked;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class prgedit2_frm : public ChildForm {
  Q_OBJECT

 public:
  prgedit2_frm(App& app, int editorIndex);

  const int EditorIndex;

  void Command3D1_Click(int index);
  void Text1_Change();
  void List1_DblClick();
  void Panel3D2_Click();
  std::string BuildProgramListing();
  void CascadeEditor();

  // Where CascadeEditor placed the window, in pixels of the document area.
  QPoint cascadePosition() const { return cascade_; }
  bool isOpen() const { return open_; }
  bool applyEnabled() const;
  // The text in the program's form: code page 932 with CR LF line ends.
  std::string text() const;
  // Shows a text the system set; the editor then has no unapplied edits.
  void putText(const std::string& cp932);
  void disableApply();
  void showFileName(const std::string& path);
  // Shows the error list's entries as the program logic holds them.
  void refreshErrors();
  // Uncovers the error list and puts the caret on the line of its first entry.
  void showErrorList();
  // Focus and caret to the start of line k (from 1).
  void selectEditorLine(int k);

  QPlainTextEdit* Text1;
  QLineEdit* Panel3D3;
  std::array<QLabel*, 3> Panel3D1;
  QListWidget* List1;
  ClickPanel* Panel3D2;
  std::array<QPushButton*, 5> Command3D1;

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;

 private:
  void loadEditor();
  void setText(const std::string& cp932);
  // Selects the characters of line k without its line end.
  void selectWholeLine(int k);
  QPoint cascade_;
  bool open_ = false;
};

// The nine editors as the rest of the program logic sees them; n is 0..8. A closed editor
// has no unapplied edits and ignores what is put into it.
bool EditorIsOpen(App& app, int n);
bool EditorHasUnappliedEdits(App& app, int n);
std::string EditorText(App& app, int n);
void PutEditorText(App& app, int n, const std::string& cp932);
void EditorErrorsChanged(App& app, int n);
// Shows the error list of editor n when it has entries, opening the editor when it is closed
// so that the user sees why a compile failed.
void ShowErrorList(App& app, int n);
void SelectEditorLine(App& app, int n, int k);
// Every open program editor shows the path in its file-name box.
void ShowEditorFileName(App& app, const std::string& path);
// Shows editor n, loading it when it is not open; nullptr without a document area.
prgedit2_frm* ShowEditor(App& app, int n);
void CloseAllEditors(App& app);

}  // namespace tavrin
