// Record streams no drawing program writes on its own: each case builds a small picture and
// looks at the pixels that show whether the records were obeyed.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/metafile.h"
#include "platform/wmf_text.h"
#include "tests/platform/wmf_builder.h"

// Makes gtest print a QColor in a failed comparison as its "#rrggbb" name.
inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

namespace tavrin {
namespace {

using test::WmfBuilder;
using S = std::int16_t;

// Case names that read as what the case is about.
struct ByName {
  // Turns a case's readable name into a test name gtest accepts, for any parameter type that has a
  // name field.
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    std::string name;
    // Every character that is not a letter or digit becomes an underscore: "stretch dib 24 bits
    // bottom up" gives "stretch_dib_24_bits_bottom_up". The cast to unsigned char keeps isalnum
    // defined for bytes above 0x7F.
    for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
  }
};

// Bytes are written low byte first: Le16(0x1234) gives 0x34 then 0x12, and Le32 puts the low
// 16-bit half first.
std::string Le16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
// Lo and Hi split a 32-bit value into the two words a record parameter takes, low word first: for
// kSrcCopy, Lo gives 0x0020 and Hi gives 0x00CC.
S Lo(std::uint32_t v) { return static_cast<S>(v & 0xFFFF); }
S Hi(std::uint32_t v) { return static_cast<S>(v >> 16); }

// A device-independent bitmap: header, colour table (or masks), rows as stored.
std::string Dib(int w, int h, int bits, const std::string& table, const std::string& rows, int compression = 0) {
  // The 40-byte info header holds size, width, height (negative when rows are stored from the
  // top), one plane, the bits per pixel and the compression. Image size and resolutions stay zero.
  // The colour count is the table length at four bytes an entry, for 8 bits or fewer, and the
  // count of important colours is zero.
  std::string d = Le32(40) + Le32(static_cast<std::uint32_t>(w)) + Le32(static_cast<std::uint32_t>(h)) + Le16(1) +
                  Le16(static_cast<unsigned>(bits)) + Le32(static_cast<std::uint32_t>(compression)) + Le32(0) +
                  Le32(0) + Le32(0) + Le32(bits <= 8 ? static_cast<std::uint32_t>(table.size() / 4) : 0) + Le32(0);
  // For the bit-field cases the three masks ride in the table's place, between the header and the
  // rows.
  return d + table + rows;
}
// Pixels and table entries are stored blue, green, red; Bgrx adds the fourth byte that each table
// entry carries.
std::string Bgr(unsigned r, unsigned g, unsigned b) { return {char(b), char(g), char(r)}; }
std::string Bgrx(unsigned r, unsigned g, unsigned b) { return Bgr(r, g, b) + '\0'; }
// Index 0 is red, 1 green, 2 blue and 3 white, the order that the indexed rows below refer to.
const std::string kTable = Bgrx(255, 0, 0) + Bgrx(0, 255, 0) + Bgrx(0, 0, 255) + Bgrx(255, 255, 255);

constexpr std::uint32_t kSrcCopy = 0x00CC0020;

// When no limits are given, the default MetafileLimits apply; the picture is rendered onto white
// at w by h pixels.
QImage Render(const std::string& bytes, int w = 100, int h = 100, const MetafileLimits& limits = {}) {
  return Metafile::fromBytes(bytes).render(QSize(w, h), Qt::white, limits);
}

// ---- Bitmaps: every pixel format and record, as a 2 x 2 picture red, green / blue, white.

struct BitmapCase {
  const char* name;
  // Adds the records under test after the 2 x 2 window has been set.
  std::function<void(WmfBuilder&)> draw;
  // Lets a failure name the case, not dump the std::function.
  friend void PrintTo(const BitmapCase& c, std::ostream* os) { *os << c.name; }
};
class MetafileBitmap : public ::testing::TestWithParam<BitmapCase> {};

// A window of 2 units on a 40-pixel image gives each source pixel a 20 x 20 block, so the probes
// at 10 and 30 sit at the centres of the four quadrants.
TEST_P(MetafileBitmap, QuadrantsComeOutInPlace) {
  WmfBuilder b;
  b.window(0, 0, 2, 2);
  GetParam().draw(b);
  const QImage image = Render(b.bytes(), 40, 40);
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(30, 10), QColor(Qt::green));
  EXPECT_EQ(image.pixelColor(10, 30), QColor(Qt::blue));
  EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
}

