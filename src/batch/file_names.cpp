/*
 * Reads and writes pictures whose file names are raw command-line bytes. Loading hands the bytes
 * to the isolated decoder. Writing goes through Qt's own writer when the name survives Qt's locale
 * round trip; otherwise it uses POSIX calls to fill a mkstemp file beside the target, sync it and
 * rename it over the target. A failed write throws PictureError carrying the errno text.
 */
#include "batch/file_names.h"

#include "files/decoder/decoder_process.h"
#include "files/formats.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::batch {

namespace {

// Whether Qt's own file functions reach the file of this name (the name survives the round trip
// through QString).
bool QtCanName(const std::string& name)
{
    const QByteArray bytes = QByteArray::fromStdString(name);
    // Decoding with the locale and encoding back gives the same bytes only when nothing was
    // replaced, so a Latin-1 name on a UTF-8 system takes the POSIX path.
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

[[noreturn]] void FailWrite(const std::string& name, const char* what)
{
    throw PictureError(PictureProblem::WriteFailed,
                       QStringLiteral("Cannot save \"%1\": %2 (%3).")
                           .arg(ShownName(name), QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace

QString ShownName(const std::string& name) { return QString::fromLocal8Bit(name.c_str()); }

QImage LoadPictureNamed(const std::string& name)
{
    // Decoded by the picture decoder process, as the editor's Open does; the bytes name the file.
    return decoder::LoadIsolated(QByteArray::fromStdString(name), ShownName(name), nullptr);
}

void WriteFileNamed(const QByteArray& bytes, const std::string& name)
{
    if (QtCanName(name)) {
        WriteFileSafely(bytes, QFile::decodeName(QByteArray::fromStdString(name)));
        return;
    }
    const size_t slash = name.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : name.substr(0, slash + 1)) + ".pullface-XXXXXX";
    // mkstemp fills in the XXXXXX inside the target's own folder, or the current folder when the
    // name has no slash.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        FailWrite(name, "the folder cannot be written");
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        ok = n > 0;
        p += n > 0 ? n : 0;
        left -= n > 0 ? n : 0;
    }
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // close is evaluated before ok, so the descriptor is closed on every path.
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), name.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        FailWrite(name, "the file cannot be written");
    }
}

}  // namespace pf::batch
