// The BMP writer: a 24-bit bottom-up bitmap behind the file and information headers, the layout
// (and the header values) Qt's writer gives a 24-bit picture, written without going through it;
// and the rows of DIB files (BMP, WMF) converted in parallel, into memory or straight to the file.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/parallel.h"
#include "picture/picture.h"

#include <algorithm>
#include <vector>

namespace pf {

namespace formats {

void WriteDibRows(const QImage& picture, int first, int count, uint8_t* dst)
{
    // Expects 3 bytes per pixel (pixelBytes is width * 3), as DibSource's ToPictureFormat copy
    // gives.
    const int height = picture.height();
    const size_t rowBytes = DibRowBytes(picture.width()), pixelBytes = size_t(picture.width()) * 3;
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    // Each parallel task takes about 256 KB of rows, at least one row; a 3000-byte row gives 87
    // rows a task.
    ParallelRows(count, std::max(1, (1 << 18) / int(rowBytes)), [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            uint8_t* row = dst + size_t(r) * rowBytes;
            // DIB rows are stored bottom-up: output row first + r is picture row height - 1 -
            // (first + r), so with height 100 row 0 is picture row 99.
            std::memcpy(row, bits + (height - 1 - (first + r)) * stride, pixelBytes);
            // The bytes between the pixels and the row's full DibRowBytes length are zeroed so no
            // memory contents reach the file.
            std::memset(row + pixelBytes, 0, rowBytes - pixelBytes);
        }
    });
}

QByteArray Join(const DibFile& file)
{
    const size_t rows = DibRowBytes(file.picture.width()) * size_t(file.picture.height());
    QByteArray out;
    // The buffer is sized for the header, every row and the tail, so each copy below lands at a
    // fixed offset.
    out.resize(file.head.size() + qsizetype(rows) + file.tail.size());
    uint8_t* p = reinterpret_cast<uint8_t*>(out.data());
    std::memcpy(p, file.head.constData(), size_t(file.head.size()));
    WriteDibRows(file.picture, 0, file.picture.height(), p + file.head.size());
    std::memcpy(p + file.head.size() + rows, file.tail.constData(), size_t(file.tail.size()));
    return out;
}

void WriteDibFile(const DibFile& file, const QString& fileName)
{
    constexpr size_t kPieceBytes = size_t(1) << 20;
    const int height = file.picture.height();
    const size_t rowBytes = DibRowBytes(file.picture.width());
    // Pieces hold about 1 MB of rows, clamped to at least one row and at most the whole picture;
    // 3000-byte rows give 349 rows a piece.
    const int pieceRows = int(std::clamp<size_t>(kPieceBytes / rowBytes, 1, size_t(height)));
    // One buffer is reused for every piece, so memory stays near 1 MB whatever the picture's
    // height.
    std::vector<uint8_t> piece(size_t(pieceRows) * rowBytes);
    WriteThroughTemporary(fileName, [&](QIODevice& out) {
        if (out.write(file.head) != file.head.size())
            return false;
        // Pieces go out in DIB row order; a short write ends the lambda with false.
        for (int first = 0; first < height; first += pieceRows) {
            const int count = std::min(pieceRows, height - first);
            WriteDibRows(file.picture, first, count, piece.data());
            const qint64 bytes = qint64(size_t(count) * rowBytes);
            if (out.write(reinterpret_cast<const char*>(piece.data()), bytes) != bytes)
                return false;
        }
        return out.write(file.tail) == file.tail.size();
    });
}

QImage DibSource(const QImage& picture, const char* what)
{
    const QImage source = ToPictureFormat(picture);
    const int width = source.width(), height = source.height();
    if (source.isNull() || width <= 0 || height <= 0)
        throw PictureError(PictureProblem::EncodeFailed, translate("pf::Files", "the picture is empty"));
    // The pixel count is multiplied in 64 bits so two sides just under kMaxPictureSide cannot
    // overflow int.
    if (width > kMaxPictureSide || height > kMaxPictureSide || int64_t(width) * height > kMaxPicturePixels)
        throw PictureError(PictureProblem::EncodeFailed,
                           translate("pf::Files", "the picture is larger than a %1 can hold (%2 x %3 pixels)")
                               .arg(translate("pf::Files", what))
                               .arg(width)
                               .arg(height));
    return source;
}

void PutDibHeader(QByteArray& out, int width, int height, uint32_t imageBytes, uint32_t pixelsPerMetreX,
                  uint32_t pixelsPerMetreY)
{
    // The 40-byte information header: its size, width, height, one plane, 24 bits, compression 0
    // (none), the pixel bytes, the two resolutions, then zero colours used and zero important.
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));   // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, pixelsPerMetreX);
    Put32(out, pixelsPerMetreY);
    Put32(out, 0);
    Put32(out, 0);
}

// File header: type, file size, two reserved words, where the pixels start; then the DIB's
// information header.
DibFile BitmapFile(const QImage& picture)
{
    const QImage source = DibSource(picture, QT_TRANSLATE_NOOP("pf::Files", "bitmap file"));
    const int width = source.width(), height = source.height();

    // The 14-byte file header plus the 40-byte information header: the pixels start at byte 54.
    constexpr uint32_t kHeaders = 14 + 40;
    const uint32_t imageBytes = uint32_t(DibRowBytes(width) * size_t(height));
    DibFile f;
    f.picture = source;
    QByteArray& out = f.head;
    out.append("BM", 2);
    Put32(out, kHeaders + imageBytes);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, kHeaders);
    // A negative resolution from the picture is written as 0 rather than wrapping to a huge
    // unsigned value.
    PutDibHeader(out, width, height, imageBytes, uint32_t(std::max(0, source.dotsPerMeterX())),
                 uint32_t(std::max(0, source.dotsPerMeterY())));
    return f;
}

}  // namespace formats

// Builds the head from BitmapFile, then Join appends the bottom-up rows and the empty tail into
// one buffer.
QByteArray EncodeBitmap(const QImage& picture) { return formats::Join(formats::BitmapFile(picture)); }

}  // namespace pf
