#pragma once
// The cells of the assignment window: labels with a white background and black text that
// report clicks, double-clicks, mouse movement and, for the pin cells, the drag and drop of
// their pins. A pin cell's tag is its array's name ("Label2" input, "Label4" output); a drop
// is taken only from a cell of the same tag.

#include <QLabel>
#include <QPoint>
#include <string>

namespace tavrin {

class AssignmentCell : public QLabel {
  Q_OBJECT

 public:
  AssignmentCell(QWidget* parent, std::string tag, int index, bool pinCell);
  const std::string& tag() const { return tag_; }
  int index() const { return index_; }
  // Exchanges the text and background colours (the highlight of a drag's source).
  void swapColours();
  bool highlighted() const;

 signals:
  void clicked(int index);
  void doubleClicked(int index);
  void mouseMoved(int index);
  // The mouse moved far enough with the button held to start a drag from this cell.
  void dragWanted(int index);
  void dragLeft(int index);
  void dropped(int index, const std::string& sourceTag);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::string tag_;
  int index_;
  bool pressed_ = false;
  bool afterDoubleClick_ = false;
  QPoint pressAt_;
};

// The tag of the cell a drag came from; empty when it came from anything else.
std::string DragSourceTag(const QObject* source);

}  // namespace tavrin
