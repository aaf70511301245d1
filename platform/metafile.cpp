#include "platform/metafile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/cp932.h"
#include "platform/data_files.h"

namespace tavrin {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr std::size_t kHeaderBytes = 18;
// A picture larger than this is not a picture this program draws.
constexpr std::uint64_t kMaxFileBytes = 16u * 1024u * 1024u;
constexpr std::size_t kMaxObjects = 4096;
constexpr std::size_t kMaxSavedStates = 64;

// Record functions.
enum : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kCreateRegion = 0x06FF,
  kExtTextOut = 0x0A32,
};

// Text alignment flags.
constexpr int kTaUpdateCp = 0x0001;
constexpr int kTaHorizontal = 0x0006;
constexpr int kTaRight = 0x0002;
constexpr int kTaCenter = 0x0006;
constexpr int kTaVertical = 0x0018;
constexpr int kTaBottom = 0x0008;
constexpr int kTaBaseline = 0x0018;
constexpr int kBkOpaque = 2;

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) { return U16(p) | (static_cast<std::uint32_t>(U16(p + 2)) << 16); }

// The parameters of one record; every read is checked against the record's own length.
class Params {
 public:
  Params(const unsigned char* data, std::size_t bytes) : data_(data), bytes_(bytes) {}
  bool hasWords(std::size_t n) const { return n <= bytes_ / 2; }
  std::size_t bytes() const { return bytes_; }
  std::uint16_t u16(std::size_t word) const { return hasWords(word + 1) ? U16(data_ + 2 * word) : 0; }
  std::int16_t s16(std::size_t word) const { return static_cast<std::int16_t>(u16(word)); }
  std::uint32_t u32(std::size_t word) const { return hasWords(word + 2) ? U32(data_ + 2 * word) : 0; }
  QPointF point(std::size_t word) const { return QPointF(s16(word), s16(word + 1)); }  // x, y
  // count bytes from byte offset; empty when they do not fit.
  std::string text(std::size_t offset, std::size_t count) const {
    if (offset > bytes_ || count > bytes_ - offset) return {};
    return std::string(reinterpret_cast<const char*>(data_ + offset), count);
  }
  // The bytes from offset up to the first NUL, at most max of them.
  std::string cString(std::size_t offset, std::size_t max) const {
    std::string s;
    for (std::size_t i = offset; i < bytes_ && s.size() < max && data_[i] != 0; ++i) s += static_cast<char>(data_[i]);
    return s;
  }

 private:
  const unsigned char* data_;
  std::size_t bytes_;
};

QColor ColorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

struct Object {
  enum Kind { Free, Pen, Brush, Font, Other } kind = Free;
  QPen pen;
  QBrush brush;
  QFont font;
  int escapement = 0;
};

struct DcState {
  QPen pen{QColor(Qt::black), 0};
  QBrush brush{QColor(Qt::white)};
  QFont font;
  int escapement = 0;
  QColor textColor{Qt::black};
  QColor bkColor{Qt::white};
  int bkMode = kBkOpaque;
  int textAlign = 0;
  Qt::FillRule fillRule = Qt::OddEvenFill;
  QPointF windowOrg;
  QSizeF windowExt;
  QPointF current;
};

class Player {
 public:
  Player(QPainter& painter, const QRectF& target, const QRect& frame) : p_(painter), target_(target) {
    base_ = p_.worldTransform();
    state_.font.setPixelSize(12);
    if (frame.width() != 0 && frame.height() != 0) {
      state_.windowOrg = frame.topLeft();
      state_.windowExt = frame.size();
    } else {
      state_.windowExt = target.size();
    }
    applyState();
  }

