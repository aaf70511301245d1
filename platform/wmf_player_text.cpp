// Text records of the metafile player: strings decoded by their font's character set and
// laid out by the font's widths or by the record's own spacing.

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/wmf_player.h"
#include "platform/wmf_text.h"

namespace tavrin::wmf {

namespace {

// Text alignment flags.
constexpr int kTaUpdateCp = 0x0001;
constexpr int kTaHorizontal = 0x0006;
constexpr int kTaRight = 0x0002;
constexpr int kTaCenter = 0x0006;
constexpr int kTaVertical = 0x0018;
constexpr int kTaBottom = 0x0008;
constexpr int kTaBaseline = 0x0018;

constexpr std::uint16_t kEtoOpaque = 0x0002;
constexpr std::uint16_t kEtoClipped = 0x0004;

// Glyphs drawn smaller than this many pixels show nothing; larger than this, or squeezed
// more than this much in one direction, they come from a mapping no picture means.
constexpr double kMinGlyphPixels = 0.5;
constexpr double kMaxGlyphPixels = 4096;
constexpr double kMaxGlyphSqueeze = 32;

}  // namespace

bool Player::textTransformSane(const QTransform& t) const {
  if (!std::isfinite(t.m11()) || !std::isfinite(t.m12()) || !std::isfinite(t.m21()) || !std::isfinite(t.m22()) ||
      !std::isfinite(t.dx()) || !std::isfinite(t.dy()))
    return false;
  // The largest and smallest stretch the transform gives any direction (its singular
  // values): a turned glyph under an uneven mapping is squeezed along a slanted direction,
  // which the lengths of the mapped axes alone do not show.
  const double frobenius = t.m11() * t.m11() + t.m12() * t.m12() + t.m21() * t.m21() + t.m22() * t.m22();
  const double det = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
  const double spread = std::sqrt(std::max(0.0, frobenius * frobenius - 4 * det * det));
  const double largest = std::sqrt((frobenius + spread) / 2);
  const double smallest = largest > 0 ? det / largest : 0;
  const double size = state_.font.pixelSize();
  if (!std::isfinite(largest) || smallest * size < kMinGlyphPixels || largest * size > kMaxGlyphPixels) return false;
  return largest <= smallest * kMaxGlyphSqueeze;
}

void Player::textOut(const Params& a) {
  if (!a.hasWords(1) || a.s16(0) <= 0) return;
  const auto count = static_cast<std::size_t>(a.s16(0));
  const std::size_t after = 1 + (count + 1) / 2;  // the string is padded to whole words
  if (!a.hasWords(after + 2)) return;
  drawText(a.yx(after), a.text(2, count), {});
}

void Player::extTextOut(const Params& a) {
  // y, x, count, options, the rectangle (left, top, right, bottom) when the options use it,
  // the string padded to whole words, then optionally one advance per byte.
  if (!a.hasWords(4) || a.s16(2) <= 0) return;
  const std::uint16_t options = a.u16(3);
  std::size_t offset = 8;
  QRectF rect;
  const bool withRect = options & (kEtoOpaque | kEtoClipped);
  if (withRect) {
    if (!a.hasWords(8)) return;
    rect = QRectF(a.point(4), a.point(6)).normalized();
    offset += 8;
  }
  const auto count = static_cast<std::size_t>(a.s16(2));
  if (offset + count > a.bytes()) return;
  std::vector<double> advances;
  const std::size_t dxAt = offset + ((count + 1) & ~std::size_t{1});
  if (dxAt + 2 * count <= a.bytes()) {
    advances.reserve(count);
    for (std::size_t i = 0; i < count; ++i) advances.push_back(a.s16(dxAt / 2 + i));
  }
  if ((options & kEtoOpaque) && prepare(4)) p_.fillRect(rect, state_.bkColor);
  if (withRect && (options & kEtoClipped)) {
    p_.save();
    p_.setClipRect(rect, Qt::IntersectClip);
  }
  drawText(a.yx(0), a.text(offset, count), advances);
  if (withRect && (options & kEtoClipped)) p_.restore();
}

void Player::drawText(QPointF at, const std::string& bytes, const std::vector<double>& advances) {
  const std::vector<DecodedChar> chars = DecodeChars(bytes, state_.charset);
  QString text;
  for (const auto& c : chars) text += c.text;
  const QFontMetricsF metrics(state_.font);
  // Where each character starts along the baseline, and the width of the whole string.
  std::vector<double> starts;
  double width = 0;
  if (advances.size() >= bytes.size()) {
    std::size_t byte = 0;
    for (const auto& c : chars) {
      starts.push_back(width);
      for (std::size_t k = 0; k < c.bytes; ++k) width += advances[byte++];
    }
  } else {
    width = metrics.horizontalAdvance(text);
  }
  const bool updateCp = state_.textAlign & kTaUpdateCp;
  const QPointF origin = updateCp ? state_.current : at;
  const double xSign = state_.windowExt.width() < 0 ? -1 : 1;
  if (updateCp) state_.current.rx() += xSign * width;
  if (!prepare(chars.size())) return;

  p_.save();
  p_.translate(origin);
  // Text stays upright and unmirrored whichever way the window extent points.
  p_.scale(xSign, state_.windowExt.height() < 0 ? -1 : 1);
  if (state_.escapement != 0) p_.rotate(-state_.escapement / 10.0);
  if (!textTransformSane(p_.worldTransform())) {
    p_.restore();
    return;
  }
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
  if (state_.bkMode == 2)
    p_.fillRect(QRectF(x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()), state_.bkColor);
  p_.setFont(state_.font);
  p_.setPen(state_.textColor);
  if (starts.empty()) {
    p_.drawText(QPointF(x, baseline), text);
  } else {
    for (std::size_t i = 0; i < chars.size(); ++i) p_.drawText(QPointF(x + starts[i], baseline), chars[i].text);
  }
  p_.restore();
}

}  // namespace tavrin::wmf
