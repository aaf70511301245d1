/*
 * Parses a Windows metafile's headers once and replays its records onto a painter on demand.
 * fromBytes keeps the whole byte string, reads the optional placeable header for the frame and
 * units per inch, checks the standard header, and notes where the first record starts. When no
 * usable frame came from that header, it scans for the first window origin and extent. play walks
 * the records from that offset and hands each one to a wmf::Player. render plays into a fresh
 * image, and MetafileView caches that image per pixel size, ratio and background.
 */
#include "platform/metafile.h"

#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/wmf_format.h"
#include "platform/wmf_player.h"

namespace tavrin {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
// The placeable header's fixed length; the standard header follows right after it.
constexpr std::size_t kPlaceableHeaderBytes = 22;
constexpr std::size_t kHeaderBytes = 18;
// A picture larger than this is not a picture this program draws.
constexpr std::uint64_t kMaxFileBytes = 16u * 1024u * 1024u;
// The clock is asked once per this many records.
constexpr std::size_t kRecordsPerClockCheck = 64;
// Each record longer than this many bytes gets a clock check of its own in play().
constexpr std::size_t kLargeRecordBytes = 4096;

}  // namespace

Metafile Metafile::fromFile(const std::string& path) {
  auto size = FileSize(path);
  // The size is checked before reading, so an oversized file is never loaded into memory; a size
  // FileSize cannot give also yields the empty picture.
  if (!size || *size > kMaxFileBytes) return {};
  try {
    return fromBytes(ReadWholeFile(path));
  } catch (const std::exception&) {
    return {};
  }
}

