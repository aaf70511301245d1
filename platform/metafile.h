#pragma once
// Windows metafile pictures (.wmf): a player for the common drawing records and a widget
// that shows one picture stretched to its own size.
//
// The player draws the placeable header's frame, the mapping modes with window and viewport
// origins and extents, pens, brushes (solid, hatched, pattern), fonts and their character
// sets, lines, polygons, rectangles, ellipses, arcs, pies, chords, pixels, text with its
// spacing, bitmaps with their raster operations, and clipping onto a QPainter (player in the
// wmf_* files). Records it does not know are skipped. Every record is bounds-checked against
// the file: a record that does not fit ends the picture there, so a truncated or damaged file
// shows what came before the damage and never reads outside the data. A mapping under which
// nothing can be drawn sanely draws nothing, and the work of one picture is bounded.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <string>

class QPainter;
class QRectF;

namespace tavrin {

class Clock;

// What one play of a picture may cost. Work counts records and the points of shapes.
struct MetafileLimits {
  // Shapes with more points than this, and everything after plainAfterWork, are drawn plain:
  // no antialiasing, dashed pens solid, wide pens one pixel.
  std::size_t plainShapePoints = 4000;
  std::size_t plainAfterWork = 20'000;
  // A dashed or wide outline longer than this many target pixels is drawn plain too: its
  // cost grows with its length, and a self-crossing one costs seconds long before it has
  // many points.
  double plainOutlinePixels = 20'000;
  // Drawing stops once this much work is done or the time budget is used up.
  std::size_t maxWork = 3'000'000;
  std::int64_t timeBudgetMs = 500;
  const Clock* clock = nullptr;  // nullptr: the steady clock
};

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
  void play(QPainter& painter, const QRectF& target, const MetafileLimits& limits = {}) const;
  // The picture played once into an image of size filled with background; a null image for
  // an empty picture or size.
  QImage render(QSize size, QColor background, const MetafileLimits& limits = {}) const;

 private:
  std::string bytes_;
  std::size_t firstRecord_ = 0;
  QRect frame_;
  int unitsPerInch_ = 0;
  bool valid_ = false;
};

// A picture box that stretches its picture to its own size; shows nothing without one. The
// picture is played once per size into a cached image that repaints draw.
class MetafileView : public QWidget {
  Q_OBJECT

 public:
  explicit MetafileView(QWidget* parent = nullptr);
  // Loads the picture of the file; an empty picture when the file cannot be used.
  void setFile(const std::string& path);
  void clear();
  const std::string& file() const { return path_; }
  bool hasPicture() const { return !picture_.isNull(); }
  // How many times the picture has been played since the view was made.
  int plays() const { return plays_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Metafile picture_;
  std::string path_;
  QImage cache_;
  QColor cacheBackground_;
  int plays_ = 0;
};

}  // namespace tavrin
