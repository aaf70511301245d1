#include "position_tables/table_form.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/app.h"
#include "parameters/param_grid_view.h"
#include "platform/cp932.h"

namespace tavrin {

QRect DownByTwips(QRect r, int twips) { return r.translated(0, TwipsToPixels(twips)); }

QRect ButtonRect(int index, int top) { return QRect(8 + index * 100, top, 96, 28); }

TableForm::TableForm(App& app, std::string formName) : ChildForm(app, std::move(formName)) {}

TableForm::~TableForm() {
  // The view reads the editor's grid until it goes; it must go first.
  if (editor_) editor_->grid().observer = {};
  delete grid_;
}

void TableForm::setEditor(std::unique_ptr<TableEditor> editor, QWidget* gridParent) {
  editor_ = std::move(editor);
  grid_ = control(new ParamGridView(editor_->grid(), gridParent), "Grid1");
  grid_->onClick = [this] { handle([&] { editor_->clickCell(); }); };
  text1_ = control(new QLineEdit(this), "Text1");
}

void TableForm::previewKeys() {
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TableForm::showGridState() {
  grid_->syncFromGrid();
  // The cell being edited is marked while the grid's column stands on it; the parked column
  // marks nothing.
  ParamGrid& grid = editor_->grid();
  const int column = grid.col();
  if (grid.rows() > 1 && column >= 1 && column <= editor_->dataColumns() && grid.row() < grid.rows()) {
    QModelIndex index = grid_->model()->index(grid.row() - 1, column);
    grid_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  }
}

void TableForm::Form_Activate() { EnableFileMenu(app(), 1); }

void TableForm::Form_Deactivate() { EnableFileMenu(app(), 0); }

void TableForm::Form_Unload(bool&) { EnableFileMenu(app(), 0); }

bool TableForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && editor_) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    switch (key->key()) {
      case Qt::Key_Left: code = kKeyLeft; break;
      case Qt::Key_Up: code = kKeyUp; break;
      case Qt::Key_Right: code = kKeyRight; break;
      case Qt::Key_Down: code = kKeyDown; break;
      default: break;
    }
    if (code != 0) {
      bool used = false;
      handle([&] { used = editor_->keyDown(code, (key->modifiers() & Qt::ShiftModifier) != 0); });
      if (used) return true;
    } else if (watched == text1_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      handle([&] { editor_->confirmEntry(); });
      return true;
    }
  }
  return ChildForm::eventFilter(watched, event);
}

std::string TableForm::entryText() const { return ToCp932(text1_->text()); }

void TableForm::setEntryText(const std::string& text) { text1_->setText(Ui(text)); }

void TableForm::selectEntryText() { SelectEditText(text1_); }

void TableForm::focusEntry() { text1_->setFocus(); }

void TableForm::focusWindow() {
  if (QMdiSubWindow* f = frame()) {
    if (QMdiArea* area = f->mdiArea()) area->setActiveSubWindow(f);
  }
  if (QWidget* last = focusWidget()) last->setFocus();
  else setFocus();
}

}  // namespace tavrin
