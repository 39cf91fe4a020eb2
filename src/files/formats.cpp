// Choosing the reader or writer, the limits, the error messages and the safe file writing.
#include "files/formats.h"

#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

// Keeps the problem and the file type beside the message, so that callers can choose how to answer
// without parsing the text. The message also becomes what(), converted to UTF-8 by toStdString.
PictureError::PictureError(PictureProblem problem, const QString& message, PictureType fileType)
    : std::runtime_error(message.toStdString()), problem_(problem), fileType_(fileType)
{
}

namespace formats {

namespace {

// The quotation marks go through translation, so that each language can use its own quotes around
// the name.
QString Quoted(const QString& fileName) { return translate("pf::Files", "\"%1\"").arg(fileName); }

// The kinds of file as the messages name them, marked for translation ("JPEG", "icon", ...).
const char* const kKinds[] = {
    QT_TRANSLATE_NOOP("pf::Files", "JPEG"), QT_TRANSLATE_NOOP("pf::Files", "BMP"),
    QT_TRANSLATE_NOOP("pf::Files", "GIF"),  QT_TRANSLATE_NOOP("pf::Files", "icon"),
    QT_TRANSLATE_NOOP("pf::Files", "WMF"),  QT_TRANSLATE_NOOP("pf::Files", "EMF"),
    QT_TRANSLATE_NOOP("pf::Files", "PNG"),  QT_TRANSLATE_NOOP("pf::Files", "picture"),
};

// The kind of file in the language in use.
QString ShownKind(const QString& kind)
{
    // Compares against the untranslated names that KindOf produces. A kind missing from the list
    // is shown as it stands, untranslated.
    for (const char* k : kKinds)
        if (kind == QLatin1String(k))
            return translate("pf::Files", k);
    return kind;
}

// The kind of file with "a" or "an" before it, by its first sound in English: names spelled out
// letter by letter ("EMF", "BMP") by the letter's name, words ("icon", "JPEG") by their first letter.
QString WithArticle(const QString& kind)
{
    // An empty kind gets no article.
    if (kind.isEmpty())
        return kind;
    // A kind counts as spelled letter by letter when it has at most four characters, all upper
    // case, apart from "JPEG" and "GIF", which are read as words. So "EMF" becomes "an EMF", "BMP"
    // becomes "a BMP", "icon" becomes "an icon", "JPEG" becomes "a JPEG" and "picture" becomes "a
    // picture".
    const bool spelled = kind.size() <= 4 && kind == kind.toUpper() && kind != QLatin1String("JPEG") &&
                         kind != QLatin1String("GIF");
    const QChar first = kind.front().toUpper();
    // The first set holds the letters whose English names begin with a vowel sound (eff, aitch,
    // ell, em, en, ar, ess, ex, and the vowels). The second set holds the plain vowels, used for
    // words.
    const bool vowelSound = spelled ? QStringLiteral("AEFHILMNORSX").contains(first)
                                    : QStringLiteral("AEIOU").contains(first);
    // The article is chosen from the untranslated English kind, and only the kind itself is
    // translated afterwards.
    return (vowelSound ? translate("pf::Files", "an %1") : translate("pf::Files", "a %1")).arg(ShownKind(kind));
}

}  // namespace

// Builds the message for the problem and always ends by throwing a PictureError; no path returns
// normally. The kind may be empty for problems whose message does not name it.
void Fail(PictureProblem problem, const QString& fileName, const QString& kind, const QString& detail)
{
    // An optional detail is appended in parentheses at the end of most messages; an empty detail
    // adds nothing.
    const QString more = detail.isEmpty() ? QString() : translate("pf::Files", " (%1)").arg(detail);
    QString message;
    switch (problem) {
    case PictureProblem::MissingFile:
        message = translate("pf::Files", "Cannot open %1: the file does not exist.").arg(Quoted(fileName));
        break;
    case PictureProblem::UnknownType:
        message = translate("pf::Files", "Cannot open %1: the picture type is unknown; the name must end in "
                                 ".jpg, .jpeg, .bmp, .gif, .ico, .wmf, .emf or .png.")
                      .arg(Quoted(fileName));
        break;
    case PictureProblem::ReadFailed:
        message = translate("pf::Files", "Cannot open %1: the file cannot be read%2.").arg(Quoted(fileName), more);
        break;
    case PictureProblem::Empty:
        message = translate("pf::Files", "Cannot open %1: the file is empty.").arg(Quoted(fileName));
        break;
    case PictureProblem::Truncated:
        message = translate("pf::Files", "Cannot open %1: the %2 file is truncated%3.")
                      .arg(Quoted(fileName), ShownKind(kind), more);
        break;
    case PictureProblem::Corrupt:
        message = translate("pf::Files", "Cannot open %1: the file is damaged or is not %2 file%3.")
                      .arg(Quoted(fileName), WithArticle(kind), more);
        break;
    case PictureProblem::Unsupported:
        message = translate("pf::Files", "Cannot open %1: this %2 file uses a feature that is not supported%3.")
                      .arg(Quoted(fileName), ShownKind(kind), more);
        break;
    case PictureProblem::TooLarge:
        message = translate("pf::Files", "Cannot open %1: the picture is too large%2.").arg(Quoted(fileName), more);
        break;
    case PictureProblem::NoApplication:
        message = translate("pf::Files", "Cannot open %1: %2 files can only be drawn inside the running "
                                 "application.")
                      .arg(Quoted(fileName), ShownKind(kind));
        break;
    case PictureProblem::Cancelled:
        message = translate("pf::Files", "Opening %1 was cancelled.").arg(Quoted(fileName));
        break;
    // For saving, the detail is the whole reason after the colon, not a parenthesised addition, so
    // it should not be empty.
    case PictureProblem::WriteFailed:
    case PictureProblem::EncodeFailed:
        message = translate("pf::Files", "Cannot save %1: %2.").arg(Quoted(fileName), detail);
        break;
    }
    throw PictureError(problem, message);
}

// A side of zero or less makes the picture Corrupt, so 0 x 5 fails with "no pixels". Oversized
// pictures are TooLarge and the message states both limits.
void CheckPictureSize(int64_t width, int64_t height, const QString& fileName, const QString& kind)
{
    if (width <= 0 || height <= 0)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "the picture has no pixels: %1 x %2").arg(width).arg(height));
    // The || stops at the first side that exceeds kMaxPictureSide, so the product is only computed
    // once both sides are within that limit.
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > MaxPicturePixels())
        Fail(PictureProblem::TooLarge, fileName, kind,
             translate("pf::Files", "%1 x %2 pixels; at most %3 pixels a side and %4 pixels in all")
                 .arg(width)
                 .arg(height)
                 .arg(kMaxPictureSide)
                 .arg(MaxPicturePixels()));
}

