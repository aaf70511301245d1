#pragma once
// A picture box that keeps what is drawn on it: lines in a user scale (y may run upwards),
// a current pen position, a pen colour, width and style, and clearing. The drawing lives in
// an image of the box's size, so the box shows it, and an image of the window (grab, print)
// carries it.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace tavrin {

class PictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // The user scale: x runs from left at the left edge over width to the right edge, y from
  // top at the top edge over height (negative: upwards) to the bottom edge.
  void setScale(double left, double top, double width, double height);
  double scaleLeft() const { return left_; }
  double scaleTop() const { return top_; }
  double scaleWidth() const { return width_; }
  double scaleHeight() const { return height_; }

  // Clears the drawing to the background and puts the pen at the scale's top left.
  void cls();
  // A line between two points; the end becomes the current point.
  void line(double x1, double y1, double x2, double y2);
  // A line from the current point.
  void lineTo(double x, double y) { line(currentX_, currentY_, x, y); }
  double currentX() const { return currentX_; }
  double currentY() const { return currentY_; }
  void setCurrentX(double x) { currentX_ = x; }
  void setCurrentY(double y) { currentY_ = y; }

  enum class Style { Solid, Dot };
  void setDrawStyle(Style s) { style_ = s; }
  void setDrawWidth(int pixels) { drawWidth_ = pixels; }
  void setForeColor(const QColor& c) { foreColor_ = c; }
  QColor foreColor() const { return foreColor_; }
  void setBackColor(const QColor& c);

  // What has been drawn, at the box's size.
  const QImage& image() const { return image_; }
  // A user-scale point in pixels of the image.
  QPointF toPixels(double x, double y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The image follows the box's size (also before the box is first shown), keeping what
  // was drawn.
  void fitImage();
  QImage image_;
  QColor back_ = Qt::white;
  QColor foreColor_ = Qt::black;
  Style style_ = Style::Solid;
  int drawWidth_ = 1;
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  double currentX_ = 0, currentY_ = 0;
};

// A Windows colour value (red in the low byte) as a colour.
QColor ColorValue(long value);

// The colour values the graphs draw with.
inline constexpr long kColourBlack = 0, kColourRed = 255, kColourGreen = 65280, kColourBlue = 16711680;

}  // namespace tavrin