  void record(std::uint16_t function, const Params& a) {
    switch (function) {
      case kSetWindowOrg:
        if (!a.hasWords(2)) return;
        state_.windowOrg = QPointF(a.s16(1), a.s16(0));
        applyWindow();
        return;
      case kSetWindowExt:
        if (!a.hasWords(2) || a.s16(0) == 0 || a.s16(1) == 0) return;
        state_.windowExt = QSizeF(a.s16(1), a.s16(0));
        applyWindow();
        return;
      case kSetBkMode:
        if (a.hasWords(1)) state_.bkMode = a.u16(0);
        applyBackground();
        return;
      case kSetBkColor:
        if (a.hasWords(2)) state_.bkColor = ColorRef(a.u32(0));
        applyBackground();
        return;
      case kSetTextColor:
        if (a.hasWords(2)) state_.textColor = ColorRef(a.u32(0));
        return;
      case kSetTextAlign:
        if (a.hasWords(1)) state_.textAlign = a.u16(0);
        return;
      case kSetPolyFillMode:
        if (a.hasWords(1)) state_.fillRule = a.u16(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        return;
      case kCreatePenIndirect: return createPen(a);
      case kCreateBrushIndirect: return createBrush(a);
      case kCreateFontIndirect: return createFont(a);
      case kDibCreatePatternBrush:
      case kCreatePatternBrush: {
        // The pattern itself is not drawn: a mid grey stands in for it.
        Object o;
        o.kind = Object::Brush;
        o.brush = QBrush(QColor(Qt::gray));
        addObject(o);
        return;
      }
      case kCreatePalette:
      case kCreateRegion: {
        Object o;
        o.kind = Object::Other;
        addObject(o);
        return;
      }
      case kSelectObject: return selectObject(a);
      case kDeleteObject:
        if (a.hasWords(1) && a.u16(0) < objects_.size()) objects_[a.u16(0)] = Object{};
        return;
      case kSaveDc:
        if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
        return;
      case kRestoreDc: return restoreDc(a);
      case kMoveTo:
        if (a.hasWords(2)) state_.current = QPointF(a.s16(1), a.s16(0));
        return;
      case kLineTo: {
        if (!a.hasWords(2)) return;
        QPointF to(a.s16(1), a.s16(0));
        p_.drawLine(state_.current, to);
        state_.current = to;
        return;
      }
      case kPolyline:
      case kPolygon: {
        QPolygonF points;
        if (!readPoints(a, 0, points)) return;
        if (function == kPolyline) p_.drawPolyline(points);
        else p_.drawPolygon(points, state_.fillRule);
        return;
      }
      case kPolyPolygon: return polyPolygon(a);
      case kRectangle:
        if (a.hasWords(4)) p_.drawRect(box(a, 0));
        return;
      case kEllipse:
        if (a.hasWords(4)) p_.drawEllipse(box(a, 0));
        return;
      case kRoundRect:
        if (a.hasWords(6)) p_.drawRoundedRect(box(a, 2), std::abs(a.s16(1)) / 2.0, std::abs(a.s16(0)) / 2.0);
        return;
      case kTextOut: {
        if (!a.hasWords(1) || a.s16(0) <= 0) return;
        const std::size_t count = static_cast<std::size_t>(a.s16(0));
        const std::size_t after = 1 + (count + 1) / 2;  // the string is padded to whole words
        if (!a.hasWords(after + 2)) return;
        drawText(QPointF(a.s16(after + 1), a.s16(after)), a.text(2, count));
        return;
      }
      case kExtTextOut: return extTextOut(a);
      default: return;  // not drawn by this player
    }
  }

 private:
  // Rectangle parameters come as bottom, right, top, left.
  static QRectF box(const Params& a, std::size_t word) {
    QPointF topLeft(a.s16(word + 3), a.s16(word + 2));
    QPointF bottomRight(a.s16(word + 1), a.s16(word));
    return QRectF(topLeft, bottomRight).normalized();
  }

  // count (at word) followed by count x, y pairs.
  static bool readPoints(const Params& a, std::size_t word, QPolygonF& points) {
    if (!a.hasWords(word + 1) || a.s16(word) <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(a.s16(word));
    if (!a.hasWords(word + 1 + 2 * count)) return false;
    points.reserve(static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) points << a.point(word + 1 + 2 * i);
    return true;
  }

  void polyPolygon(const Params& a) {
    if (!a.hasWords(1)) return;
    const std::size_t polygons = a.u16(0);
    if (polygons == 0 || !a.hasWords(1 + polygons)) return;
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons; ++i) total += a.u16(1 + i);
    std::size_t word = 1 + polygons;
    if (!a.hasWords(word + 2 * total)) return;
    QPainterPath path;
    path.setFillRule(state_.fillRule);
    for (std::size_t i = 0; i < polygons; ++i) {
      QPolygonF points;
      for (std::size_t k = 0; k < a.u16(1 + i); ++k, word += 2) points << a.point(word);
      if (points.isEmpty()) continue;
      path.addPolygon(points);
      path.closeSubpath();
    }
    p_.drawPath(path);
  }

  void extTextOut(const Params& a) {
    if (!a.hasWords(4) || a.s16(2) <= 0) return;
    const std::uint16_t options = a.u16(3);
    std::size_t offset = 8;
    constexpr std::uint16_t kOpaque = 0x0002, kClipped = 0x0004;
    if (options & (kOpaque | kClipped)) {
      if (!a.hasWords(8)) return;
      if (options & kOpaque) {
        QPointF topLeft(a.s16(4), a.s16(5));
        QPointF bottomRight(a.s16(6), a.s16(7));
        p_.fillRect(QRectF(topLeft, bottomRight).normalized(), state_.bkColor);
      }
      offset += 8;
    }
    const std::size_t count = static_cast<std::size_t>(a.s16(2));
    if (offset + count > a.bytes()) return;
    drawText(QPointF(a.s16(1), a.s16(0)), a.text(offset, count));
  }

  void drawText(QPointF at, const std::string& bytes) {
    const QString text = FromCp932(bytes);
    const QFontMetricsF metrics(state_.font);
    const double width = metrics.horizontalAdvance(text);
    const QPointF origin = (state_.textAlign & kTaUpdateCp) ? state_.current : at;
    p_.save();
    p_.translate(origin);
    // Text stays upright and unmirrored whichever way the window extent points.
    p_.scale(state_.windowExt.width() < 0 ? -1 : 1, state_.windowExt.height() < 0 ? -1 : 1);
    if (state_.escapement != 0) p_.rotate(-state_.escapement / 10.0);
    double x = 0;
    switch (state_.textAlign & kTaHorizontal) {
      case kTaRight: x = -width; break;
      case kTaCenter: x = -width / 2; break;
      default: break;
    }
    double baseline = metrics.ascent();
    switch (state_.textAlign & kTaVertical) {
      case kTaBottom: baseline = -metrics.descent(); break;
      case kTaBaseline: baseline = 0; break;
      default: break;
    }
    if (state_.bkMode == kBkOpaque)
      p_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()), state_.bkColor);
    p_.setFont(state_.font);
    p_.setPen(state_.textColor);
    p_.drawText(QPointF(x, baseline), text);
    p_.restore();
    if (state_.textAlign & kTaUpdateCp) state_.current.rx() += width;
  }

  void createPen(const Params& a) {
    if (!a.hasWords(5)) return;
    const std::uint16_t style = a.u16(0);
    Object o;
    o.kind = Object::Pen;
    o.pen = QPen(ColorRef(a.u32(3)));
    static const Qt::PenStyle styles[] = {Qt::SolidLine,      Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine, Qt::NoPen,    Qt::SolidLine};
    const int base = style & 0x0F;
    o.pen.setStyle(base < 7 ? styles[base] : Qt::SolidLine);
    o.pen.setWidthF(std::abs(a.s16(1)));  // 0: one device pixel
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

  void createBrush(const Params& a) {
    if (!a.hasWords(3)) return;
    Object o;
    o.kind = Object::Brush;
    const QColor color = ColorRef(a.u32(1));
    switch (a.u16(0)) {
      case 1: o.brush = QBrush(Qt::NoBrush); break;
      case 2: {
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        const std::uint16_t h = a.u16(3);
        o.brush = QBrush(color, h < 6 ? hatches[h] : Qt::SolidPattern);
        break;
      }
      default: o.brush = QBrush(color); break;
    }
    addObject(o);
  }

  void createFont(const Params& a) {
    if (!a.hasWords(9)) return;
    Object o;
    o.kind = Object::Font;
    const int height = a.s16(0);
    // A negative height is the character height, a positive one the cell height.
    int pixels = height < 0 ? -height : static_cast<int>(height * 0.8 + 0.5);
    o.font.setPixelSize(std::max(1, pixels == 0 ? 12 : pixels));
    o.escapement = a.s16(2);
    const int weight = a.s16(4);
    if (weight > 0) o.font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    const std::string flags = a.text(10, 3);
    if (flags.size() == 3) {
      o.font.setItalic(flags[0] != 0);
      o.font.setUnderline(flags[1] != 0);
      o.font.setStrikeOut(flags[2] != 0);
    }
    const std::string face = a.cString(18, 32);
    if (!face.empty()) o.font.setFamily(FromCp932(face));
    addObject(o);
  }

  void addObject(const Object& o) {
    for (auto& slot : objects_) {
      if (slot.kind == Object::Free) {
        slot = o;
        return;
      }
    }
    if (objects_.size() < kMaxObjects) objects_.push_back(o);
  }

  void selectObject(const Params& a) {
    if (!a.hasWords(1) || a.u16(0) >= objects_.size()) return;
    const Object& o = objects_[a.u16(0)];
    switch (o.kind) {
      case Object::Pen: state_.pen = o.pen; break;
      case Object::Brush: state_.brush = o.brush; break;
      case Object::Font:
        state_.font = o.font;
        state_.escapement = o.escapement;
        break;
      default: return;
    }
    applyState();
  }

  void restoreDc(const Params& a) {
    if (!a.hasWords(1) || saved_.empty()) return;
    const int which = a.s16(0);
    // Negative: relative to the latest saved state (-1 is the latest); positive: absolute.
    std::size_t index = which < 0 ? saved_.size() - std::min<std::size_t>(saved_.size(), -which)
                                  : static_cast<std::size_t>(which - 1);
    if (which == 0 || index >= saved_.size()) return;
    state_ = saved_[index];
    saved_.resize(index);
    applyState();
  }

  void applyWindow() {
    const QSizeF ext = state_.windowExt;
    QTransform m;
    m.translate(target_.x(), target_.y());
    m.scale(target_.width() / ext.width(), target_.height() / ext.height());
    m.translate(-state_.windowOrg.x(), -state_.windowOrg.y());
    p_.setWorldTransform(m * base_);
  }

  void applyBackground() {
    p_.setBackground(state_.bkColor);
    p_.setBackgroundMode(state_.bkMode == kBkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
  }

  void applyState() {
    applyWindow();
    applyBackground();
    p_.setPen(state_.pen);
    p_.setBrush(state_.brush);
    p_.setFont(state_.font);
  }

  QPainter& p_;
  QRectF target_;
  QTransform base_;
  DcState state_;
  std::vector<DcState> saved_;
  std::vector<Object> objects_;
};

}  // namespace

