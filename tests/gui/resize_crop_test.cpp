/*
 * Drives the main window, the picture-size dialog and the selection commands through the shared
 * GUI fixture, then checks the picture, its on-screen size and the undo history after each step.
 * Zoom steps multiply by 1.25 or 0.8, and the shown size is the picture size scaled and rounded.
 * The size dialog edits width and height, coupled or not, and commits one undoable resize. Select
 * mode, crop, copy and paste all work from the document's selection bounds and the clipboard.
 * Several tests first replace the picture and call backup, so there is an earlier history step to
 * undo back to.
 */
#include "gui_fixture.h"

#include "picture/zoom.h"
#include "ui/image_size/picture_size_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

using namespace pf;

namespace {


// Sends a press, one move with the left button held, and a release, all in the displayed image's
// widget coordinates. With select mode on, the tests expect this to leave a selection band
// spanning the two points.
void DragBand(QWidget* image, QPoint from, QPoint to)
{
    Mouse(image, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    Mouse(image, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, to);
    Mouse(image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, to);
}

}  // namespace

TEST_F(GuiTest, ZoomLabelsAndDisplaySizes)
{
    // Each step scales the 605 x 469 start picture from 100 %. Three steps out give 80, 64 and
    // 51.2 %; for example 605 x 0.64 = 387.2 is shown as 387. Five steps in climb back to 156.25
    // %, labelled 156.3 % with one decimal and shown as 945 x 733, where 732.8 is rounded.
    struct Step { bool in; const char* label; QSize shown; };
    for (Step s : {Step{false, "80.0%", {484, 375}}, {false, "64.0%", {387, 300}}, {false, "51.2%", {310, 240}},
                   {true, "64.0%", {387, 300}}, {true, "80.0%", {484, 375}}, {true, "100.0%", {605, 469}},
                   {true, "125.0%", {756, 586}}, {true, "156.3%", {945, 733}}}) {
        s.in ? viewCommands->zoomIn() : viewCommands->zoomOut();
        EXPECT_EQ(mainWindow->zoomLabel->text(), s.label);
        EXPECT_EQ(image()->size(), s.shown) << s.label;
    }
    for (int i = 0; i < 10; ++i)
        viewCommands->zoomIn();   // 1455.2 %: no thousands separator
    // Ten further steps of 1.25 from 156.25 % give about 1455.19 %, which the label shows with one
    // decimal.
    EXPECT_EQ(mainWindow->zoomLabel->text(), "1455.2%");
    // The zoom stays between 1 % and 6400 %: a step that would leave that range does nothing.
    for (int i = 0; i < 40; ++i)
        viewCommands->zoomIn();
    // Forty steps cannot all fit. From about 1455 % the zoom climbs to about 5551 %; one more step
    // would reach about 6939 %, so it stops there.
    EXPECT_LE(doc->zoomPercent(), 6400.0);
    EXPECT_GT(doc->zoomPercent() * 1.25, 6400.0);
    for (int i = 0; i < 80; ++i)
        viewCommands->zoomOut();
    // Eighty steps of 0.8 likewise stop at the lowest zoom whose next step would fall below 1 %.
    // The shown image keeps at least one pixel of width.
    EXPECT_GE(doc->zoomPercent(), 1.0);
    EXPECT_LT(doc->zoomPercent() * 0.8, 1.0);
    EXPECT_GE(image()->width(), 1);
}

TEST_F(GuiTest, SizeDialogCouplingAndButtons)
{
    // The dialog opens non-modal, filled with the current picture size. The + and - buttons scale
    // both boxes by 1.25 and 0.8; for example 605 x 1.25 = 756.25 becomes 756. fillFromPicture
    // resets the boxes to 605 x 469 before the reduce.
    mainWindow->run(Command::PictureSize);
    EXPECT_TRUE(sizeDialog->isVisible());
    EXPECT_FALSE(sizeDialog->isModal());
    EXPECT_EQ(sizeDialog->widthEdit->text(), "605");
    EXPECT_EQ(sizeDialog->heightEdit->text(), "469");
    sizeDialog->enlargeButton->click();
    EXPECT_EQ(sizeDialog->widthEdit->text(), "756");
    EXPECT_EQ(sizeDialog->heightEdit->text(), "586");
    sizeDialog->fillFromPicture();
    sizeDialog->reduceButton->click();
    EXPECT_EQ(sizeDialog->widthEdit->text(), "484");
    EXPECT_EQ(sizeDialog->heightEdit->text(), "375");

    // With proportions kept, typing a width recomputes the height: 1210 is twice 605, so the
    // height becomes 2 x 469 = 938. After unchecking, typing 700 leaves the 938 alone.
    sizeDialog->widthEdit->clear();
    QTest::keyClicks(sizeDialog->widthEdit, "1210");
    EXPECT_EQ(sizeDialog->heightEdit->text(), "938");
    sizeDialog->keepProportions->setChecked(false);
    sizeDialog->widthEdit->clear();
    QTest::keyClicks(sizeDialog->widthEdit, "700");
    EXPECT_EQ(sizeDialog->heightEdit->text(), "938");

    // "+" on a text that is not a number: a message, and neither box changes.
    sizeDialog->heightEdit->setText("12a");
    sizeDialog->enlargeButton->click();
    // Exactly one message is recorded, and the width box still holds the 700 typed before.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(sizeDialog->widthEdit->text(), "700");
}

TEST_F(GuiTest, SizeDialogRejectsBadSizes)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    const QImage before = picture();
    mainWindow->run(Command::PictureSize);
    // OK rejects each pair with the same message: a zero side, letters, an empty box, a leading
    // space and a negative width. The picture stays as it was, and the dialog stays open for
    // correction.
    for (auto [w, h] : {std::pair{"0", "469"}, {"605", "0"}, {"12a", "469"}, {"", "469"}, {"605", " 9"}, {"-5", "4"}}) {
        // Clearing messages each round lets the count prove that exactly one message came from
        // this click.
        messages.clear();
        sizeDialog->widthEdit->setText(w);
        sizeDialog->heightEdit->setText(h);
        sizeDialog->okButton->click();
        ASSERT_EQ(messages.size(), 1u) << w << "x" << h;
        EXPECT_TRUE(messages[0].endsWith("Please input a valid integer value."));
        EXPECT_EQ(picture(), before);
        EXPECT_TRUE(sizeDialog->isVisible());
    }
    messages.clear();
    // A number that parses but is too large gets a different message, and it also leaves the
    // picture unchanged.
    sizeDialog->widthEdit->setText("40000");
    sizeDialog->heightEdit->setText("10");
    sizeDialog->okButton->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("too large"));
    EXPECT_EQ(picture(), before);
}

