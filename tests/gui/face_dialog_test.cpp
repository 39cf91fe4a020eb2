#include "gui_fixture.h"

#include "face/caricature.h"
#include "files/formats.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

using namespace pf;

namespace {

const QString kPortrait = PULLFACE_TEST_DATA "/photos/astronaut-605x469.bmp";

class FaceDialogTest : public GuiTest {
protected:
    // Waits while the dialog finds faces or makes a preview.
    void waitForDialog()
    {
        QElapsedTimer t;
        t.start();
        while (faceDialog->busy() && t.elapsed() < 120000)
            QTest::qWait(5);
        ASSERT_FALSE(faceDialog->busy());
    }
    QSlider* slider(const char* name)
    {
        for (size_t i = 0; i < FaceSettingList().size(); ++i)
            if (std::string(FaceSettingList()[i].name) == name)
                return faceDialog->slider(i);
        return nullptr;
    }
    // The picture the settings give on the faces when applied as clicks at the zoom.
    static QImage Expected(const QImage& picture, const std::vector<FaceLandmarks>& faces, const FaceSettings& s, double zoom)
    {
        Document d;
        d.replace(picture);
        WarpProgress none;
        ApplyCaricatureSteps(d, PlanFaces(faces, s, zoom), zoom, none);
        return d.picture();
    }
};

}  // namespace

// From the Edit menu: the faces are found without blocking the window, the sliders follow in the
// preview, Reset brings the picture back, and OK is one undo step giving the settings' steps.
TEST_F(FaceDialogTest, SlidersPreviewResetAndOkAsOneUndoStep)
{
    fileCommands->openFile(kPortrait);
    waitForJobs();
    const QImage portrait = picture();
    mainWindow->menuItem(Command::Face)->trigger();
    EXPECT_TRUE(faceDialog->isVisible());
    EXPECT_FALSE(slider("eye-size")->isEnabled());   // while the faces are being found
    waitForDialog();
    ASSERT_EQ(faceDialog->faces().size(), 1u);
    ASSERT_TRUE(slider("eye-size")->isEnabled());
    const QImage unchanged = faceDialog->shownPreview();
    EXPECT_EQ(unchanged.size(), portrait.size());   // shown at 100 %: the picture itself

    // Moved quickly, the preview ends at the last values.
    for (int v = 10; v <= 60; v += 10)
        slider("eye-size")->setValue(v);
    slider("smile")->setValue(40);
    waitForDialog();
    FaceSettings s;
    s.eyeSize = 60;
    s.smile = 40;
    EXPECT_EQ(faceDialog->settings(), s);
    EXPECT_EQ(faceDialog->shownPreview(), Expected(portrait, faceDialog->faces(), s, 100));
    EXPECT_EQ(picture(), portrait);   // only the preview changes

    faceDialog->resetButton()->click();
    waitForDialog();
    EXPECT_EQ(faceDialog->settings(), FaceSettings{});
    EXPECT_EQ(faceDialog->shownPreview(), unchanged);

    slider("nose-length")->setValue(-70);
    slider("caricature")->setValue(30);
    waitForDialog();
    const std::vector<FaceLandmarks> faces = faceDialog->faces();
    faceDialog->okButton()->click();
    waitForJobs();
    EXPECT_FALSE(faceDialog->isVisible());
    FaceSettings t;
    t.noseLength = -70;
    t.caricature = 30;
    EXPECT_EQ(picture(), Expected(portrait, faces, t, 100));
    EXPECT_EQ(history().undoDepth, 1);
    editCommands->undo();
    EXPECT_EQ(picture(), portrait);
}

// Cancel leaves the picture and its history alone; the panel's button opens the dialog afresh,
// and at a zoom the preview is the picture at the size it is shown.
TEST_F(FaceDialogTest, CancelChangesNothingAndThePreviewIsAtTheShownSize)
{
    fileCommands->openFile(kPortrait);
    waitForJobs();
    const QImage portrait = picture();
    viewCommands->zoomOut();
    toolsPanel->commandButton(CommandId::Face)->click();
    waitForDialog();
    EXPECT_EQ(faceDialog->shownPreview().size(), DisplaySize(portrait.size(), doc->zoomPercent()));
    slider("jaw-width")->setValue(80);
    waitForDialog();
    EXPECT_NE(faceDialog->shownPreview(), ZoomInOut(portrait, faceDialog->shownPreview().width(), faceDialog->shownPreview().height()));
    faceDialog->cancelButton()->click();
    waitForJobs();
    EXPECT_FALSE(faceDialog->isVisible());
    EXPECT_EQ(picture(), portrait);
    EXPECT_EQ(history().undoDepth, 0);

    toolsPanel->commandButton(CommandId::Face)->click();   // open again: every slider at 0
    waitForDialog();
    EXPECT_EQ(faceDialog->settings(), FaceSettings{});
    faceDialog->cancelButton()->click();
}

// Two faces: a click on one in the preview changes only that one; no face: the dialog says so.
TEST_F(FaceDialogTest, AClickChoosesTheFaceAndNoFaceIsSaid)
{
    const ScopedLanguage english(pf::Language::English);
    const QImage one = LoadPicture(kPortrait).copy(140, 20, 300, 300);
    QImage two = NewPicture(600, 300);
    {
        QPainter p(&two);
        p.drawImage(0, 0, one);
        p.drawImage(300, 0, one.mirrored(true, false));
    }
    doc->replace(two);
    mainWindow->run(Command::Face);
    waitForDialog();
    ASSERT_EQ(faceDialog->faces().size(), 2u);
    const QPoint right = faceDialog->faces()[1].box.center();
    Mouse(faceDialog->previewLabel(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, right);
    Mouse(faceDialog->previewLabel(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, right);
    EXPECT_EQ(faceDialog->faceChoice()->currentIndex(), 2);
    slider("mouth-width")->setValue(100);
    waitForDialog();
    faceDialog->okButton()->click();
    waitForJobs();
    EXPECT_EQ(picture().copy(0, 0, 300, 300), two.copy(0, 0, 300, 300));
    EXPECT_NE(picture().copy(300, 0, 300, 300), two.copy(300, 0, 300, 300));
    EXPECT_EQ(history().undoDepth, 1);

    const QImage dogs = LoadPicture(PULLFACE_TEST_DATA "/photos/sample.bmp");
    doc->replace(dogs);
    mainWindow->run(Command::Face);
    waitForDialog();
    EXPECT_TRUE(faceDialog->statusLabel()->text().contains("No face")) << faceDialog->statusLabel()->text().toStdString();
    EXPECT_FALSE(slider("smile")->isEnabled());
    faceDialog->okButton()->click();
    waitForJobs();
    EXPECT_EQ(picture(), dogs);
}
