/*
 * Keeps everything drawn in an off-screen RGB32 image that paintEvent copies onto the widget. line
 * and cls call fitImage first, then draw into or clear that image, then call update. The image
 * follows the widget's size, and drawing made before the box is shown or resized is kept at the
 * top left.
 */
#include "graphs/picture_box.h"

#include <QPainter>
#include <QPen>

namespace tavrin {

// Red comes from bits 0 to 7, green from bits 8 to 15 and blue from bits 16 to 23; for example
// 65280 gives green 255 with red and blue 0.
QColor ColorValue(long value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A 1×1 image until fitImage first sees a non-empty widget size.
  image_ = QImage(1, 1, QImage::Format_RGB32);
  image_.fill(back_);
}

void PictureBox::setScale(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void PictureBox::setBackColor(const QColor& c) {
  back_ = c;
  cls();
}

void PictureBox::fitImage() {
  // An empty size, before layout, keeps the old image rather than copying it into a zero-sized
  // one.
  if (size() == image_.size() || size().isEmpty()) return;
  QImage resized(size(), QImage::Format_RGB32);
  resized.fill(back_);
  QPainter(&resized).drawImage(0, 0, image_);
  image_ = resized;
}

void PictureBox::cls() {
  fitImage();
  image_.fill(back_);
  currentX_ = left_;
  currentY_ = top_;
  update();
}

QPointF PictureBox::toPixels(double x, double y) const {
  // For example, with left 0, width 100 and an image 200 pixels wide, x 25 maps to 50 pixels; a
  // negative height makes y grow upwards.
  return QPointF((x - left_) * image_.width() / width_, (y - top_) * image_.height() / height_);
}

void PictureBox::line(double x1, double y1, double x2, double y2) {
  fitImage();
  {
    QPainter p(&image_);
    QPen pen(foreColor_);
    pen.setWidth(drawWidth_);
    pen.setStyle(style_ == Style::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    QPointF a = toPixels(x1, y1), b = toPixels(x2, y2);
    // A zero-length segment is drawn as a point so that it still leaves a dot.
    if (a == b) p.drawPoint(a);
    else p.drawLine(a, b);
  }
  currentX_ = x2;
  currentY_ = y2;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitImage();
}

}  // namespace tavrin
