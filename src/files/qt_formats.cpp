// BMP and ICO through Qt's readers, each behind a check of its own of the file's structure; most
// BMPs and the PNG images of icons through the program's own readers.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <QBuffer>
#include <QImageReader>

namespace pf::formats {

namespace {

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Reads the image at index (or the only one) with Qt; checks the size before reading.
QImage ReadWithQt(const QByteArray& data, const char* format, int index, const QSize& expected,
                  const QString& fileName, const QString& kind)
{
    const QuietQtReaders quiet;  // the reader's complaints become this error, not lines on stderr
    QByteArray bytes = data;  // QBuffer wants a non-const array; this shares, it does not copy
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    if (index > 0 && !reader.jumpToImage(index))
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "image %1 cannot be found").arg(index + 1));
    // The caller has checked the size from the file's own header when it knows it.
    QSize size = expected;
    if (!size.isValid()) {
        size = reader.size();
        if (!size.isValid())
            Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the picture's header cannot be read"));
        CheckPictureSize(size.width(), size.height(), fileName, kind);
    }
    QImage image;
    if (!reader.read(&image))
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the picture data is damaged"));
    if (image.size() != size)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "the picture read is %1 x %2 pixels, the file says %3 x %4")
                 .arg(image.width()).arg(image.height()).arg(size.width()).arg(size.height()));
    return image;
}

}  // namespace

QImage DecodeBitmap(const QByteArray& data, const QString& fileName)
{
    const QString kind = QStringLiteral("BMP");
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    QSize size;
    QImage rows = DecodeBitmapRows(p, size_t(data.size()), fileName, size);
    if (!rows.isNull())
        return rows;
    QImage image = ReadWithQt(data, "bmp", 0, size, fileName, kind);
    if (image.hasAlphaChannel()) {
        // The fourth byte of a BMP pixel is kept by the picture as it stands, not used as opacity.
        image = image.convertToFormat(QImage::Format_ARGB32);
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return ToPictureFormat(image);
}

QImage DecodePng(const QByteArray& data, const QString& fileName)
{
    return ReadPng(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), fileName,
                   QStringLiteral("PNG"));
}

void LoadIconReader()
{
    // Asking for a reader of the format loads that plugin alone (a list of all formats would load
    // every image plugin); Qt keeps it loaded for the readers made later.
    QByteArray none;
    QBuffer buffer(&none);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    const QuietQtReaders quiet;
    (void)reader.canRead();
}

QImage DecodeIcon(const QByteArray& data, const QString& fileName)
{
    const QString kind = QStringLiteral("icon");
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t n = size_t(data.size());
    if (n < 6)
        Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the header is incomplete"));
    if (ReadU16(p) != 0 || ReadU16(p + 2) != 1)
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the header is not an icon's"));
    const int count = ReadU16(p + 4);
    if (count == 0)
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the icon holds no images"));
    const size_t directoryEnd = 6 + 16 * size_t(count);
    if (directoryEnd > n)
        Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the directory is cut short"));

    // Every image must be whole; the largest (then the deepest, then the first) is shown.
    int best = -1;
    int64_t bestArea = 0;
    int bestDepth = 0;
    QSize bestSize;
    const uint8_t* bestPng = nullptr;  // the chosen image, when it is a PNG stream
    size_t bestPngBytes = 0;
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = p + 6 + 16 * size_t(i);
        int width = entry[0] ? entry[0] : 256;
        int height = entry[1] ? entry[1] : 256;
        const uint32_t bytes = ReadU32(entry + 8);
        const uint32_t offset = ReadU32(entry + 12);
        if (offset < directoryEnd || offset >= n)
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "image %1 is said to start at byte %2, outside the file").arg(i + 1).arg(offset));
        if (bytes > n - offset)
            Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "image %1 is cut short").arg(i + 1));
        const uint8_t* image = p + offset;
        int depth = 32;
        if (IsPng(image, bytes)) {
            CheckPng(image, bytes, fileName, kind);
            const int64_t pngWidth = BigEndian32(image + 16), pngHeight = BigEndian32(image + 20);
            const bool large = entry[0] == 0 && entry[1] == 0;  // 256 or more
            if (large ? (pngWidth < 256 || pngHeight < 256) : (pngWidth != width || pngHeight != height))
                Fail(PictureProblem::Corrupt, fileName, kind,
                     translate("pf::Files", "image %1 is %2 x %3 pixels, the directory says %4 x %5")
                         .arg(i + 1).arg(pngWidth).arg(pngHeight).arg(width).arg(height));
            width = int(pngWidth);
            height = int(pngHeight);
        } else {
            depth = ValidateIconDib(image, bytes, width, height, fileName);
        }
        const int64_t area = int64_t(width) * height;
        if (area > bestArea || (area == bestArea && depth > bestDepth)) {
            best = i;
            bestArea = area;
            bestDepth = depth;
            bestSize = QSize(width, height);
            const bool png = IsPng(image, bytes);
            bestPng = png ? image : nullptr;
            bestPngBytes = png ? bytes : 0;
        }
    }
    if (bestPng)
        return ReadPng(bestPng, bestPngBytes, fileName, kind);
    return ComposeOnWhite(ReadWithQt(data, "ico", best, bestSize, fileName, kind));
}

}  // namespace pf::formats