namespace {

// Counts the QuietQtReaders objects alive on this thread. Nesting works because only the count
// reaching zero lets messages through again.
thread_local int quietDepth = 0;
// The handler that was installed before ours, or null when Qt's default was in use. It is atomic
// because messages can arrive on any thread.
std::atomic<QtMessageHandler> previousHandler{nullptr};

// Passes every message on as before, except those of a thread inside a QuietQtReaders.
void FilterReaderMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Messages from a thread that is inside a QuietQtReaders scope are dropped. Other threads are
    // unaffected.
    if (quietDepth > 0)
        return;
    if (const QtMessageHandler previous = previousHandler.load()) {
        previous(type, context, message);
        return;
    }
    // With no earlier handler, this does what Qt's default does: it prints the formatted line to
    // stderr and aborts on a fatal message.
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

// Installs the filtering handler once per process, on first use. It stays installed afterwards;
// with no quiet scope active it simply passes every message on.
QuietQtReaders::QuietQtReaders()
{
    static std::once_flag installed;
    std::call_once(installed, [] { previousHandler = qInstallMessageHandler(FilterReaderMessages); });
    ++quietDepth;
}

// Only the depth is undone; the handler remains installed.
QuietQtReaders::~QuietQtReaders() { --quietDepth; }

// Gives Qt's image reader a memory cap of 8 bytes per allowed pixel, in whole megabytes. For
// example, 100 million pixels would give 800,000,000 / 1,048,576, which truncates to 762. The
// setter is called only when the value differs.
void SetQtAllocationLimit()
{
    const int megabytes = int(kMaxPicturePixels * 8 / (1024 * 1024));
    if (QImageReader::allocationLimit() != megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

namespace {

// The memory the running DecodePicture on this thread was given, while it runs.
thread_local const PictureMemory* providedMemory = nullptr;

}  // namespace

// Hands out the caller's memory at most once per DecodePicture. The pointer is cleared before the
// call, so any later request on this thread gets null and the reader allocates its own image.
uchar* ProvidedMemory(size_t bytes)
{
    // Returns null when no memory was provided, or when the provided PictureMemory is empty.
    if (!providedMemory || !*providedMemory)
        return nullptr;
    const PictureMemory& memory = *providedMemory;
    providedMemory = nullptr;  // once
    return memory(bytes);
}

// Makes the image a reader fills, placed in the caller's memory when it is available. QImage does
// not own or free a buffer it is given, so that memory must outlive the image.
QImage ReaderPicture(int width, int height)
{
    const qsizetype rowBytes = qsizetype(DibRowBytes(width));  // QImage's own padding for 24-bit rows
    // The buffer is asked for as rows × height bytes. A null buffer, or an image that cannot be
    // built on it, falls through to a normal allocation.
    if (uchar* rows = ProvidedMemory(size_t(rowBytes) * size_t(height))) {
        QImage picture(rows, width, height, rowBytes, PictureFormat);
        if (!picture.isNull())
            return picture;
    }
    return AllocatePicture(width, height);
}

// Flattens any transparency onto a white background and yields three bytes per pixel. Images
// without alpha are only converted. A null result means the output image could not be allocated,
// and callers must check for it.
QImage ComposeOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return ToPictureFormat(image);
    // Premultiplied ARGB32 is used as it stands. Any other format with alpha is first converted to
    // straight (non-premultiplied) ARGB32.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage argb = premultiplied ? image : image.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.width(), argb.height(), PictureFormat);
    if (out.isNull())
        return out;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = src[x];
            const int a = qAlpha(p);
            int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (premultiplied) {
                // Premultiplied colour over white: c + (255 - a).
                r = std::min(255, r + 255 - a);
                g = std::min(255, g + 255 - a);
                b = std::min(255, b + 255 - a);
            } else if (a != 255) {
                // Straight alpha is blended with white and rounded. For example, r = 128 and a =
                // 128 give (16384 + 32385 + 127) / 255 = 191. A premultiplied r of 64 at the same
                // alpha also gives 64 + 127 = 191.
                r = (r * a + 255 * (255 - a) + 127) / 255;
                g = (g * a + 255 * (255 - a) + 127) / 255;
                b = (b * a + 255 * (255 - a) + 127) / 255;
            }
            // The bytes are stored in blue, green, red order within each three-byte pixel.
            dst[3 * x] = uchar(b);
            dst[3 * x + 1] = uchar(g);
            dst[3 * x + 2] = uchar(r);
        }
    }
    return out;
}

}  // namespace formats