// Copies the whole 2 x 2 bitmap onto the whole 2 x 2 window with the copying raster operation.
void StretchDib(WmfBuilder& b, const std::string& dib) {
  b.withBytes(0x0F43, {Lo(kSrcCopy), Hi(kSrcCopy), 0, 2, 2, 0, 0, 2, 2, 0, 0}, dib);
}
// A 24-bit row of two pixels is 6 bytes and is padded to 8, since rows keep four-byte lengths.
const std::string kPad(2, '\0');
// Rows run from the bottom up: blue and white come first, then red and green.
const std::string kRows24 = Bgr(0, 0, 255) + Bgr(255, 255, 255) + kPad + Bgr(255, 0, 0) + Bgr(0, 255, 0) + kPad;
// Swaps the two 8-byte rows, so the top row (red, green) comes first, for the negative-height
// case.
const std::string kRows24TopDown = kRows24.substr(8) + kRows24.substr(0, 8);
// The old device-dependent form: header, then rows from the top.
const std::string kBitmap16 = Le16(0) + Le16(2) + Le16(2) + Le16(6) + "\x01\x18" + Le32(0) + kRows24TopDown.substr(0, 6) +
                              kRows24TopDown.substr(8, 6);

INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileBitmap,
    ::testing::Values(
        BitmapCase{"stretch dib 24 bits bottom up", [](WmfBuilder& b) { StretchDib(b, Dib(2, 2, 24, "", kRows24)); }},
        BitmapCase{"stretch dib 24 bits top down",
                   [](WmfBuilder& b) { StretchDib(b, Dib(2, -2, 24, "", kRows24TopDown)); }},
        BitmapCase{"stretch dib 32 bits",
                   [](WmfBuilder& b) {
                     // Four bytes a pixel make each row 8 bytes, already a multiple of four, so no
                     // padding is added; the bottom row comes first.
                     StretchDib(b, Dib(2, 2, 32, "",
                                       Bgrx(0, 0, 255) + Bgrx(255, 255, 255) + Bgrx(255, 0, 0) + Bgrx(0, 255, 0)));
                   }},
        BitmapCase{"stretch dib 32 bit fields",
                   [](WmfBuilder& b) {
                     // Red in the lowest byte: the masks, not the usual order, decide.
                     const std::string masks = Le32(0x000000FF) + Le32(0x0000FF00) + Le32(0x00FF0000);
                     // Under these masks 0xFF0000 is blue and 0x0000FF red, so the rows give blue,
                     // white above them red, green, the same picture as the other cases.
                     const std::string rows = Le32(0xFF0000) + Le32(0xFFFFFF) + Le32(0x0000FF) + Le32(0x00FF00);
                     StretchDib(b, Dib(2, 2, 32, masks, rows, 3));
                   }},
        BitmapCase{"stretch dib 16 bits 555",
                   [](WmfBuilder& b) {
                     // In 5-5-5 form blue sits in the low five bits, green in the next five and
                     // red in the five above: 0x001F is blue, 0x7C00 red, 0x03E0 green and 0x7FFF
                     // white. Two 2-byte pixels fill a row of 4 bytes.
                     StretchDib(b, Dib(2, 2, 16, "", Le16(0x001F) + Le16(0x7FFF) + Le16(0x7C00) + Le16(0x03E0)));
                   }},
        BitmapCase{"stretch dib 16 bit fields 565",
                   [](WmfBuilder& b) {
                     // The masks give red the top five bits, green the middle six and blue the low
                     // five, so 0xFFFF is white.
                     const std::string masks = Le32(0xF800) + Le32(0x07E0) + Le32(0x001F);
                     StretchDib(b, Dib(2, 2, 16, masks, Le16(0x001F) + Le16(0xFFFF) + Le16(0xF800) + Le16(0x07E0), 3));
                   }},
        BitmapCase{"stretch dib 8 bits",
                   [](WmfBuilder& b) { StretchDib(b, Dib(2, 2, 8, kTable, std::string("\x02\x03\0\0\x00\x01\0\0", 8))); }},
        BitmapCase{"stretch dib 4 bits",
                   [](WmfBuilder& b) { StretchDib(b, Dib(2, 2, 4, kTable, std::string("\x23\0\0\0\x01\0\0\0", 8))); }},
        BitmapCase{"stretch dib 1 bit",
                   [](WmfBuilder& b) {
                     // Red, green / blue, white from a two-colour table is not possible: two
                     // pictures, the second drawn over the lower half.
                     StretchDib(b, Dib(2, 2, 1, Bgrx(255, 0, 0) + Bgrx(0, 255, 0), std::string("\x40\0\0\0\x40\0\0\0", 8)));
                     // The one-row picture's blue and white table takes the place of the first
                     // picture's red and green in the lower row of the window.
                     b.withBytes(0x0F43, {Lo(kSrcCopy), Hi(kSrcCopy), 0, 1, 2, 0, 0, 1, 2, 1, 0},
                                 Dib(2, 1, 1, Bgrx(0, 0, 255) + Bgrx(255, 255, 255), std::string("\x40\0\0\0", 4)));
                   }},
        BitmapCase{"stretch dib run length 8",
                   [](WmfBuilder& b) {
                     // Run-length rows with the same colour table: the quadrants come out right
                     // only if both the runs and the row ends are followed.
                     StretchDib(b, Dib(2, 2, 8, kTable, std::string("\x01\x02\x01\x03\0\0\x01\x00\x01\x01\0\0\0\x01", 14), 1));
                   }},
        BitmapCase{"stretch dib run length 4",
                   [](WmfBuilder& b) { StretchDib(b, Dib(2, 2, 4, kTable, std::string("\x02\x23\0\0\x02\x01\0\0\0\x01", 10), 2)); }},
        BitmapCase{"dib stretch blt",
                   [](WmfBuilder& b) {
                     // The same bottom-up bitmap through another record, which has its own
                     // parameter layout.
                     b.withBytes(0x0B41, {Lo(kSrcCopy), Hi(kSrcCopy), 2, 2, 0, 0, 2, 2, 0, 0}, Dib(2, 2, 24, "", kRows24));
                   }},
        BitmapCase{"dib bit blt",
                   [](WmfBuilder& b) {
                     // A copy without stretching; 2 x 2 pixels fill the 2 x 2 window at one unit a
                     // pixel.
                     b.withBytes(0x0940, {Lo(kSrcCopy), Hi(kSrcCopy), 0, 0, 2, 2, 0, 0}, Dib(2, 2, 24, "", kRows24));
                   }},
        BitmapCase{"old bit blt",
                   [](WmfBuilder& b) { b.withBytes(0x0922, {Lo(kSrcCopy), Hi(kSrcCopy), 0, 0, 2, 2, 0, 0}, kBitmap16); }},
        BitmapCase{"old stretch blt",
                   [](WmfBuilder& b) {
                     // The old device-dependent bitmap, stretched: its rows run from the top,
                     // unlike a DIB's.
                     b.withBytes(0x0B23, {Lo(kSrcCopy), Hi(kSrcCopy), 2, 2, 0, 0, 2, 2, 0, 0}, kBitmap16);
                   }},
        BitmapCase{"old bit blt carrying a dib",
                   [](WmfBuilder& b) {
                     // The old record carrying a DIB rather than the old bitmap form: the player
                     // has to tell the two apart.
                     b.withBytes(0x0922, {Lo(kSrcCopy), Hi(kSrcCopy), 0, 0, 2, 2, 0, 0}, Dib(2, 2, 24, "", kRows24));
                   }}),
    ByName());

