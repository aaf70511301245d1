// Pictures written by real drawing programs, each compared with its reference rendering
// (checked by eye against the writing program's own rendering when it was made). With
// TAVRIN_UPDATE_WMF_REFERENCES set, the references are written anew instead.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "platform/metafile.h"

namespace tavrin {
namespace {

const std::string kFolder = std::string(TAVRIN_SOURCE_DIR) + "tests/platform/fixtures/wmf/";

class MetafileFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(MetafileFixture, RendersLikeItsReference) {
  const std::string base = kFolder + GetParam();
  const Metafile picture = Metafile::fromFile(base + ".wmf");
  ASSERT_FALSE(picture.isNull());
  const QImage image = picture.render(picture.naturalSize(), Qt::white);
  ASSERT_FALSE(image.isNull());
  if (std::getenv("TAVRIN_UPDATE_WMF_REFERENCES") != nullptr) {
    ASSERT_TRUE(image.save(QString::fromStdString(base + ".png")));
    return;
  }
  const QImage reference = QImage(QString::fromStdString(base + ".png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.size(), reference.size());
  // Glyph rasterising differs a little between font versions: a few pixels may differ.
  int differing = 0;
  double total = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor a = image.pixelColor(x, y), b = reference.pixelColor(x, y);
      const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
      total += d;
      differing += d > 64;
    }
  }
  const double pixels = double(image.width()) * image.height();
  EXPECT_LT(differing / pixels, 0.01);
  EXPECT_LT(total / pixels, 3.0);
}

INSTANTIATE_TEST_SUITE_P(Writers, MetafileFixture,
                         ::testing::Values("inkscape_text_as_paths", "inkscape_banner_and_image", "inkscape_shapes",
                                           "inkscape_hatch_and_symbol_text", "libreoffice_text_charsets",
                                           "libreoffice_banner_and_image", "libreoffice_shapes",
                                           "libreoffice_clipped_group", "libreoffice_hatch_arcs_spaced_text"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tavrin