using formats::Fail;

// Decides the type from the last four characters of the name, ignoring case. For ".jpeg" those
// four characters are "JPEG", which is why that tag has no dot.
PictureType PictureTypeOf(const QString& fileName)
{
    const QString tag = fileName.right(4).toUpper();
    if (tag == QLatin1String(".BMP"))
        return PictureType::Bitmap;
    if (tag == QLatin1String(".ICO"))
        return PictureType::Icon;
    if (tag == QLatin1String(".JPG") || tag == QLatin1String("JPEG"))
        return PictureType::Jpeg;
    if (tag == QLatin1String(".GIF"))
        return PictureType::Gif;
    if (tag == QLatin1String(".WMF"))
        return PictureType::Metafile;
    if (tag == QLatin1String(".EMF"))
        return PictureType::EnhancedMetafile;
    if (tag == QLatin1String(".PNG"))
        return PictureType::Png;
    return PictureType::Unknown;
}

namespace {

// Returns the untranslated English names that ShownKind and WithArticle expect. An unknown type
// becomes "picture".
QString KindOf(PictureType type)
{
    switch (type) {
    case PictureType::Jpeg: return QStringLiteral("JPEG");
    case PictureType::Bitmap: return QStringLiteral("BMP");
    case PictureType::Gif: return QStringLiteral("GIF");
    case PictureType::Icon: return QStringLiteral("icon");
    case PictureType::Metafile: return QStringLiteral("WMF");
    case PictureType::EnhancedMetafile: return QStringLiteral("EMF");
    case PictureType::Png: return QStringLiteral("PNG");
    case PictureType::Unknown: break;
    }
    return QStringLiteral("picture");
}

// Gives the readers the caller's picture memory while it lives.
class ProvideMemory {
public:
    // Remembers the memory already provided so that a nested decode restores it on exit. An empty
    // PictureMemory is stored as null, so ProvidedMemory refuses it.
    explicit ProvideMemory(const PictureMemory& memory) : previous_(formats::providedMemory)
    {
        formats::providedMemory = memory ? &memory : nullptr;
    }
    ~ProvideMemory() { formats::providedMemory = previous_; }
    ProvideMemory(const ProvideMemory&) = delete;
    ProvideMemory& operator=(const ProvideMemory&) = delete;

private:
    const PictureMemory* previous_;
};

// Checks that need no decoding come first: an unknown type, then empty data, then metafiles
// without a GUI application. The memory is provided before any of them, and the guard restores it
// even when Fail throws.
QImage Decode(const QByteArray& data, PictureType type, const QString& fileName, const PictureMemory& memory)
{
    const ProvideMemory provide(memory);
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, fileName, KindOf(type));
    if (data.isEmpty())
        Fail(PictureProblem::Empty, fileName, KindOf(type));
    if (type == PictureType::Metafile || type == PictureType::EnhancedMetafile) {
        // Metafiles are only drawn when the application object is a QGuiApplication. With no
        // application object at all, the cast yields null and the call fails.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            Fail(PictureProblem::NoApplication, fileName, KindOf(type));
    }
    // The allocation limit is set before every decode, in case something else changed it in the
    // meantime.
    formats::SetQtAllocationLimit();
    QImage picture;
    switch (type) {
    case PictureType::Jpeg: picture = formats::DecodeJpeg(data, fileName); break;
    case PictureType::Bitmap: picture = formats::DecodeBitmap(data, fileName); break;
    case PictureType::Gif: picture = formats::DecodeGif(data, fileName); break;
    case PictureType::Icon: picture = formats::DecodeIcon(data, fileName); break;
    case PictureType::Metafile: picture = formats::DecodeWmf(data, fileName); break;
    case PictureType::EnhancedMetafile: picture = formats::DecodeEmf(data, fileName); break;
    case PictureType::Png: picture = formats::DecodePng(data, fileName); break;
    case PictureType::Unknown: break;
    }
    // Any decoder that returns a null image is reported as TooLarge with "not enough memory".
    if (picture.isNull())
        Fail(PictureProblem::TooLarge, fileName, KindOf(type), translate("pf::Files", "not enough memory"));
    return picture;
}