// ---- Raster operations of blits and pattern fills on a known destination.

struct RopCase {
  const char* name;
  std::uint32_t rop;
  bool withSource;  // a one-pixel bitmap of the source colour, else a pattern fill
  // The colour of the centre pixel once the operation has run.
  QColor expected;
  friend void PrintTo(const RopCase& c, std::ostream* os) { *os << c.name; }
};
class MetafileRop : public ::testing::TestWithParam<RopCase> {};

TEST_P(MetafileRop, CombinesSourcePatternAndDestination) {
  // The channels differ in their bits, so AND, OR, XOR and NOT each give a result distinct from
  // both inputs.
  const QColor destination(0x40, 0x80, 0xC0), source(0xF0, 0x0F, 0x55);
  constexpr std::uint32_t kPattern = 0x332211;  // COLORREF of (0x11, 0x22, 0x33)
  WmfBuilder b;
  // The first brush's COLORREF keeps red in its low byte, so 0xC08040 paints the destination
  // (0x40, 0x80, 0xC0) over the whole window; objects 0 and 1 are the null pen and that brush.
  b.window(0, 0, 10, 10).nullPen().brush(0xC08040).select(0).select(1).rectangle(0, 0, 10, 10);
  // The pattern brush is object 2 and stays selected for both the blit and the pattern fill.
  b.brush(kPattern).select(2);
  const std::uint32_t rop = GetParam().rop;
  // The one-pixel source is stretched over the whole 10 x 10 window, so the centre probe sees it.
  if (GetParam().withSource)
    b.withBytes(0x0F43, {Lo(rop), Hi(rop), 0, 1, 1, 0, 0, 10, 10, 0, 0},
                Dib(1, 1, 24, "", Bgr(source.red(), source.green(), source.blue()) + '\0'));
  else
    b.record(0x061D, {Lo(rop), Hi(rop), 10, 10, 0, 0});
  // Pixel (10, 10) is the middle of the 20 x 20 rendering.
  EXPECT_EQ(Render(b.bytes(), 20, 20).pixelColor(10, 10), GetParam().expected);
}

