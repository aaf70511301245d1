/*
 * Replays metafile records onto a QPainter, one record per call to record(). A DcState (state_)
 * holds the mapping, pen, brush, font, colours, clip and current position; records that change it
 * update state_ and push the affected part to the painter through applyWindow, applyBackground,
 * applyClip or applyState. Created objects fill the lowest free slot of objects_, and later
 * records refer to them by slot index. Before each shape prepare() counts work, may switch to
 * cheaper plain drawing, and refuses to draw under a degenerate mapping; record() reports false
 * once the work count passes limits_.maxWork.
 */
#include "platform/wmf_player.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "platform/wmf_text.h"

namespace tavrin::wmf {

namespace {

// Caps on the object table, the SaveDc stack and one region's rectangles, so a malformed picture
// cannot grow them without bound.
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSavedStates = 64;
constexpr std::size_t kMaxRegionRects = 4096;
// A logical unit drawn smaller or larger than this many target pixels is a mapping no sane
// picture uses; nothing is drawn under it.
constexpr double kMinScale = 1e-6;
constexpr double kMaxScale = 1e5;

// Logical units per inch of the fixed mapping modes (text: one unit per device pixel).
double UnitsPerInch(int mode) {
  // LoMetric and HiMetric count tenths and hundredths of a millimetre, LoEnglish and HiEnglish
  // hundredths and thousandths of an inch; text and any other mode fall to 96.
  switch (mode) {
    case kMmLoMetric: return 254;
    case kMmHiMetric: return 2540;
    case kMmLoEnglish: return 100;
    case kMmHiEnglish: return 1000;
    case kMmTwips: return 1440;
    default: return 96;
  }
}

// Moves from to the origin, scales, then moves to to: with from (100, 100), sx = 2 and to (0, 0),
// the point (150, 100) lands on (100, 0).
QTransform Map(QPointF from, double sx, double sy, QPointF to) {
  return QTransform::fromTranslate(-from.x(), -from.y()) * QTransform::fromScale(sx, sy) *
         QTransform::fromTranslate(to.x(), to.y());
}

// A zero-sized from gives infinite factors, which applyWindow treats as degenerate.
QTransform RectToRect(const QRectF& from, const QRectF& to) {
  return Map(from.topLeft(), to.width() / from.width(), to.height() / from.height(), to.topLeft());
}

}  // namespace

Player::Player(QPainter& painter, const QRectF& target, const QRect& frame, const MetafileLimits& limits)
    : p_(painter), target_(target), frame_(frame), limits_(limits) {
  // Every mapping is composed onto this entry transform, and clips are set in its coordinates.
  base_ = p_.worldTransform();
  if (p_.hasClipping()) {
    outerClipped_ = true;
    outerClip_ = p_.clipRegion();  // in the coordinates of base_
  }
  state_.font.setPixelSize(12);
  // With a frame the window starts as the frame, so the picture's own bounds fill the target;
  // without one the window takes the target's size.
  if (frame.width() != 0 && frame.height() != 0) {
    state_.windowOrg = frame.topLeft();
    state_.windowExt = frame.size();
  } else {
    state_.windowExt = target.size();
  }
  applyState();
}

QTransform Player::mapping() const {
  const DcState& s = state_;
  // In the scalable modes the window maps onto the viewport; once a viewport extent is set,
  // viewport coordinates are taken relative to referenceViewport, which is stretched onto the
  // target.
  if (s.mapMode == kMmAnisotropic || s.mapMode == kMmIsotropic) {
    const QRectF viewport = s.viewportSet ? QRectF(s.viewportOrg, s.viewportExt) : target_;
    double sx = viewport.width() / s.windowExt.width();
    double sy = viewport.height() / s.windowExt.height();
    if (s.mapMode == kMmIsotropic) {
      // Both axes take the smaller magnitude and keep their signs: sx = 2, sy = -3 becomes 2 and
      // -2.
      const double k = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(k, sx);
      sy = std::copysign(k, sy);
    }
    QTransform m = Map(s.windowOrg, sx, sy, viewport.topLeft());
    if (s.viewportSet) m *= RectToRect(s.referenceViewport, target_);
    return m;
  }
  // Fixed modes: device pixels at 96 per inch, y up except in text mode.
  const double k = 96.0 / UnitsPerInch(s.mapMode);
  // kMmLoMetric, for example, gives k = 96 / 254, about 0.378 pixels per unit, and sy = -0.378.
  const double sy = s.mapMode == kMmText ? k : -k;
  QTransform m = Map(s.windowOrg, k, sy, s.viewportOrg);
  // The frame, scaled into device pixels, is stretched onto the target; with an empty frame the
  // device pixels are only shifted to the target's corner.
  const QRectF device = QTransform::fromScale(k, sy).mapRect(QRectF(frame_));
  if (device.width() > 0 && device.height() > 0) return m * RectToRect(device, target_);
  return m * QTransform::fromTranslate(target_.x(), target_.y());
}

void Player::applyWindow() {
  const QTransform m = mapping();
  // The lengths of the transformed axes are one logical unit's size in pixels; one outside
  // kMinScale..kMaxScale, or any non-finite part, makes the painter fall back to base_ and
  // prepare() draw nothing.
  const double sx = std::hypot(m.m11(), m.m12()), sy = std::hypot(m.m21(), m.m22());
  degenerate_ = !std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(m.dx()) || !std::isfinite(m.dy()) ||
                sx < kMinScale || sy < kMinScale || sx > kMaxScale || sy > kMaxScale;
  p_.setWorldTransform(degenerate_ ? base_ : m * base_);
}

void Player::applyBackground() {
  p_.setBackground(state_.bkColor);
  // Mode 2 is opaque; any other value draws transparent backgrounds.
  p_.setBackgroundMode(state_.bkMode == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
}

void Player::applyClip() {
  const QTransform world = p_.worldTransform();
  // Regions are set under base_ because toRegion has already mapped them to target coordinates;
  // the world transform is restored afterwards.
  p_.setWorldTransform(base_);
  // Regions of whole pixels keep clipping cheap: drawing under a path clip costs many times more.
  QRegion clip(target_.toAlignedRect());
  // The clip never reaches past the target or the painter's clip found at construction.
  if (outerClipped_) clip &= outerClip_;
  if (state_.clipped) clip &= state_.clip;
  p_.setClipRegion(clip);
  p_.setWorldTransform(world);
}

void Player::applyState() {
  applyWindow();
  applyBackground();
  applyClip();
  p_.setPen(state_.pen);
  p_.setBrush(state_.brush);
  p_.setFont(state_.font);
}

bool Player::outlineCostly(const QPolygonF& outline) const {
  const QPen& pen = state_.pen;
  // An invisible pen, or a solid one no wider than 1.5 device pixels, is never costly.
  if (pen.style() == Qt::NoPen) return false;
  const QTransform& m = p_.worldTransform();
  const double scale = std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
  if (pen.style() == Qt::SolidLine && pen.widthF() * scale <= 1.5) return false;
  double length = 0;
  QPointF last = m.map(outline.value(0));
  // Length is summed as |dx| + |dy| in device pixels and stops once it passes
  // limits_.plainOutlinePixels; an empty outline sums to 0.
  for (const QPointF& point : outline) {
    const QPointF next = m.map(point);
    length += std::abs(next.x() - last.x()) + std::abs(next.y() - last.y());
    last = next;
    if (length > limits_.plainOutlinePixels) return true;
  }
  return false;
}

bool Player::prepare(std::size_t points, const QPolygonF* outline) {
  if (degenerate_) return false;
  // work_ grows by the caller's point estimate, so a long picture turns plain after
  // limits_.plainAfterWork even when each shape is small.
  work_ += points;
  const bool plain = points > limits_.plainShapePoints || work_ > limits_.plainAfterWork ||
                     (outline != nullptr && outlineCostly(*outline));
  // Painter state is set only when it changes: a picture of many small records is mostly this.
  if (p_.testRenderHint(QPainter::Antialiasing) == plain) p_.setRenderHint(QPainter::Antialiasing, !plain);
  QPen pen = state_.pen;
  // Plain drawing swaps in a solid width-0 pen, which Qt draws one device pixel wide whatever the
  // mapping.
  if (plain && pen.style() != Qt::NoPen) {
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(0);
  }
  if (p_.pen() != pen) p_.setPen(pen);
  QBrush brush = state_.brush;
  if (brush.style() == Qt::TexturePattern) {
    // Patterns repeat in device pixels, whatever the mapping.
    const QTransform w = p_.worldTransform();
    // Only the linear part of the world transform is inverted, so texture pixels land one to one
    // on device pixels.
    brush.setTransform(QTransform(w.m11(), w.m12(), w.m21(), w.m22(), 0, 0).inverted());
  }
  if (p_.brush() != brush) p_.setBrush(brush);
  return true;
}

bool Player::record(std::uint16_t function, const Params& a) {
  // Each record costs one unit before it runs; drawing adds its point estimate in prepare().
  if (++work_ > limits_.maxWork) return false;
  switch (function) {
    case kSetBkMode:
      if (a.hasWords(1)) state_.bkMode = a.u16(0);
      applyBackground();
      break;
    case kSetBkColor:
      if (a.hasWords(2)) state_.bkColor = ColorRef(a.u32(0));
      applyBackground();
      break;
    case kSetTextColor:
      if (a.hasWords(2)) state_.textColor = ColorRef(a.u32(0));
      break;
    case kSetTextAlign:
      if (a.hasWords(1)) state_.textAlign = a.u16(0);
      break;
    case kSetPolyFillMode:
      if (a.hasWords(1)) state_.fillRule = a.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
      break;
    case kSaveDc:
      // SaveDc past kMaxSavedStates is ignored, so later RestoreDc numbers count only the states
      // kept.
      if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
      break;
    case kRestoreDc: restoreDc(a); break;
    case kMoveTo:
      if (a.hasWords(2)) state_.current = a.yx(0);
      break;
    case kTextOut: textOut(a); break;
    case kExtTextOut: extTextOut(a); break;
    case kPatBlt:
    case kBitBlt:
    case kStretchBlt:
    case kDibBitBlt:
    case kDibStretchBlt:
    case kStretchDib: blit(function, a); break;
    default:
      // Each handler returns false for functions it does not know, so the record falls through to
      // the next.
      if (!mappingRecord(function, a) && !clipRecord(function, a) && !objectRecord(function, a)) shape(function, a);
      break;
  }
  return work_ <= limits_.maxWork;
}

bool Player::mappingRecord(std::uint16_t function, const Params& a) {
  DcState& s = state_;
  switch (function) {
    case kSetMapMode:
      // Modes outside kMmText..kMmAnisotropic are ignored and the current mode stays.
      if (a.hasWords(1) && a.u16(0) >= kMmText && a.u16(0) <= kMmAnisotropic) s.mapMode = a.u16(0);
      break;
    case kSetWindowOrg:
      if (a.hasWords(2)) s.windowOrg = a.yx(0);
      break;
    case kOffsetWindowOrg:
      if (a.hasWords(2)) s.windowOrg += a.yx(0);
      break;
    case kSetWindowExt:
      // Extents are stored y then x; zero extents are ignored, as they would divide by zero in
      // mapping().
      if (a.hasWords(2) && a.s16(0) != 0 && a.s16(1) != 0) s.windowExt = QSizeF(a.s16(1), a.s16(0));
      break;
    case kSetViewportOrg:
      if (a.hasWords(2)) s.viewportOrg = a.yx(0);
      break;
    case kOffsetViewportOrg:
      if (a.hasWords(2)) s.viewportOrg += a.yx(0);
      break;
    case kSetViewportExt:
      if (!a.hasWords(2) || a.s16(0) == 0 || a.s16(1) == 0) break;
      s.viewportExt = QSizeF(a.s16(1), a.s16(0));
      // Only the first viewport extent fixes referenceViewport, so later viewport changes stretch
      // relative to it.
      if (!s.viewportSet) s.referenceViewport = QRectF(s.viewportOrg, s.viewportExt);
      s.viewportSet = true;
      break;
    case kScaleWindowExt:
    case kScaleViewportExt: {
      // x numerator, x denominator, y numerator, y denominator: stored last to first.
      if (!a.hasWords(4) || a.s16(0) == 0 || a.s16(2) == 0 || a.s16(1) == 0 || a.s16(3) == 0) break;
      // fx = word 3 / word 2 and fy = word 1 / word 0: factors 1/2 and 3/1 halve the width and
      // triple the height.
      const double fx = double(a.s16(3)) / a.s16(2), fy = double(a.s16(1)) / a.s16(0);
      QSizeF& ext = function == kScaleWindowExt ? s.windowExt : s.viewportExt;
      ext = QSizeF(ext.width() * fx, ext.height() * fy);
      if (function == kScaleViewportExt && !s.viewportSet) {
        // Scaling a viewport never set starts from a 1 x 1 reference at the viewport origin.
        s.referenceViewport = QRectF(s.viewportOrg, QSizeF(1, 1));
        s.viewportSet = true;
      }
      break;
    }
    default: return false;
  }
  // Every mapping record ends here, so the painter's transform and degenerate_ follow each change.
  applyWindow();
  return true;
}

QRegion Player::toRegion(const std::vector<QRectF>& rects) const {
  const QTransform m = mapping();
  QRegion region;
  for (const QRectF& r : rects) {
    const QRectF t = m.mapRect(r);
    if (!std::isfinite(t.left()) || !std::isfinite(t.right()) || !std::isfinite(t.top()) || !std::isfinite(t.bottom()))
      continue;
    // Pixels whose centres lie inside; coordinates far outside the target are cut to it first.
    const QRectF cut = t.intersected(target_.adjusted(-1, -1, 1, 1));
    if (cut.isEmpty()) continue;
    // A rectangle from x 0.4 to 3.6 rounds to 0 and 4, so pixels 0 to 3 are kept.
    region += QRect(QPoint(qRound(cut.left()), qRound(cut.top())), QPoint(qRound(cut.right()) - 1, qRound(cut.bottom()) - 1));
  }
  return region;
}

bool Player::clipRecord(std::uint16_t function, const Params& a) {
  DcState& s = state_;
  switch (function) {
    case kIntersectClipRect:
    case kExcludeClipRect: {
      // Short records count as handled, so they do not reach shape(), and leave the clip
      // unchanged.
      if (!a.hasWords(4)) return true;
      const QRegion mapped = toRegion({a.box(0)});
      // The first clip rectangle starts from the whole target, so an exclusion cuts from the full
      // picture.
      const QRegion current = s.clipped ? s.clip : QRegion(target_.toAlignedRect());
      s.clip = function == kIntersectClipRect ? current & mapped : current - mapped;
      s.clipped = true;
      break;
    }
    case kSelectClipRegion: {
      if (!a.hasWords(1)) return true;
      const std::size_t index = a.u16(0);
      if (index < objects_.size() && objects_[index].kind == Object::Region) {
        s.clip = toRegion(objects_[index].region);
        s.clipped = true;
      } else {
        s.clipped = false;  // no region: clipping is removed
      }
      break;
    }
    case kOffsetClipRgn: {
      if (!a.hasWords(2) || !s.clipped) return true;
      const QTransform m = mapping();
      const QPointF offset = m.map(a.yx(0)) - m.map(QPointF(0, 0));
      // The offset is mapped as a vector and rounded to whole pixels; shifts of a million pixels
      // or more are ignored.
      if (std::abs(offset.x()) < 1e6 && std::abs(offset.y()) < 1e6) s.clip.translate(offset.toPoint());
      break;
    }
    default: return false;
  }
  applyClip();
  return true;
}

bool Player::objectRecord(std::uint16_t function, const Params& a) {
  switch (function) {
    case kCreatePenIndirect: createPen(a); break;
    case kCreateBrushIndirect: createBrush(a); break;
    case kCreateFontIndirect: createFont(a); break;
    case kDibCreatePatternBrush:
    case kCreatePatternBrush: createPatternBrush(function, a); break;
    case kCreateRegion: createRegion(a); break;
    case kCreatePalette: {
      Object o;
      // A palette still takes a slot, since later records number objects by slot; selecting it
      // changes nothing.
      o.kind = Object::Other;
      addObject(o);
      break;
    }
    case kSelectObject: selectObject(a); break;
    case kDeleteObject:
      if (a.hasWords(1) && a.u16(0) < objects_.size()) objects_[a.u16(0)] = Object{};
      break;
    default: return false;
  }
  return true;
}

namespace {
// count (at word) followed by count x, y pairs.
bool ReadPoints(const Params& a, std::size_t word, QPolygonF& points) {
  // A count of zero or less, or more points than the record holds, reads nothing.
  if (!a.hasWords(word + 1) || a.s16(word) <= 0) return false;
  const auto count = static_cast<std::size_t>(a.s16(word));
  if (!a.hasWords(word + 1 + 2 * count)) return false;
  points.reserve(static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) points << a.point(word + 1 + 2 * i);
  return true;
}
}  // namespace

bool Player::shape(std::uint16_t function, const Params& a) {
  switch (function) {
    case kLineTo: {
      if (!a.hasWords(2)) return true;
      const QPointF to = a.yx(0);
      // The current position moves to the end point even when nothing is drawn.
      if (prepare(2)) p_.drawLine(state_.current, to);
      state_.current = to;
      return true;
    }
    case kPolyline:
    case kPolygon: {
      QPolygonF points;
      if (!ReadPoints(a, 0, points) || !prepare(static_cast<std::size_t>(points.size()), &points)) return true;
      if (function == kPolyline) p_.drawPolyline(points);
      else p_.drawPolygon(points, state_.fillRule);
      return true;
    }
    case kPolyPolygon: polyPolygon(a); return true;
    case kRectangle:
      if (a.hasWords(4) && prepare(4)) p_.drawRect(a.box(0));
      return true;
    case kEllipse:
      // 16 is the point estimate charged for a curve, as 64 is for an arc.
      if (a.hasWords(4) && prepare(16)) p_.drawEllipse(a.box(0));
      return true;
    case kRoundRect:
      if (a.hasWords(6) && prepare(16))
        p_.drawRoundedRect(a.box(2), std::abs(a.s16(1)) / 2.0, std::abs(a.s16(0)) / 2.0);
      return true;
    case kArc:
    case kPie:
    case kChord: arc(function, a); return true;
    case kSetPixel: setPixel(a); return true;
    default: return false;  // not drawn by this player
  }
}

void Player::polyPolygon(const Params& a) {
  if (!a.hasWords(1)) return;
  const std::size_t polygons = a.u16(0);
  // Word 0 is the polygon count, then one point count per polygon, then all points in order.
  if (polygons == 0 || !a.hasWords(1 + polygons)) return;
  std::size_t total = 0;
  for (std::size_t i = 0; i < polygons; ++i) total += a.u16(1 + i);
  std::size_t word = 1 + polygons;
  // All points must fit before any are read.
  if (!a.hasWords(word + 2 * total) || degenerate_) return;
  QPainterPath path;
  path.setFillRule(state_.fillRule);
  QPolygonF all;
  for (std::size_t i = 0; i < polygons; ++i) {
    QPolygonF points;
    for (std::size_t k = 0; k < a.u16(1 + i); ++k, word += 2) points << a.point(word);
    if (points.isEmpty()) continue;
    all << points;
    // One path of closed subpaths lets the fill rule cut holes where polygons overlap.
    path.addPolygon(points);
    path.closeSubpath();
  }
  if (prepare(total, &all)) p_.drawPath(path);
}

void Player::arc(std::uint16_t function, const Params& a) {
  // End point, start point, then the bounding box (bottom, right, top, left).
  if (!a.hasWords(8)) return;
  const QPointF end = a.yx(0), start = a.yx(2);
  const QRectF box = a.box(4);
  if (box.width() <= 0 || box.height() <= 0 || !prepare(64)) return;
  const QPointF c = box.center();
  // Angles as QPainterPath counts them: counter-clockwise on a y-down screen.
  auto angle = [&](QPointF p) {
    // Dividing by the box's size turns the ellipse into a circle, so a point straight above the
    // centre gives 90 and one to its right gives 0, whatever the box's shape.
    return std::atan2(-(p.y() - c.y()) / box.height(), (p.x() - c.x()) / box.width()) * 180.0 / M_PI;
  };
  const double from = angle(start), to = angle(end);
  // Arcs run counter-clockwise on the device; a mirrored mapping turns that round.
  const QTransform m = mapping();
  // A negative determinant means the mapping mirrors the picture, as the y-up fixed modes do.
  const bool mirrored = m.m11() * m.m22() - m.m12() * m.m21() < 0;
  // from 170 and to -170 give (-170 - 170 + 720) mod 360 = 20; equal ends make a full ellipse.
  double sweep = std::fmod((mirrored ? from - to : to - from) + 720.0, 360.0);
  if (sweep == 0) sweep = 360;
  if (mirrored) sweep = -sweep;
  QPainterPath path;
  // A pie adds the line from the centre to the arc's start, and closing joins the arc's end back
  // to the centre; a chord's close joins end to start.
  if (function == kPie) {
    path.moveTo(c);
    QPainterPath tmp;
    tmp.arcMoveTo(box, from);
    path.lineTo(tmp.currentPosition());
  } else {
    path.arcMoveTo(box, from);
  }
  path.arcTo(box, from, sweep);
  if (function == kArc) {
    // An arc is stroked only, never filled.
    p_.strokePath(path, p_.pen());
    return;
  }
  path.closeSubpath();
  p_.drawPath(path);
}

void Player::setPixel(const Params& a) {
  if (!a.hasWords(4) || !prepare(1)) return;
  // The point is mapped to device coordinates and filled as one device pixel with no world
  // transform, so its size does not follow the mapping.
  const QPointF at = (mapping() * base_).map(a.yx(2));
  const QTransform world = p_.worldTransform();
  p_.setWorldTransform(QTransform());
  p_.fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), ColorRef(a.u32(0)));
  p_.setWorldTransform(world);
}

