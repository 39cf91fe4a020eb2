// Bounds on the work a metafile asks for, the check of embedded PNG streams, and the drawing of
// the converters' SVG onto the picture (see metafile_scan.h).
#include "files/metafile_scan.h"

#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>
#include <zlib.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pf::formats {

namespace {

// Run-length data spends at least two bytes on a run of at most 255 pixels. Data that claims far
// more pixels than its runs could cover leaves the rest to the converters, which still decode the
// whole bitmap: a few bytes can claim 256 megapixels.
constexpr int64_t kRunPixelsPerByte = 128;
// Bitmaps up to this size are cheap to decode whatever their data says.
constexpr int64_t kSmallBitmapPixels = int64_t(1) << 20;

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The bytes of each row of the seven passes of an interlaced picture, or of the one pass.
struct PngRows {
    uint64_t rows[7] = {};
    uint64_t rowBytes[7] = {};  // filter byte included
    int passes = 1;
};

PngRows RowsOf(uint64_t width, uint64_t height, int bitsPerPixel, bool interlaced)
{
    PngRows r;
    auto bytes = [&](uint64_t w) { return w == 0 ? 0 : 1 + (w * uint64_t(bitsPerPixel) + 7) / 8; };
    if (!interlaced) {
        r.rows[0] = height;
        r.rowBytes[0] = bytes(width);
        return r;
    }
    static constexpr int kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kDx[7] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int kY0[7] = {0, 0, 4, 0, 2, 0, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
    r.passes = 7;
    for (int i = 0; i < 7; ++i) {
        const uint64_t w = width > uint64_t(kX0[i]) ? (width - kX0[i] + kDx[i] - 1) / kDx[i] : 0;
        const uint64_t h = height > uint64_t(kY0[i]) ? (height - kY0[i] + kDy[i] - 1) / kDy[i] : 0;
        r.rows[i] = w == 0 ? 0 : h;
        r.rowBytes[i] = bytes(w);
    }
    return r;
}

}  // namespace

bool EmbeddedPngIsWhole(const uint8_t* p, size_t n)
{
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n < 8 + 25 || std::memcmp(p, kSignature, 8) != 0)
        return false;
    // The chunks up to the image data's end must be whole, with their check sums right.
    size_t pos = 8;
    bool header = false, sawData = false;
    uint64_t width = 0, height = 0;
    int bitsPerPixel = 0;
    bool interlaced = false;
    std::vector<std::pair<const uint8_t*, size_t>> data;
    for (;;) {
        if (n - pos < 12)
            return false;
        const uint32_t length = BigEndian32(p + pos);
        if (length > n - pos - 12)
            return false;
        const uint8_t* type = p + pos + 4;
        const bool isData = std::memcmp(type, "IDAT", 4) == 0;
        if (sawData && !isData)
            break;  // what follows the image data does not change the picture
        const uint32_t sum = uint32_t(crc32(crc32(0, nullptr, 0), type, 4 + length));
        if (sum != BigEndian32(p + pos + 8 + length))
            return false;
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return false;
            const uint8_t* h = p + pos + 8;
            width = BigEndian32(h);
            height = BigEndian32(h + 4);
            const int depth = h[8], colour = h[9];
            int channels = 0;
            switch (colour) {
            case 0: channels = 1; break;
            case 2: channels = 3; break;
            case 3: channels = 1; break;
            case 4: channels = 2; break;
            case 6: channels = 4; break;
            default: return false;
            }
            const bool depthOk = colour == 0   ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
                                 : colour == 3 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                               : (depth == 8 || depth == 16);
            if (!depthOk || width == 0 || height == 0 || width > uint64_t(kMaxPictureSide) ||
                height > uint64_t(kMaxPictureSide) || h[10] != 0 || h[11] != 0 || h[12] > 1)
                return false;
            bitsPerPixel = depth * channels;
            interlaced = h[12] == 1;
            header = true;
        } else if (isData) {
            sawData = true;
            data.emplace_back(p + pos + 8, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return false;  // the end before any image data
        }
        pos += 12 + size_t(length);
    }
    // The image data must inflate to exactly the rows the header gives, each with a known filter.
    const PngRows rows = RowsOf(width, height, bitsPerPixel, interlaced);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    uint8_t buffer[16384];
    int pass = 0;
    uint64_t row = 0, inRow = 0;  // the place of the next byte
    bool ok = true, ended = false;
    auto skipEmptyPasses = [&] {
        while (pass < rows.passes && rows.rows[pass] == 0)
            ++pass;
    };
    skipEmptyPasses();
    for (size_t i = 0; i < data.size() && ok && !ended; ++i) {
        z.next_in = const_cast<Bytef*>(data[i].first);
        z.avail_in = uInt(data[i].second);
        while (ok && !ended && (z.avail_in > 0)) {
            z.next_out = buffer;
            z.avail_out = sizeof buffer;
            const int status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                ok = false;
                break;
            }
            const size_t produced = sizeof buffer - z.avail_out;
            for (size_t b = 0; b < produced;) {
                if (pass >= rows.passes) {
                    ok = false;  // more data than the rows hold
                    break;
                }
                if (inRow == 0 && buffer[b] > 4) {
                    ok = false;  // no such filter
                    break;
                }
                const uint64_t take = std::min<uint64_t>(rows.rowBytes[pass] - inRow, produced - b);
                b += size_t(take);
                inRow += take;
                if (inRow == rows.rowBytes[pass]) {
                    inRow = 0;
                    if (++row == rows.rows[pass]) {
                        row = 0;
                        ++pass;
                        skipEmptyPasses();
                    }
                }
            }
            if (status == Z_STREAM_END)
                ended = true;
            else if (status == Z_BUF_ERROR && produced == 0)
                break;
        }
    }
    inflateEnd(&z);
    return ok && ended && pass >= rows.passes;
}

