// What a new user meets first: the zoom a picture opens at, the title, the windows' first sizes,
// the picture size dialog's keys, the status bar's messages and the caricature's weakest strengths.
#include "gui_fixture.h"

#include "face/caricature.h"
#include "face/landmarks.h"
#include "files/formats.h"
#include "ui/settings.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWindow>
#include <cstring>

using namespace pf;

namespace {

const QString kPortrait = PULLFACE_TEST_DATA "/photos/astronaut-605x469.bmp";

// A picture above the size the editor works on at once: a warp over it runs as a job.
QImage LargePicture()
{
    QImage p = NewPicture(3000, 2000);
    for (int y = 0; y < p.height(); ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < 3 * p.width(); ++x)
            row[x] = uchar(x / 3 + y);
    }
    return p;
}

bool ShownWhole(WorkArea* w)
{
    const QSize view = w->scroll->maximumViewportSize();
    return w->pictureView->width() <= view.width() && w->pictureView->height() <= view.height();
}

// How many pixels differ between two pictures of one size.
int ChangedPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            n += std::memcmp(p + 3 * x, q + 3 * x, 3) != 0;
    }
    return n;
}

class FirstUse : public GuiTest {
protected:
    // The editor as the composition root made it, for the layout functions.
    Editor parts() const
    {
        Editor e;
        e.document = doc;
        e.mainWindow = mainWindow;
        e.workArea = workArea;
        e.toolsPanel = toolsPanel;
        return e;
    }
    QString shownTitle() const { return mainWindow->windowHandle()->title(); }
    QString status() const { return mainWindow->statusBar()->currentMessage(); }
    QTemporaryDir dir;
};

}  // namespace

