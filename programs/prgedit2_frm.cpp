/*
 * Implements the point-program editor windows and the free functions through which the rest of the
 * program logic reaches them. Each window sits in a per-app QPointer slot indexed by editor
 * number, and OpenEditor counts it only while open_ is set, which loadEditor sets and Form_Unload
 * clears. Texts move between the store's code page 932 CR LF form and the editor's LF form through
 * ToEditorText and FromEditorText. The OK button's enabled state records unapplied edits: typing
 * enables it, while loading and putText disable it again. Error entries from ErrorLists lead, by
 * their leading number, to lines of the text.
 */
#include "programs/prgedit2_frm.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "core/app.h"
#include "core/texts.h"
#include "core/window_manager.h"
#include "core/window_services.h"
#include "platform/cp932.h"
#include "programs/point_compiler.h"
#include "programs/point_store.h"
#include "programs/prgope2_frm.h"

namespace tavrin {

namespace {

// Sizes in twips, turned into pixels by integer division by kTwipsPerPixel; the list height
// uncovers the error list placed below the default height.
constexpr int kWidthTwips = 6300;
constexpr int kHeightTwips = 4200;
constexpr int kHeightWithListTwips = 6000;
constexpr int kCascadeTwips = 300;

struct PointEditorWindows {
  std::array<QPointer<prgedit2_frm>, kEditorCount> editors;
};

// A window that still exists after Form_Unload counts as closed, since its open_ flag is false; a
// destroyed one leaves the QPointer null.
prgedit2_frm* OpenEditor(App& app, int n) {
  prgedit2_frm* e = app.state<PointEditorWindows>().editors[n];
  return e && e->isOpen() ? e : nullptr;
}

prgope2_frm* ProgramDataWindow(App& app) {
  return app.windows ? dynamic_cast<prgope2_frm*>(app.windows->findWindow("prgope2_frm")) : nullptr;
}

// Converting CR LF to LF here keeps the editor's lines single-break.
QString ToEditorText(const std::string& cp932) {
  QString t = FromCp932(cp932);
  t.replace("\r\n", "\n");
  return t;
}

// CR LF is first folded to LF so that existing CR LF pairs do not become CR CR LF; for example
// "a\r\nb\n" becomes "a\nb\n" and then "a\r\nb\r\n".
std::string FromEditorText(QString text) {
  text.replace(QChar(0x2029), '\n');
  text.replace("\r\n", "\n");
  text.replace("\n", "\r\n");
  return ToCp932(text);
}

// The number at the start of an error entry, its leading blank ignored.
int EntryLineNumber(const std::string& entry) {
  // Example: " 12:bad operand" skips one blank, reads 1 and 2 and stops at the colon, giving 12;
  // an entry with no digits gives 0. Digits are added only while n is below 100000, which bounds
  // the result.
  std::size_t i = 0;
  while (i < entry.size() && entry[i] == ' ') ++i;
  int n = 0;
  while (i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && n < 100000) n = n * 10 + (entry[i++] - '0');
  return n;
}

}  // namespace

void ClickPanel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  // The base handler runs first, so the label keeps its usual press handling before the callback
  // fires.
  if (clicked) clicked();
}