// The expected colours follow from the operation per channel: OR gives F0|40=F0, 0F|80=8F,
// 55|C0=D5; XOR gives B0, 8F, 95; pattern XOR destination gives 11^40=51, 22^80=A2, 33^C0=F3;
// inverting the destination gives BF, 7F, 3F. The PATCOPY blit ignores its source and gives the
// pattern.
INSTANTIATE_TEST_SUITE_P(Cases, MetafileRop,
                         ::testing::Values(RopCase{"SRCCOPY", 0x00CC0020, true, QColor(0xF0, 0x0F, 0x55)},
                                           RopCase{"SRCPAINT", 0x00EE0086, true, QColor(0xF0, 0x8F, 0xD5)},
                                           RopCase{"SRCAND", 0x008800C6, true, QColor(0x40, 0x00, 0x40)},
                                           RopCase{"SRCINVERT", 0x00660046, true, QColor(0xB0, 0x8F, 0x95)},
                                           RopCase{"NOTSRCCOPY", 0x00330008, true, QColor(0x0F, 0xF0, 0xAA)},
                                           RopCase{"PATCOPY blit", 0x00F00021, true, QColor(0x11, 0x22, 0x33)},
                                           RopCase{"PATCOPY", 0x00F00021, false, QColor(0x11, 0x22, 0x33)},
                                           RopCase{"PATINVERT", 0x005A0049, false, QColor(0x51, 0xA2, 0xF3)},
                                           RopCase{"DSTINVERT", 0x00550009, false, QColor(0xBF, 0x7F, 0x3F)},
                                           RopCase{"BLACKNESS", 0x00000042, false, QColor(0, 0, 0)},
                                           RopCase{"WHITENESS", 0x00FF0062, false, QColor(255, 255, 255)}),
                         ByName());

// ---- Drawn pictures: clipping, mapping, arcs, text spacing. Each probe names a pixel of a
// 100 x 100 rendering of a window 0..100 and the colour it must have.

struct Probe {
  int x, y;
  QColor color;
};
struct PictureCase {
  const char* name;
  std::function<void(WmfBuilder&)> draw;
  std::vector<Probe> probes;
  // The probes assume the same 0..100 frame either way.
  bool placeable = false;  // a placeable header with box 0..100 instead of the window
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};
class MetafilePicture : public ::testing::TestWithParam<PictureCase> {};

// The red fill over a white background makes any pixel the records kept out stay white.
TEST_P(MetafilePicture, ProbesShowTheRecordsObeyed) {
  WmfBuilder b;
  if (!GetParam().placeable) b.window(0, 0, 100, 100);
  // Objects 0 and 1: a null pen and a red brush, selected.
  b.nullPen().brush(0x0000FF).select(0).select(1);
  GetParam().draw(b);
  // A placeable picture is given its frame through the builder's header arguments, since it has no
  // window record.
  const QImage image = Render(GetParam().placeable ? b.bytes(true, 100, 100) : b.bytes());
  for (const Probe& p : GetParam().probes)
    EXPECT_EQ(image.pixelColor(p.x, p.y), p.color) << "at " << p.x << ", " << p.y;
}

