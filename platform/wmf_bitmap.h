#pragma once
// Bitmaps stored in metafile records: device-independent bitmaps (header, colour table and
// pixels) and the older device-dependent form. Every read is checked against the record.

#include <QColor>
#include <QImage>

#include "platform/wmf_format.h"

namespace tavrin::wmf {

// A bitmap larger than this many pixels is not decoded.
constexpr qint64 kMaxBitmapPixels = 8 * 1024 * 1024;

// The bitmap that starts at the first byte of p: 1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed, with bit-field masks or run-length encoded (4 and 8 bits), rows stored
// bottom-up or top-down. paletteIndices: the colour table holds indices into a palette the
// picture does not carry; they are shown as grey levels. A null image when the bitmap is
// malformed, unsupported or does not fit in p.
QImage DecodeDib(const Params& p, bool paletteIndices = false);

// The older device-dependent bitmap (type, width, height, bytes per row, planes, bits per
// pixel, then the rows from the top). One bit per pixel shows clear bits in zero and set
// bits in one; 24 and 32 bits per pixel are blue, green, red.
QImage DecodeBitmap16(const Params& p, QColor zero, QColor one);

// True when p starts with the header of a device-independent bitmap.
bool LooksLikeDib(const Params& p);

}  // namespace tavrin::wmf