prgedit2_frm::prgedit2_frm(App& app, int editorIndex) : ChildForm(app, "prgedit2_frm"), EditorIndex(editorIndex) {
  auto px = [](int twips) { return twips / kTwipsPerPixel; };
  Panel3D1[0] = control(new QLabel(this), "Panel3D1(0)");
  Panel3D1[0]->setGeometry(px(120), px(120), px(1300), px(300));
  Panel3D1[2] = control(new QLabel(this), "Panel3D1(2)");
  Panel3D1[2]->setGeometry(px(1440), px(120), px(600), px(300));
  Panel3D1[2]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel3D1[2]->setAlignment(Qt::AlignCenter);
  Panel3D1[1] = control(new QLabel(this), "Panel3D1(1)");
  Panel3D1[1]->setGeometry(px(2160), px(120), px(1100), px(300));
  Panel3D3 = control(new QLineEdit(this), "Panel3D3");
  Panel3D3->setGeometry(px(3300), px(105), px(2880), px(330));
  Panel3D3->setReadOnly(true);

  Text1 = control(new QPlainTextEdit(this), "Text1");
  Text1->setGeometry(px(120), px(540), px(4500), px(3240));
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  connect(Text1, &QPlainTextEdit::textChanged, this, [this] { Text1_Change(); });

  const int buttonTop[5] = {540, 990, 1440, 2880, 3330};
  for (int i = 0; i < 5; ++i) {
    Command3D1[i] = control(new QPushButton(this), IndexedName("Command3D1", i));
    Command3D1[i]->setGeometry(px(4770), px(buttonTop[i]), px(1410), px(405));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
  }

  // Below the text, uncovered when the window grows: the error list over the detail panel.
  Panel3D2 = control(new ClickPanel, "Panel3D2");
  // The list takes the same rectangle as this panel and starts hidden, so the panel shows until
  // the error list is uncovered; both lie below the default height.
  Panel3D2->setParent(this);
  Panel3D2->setGeometry(px(120), px(4320), px(6060), px(1080));
  Panel3D2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel3D2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Panel3D2->clicked = [this] { Panel3D2_Click(); };
  List1 = control(new QListWidget(this), "List1");
  List1->setGeometry(px(120), px(4320), px(6060), px(1080));
  List1->hide();
  connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });

  SetFormSizeTwips(this, kWidthTwips, kHeightTwips);
}

void prgedit2_frm::Form_Load() {
  // A failure is shown, and the editor opens with what was set up before it.
  Trap(app(), [this] { loadEditor(); });
}

void prgedit2_frm::loadEditor() {
  PointProgramState& s = PointPrograms(app());
  // Set before anything else, so the free functions already treat this editor as open while it
  // loads.
  open_ = true;
  if (EditorIndex == kCombinedListing) {
    // The combined listing is read-only, so paste and cut (buttons 1 and 2) are disabled as well.
    Text1->setReadOnly(true);
    setText(BuildProgramListing());
    Panel3D1[2]->setText("---");
    Command3D1[1]->setEnabled(false);
    Command3D1[2]->setEnabled(false);
  } else {
    setText(s.ProgramStore[EditorIndex].Text);
    Panel3D1[2]->setText(QString::number(EditorIndex + 1));
  }
  // Set before CascadeEditor so that the count includes this editor.
  s.ProgramEditorFlags[EditorIndex] = -1;
  // Setting the text fired textChanged, which enabled OK; disabling it afterwards means a freshly
  // loaded editor has no unapplied edits.
  Command3D1[3]->setEnabled(false);
  // The file-name box copies the name currently shown by the program data window, when that window
  // exists.
  if (prgope2_frm* data = ProgramDataWindow(app())) Panel3D3->setText(data->Panel3D2->text());
  refreshErrors();
  InitChildForm(app(), this);
  CascadeEditor();

  CaptionReader captions(app());
  setCaption(captions.seek("5100"));
  Panel3D1[0]->setText(Ui(captions.next()));
  Panel3D1[1]->setText(Ui(captions.next()));
  for (int i = 0; i < 3; ++i) Command3D1[i]->setText(Ui(captions.next()));
  Command3D1[3]->setText(Ui(captions.seek("0001")));
  Command3D1[4]->setText(Ui(captions.next()));
}

void prgedit2_frm::Form_Unload(bool&) {
  // Cleared first, so OpenEditor already ignores this window during the rest of its closing.
  open_ = false;
  PointProgramState& s = PointPrograms(app());
  // The listing's flag stays set; nothing reads it.
  if (EditorIndex != kCombinedListing) s.ProgramEditorFlags[EditorIndex] = 0;
  // The error list goes with the window.
  s.ErrorLists[EditorIndex].clear();
}

void prgedit2_frm::CascadeEditor() {
  const auto& flags = PointPrograms(app()).ProgramEditorFlags;
  int count = 0;
  for (int n = 0; n < kProgramCount; ++n)
    if (flags[n]) ++count;
  // The offset grows with the number of set flags among the program slots: three open editors give
  // 3 * 300 = 900 twips, then pixels by integer division.
  const int offset = kCascadeTwips * count / kTwipsPerPixel;
  cascade_ = QPoint(offset, offset);
  setPlacement(Placement::AsIs);
}