TEST_F(GuiTest, ResizeGivesTheTypedSizeAsOneStep)
{
    QImage changed = picture().copy();
    SetPixel(changed, 0, 0, clWhite);
    doc->replace(changed);
    // Replace plus backup makes one history step, so the resize below becomes the second:
    // undoDepth 2.
    doc->backup();
    viewCommands->zoomOut();   // 80 %
    // Page 1 is chosen so the test can see the resize return the tools panel to page 0.
    toolsPanel->pages()->setCurrentIndex(1);
    mainWindow->run(Command::PictureSize);
    sizeDialog->enlargeButton->click();
    sizeDialog->okButton->click();
    EXPECT_EQ(picture().size(), QSize(756, 586));
    EXPECT_EQ(image()->size(), QSize(605, 469));   // 756 x 586 at 80 %
    EXPECT_FALSE(sizeDialog->isVisible());
    EXPECT_EQ(history().undoDepth, 2);
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_EQ(toolsPanel->pages()->currentIndex(), 0);
    const QImage resized = picture();
    // Undo and redo through the window's commands: picture, size and display follow.
    editCommands->undo();
    EXPECT_EQ(picture(), changed);
    // Undone, the earlier 605 x 469 picture is shown at 80 % as 484 x 375.
    EXPECT_EQ(image()->size(), QSize(484, 375));
    EXPECT_TRUE(mainWindow->menuItem(Command::Redo)->isEnabled());
    editCommands->redo();
    EXPECT_EQ(picture(), resized);
    EXPECT_EQ(image()->size(), QSize(605, 469));
    // Restore brings back the opened 605 x 469 picture as a new step, so it too can be undone,
    // back to the resized picture.
    editCommands->restore();
    EXPECT_EQ(picture().size(), QSize(605, 469));
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
    editCommands->undo();
    EXPECT_EQ(picture(), resized);
}