void Player::createPen(const Params& a) {
  if (!a.hasWords(5)) return;
  const std::uint16_t style = a.u16(0);
  Object o;
  o.kind = Object::Pen;
  o.pen = QPen(ColorRef(a.u32(3)));
  static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                        Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
  // The low four bits pick the dash style; 5 is no pen, and 6 or anything above draws solid.
  const int kind = style & 0x0F;
  o.pen.setStyle(kind < 7 ? styles[kind] : Qt::SolidLine);
  o.pen.setWidthF(std::abs(a.s16(1)));  // 0: one device pixel
  // Bits 8 to 11 choose the cap and bits 12 to 15 the join; round is the default for both.
  switch (style & 0x0F00) {
    case 0x0100: o.pen.setCapStyle(Qt::SquareCap); break;
    case 0x0200: o.pen.setCapStyle(Qt::FlatCap); break;
    default: o.pen.setCapStyle(Qt::RoundCap); break;
  }
  switch (style & 0xF000) {
    case 0x1000: o.pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: o.pen.setJoinStyle(Qt::MiterJoin); break;
    default: o.pen.setJoinStyle(Qt::RoundJoin); break;
  }
  addObject(o);
}

void Player::createFont(const Params& a) {
  if (!a.hasWords(9)) return;
  Object o;
  o.kind = Object::Font;
  const int height = a.s16(0);
  // A negative height is the character height, a positive one the cell height.
  const int pixels = height < 0 ? -height : static_cast<int>(height * 0.8 + 0.5);
  o.font.setPixelSize(std::max(1, pixels == 0 ? 12 : pixels));
  o.escapement = a.s16(2);
  const int weight = a.s16(4);
  // Weights go to Qt's 1 to 1000 scale unchanged; 0 or less keeps the default.
  if (weight > 0) o.font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  // Bytes 10 to 13 are italic, underline, strike-out and character set; the face name starts at
  // byte 18, at most 32 bytes.
  o.font.setItalic(a.byte(10) != 0);
  o.font.setUnderline(a.byte(11) != 0);
  o.font.setStrikeOut(a.byte(12) != 0);
  o.charset = a.byte(13);
  const std::string face = a.cString(18, 32);
  // The Symbol font has only its own character set, whichever set the picture asks for.
  if (QString::fromLatin1(face).compare("Symbol", Qt::CaseInsensitive) == 0) o.charset = kSymbolCharset;
  if (!face.empty()) o.font.setFamily(DecodeText(face, o.charset));
  addObject(o);
}

