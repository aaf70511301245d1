#pragma once
// Plays the records of a Windows metafile onto a QPainter: the device context's state
// (mapping, pens, brushes, fonts, colours, clipping), its object table, and the drawing,
// text and bitmap records. Used by Metafile::play; records it does not know are skipped.

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <cstdint>
#include <vector>

#include "platform/metafile.h"
#include "platform/wmf_format.h"

namespace tavrin::wmf {

struct Object {
  enum Kind { Free, Pen, Brush, Font, Region, Other } kind = Free;
  QPen pen;
  QBrush brush;
  QFont font;
  int escapement = 0;
  int charset = 1;
  std::vector<QRectF> region;  // logical units
};

enum MapMode { kMmText = 1, kMmLoMetric, kMmHiMetric, kMmLoEnglish, kMmHiEnglish, kMmTwips, kMmIsotropic, kMmAnisotropic };

struct DcState {
  QPen pen{QColor(Qt::black), 0};
  QBrush brush{QColor(Qt::white)};
  QFont font;
  int escapement = 0;
  int charset = 1;
  QColor textColor{Qt::black};
  QColor bkColor{Qt::white};
  int bkMode = 2;
  int textAlign = 0;
  Qt::FillRule fillRule = Qt::OddEvenFill;
  int mapMode = kMmAnisotropic;
  QPointF windowOrg;
  QSizeF windowExt{1, 1};
  QPointF viewportOrg;
  QSizeF viewportExt{1, 1};
  bool viewportSet = false;
  QRectF referenceViewport;  // the first viewport the picture set: it fills the target
  QPointF current;
  bool clipped = false;
  QRegion clip;  // in target pixels
};

class Player {
 public:
  // frame: the placeable header's box in logical units, or the first window; may be empty.
  Player(QPainter& painter, const QRectF& target, const QRect& frame, const MetafileLimits& limits);
  // Plays one record. False when the picture must stop here (its work is used up).
  bool record(std::uint16_t function, const Params& a);

 private:
  // The logical units in force mapped onto the target, before the painter's own transform.
  QTransform mapping() const;
  void applyWindow();
  void applyBackground();
  void applyClip();
  // Logical rectangles as the target pixels they cover.
  QRegion toRegion(const std::vector<QRectF>& rects) const;
  void applyState();
  // Before a shape of the given number of points: false when nothing may be drawn (a
  // degenerate mapping or no work left). Large shapes are drawn plain (no antialiasing,
  // dashes solid) so that their cost stays bounded.
  bool prepare(std::size_t points, const QPolygonF* outline = nullptr);
  // True when the pen's dashes or width make the outline's length decide its cost.
  bool outlineCostly(const QPolygonF& outline) const;

  bool shape(std::uint16_t function, const Params& a);
  bool mappingRecord(std::uint16_t function, const Params& a);
  bool clipRecord(std::uint16_t function, const Params& a);
  bool objectRecord(std::uint16_t function, const Params& a);
  void polyPolygon(const Params& a);
  void arc(std::uint16_t function, const Params& a);
  void setPixel(const Params& a);

  void textOut(const Params& a);
  void extTextOut(const Params& a);
  // advances: one per byte of bytes (logical units), empty to use the font's own widths.
  void drawText(QPointF at, const std::string& bytes, const std::vector<double>& advances);
  bool textTransformSane(const QTransform& t) const;

  // Raster operations of the blit records; false when rop is not one that is drawn.
  void blit(std::uint16_t function, const Params& a);
  void fillByRop(const QRectF& rect, std::uint32_t rop);
  void drawBitmap(const QRectF& dest, QImage image, const QRectF& source, std::uint32_t rop);
  void createBrush(const Params& a);
  void createPatternBrush(std::uint16_t function, const Params& a);
  void createPen(const Params& a);
  void createFont(const Params& a);
  void createRegion(const Params& a);

  void addObject(const Object& o);
  void selectObject(const Params& a);
  void restoreDc(const Params& a);

  QPainter& p_;
  QRectF target_;
  QRect frame_;
  QTransform base_;
  QRegion outerClip_;  // the painter's own clip, in target pixels
  bool outerClipped_ = false;
  MetafileLimits limits_;
  DcState state_;
  std::vector<DcState> saved_;
  std::vector<Object> objects_;
  bool degenerate_ = false;
  std::size_t work_ = 0;
};

}  // namespace tavrin::wmf
