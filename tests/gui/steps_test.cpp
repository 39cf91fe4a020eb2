// The editor's steps: what Save steps writes, replayed by the step runner pullface-cli uses on the
// picture as opened, gives the editor's picture byte for byte; and Apply steps to pictures.
#include "gui_fixture.h"

#include "batch/steps.h"
#include "batch/steps_file.h"
#include "files/formats.h"
#include "picture/parallel.h"
#include "ui/dialogs.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <functional>

using namespace pf;

namespace {

const QString kPortrait = PULLFACE_TEST_DATA "/photos/astronaut-605x469.bmp";

// The steps of the file applied to the picture, as pullface-cli --steps applies them.
QImage Replayed(const QImage& opened, const QString& stepsFile)
{
    // Replays on a fresh Document holding only the given picture, so nothing the editor holds
    // beyond its steps file can reach the result; the run's last argument is 100 for every replay
    // here.
    Document d;
    d.replace(opened);
    // QFile::encodeName turns the path into the local 8-bit encoding before it becomes a
    // std::string, so names such as the inputs' "ü" reach the reader intact.
    batch::RunSteps(batch::ReadStepsFile(QFile::encodeName(stepsFile).toStdString()), d, 100);
    return d.picture();
}

QStringList Lines(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    // Empty parts are dropped, so a trailing newline adds no line; the line counts the tests
    // expect rely on this. If the file cannot be opened the failure is recorded and an empty list
    // comes back.
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

}  // namespace

// Fixture that drives the tools panel and work area with real mouse events given in picture
// coordinates, and checks each saved steps file against a fresh replay from the picture as opened.
class StepsTest : public GuiTest {
protected:
    QTemporaryDir dir;
    // Set by each case before it acts; a case that opens a file sets the document's zoom back to
    // it, since opening changes the zoom.
    double zoom = 100;   // the zoom a case works at
    QString file(const QString& name) const { return dir.filePath(name); }

