#include "platform/metafile.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/wmf_builder.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {
using test::WmfBuilder;

constexpr std::uint32_t kRed = 0x0000FF;   // COLORREF: 0x00bbggrr
constexpr std::uint32_t kBlue = 0xFF0000;

QImage Render(const Metafile& m, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  m.play(painter, QRectF(0, 0, w, h));
  return image;
}

QColor At(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The sample pictures: three digit boxes of which the band's are lit green, a green lamp
// (an ellipse) and a centred text.
TEST(Metafile, SamplePicturesLightTheBoxesOfTheirBand) {
  const QColor used(0, 160, 0), unused(208, 208, 208);
  for (int band = 1; band <= 3; ++band) {
    Metafile m = Metafile::fromFile(std::string(TAVRIN_SAMPLE_DIR) + "setting" + std::to_string(band) + ".wmf");
    ASSERT_FALSE(m.isNull()) << band;
    EXPECT_EQ(m.frame(), QRect(0, 0, 2000, 1200));
    EXPECT_EQ(m.naturalSize(), QSize(192, 115));
    QImage image = Render(m, 400, 240);
    EXPECT_EQ(At(image, 320, 100), used) << band;                          // ones
    EXPECT_EQ(At(image, 200, 100), band >= 2 ? used : unused) << band;     // tens
    EXPECT_EQ(At(image, 80, 100), band == 3 ? used : unused) << band;      // hundreds
    EXPECT_EQ(At(image, 40, 200), used) << band;                            // the lamp's centre
    EXPECT_EQ(At(image, 22, 182), QColor(Qt::white)) << band;              // outside the lamp's curve
    int dark = 0;                                                           // the band's text
    for (int y = 186; y < 222; ++y)
      for (int x = 230; x < 330; ++x) dark += At(image, x, y).lightness() < 100;
    EXPECT_GT(dark, 20) << band;
  }
}

TEST(Metafile, StretchesToTheTargetAndItsOffset) {
  Metafile m = Metafile::fromFile(std::string(TAVRIN_SAMPLE_DIR) + "setting3.wmf");
  QImage image(300, 100, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  m.play(painter, QRectF(100, 0, 200, 100));
  painter.end();
  EXPECT_EQ(At(image, 50, 50), QColor(Qt::black));  // left of the target: untouched
  EXPECT_EQ(At(image, 100 + 160, 25), QColor(0, 160, 0));
}

TEST(Metafile, UnknownRecordsAreSkipped) {
  WmfBuilder b;
  b.window(0, 0, 100, 100).nullPen().brush(kRed).select(0).select(1);
  b.record(0x0999, {1, 2, 3});     // no such record
  b.record(0x0548, {0, 0, 0, 0, 10, 10, 90, 90});  // an extended flood fill: not drawn by this player
  b.rectangle(0, 0, 100, 100);
  QImage image = Render(Metafile::fromBytes(b.bytes(false)), 50, 50);
  EXPECT_EQ(At(image, 25, 25), QColor(Qt::red));
}

TEST(Metafile, WindowOriginAndExtentMapOntoTheTarget) {
  WmfBuilder b;
  // A y axis pointing up: the rectangle at the top of the logical range lands at the top.
  b.window(1000, 500, 200, -100).nullPen().brush(kBlue).select(0).select(1);
  b.rectangle(1100, 500, 1200, 450);
  Metafile m = Metafile::fromBytes(b.bytes(false));
  EXPECT_EQ(m.frame(), QRect(1000, 500, 200, -100));
  QImage image = Render(m, 100, 100);
  EXPECT_EQ(At(image, 75, 25), QColor(Qt::blue));
  EXPECT_EQ(At(image, 25, 25), QColor(Qt::white));
  EXPECT_EQ(At(image, 75, 75), QColor(Qt::white));
}

TEST(Metafile, ObjectsTakeTheLowestFreeSlotAfterADelete) {
  WmfBuilder b;
  b.window(0, 0, 100, 100).nullPen().brush(kRed).brush(kBlue);  // slots 0, 1, 2
  b.record(0x01F0, {1});                                        // delete the red brush
  b.brush(0x00FF00);                                            // green takes slot 1
  b.select(0).select(1).rectangle(0, 0, 100, 100);
  QImage image = Render(Metafile::fromBytes(b.bytes(true, 100, 100)), 20, 20);
  EXPECT_EQ(At(image, 10, 10), QColor(Qt::green));
}

// Every truncation of a real picture, and records whose sizes or counts lie, are drawn as
// far as they are whole and never read outside the data.
TEST(Metafile, SurvivesEveryTruncationOfASamplePicture) {
  const std::string whole = test::ReadFile(std::string(TAVRIN_SAMPLE_DIR) + "setting2.wmf");
  ASSERT_GT(whole.size(), 100u);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    Metafile m = Metafile::fromBytes(whole.substr(0, n));
    Render(m, 40, 24);
    EXPECT_EQ(m.isNull(), n < 40) << n;  // both headers are needed
  }
}

TEST(Metafile, DrawsWhatComesBeforeTheDamage) {
  WmfBuilder b;
  b.window(0, 0, 100, 100).nullPen().brush(kRed).brush(kBlue).select(0).select(1);
  b.rectangle(0, 0, 50, 100);
  b.select(2);
  const std::string good = b.bytes(false);
  // Cut in the middle of a following rectangle record.
  WmfBuilder c = b;
  c.rectangle(50, 0, 100, 100);
  std::string cut = c.bytes(false);
  cut.resize(good.size() - 6 + 8);
  QImage image = Render(Metafile::fromBytes(cut), 100, 100);
  EXPECT_EQ(At(image, 25, 50), QColor(Qt::red));
  EXPECT_EQ(At(image, 75, 50), QColor(Qt::white));
}

struct DamageCase {
  const char* what;
  std::string record;
  bool nextDrawn;  // the record after it is still drawn
};
class MetafileDamage : public ::testing::TestWithParam<DamageCase> {};
TEST_P(MetafileDamage, BadRecordIsNotDrawnAndNothingOutsideIsRead) {
  WmfBuilder b;
  b.window(0, 0, 100, 100).nullPen().brush(kRed).select(0).select(1);
  b.raw(GetParam().record);
  b.rectangle(0, 0, 100, 100);
  QImage image = Render(Metafile::fromBytes(b.bytes(false)), 30, 30);
  EXPECT_EQ(At(image, 15, 15), GetParam().nextDrawn ? QColor(Qt::red) : QColor(Qt::white)) << GetParam().what;
}
std::string Rec(std::uint32_t words, std::uint16_t function, std::vector<std::uint16_t> params) {
  std::string r;
  WmfBuilder::put32(r, words);
  WmfBuilder::put16(r, function);
  for (auto p : params) WmfBuilder::put16(r, p);
  return r;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, MetafileDamage,
    ::testing::Values(DamageCase{"size below the record header", Rec(0, 0x041B, {}), false},
                      DamageCase{"size beyond the file", Rec(0x7FFFFFFF, 0x041B, {1, 2}), false},
                      DamageCase{"polyline count beyond record", Rec(5, 0x0325, {30000, 1}), true},
                      DamageCase{"negative count", Rec(5, 0x0324, {0xFFFF, 1}), true},
                      DamageCase{"polypolygon counts beyond record", Rec(6, 0x0538, {2, 40000, 40000}), true},
                      DamageCase{"text longer than record", Rec(5, 0x0521, {200, 0x4141}), true},
                      DamageCase{"ext text longer than record", Rec(8, 0x0A32, {0, 0, 300, 0, 0}), true},
                      DamageCase{"short pen", Rec(4, 0x02FA, {0}), true},
                      DamageCase{"short font", Rec(5, 0x02FB, {0xFFF0, 0}), true},
                      DamageCase{"select unknown", Rec(4, 0x012D, {999}), true},
                      DamageCase{"restore without save", Rec(4, 0x0127, {0xFFFF}), true},
                      DamageCase{"zero extent", Rec(5, 0x020C, {0, 0}), true}),
    test::CaseName());

TEST(Metafile, MissingOrForeignFileGivesAnEmptyPicture) {
  test::TempDir dir;
  EXPECT_TRUE(Metafile::fromFile(dir.path() + "none.wmf").isNull());
  test::WriteFile(dir.path() + "text.wmf", "this is not a picture at all, only some text");
  EXPECT_TRUE(Metafile::fromFile(dir.path() + "text.wmf").isNull());
  EXPECT_TRUE(Metafile::fromFile(dir.path()).isNull());  // a folder

  MetafileView view;
  view.resize(60, 40);
  view.setFile(dir.path() + "none.wmf");
  EXPECT_FALSE(view.hasPicture());
  QImage shot = view.grab().toImage();
  EXPECT_EQ(shot.pixelColor(30, 20), view.palette().color(QPalette::Window));
  view.setFile(std::string(TAVRIN_SAMPLE_DIR) + "setting1.wmf");
  EXPECT_TRUE(view.hasPicture());
  EXPECT_EQ(view.grab().toImage().pixelColor(48, 20), QColor(0, 160, 0));  // the ones box
}

// Repaints draw the picture played once for the view's size; a new size or file plays it anew.
TEST(Metafile, ViewPlaysItsPictureOncePerSize) {
  MetafileView view;
  view.resize(60, 40);
  view.setFile(std::string(TAVRIN_SAMPLE_DIR) + "setting1.wmf");
  const QImage first = view.grab().toImage();
  view.grab();
  view.repaint();
  EXPECT_EQ(view.plays(), 1);
  EXPECT_EQ(first.pixelColor(48, 20), QColor(0, 160, 0));
  view.resize(120, 80);
  EXPECT_EQ(view.grab().toImage().pixelColor(96, 40), QColor(0, 160, 0));
  EXPECT_EQ(view.plays(), 2);
  view.setFile(std::string(TAVRIN_SAMPLE_DIR) + "setting1.wmf");
  view.grab();
  EXPECT_EQ(view.plays(), 3);
}

}  // namespace
}  // namespace tavrin
