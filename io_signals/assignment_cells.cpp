/*
 * Turns mouse events into index signals for the owning window. A press followed by a move of at
 * least the platform's drag distance emits dragWanted once, and a press and release emits clicked
 * unless a double-click came between. Drops are accepted only while the drag comes from an
 * AssignmentCell with a tag, and only cells built as pin cells receive drops at all. Highlighting
 * swaps the palette's text and background colours, so highlighted judges by a black background.
 */
#include "io_signals/assignment_cells.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMouseEvent>

namespace tavrin {

AssignmentCell::AssignmentCell(QWidget* parent, std::string tag, int index, bool pinCell)
    : QLabel(parent), tag_(std::move(tag)), index_(index) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);
  setMouseTracking(true);
  // Only pin cells take part in dropping.
  setAcceptDrops(pinCell);
}

void AssignmentCell::swapColours() {
  QPalette palette = this->palette();
  const QColor text = palette.color(QPalette::WindowText);
  palette.setColor(QPalette::WindowText, palette.color(QPalette::Window));
  palette.setColor(QPalette::Window, text);
  setPalette(palette);
}

// True after one swapColours from the starting black on white; a second swap turns it off again.
bool AssignmentCell::highlighted() const { return palette().color(QPalette::Window) == QColor(Qt::black); }

void AssignmentCell::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    pressAt_ = event->position().toPoint();
  }
  QLabel::mousePressEvent(event);
}

void AssignmentCell::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(index_);
  if (pressed_ && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
    // Clearing pressed_ limits each press to one drag request, and the later release then emits no
    // click.
    pressed_ = false;
    emit dragWanted(index_);
  }
  QLabel::mouseMoveEvent(event);
}

void AssignmentCell::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && !afterDoubleClick_ && event->button() == Qt::LeftButton;
  pressed_ = false;
  afterDoubleClick_ = false;
  if (click) emit clicked(index_);
  QLabel::mouseReleaseEvent(event);
}

void AssignmentCell::mouseDoubleClickEvent(QMouseEvent* event) {
  // The release that follows belongs to the double-click, not to another click.
  afterDoubleClick_ = true;
  pressed_ = false;
  if (event->button() == Qt::LeftButton) emit doubleClicked(index_);
}

void AssignmentCell::dragEnterEvent(QDragEnterEvent* event) {
  // A drag from anything that is not a tagged AssignmentCell is refused, so no dragMove or drop
  // follows for it.
  if (DragSourceTag(event->source()).empty()) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
}

void AssignmentCell::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void AssignmentCell::dragLeaveEvent(QDragLeaveEvent* event) {
  emit dragLeft(index_);
  QLabel::dragLeaveEvent(event);
}

void AssignmentCell::dropEvent(QDropEvent* event) {
  event->acceptProposedAction();
  // The source's tag goes with the drop, so the receiver can compare it with this cell's tag.
  emit dropped(index_, DragSourceTag(event->source()));
}

std::string DragSourceTag(const QObject* source) {
  auto* cell = qobject_cast<const AssignmentCell*>(source);
  // qobject_cast gives null for a null source or any other object type, hence the empty tag.
  return cell ? cell->tag() : std::string();
}

}  // namespace tavrin
