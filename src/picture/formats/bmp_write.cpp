// The BMP writer: a 24-bit bottom-up bitmap behind the file and information headers, the layout
// (and the header values) Qt's writer gives a 24-bit picture, written without going through it.
#include "picture/formats/formats_internal.h"
#include "picture/parallel.h"
#include "picture/picture.h"

#include <algorithm>

namespace pf {

namespace formats {

void WriteDibRows(const QImage& picture, uint8_t* dst)
{
    const int width = picture.width(), height = picture.height();
    const size_t rowBytes = DibRowBytes(width), pixelBytes = size_t(width) * 3;
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    ParallelRows(height, std::max(1, (1 << 18) / int(rowBytes)), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            uint8_t* row = dst + size_t(height - 1 - y) * rowBytes;
            std::memcpy(row, bits + y * stride, pixelBytes);
            std::memset(row + pixelBytes, 0, rowBytes - pixelBytes);
        }
    });
}

}  // namespace formats

using formats::Put16;
using formats::Put32;

QByteArray EncodeBitmap(const QImage& picture)
{
    const QImage source = ToPictureFormat(picture);
    const int width = source.width(), height = source.height();
    if (source.isNull() || width <= 0 || height <= 0)
        throw PictureError(PictureProblem::EncodeFailed, QStringLiteral("the picture is empty"));
    if (width > kMaxPictureSide || height > kMaxPictureSide || int64_t(width) * height > kMaxPicturePixels)
        throw PictureError(PictureProblem::EncodeFailed,
                           QStringLiteral("the picture is larger than a bitmap file can hold (%1 x %2 pixels)")
                               .arg(width)
                               .arg(height));

    constexpr uint32_t kHeaders = 14 + 40;
    const uint32_t imageBytes = uint32_t(formats::DibRowBytes(width) * size_t(height));
    QByteArray out;
    out.reserve(qsizetype(kHeaders) + qsizetype(imageBytes));
    // File header: type, file size, two reserved words, where the pixels start.
    out.append("BM", 2);
    Put32(out, kHeaders + imageBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kHeaders);
    // Information header: its size, width, height (positive: bottom-up), one plane, 24 bits, no
    // compression, the pixels' bytes, the resolution in pixels a metre, no colour table.
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, uint32_t(std::max(0, source.dotsPerMeterX())));
    Put32(out, uint32_t(std::max(0, source.dotsPerMeterY())));
    Put32(out, 0);
    Put32(out, 0);
    out.resize(qsizetype(kHeaders) + qsizetype(imageBytes));
    formats::WriteDibRows(source, reinterpret_cast<uint8_t*>(out.data()) + kHeaders);
    return out;
}

}  // namespace pf
