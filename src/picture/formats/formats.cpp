// Choosing the reader or writer, the limits, the error messages and the safe file writing.
#include "picture/formats/formats.h"

#include "picture/formats/formats_internal.h"
#include "picture/picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

namespace pf {

PictureError::PictureError(PictureProblem problem, const QString& message, PictureType fileType)
    : std::runtime_error(message.toStdString()), problem_(problem), fileType_(fileType)
{
}

namespace formats {

namespace {

// Files beyond this are refused before they are read into memory: no picture within the limits
// needs more (a 32-bit BMP of the largest allowed size is 1 GiB).
constexpr qint64 kMaxFileBytes = qint64(2) * 1024 * 1024 * 1024;

// Every message quotes the file name this way: photo.jpg becomes "photo.jpg".
QString Quoted(const QString& fileName) { return QStringLiteral("\"%1\"").arg(fileName); }

}  // namespace

// Builds the message for the given problem and always throws it as a PictureError, so it never
// returns. The kind word fills the "%2" of the messages that name a file type and is ignored by
// the rest.
void Fail(PictureProblem problem, const QString& fileName, const QString& kind, const QString& detail)
{
    // A non-empty detail is appended in parentheses: ReadFailed with "it is a folder" gives:
    // Cannot open "a.bmp": the file cannot be read (it is a folder).
    const QString more = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    QString message;
    switch (problem) {
    case PictureProblem::MissingFile:
        message = QStringLiteral("Cannot open %1: the file does not exist.").arg(Quoted(fileName));
        break;
    case PictureProblem::UnknownType:
        message = QStringLiteral("Cannot open %1: the picture type is unknown; the name must end in "
                                 ".jpg, .jpeg, .bmp, .gif, .ico, .wmf, .emf or .png.")
                      .arg(Quoted(fileName));
        break;
    case PictureProblem::ReadFailed:
        message = QStringLiteral("Cannot open %1: the file cannot be read%2.").arg(Quoted(fileName), more);
        break;
    case PictureProblem::Empty:
        message = QStringLiteral("Cannot open %1: the file is empty.").arg(Quoted(fileName));
        break;
    case PictureProblem::Truncated:
        message = QStringLiteral("Cannot open %1: the %2 file is truncated%3.")
                      .arg(Quoted(fileName), kind, more);
        break;
    case PictureProblem::Corrupt:
        message = QStringLiteral("Cannot open %1: the file is damaged or is not a %2 file%3.")
                      .arg(Quoted(fileName), kind, more);
        break;
    case PictureProblem::Unsupported:
        message = QStringLiteral("Cannot open %1: this %2 file uses a feature that is not supported%3.")
                      .arg(Quoted(fileName), kind, more);
        break;
    case PictureProblem::TooLarge:
        message = QStringLiteral("Cannot open %1: the picture is too large%2.").arg(Quoted(fileName), more);
        break;
    case PictureProblem::NoApplication:
        message = QStringLiteral("Cannot open %1: %2 files can only be drawn inside the running "
                                 "application.")
                      .arg(Quoted(fileName), kind);
        break;
    case PictureProblem::Cancelled:
        message = QStringLiteral("Opening %1 was cancelled.").arg(Quoted(fileName));
        break;
    case PictureProblem::WriteFailed:
    case PictureProblem::EncodeFailed:
        // Save failures use the detail bare, as the whole reason after the colon, not in
        // parentheses.
        message = QStringLiteral("Cannot save %1: %2.").arg(Quoted(fileName), detail);
        break;
    }
    throw PictureError(problem, message);
}

// Sides of zero or below count as a damaged file, larger ones as too large. The side checks come
// first, so by short-circuit the 64-bit product is only formed when both sides are within
// kMaxPictureSide.
void CheckPictureSize(int64_t width, int64_t height, const QString& fileName, const QString& kind)
{
    if (width <= 0 || height <= 0)
        Fail(PictureProblem::Corrupt, fileName, kind,
             QStringLiteral("the picture has no pixels: %1 x %2").arg(width).arg(height));
    if (width > kMaxPictureSide || height > kMaxPictureSide || width * height > MaxPicturePixels())
        Fail(PictureProblem::TooLarge, fileName, kind,
             QStringLiteral("%1 x %2 pixels; at most %3 pixels a side and %4 pixels in all")
                 .arg(width)
                 .arg(height)
                 .arg(kMaxPictureSide)
                 .arg(MaxPicturePixels()));
}

void SetQtAllocationLimit()
{
    // Qt's reader limit is in megabytes: eight bytes a pixel at kMaxPicturePixels, divided by 1024
    // * 1024. Qt's limit is process-wide, and it is only set again when it differs.
    const int megabytes = int(kMaxPicturePixels * 8 / (1024 * 1024));
    if (QImageReader::allocationLimit() != megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

// Flattens any transparency onto white and returns three-byte pixels. Pictures without an alpha
// channel are only converted. A null result means the output could not be allocated, and Decode
// reports that.
QImage ComposeOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return ToPictureFormat(image);
    // A premultiplied picture is read as it is. Any other alpha format is first converted to
    // straight ARGB32, so that the loop only meets these two cases.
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
                // The colour is already scaled by alpha, so white adds 255 - a. For a = 128 and r
                // = 100, this gives 100 + 127 = 227. The min keeps values that exceed their alpha
                // from passing 255.
                g = std::min(255, g + 255 - a);
                b = std::min(255, b + 255 - a);
            } else if (a != 255) {
                // Straight alpha, blended with rounding: for r = 200 and a = 128, (25600 + 32385 +
                // 127) / 255 = 227. With a = 0 the pixel becomes 255, white. Opaque pixels are
                // skipped because the formula leaves them unchanged.
                r = (r * a + 255 * (255 - a) + 127) / 255;
                g = (g * a + 255 * (255 - a) + 127) / 255;
                b = (b * a + 255 * (255 - a) + 127) / 255;
            }
            // Bytes go blue, green, red, the same order GetPixel and SetPixel use.
            dst[3 * x] = uchar(b);
            dst[3 * x + 1] = uchar(g);
            dst[3 * x + 2] = uchar(r);
        }
    }
    return out;
}

