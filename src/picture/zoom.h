// Resampling the whole picture to a new size.
#pragma once

#include <QImage>
#include <cstdint>

namespace pf {

// The picture resampled to width x height, reducing and enlarging alike: each new pixel is the
// exact mean of the picture area it covers, every old pixel weighted by the area it shares with
// the new one, each channel rounded half to even. On a common scale where a new pixel is (old
// width) long and an old one (new width) long, every overlap is a whole number and the mean is a
// quotient of whole numbers, computed exactly. A flat colour stays that colour at every size;
// an enlargement by whole factors repeats each pixel. Throws std::invalid_argument for a size
// below 1 x 1 or beyond the picture limits.
QImage ZoomInOut(const QImage& picture, int width, int height);

// Pictures beyond these are refused before any pixel memory is allocated.
constexpr int kMaxPictureSide = 32767;
constexpr int64_t kMaxPicturePixels = int64_t(256) * 1024 * 1024;  // 256 megapixels (16384 x 16384)

// Whether the editor handles a picture of this size (kMaxPictureSide, kMaxPicturePixels).
bool PictureSizeAllowed(long long width, long long height);

}  // namespace pf
