/*
 * Tests opening and saving pictures through the editor's window, with the file dialogs and message
 * boxes answered by scripted functions instead of a user. The OpenSave fixture installs an
 * answerer that returns a chosen file and filter, runs the command, and then checks the picture,
 * the opened picture, the undo history, the zoom and the recorded messages. Opening runs as a job,
 * so every open is followed by waitForJobs before anything is checked. Saves go through Ctrl+S,
 * and the written file is read back and compared with the editor's picture. TearDown clears the
 * answerers so no scripted dialog carries over into the next test.
 */
#include "gui_fixture.h"

#include "files/formats.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QTemporaryDir>

using namespace pf;

namespace {

const QString kData = PULLFACE_TEST_DATA;

class OpenSave : public GuiTest {
protected:
    ScopedLanguage english{pf::Language::English};   // the messages' English texts
    void TearDown() override
    {
        SetDialogAnswerers({});
        GuiTest::TearDown();
    }
    // The answerer captures file and accepted by value, so it stays valid after this function
    // returns, until TearDown or the next SetDialogAnswerers replaces it. Passing accepted = false
    // acts like pressing Cancel in the open dialog.
    void openWith(const QString& file, bool accepted = true)
    {
        DialogAnswerers a;
        a.open = [=](const QString&, const QString&) { return FileDialogResult{accepted, file, 1}; };
        SetDialogAnswerers(a);
        fileCommands->open();
        waitForJobs();
    }
    // The returned filter chooses the file type. The tests then look for the file under the
    // extension of that type, not the one typed.
    void saveWith(const QString& file, int filter)
    {
        DialogAnswerers a;
        a.save = [=](const QString&, int, const QString&) { return FileDialogResult{true, file, filter}; };
        SetDialogAnswerers(a);
        QTest::keyClick(mainWindow, Qt::Key_S, Qt::ControlModifier);
    }
    // copy() detaches from the document's picture, so SetPixel cannot change it behind replace.
    // backup then records one undo step, which leaves undoDepth at 1 and the document modified.
    void edit()
    {
        QImage p = picture().copy();
        SetPixel(p, 3, 3, RGBColor(1, 2, 3));
        doc->replace(p);
        doc->backup();
    }
    // Returns an empty array if the file cannot be opened, so a missing file and an empty file
    // compare equal.
    QByteArray bytes(const QString& f)
    {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
};

}  // namespace

TEST_F(OpenSave, OpeningReplacesThePictureShownAtActualSize)
{
    // The zoom and the tab are moved away from their defaults first, so the checks below show that
    // opening resets both (100 % and page 0).
    viewCommands->zoomOut();   // 80 %
    toolsPanel->pages()->setCurrentIndex(1);
    edit();
    answer = QMessageBox::Discard;   // to the question about the unsaved changes
    openWith(kData + "/photos/face-small.jpg");
    // The one message is the question about the unsaved changes made by edit(), answered Discard.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("save the changes")) << messages[0].toStdString();
    messages.clear();
    EXPECT_EQ(picture().size(), QSize(320, 240));
    EXPECT_EQ(image()->size(), QSize(320, 240));   // it fits: at 100 %, not at the 80 % before
    EXPECT_EQ(doc->openedPicture(), picture());
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_FALSE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_EQ(toolsPanel->pages()->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 100.0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(OpenSave, CancellingKeepsTheEditsAndTheHistory)
{
    const QImage opened = doc->openedPicture();
    edit();
    const QImage edited = picture();
    answer = QMessageBox::Discard;
    openWith(QString(), false);
    EXPECT_EQ(picture(), edited);
    EXPECT_EQ(doc->openedPicture(), opened);
    EXPECT_EQ(history().undoDepth, 1);
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
}

TEST_F(OpenSave, BadFilesAreReportedAndChangeNothing)
{
    // The document stays modified through every failed open, so each case asks the question first
    // and then shows the error. That is why exactly two messages are expected, with the error
    // second.
    edit();
    const QImage before = picture(), opened = doc->openedPicture();
    const QSize shown = image()->size();
    struct Case { QString file; const char* caption; };
    const Case cases[] = {
        {kData + "/corpus/bad/jpeg_truncated_half.jpg", "Pullface"},
        {kData + "/corpus/bad/bmp_huge_dims.bmp", "Pullface"},
        {kData + "/corpus/bad/gif_garbage.gif", "Pullface"},
        {kData + "/corpus/bad/wmf_garbage.wmf", "Pullface"},
        {kData + "/corpus/bad/ico_garbage.ico", "Exit"},
        {kData + "/photos/no-such-file.jpg", "Pullface"},
        {kData + "/photos/sample.jpe", "Pullface"},
    };
    answer = QMessageBox::Discard;   // to the question about the unsaved changes, asked first
    for (const Case& c : cases) {
        messages.clear();
        openWith(c.file);
        ASSERT_EQ(messages.size(), 2u) << c.file.toStdString();
        const QString& m = messages[1];
        EXPECT_TRUE(m.startsWith(QString(c.caption) + ": ")) << m.toStdString();
        // Sentences: the file name in quotes, set off by spaces, the reason after it.
        EXPECT_TRUE(m.contains(" \"" + c.file + "\": ")) << m.toStdString();
        EXPECT_TRUE(m.endsWith('.')) << m.toStdString();
        if (QString(c.caption) == "Exit") {
            EXPECT_TRUE(m.startsWith("Exit: Error in the input picture. Cannot open \"" + c.file + "\": "))
                << m.toStdString();
        }
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(doc->openedPicture(), opened);
        EXPECT_EQ(history().undoDepth, 1);
        // The shown image keeps its size, so a failed open does not reset the zoom either.
        EXPECT_EQ(image()->size(), shown);
    }
}

TEST_F(OpenSave, SaveForcesTheExtensionAndAsksBeforeReplacing)
{
    QTemporaryDir dir;
    // A .jpg name with the bitmap filter is written as out.bmp. The type chosen decides the
    // extension.
    saveWith(dir.filePath("out.jpg"), kSaveBitmap);
    ASSERT_TRUE(QFile::exists(dir.filePath("out.bmp")));
    EXPECT_FALSE(QFile::exists(dir.filePath("out.jpg")));
    EXPECT_EQ(LoadPicture(dir.filePath("out.bmp")), picture());
    EXPECT_TRUE(messages.empty());

    // Saving over it: "no" leaves the file as it was.
    const QByteArray old = bytes(dir.filePath("out.bmp"));
    edit();
    answer = QMessageBox::No;
    // "out.png" with the bitmap filter also becomes out.bmp, which exists, so the replace question
    // is asked and answered No.
    saveWith(dir.filePath("out.png"), kSaveBitmap);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("\"out.bmp\" already exists. Do you want to replace it?"));
    EXPECT_EQ(bytes(dir.filePath("out.bmp")), old);
    answer = QMessageBox::Yes;
    // A name with no extension gets .bmp appended. The answer Yes replaces the file.
    saveWith(dir.filePath("out"), kSaveBitmap);
    EXPECT_EQ(LoadPicture(dir.filePath("out.bmp")), picture());
    EXPECT_EQ(history().undoDepth, 1);   // saving changes nothing in the editor
}

TEST_F(OpenSave, FailedSaveShowsTheErrorAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    // The target exists as a folder: the write can't succeed.
    QDir(dir.path()).mkdir("taken.jpg");
    answer = QMessageBox::Yes;
    saveWith(dir.filePath("taken.jpg"), kSaveJpeg);
    ASSERT_EQ(messages.size(), 2u);   // the question, then the error
    EXPECT_TRUE(QFileInfo(dir.filePath("taken.jpg")).isDir());
    messages.clear();
    // The target does not exist, so no question is asked and the only message is the error.
    saveWith(dir.filePath("no-such-folder/x.jpg"), kSaveJpeg);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(QFile::exists(dir.filePath("no-such-folder/x.jpg")));
}

TEST_F(OpenSave, DroppedFileOpensLikeOpen)
{
    edit();
    answer = QMessageBox::Discard;
    // The events do not own the mime data, so the test deletes it at the end, after both drops
    // have used it.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(kData + "/photos/face-small.jpg")});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mainWindow, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mainWindow, &drop);
    EXPECT_TRUE(messages.empty());   // the drop is over before anything is asked
    // The open happens after the drop event has returned. Processing events lets it start, and the
    // job is then awaited.
    QCoreApplication::processEvents();
    waitForJobs();
    ASSERT_EQ(messages.size(), 1u);   // the unsaved changes
    messages.clear();
    EXPECT_EQ(picture().size(), QSize(320, 240));
    EXPECT_EQ(doc->openedPicture(), picture());
    EXPECT_EQ(history().undoDepth, 0);
    // A dropped file that can't be read: the message, and nothing changes.
    data->setUrls({QUrl::fromLocalFile(kData + "/corpus/bad/gif_garbage.gif")});
    QDragEnterEvent enterAgain(QPoint(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mainWindow, &enterAgain);
    QDropEvent bad(QPointF(100, 100), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mainWindow, &bad);
    QCoreApplication::processEvents();
    waitForJobs();
    // The picture was just opened and is unmodified, so no question is asked before the error.
    EXPECT_EQ(messages.size(), 1u);   // the opened picture is unchanged: only the error
    EXPECT_EQ(picture().size(), QSize(320, 240));
    delete data;
}

// The open dialog starts on every picture type in the folder last used; saving suggests the
// opened file's folder and name in the type last saved, and JPEG asks for its quality, remembered.
TEST_F(OpenSave, DialogsStartWhereTheUserWasAndJpegTakesAQuality)
{
    QTemporaryDir dir;
    QString filters, openStart, saveStart;
    int saveType = 0, offered = 0;
    DialogAnswerers a;
    a.open = [&](const QString& f, const QString& start) {
        filters = f;
        openStart = start;
        return FileDialogResult{true, kData + "/photos/face-small.jpg", 1};
    };
    a.save = [&](const QString&, int type, const QString& start) {
        saveType = type;
        saveStart = start;
        return FileDialogResult{true, dir.filePath("q"), kSaveJpeg};
    };
    int quality = 20;
    // offered records the quality the dialog was shown, and q is set to the answer. Returning true
    // accepts it.
    a.quality = [&](int& q) {
        offered = q;
        q = quality;
        return true;
    };
    SetDialogAnswerers(a);
    fileCommands->open();
    waitForJobs();
    EXPECT_TRUE(filters.startsWith("All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico)")) << filters.toStdString();
    fileCommands->open();
    waitForJobs();
    EXPECT_EQ(openStart, kData + "/photos");
    fileCommands->save();
    // The suggestion is the opened file's folder and base name without an extension.
    EXPECT_EQ(saveStart, kData + "/photos/face-small");
    EXPECT_EQ(offered, kJpegQualityDefault);
    const qint64 small = QFileInfo(dir.filePath("q.jpg")).size();
    quality = 95;
    answer = QMessageBox::Yes;   // replace the file
    // The second save offers the remembered 20 and answers 95. A higher quality gives a larger
    // JPEG here.
    fileCommands->save();         // offered 20 now, answered 95
    EXPECT_EQ(offered, 20);
    EXPECT_GT(QFileInfo(dir.filePath("q.jpg")).size(), small);
    // After a save, the suggestion follows the file saved last, again without its extension.
    EXPECT_EQ(saveStart, dir.filePath("q"));   // the file saved last
    EXPECT_EQ(saveType, kSaveJpeg);
}