MetafileTally::MetafileTally(const QString& fileName, const QString& kind) : fileName_(fileName), kind_(kind) {}

void MetafileTally::TooComplex(const QString& why) const
{
    // Not "too large": the picture may be small; its drawing asks too much.
    throw PictureError(PictureProblem::TooLarge,
                       translate("pf::Files", "Cannot open \"%1\": the drawing in this %2 file is too complex to be shown (%3).")
                           .arg(fileName_, kind_, why));
}

void MetafileTally::Record()
{
    ++records_;
}

void MetafileTally::Figure(const uint8_t* xy, uint64_t points, int coordinateBytes, bool filled, size_t offset)
{
    if (points > kFigurePoints)
        TooComplex(translate("pf::Files", "a figure of %1 points, at most %2 are allowed (record at byte %3)")
                       .arg(points).arg(kFigurePoints).arg(offset));
    points_ += points;
    auto coordinate = [&](uint64_t i) -> int64_t {
        const uint8_t* c = xy + i * coordinateBytes;
        return coordinateBytes == 2 ? int64_t(ReadS16(c)) : int64_t(ReadS32(c));
    };
    // Every figure's outline is drawn with the pen: its length counts with the lines.
    for (uint64_t i = 1; i < points; ++i)
        lineLength_ += Length(double(coordinate(2 * i - 2)), double(coordinate(2 * i - 1)), double(coordinate(2 * i)),
                              double(coordinate(2 * i + 1)));
    if (!filled || points < 3)
        return;
    // Along each axis: the span, and the edges' total travel (the closing edge included); their
    // ratio is the number of edges that cross an average row (or column, when turned).
    int64_t minX = coordinate(0), maxX = minX, minY = coordinate(1), maxY = minY;
    double travelX = 0, travelY = 0;
    int64_t lastX = coordinate(2 * (points - 1)), lastY = coordinate(2 * (points - 1) + 1);
    for (uint64_t i = 0; i < points; ++i) {
        const int64_t x = coordinate(2 * i), y = coordinate(2 * i + 1);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        travelX += double(std::abs(x - lastX));
        travelY += double(std::abs(y - lastY));
        lastX = x;
        lastY = y;
    }
    // Rows far beyond the picture cost no more than those a few thousand away.
    constexpr int64_t kSpan = 8192;
    constexpr double kOrdinaryCrossings = 4;
    const double spanX = double(std::clamp<int64_t>(maxX - minX, 1, kSpan));
    const double spanY = double(std::clamp<int64_t>(maxY - minY, 1, kSpan));
    const double crossX = std::max(0.0, travelX / double(std::max<int64_t>(1, maxX - minX)) - kOrdinaryCrossings);
    const double crossY = std::max(0.0, travelY / double(std::max<int64_t>(1, maxY - minY)) - kOrdinaryCrossings);
    fillWork_ += std::max(spanY * crossY * crossY, spanX * crossX * crossX);
    if (fillWork_ > kFillWork)
        TooComplex(translate("pf::Files", "its filled figures cross themselves too often (record at byte %1)").arg(offset));
}