TEST_F(GuiTest, SelectCropAndRestore)
{
    const QImage sample = picture();
    mainWindow->button(Command::Select)->click();
    EXPECT_TRUE(doc->selection.isOn());
    EXPECT_EQ(image()->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(image()->showHint());
    EXPECT_FALSE(toolsPanel->pages()->toolTip().isEmpty());
    // Bounds 10,5 to 19,14 give a 10 x 10 crop. Its top-left pixel equals sample pixel (9, 4), one
    // less than the left and top bounds. Crop is enabled directly because the bounds are set
    // without a drag.
    doc->selection.setBounds(10, 5, 19, 14);
    mainWindow->button(Command::Crop)->setEnabled(true);
    mainWindow->button(Command::Crop)->click();
    EXPECT_EQ(picture().size(), QSize(10, 10));
    EXPECT_EQ(GetPixel(picture(), 0, 0), GetPixel(sample, 9, 4));
    EXPECT_EQ(GetPixel(picture(), 9, 9), GetPixel(sample, 18, 13));
    EXPECT_EQ(image()->size(), QSize(10, 10));
    // A crop ends select mode: the selection goes off, Select is unpressed, Crop is disabled and
    // the panel's tool tip is cleared.
    EXPECT_FALSE(doc->selection.isOn());
    EXPECT_FALSE(mainWindow->button(Command::Select)->isChecked());
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_TRUE(toolsPanel->pages()->toolTip().isEmpty());
    const QImage cropped = picture();
    // Undo brings back the picture and the selection it was cropped from, band and crop included.
    editCommands->undo();
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(image()->size(), sample.size());
    EXPECT_TRUE(doc->selection.isOn());
    EXPECT_TRUE(mainWindow->button(Command::Select)->isChecked());
    // The restored selection is compared as a rectangle built from its four bounds.
    EXPECT_EQ(QRect(QPoint(doc->selection.left(), doc->selection.top()), QPoint(doc->selection.right(), doc->selection.bottom())),
              QRect(QPoint(10, 5), QPoint(19, 14)));
    EXPECT_TRUE(workArea->selectionBandShown());
    EXPECT_TRUE(mainWindow->button(Command::Crop)->isEnabled());
    // Redo crops again, ending select mode as the crop did.
    editCommands->redo();
    EXPECT_EQ(picture(), cropped);
    EXPECT_FALSE(doc->selection.isOn());
    EXPECT_FALSE(workArea->selectionBandShown());
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    // Restore returns the sample as a new step, so undoing it gives the cropped picture rather
    // than the sample.
    editCommands->restore();
    EXPECT_EQ(picture(), sample);
    editCommands->undo();
    EXPECT_EQ(picture(), cropped);
}

TEST_F(GuiTest, SelectIsShownPressedExactlyWhileItIsOn)
{
    mainWindow->button(Command::Select)->click();
    EXPECT_TRUE(doc->selection.isOn());
    EXPECT_TRUE(mainWindow->button(Command::Select)->isChecked());
    mainWindow->button(Command::Select)->click();
    EXPECT_FALSE(doc->selection.isOn());
    EXPECT_FALSE(mainWindow->button(Command::Select)->isChecked());
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isChecked());   // a disabled button is never drawn pressed
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    // Leaving select mode brings the hint back over the picture.
    EXPECT_TRUE(image()->showHint());
}

