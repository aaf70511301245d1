/*
 * Assembles little-endian metafile bytes for tests: each call appends one record to a growing
 * string, and bytes or boxed wraps that string in headers only when asked. A record starts with
 * its size in 16-bit words and its function number, then its parameter words. The drawing helpers
 * pass coordinates in reverse order, y before x and bottom first. withHeader copies the stored
 * records, so bytes can be called again after more records are added.
 */
#pragma once
// Builds metafiles record by record for the player's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::test {

// Builds metafiles record by record, the way a drawing program writes them.
class WmfBuilder {
 public:
  // The size counts 3 words for the 4-byte size and the 2-byte function, plus one word per
  // parameter; select(2) gives 4 words, or 8 bytes.
  WmfBuilder& record(std::uint16_t function, std::vector<std::int16_t> words) {
    std::string r;
    put32(r, static_cast<std::uint32_t>(3 + words.size()));
    put16(r, function);
    for (auto w : words) put16(r, static_cast<std::uint16_t>(w));
    records_ += r;
    return *this;
  }
  // Words, then bytes padded to a whole word, then more words.
  WmfBuilder& withBytes(std::uint16_t function, std::vector<std::int16_t> before, std::string bytes,
                        std::vector<std::int16_t> after = {}) {
    // An odd byte count gets one zero byte so it fills whole words.
    if (bytes.size() % 2) bytes += '\0';
    // Each pair of bytes becomes one word, with the first byte as the low half.
    for (std::size_t i = 0; i < bytes.size(); i += 2)
      before.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    before.insert(before.end(), after.begin(), after.end());
    return record(function, before);
  }
  // A font of the given character height, weight, character set and face.
  WmfBuilder& font(int height, int charset, const std::string& face = "DejaVu Sans") {
    // Eight flag bytes with the character set at index 3, then the face name padded or cut to 32
    // bytes.
    std::string flags = {0, 0, 0, static_cast<char>(charset), 0, 0, 0, 0};
    std::string name = face;
    name.resize(32, '\0');
    // The height is negated, which asks for the character height instead of the cell height; 400
    // is the weight field.
    return withBytes(0x02FB, {S(-height), 0, 0, 0, 400}, flags + name);
  }
  WmfBuilder& raw(const std::string& bytes) {
    records_ += bytes;
    return *this;
  }
  // The origin record comes first, then the extent, each with y or height before x or width.
  WmfBuilder& window(int x, int y, int w, int h) { return record(0x020B, {S(y), S(x)}).record(0x020C, {S(h), S(w)}); }
  WmfBuilder& brush(std::uint32_t color) { return record(0x02FC, {0, Lo(color), Hi(color), 0}); }
  WmfBuilder& pen(std::uint32_t color, int width) { return record(0x02FA, {0, S(width), 0, Lo(color), Hi(color)}); }
  WmfBuilder& nullPen() { return record(0x02FA, {5, 0, 0, 0, 0}); }
  WmfBuilder& select(int index) { return record(0x012D, {S(index)}); }
  WmfBuilder& rectangle(int l, int t, int r, int b) { return record(0x041B, {S(b), S(r), S(t), S(l)}); }
  WmfBuilder& ellipse(int l, int t, int r, int b) { return record(0x0418, {S(b), S(r), S(t), S(l)}); }
  WmfBuilder& polygon(std::vector<std::int16_t> xy) {
    // The point count goes in front; six values make 3 points.
    xy.insert(xy.begin(), S(xy.size() / 2));
    return record(0x0324, xy);
  }

  // With a placeable header whose box is the frame, or only the standard header.
  std::string bytes(bool placeable, int w = 0, int h = 0) const { return placeable ? boxed(0, 0, w, h) : bytes(); }
  std::string bytes() const { return withHeader(false, {}); }
  // A placeable header with the box left, top, right, bottom.
  std::string boxed(int l, int t, int r, int b, int unitsPerInch = 1000) const {
    return withHeader(true, {l, t, r, b, unitsPerInch});
  }

 private:
  // box is read only when placeable is true and must then hold five values.
  std::string withHeader(bool placeable, std::vector<int> box) const {
    std::string out;
    if (placeable) {
      std::string p;
      put32(p, 0x9AC6CDD7u);
      put16(p, 0);
      for (std::size_t i = 0; i < 4; ++i) put16(p, static_cast<std::uint16_t>(box[i]));
      put16(p, static_cast<std::uint16_t>(box[4]));
      put32(p, 0);
      std::uint16_t sum = 0;
      // The checksum is the XOR of every 16-bit word of the placeable header before it.
      for (std::size_t i = 0; i < p.size(); i += 2)
        sum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(p[i]) | (static_cast<unsigned char>(p[i + 1]) << 8));
      put16(p, sum);
      out += p;
    }
    std::string body = records_;
    // An empty record of 3 words marks the end of the records.
    put32(body, 3);
    put16(body, 0);
    put16(out, 1);
    put16(out, 9);
    put16(out, 0x0300);
    // The size in words covers the 18-byte standard header and the body but not the placeable
    // header; with no records the body is 6 bytes, giving 12.
    put32(out, static_cast<std::uint32_t>((18 + body.size()) / 2));
    // The object count and largest record size are fixed values, not computed from the records.
    put16(out, 8);
    put32(out, 64);
    put16(out, 0);
    return out + body;
  }

 public:
  // Both overloads cut the value to 16 bits, so values above 32767 wrap around.
  static std::int16_t S(std::size_t v) { return static_cast<std::int16_t>(v); }
  static std::int16_t S(int v) { return static_cast<std::int16_t>(v); }
  // A 32-bit color is split into two words, low half first.
  static std::int16_t Lo(std::uint32_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
  static std::int16_t Hi(std::uint32_t v) { return static_cast<std::int16_t>(v >> 16); }
  // Values are written low byte first.
  static void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
  }
  static void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
  }

 private:
  // The records alone, without header or end record.
  std::string records_;
};

}  // namespace tavrin::test