    // Control point of picture point p at the zoom shown.
    QPoint at(int x, int y) const
    {
        // Picture coordinates scale by the zoom shown, then round: at 50 % the picture point (200,
        // 150) becomes control point (100, 75); at 200 % the point (150, 300) becomes (300, 600).
        const double z = doc->zoomPercent() / 100;
        return QPoint(int(std::lround(x * z)), int(std::lround(y * z)));
    }
    // The three events follow Qt's conventions: a press names the left button and has it held, a
    // move names no button but keeps the left one held, a release names it with none left held.
    void press(QPoint p) { Mouse(image(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, p); }
    void move(QPoint p) { Mouse(image(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, p); }
    void release(QPoint p) { Mouse(image(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, p); }
    void tool(ToolId id)
    {
        const ToolRow& t = Tool(id);
        // The page is shown first and its jobs waited for, because entering a page chooses a tool
        // of its own that the click below must then override.
        toolsPanel->pages()->setCurrentIndex(int(t.page));
        waitForJobs();
        // A Command tool acts when its button is clicked, so only command() clicks it; here it is
        // only made reachable.
        if (t.pointer == PointerProtocol::Command)
            return;
        toolsPanel->button(id)->click();
        // For rows that name a shape, the shape button is clicked after the tool button, so the
        // tool that shape and button choose together becomes current.
        if (t.shape >= 0)
            toolsPanel->shapeButton(t.shape)->click();
    }
    void clickWith(ToolId id, int x, int y)
    {
        tool(id);
        click(at(x, y));
        waitForJobs();
    }
    void dragWith(ToolId id, int x1, int y1, int x2, int y2)
    {
        tool(id);
        press(at(x1, y1));
        // Four moves at quarter points in integer arithmetic: dragging from (250, 200) to (300,
        // 230) moves through (262, 207), (275, 215), (287, 222) and (300, 230) before the release.
        for (int i = 1; i <= 4; ++i)
            move(at(x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4));
        release(at(x2, y2));
        waitForJobs();
    }
    void command(ToolId id)
    {
        tool(id);
        // tool() returned before clicking for a command, so this click is the one that runs it.
        toolsPanel->button(id)->click();
        waitForJobs();
    }
    void crop(int x, int y, int w, int h)
    {
        mainWindow->button(Command::Select)->click();
        // The selection's bounds are set directly rather than dragged: crop(40, 30, 400, 300) sets
        // them to (41, 31, 440, 330).
        doc->selection.setBounds(x + 1, y + 1, x + w, y + h);
        // A disabled button's click() does nothing, so the Crop button is enabled before it is
        // clicked.
        mainWindow->button(Command::Crop)->setEnabled(true);
        mainWindow->button(Command::Crop)->click();
        waitForJobs();
    }
    void resize(int w, int h)
    {
        mainWindow->run(Command::PictureSize);
        // Proportions are unchecked before the numbers are typed, so both sizes are taken as
        // given: 701 by 333 in the case below.
        sizeDialog->keepProportions->setChecked(false);
        sizeDialog->widthEdit->setText(QString::number(w));
        sizeDialog->heightEdit->setText(QString::number(h));
        sizeDialog->okButton->click();
        waitForJobs();
    }
    // Saves the steps and checks that they replay onto the opened picture as the editor's picture.
    void expectReplayed(const std::string& what)
    {
        const QString steps = file("steps.txt");
        // A failed write ends only this helper; the message then names the case.
        ASSERT_TRUE(stepsCommands->writeSteps(steps)) << what;
        // Compared with the picture as opened plus the saved steps; a mismatch prints the whole
        // steps file under the case name.
        EXPECT_EQ(Replayed(doc->openedPicture(), steps), picture()) << what << "\n"
                                                                   << Lines(steps).join('\n').toStdString();
    }
};

// Seven cases at three zooms, 21 runs in all, each in a fresh editor, each checking that the saved
// steps rebuild the shown picture exactly.
TEST_F(StepsTest, SavedStepsReplayAsTheEditorsPictureAtEveryZoom)
{
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"warps, one held for a repeat", [this] {
             clickWith(ToolId::Expand, 200, 150);
             clickWith(ToolId::VShrink, 320, 260);
             clickWith(ToolId::TwistLeft, 400, 200);
             tool(ToolId::HExpand);
             press(at(150, 300));
             // Called between press and release, so the saved steps must include the extra
             // application made while the button stays down.
             workArea->repeatWarp();   // the button held: the timer's repeat
             release(at(150, 300));
             waitForJobs();
         }},
        {"smear", [this] { dragWith(ToolId::Smear, 250, 200, 300, 230); }},
        {"eraser", [this] {
             toolsPanel->pages()->setCurrentIndex(int(ToolPage::Sketch));
             // The eraser's thickness slider lies on the Sketch page, so that page is shown before
             // its position is set.
             toolsPanel->slider(ParamId::EraserThickness)->SetPosition(7);
             dragWith(ToolId::Eraser, 100, 100, 220, 160);
         }},
        {"sketch: red eye, then an erased edge map's pen, then the pencil from the same edge map", [this] {
             clickWith(ToolId::Expand, 300, 200);
             command(ToolId::RedEye);
             // The eraser runs after red eye has made the edge map, so the replay must erase at
             // that same point in the order.
             dragWith(ToolId::Eraser, 50, 50, 150, 90);   // after the edge map was made
             command(ToolId::Pen);
             toolsPanel->slider(ParamId::PencilContrast)->SetPosition(30);
             command(ToolId::Pencil);
             // Going to the Distort page and back rebuilds the edge map from the picture at that
             // point; the second Pen must replay against that rebuilt map.
             tool(ToolId::Expand);   // the distort page: the edge map is made again on the way back
             toolsPanel->pages()->setCurrentIndex(int(ToolPage::Sketch));
             waitForJobs();
             command(ToolId::Pen);
         }},
        {"crop, then a warp", [this] {
             crop(40, 30, 400, 300);
             clickWith(ToolId::Shrink, 100, 120);
         }},
        {"resize, then a warp", [this] {
             resize(701, 333);
             clickWith(ToolId::TwistRight, 350, 160);
         }},
        {"caricature", [this] {
             // The portrait replaces the built-in picture, so the replay starts from the picture
             // as opened, not from the one the editor began with.
             fileCommands->openFile(kPortrait);
             waitForJobs();
             doc->setZoomPercent(zoom);   // opening shows the picture whole
             toolsPanel->slider(ParamId::CaricatureStrength)->SetPosition(70);
             mainWindow->run(Command::Caricature);
             waitForJobs();
             // The caricature must be a single history step after the open.
             ASSERT_EQ(history().undoDepth, 1);
         }},
    };
    for (double z : {50.0, 100.0, 200.0})
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + " at " + std::to_string(int(z)) + " %";
            // TearDown and SetUp are called by hand for a fresh editor, so no case sees another's
            // history, sliders or picture.
            TearDown();
            SetUp();   // a fresh editor
            zoom = z;
            doc->setZoomPercent(zoom);
            c.act();
            // A case that changed nothing would pass the replay trivially; this assertion rules
            // that out.
            ASSERT_NE(picture(), doc->openedPicture()) << what;
            expectReplayed(what);
        }
}

TEST_F(StepsTest, TheFileNamesThePictureAndStartsAtFullSize)
{
    fileCommands->openFile(kPortrait);
    waitForJobs();
    // At 50 % the saved numbers must still be in picture pixels: the click at control point (100,
    // 75) is saved as picture point (200, 150).
    doc->setZoomPercent(50);
    clickWith(ToolId::Expand, 200, 150);
    ASSERT_TRUE(stepsCommands->writeSteps(file("s.txt")));
    const QStringList lines = Lines(file("s.txt"));
    // One header line, one zoom line and one warp line for the single click.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("# ") && lines[0].contains("astronaut-605x469.bmp")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "zoom 100");
    EXPECT_EQ(lines[2], "expand 200 150 100 30");   // the sliders' 50 and 15 at 50 %: picture pixels
}

TEST_F(StepsTest, BrushesOfNoPicturePixelAtALargeZoomReplayToo)
{
    // At 3200 % every picture point is 32 control points: the eraser drag from (10, 12) to (14,
    // 12) is sent at (320, 384) to (448, 384).
    doc->setZoomPercent(3200);   // a slider of 10 is 0.3 picture pixels: 0
    toolsPanel->slider(ParamId::DistortRadius)->SetPosition(10);
    clickWith(ToolId::Expand, 20, 20);
    toolsPanel->pages()->setCurrentIndex(int(ToolPage::Sketch));
    toolsPanel->slider(ParamId::EraserThickness)->SetPosition(1);
    dragWith(ToolId::Eraser, 10, 12, 14, 12);
    ASSERT_NE(picture(), doc->openedPicture());   // the eraser's one pixel
    expectReplayed("zoom 3200");
    // Besides the replay, the file must contain a "zoom 200" line.
    EXPECT_TRUE(Lines(file("steps.txt")).contains("zoom 200"));
}

TEST_F(StepsTest, UndoRedoAndRestoreKeepTheStepsOfThePictureShown)
{
    // Three warps, then an undo: the file holds only the two warps still shown, four lines with
    // the header and zoom line.
    clickWith(ToolId::Expand, 100, 100);
    clickWith(ToolId::Expand, 200, 100);
    clickWith(ToolId::Expand, 300, 100);
    editCommands->undo();
    expectReplayed("undone");
    EXPECT_EQ(Lines(file("steps.txt")).size(), 4);   // comment, zoom, two warps
    editCommands->redo();
    expectReplayed("redone");
    EXPECT_EQ(Lines(file("steps.txt")).size(), 5);
    editCommands->undo();
    editCommands->undo();
    // Two undos leave one warp; the new shrink drops the redo, so the file lists that first warp
    // and the shrink.
    clickWith(ToolId::Shrink, 400, 300);   // the redo goes: a new path
    expectReplayed("a new path");
    // mid(2) skips the header and zoom lines; 50 and 15 are the sliders' starting radius and
    // depth, saved unchanged at 100 %.
    EXPECT_EQ(Lines(file("steps.txt")).mid(2), QStringList({"expand 100 100 50 15", "shrink 400 300 50 15"}));
    // Restore: back to the picture as opened, the steps after it only.
    editCommands->restore();
    clickWith(ToolId::VExpand, 250, 250);
    expectReplayed("after Restore");
    EXPECT_EQ(Lines(file("steps.txt")).mid(2), QStringList({"vexpand 250 250 50 15"}));
    editCommands->undo();
    editCommands->undo();   // across the Restore
    expectReplayed("Restore undone");
    // The two undos remove the vertical expand and then the Restore, so the file is back to the
    // expand and the shrink.
    EXPECT_EQ(Lines(file("steps.txt")).size(), 4);
}

TEST_F(StepsTest, AHundredAndFiftyStepsOutliveTheHistorysRing)
{
    for (int i = 0; i < 150; ++i)
        clickWith(ToolId::Expand, 20 + (i * 37) % 560, 20 + (i * 53) % 430);
    expectReplayed("150 warps");
    // Header, zoom line and one line for each of the 150 warps.
    EXPECT_EQ(Lines(file("steps.txt")).size(), 152);
}

TEST_F(StepsTest, APasteMakesSaveStepsNameItAndWriteNothing)
{
    const ScopedLanguage english(pf::Language::English);
    clickWith(ToolId::Expand, 100, 100);
    QImage other(50, 40, QImage::Format_RGB32);
    other.fill(QColor(10, 200, 30));
    QGuiApplication::clipboard()->setImage(other);
    selectionCommands->paste();
    waitForJobs();
    // The paste replaces the whole picture with the 50 by 40 clipboard image.
    ASSERT_EQ(picture().size(), QSize(50, 40));
    clickWith(ToolId::Expand, 20, 20);
    messages.clear();
    // Steps with a paste cannot be replayed from the opened picture, so the write fails with one
    // message and leaves no file.
    EXPECT_FALSE(stepsCommands->writeSteps(file("s.txt")));
    ASSERT_EQ(messages.size(), 1u);
    // Step 2 of 3: the paste sits between the two expands.
    EXPECT_TRUE(messages[0].contains("Step 2 of 3 (a paste from the clipboard)")) << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(file("s.txt")));
    // The menu's command says so before any dialog.
    messages.clear();
    DialogAnswerers none;
    // This answerer fails the test if a save dialog is asked for, proving the menu command refuses
    // before any dialog opens; the empty answerers set afterwards end that.
    none.save = [](const QString&, int, const QString&) -> FileDialogResult {
        ADD_FAILURE() << "no dialog expected";
        return {};
    };
    SetDialogAnswerers(none);
    mainWindow->menuItem(Command::SaveSteps)->trigger();
    SetDialogAnswerers({});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("paste")) << messages[0].toStdString();
    // Undone, the paste is no step of the picture any more.
    editCommands->undo();
    // The two undos remove the second expand and then the paste, leaving only the first expand to
    // replay.
    editCommands->undo();
    expectReplayed("the paste undone");
}

