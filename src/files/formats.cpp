// Choosing the reader or writer, the limits, the error messages and the safe file writing.
#include "files/formats.h"

#include "files/formats_internal.h"
#include "picture/picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

PictureError::PictureError(PictureProblem problem, const QString& message, PictureType fileType)
    : std::runtime_error(message.toStdString()), problem_(problem), fileType_(fileType)
{
}

namespace formats {

namespace {

QString Quoted(const QString& fileName) { return QStringLiteral("\"%1\"").arg(fileName); }

// "a" or "an" before the kind of file, by its first sound: names spelled out letter by letter
// ("EMF", "BMP") by the letter's name, words ("icon", "JPEG") by their first letter.
QString WithArticle(const QString& kind)
{
    if (kind.isEmpty())
        return kind;
    const bool spelled = kind.size() <= 4 && kind == kind.toUpper() && kind != QLatin1String("JPEG") &&
                         kind != QLatin1String("GIF");
    const QChar first = kind.front().toUpper();
    const bool vowelSound = spelled ? QStringLiteral("AEFHILMNORSX").contains(first)
                                    : QStringLiteral("AEIOU").contains(first);
    return (vowelSound ? QStringLiteral("an ") : QStringLiteral("a ")) + kind;
}

}  // namespace

void Fail(PictureProblem problem, const QString& fileName, const QString& kind, const QString& detail)
{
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
        message = QStringLiteral("Cannot open %1: the file is damaged or is not %2 file%3.")
                      .arg(Quoted(fileName), WithArticle(kind), more);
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
        message = QStringLiteral("Cannot save %1: %2.").arg(Quoted(fileName), detail);
        break;
    }
    throw PictureError(problem, message);
}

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

namespace {

thread_local int quietDepth = 0;
std::atomic<QtMessageHandler> previousHandler{nullptr};

// Passes every message on as before, except those of a thread inside a QuietQtReaders.
void FilterReaderMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (quietDepth > 0)
        return;
    if (const QtMessageHandler previous = previousHandler.load()) {
        previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

QuietQtReaders::QuietQtReaders()
{
    static std::once_flag installed;
    std::call_once(installed, [] { previousHandler = qInstallMessageHandler(FilterReaderMessages); });
    ++quietDepth;
}

QuietQtReaders::~QuietQtReaders() { --quietDepth; }

void SetQtAllocationLimit()
{
    const int megabytes = int(kMaxPicturePixels * 8 / (1024 * 1024));
    if (QImageReader::allocationLimit() != megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

QImage ComposeOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return ToPictureFormat(image);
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
                r = (r * a + 255 * (255 - a) + 127) / 255;
                g = (g * a + 255 * (255 - a) + 127) / 255;
                b = (b * a + 255 * (255 - a) + 127) / 255;
            }
            dst[3 * x] = uchar(b);
            dst[3 * x + 1] = uchar(g);
            dst[3 * x + 2] = uchar(r);
        }
    }
    return out;
}

}  // namespace formats

using formats::Fail;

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

QImage Decode(const QByteArray& data, PictureType type, const QString& fileName)
{
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, fileName, KindOf(type));
    if (data.isEmpty())
        Fail(PictureProblem::Empty, fileName, KindOf(type));
    if (type == PictureType::Metafile || type == PictureType::EnhancedMetafile) {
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

namespace {

// What a name that is not a plain file names, for the message; empty for a plain file.
QString NotAFile(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a file");
}

QString SystemError(int error)
{
    if (error == EACCES || error == EPERM)
        return QStringLiteral("permission is denied");
    return QString::fromLocal8Bit(std::strerror(error));
}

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
    if (::fstat(fd, &st) != 0)
        Fail(PictureProblem::ReadFailed, fileName, kind, SystemError(errno));
    if (!NotAFile(st.st_mode).isEmpty())
        Fail(PictureProblem::ReadFailed, fileName, kind, NotAFile(st.st_mode));
    const qint64 cap = formats::MaxFileBytes();
    if (st.st_size > cap)
        Fail(PictureProblem::TooLarge, fileName, kind, QStringLiteral("the file has %1 bytes").arg(qint64(st.st_size)));

    QByteArray data;
    qint64 done = 0;
    try {
        // One byte more than the size given, to see the end; more room only if the file goes on.
        data.resize(qsizetype(std::min<qint64>(qint64(st.st_size), cap) + 1));
        for (;;) {
            if (done == data.size()) {
                if (done > cap)
                    Fail(PictureProblem::TooLarge, fileName, kind,
                         QStringLiteral("the file has more than %1 bytes").arg(cap));
                data.resize(qsizetype(std::min<qint64>(cap + 1, done * 2 + 4096)));
            }
            const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                Fail(PictureProblem::ReadFailed, fileName, kind, SystemError(errno));
            if (n == 0)
                break;
            done += n;
        }
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, kind, QStringLiteral("not enough memory to read it"));
    }
    if (done > cap)
        Fail(PictureProblem::TooLarge, fileName, kind, QStringLiteral("the file has more than %1 bytes").arg(cap));
    data.resize(qsizetype(done));  // no squeeze: that would copy the whole file
    return data;
}

}  // namespace

QImage LoadPicture(const QString& fileName)
{
    const PictureType type = PictureTypeOf(fileName);
    QByteArray data;
    try {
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
    formats::WriteThroughTemporary(fileName, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

namespace {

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
        Fail(PictureProblem::WriteFailed, target, QString(), QStringLiteral("not enough memory"));
    } catch (const PictureError& e) {
        if (e.problem() != PictureProblem::EncodeFailed)
            throw;
        Fail(PictureProblem::WriteFailed, target, QString(), e.text());
    }
    WriteFileSafely(bytes, target);
}

}  // namespace pf