// The first start (no layout kept): the main window takes four fifths of the screen, centred; the
// picture window fills its work space and follows it until the user sizes it otherwise; the
// built-in picture is shown whole.
TEST_F(FirstUse, FirstStartFillsMostOfTheScreenAndThePictureWindowFollows)
{
    Editor e = parts();
    RestoreLayout(e);
    QCoreApplication::processEvents();
    const QRect free = mainWindow->screen()->availableGeometry();
    EXPECT_EQ(mainWindow->size(), QSize(free.width() * 4 / 5, free.height() * 4 / 5));
    EXPECT_EQ(mainWindow->geometry().center(), free.center());
    QWidget* space = mainWindow->mdiArea->viewport();
    EXPECT_EQ(workArea->geometry(), space->rect());
    EXPECT_TRUE(workArea->fillsWorkSpace());
    EXPECT_TRUE(ShownWhole(workArea));

    mainWindow->resize(mainWindow->width() - 100, mainWindow->height() - 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(workArea->geometry(), space->rect());

    // Sized by the user: it stays as the user left it.
    workArea->setGeometry(10, 10, 300, 200);
    mainWindow->resize(mainWindow->width() + 80, mainWindow->height() + 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(workArea->fillsWorkSpace());
    EXPECT_EQ(workArea->geometry(), QRect(10, 10, 300, 200));

    // The choice is kept for the next start.
    SaveLayout(e);
    workArea->setGeometry(0, 0, 100, 100);
    RestoreLayout(e);
    QCoreApplication::processEvents();
    EXPECT_EQ(workArea->geometry(), QRect(10, 10, 300, 200));
    UserSettings().clear();
}

// A picture that fits the view opens at 100 %, a larger one fitted; the zoom of the picture before
// plays no part. A recovered picture opens the same way, under the name it had, marked changed.
TEST_F(FirstUse, PicturesOpenAtActualSizeWhenTheyFitElseFitted)
{
    const QString big = dir.filePath("big.png");
    SavePicture(LargePicture(), big, kSavePng);
    const QString small = dir.filePath("small.png");
    SavePicture(NewPicture(200, 150), small, kSavePng);
    struct Case { const QString& file; double zoomBefore; bool fitted; };
    for (const Case& c : {Case{big, 100, true}, Case{small, 10, false}, Case{small, 400, false}, Case{big, 3, true}}) {
        SCOPED_TRACE(c.file.toStdString() + " after " + std::to_string(c.zoomBefore) + " %");
        doc->setZoomPercent(c.zoomBefore);
        fileCommands->openFile(c.file);
        waitForJobs();
        EXPECT_TRUE(ShownWhole(workArea));
        if (c.fitted)
            EXPECT_LT(doc->zoomPercent(), 100.0);
        else
            EXPECT_EQ(doc->zoomPercent(), 100.0);
    }
}

// "NAME — Pullface v5.95" with "*" after the name while the picture has unsaved changes, the
// built-in picture included; the window system adds nothing (no display name of the program's).
TEST_F(FirstUse, TitleShowsTheNameOnceAndTheModifiedMark)
{
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_EQ(shownTitle(), "Pullface v5.95");
    click(QPoint(300, 230));
    EXPECT_EQ(shownTitle(), "Pullface v5.95*");
    editCommands->undo();
    EXPECT_EQ(shownTitle(), "Pullface v5.95");

    fileCommands->openFile(kPortrait);
    waitForJobs();
    EXPECT_EQ(shownTitle(), QStringLiteral("astronaut-605x469.bmp — Pullface v5.95"));
    click(QPoint(300, 230));
    EXPECT_EQ(shownTitle(), QStringLiteral("astronaut-605x469.bmp* — Pullface v5.95"));
}

// Enter in the picture size dialog presses OK, Escape cancels.
TEST_F(FirstUse, SizeDialogTakesEnterAndEscape)
{
    const QImage sample = picture();
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        mainWindow->run(Command::PictureSize);
        ASSERT_TRUE(sizeDialog->isVisible());
        EXPECT_TRUE(sizeDialog->okButton->isDefault());
        sizeDialog->widthEdit->clear();
        QTest::keyClicks(sizeDialog->widthEdit, "300");
        QTest::keyClick(sizeDialog->widthEdit, enter);
        waitForJobs();
        EXPECT_FALSE(sizeDialog->isVisible());
        EXPECT_EQ(picture().size(), QSize(300, 233));
        doc->replace(sample);
    }

    mainWindow->run(Command::PictureSize);
    sizeDialog->heightEdit->clear();
    QTest::keyClicks(sizeDialog->heightEdit, "100");
    QTest::keyClick(sizeDialog->heightEdit, Qt::Key_Escape);
    waitForJobs();
    EXPECT_FALSE(sizeDialog->isVisible());
    EXPECT_EQ(picture(), sample);
    EXPECT_TRUE(messages.empty());
}

// "Waiting for … to finish" only while a command really waits for a job; a press on the picture
// that started the job itself waits for nothing.
TEST_F(FirstUse, StatusBarSaysWaitingOnlyWhileACommandWaits)
{
    const ScopedLanguage english(pf::Language::English);   // the messages' English texts
    doc->open(LargePicture());
    doc->setZoomPercent(25);
    toolsPanel->slider(ParamId::DistortRadius)->SetPosition(500);   // 2000 picture pixels: a job
    click(QPoint(375, 250));
    ASSERT_TRUE(jobs->busy());
    EXPECT_EQ(status(), "");
    waitForJobs();
    EXPECT_EQ(history().undoDepth, 1);   // the press's history step came after the job
    EXPECT_EQ(status(), "");

    click(QPoint(300, 200));
    ASSERT_TRUE(jobs->busy());
    editCommands->undo();   // waits
    EXPECT_EQ(status(), "Waiting for \"Bulge under a spherical dome\" to finish...");
    waitForJobs();
    EXPECT_EQ(status(), "");   // the wait is over
    EXPECT_EQ(history().undoDepth, 1);
}

// A message about the picture goes when the picture changes: another picture opened, an undo, a
// warp; a zoom step leaves it.
TEST_F(FirstUse, MessageAboutThePictureGoesWhenThePictureChanges)
{
    const ScopedLanguage english(pf::Language::English);   // the messages' English texts
    enum What { Open, Undo, Warp };
    for (What what : {Open, Undo, Warp}) {
        SCOPED_TRACE(int(what));
        fileCommands->openFile(kPortrait);
        waitForJobs();
        toolsPanel->commandButton(CommandId::Caricature)->click();
        waitForJobs();
        ASSERT_EQ(status(), "1 face changed.");
        viewCommands->zoomOut();
        EXPECT_EQ(status(), "1 face changed.");
        answer = QMessageBox::Discard;
        switch (what) {
        case Open: fileCommands->openFile(PULLFACE_TEST_DATA "/photos/face-small.jpg"); break;
        case Undo: editCommands->undo(); break;
        case Warp: click(QPoint(100, 100)); break;
        }
        waitForJobs();
        EXPECT_EQ(status(), "");
    }
}

// Every strength changes the face, the weakest a little: fewer pixels than the strongest.
TEST_F(FirstUse, EveryCaricatureStrengthChangesTheFace)
{
    const ScopedLanguage english(pf::Language::English);   // the messages' English texts
    fileCommands->openFile(kPortrait);
    waitForJobs();
    const QImage portrait = picture();
    int weakest = 0, strongest = 0;
    for (int strength : {1, 2, 10, 50, 100}) {
        SCOPED_TRACE(strength);
        toolsPanel->slider(ParamId::CaricatureStrength)->SetPosition(strength);
        mainWindow->run(Command::Caricature);
        waitForJobs();
        EXPECT_EQ(status(), "1 face changed.");
        EXPECT_TRUE(mainWindow->isWindowModified());
        const int changed = ChangedPixels(portrait, picture());
        EXPECT_GT(changed, 0);
        (strength == 1 ? weakest : strongest) = changed;
        editCommands->undo();
        ASSERT_EQ(picture(), portrait);
    }
    EXPECT_LT(weakest, strongest);
}

// The steps on a face whose pixels are all alike change nothing, and say so: the editor then
// keeps the picture as it was, unmarked.
TEST_F(FirstUse, CaricatureThatChangesNoPixelSaysSo)
{
    const ScopedLanguage english(pf::Language::English);   // the messages' English texts
    // The portrait's landmarks on a picture of one colour.
    const QImage portrait = LoadPicture(kPortrait);
    const std::vector<FaceLandmarks> faces = FindFaceLandmarks(portrait);
    ASSERT_EQ(faces.size(), 1u);
    QImage flat = NewPicture(portrait.width(), portrait.height());
    flat.fill(QColor(120, 100, 90));
    Document d;
    d.replace(flat);
    WarpProgress none;
    EXPECT_TRUE(ApplyCaricatureSteps(d, PlanCaricature(faces, 50, 100), 100, none).isEmpty());

    // ... while on the portrait even strength 1 at a small zoom writes something.
    d.replace(portrait);
    for (double zoom : {25.0, 100.0, 400.0})
        EXPECT_FALSE(ApplyCaricatureSteps(d, PlanCaricature(faces, 1, zoom), zoom, none).isEmpty()) << zoom;
}

namespace {

class FirstUseRecovered : public FirstUse {
protected:
    // The files an editor that died would have left: its picture and the name of its file.
    void leave(const QImage& picture, const QString& fileName)
    {
        QDir().mkpath(Recovery::Folder());
        SavePicture(picture, QDir(Recovery::Folder()).filePath("recovery-99-9.bmp"), kSaveBitmap);
        QFile name(QDir(Recovery::Folder()).filePath("recovery-99-9.name"));
        ASSERT_TRUE(name.open(QIODevice::WriteOnly));
        name.write(fileName.toUtf8());
    }
    ScopedCacheFolder cache;   // before the editor is made
};

}  // namespace

// A recovered picture keeps the name it had, shows itself changed, and opens whole at 100 %.
TEST_F(FirstUseRecovered, RecoveredPictureKeepsItsNameMarkedChanged)
{
    struct Case { const char* fileName; const char* title; };
    for (const Case c : {Case{"/photos/holiday/face.jpg", "face.jpg* — Pullface v5.95"}, Case{"", "Pullface v5.95*"}}) {
        SCOPED_TRACE(c.fileName);
        QImage left = NewPicture(40, 30);
        left.fill(QColor(10, 200, 90));
        leave(left, QString::fromUtf8(c.fileName));
        doc->setZoomPercent(50);
        answer = QMessageBox::Open;
        OfferLeftWork();
        ASSERT_EQ(picture(), left);
        EXPECT_EQ(shownTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(doc->zoomPercent(), 100.0);
        // Saved: the mark goes.
        doc->markSaved();
        EXPECT_EQ(shownTitle(), QString::fromUtf8(c.title).remove('*'));
    }
}