std::string prgedit2_frm::BuildProgramListing() {
  std::string listing;
  for (int n = 0; n < kProgramCount; ++n) {
    const std::string& work = PointPrograms(app()).ProgramStore[n].WorkText;
    // Example: a work text "X" gives "---- Program No.1 ---- CR LF", "X CR LF" and a blank CR LF
    // line; an empty work text gets just the added line end and the blank line.
    listing += "---- Program No." + std::to_string(n + 1) + " ----" + ProgramLineEnd;
    listing += work;
    if (work.size() < 2 || work.compare(work.size() - 2, 2, ProgramLineEnd) != 0) listing += ProgramLineEnd;
    listing += ProgramLineEnd;
  }
  return listing;
}

void prgedit2_frm::Command3D1_Click(int index) {
  QClipboard* clipboard = QApplication::clipboard();
  switch (index) {
    case 0:
      clipboard->clear();
      // The cursor reports line breaks as U+2029; they are turned into LF for the clipboard.
      // Buttons 0, 1 and 2 are copy, paste and cut.
      clipboard->setText(Text1->textCursor().selectedText().replace(QChar(0x2029), '\n'));
      Text1->setFocus();
      return;
    case 1:
      Text1->insertPlainText(clipboard->text().replace("\r\n", "\n"));
      Text1->setFocus();
      return;
    case 2:
      clipboard->clear();
      clipboard->setText(Text1->textCursor().selectedText().replace(QChar(0x2029), '\n'));
      // The copy returned by textCursor() still edits the shared document, so the selection is
      // removed from the text.
      Text1->textCursor().removeSelectedText();
      Text1->setFocus();
      return;
    case 3: {
      PointProgramState& s = PointPrograms(app());
      // The edited text is stored as the work text before compiling, since the compile reads it
      // from the store.
      s.ProgramStore[EditorIndex].WorkText = text();
      int result = 0;
      Trap(app(), [&] { result = CompileProgram(app(), EditorIndex); });
      // Only a result of -1 marks the programs as edited and closes the editor; any other result,
      // including a thrown failure that leaves result at 0, keeps it open with its error list.
      if (result == -1) {
        s.ProgramsEdited = -1;
        closeForm();
      }
      return;
    }
    case 4: closeForm(); return;
    default: return;
  }
}

void prgedit2_frm::Text1_Change() {
  // Enabled OK marks the editor as having unapplied edits, and the data window shows its capacity
  // button.
  Command3D1[3]->setEnabled(true);
  if (prgope2_frm* data = ProgramDataWindow(app())) data->showCapacityButton();
}

void prgedit2_frm::List1_DblClick() {
  const int row = List1->currentRow();
  const auto& entries = PointPrograms(app()).ErrorLists[EditorIndex];
  // A double click with no current row, or with a list out of step with the stored entries, does
  // nothing.
  if (row < 0 || row >= static_cast<int>(entries.size())) return;
  const std::string& entry = entries[row];
  const int line = EntryLineNumber(entry);
  const std::size_t colon = entry.find(':');
  // The message is the text after the first colon; without a colon the whole entry is shown.
  const std::string message = colon == std::string::npos ? entry : entry.substr(colon + 1);
  selectEditorLine(line);
  Panel3D2->setText("Line: " + QString::number(line) + "\n" + Ui(message));
  List1->hide();
  // The caret goes to the line first and then the line's characters are selected; a line beyond
  // the text leaves the caret at the end.
  selectWholeLine(line);
}

void prgedit2_frm::Panel3D2_Click() {
  // The error list covers the detail panel, so a click on the panel brings the list back.
  if (List1->isHidden()) List1->show();
}

bool prgedit2_frm::applyEnabled() const { return Command3D1[3]->isEnabled(); }

std::string prgedit2_frm::text() const { return FromEditorText(Text1->toPlainText()); }

void prgedit2_frm::setText(const std::string& cp932) { Text1->setPlainText(ToEditorText(cp932)); }

void prgedit2_frm::putText(const std::string& cp932) {
  // The same text again keeps the caret and the scroll position where the user left them.
  if (text() != cp932) setText(cp932);
  disableApply();
}

void prgedit2_frm::disableApply() { Command3D1[3]->setEnabled(false); }

void prgedit2_frm::showFileName(const std::string& path) { Panel3D3->setText(QString::fromLocal8Bit(path.c_str())); }

void prgedit2_frm::refreshErrors() {
  List1->clear();
  for (const std::string& entry : PointPrograms(app()).ErrorLists[EditorIndex]) List1->addItem(Ui(entry));
}