Metafile Metafile::fromBytes(std::string bytes) {
  using namespace wmf;
  Metafile m;
  m.bytes_ = std::move(bytes);
  const auto* d = reinterpret_cast<const unsigned char*>(m.bytes_.data());
  const std::size_t size = m.bytes_.size();
  std::size_t pos = 0;
  // The 22-byte minimum keeps the reads at offsets up to 15 inside the data.
  if (size >= kPlaceableHeaderBytes && U32(d) == kPlaceableKey) {
    // Coordinates are signed 16-bit values reinterpreted from U16, so a stored 65535 becomes -1.
    const auto left = static_cast<std::int16_t>(U16(d + 6));
    const auto top = static_cast<std::int16_t>(U16(d + 8));
    const auto right = static_cast<std::int16_t>(U16(d + 10));
    const auto bottom = static_cast<std::int16_t>(U16(d + 12));
    // Width or height may be negative: left 100 and right 40 give width -60, which naturalSize
    // turns into 60 with std::abs.
    m.frame_ = QRect(left, top, right - left, bottom - top);
    m.unitsPerInch_ = U16(d + 14);
    pos = kPlaceableHeaderBytes;
  }
  // This check comes after the placeable header, so pos already counts its 22 bytes.
  if (size < pos + kHeaderBytes) return {};
  const std::uint16_t type = U16(d + pos);
  const std::uint16_t headerWords = U16(d + pos + 2);
  // The header length field counts 16-bit words, so it must equal 9.
  if ((type != 1 && type != 2) || headerWords != kHeaderBytes / 2) return {};
  m.firstRecord_ = pos + kHeaderBytes;
  // From here on the picture is valid even if no frame is found; frame_ then stays empty.
  m.valid_ = true;
  if (m.frame_.width() == 0 || m.frame_.height() == 0) {
    // No placeable header: the first window origin and extent make the frame.
    QPoint org;
    for (std::size_t at = m.firstRecord_; at + 6 <= size;) {
      const std::uint32_t words = U32(d + at);
      // words counts 16-bit words and includes the 6-byte record header. With 20 bytes left, at
      // most 10 words fit.
      if (words < 3 || words > (size - at) / 2) break;
      const std::uint16_t function = U16(d + at + 4);
      if (function == kEof) break;
      // Five words are needed so that both parameter words, at +6 and +8, lie inside the record.
      if (words >= 5 && (function == kSetWindowOrg || function == kSetWindowExt)) {
        // Parameters are stored y first: +8 gives x (or width) and +6 gives y (or height).
        QPoint v(static_cast<std::int16_t>(U16(d + at + 8)), static_cast<std::int16_t>(U16(d + at + 6)));
        if (function == kSetWindowOrg) org = v;
        else {
          // An extent met before any origin uses origin (0,0); the scan stops at the first extent.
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
  // A 2880-unit frame at 1440 units per inch gives 2880*96/1440 = 192 pixels.
  if (unitsPerInch_ > 0) s = QSize(s.width() * 96 / unitsPerInch_, s.height() * 96 / unitsPerInch_);
  return s;
}

void Metafile::play(QPainter& painter, const QRectF& target, const MetafileLimits& limits) const {
  using namespace wmf;
  // A target with zero, negative or non-finite size draws nothing.
  if (!valid_ || !target.isValid() || !std::isfinite(target.width()) || !std::isfinite(target.height())) return;
  const SteadyClock steady;
  const Clock& clock = limits.clock != nullptr ? *limits.clock : steady;
  const std::int64_t start = clock.nowMs();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  {
    // The inner block destroys the player before painter.restore() runs.
    Player player(painter, target, frame_, limits);
    const auto* d = reinterpret_cast<const unsigned char*>(bytes_.data());
    const std::size_t size = bytes_.size();
    std::size_t count = 0;
    for (std::size_t at = firstRecord_; at + 6 <= size;) {
      const std::uint32_t words = U32(d + at);
      // A record shorter than its own header, or longer than what is left, ends the picture.
      if (words < 3 || words > (size - at) / 2) break;
      const std::uint16_t function = U16(d + at + 4);
      if (function == kEof) break;
      const std::size_t length = static_cast<std::size_t>(words) * 2;
      // A false result from the player ends the picture at that record.
      if (!player.record(function, Params(d + at + 6, length - 6))) break;
      // Large records (bitmaps, long point lists) may each take a while: the clock is asked
      // after every one of them.
      const bool check = ++count % kRecordsPerClockCheck == 0 || length > kLargeRecordBytes;
      if (check && clock.nowMs() - start > limits.timeBudgetMs) break;
      at += length;
    }
  }
  painter.restore();
}

QImage Metafile::render(QSize size, QColor background, const MetafileLimits& limits) const {
  if (!valid_ || size.isEmpty()) return {};
  // RGB32 has no alpha, so the background fill is opaque. An image too large to allocate comes
  // back null and gives a null result.
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(background);
  QPainter painter(&image);
  play(painter, QRectF(QPointF(0, 0), QSizeF(size)), limits);
  return image;
}

MetafileView::MetafileView(QWidget* parent) : QWidget(parent) {}

void MetafileView::setFile(const std::string& path) {
  path_ = path;
  picture_ = Metafile::fromFile(path);
  // Dropping the cache forces a new play even when the widget's size has not changed.
  cache_ = QImage();
  update();
}

void MetafileView::clear() {
  path_.clear();
  picture_ = Metafile();
  cache_ = QImage();
  update();
}

void MetafileView::paintEvent(QPaintEvent*) {
  if (picture_.isNull() || rect().isEmpty()) return;
  // Played once per size and pixel ratio; repaints draw the image.
  const qreal ratio = devicePixelRatioF();
  // A 200x100 widget at ratio 1.5 needs a 300x150 image; giving it that ratio makes it cover
  // 200x100 logical pixels.
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const QColor background = palette().color(backgroundRole());
  // A change of palette background also forces a new play, because the background is baked into
  // the image.
  if (cache_.size() != pixels || cache_.devicePixelRatio() != ratio ||
      cacheBackground_ != background) {
    cache_ = picture_.render(pixels, background);
    cache_.setDevicePixelRatio(ratio);
    cacheBackground_ = background;
    ++plays_;
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), cache_);
}

}  // namespace tavrin