// A failure of the icon reader says it was an icon, so that the window can answer it its own way.
[[noreturn]] void RethrowAsIcon(const PictureError& e) { throw PictureError(e.problem(), e.text(), PictureType::Icon); }

}  // namespace

// Only icon decoding is wrapped. Errors already marked as icon errors are rethrown unchanged, and
// every other PictureError is rethrown marked as an icon error. RethrowAsIcon never returns, so no
// return value is needed after the catch.
QImage DecodePicture(const QByteArray& data, PictureType type, const QString& fileName, const PictureMemory& memory)
{
    if (type != PictureType::Icon)
        return Decode(data, type, fileName, memory);
    try {
        return Decode(data, type, fileName, memory);
    } catch (const PictureError& e) {
        if (e.fileType() == PictureType::Icon)
            throw;
        RethrowAsIcon(e);
    }
}

namespace {

// Reads four bytes as a big-endian unsigned number.
uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Headers, metadata and what else a file may hold beside its picture.
constexpr int64_t kRoomBeside = int64_t(64) << 20;

// A bytes value of 0 means the first bytes do not match the type at all.
struct HeaderBound {
    int64_t bytes = -1;   // the most bytes a file with this header needs; -1: the first bytes don't say
    bool prefix = false;  // a longer file is read only that far (its rest is never used)
    QString picture;      // what the header describes, for the message
};

// What the first n bytes of a file of the type allow.
HeaderBound BoundOf(const uint8_t* p, size_t n, PictureType type)
{
    HeaderBound b;
    // The bound is pixels × bytes per pixel, plus 8 bytes per row, plus kRoomBeside. For a 1000 ×
    // 1000 PNG with three channels of 8 bits: 3.03 × 1,000,000 + 8,000 + 67,108,864 = 70,146,864
    // bytes.
    auto raster = [&](int64_t width, int64_t height, double bytesPerPixel) {
        b.picture = translate("pf::Files", "a picture of %1 x %2 pixels").arg(width).arg(height);
        b.bytes = int64_t(double(width) * double(height) * bytesPerPixel) + height * 8 + kRoomBeside;
    };
    switch (type) {
    case PictureType::Png:
        if (n < 8 || std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) != 0)
            return HeaderBound{0, false, QString()};
        // IHDR follows the 8-byte signature and its 4-byte length. Width sits at offset 16, height
        // at 20, bit depth at 24 and colour type at 25.
        if (n >= 29 && std::memcmp(p + 12, "IHDR", 4) == 0) {
            // Channels per colour type: 0 is grey (1), 2 is RGB (3), 3 is palette (1), 4 is grey
            // with alpha (2) and 6 is RGBA (4). Undefined types 1 and 5 map to 0 and then count as
            // 1; types above 6 count as 4.
            static constexpr int channels[7] = {1, 0, 3, 1, 2, 0, 4};
            const int colour = p[25] <= 6 ? channels[p[25]] : 4;
            // The rows uncompressed, as deflate's stored blocks keep them at the worst.
            raster(Big32(p + 16), Big32(p + 20), std::max(1, colour) * std::max(1, int(p[24])) / 8.0 * 1.01);
        }
        break;
    case PictureType::Gif:
        if (n < 6 || (std::memcmp(p, "GIF87a", 6) != 0 && std::memcmp(p, "GIF89a", 6) != 0))
            return HeaderBound{0, false, QString()};
        // The screen width and height sit at offsets 6 and 8. Only the first frame is bounded, so
        // a longer file is cut off at the bound rather than refused.
        if (n >= 10) {
            // The first frame's codes take at most 12 bits a pixel, and 256 bytes of blocks hold 255.
            raster(formats::ReadU16(p + 6), formats::ReadU16(p + 8), 1.51);
            b.prefix = true;
        }
        break;
    case PictureType::Bitmap:
        if (n < 2 || p[0] != 'B' || p[1] != 'M')
            return HeaderBound{0, false, QString()};
        // The info header size sits at offset 14. A size of 12 means the core header, with 16-bit
        // sides and the bit count at 24. Otherwise the sides are signed 32-bit values, and their
        // absolute value is taken because a negative height marks top-down rows.
        if (n >= 30) {
            const uint32_t header = formats::ReadU32(p + 14);
            const bool core = header == 12;
            const int64_t width = core ? formats::ReadU16(p + 18) : std::abs(int64_t(formats::ReadS32(p + 18)));
            const int64_t height = core ? formats::ReadU16(p + 20) : std::abs(int64_t(formats::ReadS32(p + 22)));
            const int bits = formats::ReadU16(p + (core ? 24 : 28));
            // Rows as they lie, or runs of two bytes a pixel at the worst.
            raster(width, height, std::max(2.0, std::max(1, bits) / 8.0) + 1);
        }
        break;
    case PictureType::Jpeg: {
        if (n < 3 || p[0] != 0xFF || p[1] != 0xD8)
            return HeaderBound{0, false, QString()};
        // Walks the marker segments that start at offset 2. Each length is big-endian at i + 2 and
        // counts its own two bytes, so the next marker lies at i + 2 + length. The walk stops at
        // the first byte that is not 0xFF, or when fewer than 10 bytes remain.
        size_t i = 2;
        while (i + 10 <= n && p[i] == 0xFF) {
            const uint8_t marker = p[i + 1];
            // Only the start-of-frame markers C0 to CF count, except C4, C8 and CC, which are not
            // frames. In a frame, the height is at i + 5, the width at i + 7 and the component
            // count at i + 9. If no frame is found in the bytes read, the bound stays unknown
            // (-1).
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                // Each 8 x 8 block of each component costs at most about 220 bytes of codes.
                raster(formats::ReadU16Big(p + i + 7), formats::ReadU16Big(p + i + 5), 4.0 * std::max(1, int(p[i + 9])));
                // This break leaves the while loop only; the break after the loop leaves the
                // switch.
                break;
            }
            i += 2 + formats::ReadU16Big(p + i + 2);
        }
        break;
    }
    case PictureType::Icon:
        if (n < 6 || formats::ReadU16(p) != 0 || formats::ReadU16(p + 2) != 1)
            return HeaderBound{0, false, QString()};
        // The directory is bounded only when all its 16-byte entries are among the bytes read.
        // Each entry holds its image size at +8 and its offset at +12, and the file's end is the
        // furthest offset plus size.
        if (const size_t count = formats::ReadU16(p + 4); n >= 6 + 16 * count) {
            int64_t end = 6 + 16 * int64_t(count);
            for (size_t i = 0; i < count; ++i)
                end = std::max<int64_t>(end, int64_t(formats::ReadU32(p + 6 + 16 * i + 12)) + formats::ReadU32(p + 6 + 16 * i + 8));
            b.bytes = end + kRoomBeside;
            b.picture = translate("pf::Files", "its images");
        }
        break;
    case PictureType::EnhancedMetafile:
        // Requires the header record type 1 and the " EMF" signature at offset 40. The total size
        // the header declares, at offset 48, becomes the bound.
        if (n < 52 || formats::ReadU32(p) != 1 || std::memcmp(p + 40, " EMF", 4) != 0)
            return HeaderBound{0, false, QString()};
        b.bytes = int64_t(formats::ReadU32(p + 48)) + kRoomBeside;
        b.picture = translate("pf::Files", "its records");
        break;
    case PictureType::Metafile: {
        // A placeable header, recognised by its key, adds 22 bytes before the standard header.
        const size_t at = n >= 4 && formats::ReadU32(p) == 0x9AC6CDD7u ? 22 : 0;
        if (n < at + 10)
            return HeaderBound{0, false, QString()};
        const uint16_t kind = formats::ReadU16(p + at);
        // The header must have type 1 or 2 and a header size of 9 sixteen-bit words. The file size
        // at +6 is counted in words, hence the doubling.
        if ((kind != 1 && kind != 2) || formats::ReadU16(p + at + 2) != 9)
            return HeaderBound{0, false, QString()};
        b.bytes = int64_t(at) + 2 * int64_t(formats::ReadU32(p + at + 6)) + kRoomBeside;
        b.picture = translate("pf::Files", "its records");
        break;
    }
    case PictureType::Unknown: break;
    }
    return b;
}

}  // namespace