TEST_F(StepsTest, SaveStepsThroughTheMenu)
{
    clickWith(ToolId::Expand, 100, 100);
    DialogAnswerers answers;
    answers.save = [this](const QString& filters, int, const QString&) -> FileDialogResult {
        EXPECT_TRUE(filters.contains("*.txt"));
        // The answer names "mine" with no extension and filter index 1; the file is expected at
        // "mine.txt", so the extension is added.
        return {true, file("mine"), 1};
    };
    SetDialogAnswerers(answers);
    mainWindow->menuItem(Command::SaveSteps)->trigger();
    SetDialogAnswerers({});
    // mid(1) skips the header line, whose text names the picture.
    EXPECT_EQ(Lines(file("mine.txt")).mid(1), QStringList({"zoom 100", "expand 100 100 50 15"}));
    // These tests run in Chinese unless a case sets English, so the menu texts are checked in
    // Chinese.
    EXPECT_EQ(mainWindow->menuItem(Command::SaveSteps)->text(), QString::fromUtf8("保存步骤…"));
    EXPECT_EQ(mainWindow->menuItem(Command::ApplySteps)->text(), QString::fromUtf8("将步骤应用到图片…"));
}

// ---- Apply steps to pictures ----

class BatchDialogTest : public StepsTest {
protected:
    // Runs the dialog's batch to its end; the summary is the last message.
    void runToEnd()
    {
        bool ended = false;
        // The connection is dropped before return because the lambda holds a reference to the
        // local flag.
        const auto c = QObject::connect(batchDialog, &BatchDialog::batchEnded, [&] { ended = true; });
        batchDialog->startButton->click();
        // Events are pumped in 20 ms slices until the batch ends or the dialog stops running; one
        // more pass delivers the summary message after the last signal.
        while (!ended && batchDialog->running())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        QObject::disconnect(c);
    }
    // Input pictures: variants of the built-in picture, as BMP files.
    QStringList inputs(int n)
    {
        QDir().mkpath(file("in"));
        QStringList names;
        for (int i = 0; i < n; ++i) {
            // Each input is a different slice of the built-in picture, so no two files match: i =
            // 2 copies a 302 by 200 region starting at x = 2.
            QImage p = picture().copy(i, 0, 300 + i, 200);
            // The names hold a space and a non-ASCII letter, so the batch is exercised on such
            // paths.
            const QString name = file(QString("in/picture %1 ü.bmp").arg(i));
            EXPECT_TRUE(p.save(name, "BMP"));
            names << name;
        }
        return names;
    }
};

