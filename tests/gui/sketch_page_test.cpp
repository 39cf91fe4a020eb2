/*
 * Checks the sketch page of the tools panel. Entering the page stores an edge map of the picture
 * in the document, and the pen and pencil draw from that stored map. The eraser erases along a
 * mouse drag as one history step. Choosing another sketch tool, or leaving and re-entering the
 * page, turns the eraser off.
 */
#include "gui_fixture.h"

#include "sketch/sketch.h"

#include <QMouseEvent>

using namespace pf;

namespace {


}  // namespace

TEST_F(GuiTest, SketchPageDrawsFromTheEdgeMapTakenOnEntry)
{
    const QImage sample = picture();
    toolsPanel->pages()->setCurrentIndex(2);
    // On entering page 2, the document's edge map is taken from the picture as it is at that
    // moment.
    EXPECT_EQ(doc->edgeMap, EdgeMap(sample));
    // An edit after entering the page doesn't reach the pen drawing.
    QImage edited = sample.copy();
    edited.fill(Qt::white);
    // Replace without backup changes the picture but adds no history step.
    doc->replace(edited);
    toolsPanel->button(ToolId::Pen)->click();
    // The pen result depends only on the stored edge map and the value 150, not on the white
    // edited picture.
    EXPECT_EQ(picture(), PenDrawing(EdgeMap(sample), 150));
    EXPECT_EQ(history().undoDepth, 1);
    toolsPanel->slider(ParamId::PencilContrast)->SetPosition(60);
    toolsPanel->button(ToolId::Pencil)->click();   // the pencil starts again from the same edge map
    EXPECT_EQ(picture(), PencilDrawing(EdgeMap(sample), 60));
    EXPECT_EQ(history().undoDepth, 2);
    editCommands->undo();
    // Two undos remove the pencil and pen steps. The white edit was never backed up, so the sample
    // comes back.
    editCommands->undo();
    EXPECT_EQ(picture(), sample);   // the edit was never a history step
}

TEST_F(GuiTest, EraserDragIsOneUndoStep)
{
    const QImage sample = picture();
    toolsPanel->pages()->setCurrentIndex(2);
    toolsPanel->button(ToolId::Eraser)->click();
    EXPECT_EQ(tools->current(), ToolId::Eraser);
    // The eraser starts with radius 25, and the thickness slider sets the cursor radius directly,
    // here to 10.
    EXPECT_EQ(workArea->cursorRadius(), 25);
    EXPECT_TRUE(toolsPanel->slider(ParamId::EraserThickness)->isVisibleTo(toolsPanel));
    toolsPanel->slider(ParamId::EraserThickness)->SetPosition(10);
    EXPECT_EQ(workArea->cursorRadius(), 10);
    EXPECT_EQ(toolsPanel->numberLabel(ParamId::EraserThickness)->text(), "10");

    Mouse(image(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {100, 100});
    for (int x = 100; x <= 200; x += 20)
        Mouse(image(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {x, 100});
    Mouse(image(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {200, 100});
    // The drag runs along y = 100 from x = 100 to 200 with radius 10. Point (160, 108) lies 8
    // below the line and is erased to white; (150, 125) lies 25 below and is untouched.
    EXPECT_EQ(GetPixel(picture(), 160, 108), clWhite);
    EXPECT_EQ(GetPixel(picture(), 150, 125), GetPixel(sample, 150, 125));
    EXPECT_EQ(history().undoDepth, 1);
    // A press and release without moving erases nothing but still adds a step.
    const QImage before = picture();
    Mouse(image(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {300, 300});
    Mouse(image(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {300, 300});
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(history().undoDepth, 2);
    editCommands->undo();
    editCommands->undo();
    EXPECT_EQ(picture(), sample);
}

TEST_F(GuiTest, RedEyeSwitchesTheEraserOff)
{
    toolsPanel->pages()->setCurrentIndex(2);
    toolsPanel->button(ToolId::Eraser)->click();
    const QImage before = picture();
    toolsPanel->button(ToolId::RedEye)->click();
    EXPECT_NE(tools->current(), ToolId::Eraser);
    EXPECT_FALSE(toolsPanel->slider(ParamId::EraserThickness)->isVisibleTo(toolsPanel));
    EXPECT_FALSE(toolsPanel->captionLabel(ParamId::EraserThickness)->isVisibleTo(toolsPanel));
    EXPECT_FALSE(toolsPanel->numberLabel(ParamId::EraserThickness)->isVisibleTo(toolsPanel));
    // Red eye applies a 3 x 3 median filter to the whole picture as one step, and it hides all
    // three eraser thickness controls.
    EXPECT_EQ(picture(), MedianFilter3x3(before));
    EXPECT_EQ(history().undoDepth, 1);
}

TEST_F(GuiTest, EraserIsOffAfterReenteringTheSketchPage)
{
    toolsPanel->pages()->setCurrentIndex(2);
    toolsPanel->button(ToolId::Eraser)->click();
    toolsPanel->pages()->setCurrentIndex(0);
    toolsPanel->pages()->setCurrentIndex(2);
    EXPECT_TRUE(toolsPanel->button(ToolId::Eraser)->isChecked());           // still shows pressed
    EXPECT_TRUE(toolsPanel->slider(ParamId::EraserThickness)->isVisibleTo(toolsPanel));         // controls left as they were
    EXPECT_NE(tools->current(), ToolId::Eraser);               // but the eraser is off
    const QImage before = picture();
    // A drag that would erase with the eraser on leaves the picture unchanged here.
    Mouse(image(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {100, 100});
    Mouse(image(), QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {120, 100});
    Mouse(image(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {120, 100});
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(history().undoDepth, 0);   // sketch page clicks without the eraser add no step
}