// Returns how many bytes ReadWholeFile may read, at most MaxFileBytes() + 1 so that reaching the
// cap can be detected. It throws TooLarge when the file is larger than its header can justify.
// pread leaves the descriptor's offset at the start, so the later reading begins at byte 0.
int64_t FileBytesToRead(int fd, int64_t fileBytes, PictureType type, const QString& fileName)
{
    uint8_t head[64 * 1024];
    ssize_t n;
    do
        n = ::pread(fd, head, sizeof head, 0);
    while (n < 0 && errno == EINTR);
    // A failed read does not fail here. It allows the full cap, so the read that follows meets the
    // same error and reports it.
    if (n < 0)
        return formats::MaxFileBytes() + 1;  // the reading itself says what is wrong
    const HeaderBound b = BoundOf(head, size_t(n), type);
    if (b.bytes == 0)
        return n;  // no picture of the type: its first bytes are enough to say so
    // When the header does not fix the size, or fixes only a prefix, nothing is refused here.
    // Reading is capped at the bound, or at the cap when there is no bound.
    if (b.bytes < 0 || b.prefix)
        return std::min(formats::MaxFileBytes() + 1, b.bytes < 0 ? INT64_MAX : std::max<int64_t>(b.bytes, n));
    // A file larger than the bound is refused before any of it is read. The error is marked as an
    // icon error when the file is an icon, just as the decoding errors are.
    if (fileBytes > b.bytes) {
        try {
            Fail(PictureProblem::TooLarge, fileName, KindOf(type),
                 translate("pf::Files", "the file has %1 bytes, more than %2 can need").arg(fileBytes).arg(b.picture));
        } catch (const PictureError& e) {
            if (type == PictureType::Icon)
                RethrowAsIcon(e);
            throw;
        }
    }
    return std::min(formats::MaxFileBytes() + 1, std::max<int64_t>(b.bytes, n));
}