void MetafileTally::DrawingBox(double left, double top, double right, double bottom, int width, int height)
{
    const double wide = std::abs(right - left), high = std::abs(bottom - top);
    if (wide > 0 && high > 0)
        scale_ = std::max(double(width) / wide, double(height) / high);
    longestLine_ = double(std::max(width, height));
}

double MetafileTally::Length(double x0, double y0, double x1, double y1) const
{
    return std::min(longestLine_, scale_ * std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
}

void MetafileTally::LineTo(int64_t x, int64_t y)
{
    ++points_;
    lineLength_ += Length(double(x_), double(y_), double(x), double(y));
    x_ = x;
    y_ = y;
}

void MetafileTally::MoveTo(int64_t x, int64_t y)
{
    ++points_;
    x_ = x;
    y_ = y;
}

void MetafileTally::ObjectMade(size_t offset)
{
    objectWork_ += double(objects_++);
    if (objectWork_ > kObjectWork)
        TooComplex(translate("pf::Files", "%1 objects made and kept, too many (record at byte %2)").arg(objects_).arg(offset));
}

void MetafileTally::Save(size_t offset)
{
    if (++saved_ > kSavedStates)
        TooComplex(translate("pf::Files", "more than %1 saved states (record at byte %2)").arg(kSavedStates).arg(offset));
}

void MetafileTally::Restore(int64_t relative)
{
    if (relative < 0)
        saved_ = std::max<int64_t>(0, saved_ + relative);
    else if (relative > 0)
        saved_ = std::min(saved_, relative - 1);
}

void MetafileTally::BitmapPixels(int64_t width, int64_t height, size_t offset)
{
    bitmapPixels_ += width * height;  // each side is checked against the limits already
    if (bitmapPixels_ > MaxPicturePixels())
        TooComplex(translate("pf::Files", "its bitmaps hold more than %1 pixels together (record at byte %2)")
                       .arg(MaxPicturePixels()).arg(offset));
}

void MetafileTally::Dib(const uint8_t* header, size_t headerBytes, const uint8_t* bits, size_t bitsBytes,
                        size_t offset)
{
    if (headerBytes < 16)
        return;
    const uint32_t headerSize = ReadU32(header);
    int64_t width = 0, height = 0;
    uint32_t compression = 0;
    if (headerSize == 12) {
        width = ReadU16(header + 4);
        height = ReadU16(header + 6);
    } else if (headerBytes >= 20) {
        width = ReadS32(header + 4);
        height = ReadS32(header + 8);
        compression = ReadU32(header + 16);
    }
    height = height < 0 ? -height : height;
    if (width <= 0 || height <= 0)
        return;
    BitmapPixels(width, height, offset);
    if ((compression == 1 || compression == 2) && width * height > kSmallBitmapPixels) {
        // Packed bitmaps (bits null) keep their runs after the header and colour table, which
        // ValidateDib has found within headerBytes: headerBytes bounds the runs from above.
        const int64_t runBytes = int64_t(bits ? bitsBytes : headerBytes);
        if (width * height > runBytes * kRunPixelsPerByte)
            Fail(PictureProblem::Corrupt, fileName_, kind_,
                 translate("pf::Files", "a run-length bitmap claims %1 x %2 pixels but holds runs for far fewer (record at byte %3)")
                     .arg(width).arg(height).arg(offset));
    }
}

void MetafileTally::CheckAgainst(int64_t pixels, const QString& picture) const
{
    const uint64_t records = std::max<uint64_t>(kRecordFloor, uint64_t(pixels / kPixelsPerRecord));
    const uint64_t points = std::max<uint64_t>(kPointFloor, uint64_t(pixels / kPixelsPerRecord));
    if (records_ > records)
        TooComplex(translate("pf::Files", "%1 records, at most %2 for %3").arg(records_).arg(records).arg(picture));
    if (points_ > points)
        TooComplex(translate("pf::Files", "%1 points, at most %2 for %3").arg(points_).arg(points).arg(picture));
}

void MetafileTally::CheckFits(int64_t width, int64_t height) const
{
    const QString picture = translate("pf::Files", "a picture of %1 x %2 pixels").arg(width).arg(height);
    CheckAgainst(width * height, picture);
    const double most = std::max(lineBudget_.floor, lineBudget_.perPixel * double(width) * double(height));
    if (lineLength_ > most)
        TooComplex(translate("pf::Files", "lines %1 pixels long together, at most %2 for %3")
                       .arg(qint64(lineLength_)).arg(qint64(most)).arg(picture));
}

void MetafileTally::CheckFitsAnySize() const
{
    CheckAgainst(MaxPicturePixels(), translate("pf::Files", "the largest picture"));
}

QImage WhitePicture(int width, int height, const QString& fileName, const QString& kind)
{
    QImage picture;
    try {
        picture = ReaderPicture(width, height);
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, kind,
             translate("pf::Files", "not enough memory for %1 x %2 pixels").arg(width).arg(height));
    }
    picture.fill(Qt::white);
    return picture;
}


