#pragma once
// Windows metafile pictures (.wmf): a player for the common drawing records and a widget
// that shows one picture stretched to its own size.
//
// The player draws the placeable header's frame, window origin and extent, pens, brushes,
// fonts, lines, polylines, polygons, rectangles, ellipses and text onto a QPainter. Records
// it does not know are skipped. Every record is bounds-checked against the file: a record
// that does not fit ends the picture there, so a truncated or damaged file shows what came
// before the damage and never reads outside the data.

#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <string>

class QPainter;
class QRectF;

namespace tavrin {

class Metafile {
 public:
  Metafile() = default;
  // A missing, unreadable, oversized or malformed file gives an empty picture; never throws.
  static Metafile fromFile(const std::string& path);
  static Metafile fromBytes(std::string bytes);

  bool isNull() const { return !valid_; }
  // The logical frame the picture is drawn in: the placeable header's bounding box, else the
  // first window origin and extent; empty when neither is given.
  QRect frame() const { return frame_; }
  // The natural size in pixels at 96 dots per inch (placeable header), else the frame's size.
  QSize naturalSize() const;
  // Draws the picture so that its frame fills target. The painter's state is kept.
  void play(QPainter& painter, const QRectF& target) const;

 private:
  std::string bytes_;
  std::size_t firstRecord_ = 0;
  QRect frame_;
  int unitsPerInch_ = 0;
  bool valid_ = false;
};

// A picture box that stretches its picture to its own size; shows nothing without one.
class MetafileView : public QWidget {
  Q_OBJECT

 public:
  explicit MetafileView(QWidget* parent = nullptr);
  // Loads the picture of the file; an empty picture when the file cannot be used.
  void setFile(const std::string& path);
  void clear();
  const std::string& file() const { return path_; }
  bool hasPicture() const { return !picture_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Metafile picture_;
  std::string path_;
};

}  // namespace tavrin