// Draws the SVG data at the given pixel size on white. A viewBox replaces the drawing's own only
// when valid. A parse failure is reported as damage, and a canvas that cannot be allocated as too
// large.
QImage RenderSvg(const QByteArray& svg, int width, int height, const QRectF& viewBox,
                 const QString& fileName, const QString& kind)
{
    QSvgRenderer renderer;
    if (!renderer.load(svg))
        Fail(PictureProblem::Corrupt, fileName, kind, QStringLiteral("its drawing cannot be read"));
    if (viewBox.isValid())
        renderer.setViewBox(viewBox);
    QImage canvas(width, height, QImage::Format_RGB32);
    if (canvas.isNull())
        Fail(PictureProblem::TooLarge, fileName, kind,
             QStringLiteral("not enough memory for %1 x %2 pixels").arg(width).arg(height));
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    return canvas.convertToFormat(PictureFormat);
}

}  // namespace formats

using formats::Fail;

PictureType PictureTypeOf(const QString& fileName)
{
    // The type comes from the last four characters only, in any case. ".jpeg" is five long, so its
    // last four are "JPEG", matched without a dot. A name shorter than four characters is compared
    // whole.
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

// This is the word put into messages ("the JPEG file is truncated"). Unknown falls back to
// "picture".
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

// Checks run in this order: known type, non-empty data, a GUI application for metafiles, then Qt's
// allocation limit before any decoder runs. A null picture from any decoder is reported as too
// large.
QImage Decode(const QByteArray& data, PictureType type, const QString& fileName)
{
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, fileName, KindOf(type));
    if (data.isEmpty())
        Fail(PictureProblem::Empty, fileName, KindOf(type));
    if (type == PictureType::Metafile || type == PictureType::EnhancedMetafile) {
        // The check needs a QGuiApplication. A plain QCoreApplication, or no application at all,
        // makes qobject_cast yield null, and the metafile is refused.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            Fail(PictureProblem::NoApplication, fileName, KindOf(type));
    }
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
    if (picture.isNull())
        Fail(PictureProblem::TooLarge, fileName, KindOf(type), QStringLiteral("not enough memory"));
    return picture;
}

// A failure of the icon reader says it was an icon, so that the window can answer it its own way.
[[noreturn]] void RethrowAsIcon(const PictureError& e) { throw PictureError(e.problem(), e.text(), PictureType::Icon); }

}  // namespace

// Only icons are wrapped. A failure not already marked as an icon is thrown again with the same
// problem and text, marked Icon. Other types pass their errors through unchanged.
QImage DecodePicture(const QByteArray& data, PictureType type, const QString& fileName)
{
    if (type != PictureType::Icon)
        return Decode(data, type, fileName);
    try {
        return Decode(data, type, fileName);
    } catch (const PictureError& e) {
        if (e.fileType() == PictureType::Icon)
            throw;
        RethrowAsIcon(e);
    }
}