TEST_F(GuiTest, CopyTakesWhatCropKeepsAndTheBandStays)
{
    mainWindow->button(Command::Select)->click();
    // At 100 %, the expected copy shows that this drag selects pixels 11..109 across and 21..69
    // down. That is 109 - 11 + 1 = 99 wide and 69 - 21 + 1 = 49 high.
    DragBand(image(), {10, 20}, {110, 70});
    ASSERT_TRUE(mainWindow->shortcut(Command::Copy)->isEnabled());
    QTest::keyClick(mainWindow, Qt::Key_C, Qt::ControlModifier);
    // The clipboard image is converted to the picture format so that it compares equal pixel for
    // pixel.
    const QImage copied = ToPictureFormat(QGuiApplication::clipboard()->image());
    EXPECT_EQ(copied, CopySelection(picture(), 11, 21, 109, 69));
    EXPECT_EQ(copied.size(), QSize(99, 49));
    EXPECT_TRUE(workArea->selectionBandShown());
    EXPECT_TRUE(doc->selection.isOn());
    // A zoom step removes the band and disables crop only: Ctrl+C still copies the selection.
    viewCommands->zoomIn();
    EXPECT_FALSE(workArea->selectionBandShown());
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    // Clearing the clipboard first ensures the check sees a fresh copy, not the one left from
    // before.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(mainWindow, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ToPictureFormat(QGuiApplication::clipboard()->image()), copied);
    // So does leaving select mode.
    mainWindow->button(Command::Select)->click();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(mainWindow, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ToPictureFormat(QGuiApplication::clipboard()->image()), copied);
}

TEST_F(GuiTest, SelectionOutsideTheNewPictureIsClipped)
{
    mainWindow->button(Command::Select)->click();
    DragBand(image(), {300, 200}, {600, 460});
    // Another, smaller picture arrives (as Open would bring it); the band's bounds stay.
    QImage small = NewPicture(320, 240);
    small.fill(Qt::red);
    doc->startOver(small);
    ASSERT_TRUE(mainWindow->button(Command::Crop)->isEnabled());
    selectionCommands->crop();
    // Crop keeps only what lies inside the new picture: from the band's left and top of 300 and
    // 200 out to the 320 x 240 edge, giving 20 x 40.
    EXPECT_EQ(picture().size(), QSize(320 - 300, 240 - 200));
    // Nothing of the selection inside the picture: crop does nothing.
    doc->selection.setBounds(500, 500, 600, 600);
    const QImage before = picture();
    selectionCommands->crop();
    EXPECT_EQ(picture(), before);
}

