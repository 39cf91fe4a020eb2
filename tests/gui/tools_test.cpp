/*
 * Checks the tools panel's rules against the work area, history and selection band: moving a
 * radius slider sets the depth slider's range and position, the cursor radius and the progress
 * bar's maximum; entering a page chooses that page's tool; the undo controls follow history
 * changes made without the main window. Most cases act on the GuiTest fixture's panel, sliders and
 * buttons and read results back from the work area, tools and picture. The Ants test calls
 * AntsWalk and OrderRect directly with no editor, and the last case checks that the Chinese tab
 * captions draw with a real font.
 */
#include "gui_fixture.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

using namespace pf;

namespace {

struct Range { int min, max, pos; };
// A snapshot of a slider's minimum, maximum and position, compared field by field below.
Range Of(const Slider* t) { return {t->Min(), t->Max(), t->Position()}; }

}  // namespace

TEST_F(GuiTest, RadiusCouplingFollowsTheTrackBarRules)
{
    struct Case { ParamId radius, depth; int to; Range want; };
    constexpr auto DR = ParamId::DistortRadius, DD = ParamId::DistortDepth;
    constexpr auto SR = ParamId::SpiralRadius, SD = ParamId::SpiralDepth;
    // The cases run in order and build on each other: the sixth starts from the fifth's radius of
    // 500, so its maximum stays at 333.
    const Case cases[] = {
        {DR, DD, 10, {1, 7, 3}},
        {DR, DD, 15, {2, 10, 5}},
        {DR, DD, 25, {2, 17, 8}},
        {DR, DD, 50, {5, 33, 17}},
        {DR, DD, 500, {50, 333, 167}},
        {DR, DD, 10, {1, 333, 3}},   // 500 -> 10: the new maximum 7 is ignored
        {SR, SD, 10, {0, 3, 1}},
        {SR, SD, 25, {0, 8, 2}},
        {SR, SD, 26, {1, 9, 3}},
        {SR, SD, 75, {2, 25, 8}},
        {SR, SD, 100, {2, 33, 10}},
        {SR, SD, 500, {10, 167, 50}},
    };
    for (const Case& c : cases) {
        // Each radius slider is moved with its own page showing.
        toolsPanel->pages()->setCurrentIndex(int(Param(c.radius).page));   // the slider's page
        toolsPanel->slider(c.radius)->SetPosition(c.to);
        Range r = Of(toolsPanel->slider(c.depth));
        EXPECT_EQ(r.min, c.want.min) << c.to;
        EXPECT_EQ(r.max, c.want.max) << c.to;
        EXPECT_EQ(r.pos, c.want.pos) << c.to;
        // The cursor radius takes the slider value as is, and the progress maximum is four times
        // it: a radius of 50 gives 200.
        EXPECT_EQ(workArea->cursorRadius(), c.to);
        EXPECT_EQ(toolsPanel->progressBar()->maximum(), 4 * c.to);
    }
    // The value labels follow through the sliders' own change handlers.
    EXPECT_EQ(toolsPanel->numberLabel(ParamId::DistortRadius)->text(), "10");
    EXPECT_EQ(toolsPanel->numberLabel(ParamId::DistortDepth)->text(), "3");
    EXPECT_EQ(toolsPanel->numberLabel(ParamId::SpiralRadius)->text(), "500");
    EXPECT_EQ(toolsPanel->numberLabel(ParamId::SpiralDepth)->text(), "50");
}

TEST_F(GuiTest, ContrastLabel)
{
    EXPECT_EQ(toolsPanel->numberLabel(ParamId::PencilContrast)->text(), "50");   // before the slider first moves
    // The last pair moves down from 89 to 45, so the label must follow downward moves too.
    for (auto [pos, text] : {std::pair{0, "0"}, {44, "49"}, {46, "52"}, {89, "100"}, {45, "51"}}) {
        toolsPanel->slider(ParamId::PencilContrast)->SetPosition(pos);
        EXPECT_EQ(toolsPanel->numberLabel(ParamId::PencilContrast)->text(), text) << pos;
    }
}

TEST_F(GuiTest, ZoomedRadiusAndProgressMaximum)
{
    // The zoom goes from 100 % to 125 %.
    viewCommands->zoomIn();   // 125 %
    toolsPanel->slider(ParamId::DistortRadius)->SetPosition(100);
    // A slider radius of 100 at 125 % is 100 × 100 / 125 = 80 picture pixels, the first value of
    // the tool call.
    EXPECT_EQ(tools->call({}, {}, doc->zoomPercent()).values[0], 80);   // the warp's radius in picture pixels
    // The maximum follows the zoomed radius here: 4 × 80 = 320.
    EXPECT_EQ(toolsPanel->progressBar()->maximum(), 320);
    toolsPanel->pages()->setCurrentIndex(1);
    toolsPanel->pages()->setCurrentIndex(0);
    // Leaving and re-entering the page resets the maximum from the slider's raw 100: 4 × 100 =
    // 400.
    EXPECT_EQ(toolsPanel->progressBar()->maximum(), 400);   // page entry uses the raw position
}

