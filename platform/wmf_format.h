#pragma once
// The record layout of Windows metafiles: record functions, little-endian reads and a
// bounds-checked view of one record's parameters. Shared by the metafile reader and player.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tavrin::wmf {

// Record functions.
enum : std::uint16_t {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetPolyFillMode = 0x0106,
  kRestoreDc = 0x0127,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kOffsetClipRgn = 0x0220,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kBitBlt = 0x0922,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kStretchBlt = 0x0B23,
  kDibStretchBlt = 0x0B41,
  kStretchDib = 0x0F43,
};

inline std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t U32(const unsigned char* p) { return U16(p) | (static_cast<std::uint32_t>(U16(p + 2)) << 16); }

// A COLORREF: 0x00bbggrr.
inline QColor ColorRef(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The parameters of one record; every read is checked against the record's own length and
// gives 0 (or nothing) outside it.
class Params {
 public:
  Params(const unsigned char* data, std::size_t bytes) : data_(data), bytes_(bytes) {}
  bool hasWords(std::size_t n) const { return n <= bytes_ / 2; }
  std::size_t words() const { return bytes_ / 2; }
  std::size_t bytes() const { return bytes_; }
  std::uint16_t u16(std::size_t word) const { return hasWords(word + 1) ? U16(data_ + 2 * word) : 0; }
  std::int16_t s16(std::size_t word) const { return static_cast<std::int16_t>(u16(word)); }
  std::uint32_t u32(std::size_t word) const { return hasWords(word + 2) ? U32(data_ + 2 * word) : 0; }
  unsigned char byte(std::size_t offset) const { return offset < bytes_ ? data_[offset] : 0; }
  // x at word + 1, y at word: most records keep their coordinates in that order.
  QPointF yx(std::size_t word) const { return QPointF(s16(word + 1), s16(word)); }
  QPointF point(std::size_t word) const { return QPointF(s16(word), s16(word + 1)); }  // x, y
  // Rectangle parameters as bottom, right, top, left, starting at word.
  QRectF box(std::size_t word) const {
    return QRectF(QPointF(s16(word + 3), s16(word + 2)), QPointF(s16(word + 1), s16(word))).normalized();
  }
  // The parameters from byte offset on; empty when offset lies beyond them.
  Params from(std::size_t offset) const {
    return offset <= bytes_ ? Params(data_ + offset, bytes_ - offset) : Params(data_, 0);
  }
  const unsigned char* data() const { return data_; }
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

}  // namespace tavrin::wmf
