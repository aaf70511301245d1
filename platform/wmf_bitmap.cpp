/*
 * Decodes bitmaps kept in metafile records into ARGB32 QImages. ReadHeader reads either header
 * form of a device-independent bitmap into a Header, checking compression, bit depth and pixel
 * count; DecodeDib then builds the colour table and either expands run-length data through
 * DecodeRle into palette indices or reads padded uncompressed rows, turning masked 16 and 32-bit
 * pixels into colours through FromMasks. DecodeBitmap16 reads the older device-dependent form on
 * its own.
 */
#include "platform/wmf_bitmap.h"

#include <array>
#include <vector>

namespace tavrin::wmf {

namespace {

// Values of the header's compression field; anything above kBitFields is rejected.
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// tableOffset is the byte where the colour table starts and entryBytes the size of one entry;
// masks start as five bits per channel for 16-bit pixels.
struct Header {
  qint64 width = 0;
  qint64 height = 0;  // negative: rows from the top
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::size_t tableEntries = 0;
  std::size_t entryBytes = 4;
  std::size_t tableOffset = 0;
  std::array<std::uint32_t, 3> masks{0x7C00, 0x03E0, 0x001F};
};

bool ReadHeader(const Params& p, Header& h) {
  const std::uint32_t size = p.u32(0);
  // A 12-byte header holds 16-bit width, height and bit count with three-byte table entries; a 40
  // to 256-byte header holds signed 32-bit width and height, the compression and four-byte
  // entries.
  if (size == 12) {
    h.width = p.u16(2);
    h.height = p.u16(3);
    h.bits = p.u16(5);
    h.entryBytes = 3;
  } else if (size >= 40 && size <= 256) {
    h.width = static_cast<std::int32_t>(p.u32(2));
    h.height = static_cast<std::int32_t>(p.u32(4));
    h.bits = p.u16(7);
    h.compression = p.u32(8);
  } else {
    return false;
  }
  // The whole declared header must lie inside the record before anything after it is trusted.
  if (!p.hasWords(size / 2)) return false;
  h.tableOffset = size;
  if (h.bits == 32) h.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
  if (h.compression == kBitFields) {
    if (h.bits != 16 && h.bits != 32) return false;
    const std::size_t at = size >= 52 ? 40 : size;  // inside a larger header, else after it
    if (!p.hasWords((at + 12) / 2)) return false;
    for (std::size_t i = 0; i < 3; ++i) h.masks[i] = p.u32((at + 4 * i) / 2);
    // Masks following a header shorter than 52 bytes push the colour table 12 bytes further.
    if (size < 52) h.tableOffset += 12;
  }
  // INT32_MIN is refused because its negation, later the row count, does not fit in an int.
  if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return false;
  // The product is taken in 64 bits, so 65536 x 65536 pixels is refused before any allocation.
  if (h.width * (h.height < 0 ? -h.height : h.height) > kMaxBitmapPixels) return false;
  if (h.compression == kRle8 && h.bits != 8) return false;
  if (h.compression == kRle4 && h.bits != 4) return false;
  if (h.compression > kBitFields) return false;
  switch (h.bits) {
    case 1:
    case 4:
    case 8: {
      // The colours-used field at byte 32; 0 or a count above 2^bits means a full table, so 8 bits
      // with 0 or 300 gives 256 entries.
      const std::size_t used = size >= 40 ? p.u32(16) : 0;
      const std::size_t full = std::size_t{1} << h.bits;
      h.tableEntries = used == 0 || used > full ? full : used;
      break;
    }
    case 16:
    case 24:
    case 32: break;
    default: return false;
  }
  return true;
}

// The position of a mask's lowest bit and its width, to widen a field to 8 bits.
QRgb FromMasks(std::uint32_t v, const std::array<std::uint32_t, 3>& masks) {
  int c[3];
  for (int i = 0; i < 3; ++i) {
    std::uint32_t m = masks[static_cast<std::size_t>(i)];
    if (m == 0) {
      c[i] = 0;
      continue;
    }
    int shift = 0;
    while (!(m & 1u)) m >>= 1, ++shift;
    int width = 0;
    while (m & 1u) m >>= 1, ++width;
    const std::uint32_t field = (v >> shift) & ((1u << width) - 1u);
    // Fields of 8 bits or more keep their top 8 bits; narrower ones are scaled, so a 5-bit field
    // of 16 gives 16 * 255 / 31 = 131 and 31 gives 255.
    c[i] = width >= 8 ? static_cast<int>(field >> (width - 8)) : static_cast<int>(field * 255 / ((1u << width) - 1u));
  }
  return qRgb(c[0], c[1], c[2]);
}

// Run-length encoded rows into palette indices (bottom-up); false when the data runs out.
bool DecodeRle(const Params& p, std::size_t at, const Header& h, std::vector<std::uint8_t>& out) {
  // Only bottom-up bitmaps reach here, so h.height is positive.
  const auto w = static_cast<std::size_t>(h.width), rows = static_cast<std::size_t>(h.height);
  out.assign(w * rows, 0);
  std::size_t x = 0, y = 0;
  const bool four = h.compression == kRle4;
  auto put = [&](std::uint8_t index) {
    // Pixels outside the bitmap advance x but are not stored, so an overlong run cannot write past
    // out.
    if (x < w && y < rows) out[y * w + x] = index;
    ++x;
  };
  // Each step needs a count and a value byte; data ending early leaves the remaining pixels at
  // index 0.
  while (at + 1 < p.bytes()) {
    const std::uint8_t count = p.byte(at), value = p.byte(at + 1);
    at += 2;
    if (count > 0) {
      // In 4-bit mode a run alternates the value's high and low nibbles: count 3 with 0x12 gives
      // 1, 2, 1.
      for (std::size_t i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (at + 1 >= p.bytes()) return false;
      x += p.byte(at);
      y += p.byte(at + 1);
      at += 2;
    } else {  // a literal run of value pixels, padded to whole words
      const std::size_t bytes = four ? (value + 1u) / 2u : value;
      if (at + bytes > p.bytes()) return false;
      for (std::size_t i = 0; i < value; ++i) {
        const std::uint8_t b = p.byte(at + (four ? i / 2 : i));
        put(four ? (i % 2 ? b & 0x0F : b >> 4) : b);
      }
      // Literal bytes are rounded up to an even count: an 8-bit run of 3 skips 4 bytes, and a
      // 4-bit run of 5 pixels uses 3 bytes and skips 4.
      at += (bytes + 1) & ~std::size_t{1};
    }
    // Decoding stops once every row is reached, even without an end-of-bitmap mark.
    if (y >= rows) return true;
  }
  return true;
}

}  // namespace

bool LooksLikeDib(const Params& p) {
  const std::uint32_t size = p.u32(0);
  // Only these header sizes count as a bitmap here, while ReadHeader accepts any size from 40 to
  // 256.
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 || size == 124;
}

QImage DecodeDib(const Params& p, bool paletteIndices) {
  Header h;
  if (!ReadHeader(p, h)) return {};
  std::vector<QRgb> table(h.tableEntries, qRgb(0, 0, 0));
  // With paletteIndices each entry is two bytes and its low byte becomes the grey level.
  const std::size_t entryBytes = paletteIndices ? 2 : h.entryBytes;
  const std::size_t bitsAt = h.tableOffset + h.tableEntries * entryBytes;
  // The colour table must fit; bitsAt is then where the pixels begin.
  if (bitsAt > p.bytes()) return {};
  for (std::size_t i = 0; i < h.tableEntries; ++i) {
    const std::size_t e = h.tableOffset + i * entryBytes;
    if (paletteIndices) {
      const int grey = p.byte(e) & 0xFF;
      table[i] = qRgb(grey, grey, grey);
    } else {
      table[i] = qRgb(p.byte(e + 2), p.byte(e + 1), p.byte(e));
    }
  }
  const auto w = static_cast<int>(h.width);
  const bool topDown = h.height < 0;
  const auto rows = static_cast<int>(topDown ? -h.height : h.height);
  QImage image(w, rows, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  // Indices beyond the table, as with a short colours-used count, draw black.
  auto tableColor = [&](std::size_t index) { return index < table.size() ? table[index] : qRgb(0, 0, 0); };
  if (h.compression == kRle4 || h.compression == kRle8) {
    if (topDown) return {};
    std::vector<std::uint8_t> indices;
    if (!DecodeRle(p, bitsAt, h, indices)) return {};
    for (int y = 0; y < rows; ++y) {
      // Index row 0 is the bottom row, so it goes to the image's last scan line.
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(rows - 1 - y));
      for (int x = 0; x < w; ++x) line[x] = tableColor(indices[static_cast<std::size_t>(y) * w + x]);
    }
    return image;
  }
  // Rows are padded to whole 32-bit words: 10 pixels at 24 bits take 30 bytes, stored in 32.
  const std::size_t stride = ((static_cast<std::size_t>(w) * static_cast<std::size_t>(h.bits) + 31) / 32) * 4;
  // bitsAt <= p.bytes() was checked, so the subtraction cannot wrap.
  if (stride * static_cast<std::size_t>(rows) > p.bytes() - bitsAt) return {};
  const unsigned char* bits = p.data() + bitsAt;
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = bits + stride * static_cast<std::size_t>(y);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? y : rows - 1 - y));
    for (int x = 0; x < w; ++x) {
      switch (h.bits) {
        case 1: line[x] = tableColor((row[x / 8] >> (7 - x % 8)) & 1); break;
        case 4: line[x] = tableColor(x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4); break;
        case 8: line[x] = tableColor(row[x]); break;
        case 16: line[x] = FromMasks(U16(row + 2 * x), h.masks); break;
        case 24: line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: line[x] = FromMasks(U32(row + 4 * x), h.masks); break;
      }
    }
  }
  return image;
}