TEST_F(GuiTest, PageEntrySetsTheToolOfThePage)
{
    toolsPanel->pages()->setCurrentIndex(1);
    EXPECT_EQ(tools->current(), ToolId::TwistRight);
    EXPECT_EQ(workArea->cursorRadius(), 100);
    EXPECT_TRUE(toolsPanel->button(ToolId::TwistRight)->isChecked());
    EXPECT_EQ(toolsPanel->progressBar()->maximum(), 400);
    toolsPanel->button(ToolId::Smear)->click();   // smear
    EXPECT_EQ(tools->current(), ToolId::Smear);
    EXPECT_EQ(image()->hintText(), "Keep Down and move");
    // The smear hides the depth slider and the twist shows it again, each with its own hint.
    EXPECT_TRUE(toolsPanel->slider(ParamId::SpiralDepth)->isHidden());
    toolsPanel->button(ToolId::TwistLeft)->click();
    EXPECT_EQ(tools->current(), ToolId::TwistLeft);
    EXPECT_FALSE(toolsPanel->slider(ParamId::SpiralDepth)->isHidden());
    EXPECT_EQ(image()->hintText(), "Click or Keep Down");

    toolsPanel->pages()->setCurrentIndex(2);
    EXPECT_EQ(tools->currentRow().pointer, PointerProtocol::Command);   // clicks on the picture do nothing
    EXPECT_EQ(image()->hintText(), "");

    // A shape chosen on the Sketch page is reset by entering the Distort page, which checks shape
    // 0 and Expand with a radius of 50.
    toolsPanel->shapeButton(2)->click();
    toolsPanel->pages()->setCurrentIndex(0);
    EXPECT_EQ(tools->current(), ToolId::Expand);
    EXPECT_EQ(workArea->cursorRadius(), 50);
    EXPECT_TRUE(toolsPanel->shapeButton(0)->isChecked());
    EXPECT_TRUE(toolsPanel->button(ToolId::Expand)->isChecked());

    // Setting the page that already shows runs no page entry: the chosen tool stays.
    toolsPanel->button(ToolId::Shrink)->click();
    toolsPanel->shapeButton(1)->click();
    toolsPanel->ShowFirstPage();
    // Shrink with shape 1 gives the vertical shrink, and it stays current.
    EXPECT_EQ(tools->current(), ToolId::VShrink);
}

TEST_F(GuiTest, UndoAndRedoControlsFollowTheHistoryWhereverItChanges)
{
    QImage p = picture().copy();
    SetPixel(p, 0, 0, clWhite);
    doc->replace(p);
    // The backup goes to the document directly; the page switch below must still leave the undo
    // menu item and button enabled and redo disabled.
    doc->backup();   // a step taken without the main window's doing
    toolsPanel->pages()->setCurrentIndex(1);
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_TRUE(mainWindow->button(Command::Undo)->isEnabled());
    EXPECT_FALSE(mainWindow->menuItem(Command::Redo)->isEnabled());
}

TEST(Ants, WalkOrderAndPhases)
{
    const QRect band(QPoint(10, 10), QPoint(14, 12));   // anchor, moving corner
    // For the band from (10, 10) to (14, 12) the walk starts at the anchor, runs along the top,
    // down the right side, back along the bottom and up the left side: 12 border points.
    const QPoint order[] = {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {14, 11},
                            {14, 12}, {13, 12}, {12, 12}, {11, 12}, {10, 12}, {10, 11}};
    auto walk = AntsWalk(band, 128);
    ASSERT_EQ(walk.size(), 12u);
    // Which points are white depends on the phase: at 128 only points 5 to 7, at 32 points 0, 1,
    // 7, 8 and 9.
    const bool white128[] = {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    const bool white32[] = {1, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0};
    auto walk32 = AntsWalk(band, 32);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(walk[i].p, order[i]) << i;
        EXPECT_EQ(walk[i].white, white128[i]) << i;
        EXPECT_EQ(walk32[i].white, white32[i]) << i;
    }
    // A band of one point has no walk at either phase.
    EXPECT_TRUE(AntsWalk(QRect(QPoint(5, 5), QPoint(5, 5)), 128).empty());
    EXPECT_TRUE(AntsWalk(QRect(QPoint(0, 0), QPoint(0, 0)), 8).empty());
    // Dragged up-left: the walk starts at the anchor and runs mirrored.
    auto mirrored = AntsWalk(QRect(QPoint(14, 12), QPoint(10, 10)), 128);
    ASSERT_EQ(mirrored.size(), 12u);
    EXPECT_EQ(mirrored[0].p, QPoint(14, 12));
    EXPECT_EQ(mirrored[1].p, QPoint(13, 12));
    // OrderRect puts the two corners in order, so both drag directions cover the same rectangle.
    EXPECT_EQ(OrderRect({14, 12}, {10, 10}), QRect(QPoint(10, 10), QPoint(14, 12)));
}