// Returns an empty string for a regular file and otherwise a reason suited to "cannot be read
// (...)".
QString formats::NotAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return translate("pf::Files", "it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return translate("pf::Files", "it is a device, not a file");
    if (S_ISFIFO(mode))
        return translate("pf::Files", "it is a pipe, not a file");
    if (S_ISSOCK(mode))
        return translate("pf::Files", "it is a socket, not a file");
    return translate("pf::Files", "it is not a file");
}

// Permission errors get the program's own wording. Every other error uses the system's text in the
// local encoding.
QString formats::SystemError(int error)
{
    if (error == EACCES || error == EPERM)
        return translate("pf::Files", "permission is denied");
    return QString::fromLocal8Bit(std::strerror(error));
}

namespace {

using formats::NotAFile;
using formats::SystemError;

// Closes the descriptor when it goes out of scope, including when Fail throws.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// The whole file, read through the descriptor: refused when it is not a plain file (a device, a
// pipe or a socket never ends or blocks) and when it holds more than any allowed picture needs,
// counted as it is read (the size the system reports may be wrong or change).
QByteArray ReadWholeFile(const QString& fileName, const QString& kind)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat st {};
    // A missing file, or a path through something that is not a folder, is MissingFile; every
    // other stat error is ReadFailed.
    if (::stat(path.constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            Fail(PictureProblem::MissingFile, fileName, QString());
        Fail(PictureProblem::ReadFailed, fileName, kind, SystemError(errno));
    }
    if (!NotAFile(st.st_mode).isEmpty())
        Fail(PictureProblem::ReadFailed, fileName, kind, NotAFile(st.st_mode));
    // Without blocking: a pipe put in the file's place in the meantime must not hang the open.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        Fail(PictureProblem::ReadFailed, fileName, kind, SystemError(errno));
    const FileCloser closer{fd};
    // The checks are repeated on the opened descriptor, because the path may have been replaced
    // between stat and open. Only what fstat reports describes what will actually be read.
    if (::fstat(fd, &st) != 0)
        Fail(PictureProblem::ReadFailed, fileName, kind, SystemError(errno));
    if (!NotAFile(st.st_mode).isEmpty())
        Fail(PictureProblem::ReadFailed, fileName, kind, NotAFile(st.st_mode));
    const qint64 cap = formats::MaxFileBytes();
    if (st.st_size > cap)
        Fail(PictureProblem::TooLarge, fileName, kind, translate("pf::Files", "the file has %1 bytes").arg(qint64(st.st_size)));

    // No more than the header allows (a GIF's later frames, a file that is no picture of the type).
    const qint64 limit = FileBytesToRead(fd, qint64(st.st_size), PictureTypeOf(fileName), fileName);

    QByteArray data;
    qint64 done = 0;
    try {
        // One byte more than the size given, to see the end; more room only if the file goes on.
        data.resize(qsizetype(std::min<qint64>({qint64(st.st_size), cap, limit}) + 1));
        for (;;) {
            if (done >= limit)
                break;
            // A full buffer grows to twice its size plus 4096, up to cap + 1. Once more than cap
            // bytes have been read, reading stops with TooLarge.
            if (done == data.size()) {
                if (done > cap)
                    Fail(PictureProblem::TooLarge, fileName, kind,
                         translate("pf::Files", "the file has more than %1 bytes").arg(cap));
                data.resize(qsizetype(std::min<qint64>(cap + 1, done * 2 + 4096)));
            }
            // Each read asks only for the free room below the limit, so no byte beyond the limit
            // is read.
            const ssize_t n = ::read(fd, data.data() + done, size_t(std::min<qint64>(data.size(), limit) - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                Fail(PictureProblem::ReadFailed, fileName, kind, SystemError(errno));
            if (n == 0)
                break;
            done += n;
        }
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, kind, translate("pf::Files", "not enough memory to read it"));
    }
    if (done > cap)
        Fail(PictureProblem::TooLarge, fileName, kind, translate("pf::Files", "the file has more than %1 bytes").arg(cap));
    data.resize(qsizetype(done));  // no squeeze: that would copy the whole file
    return data;
}

}  // namespace

// Reads the whole file and decodes it with no memory provided. Reading errors for icons are marked
// as icon errors, just as decoding errors are.
QImage LoadPicture(const QString& fileName)
{
    const PictureType type = PictureTypeOf(fileName);
    QByteArray data;
    try {
        // For a name with no known ending, a missing file is reported as missing rather than as an
        // unknown type.
        if (type == PictureType::Unknown) {
            struct stat st {};
            if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
                Fail(PictureProblem::MissingFile, fileName, QString());
            Fail(PictureProblem::UnknownType, fileName, QString());
        }
        data = ReadWholeFile(fileName, KindOf(type));
    } catch (const PictureError& e) {
        if (type == PictureType::Icon)
            RethrowAsIcon(e);
        throw;
    }
    return DecodePicture(data, type, fileName);
}

// Replaces the text after the last dot with the filter's extension, but only when that dot lies
// after the last slash. So "pic.jpeg" with kSaveBitmap gives "pic.bmp", while "a.b/pic" gives
// "a.b/pic.bmp". Unknown filter indexes leave the name as it is.
QString ForceExtension(const QString& fileName, int filterIndex)
{
    QString extension;
    switch (filterIndex) {
    case kSaveJpeg: extension = QStringLiteral(".jpg"); break;
    case kSaveBitmap: extension = QStringLiteral(".bmp"); break;
    case kSaveMetafile: extension = QStringLiteral(".wmf"); break;
    case kSavePng: extension = QStringLiteral(".png"); break;
    default: return fileName;
    }
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return fileName.left(dot) + extension;
    return fileName + extension;
}

namespace formats {

// When nonzero, every write through a DescriptorDevice fails with this error number.
std::atomic<int> writeErrorForTests{0};

namespace {

// Writes to a descriptor, keeping the system's error number of the first failure.
class DescriptorDevice : public QIODevice {
public:
    // Unbuffered, so every write reaches writeData at once and its error is known immediately.
    explicit DescriptorDevice(int fd) : fd_(fd) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    int error() const { return error_; }
    // Keeps only the first error; later ones are ignored.
    void fail(int error)
    {
        if (!error_)
            error_ = error;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Once an error is stored, every later write fails at once. Writes go in chunks of at most 1
    // GiB, interrupted writes are retried, and a write of zero bytes counts as EIO.
    qint64 writeData(const char* data, qint64 length) override
    {
        if (error_)
            return -1;
        if (const int injected = writeErrorForTests.load()) {
            fail(injected);
            return -1;
        }
        qint64 done = 0;
        while (done < length) {
            const ssize_t n = ::write(fd_, data + done, size_t(std::min<qint64>(length - done, qint64(1) << 30)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fail(n < 0 ? errno : EIO);
                return -1;
            }
            done += n;
        }
        return done;
    }

private:
    int fd_;
    int error_ = 0;
};

// The reason a write failed, for the end of "Cannot save "name": ...". A full disk names the folder.
QString WriteProblem(int error, const QString& folder)
{
    if (error == ENOSPC || error == EDQUOT)
        return translate("pf::Files", "the disk is full (in the folder \"%1\")").arg(QDir::toNativeSeparators(folder));
    if (error == EROFS)
        return translate("pf::Files", "the disk is read-only (the folder \"%1\")").arg(QDir::toNativeSeparators(folder));
    if (error == ENOENT || error == ENOTDIR)
        return translate("pf::Files", "the folder \"%1\" does not exist").arg(QDir::toNativeSeparators(folder));
    if (error == EACCES || error == EPERM)
        return translate("pf::Files", "permission is denied in the folder \"%1\"").arg(QDir::toNativeSeparators(folder));
    return QString::fromLocal8Bit(std::strerror(error));
}

// The mode new files get: 0666 less the process's file mode mask (read without changing it,
// which other threads would see).
mode_t SharedFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    mask = mode_t(value);
            }
        }
    }
    return 0666 & ~mask;
}

}  // namespace