QImage DrawMetafileSvg(const QByteArray& svg, int width, int height, const QRectF& viewBox,
                       const QString& fileName, const QString& kind)
{
    const QuietQtReaders quiet;  // the renderer's and its image readers' complaints
    // The renderer reports a document it cannot read on the terminal as well: the document is
    // read once here first, silently.
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        xml.readNext();
    QSvgRenderer renderer;
    if (xml.hasError() || !renderer.load(svg))
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "its drawing cannot be read"));
    if (viewBox.isValid())
        renderer.setViewBox(viewBox);
    auto draw = [&](QImage& canvas) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        renderer.render(&painter, QRectF(0, 0, width, height));
    };
    auto noMemory = [&]() {
        Fail(PictureProblem::TooLarge, fileName, kind,
             translate("pf::Files", "not enough memory for %1 x %2 pixels").arg(width).arg(height));
    };
#if defined(__linux__)
    // Drawn on 32-bit pixels (the renderer's own layout: drawn on 24-bit ones, the edges of
    // scaled bitmaps come out otherwise), in memory that then holds the picture: each row's
    // pixels are packed to 3 bytes in place, front to back, and the memory left over goes back.
    // No second canvas of the picture's size is ever held.
    const size_t canvasLine = size_t(width) * 4;
    const size_t pictureLine = DibRowBytes(width);  // QImage's own padding for 24-bit rows
    // The memory the caller provides, when it has that much; else a mapping of its own.
    const size_t bytes = canvasLine * size_t(height);
    uchar* const provided = ProvidedMemory(bytes);
    void* start = provided;
    if (!provided) {
        start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED)
            noMemory();
    }
    auto* base = static_cast<uchar*>(start);
    try {
        QImage canvas(base, width, height, qsizetype(canvasLine), QImage::Format_RGB32);
        draw(canvas);
    } catch (...) {
        if (!provided)
            munmap(start, bytes);
        throw;
    }
    for (int y = 0; y < height; ++y) {
        // Row y moves to y x pictureLine, never past the bytes of row y still to be read.
        const uchar* src = base + size_t(y) * canvasLine;
        uchar* dst = base + size_t(y) * pictureLine;
        for (int x = 0; x < width; ++x) {
            dst[3 * x] = src[4 * x];
            dst[3 * x + 1] = src[4 * x + 1];
            dst[3 * x + 2] = src[4 * x + 2];
        }
        std::memset(dst + 3 * size_t(width), 0, pictureLine - 3 * size_t(width));
    }
    if (provided)
        return QImage(base, width, height, qsizetype(pictureLine), PictureFormat);
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const size_t kept = (pictureLine * size_t(height) + page - 1) / page * page;
    if (kept < bytes)
        munmap(base + kept, bytes - kept);
    QImage picture = PictureOverMapping(start, std::min(kept, bytes), base, width, height, qsizetype(pictureLine));
    if (picture.isNull())
        noMemory();
    return picture;
#else
    QImage canvas(width, height, QImage::Format_RGB32);
    if (canvas.isNull())
        noMemory();
    draw(canvas);
    return canvas.convertToFormat(PictureFormat);
#endif
}

}  // namespace pf::formats