const QColor kR(Qt::red), kW(Qt::white), kB(Qt::blue);
void Fill(WmfBuilder& b) { b.rectangle(0, 0, 100, 100); }
// Probes the centre of each 50 x 50 quarter of the 100 x 100 rendering.
std::vector<Probe> Quadrants(QColor tl, QColor tr, QColor bl, QColor br) {
  return {{25, 25, tl}, {75, 25, tr}, {25, 75, bl}, {75, 75, br}};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetafilePicture,
    ::testing::Values(
        PictureCase{"intersect clip rect", [](WmfBuilder& b) { Fill(b.record(0x0416, {50, 100, 0, 50})); },
                    Quadrants(kW, kR, kW, kW)},
        PictureCase{"exclude clip rect", [](WmfBuilder& b) { Fill(b.record(0x0415, {50, 100, 0, 50})); },
                    Quadrants(kR, kW, kR, kR)},
        PictureCase{"clip restored with the saved state",
                    [](WmfBuilder& b) {
                      // The state is saved before the clip is set, so restoring it before the fill
                      // drops the clip and all four quadrants turn red.
                      b.record(0x001E, {}).record(0x0416, {50, 50, 0, 0}).record(0x0127, {-1});
                      Fill(b);
                    },
                    Quadrants(kR, kR, kR, kR)},
        PictureCase{"clip kept within the saved state",
                    [](WmfBuilder& b) { Fill(b.record(0x0416, {50, 50, 0, 0}).record(0x001E, {}).record(0x0127, {-1})); },
                    Quadrants(kR, kW, kW, kW)},
        PictureCase{"offset clip region",
                    [](WmfBuilder& b) { Fill(b.record(0x0416, {50, 50, 0, 0}).record(0x0220, {50, 50})); },
                    Quadrants(kW, kW, kW, kR)},
        PictureCase{"select clip region",
                    [](WmfBuilder& b) {
                      // A region of one scan: y 50..100, x 0..50 (object 2).
                      b.record(0x06FF, {0, 6, 0, 0, 22, 1, 0, 0, 50, 50, 100, 2, 50, 100, 0, 50, 2});
                      // Selecting the region (object 2) as the clip leaves only the lower-left
                      // quadrant red.
                      Fill(b.record(0x012C, {2}));
                    },
                    Quadrants(kW, kW, kR, kW)},
        PictureCase{"select no clip region", [](WmfBuilder& b) { Fill(b.record(0x0416, {50, 50, 0, 0}).record(0x012C, {99})); },
                    Quadrants(kR, kR, kR, kR)},
        PictureCase{"offset window origin", [](WmfBuilder& b) { b.record(0x020F, {50, 50}).rectangle(50, 50, 100, 100); },
                    Quadrants(kR, kW, kW, kW)},
        PictureCase{"scale window extent up", [](WmfBuilder& b) { b.record(0x0410, {1, 2, 1, 2}).rectangle(0, 0, 100, 100); },
                    Quadrants(kR, kW, kW, kW)},
        PictureCase{"scale window extent down", [](WmfBuilder& b) { b.record(0x0410, {2, 1, 2, 1}).rectangle(0, 0, 100, 100); },
                    Quadrants(kR, kR, kR, kR)},
        PictureCase{"viewport offset after the first viewport",
                    [](WmfBuilder& b) {
                      // The offset applies on top of the viewport already set, moving the 0..50
                      // rectangle from the upper-left quadrant into the lower-right one.
                      b.record(0x020D, {0, 0}).record(0x020E, {1000, 1000}).record(0x0211, {500, 500});
                      b.rectangle(0, 0, 50, 50);
                    },
                    Quadrants(kW, kW, kW, kR)},
        PictureCase{"viewport scaled down",
                    [](WmfBuilder& b) { Fill(b.record(0x020E, {100, 100}).record(0x0412, {2, 1, 2, 1})); },
                    Quadrants(kR, kW, kW, kW)},
        PictureCase{"viewport origin set",
                    [](WmfBuilder& b) { b.record(0x020E, {100, 100}).record(0x020D, {0, 50}).rectangle(0, 0, 50, 50); },
                    Quadrants(kW, kR, kW, kW)},
        PictureCase{"isotropic keeps the aspect",
                    [](WmfBuilder& b) { b.record(0x0103, {7}).record(0x020C, {50, 100}).rectangle(0, 0, 100, 50); },
                    Quadrants(kR, kR, kW, kW)},
        PictureCase{"anisotropic stretches",
                    [](WmfBuilder& b) { b.record(0x0103, {8}).record(0x020C, {50, 100}).rectangle(0, 0, 100, 50); },
                    Quadrants(kR, kR, kR, kR)},
        PictureCase{"text mode in a placeable frame", [](WmfBuilder& b) { b.record(0x0103, {1}).rectangle(50, 0, 100, 50); },
                    Quadrants(kW, kR, kW, kW), true},
        PictureCase{"low metric has y up", [](WmfBuilder& b) { b.record(0x0103, {2}).rectangle(50, 0, 100, 50); },
                    Quadrants(kW, kW, kW, kR), true},
        PictureCase{"twips has y up", [](WmfBuilder& b) { b.record(0x0103, {6}).rectangle(0, 50, 50, 100); },
                    Quadrants(kR, kW, kW, kW), true},
        PictureCase{"pie", [](WmfBuilder& b) { b.record(0x081A, {0, 50, 50, 100, 100, 100, 0, 0}); },
                    {{75, 25, kR}, {25, 25, kW}, {25, 75, kW}, {75, 75, kW}}},
        PictureCase{"chord", [](WmfBuilder& b) { b.record(0x0830, {50, 0, 50, 100, 100, 100, 0, 0}); },
                    {{50, 25, kR}, {50, 75, kW}}},
        PictureCase{"arc is stroked only",
                    [](WmfBuilder& b) {
                      // As a COLORREF, 0xFF0000 is blue; the 6-wide pen is object 2. Only the
                      // outline near the top is blue, while the inside and the open bottom stay
                      // white.
                      b.pen(0xFF0000, 6).select(2).record(0x0817, {50, 0, 50, 100, 100, 100, 0, 0});
                    },
                    {{50, 2, kB}, {50, 25, kW}, {50, 98, kW}}},
        PictureCase{"round rectangle", [](WmfBuilder& b) { b.record(0x061C, {60, 60, 100, 100, 0, 0}); },
                    {{50, 50, kR}, {1, 1, kW}, {98, 98, kW}}},
        PictureCase{"set pixel", [](WmfBuilder& b) { b.record(0x041F, {Lo(0xFF0000), Hi(0xFF0000), 40, 30}); },
                    {{30, 40, kB}, {31, 41, kW}}},
        PictureCase{"spacing moves the current position",
                    [](WmfBuilder& b) {
                      // Two letters 30 apart from x 10: the current position ends at 70, where
                      // the line starts.
                      b.font(12, 0).select(2).pen(0xFF0000, 4).select(3).record(0x012E, {1}).record(0x0214, {50, 10});
                      // The line drawn from the current position crosses the probe at x 70 only if
                      // both advances of 30 moved it there.
                      b.withBytes(0x0A32, {0, 0, 2, 0}, "ab", {30, 30}).record(0x0213, {95, 70});
                    },
                    {{70, 85, kB}, {40, 85, kW}}},
        PictureCase{"opaque text rectangle",
                    [](WmfBuilder& b) {
                      // The background colour becomes blue (0xFF0000 as a COLORREF) with opaque
                      // mode, so the text record fills its rectangle with it.
                      b.record(0x0201, {Lo(0xFF0000), Hi(0xFF0000)}).record(0x0102, {1});
                      // The probe at (20, 20) lies inside the text's rectangle and the one at (50,
                      // 50) lies outside it.
                      b.font(10, 0).select(2).withBytes(0x0A32, {60, 60, 1, 2, 10, 10, 40, 40}, ".");
                    },
                    {{20, 20, kB}, {50, 50, kW}}}),
    ByName());

