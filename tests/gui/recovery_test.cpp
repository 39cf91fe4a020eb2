// Unsaved work kept on disk: written once the picture is left alone, gone when there is nothing
// unsaved, and offered by the next editor when the one that wrote it ended without a clean exit.
#include "gui_fixture.h"

#include "files/formats.h"
#include "files/formats_internal.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;

namespace {

const QString kData = PULLFACE_TEST_DATA;

void Warp(Document& d, int n = 1)
{
    SetPixel(d.pixels(), n, 5, RGBColor(n, 2, 3));
    d.changed(QRect(n, 5, 1, 1));
    d.backup();
}

class Recovered : public GuiTest {
protected:
    ScopedLanguage english{pf::Language::English};   // the messages' English texts
    void SetUp() override
    {
        GuiTest::SetUp();
        recovery->setIdleMs(50);
        QDir().mkpath(Recovery::Folder());
    }
    void TearDown() override
    {
        SetDialogAnswerers({});
        for (int fd : locks)
            ::close(fd);
        GuiTest::TearDown();
    }
    // Waits for the next write of the picture; true when it succeeded.
    bool written()
    {
        QSignalSpy spy(recovery, &Recovery::written);
        return spy.wait(10000) && spy.first().first().toBool();
    }
    QStringList files() const { return QDir(Recovery::Folder()).entryList(QDir::Files, QDir::Name); }
    QString file(const QString& name) const { return QDir(Recovery::Folder()).filePath(name); }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The files another editor would have left: its picture and the name of the file it came from.
    void leave(const QString& id, const QImage& picture, const QString& fileName, int secondsAgo = 60) const
    {
        write("recovery-" + id + ".bmp", EncodeBitmap(picture));
        write("recovery-" + id + ".name", fileName.toUtf8());
        QFile f(file("recovery-" + id + ".bmp"));
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    }
    // Holds the lock of editor `id`, as that editor does while it runs.
    void holdLock(const QString& id)
    {
        const int fd = ::open(QFile::encodeName(file("recovery-" + id + ".lock")).constData(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        locks.push_back(fd);
    }
    static QImage Filled(int w, int h, QColor c)
    {
        QImage p = NewPicture(w, h);
        p.fill(c);
        return p;
    }

    ScopedCacheFolder cache;   // before the editor is made
    std::vector<int> locks;
};

}  // namespace

TEST_F(Recovered, AnEditIsWrittenAndGoesWhenUndone)
{
    EXPECT_EQ(Recovery::IdleMs(), 30000);   // unless PULLFACE_RECOVERY_SECONDS says otherwise
    Warp(*doc);
    ASSERT_TRUE(written());
    const QString mine = QFileInfo(recovery->picturePath()).fileName();
    const QString id = mine.section('.', 0, 0);
    EXPECT_EQ(files(), (QStringList{id + ".bmp", id + ".lock", id + ".name"}));
    EXPECT_EQ(LoadPicture(recovery->picturePath()), picture());
    EXPECT_EQ(read(id + ".name"), "");   // the built-in picture came from no file
    // A second warp: written again, after the wait.
    Warp(*doc, 2);
    ASSERT_TRUE(written());
    EXPECT_EQ(LoadPicture(recovery->picturePath()), picture());
    // Undone back to the picture as opened: nothing unsaved, nothing kept.
    doc->undo();
    doc->undo();
    EXPECT_EQ(files(), QStringList{id + ".lock"});
    QSignalSpy spy(recovery, &Recovery::written);
    EXPECT_FALSE(spy.wait(300));   // and nothing written while there is nothing unsaved
}

TEST_F(Recovered, SavingRemovesItAndACleanEndRemovesEverything)
{
    const QString photo = kData + "/photos/face-small.jpg";
    doc->open(LoadPicture(photo));
    doc->fileName = photo;
    Warp(*doc);
    ASSERT_TRUE(written());
    const QString id = QFileInfo(recovery->picturePath()).completeBaseName();
    EXPECT_EQ(read(id + ".name"), photo.toUtf8());
    QTemporaryDir dir;
    DialogAnswerers a;
    a.save = [&](const QString&, int, const QString&) { return FileDialogResult{true, dir.filePath("saved.png"), kSavePng}; };
    SetDialogAnswerers(a);
    fileCommands->save();
    EXPECT_EQ(files(), QStringList{id + ".lock"});
    Warp(*doc, 2);
    ASSERT_TRUE(written());
    EXPECT_EQ(read(id + ".name"), dir.filePath("saved.png").toUtf8());   // named after the file saved
    // The editor ends cleanly (after "don't save"): nothing is left.
    DestroyForms();
    EXPECT_EQ(files(), QStringList{});
}

// What the next editor does with work left behind, by the answer to its offer.
TEST_F(Recovered, LeftWorkIsOfferedAndRecoveredOrDiscarded)
{
    struct Case { const char* what; QMessageBox::StandardButton answer; };
    for (const Case c : {Case{"recovered", QMessageBox::Open}, Case{"discarded", QMessageBox::Discard},
                         Case{"neither", QMessageBox::NoButton}}) {
        SCOPED_TRACE(c.what);
        const QImage sample = picture();
        const QImage left = Filled(40, 30, QColor(10, 200, 90));
        leave("111-1", left, "/photos/holiday/face.jpg");
        write("recovery-111-1.bmp.Ab12Cd", "a write cut short");
        leave("222-2", Filled(4, 4, Qt::blue), "/photos/other.jpg");   // an editor still running
        holdLock("222-2");
        messages.clear();
        answer = c.answer;
        OfferLeftWork();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith("Pullface: Pullface ended without saving the changes to \"face.jpg\" "))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith("Do you want to recover them?")) << messages[0].toStdString();
        // The running editor's work is not touched.
        EXPECT_EQ(read("recovery-222-2.name"), "/photos/other.jpg");
        if (c.answer == QMessageBox::Open) {
            EXPECT_EQ(picture(), left);
            EXPECT_EQ(image()->size(), QSize(40, 30));
            EXPECT_EQ(doc->fileName, "/photos/holiday/face.jpg");
            EXPECT_TRUE(doc->isModified());
            EXPECT_FALSE(doc->canUndo());
            doc->restore();
            EXPECT_EQ(picture(), left);   // Restore's target is the recovered picture
            EXPECT_TRUE(doc->isModified());
            // The files are this editor's now: what a crash would leave.
            EXPECT_FALSE(files().join(' ').contains("111-1"));
            EXPECT_EQ(LoadPicture(recovery->picturePath()), left);
        } else {
            EXPECT_EQ(picture(), sample);
            EXPECT_FALSE(doc->isModified());
            EXPECT_EQ(files().contains("recovery-111-1.bmp"), c.answer == QMessageBox::NoButton);
            EXPECT_EQ(files().contains("recovery-111-1.bmp.Ab12Cd"), c.answer == QMessageBox::NoButton);
        }
        // Asked once: a second offer finds only what was left alone.
        messages.clear();
        OfferLeftWork();
        EXPECT_EQ(messages.size(), c.answer == QMessageBox::NoButton ? 1u : 0u);
        // The next case starts from a fresh editor and folder.
        for (int fd : locks)
            ::close(fd);
        locks.clear();
        DestroyForms();
        QDir(Recovery::Folder()).removeRecursively();
        QDir().mkpath(Recovery::Folder());
        SetUp();
    }
}

