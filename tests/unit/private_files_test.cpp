// Files the program writes: those in its cache folder (the mail's mywork.jpg, recovery copies) are
// the user's alone and never written through a link planted at their name; a full disk is said in
// plain words, naming the folder, for every save.
#include "file_bytes.h"
#include "files/formats_internal.h"
#include "formats_support.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace pf;
using namespace pf::test;

namespace {

class PrivateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CACHE_HOME", home.path().toUtf8());
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        ASSERT_TRUE(folder.startsWith(home.path()));
    }
    void TearDown() override
    {
        formats::writeErrorForTests = 0;
        qunsetenv("XDG_CACHE_HOME");
    }
    static int Mode(const QString& path)
    {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }
    static bool IsLink(const QString& path) { return QFileInfo(path).isSymLink(); }

    QTemporaryDir home;       // XDG_CACHE_HOME
    QTemporaryDir elsewhere;  // any other folder
    QString folder;
    const QImage picture = [] {
        QImage p = NewPicture(8, 6);
        p.fill(Qt::red);
        return p;
    }();
};

}  // namespace

// mywork.jpg (the mail's attachment) with a link planted at its name: the link is replaced by the
// picture, the file it pointed to stays as it was; the folder becomes 0700, the file 0600.
TEST_F(PrivateFiles, CacheFilesAreTheUsersAloneAndReplacePlantedLinks)
{
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    ASSERT_TRUE(WriteBytes(victim, "untouched"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    const QString mail = folder + QStringLiteral("/mywork.jpg");
    const QString name = folder + QStringLiteral("/recovery-1.name");
    for (const QString& at : {mail, name})
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(at).constData()), 0);

    SavePicture(picture, mail, kSaveJpeg);
    WriteFileSafely("/home/someone/face.jpg", name);
    EXPECT_EQ(ReadBytes(victim), "untouched");
    for (const QString& at : {mail, name}) {
        SCOPED_TRACE(at.toStdString());
        EXPECT_FALSE(IsLink(at));
        EXPECT_EQ(Mode(at), 0600);
    }
    EXPECT_EQ(LoadPicture(mail).size(), picture.size());
    EXPECT_EQ(ReadBytes(name), "/home/someone/face.jpg");
    EXPECT_EQ(Mode(folder), 0700);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no temporary left
}

// A save elsewhere keeps the permissions of the file it replaces, and goes where the user's own
// link points, as it always did.
TEST_F(PrivateFiles, OtherSavesKeepPermissionsAndFollowTheUsersLinks)
{
    const QString target = elsewhere.filePath(QStringLiteral("picture.bmp"));
    ASSERT_TRUE(WriteBytes(target, "old"));
    ::chmod(QFile::encodeName(target).constData(), 0640);
    const QString link = elsewhere.filePath(QStringLiteral("shortcut.bmp"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    SavePicture(picture, link, kSaveBitmap);
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(Mode(target), 0640);
    EXPECT_EQ(LoadPicture(target), picture);
}

// No room on the disk (or over the quota): the message says so and names the folder, for the
// cache folder and for any other; nothing is left behind and an older file stays as it was.
TEST_F(PrivateFiles, AFullDiskIsSaidAndNamesTheFolder)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString file;
        int error;
    } cases[] = {
        {folder + QStringLiteral("/mywork.jpg"), ENOSPC},
        {elsewhere.filePath(QStringLiteral("saved.png")), ENOSPC},
        {elsewhere.filePath(QStringLiteral("saved.bmp")), EDQUOT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(WriteBytes(c.file, "older"));
        formats::writeErrorForTests = c.error;
        try {
            SavePicture(picture, c.file, c.file.endsWith(QLatin1String(".bmp")) ? kSaveBitmap
                                         : c.file.endsWith(QLatin1String(".png")) ? kSavePng
                                                                                  : kSaveJpeg);
            ADD_FAILURE() << "saved";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.problem(), PictureProblem::WriteFailed);
            EXPECT_EQ(e.text(), QStringLiteral("Cannot save \"%1\": the disk is full (in the folder \"%2\").")
                                    .arg(c.file, QFileInfo(c.file).absolutePath()));
        }
        formats::writeErrorForTests = 0;
        EXPECT_EQ(ReadBytes(c.file), "older");
        EXPECT_EQ(QDir(QFileInfo(c.file).absolutePath()).entryList({QStringLiteral(".*.??????")}, QDir::Files | QDir::Hidden),
                  QStringList());
    }
}
