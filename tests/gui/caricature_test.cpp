/*
 * Drives the caricature command through the windows and checks the picture against the steps
 * planned and applied directly on a copy. The tools-panel button and Ctrl+K each make one undo
 * step, and on a picture with no face one message is shown and nothing changes.
 */
#include "gui_fixture.h"

#include "face/caricature.h"
#include "face/landmarks.h"
#include "files/formats.h"

#include <QStatusBar>

using namespace pf;

namespace {

const QString kPortrait = PULLFACE_TEST_DATA "/photos/astronaut-605x469.bmp";

// The picture the caricature's steps give when applied as clicks at the zoom.
QImage Expected(const QImage& picture, int strength, double zoom)
{
    // Applying the steps to a separate document leaves the window's document and its history
    // untouched.
    Document d;
    d.replace(picture);
    WarpProgress none;
    ApplyCaricatureSteps(d, PlanCaricature(FindFaceLandmarks(picture), strength, zoom), zoom, none);
    return d.picture();
}

}  // namespace

TEST_F(GuiTest, CaricatureButtonAndShortcutAreOneUndoStepEach)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    fileCommands->openFile(kPortrait);
    waitForJobs();
    const QImage portrait = picture();
    toolsPanel->commandButton(CommandId::Caricature)->click();
    // Strength 50 and zoom 100 are the values the test expects right after opening the portrait.
    EXPECT_EQ(picture(), Expected(portrait, 50, 100));
    EXPECT_EQ(history().undoDepth, 1);
    EXPECT_EQ(mainWindow->statusBar()->currentMessage(), "1 face changed.");

    // Ctrl+K at 80 % with the strength slider at 90: the steps' sliders follow the zoom.
    editCommands->undo();
    EXPECT_EQ(picture(), portrait);
    // One zoom-out step from 100 % is expected to give 80 %, the zoom Expected uses below.
    viewCommands->zoomOut();
    toolsPanel->slider(ParamId::CaricatureStrength)->SetPosition(90);
    QTest::keyClick(mainWindow, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(picture(), Expected(portrait, 90, 80));
    EXPECT_EQ(history().undoDepth, 1);
    editCommands->undo();
    EXPECT_EQ(picture(), portrait);
}

TEST_F(GuiTest, CaricatureWithoutAFaceSaysSoAndChangesNothing)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    // No file is opened, so this is the built-in picture, which has no face.
    const QImage dogs = picture();
    mainWindow->menuItem(Command::Caricature)->trigger();
    // The fixture's answerer records each message box, so this checks that exactly one was shown.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("No face")) << messages[0].toStdString();
    EXPECT_EQ(picture(), dogs);
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_FALSE(mainWindow->menuItem(Command::Undo)->isEnabled());
}
