#include "editor/recovery.h"

#include "editor/document.h"
#include "files/decoder/load_isolated.h"
#include "files/formats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>
#include <exception>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace pf {

namespace {

const char* const kPicture = ".bmp";
const char* const kName = ".name";
const char* const kLock = ".lock";

// The lock file, created when missing, held locked; -1 when another process holds it. The lock
// goes with the process, however it ends.
int TakeLock(const QString& path)
{
    // Never through a link planted at the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Removes the lock file, then lets the lock go: nobody can take a lock on a file about to vanish.
void DropLock(int fd, const QString& path)
{
    QFile::remove(path);
    ::close(fd);
}

// Runs on the worker: the name, then the picture, each through a temporary file renamed into place
// when complete, the user's alone (see WriteFileSafely). A 24-bit BMP: lossless and quick (a
// 24-megapixel photo in about 0.2 s, where PNG even at its fastest level takes 1 to 2 s of a
// core). Returns "" or why the files could not be written.
QString WriteFiles(const QImage& picture, const QString& fileName, const QString& picturePath, const QString& namePath)
{
    try {
        WriteFileSafely(fileName.toUtf8(), namePath);
        SavePicture(picture, picturePath, kSaveBitmap);
    } catch (const PictureError& e) {
        return e.text();
    }
    return QString();
}

}  // namespace

Recovery::Recovery(Document* document, QObject* parent)
    : QObject(parent), doc_(document),
      id_(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch()))
{
    worker_.setMaxThreadCount(1);
    timer_.setSingleShot(true);
    timer_.setInterval(IdleMs());
    connect(&timer_, &QTimer::timeout, this, &Recovery::write);
    connect(doc_, &Document::pictureChanged, this, &Recovery::touched);
    connect(doc_, &Document::pictureReplaced, this, &Recovery::touched);
    connect(doc_, &Document::historyChanged, this, &Recovery::touched);
    connect(doc_, &Document::modifiedChanged, this, &Recovery::modifiedChanged);
}

Recovery::~Recovery()
{
    timer_.stop();
    worker_.waitForDone();
    if (lockFd_ >= 0) {
        removeFiles(id_);
        DropLock(lockFd_, path(id_, kLock));
    }
    for (const auto& [id, fd] : held_)
        ::close(fd);
}

QString Recovery::Folder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

int Recovery::IdleMs()
{
    bool ok = false;
    const double seconds = qEnvironmentVariable("PULLFACE_RECOVERY_SECONDS").toDouble(&ok);
    return ok && seconds > 0 && seconds < 86400 ? int(seconds * 1000) : 30000;
}

QString Recovery::path(const QString& id, const char* suffix) const
{
    return QDir(Folder()).filePath("recovery-" + id + suffix);
}

QString Recovery::picturePath() const { return path(id_, kPicture); }

void Recovery::touched()
{
    dirty_ = true;
    if (doc_->isModified())
        timer_.start();   // again from the start: the picture must be left alone that long
}

void Recovery::modifiedChanged(bool modified)
{
    if (modified) {
        touched();
        return;
    }
    // Saved, or undone back to what is on disk: nothing to keep.
    timer_.stop();
    dirty_ = false;
    if (!writing_ && lockFd_ >= 0)
        removeFiles(id_);   // else when the write ends; with no lock, nothing was written
}

bool Recovery::lock()
{
    if (lockFd_ >= 0)
        return true;
    if (!MakePrivateFolder(Folder()))
        return false;
    lockFd_ = TakeLock(path(id_, kLock));
    return lockFd_ >= 0;
}

void Recovery::write()
{
    if (!doc_->isModified() || !dirty_ || writing_)
        return;   // a write under way: the next starts when it ends
    if (!lock())
        return;
    dirty_ = false;
    writing_ = true;
    // The snapshot shares the picture's pixels: an edit while the write runs copies them first.
    const QImage snapshot = doc_->picture();
    const QString fileName = doc_->fileName;
    const QString picture = path(id_, kPicture), name = path(id_, kName);
    worker_.start([this, snapshot, fileName, picture, name] {
        QString failure;
        try {
            failure = WriteFiles(snapshot, fileName, picture, name);
        } catch (const std::exception&) {   // out of memory: there is a next time
            failure = tr("Cannot keep a recovery copy of the picture: not enough memory.");
        }
        QMetaObject::invokeMethod(this, [this, failure] { writeEnded(failure); }, Qt::QueuedConnection);
    });
}