TEST_F(BatchDialogTest, WhatIDidAppliedToPicturesGivesWhatTheStepRunnerGives)
{
    const ScopedLanguage english(pf::Language::English);
    clickWith(ToolId::Expand, 100, 80);
    dragWith(ToolId::Smear, 150, 100, 180, 120);
    const QStringList names = inputs(3);
    mainWindow->menuItem(Command::ApplySteps)->trigger();
    ASSERT_TRUE(batchDialog->isVisible());
    DialogAnswerers answers;
    answers.openFiles = [&](const QString&, const QString&) { return names; };
    answers.folder = [this](const QString&) { return file("out"); };
    SetDialogAnswerers(answers);
    batchDialog->addPicturesButton->click();
    batchDialog->folderButton->click();
    SetDialogAnswerers({});
    ASSERT_EQ(batchDialog->pictureList->count(), 3);
    // A fourth entry with no file behind it: it fails on its own while the other three are still
    // written.
    batchDialog->pictureList->addItem(file("in/missing.bmp"));   // fails; the others go on
    batchDialog->typeBox->setCurrentIndex(batchDialog->typeBox->findData("png"));
    messages.clear();
    runToEnd();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("3 of 4 pictures written")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("missing.bmp")) << messages[0].toStdString();
    // The steps are saved only now, from the same history the batch used, so each output can be
    // compared with the step runner's result.
    stepsCommands->writeSteps(file("steps.txt"));
    for (const QString& name : names) {
        const QString out = file("out/" + QFileInfo(name).completeBaseName() + ".png");
        ASSERT_TRUE(QFile::exists(out)) << out.toStdString();
        // Both sides pass through ToPictureFormat, so a difference in the formats QImage loads
        // cannot hide or fake a pixel mismatch.
        EXPECT_EQ(ToPictureFormat(QImage(out)), Replayed(ToPictureFormat(QImage(name)), file("steps.txt"))) << out.toStdString();
    }
    // Again: the files there are kept unless replacing them is ticked.
    messages.clear();
    runToEnd();
    ASSERT_EQ(messages.size(), 1u);
    // Second run: the three outputs already exist and replacing is not ticked, so none is written.
    EXPECT_TRUE(messages[0].contains("0 of 4 pictures written")) << messages[0].toStdString();
    batchDialog->overwriteBox->setChecked(true);
    messages.clear();
    runToEnd();
    EXPECT_TRUE(messages[0].contains("3 of 4 pictures written")) << messages[0].toStdString();
}