void Player::createRegion(const Params& a) {
  // Header (next in chain, object type, object count, region size, scan count, largest
  // scan), bounding box (left, top, right, bottom), then the scans: count, top, bottom,
  // count / 2 pairs of left and right, count again.
  Object o;
  o.kind = Object::Region;
  const std::size_t scans = a.u16(5);
  // Scans start at word 11, after seven header words and the four-word bounding box.
  std::size_t word = 11;
  for (std::size_t i = 0; i < scans && a.hasWords(word + 3); ++i) {
    const std::size_t count = a.u16(word);
    const double top = a.s16(word + 1), bottom = a.s16(word + 2);
    if (!a.hasWords(word + 4 + count)) break;
    for (std::size_t k = 0; k + 1 < count && o.region.size() < kMaxRegionRects; k += 2)
      o.region.push_back(QRectF(QPointF(a.s16(word + 3 + k), top), QPointF(a.s16(word + 4 + k), bottom)).normalized());
    // A scan of count 2 takes 6 words: count, top, bottom, one left-right pair and count again.
    word += 4 + count;
  }
  // A region with no scans falls back to its bounding box.
  if (scans == 0 && a.hasWords(11)) o.region.push_back(QRectF(a.point(7), a.point(9)).normalized());
  addObject(o);
}

