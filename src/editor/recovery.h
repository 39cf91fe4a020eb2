// Unsaved work kept on disk, so that a crash or a power cut loses little of it. While the
// document has unsaved changes, its picture is written to the user's cache folder each time it
// has been left alone for a while (30 s; PULLFACE_RECOVERY_SECONDS sets another time). The write
// runs on a worker thread from a snapshot of the picture, so the editor never waits for it. Saving,
// undoing back to the saved picture and a clean exit remove the files; an editor that dies leaves
// them behind, and the next editor to start offers them.
//
// The files, in the cache folder: recovery-ID.bmp (the picture, lossless), recovery-ID.name (the
// file the picture came from, UTF-8, empty for the built-in picture) and recovery-ID.lock, which
// the editor that writes them holds locked as long as it runs. Work whose lock can be taken was
// left behind.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <map>
#include <optional>

namespace pf {

class Document;

// Work another editor left behind.
struct LeftWork {
    QString id;
    QString picturePath;   // its recovery-ID.bmp
    QString fileName;      // the file it came from ("" when unknown or the built-in picture)
    QDateTime written;     // when the picture was written
};

class Recovery : public QObject {
    Q_OBJECT
public:
    explicit Recovery(Document* document, QObject* parent = nullptr);
    // A clean end: waits for a write under way, then removes this editor's files.
    ~Recovery() override;

    // The folder the files live in: the user's cache folder for the program.
    static QString Folder();
    // The time the picture must be left alone before it is written, in ms.
    static int IdleMs();
    void setIdleMs(int ms) { timer_.setInterval(ms); }

    // The newest work left behind by an editor that ended without a clean exit. It is held for
    // this editor until recovered, discarded or let go (or this editor ends): no other editor
    // offers it meanwhile.
    std::optional<LeftWork> takeLeftWork();
    // Makes the work the document: its picture, named after the file it came from, with unsaved
    // changes. Its files become this editor's own. Returns "" or, when the picture can't be read,
    // why (the files are removed then).
    QString recover(const LeftWork& work);
    // Removes the work's files.
    void discard(const LeftWork& work);
    // Leaves the work for a later editor to offer.
    void letGo(const LeftWork& work);

    // This editor's picture file (whether it exists or not).
    QString picturePath() const;

signals:
    // A write of the picture ended (false: it failed, and is tried again after the idle time).
    void written(bool ok);
    // The first of a run of failed writes: why, in one line for the status bar.
    void writeFailed(const QString& message);

private:
    void touched();
    void modifiedChanged(bool modified);
    void write();
    void writeEnded(const QString& failure);
    bool lock();
    // Every file of the editor `id` but its lock, those of a write cut short included.
    void removeFiles(const QString& id);
    QString path(const QString& id, const char* suffix) const;

    Document* doc_;
    QTimer timer_;
    QThreadPool worker_;
    QString id_;
    int lockFd_ = -1;
    bool dirty_ = false;     // changed since the last snapshot
    bool writing_ = false;
    bool failureSaid_ = false;   // the last write failed, and that was said
    std::map<QString, int> held_;   // locks of left work this editor holds, by id
};

}  // namespace pf