TEST_F(BatchDialogTest, StepsThatCantBeUsedStartNothing)
{
    const ScopedLanguage english(pf::Language::English);
    batchDialog->pictureList->addItems(inputs(1));
    batchDialog->folderEdit->setText(file("out"));
    // A steps file with a bad line: named with its line, nothing written.
    QFile bad(file("bad.txt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("zoom 100\nexpand 10 10\nfrobnicate 1\n");
    bad.close();
    batchDialog->stepsFileEdit->setText(file("bad.txt"));
    batchDialog->fileStepsButton->setChecked(true);
    messages.clear();
    batchDialog->startButton->click();
    // A file that fails to read stops the batch before it starts; running() is already false right
    // after the click.
    EXPECT_FALSE(batchDialog->running());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("bad.txt:3")) << messages[0].toStdString();
    // What was done here, with a paste in it.
    QImage other(50, 40, QImage::Format_RGB32);
    other.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(other);
    selectionCommands->paste();
    waitForJobs();
    // The editor's own steps now include a paste, which the batch refuses at the start just as
    // Save steps does.
    batchDialog->ownStepsButton->setChecked(true);
    messages.clear();
    batchDialog->startButton->click();
    EXPECT_FALSE(batchDialog->running());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("a paste from the clipboard")) << messages[0].toStdString();
    // Either run writing would leave files in the output folder; it must be absent or empty.
    EXPECT_FALSE(QDir(file("out")).exists() && !QDir(file("out")).isEmpty());
}