// A missing file and an unknown type fail before the try, so those errors are never marked as
// icons. Failures while reading an .ico file are marked Icon before the decode step, which marks
// its own.
QImage LoadPicture(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        Fail(PictureProblem::MissingFile, fileName, QString());
    const PictureType type = PictureTypeOf(fileName);
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, fileName, QString());

    QByteArray data;
    try {
        if (info.isDir())
            Fail(PictureProblem::ReadFailed, fileName, KindOf(type), QStringLiteral("it is a folder"));
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            Fail(PictureProblem::ReadFailed, fileName, KindOf(type), file.errorString());
        // The size is checked after opening but before readAll, so an oversized file is never
        // loaded.
        if (file.size() > formats::kMaxFileBytes)
            Fail(PictureProblem::TooLarge, fileName, KindOf(type),
                 QStringLiteral("the file has %1 bytes").arg(file.size()));
        data = file.readAll();
        // readAll can return partial data without throwing; the device's error state is what
        // reveals a failed read.
        if (file.error() != QFileDevice::NoError)
            Fail(PictureProblem::ReadFailed, fileName, KindOf(type), file.errorString());
    } catch (const PictureError& e) {
        if (type == PictureType::Icon)
            RethrowAsIcon(e);
        throw;
    }
    return DecodePicture(data, type, fileName);
}

// Replaces the extension after the last dot when that dot follows the last '/', else appends one.
// With kSaveJpeg, "a/b.png" gives "a/b.jpg", "dir.v2/photo" gives "dir.v2/photo.jpg" and "photo"
// gives "photo.jpg". Any other filter index leaves the name as is.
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

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// thrown write leaves any existing file as it was. The callback returns whether every byte was
// written.
void WriteThroughTemporary(const QString& fileName, const std::function<bool(QIODevice& file)>& write)
{
    if (QFileInfo(fileName).isDir())
        Fail(PictureProblem::WriteFailed, fileName, QString(), QStringLiteral("a folder of that name exists"));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        Fail(PictureProblem::WriteFailed, fileName, QString(), file.errorString());
    bool written = false;
    try {
        written = write(file);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!written) {
        // The reason is read before cancelWriting, so the message reports the write's own error.
        const QString why = file.errorString();
        file.cancelWriting();
        Fail(PictureProblem::WriteFailed, fileName, QString(), why);
    }
    if (!file.commit())
        Fail(PictureProblem::WriteFailed, fileName, QString(), file.errorString());
}

}  // namespace formats

void WriteFileSafely(const QByteArray& bytes, const QString& fileName)
{
    // Success means one write call accepted every byte.
    formats::WriteThroughTemporary(fileName, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

namespace {

// A null or zero-sized picture is refused under the target name. Anything else is converted to the
// three-byte format the encoders take.
QImage CheckedForSaving(const QImage& picture, const QString& fileName)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        Fail(PictureProblem::WriteFailed, fileName, QString(), QStringLiteral("the picture is empty"));
    return ToPictureFormat(picture);
}

// BMP and WMF go to the file a few rows at a time, never whole in memory.
void SaveDibFile(formats::DibFile (*make)(const QImage&), const QImage& picture, const QString& target)
{
    formats::WriteDibFile(make(CheckedForSaving(picture, target)), target);
}

}  // namespace

void SaveMetafile(const QImage& picture, const QString& fileName) { SavePicture(picture, fileName, kSaveMetafile); }

// Every message and the write use the name with its forced extension. BMP and WMF stream straight
// to the file and return. JPEG and PNG are encoded in memory and then written through a temporary
// file. An unknown filter index writes nothing.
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
        // Running out of memory while encoding is reported as a save failure rather than escaping
        // as bad_alloc.
        Fail(PictureProblem::WriteFailed, target, QString(), QStringLiteral("not enough memory"));
    } catch (const PictureError& e) {
        // Encoder failures are reworded as save failures with the encoder's text as the reason.
        // Other PictureErrors, such as WriteFailed from the DIB path, pass through unchanged.
        if (e.problem() != PictureProblem::EncodeFailed)
            throw;
        Fail(PictureProblem::WriteFailed, target, QString(), e.text());
    }
    WriteFileSafely(bytes, target);
}

}  // namespace pf