// Writes into a new hidden file next to the target, flushes it to disk and renames it over the
// target, so the target always holds either the old content or the complete new content. Any
// failure leaves the target untouched and removes the temporary.
void WriteThroughTemporary(const QString& fileName, const std::function<bool(QIODevice& file)>& write)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        Fail(PictureProblem::WriteFailed, fileName, QString(), translate("pf::Files", "a folder of that name exists"));
    const QString folder = info.absolutePath();
    // The program's own files in its cache folder are the user's alone and made anew: a link
    // planted at the name is replaced, never written through. A picture the user saves over a
    // link of their own goes where the link points, as it always did.
    const bool privateFile = IsPrivateFolder(folder);
    if (privateFile && !MakePrivateFolder(folder))
        Fail(PictureProblem::WriteFailed, fileName, QString(),
             translate("pf::Files", "the folder \"%1\" cannot be made the user's own").arg(QDir::toNativeSeparators(folder)));
    QString target = info.absoluteFilePath();
    // Outside the private folder, a link is followed, so the link itself survives and the file it
    // names is replaced.
    if (!privateFile && info.isSymLink())
        target = info.symLinkTarget();
    const QFileInfo targetInfo(target);
    const QString targetFolder = targetInfo.absolutePath();

    // The temporary: a new name in the same folder, created exclusively (never through a link).
    QByteArray temporary = QFile::encodeName(targetFolder + QStringLiteral("/.") + targetInfo.fileName() +
                                             QStringLiteral(".XXXXXX"));
    // mkostemp replaces the X's and creates the file exclusively. Being in the target's own folder
    // keeps the rename on one file system.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        Fail(PictureProblem::WriteFailed, fileName, QString(), WriteProblem(errno, targetFolder));
    bool done = false;
    // Runs on every exit, including when Fail throws. The temporary is unlinked unless the rename
    // has already given it the target's name.
    auto cleanUp = qScopeGuard([&] {
        if (fd >= 0)
            ::close(fd);
        if (!done)
            ::unlink(temporary.constData());
    });
    DescriptorDevice device(fd);
    // A shared file keeps the permissions of the file it replaces, or gets the usual ones.
    struct stat old {};
    const mode_t mode = privateFile ? mode_t(0600)
                        : ::stat(QFile::encodeName(target).constData(), &old) == 0 ? mode_t(old.st_mode & 07777)
                                                                                    : SharedFileMode();
    // A failed fchmod is stored as the device's error, so it stops the save at the check below,
    // after the writing.
    if (::fchmod(fd, mode) != 0)
        device.fail(errno);
    const bool written = write(device);
    // A writer that reports failure without a system error counts as EIO.
    if (!device.error() && !written)
        device.fail(EIO);
    // The data reaches the disk before the rename, so the new name never points at unwritten
    // content.
    if (!device.error() && ::fsync(fd) != 0)
        device.fail(errno);
    if (device.error())
        Fail(PictureProblem::WriteFailed, fileName, QString(), WriteProblem(device.error(), targetFolder));
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        Fail(PictureProblem::WriteFailed, fileName, QString(), WriteProblem(errno, targetFolder));
    // Marks success only after the rename, so the clean-up no longer unlinks the name.
    done = true;
}

}  // namespace formats