Metafile Metafile::fromFile(const std::string& path) {
  auto size = FileSize(path);
  if (!size || *size > kMaxFileBytes) return {};
  try {
    return fromBytes(ReadWholeFile(path));
  } catch (const std::exception&) {
    return {};
  }
}

Metafile Metafile::fromBytes(std::string bytes) {
  Metafile m;
  m.bytes_ = std::move(bytes);
  const auto* d = reinterpret_cast<const unsigned char*>(m.bytes_.data());
  const std::size_t size = m.bytes_.size();
  std::size_t pos = 0;
  if (size >= kPlaceableHeaderBytes && U32(d) == kPlaceableKey) {
    const auto left = static_cast<std::int16_t>(U16(d + 6));
    const auto top = static_cast<std::int16_t>(U16(d + 8));
    const auto right = static_cast<std::int16_t>(U16(d + 10));
    const auto bottom = static_cast<std::int16_t>(U16(d + 12));
    m.frame_ = QRect(left, top, right - left, bottom - top);
    m.unitsPerInch_ = U16(d + 14);
    pos = kPlaceableHeaderBytes;
  }
  if (size < pos + kHeaderBytes) return {};
  const std::uint16_t type = U16(d + pos);
  const std::uint16_t headerWords = U16(d + pos + 2);
  if ((type != 1 && type != 2) || headerWords != kHeaderBytes / 2) return {};
  m.firstRecord_ = pos + kHeaderBytes;
  m.valid_ = true;
  if (m.frame_.width() == 0 || m.frame_.height() == 0) {
    // No placeable header: the first window origin and extent make the frame.
    QPoint org;
    for (std::size_t at = m.firstRecord_; at + 6 <= size;) {
      const std::uint32_t words = U32(d + at);
      if (words < 3 || words > (size - at) / 2) break;
      const std::uint16_t function = U16(d + at + 4);
      if (function == kEof) break;
      if (words >= 5 && (function == kSetWindowOrg || function == kSetWindowExt)) {
        QPoint v(static_cast<std::int16_t>(U16(d + at + 8)), static_cast<std::int16_t>(U16(d + at + 6)));
        if (function == kSetWindowOrg) org = v;
        else {
          m.frame_ = QRect(org, QSize(v.x(), v.y()));
          break;
        }
      }
      at += static_cast<std::size_t>(words) * 2;
    }
  }
  return m;
}