// ---- Degenerate frames and transforms: nothing that could fault is drawn.

struct DegenerateCase {
  const char* name;
  std::function<std::string()> bytes;
  friend void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }
};
class MetafileDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

// Passes if playing gives an image at each size without a fault; nothing about the drawn pixels is
// checked.
TEST_P(MetafileDegenerate, PlaysWithoutFaultAndDrawsNothingWild) {
  const std::string bytes = GetParam().bytes();
  ASSERT_FALSE(bytes.empty());
  // Sizes include a single pixel and a 3-pixel-high strip, so the mapping also meets near-zero
  // scales on the device side.
  for (QSize size : {QSize(64, 40), QSize(200, 100), QSize(1, 1), QSize(800, 3)}) {
    const QImage image = Render(bytes, size.width(), size.height());
    ASSERT_FALSE(image.isNull());
  }
}

std::string TextAfter(WmfBuilder b, bool placeable, std::vector<int> box = {}) {
  // The font is object 0; the text records use spacings as large as -30000 and 30000, which the
  // degenerate frames turn into extreme device positions.
  b.font(12, 0).select(0).record(0x0102, {2}).withBytes(0x0521, {5}, "ABCDE", {100, 100});
  b.withBytes(0x0A32, {100, 100, 3, 0}, "abc", {1000, -30000, 30000});
  // The builder was taken by value, so each case adds its text to a fresh copy of the frame it
  // passed in.
  return placeable ? b.boxed(box[0], box[1], box[2], box[3]) : b.bytes();
}

// Pictures the fuzzer found faulting inside the glyph rasteriser.
std::string FoundPicture(const char* name) {
  // A missing file yields an empty string, which the empty-bytes assertion in the test then
  // reports.
  std::ifstream in(std::string(TAVRIN_SOURCE_DIR) + "fuzz/corpus/metafile/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileDegenerate,
    ::testing::Values(
        DegenerateCase{"frame one unit wide", [] { return TextAfter(WmfBuilder(), true, {0, 0, -1, 10000}); }},
        DegenerateCase{"frame one unit wide and short", [] { return TextAfter(WmfBuilder(), true, {0, 0, -1, 3000}); }},
        DegenerateCase{"frame one unit high", [] { return TextAfter(WmfBuilder(), true, {0, 0, 30000, 1}); }},
        DegenerateCase{"frame of extreme units", [] { return TextAfter(WmfBuilder(), true, {-32768, -32768, 32767, 32767}); }},
        DegenerateCase{"window of one unit", [] { return TextAfter(WmfBuilder().window(0, 0, 1, 30000), false); }},
        DegenerateCase{"window scaled to nothing",
                       [] { return TextAfter(WmfBuilder().window(0, 0, 100, 100).record(0x0410, {1, 32767, 1, 32767}), false); }},
        DegenerateCase{"viewport of one unit",
                       [] { return TextAfter(WmfBuilder().window(0, 0, 100, 100).record(0x020E, {1, 1}).record(0x020E, {32767, 1}), false); }},
        DegenerateCase{"huge font", [] {
                         // A font 32767 units high in a window of 10 units.
                         WmfBuilder b;
                         b.window(0, 0, 10, 10).font(32767, 0).select(0).withBytes(0x0521, {1}, "W", {5, 5});
                         return b.bytes();
                       }},
        DegenerateCase{"huge wide turned font", [] { return FoundPicture("huge_wide_turned_font.wmf"); }},
        DegenerateCase{"turned text on a sliver frame", [] { return FoundPicture("turned_text_on_a_sliver_frame.wmf"); }}),
    ByName());

// ---- Character sets.

struct CharsetCase {
  const char* name;
  int charset;
  std::string bytes;
  QString expected;
  friend void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.name; }
};
class MetafileCharset : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(MetafileCharset, DecodesByTheFontsCharacterSet) {
  EXPECT_EQ(wmf::DecodeText(GetParam().bytes, GetParam().charset), GetParam().expected);
}

