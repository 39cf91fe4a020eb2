// Long work away from the window: commands that change the picture wait for the job under way and
// give the picture a sequential run gives; the pointer and the status bar show a long job; a
// cancelled open changes nothing; closing while a save runs waits for a whole file.
#include "gui_fixture.h"

#include "files/formats.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSemaphore>
#include <QTemporaryDir>

using namespace pf;

namespace {

// A picture above the size the editor works on at once: its whole-picture work runs as a job.
constexpr int kW = 2400, kH = 1800;
static_assert(qint64(kW) * kH > Jobs::QuickPixels);

QImage Photo()
{
    QImage p = NewPicture(kW, kH);
    quint32 seed = 12345;
    for (int y = 0; y < kH; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < 3 * kW; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = uchar((x / 3 + y) / 20 + (seed >> 28));
        }
    }
    return p;
}

void Spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class Jobs_ : public GuiTest {
protected:
    ScopedLanguage english{pf::Language::English};   // the messages' English texts
    void TearDown() override
    {
        SetDialogAnswerers({});
        GuiTest::TearDown();
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Jobs_, CommandsDuringAJobWaitAndGiveTheSequentialPicture)
{
    const QImage start = Photo();
    doc->open(start);
    doc->setZoomPercent(25);
    toolsPanel->slider(ParamId::DistortRadius)->SetPosition(500);   // 2000 picture pixels at 25 %: the warp covers the picture
    const ToolCall first = tools->call(QPoint(1500, 1000), QPoint(), 25);
    const ToolCall second = tools->call(QPoint(1200, 800), QPoint(), 25);
    ASSERT_EQ(first.values[0], 2000);

    click(QPoint(375, 250));              // a job
    ASSERT_TRUE(jobs->busy());
    click(QPoint(300, 200));              // waits, as does every command after it
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), "Waiting for \"Bulge under a spherical dome\" to finish...");
    editCommands->undo();
    toolsPanel->button(ToolId::RedEye)->click();           // red-eye removal
    // Nothing has changed yet, and the window answers: the zoom changes at once.
    EXPECT_EQ(picture(), start);
    EXPECT_EQ(history().undoDepth, 0);
    QTest::keyClick(mainWindow, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 31.25);
    EXPECT_EQ(mainWindow->zoomLabel->text(), "31.3%");
    waitForJobs();

    // The same steps one after the other on a document of their own.
    Document expected;
    expected.replace(start);
    expected.startHistory();
    WarpProgress none;
    Tool(ToolId::Expand).apply(expected, first, none, {});
    expected.backup();
    Tool(ToolId::Expand).apply(expected, second, none, {});
    expected.backup();
    expected.undo();
    Tool(ToolId::RedEye).apply(expected, ToolCall{}, none, {});
    expected.backup();
    ASSERT_NE(expected.picture(), start);
    EXPECT_EQ(picture(), expected.picture());
    EXPECT_EQ(history().undoDepth, 2);
    EXPECT_EQ(history().redoDepth, 0);
    // And the history holds the same steps: back to the first warp, then to the opened photo.
    editCommands->undo();
    expected.undo();
    EXPECT_EQ(picture(), expected.picture());
    editCommands->undo();
    EXPECT_EQ(picture(), start);
    EXPECT_FALSE(jobs->busy());
}