QSize Metafile::naturalSize() const {
  QSize s(std::abs(frame_.width()), std::abs(frame_.height()));
  if (unitsPerInch_ > 0) s = QSize(s.width() * 96 / unitsPerInch_, s.height() * 96 / unitsPerInch_);
  return s;
}

void Metafile::play(QPainter& painter, const QRectF& target) const {
  if (!valid_ || target.isEmpty()) return;
  painter.save();
  painter.setClipRect(target, Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  {
    Player player(painter, target, frame_);
    const auto* d = reinterpret_cast<const unsigned char*>(bytes_.data());
    const std::size_t size = bytes_.size();
    for (std::size_t at = firstRecord_; at + 6 <= size;) {
      const std::uint32_t words = U32(d + at);
      // A record shorter than its own header, or longer than what is left, ends the picture.
      if (words < 3 || words > (size - at) / 2) break;
      const std::uint16_t function = U16(d + at + 4);
      if (function == kEof) break;
      const std::size_t length = static_cast<std::size_t>(words) * 2;
      player.record(function, Params(d + at + 6, length - 6));
      at += length;
    }
  }
  painter.restore();
}

MetafileView::MetafileView(QWidget* parent) : QWidget(parent) {}

void MetafileView::setFile(const std::string& path) {
  path_ = path;
  picture_ = Metafile::fromFile(path);
  update();
}

void MetafileView::clear() {
  path_.clear();
  picture_ = Metafile();
  update();
}

void MetafileView::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  picture_.play(painter, QRectF(rect()));
}

}  // namespace tavrin