TEST_F(BatchDialogTest, CancelStopsTheRestAndLeavesNoHalfWrittenFile)
{
    const ScopedLanguage english(pf::Language::English);
    // With one worker thread the pictures finish one by one, so a cancel sent from the first
    // fileFinished lands with pictures still to go.
    SetWorkerThreadsForTesting(1);   // one picture after another
    clickWith(ToolId::Expand, 100, 80);
    const int n = 30;
    const QStringList names = inputs(n);
    batchDialog->pictureList->addItems(names);
    batchDialog->folderEdit->setText(file("out"));
    bool cancelled = false;
    const auto c = QObject::connect(batchDialog, &BatchDialog::fileFinished, [&] {
        // The flag makes the cancel happen once; the progress dialog's only push button is taken
        // to be its cancel button.
        if (!cancelled && batchDialog->progress) {
            cancelled = true;
            QPushButton* cancel = batchDialog->progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        }
    });
    messages.clear();
    runToEnd();
    QObject::disconnect(c);
    // Worker threads are set back to 0 once the run is over.
    SetWorkerThreadsForTesting(0);
    ASSERT_TRUE(cancelled);
    int written = 0;
    // Each result's ok counts as one when that picture was written.
    for (const batch::BatchResult& r : batchDialog->results())
        written += r.ok;
    EXPECT_GE(written, 1);
    EXPECT_LT(written, n);
    // Only whole outputs, one for each picture written.
    const QStringList there = QDir(file("out")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    EXPECT_EQ(int(there.size()), written) << there.join(", ").toStdString();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QString("%1 of %2 pictures written").arg(written).arg(n))) << messages[0].toStdString();
    // Pictures never reached after the cancel are reported as not started.
    EXPECT_TRUE(messages[0].contains("not started")) << messages[0].toStdString();
}