// Compares the cleaned absolute path as text with the cache location. When there is no cache
// location, nothing is private.
bool IsPrivateFolder(const QString& folder)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return !cache.isEmpty() && QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == QDir::cleanPath(cache);
}

bool MakePrivateFolder(const QString& folder)
{
    // mkpath also succeeds when the folder already exists, so the checks below apply either way.
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray path = QFile::encodeName(folder);
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place fails the directory test. The
    // folder must also belong to the effective user.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Any access for group or others is removed by setting 0700.
    return (st.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
}

void WriteFileSafely(const QByteArray& bytes, const QString& fileName)
{
    // The write counts as successful only when every byte was accepted.
    formats::WriteThroughTemporary(fileName, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

namespace {

// Refuses a null image or one with a side of zero, then converts the rest to the picture format.
QImage CheckedForSaving(const QImage& picture, const QString& fileName)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        Fail(PictureProblem::WriteFailed, fileName, QString(), translate("pf::Files", "the picture is empty"));
    return ToPictureFormat(picture);
}

// BMP and WMF go to the file a few rows at a time, never whole in memory.
void SaveDibFile(formats::DibFile (*make)(const QImage&), const QImage& picture, const QString& target)
{
    // The make function is BitmapFile or MetafileFile.
    formats::WriteDibFile(make(CheckedForSaving(picture, target)), target);
}

}  // namespace

// The extension is forced to ".wmf".
void SaveMetafile(const QImage& picture, const QString& fileName) { SavePicture(picture, fileName, kSaveMetafile); }

// Forces the extension first, so every message names the file actually written. JPEG and PNG are
// encoded whole in memory and then written safely; BMP and WMF write themselves and return.
// Unknown filter indexes write nothing.
void SavePicture(const QImage& picture, const QString& fileName, int filterIndex, int jpegQuality)
{
    const QString target = ForceExtension(fileName, filterIndex);
    QByteArray bytes;
    try {
        switch (filterIndex) {
        case kSaveJpeg: bytes = EncodeJpeg(CheckedForSaving(picture, target), jpegQuality); break;
        case kSaveBitmap: SaveDibFile(formats::BitmapFile, picture, target); return;
        case kSaveMetafile: SaveDibFile(formats::MetafileFile, picture, target); return;
        case kSavePng: bytes = EncodePng(CheckedForSaving(picture, target)); break;
        default: return;
        }
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::WriteFailed, target, QString(), translate("pf::Files", "not enough memory"));
    } catch (const PictureError& e) {
        // Only EncodeFailed is turned into a save failure with the same text. Other errors,
        // including WriteFailed from the DIB writers, pass on unchanged.
        if (e.problem() != PictureProblem::EncodeFailed)
            throw;
        Fail(PictureProblem::WriteFailed, target, QString(), e.text());
    }
    WriteFileSafely(bytes, target);
}

}  // namespace pf