QImage DecodeBitmap16(const Params& p, QColor zero, QColor one) {
  constexpr std::size_t kHeaderBytes = 14;
  // Width, height and bytes per row are signed words 1 to 3; planes and bits per pixel are bytes 8
  // and 9, and the rows start after 14 bytes.
  const int w = p.s16(1), rows = p.s16(2), stride = p.s16(3);
  const int planes = p.byte(8), bits = p.byte(9);
  if (w <= 0 || rows <= 0 || planes != 1 || static_cast<qint64>(w) * rows > kMaxBitmapPixels) return {};
  if (bits != 1 && bits != 24 && bits != 32) return {};
  // Each row must hold its pixels: 100 pixels at 1 bit need a stride of at least 13 bytes.
  if (static_cast<qint64>(stride) * 8 < static_cast<qint64>(w) * bits) return {};
  // std::min keeps the subtraction from wrapping when the record is shorter than the header.
  if (static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows) > p.bytes() - std::min(p.bytes(), kHeaderBytes))
    return {};
  QImage image(w, rows, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  const unsigned char* data = p.data() + kHeaderBytes;
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = data + static_cast<std::size_t>(stride) * static_cast<std::size_t>(y);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (bits == 1) line[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? one.rgb() : zero.rgb();
      else {
        // 3 or 4 bytes per pixel, blue first; a fourth byte is skipped.
        const int b = bits / 8;
        line[x] = qRgb(row[b * x + 2], row[b * x + 1], row[b * x]);
      }
    }
  }
  return image;
}

}  // namespace tavrin::wmf
