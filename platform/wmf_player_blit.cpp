// Bitmap and brush records of the metafile player: blits with their raster operations,
// pattern fills, and solid, hatched and pattern brushes.

#include <cmath>

#include "platform/wmf_bitmap.h"
#include "platform/wmf_player.h"

namespace tavrin::wmf {

namespace {

// The operation byte of a ternary raster operation (bits 16..23).
enum Rop : std::uint8_t {
  kBlackness = 0x00,
  kNotSrcErase = 0x11,
  kNotSrcCopy = 0x33,
  kSrcErase = 0x44,
  kDstInvert = 0x55,
  kPatInvert = 0x5A,
  kSrcInvert = 0x66,
  kSrcAnd = 0x88,
  kDestination = 0xAA,
  kMergePaint = 0xBB,
  kMergeCopy = 0xC0,
  kSrcCopy = 0xCC,
  kSrcPaint = 0xEE,
  kPatCopy = 0xF0,
  kWhiteness = 0xFF,
};

std::uint8_t RopCode(std::uint32_t rop) { return static_cast<std::uint8_t>((rop >> 16) & 0xFF); }

// The raster operations that combine source and destination, as Qt's composition modes.
bool SourceMode(std::uint8_t code, QPainter::CompositionMode& mode) {
  switch (code) {
    case kSrcCopy:
    case kNotSrcCopy:
    case kMergeCopy: mode = QPainter::CompositionMode_SourceOver; return true;
    case kSrcPaint: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case kSrcAnd: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case kSrcInvert: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case kSrcErase: mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case kNotSrcErase: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case kMergePaint: mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
  }
}

// A device-independent bitmap's height as stored (negative: rows from the top), 0 if unknown.
qint64 StoredHeight(const Params& dib) {
  const std::uint32_t size = dib.u32(0);
  if (size == 12) return dib.u16(3);
  return size >= 40 ? static_cast<std::int32_t>(dib.u32(4)) : 0;
}

}  // namespace

void Player::blit(std::uint16_t function, const Params& a) {
  const std::uint32_t rop = a.u32(0);
  if (function == kPatBlt) {
    // Height, width, y, x.
    if (a.hasWords(6)) fillByRop(QRectF(a.s16(5), a.s16(4), a.s16(3), a.s16(2)), rop);
    return;
  }
  // The forms without a bitmap hold exactly the parameters the function's high byte counts;
  // they carry a reserved word before the destination and fill it by the operation alone.
  const bool noBitmap = a.words() == static_cast<std::size_t>(function >> 8) && function != kStretchDib;
  const bool stretch = function == kStretchBlt || function == kDibStretchBlt || function == kStretchDib;
  std::size_t w = function == kStretchDib ? 3 : 2;  // first word after the operation (and usage)
  QRectF source, dest;
  if (stretch) {
    source = QRectF(a.s16(w + 3), a.s16(w + 2), a.s16(w + 1), a.s16(w));
    w += 4 + (noBitmap ? 1 : 0);
    dest = QRectF(a.s16(w + 3), a.s16(w + 2), a.s16(w + 1), a.s16(w));
    w += 4;
  } else {
    const QPointF origin(a.s16(w + 1), a.s16(w));
    w += 2 + (noBitmap ? 1 : 0);
    dest = QRectF(a.s16(w + 3), a.s16(w + 2), a.s16(w + 1), a.s16(w));
    source = QRectF(origin, QSizeF(std::abs(dest.width()), std::abs(dest.height())));
    w += 4;
  }
  if (noBitmap) {
    fillByRop(dest, rop);
    return;
  }
  if (!a.hasWords(w)) return;
  const Params bits = a.from(2 * w);
  const bool dibForm = function == kDibBitBlt || function == kDibStretchBlt || function == kStretchDib;
  QImage image;
  if (dibForm || LooksLikeDib(bits)) {
    const bool paletteIndices = function == kStretchDib && a.u16(2) == 1;
    image = DecodeDib(bits, paletteIndices);
    // The source rectangle of a bitmap stored bottom-up counts its rows from the bottom.
    if (function == kStretchDib && StoredHeight(bits) > 0)
      source.moveTop(image.height() - source.top() - source.height());
  } else {
    image = DecodeBitmap16(bits, state_.textColor, state_.bkColor);
  }
  if (!image.isNull()) drawBitmap(dest, image, source, rop);
}

void Player::fillByRop(const QRectF& rect, std::uint32_t rop) {
  if (!prepare(4)) return;
  p_.save();
  p_.setPen(Qt::NoPen);
  switch (RopCode(rop)) {
    case kPatCopy: break;
    case kPatInvert: p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case kDstInvert:
      p_.setCompositionMode(QPainter::RasterOp_NotDestination);
      p_.setBrush(Qt::black);
      break;
    case kBlackness: p_.setBrush(Qt::black); break;
    case kWhiteness: p_.setBrush(Qt::white); break;
    default: p_.restore(); return;  // operations on a source that is not there
  }
  p_.drawRect(rect.normalized());
  p_.restore();
}

void Player::drawBitmap(const QRectF& dest, QImage image, const QRectF& source, std::uint32_t rop) {
  const std::uint8_t code = RopCode(rop);
  QPainter::CompositionMode mode;
  if (!SourceMode(code, mode)) {
    if (code != kDestination) fillByRop(dest, rop);
    return;
  }
  const QRectF from = source.intersected(QRectF(image.rect()));
  if (from.isEmpty() || dest.width() == 0 || dest.height() == 0 || !prepare(16)) return;
  if (code == kNotSrcCopy) image.invertPixels();
  // A negative destination width or height mirrors the bitmap.
  image = image.copy(from.toAlignedRect()).mirrored(dest.width() < 0, dest.height() < 0);
  p_.save();
  p_.setCompositionMode(mode);
  p_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p_.drawImage(dest.normalized(), image);
  p_.restore();
}

void Player::createBrush(const Params& a) {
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

void Player::createPatternBrush(std::uint16_t function, const Params& a) {
  Object o;
  o.kind = Object::Brush;
  QImage pattern;
  if (function == kDibCreatePatternBrush) {
    // Style, colour usage, then the bitmap (the old form when the style says so).
    const Params bits = a.from(4);
    pattern = a.u16(0) == 3 && !LooksLikeDib(bits) ? DecodeBitmap16(bits, state_.textColor, state_.bkColor)
                                                   : DecodeDib(bits, a.u16(1) == 1);
  } else if (a.hasWords(16)) {
    // The old bitmap's header, 18 reserved bytes, then its rows.
    std::string joined = a.text(0, 14) + a.text(32, a.bytes() - 32);
    pattern = DecodeBitmap16(Params(reinterpret_cast<const unsigned char*>(joined.data()), joined.size()),
                             state_.textColor, state_.bkColor);
  }
  o.brush = pattern.isNull() ? QBrush(QColor(Qt::gray)) : QBrush(pattern);
  addObject(o);
}

}  // namespace tavrin::wmf