TEST_F(GuiTest, PasteAnImageOrNothing)
{
    const ScopedLanguage english(pf::Language::English);   // the English texts
    viewCommands->zoomOut();   // 80 %
    QImage other(200, 100, QImage::Format_ARGB32);
    other.fill(QColor(10, 200, 30));
    QGuiApplication::clipboard()->setImage(other);
    QImage changed = picture().copy();
    SetPixel(changed, 0, 0, clWhite);
    doc->replace(changed);
    doc->backup();
    QTest::keyClick(mainWindow, Qt::Key_V, Qt::ControlModifier);
    // The paste takes the clipboard image's size and converts it to the picture format. Its 200 x
    // 100 is shown at 80 % as 160 x 80, and it is the second step after the backup above.
    EXPECT_EQ(picture().size(), QSize(200, 100));
    EXPECT_EQ(picture().format(), PictureFormat);
    EXPECT_EQ(GetPixel(picture(), 5, 5), RGBColor(10, 200, 30));
    EXPECT_EQ(image()->size(), QSize(160, 80));
    EXPECT_EQ(history().undoDepth, 2);
    // openedPicture still differs from the pasted picture, so the paste does not become the opened
    // picture.
    EXPECT_NE(doc->openedPicture(), picture());
    // The paste is one step: undone, the picture before it at its size; redone, the paste.
    const QImage pasted = picture();
    editCommands->undo();
    EXPECT_EQ(picture(), changed);
    // DisplaySize gives the expected on-screen size of the earlier picture at 80 %.
    EXPECT_EQ(image()->size(), DisplaySize(changed.size(), 80));
    editCommands->redo();
    EXPECT_EQ(picture(), pasted);
    EXPECT_EQ(image()->size(), QSize(160, 80));

    // Only text on the clipboard, or nothing: nothing changes, not the picture, not its history,
    // not select mode; the status bar says why.
    mainWindow->button(Command::Select)->click();
    QImage again = picture().copy();
    SetPixel(again, 0, 0, clBlack);
    doc->replace(again);
    doc->backup();
    // The history index and depth are saved after this backup, so each failed paste can be checked
    // to add no step.
    const int index = history().historyIndex, depth = history().undoDepth;
    for (const char* text : {"hello", ""}) {
        // The empty entry clears the clipboard instead of setting text on it.
        if (*text)
            QGuiApplication::clipboard()->setText(text);
        else
            QGuiApplication::clipboard()->clear();
        // The status bar is cleared first, so the message checked must come from this Ctrl+V.
        mainWindow->statusBar()->clearMessage();
        QTest::keyClick(mainWindow, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(picture(), again) << text;
        EXPECT_EQ(history().historyIndex, index) << text;
        EXPECT_EQ(history().undoDepth, depth) << text;
        EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled()) << text;
        EXPECT_TRUE(doc->selection.isOn()) << text;
        EXPECT_TRUE(mainWindow->button(Command::Select)->isChecked()) << text;
        EXPECT_EQ(mainWindow->statusBar()->currentMessage(), "Nothing to paste: the clipboard holds no picture.") << text;
        editCommands->undo();   // the step before the paste is still there to undo
        // Undo reaches the pasted 200 x 100 picture; the redo then puts the picture back for the
        // next round.
        EXPECT_EQ(picture().size(), QSize(200, 100)) << text;
        EXPECT_NE(picture(), again) << text;
        editCommands->redo();
    }
    // A failed paste explains itself only in the status bar and adds nothing to messages.
    EXPECT_TRUE(messages.empty());
}

// The windows follow the document's selection, whoever changes it: select mode turned on shows the
// first page with the cross-hair over the picture; a cleared selection takes the band and crop away.
TEST_F(GuiTest, WindowsFollowTheSelection)
{
    // The panel starts on the sketch page, so the switch caused by setOn alone can be seen.
    toolsPanel->pages()->setCurrentIndex(int(ToolPage::Sketch));
    doc->selection.setOn(true);
    EXPECT_TRUE(mainWindow->button(Command::Select)->isChecked());
    EXPECT_EQ(toolsPanel->pages()->currentIndex(), int(ToolPage::Distort));
    EXPECT_EQ(image()->cursor().shape(), Qt::CrossCursor);
    DragBand(image(), {10, 20}, {110, 70});
    ASSERT_TRUE(mainWindow->button(Command::Crop)->isEnabled());
    // Clearing removes the band and disables Crop but keeps select mode on. Only setOn(false)
    // below unpresses Select and brings the hint back.
    doc->selection.clear();
    EXPECT_FALSE(workArea->selectionBandShown());
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    EXPECT_TRUE(mainWindow->shortcut(Command::Copy)->isEnabled());   // copy still takes the bounds
    doc->selection.setOn(false);
    EXPECT_FALSE(mainWindow->button(Command::Select)->isChecked());
    EXPECT_TRUE(image()->showHint());
}