TEST_F(GuiTest, AntsPhaseRunsAndTheBandIsNeverPartOfThePicture)
{
    EXPECT_TRUE(workArea->antsTimer.isActive());
    EXPECT_EQ(workArea->antsTimer.interval(), 100);
    // With the timer stopped, only crawlAnts moves the phase, so each step can be checked.
    workArea->antsTimer.stop();   // drive the ticks by hand from here
    workArea->startUp();    // creation sets the phase to 128 (and restarts the timer)
    workArea->antsTimer.stop();
    EXPECT_EQ(workArea->antsPhase, 128);
    // Each crawl divides the phase by four, and 2 goes back to 128.
    const unsigned char phases[] = {32, 8, 2, 128, 32};
    for (unsigned char want : phases) {
        workArea->crawlAnts();
        EXPECT_EQ(workArea->antsPhase, want);
    }
    const QImage before = picture();
    doc->selection.setOn(true);
    // The press at (60, 50) is the band's anchor corner, and the move drags the other corner up
    // and left to (20, 10) with the left button still held.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(60, 50), QPointF(60, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(image(), &down);
    QMouseEvent drag(QEvent::MouseMove, QPointF(20, 10), QPointF(20, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(image(), &drag);
    EXPECT_TRUE(workArea->selectionBandShown());
    // The band shows on screen: the viewport's rendering has band pixels at its edge.
    QImage screen = workArea->scroll->viewport()->grab().toImage();
    // The screen differs from the picture at the band's corner while the picture itself stays as
    // it was.
    EXPECT_NE(screen.pixelColor(60, 50), QColor(picture().pixelColor(60, 50)));
    EXPECT_EQ(picture(), before);
    workArea->dropBand();
    EXPECT_FALSE(workArea->selectionBandShown());
    QImage after = workArea->scroll->viewport()->grab().toImage();
    EXPECT_EQ(after.pixelColor(60, 50), QColor(picture().pixelColor(60, 50)));
}

TEST_F(GuiTest, BrushOutlineKeepsClearOfTheEdges)
{
    auto moveTo = [&](int x, int y) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), QPointF(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(image(), &e);
    };
    struct Case { int x, y; bool shown; };
    const int w = image()->width(), h = image()->height();
    // The outline is hidden within 2 pixels of any edge: x = 2 hides it and x = 3 shows it, and
    // likewise w − 3 shows it and w − 2 hides it.
    for (Case c : {Case{100, 100, true}, {2, 100, false}, {3, 100, true}, {100, 2, false}, {w - 3, 100, true},
                   {w - 2, 100, false}, {100, h - 3, true}, {100, h - 2, false}}) {
        moveTo(c.x, c.y);
        EXPECT_EQ(workArea->brushShown, c.shown) << c.x << "," << c.y;
    }
    moveTo(100, 120);
    // At (100, 120) with the starting radius of 50, the outline spans from (50, 70) to (150, 170).
    EXPECT_EQ(workArea->brushRect, QRect(QPoint(50, 70), QPoint(150, 170)));
    // On the sketch page without the eraser there is no outline.
    toolsPanel->pages()->setCurrentIndex(2);
    moveTo(100, 100);
    EXPECT_FALSE(workArea->brushShown);
}

TEST_F(GuiTest, ChineseCaptionsRenderWithARealFont)
{
    // A caption drawn with a missing glyph shows as boxes: compare with a private-use character
    // that no font has.
    auto render = [](const QString& text, const QFont& font) {
        // Draws the text black on a white 64 by 24 image, so two renders can be compared pixel by
        // pixel.
        QImage img(64, 24, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(2, 18, text);
        return img;
    };
    const QFont font = toolsPanel->pages()->font();
    // The baseline for missing glyphs: two private-use characters drawn as boxes.
    const QImage tofu = render(QString(QChar(0xE000)) + QChar(0xE001), font);
    for (const QString& caption : {QStringLiteral("扭曲"), QStringLiteral("螺旋"), QStringLiteral("素描")}) {
        QImage img = render(caption, font);
        // Each caption must differ from the boxes and from an empty render, showing that real
        // glyphs were drawn.
        EXPECT_NE(img, tofu) << caption.toStdString();
        EXPECT_NE(img, render(QString(), font)) << caption.toStdString();
    }
    EXPECT_EQ(toolsPanel->pages()->tabText(0), QStringLiteral("扭曲"));
    EXPECT_EQ(toolsPanel->pages()->tabText(1), QStringLiteral("螺旋"));
    EXPECT_EQ(toolsPanel->pages()->tabText(2), QStringLiteral("素描"));
}