TEST_F(Recovered, TheNewestLeftWorkComesFirstAndAWriteCutShortIsCleanedUp)
{
    leave("1-1", Filled(3, 3, Qt::red), "/a/older.jpg", 600);
    leave("2-2", Filled(3, 3, Qt::green), "/a/newer.jpg", 60);
    write("recovery-3-3.bmp.Xy12Zw", "an editor that died in its first write");
    write("recovery-3-3.name", "/a/never.jpg");
    answer = QMessageBox::Discard;
    OfferLeftWork();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("\"newer.jpg\"")) << messages[0].toStdString();
    EXPECT_EQ(files(), (QStringList{"recovery-1-1.bmp", "recovery-1-1.lock", "recovery-1-1.name"}));
    messages.clear();
    OfferLeftWork();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("\"older.jpg\"")) << messages[0].toStdString();
    EXPECT_EQ(files(), QStringList{});
}

TEST_F(Recovered, UnreadableLeftWorkIsReportedAndRemoved)
{
    write("recovery-5-5.bmp", "not a picture");
    write("recovery-5-5.name", "");
    answer = QMessageBox::Open;
    const QImage sample = picture();
    OfferLeftWork();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].contains("changes to a picture")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("Pullface: The changes could not be recovered. Reason: Cannot open"))
        << messages[1].toStdString();
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(files(), QStringList{});
}

// The files are the user's alone, in a folder that is too, and a link planted at any of their
// names is replaced: the file it points to stays as it was.
TEST_F(Recovered, FilesAreTheUsersAloneAndNoPlantedLinkIsFollowed)
{
    const QString id = QFileInfo(recovery->picturePath()).fileName().section('.', 0, 0);
    const QString victim = QDir(cache.dir.path()).filePath("victim.txt");
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("untouched");
    }
    for (const char* suffix : {".bmp", ".name"})
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(file(id + suffix)).constData()), 0);
    Warp(*doc);
    ASSERT_TRUE(written());
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), "untouched");
    EXPECT_EQ(LoadPicture(recovery->picturePath()), picture());
    auto mode = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    for (const char* suffix : {".bmp", ".name", ".lock"}) {
        SCOPED_TRACE(suffix);
        EXPECT_FALSE(QFileInfo(file(id + suffix)).isSymLink());
        EXPECT_EQ(mode(file(id + suffix)), 0600);
    }
    EXPECT_EQ(mode(Recovery::Folder()), 0700);
}

// A write that fails (the disk is full) is said once, however often it is tried again, and
// again once after a write that succeeded.
TEST_F(Recovered, AFailingWriteIsSaidOnce)
{
    QSignalSpy said(recovery, &Recovery::writeFailed);
    formats::writeErrorForTests = ENOSPC;
    Warp(*doc);
    EXPECT_FALSE(written());
    EXPECT_FALSE(written());   // tried again by itself
    formats::writeErrorForTests = 0;
    ASSERT_EQ(said.count(), 1);
    const QString message = said.first().first().toString();
    EXPECT_TRUE(message.contains("the disk is full")) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(Recovery::Folder()))) << message.toStdString();
    EXPECT_FALSE(message.contains('\n'));
    EXPECT_TRUE(written());
    formats::writeErrorForTests = ENOSPC;
    Warp(*doc, 2);
    EXPECT_FALSE(written());
    formats::writeErrorForTests = 0;
    EXPECT_EQ(said.count(), 2);
}