void prgedit2_frm::showErrorList() {
  const auto& entries = PointPrograms(app()).ErrorLists[EditorIndex];
  if (entries.empty()) return;
  SetFormSizeTwips(this, kWidthTwips, kHeightWithListTwips);
  List1->show();
  List1->setCurrentRow(0);
  // The window grows to uncover the list, and the caret goes to the first entry's line.
  selectEditorLine(EntryLineNumber(entries[0]));
}

void prgedit2_frm::selectEditorLine(int k) {
  Text1->setFocus();
  QTextCursor cursor(Text1->document());
  // Lines count from 1 and blocks from 0; k of 0 or past the last line gives an invalid block, and
  // the caret goes to the end.
  QTextBlock block = Text1->document()->findBlockByNumber(k - 1);
  if (block.isValid()) cursor.setPosition(block.position());
  else cursor.movePosition(QTextCursor::End);
  Text1->setTextCursor(cursor);
}

void prgedit2_frm::selectWholeLine(int k) {
  QTextBlock block = Text1->document()->findBlockByNumber(k - 1);
  // A line beyond the text leaves the caret at its end with nothing selected.
  if (!block.isValid()) return;
  QTextCursor cursor(Text1->document());
  cursor.setPosition(block.position());
  // A block's length includes its line separator, so one character less selects the line without
  // its end.
  cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
  Text1->setTextCursor(cursor);
}

bool EditorIsOpen(App& app, int n) { return OpenEditor(app, n) != nullptr; }

bool EditorHasUnappliedEdits(App& app, int n) {
  prgedit2_frm* e = OpenEditor(app, n);
  return e && e->applyEnabled();
}

std::string EditorText(App& app, int n) {
  prgedit2_frm* e = OpenEditor(app, n);
  return e ? e->text() : std::string();
}

void PutEditorText(App& app, int n, const std::string& cp932) {
  if (prgedit2_frm* e = OpenEditor(app, n)) e->putText(cp932);
}

void EditorErrorsChanged(App& app, int n) {
  if (prgedit2_frm* e = OpenEditor(app, n)) e->refreshErrors();
}

void ShowErrorList(App& app, int n) {
  if (PointPrograms(app).ErrorLists[n].empty()) return;
  prgedit2_frm* e = OpenEditor(app, n);
  // A closed editor is opened first; e stays null when there is no document area.
  if (!e) e = ShowEditor(app, n);
  if (e) e->showErrorList();
}

void SelectEditorLine(App& app, int n, int k) {
  if (prgedit2_frm* e = OpenEditor(app, n)) e->selectEditorLine(k);
}

void ShowEditorFileName(App& app, const std::string& path) {
  // Only the program editors are visited; the combined listing's slot is not.
  for (int n = 0; n < kProgramCount; ++n)
    if (prgedit2_frm* e = OpenEditor(app, n)) e->showFileName(path);
}

prgedit2_frm* ShowEditor(App& app, int n) {
  auto& slot = app.state<PointEditorWindows>().editors[n];
  // An open editor is activated and raised instead of creating a second window for the same slot.
  if (prgedit2_frm* open = OpenEditor(app, n)) {
    if (QMdiSubWindow* frame = open->frame()) {
      if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
      frame->raise();
    }
    return open;
  }
  auto* manager = dynamic_cast<MdiWindowManager*>(app.windows);
  if (!manager) return nullptr;
  auto* editor = new prgedit2_frm(app, n);
  // The slot is filled before load so that the window is found during its own loading.
  slot = editor;
  editor->load();
  // The QPointer turns null if the editor is destroyed while it is hosted, and then nullptr is
  // returned without moving anything.
  QPointer<prgedit2_frm> guard(editor);
  manager->host(editor);
  if (guard && guard->frame()) guard->frame()->move(guard->cascadePosition());
  return guard;
}

void CloseAllEditors(App& app) {
  for (int n = 0; n < kEditorCount; ++n) {
    prgedit2_frm* e = OpenEditor(app, n);
    if (!e) continue;
    // Closing the MDI frame closes the subwindow along with the editor; a window without a frame
    // is closed directly.
    if (QMdiSubWindow* frame = e->frame()) frame->close();
    else e->close();
  }
}

}  // namespace tavrin