void Recovery::writeEnded(const QString& failure)
{
    writing_ = false;
    const bool ok = failure.isEmpty();
    if (!doc_->isModified())
        removeFiles(id_);   // saved while it was written
    else if (dirty_ || !ok)
        touched();
    // A failure is said once, until a write succeeds again; the writes go on being tried.
    if (!ok && !failureSaid_)
        emit writeFailed(tr("No recovery copy of the picture could be written. %1").arg(failure));
    failureSaid_ = !ok;
    emit written(ok);
}

void Recovery::removeFiles(const QString& id)
{
    QDir folder(Folder());
    const QString lockName = "recovery-" + id + kLock;
    for (const QString& f : folder.entryList({"recovery-" + id + ".*"}, QDir::Files | QDir::Hidden))
        if (f != lockName)
            folder.remove(f);
}

std::optional<LeftWork> Recovery::takeLeftWork()
{
    const QDir folder(Folder());
    std::set<QString> ids;
    for (const QString& f : folder.entryList({QStringLiteral("recovery-*")}, QDir::Files))
        ids.insert(f.mid(int(strlen("recovery-"))).section('.', 0, 0));
    std::optional<LeftWork> newest;
    for (const QString& id : ids) {
        if (id == id_ || held_.count(id))
            continue;
        const int fd = TakeLock(path(id, kLock));
        if (fd < 0)
            continue;   // its editor is running
        const QFileInfo picture(path(id, kPicture));
        if (!picture.exists()) {
            // An editor that died before its first write was complete, or that ended cleanly
            // just now: what it left can go.
            removeFiles(id);
            DropLock(fd, path(id, kLock));
            continue;
        }
        if (newest && newest->written >= picture.lastModified()) {
            ::close(fd);
            continue;
        }
        if (newest)
            letGo(*newest);
        held_[id] = fd;
        LeftWork work;
        work.id = id;
        work.picturePath = picture.filePath();
        QFile name(path(id, kName));
        if (name.open(QIODevice::ReadOnly))
            work.fileName = QString::fromUtf8(name.readAll());
        work.written = picture.lastModified();
        newest = work;
    }
    return newest;
}

QString Recovery::recover(const LeftWork& work)
{
    QImage picture;
    try {
        picture = LoadPictureIsolated(work.picturePath);  // left by another run: not trusted
    } catch (const std::exception& e) {
        discard(work);
        return QString::fromUtf8(e.what());
    }
    doc_->open(picture);
    doc_->fileName = work.fileName;
    doc_->markUnsaved();
    // The files become this editor's: they are what a crash now would leave, until the next write.
    timer_.stop();
    dirty_ = false;
    if (lock()) {
        removeFiles(id_);
        QFile::rename(work.picturePath, path(id_, kPicture));
        QFile::rename(path(work.id, kName), path(id_, kName));
        removeFiles(work.id);
    } else {
        dirty_ = true;   // kept where they are, and written anew when the time comes
        timer_.start();
        letGo(work);
        return QString();
    }
    auto held = held_.find(work.id);
    if (held != held_.end()) {
        DropLock(held->second, path(work.id, kLock));
        held_.erase(held);
    }
    return QString();
}

void Recovery::discard(const LeftWork& work)
{
    removeFiles(work.id);
    auto held = held_.find(work.id);
    if (held != held_.end()) {
        DropLock(held->second, path(work.id, kLock));
        held_.erase(held);
    }
}

void Recovery::letGo(const LeftWork& work)
{
    auto held = held_.find(work.id);
    if (held != held_.end()) {
        ::close(held->second);
        held_.erase(held);
    }
}

}  // namespace pf