// In the last case the lead byte has no trail byte, so it decodes to one U+FFFD after the "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileCharset,
    ::testing::Values(CharsetCase{"ansi", 0, "25\xB0" "C \xB1" "5 \xB5m", QString::fromUtf8("25°C ±5 µm")},
                      CharsetCase{"default", 1, "\x93\xfa\x96\x7b", QString::fromUtf8("日本")},
                      CharsetCase{"shift jis", 128, "\xB1\x82\xA0", QString::fromUtf8("ｱあ")},
                      CharsetCase{"symbol", 2, "a\xB0p\xA3", QString::fromUtf8("α°π≤")},
                      CharsetCase{"hangul", 129, "\xC7\xD1\xB1\xDB", QString::fromUtf8("한글")},
                      CharsetCase{"gbk", 134, "\xD6\xD0\xCE\xC4", QString::fromUtf8("中文")},
                      CharsetCase{"big5", 136, "\xA4\xA4\xA4\xE5", QString::fromUtf8("中文")},
                      CharsetCase{"greek", 161, "\xC1\xE2", QString::fromUtf8("Αβ")},
                      CharsetCase{"turkish", 162, "\xD0\xFD", QString::fromUtf8("Ğı")},
                      CharsetCase{"hebrew", 177, "\xE0", QString::fromUtf8("א")},
                      CharsetCase{"arabic", 178, "\xC7", QString::fromUtf8("ا")},
                      CharsetCase{"baltic", 186, "\xC0", QString::fromUtf8("Ą")},
                      CharsetCase{"russian", 204, "\xCF\xF0\xE8", QString::fromUtf8("При")},
                      CharsetCase{"thai", 222, "\xA1", QString::fromUtf8("ก")},
                      CharsetCase{"east europe", 238, "\xA3\xF3", QString::fromUtf8("Łó")},
                      CharsetCase{"oem", 255, "\xB0\xC4", QString::fromUtf8("░─")},
                      CharsetCase{"lead byte cut off", 134, "A\xD6", QString::fromUtf8("A\uFFFD")}),
    ByName());

TEST(MetafileText, ClippedTextStaysInItsRectangle) {
  auto draw = [](int size) {
    WmfBuilder b;
    // A 90-unit font in a 100-unit window is far larger than the 10 x 10 clip rectangle tried
    // below.
    b.window(0, 0, 100, 100).font(90, 0).select(0).record(0x0102, {1});
    // The rectangle runs from 0 to size on both axes; size 100 holds the letter and size 10 clips
    // it to the top-left corner.
    b.withBytes(0x0A32, {5, 0, 1, 4, 0, 0, S(size), S(size)}, "M");
    return Render(b.bytes());
  };
  // Counts dark pixels outside the top-left 10 x 10 block, the only part the small rectangle
  // covers.
  auto darkOutside = [](const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += (x >= 10 || y >= 10) && image.pixelColor(x, y).lightness() < 128;
    return dark;
  };
  EXPECT_GT(darkOutside(draw(100)), 50);  // the letter itself, in a rectangle that holds it
  EXPECT_EQ(darkOutside(draw(10)), 0);
}

TEST(MetafileText, DoubleByteCharactersTakeTheSpacingOfBothBytes) {
  // In the GBK character set the two bytes after "a" make one character, so four bytes give three
  // characters.
  const auto chars = wmf::DecodeChars("a\xD6\xD0" "b", 134);
  ASSERT_EQ(chars.size(), 3u);
  // The middle character spans both its bytes, and so takes both of their spacing entries.
  EXPECT_EQ(chars[1].bytes, 2u);
  EXPECT_EQ(chars[2].text, QString("b"));
}

// ---- Cost: a pathological picture is cut short; a sane one is drawn whole.

// A clock that moves on by a step each time it is read.
class SteppingClock : public FakeClock {
 public:
  explicit SteppingClock(std::int64_t step) : step_(step) {}
  // Each read adds a step, even through const, since now_ is mutable: with a step of 20 the reads
  // return 20, 40, 60 and so on.
  std::int64_t nowMs() const override { return now_ += step_; }