void Player::addObject(const Object& o) {
  // Freed slots are refilled before the table grows; past kMaxObjects a new object is not stored.
  for (auto& slot : objects_) {
    if (slot.kind == Object::Free) {
      slot = o;
      return;
    }
  }
  if (objects_.size() < kMaxObjects) objects_.push_back(o);
}

void Player::selectObject(const Params& a) {
  if (!a.hasWords(1) || a.u16(0) >= objects_.size()) return;
  const Object& o = objects_[a.u16(0)];
  switch (o.kind) {
    case Object::Pen: state_.pen = o.pen; break;
    case Object::Brush: state_.brush = o.brush; break;
    case Object::Font:
      state_.font = o.font;
      state_.escapement = o.escapement;
      state_.charset = o.charset;
      break;
    // Selecting a region sets the clip under the mapping current at selection.
    case Object::Region:
      state_.clip = toRegion(o.region);
      state_.clipped = true;
      break;
    // Other kinds and empty slots change nothing and skip applyState.
    default: return;
  }
  applyState();
}

void Player::restoreDc(const Params& a) {
  if (!a.hasWords(1) || saved_.empty()) return;
  const int which = a.s16(0);
  // Negative: relative to the latest saved state (-1 is the latest); positive: absolute.
  const std::size_t index = which < 0 ? saved_.size() - std::min<std::size_t>(saved_.size(), -which)
                                      : static_cast<std::size_t>(which - 1);
  // With three saved states, -1 restores index 2, 1 restores index 0 and -5 is held to index 0;
  // the chosen state and all after it leave the stack, while 0 and numbers past the stack change
  // nothing.
  if (which == 0 || index >= saved_.size()) return;
  state_ = saved_[index];
  saved_.resize(index);
  applyState();
}

}  // namespace tavrin::wmf
