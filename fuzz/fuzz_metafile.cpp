// The metafile reader and player: the input is a picture file, parsed and then played onto an
// image as the picture boxes play it.
#include <QImage>
#include <QPainter>

#include "fuzz/fuzz_support.h"
#include "platform/metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tavrin::fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tavrin::Metafile picture = tavrin::Metafile::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
  if (picture.isNull()) return 0;
  picture.frame();
  picture.naturalSize();
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  picture.play(painter, QRectF(0, 0, 64, 48));
  return 0;
}