 private:
  std::int64_t step_;
  mutable std::int64_t now_ = 0;
};

// Loose bounds leave room for the softened edges of the 3-wide lines.
bool Blue(QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; }

WmfBuilder ManyLines(int count) {
  WmfBuilder b;
  b.window(0, 0, 1000, 1000).pen(0xFF0000, 3).select(0);
  // Each line is a pair of records; i % 1000 keeps coordinates within the window and within 16
  // bits, whatever the count. As the probes show, line i falls at column i of the 1000-pixel-wide
  // image.
  for (int i = 0; i < count; ++i) b.record(0x0214, {0, S(i % 1000)}).record(0x0213, {1000, S(i % 1000)});
  return b;
}

TEST(MetafileCost, PlayStopsWhenItsTimeIsUsedUp) {
  SteppingClock clock(20);
  MetafileLimits limits;
  limits.clock = &clock;
  // With 20 per read, 500 lasts 25 reads; the probe at column 100 lies on an early line and the
  // one at 950 beyond where play stops.
  limits.timeBudgetMs = 500;  // 25 clock reads: some 1,600 records, 800 lines
  const QImage image = Render(ManyLines(1000).bytes(), 1000, 100, limits);
  EXPECT_TRUE(Blue(image.pixelColor(100, 50)));   // early lines drawn
  EXPECT_EQ(image.pixelColor(950, 50), QColor(Qt::white));  // the rest never reached
  limits.timeBudgetMs = 1'000'000;
  EXPECT_TRUE(Blue(Render(ManyLines(1000).bytes(), 1000, 100, limits).pixelColor(950, 50)));
}

// Each large record may take long on its own: the clock is asked after every one.
TEST(MetafileCost, LargeRecordsAreTimedOneByOne) {
  WmfBuilder b;
  // A window 10 units wide on a 100-pixel image gives each unit a 10-pixel column; bitmap i is
  // drawn into column i.
  b.window(0, 0, 10, 1);
  const std::string rows(64 * 64 * 3, '\0');  // black, 12 kB
  for (int i = 0; i < 10; ++i) b.withBytes(0x0F43, {Lo(kSrcCopy), Hi(kSrcCopy), 0, 64, 64, 0, 0, 1, 1, 0, S(i)}, Dib(64, 64, 24, "", rows));
  SteppingClock clock(100);
  MetafileLimits limits;
  limits.clock = &clock;
  // With 100 a read, 250 is spent after the first few of the ten bitmaps, so column 0 is black and
  // column 9 stays white.
  limits.timeBudgetMs = 250;
  const QImage image = Render(b.bytes(), 100, 10, limits);
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(95, 5), QColor(Qt::white));
}

TEST(MetafileCost, WorkLimitEndsAPictureThatNeverStops) {
  MetafileLimits limits;
  limits.maxWork = 1000;
  limits.timeBudgetMs = 1'000'000;
  const QImage image = Render(ManyLines(1000).bytes(), 1000, 100, limits);
  EXPECT_TRUE(Blue(image.pixelColor(100, 50)));
  EXPECT_EQ(image.pixelColor(950, 50), QColor(Qt::white));
}

TEST(MetafileCost, HugeDashedSelfCrossingPolygonIsDrawnPlainAndQuickly) {
  WmfBuilder b;
  b.window(0, 0, 1000, 1000);
  // A dashed pen and a blue brush set up the polygon; unbounded dashing along this outline is the
  // slow case.
  b.record(0x02FA, {1, 20, 0, 0, 0}).select(0).brush(0x0000FF).select(1).record(0x0106, {2});
  std::vector<S> xy;
  for (int i = 0; i < 16000; ++i) {
    // Multiplying by large factors mod 1000 scatters the 16,000 points over the window, so the
    // edges cross each other many times.
    xy.push_back(S((i * 7919) % 1000));
    xy.push_back(S((i * 104729) % 1000));
  }
  b.polygon(xy);
  // Timed with the real clock, since the limit on time is what this test checks.
  const SteadyClock clock;
  const std::int64_t start = clock.nowMs();
  const QImage image = Render(b.bytes(), 400, 400);
  // Generous for a slow build: unbounded, this picture takes the better part of a minute.
  EXPECT_LT(clock.nowMs() - start, 5000);
  int drawn = 0;
  // Samples a 40 x 40 grid, 1,600 pixels, every 10th pixel each way.
  for (int y = 0; y < 400; y += 10)
    for (int x = 0; x < 400; x += 10) drawn += image.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(drawn, 1000);  // of 1,600: the picture is there
}

}  // namespace
}  // namespace tavrin
