/*
 * Drives the work area with mouse events sent straight to the image widget, and checks each click
 * or drag tool against its pure warp or smear function run on a copy of the same starting picture.
 * The press, move and release events are built by hand and delivered with sendEvent, and the test
 * reads the picture right afterwards. At 125 % zoom, the expected call uses picture coordinates
 * and slider values scaled down by 1.25: radius 50 becomes 40, depth 15 becomes 12, and spiral
 * 100/10 becomes 80/8.
 */
#include "gui_fixture.h"

#include "warps/warps.h"

#include <QMouseEvent>
#include <map>
#include <tuple>

using namespace pf;

namespace {

void Click(QWidget* w, QPoint pos)
{
    // The press names the left button both as its cause and as held; the release names it as its
    // cause with no button still held, as a real click would.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
}

// Counts the progress protocol: steps, and where the position was set.
struct Counting : WarpProgress {
    int steps = 0;
    void step() override { ++steps; }
};

}  // namespace

TEST_F(GuiTest, ClickOnTheDistortPageWarpsAsThePureFunctionDoes)
{
    const QImage sample = picture();
    Click(image(), {200, 150});
    QImage want = sample.copy();
    Counting progress;
    // At 100 % the control point (200, 150) is the picture point, and 50 and 15 are the default
    // distort radius and depth; want starts as a copy because the function writes into it from
    // sample.
    ApplyWarp(WarpKind::SphericalExpand, sample, want, QPoint(0, 0), 200, 150, 50, 15, progress);
    EXPECT_EQ(picture(), want);
    EXPECT_NE(picture(), sample);
    EXPECT_EQ(toolsPanel->progressBar()->value(), 0);
    // One click is one undo step, which the Ctrl+Z below takes back to the sample.
    EXPECT_EQ(history().undoDepth, 1);
    QTest::keyClick(mainWindow, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
}

TEST_F(GuiTest, EveryToolMatchesItsPureFunctionAtZoom)
{
    viewCommands->zoomIn();   // 125 %: control (250, 200) is picture (200, 160)
    const QImage sample = picture();
    // What each click tool must do, at the default sliders (distort 50/15, spiral 100/10) at 125 %.
    const std::map<ToolId, std::tuple<WarpKind, int, int>> want = {
        {ToolId::Expand, {WarpKind::SphericalExpand, 40, 12}},
        {ToolId::Shrink, {WarpKind::SphericalShrink, 40, 12}},
        {ToolId::VExpand, {WarpKind::VerticalExpand, 40, 12}},
        {ToolId::VShrink, {WarpKind::VerticalShrink, 40, 12}},
        {ToolId::HExpand, {WarpKind::HorizontalExpand, 40, 12}},
        {ToolId::HShrink, {WarpKind::HorizontalShrink, 40, 12}},
        {ToolId::TwistRight, {WarpKind::TwistRight, 80, 8}},
        {ToolId::TwistLeft, {WarpKind::TwistLeft, 80, 8}},
        {ToolId::SoftExpand, {WarpKind::SoftExpand, 40, 12}},
        {ToolId::SoftShrink, {WarpKind::SoftShrink, 40, 12}},
    };
    // A click tool missing from want stops the test at the ASSERT inside the loop, and an entry of
    // want that no click tool reaches leaves tried short of want.size().
    int tried = 0;
    for (const ToolRow& t : AllTools()) {
        if (t.pointer != PointerProtocol::Click)
            continue;
        ++tried;
        // Each tool starts from the sample again, so no tool's result includes an earlier tool's
        // warp.
        doc->replace(sample);
        toolsPanel->pages()->setCurrentIndex(int(t.page));
        toolsPanel->button(t.id)->click();
        // Distort-page tools also take their shape from a separate button, which is clicked after
        // the tool's own.
        if (t.page == ToolPage::Distort)
            toolsPanel->shapeButton(t.shape)->click();
        Click(image(), {250, 200});
        ASSERT_TRUE(want.count(t.id)) << t.cliName;
        const auto [kind, r, d] = want.at(t.id);
        QImage expected = sample.copy();
        Counting progress;
        ApplyWarp(kind, sample, expected, QPoint(0, 0), 200, 160, r, d, progress);
        EXPECT_EQ(picture(), expected) << t.cliName;
    }
    EXPECT_EQ(tried, int(want.size()));
}

TEST_F(GuiTest, SmearDragMatchesThePureFunction)
{
    const QImage sample = picture();
    toolsPanel->pages()->setCurrentIndex(1);
    toolsPanel->button(ToolId::Smear)->click();
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(image(), &down);
    // The move carries no event button but the left one held, which is how a drag reports itself
    // between press and release.
    QMouseEvent move(QEvent::MouseMove, QPointF(240, 170), QPointF(240, 170), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(image(), &move);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(240, 170), QPointF(240, 170), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(image(), &up);
    QImage want = sample.copy();
    Counting progress;
    ApplySmear(sample, want, QPoint(0, 0), 200, 150, 240, 170, 100, progress);
    EXPECT_EQ(picture(), want);
    EXPECT_NE(picture(), sample);
    // The whole press, move and release is one undo step, not one per event.
    EXPECT_EQ(history().undoDepth, 1);
    EXPECT_EQ(workArea->cursorRadius(), 100);
}