TEST_F(Jobs_, ALongJobShowsTheBusyPointerThenItsProgressInTheStatusBar)
{
    QSemaphore go;
    std::atomic<bool> working{false};
    Jobs::Job job;
    job.name = "Counting";
    job.progressTotal = 40;
    job.work = [&](JobContext& context) {
        working = true;
        for (int i = 0; i < 10; ++i)
            context.progress().step();
        go.acquire();
    };
    bool done = false;
    job.done = [&] { done = true; };
    jobs->start(std::move(job));

    Spin(30);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);   // nothing for a short moment
    Spin(Jobs::CursorDelayMs);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_FALSE(jobStatus->label->isVisible());
    Spin(Jobs::ShowDelayMs);
    ASSERT_TRUE(working);
    EXPECT_TRUE(jobStatus->label->isVisible());
    EXPECT_EQ(jobStatus->label->text(), "Counting...");
    EXPECT_TRUE(jobStatus->bar->isVisible());
    EXPECT_EQ(jobStatus->bar->maximum(), 40);
    EXPECT_EQ(jobStatus->bar->value(), 10);
    EXPECT_FALSE(jobStatus->cancelButton->isVisible());   // a job that can't be stopped
    // The windows keep answering: the zoom changes, and the picture repaints.
    viewCommands->zoomOut();
    EXPECT_EQ(mainWindow->zoomLabel->text(), "80.0%");
    EXPECT_FALSE(done);

    go.release();
    waitForJobs();
    EXPECT_TRUE(done);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(jobStatus->label->isVisible());
    EXPECT_FALSE(jobStatus->bar->isVisible());
}

TEST_F(Jobs_, ACancelledOpenLeavesEverythingAsItWas)
{
    // An edited picture, with a step to undo.
    QImage edited = picture().copy();
    SetPixel(edited, 3, 3, RGBColor(1, 2, 3));
    doc->replace(edited);
    doc->backup();
    const QImage opened = doc->openedPicture();
    const QString title = mainWindow->windowTitle();
    DialogAnswerers a;
    a.open = [](const QString&, const QString&) { return FileDialogResult{true, PULLFACE_TEST_DATA "/photos/large.jpg", 1}; };
    SetDialogAnswerers(a);
    answer = QMessageBox::Discard;   // to the question about the unsaved changes
    fileCommands->open();
    ASSERT_TRUE(jobs->busy());
    mainWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mainWindow));
    QTest::keyClick(mainWindow, Qt::Key_Escape);
    waitForJobs();
    EXPECT_EQ(picture(), edited);
    EXPECT_EQ(doc->openedPicture(), opened);
    EXPECT_EQ(history().undoDepth, 1);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(doc->fileName, QString());
    EXPECT_EQ(mainWindow->windowTitle(), title);
    ASSERT_EQ(messages.size(), 1u);   // only the question: no error box
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), "Opening cancelled: the picture is as it was.");
    // Opened again without Esc, the photo comes.
    messages.clear();
    fileCommands->open();
    waitForJobs();
    EXPECT_EQ(picture().size(), QSize(6000, 4000));
}

TEST_F(Jobs_, ClosingWhileSavingWaitsForAWholeFile)
{
    // Closing asks about the unsaved changes; "Save" writes the large picture as a job, and the
    // window closes once the file is written.
    doc->open(Photo());
    QImage edited = picture();
    SetPixel(edited, 10, 10, RGBColor(200, 0, 0));
    doc->replace(edited);
    doc->backup();
    const QString file = dir.filePath("closing.png");
    DialogAnswerers a;
    a.save = [&](const QString&, int, const QString&) { return FileDialogResult{true, file, kSavePng}; };
    SetDialogAnswerers(a);
    answer = QMessageBox::Save;
    EXPECT_FALSE(mainWindow->close());   // not yet: the save runs
    ASSERT_TRUE(jobs->busy());
    EXPECT_TRUE(mainWindow->isVisible());
    waitForJobs();
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_EQ(LoadPicture(file), edited);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"closing.png"});   // no temporary left
}

TEST_F(Jobs_, ClosingDuringASaveClosesWhenItIsDone)
{
    doc->open(Photo());
    const QString file = dir.filePath("saved.bmp");
    DialogAnswerers a;
    a.save = [&](const QString&, int, const QString&) { return FileDialogResult{true, file, kSaveBitmap}; };
    SetDialogAnswerers(a);
    QTest::keyClick(mainWindow, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(jobs->busy());
    mainWindow->run(Command::Exit);            // waits for the save
    mainWindow->run(Command::Exit);            // asked twice: still one close
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), "Closing once the work under way is done...");
    waitForJobs();
    EXPECT_FALSE(mainWindow->isVisible());
    EXPECT_TRUE(messages.empty());  // saved: nothing to ask
    EXPECT_EQ(LoadPicture(file), picture());
}
