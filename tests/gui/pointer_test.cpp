/*
 * Drives the work area with synthetic mouse, wheel, enter and leave events and checks what each
 * button, tool page and shape does to the picture, the undo history, the scroll bars, the zoom and
 * the selection band. The fixture hooks the document's pictureChanged signal, so every picture
 * change is logged with the current tool and the work area's recorded click point. Tests count
 * that log to know how many warps happened and where they landed. All mouse events go to the
 * picture widget, so positions are in its coordinates, while the logged points are in picture
 * pixels.
 */
#include "gui_fixture.h"

#include <QMouseEvent>
#include <QScrollArea>
#include "warps/warps.h"
#include <QRadioButton>
#include <optional>
#include <QScrollBar>
#include <QWheelEvent>

using namespace pf;

namespace {


// Only picture changes fill `warps`, so a test that clears it before pressing counts just the
// changes its own events caused.
class Pointer : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Every change of the picture, with the tool and the point the button went down at.
        QObject::connect(doc, &Document::pictureChanged, doc, [this](const QRect&) {
            // The logged point is the click point kept by the work area; the signal's rectangle is
            // ignored.
            warps.push_back({tools->current(), workArea->pointer.clickX, workArea->pointer.clickY});
        });
    }
    // A press reports its button both as the one that changed and as the only one held.
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Mouse(image(), QEvent::MouseButtonPress, b, b, p); }
    // On release the changed button is given, but no button is still held.
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { Mouse(image(), QEvent::MouseButtonRelease, b, Qt::NoButton, p); }
    // A move changes no button; `held` says which buttons are down during it, NoButton for a plain
    // hover.
    void move(QPoint p, Qt::MouseButtons held) { Mouse(image(), QEvent::MouseMove, Qt::NoButton, held, p); }

    // One logged picture change: the tool active then and the click point in picture pixels.
    struct Warp { ToolId tool; int x, y; };
    std::vector<Warp> warps;
};

}  // namespace

TEST_F(Pointer, ClickIsOneWarpAndOneHistoryStep)
{
    doc->setZoomPercent(80);   // control (101, 50) -> picture (126.25 -> 126, 62.5 -> 62)
    press({101, 50});
    // A press with a warp tool starts the held-button repeat timer, first interval 1000 ms, and
    // the release stops it.
    EXPECT_TRUE(workArea->repeatTimer.isActive());
    EXPECT_EQ(workArea->repeatTimer.interval(), 1000);
    release({101, 50});
    EXPECT_FALSE(workArea->repeatTimer.isActive());
    // Press and release give exactly one warp, with the Expand tool (no step here picks another)
    // at the click point divided by the zoom: 101 / 0.8 = 126.25 and 50 / 0.8 = 62.5, both
    // truncated.
    ASSERT_EQ(warps.size(), 1u);
    EXPECT_EQ(warps[0].tool, ToolId::Expand);
    EXPECT_EQ(warps[0].x, 126);
    EXPECT_EQ(warps[0].y, 62);
    EXPECT_EQ(history().undoDepth, 1);
    // downX keeps the control coordinate, unlike clickX, which is in picture pixels.
    EXPECT_EQ(workArea->pointer.downX, 101);
    EXPECT_FALSE(workArea->pointer.buttonHeld);
}

TEST_F(Pointer, HoldingRepeatsAndReleasingOutsideSkipsTheClick)
{
    struct Case { QPoint releaseAt; size_t warps; };
    // Releasing on the picture adds the click warp to the two repeated ones, three in all;
    // releasing at (-10, 700), off the picture, skips it and leaves two.
    for (Case c : {Case{{50, 60}, 3u}, Case{{-10, 700}, 2u}}) {
        warps.clear();
        // Read per case, since the loop never resets the history.
        const int depth = history().undoDepth;
        press({50, 60});
        // Two ticks of the held-button timer (about 2.5 s of holding).
        workArea->repeatWarp();
        workArea->repeatWarp();
        release(c.releaseAt);
        EXPECT_EQ(warps.size(), c.warps);
        EXPECT_EQ(history().undoDepth, depth + 1);   // one history step for the whole press
    }
}

TEST_F(Pointer, DispatchFollowsTheShapeAndThePage)
{
    struct Case { QRadioButton* shape; int page; std::optional<ToolId> want; bool backup; };
    // Page 0 with shape button 1 or 2 picks the vertical or horizontal expand, page 1 picks the
    // twist, and page 2 gives neither a warp nor a history step. A nullptr shape leaves the shape
    // buttons as the previous case left them.
    for (Case c : {Case{toolsPanel->shapeButton(1), 0, ToolId::VExpand, true},
                   Case{toolsPanel->shapeButton(2), 0, ToolId::HExpand, true},
                   Case{nullptr, 1, ToolId::TwistRight, true}, Case{nullptr, 2, std::nullopt, false}}) {
        toolsPanel->pages()->setCurrentIndex(c.page);
        if (c.shape)
            c.shape->click();
        // Cleared after the page and shape are chosen, so only the press and release below are
        // counted.
        warps.clear();
        const int depth = history().undoDepth;
        press({20, 20});
        release({20, 20});
        if (c.want) {
            ASSERT_EQ(warps.size(), 1u);
            EXPECT_EQ(warps[0].tool, *c.want);
        } else {
            EXPECT_TRUE(warps.empty());
        }
        // The streamed page number names the failing case.
        EXPECT_EQ(history().undoDepth, depth + (c.backup ? 1 : 0)) << c.page;
    }
}

TEST_F(Pointer, SmearStartsNoTimerAndStillAddsAStep)
{
    toolsPanel->pages()->setCurrentIndex(1);
    toolsPanel->button(ToolId::Smear)->click();
    press({30, 30});
    // Smear is dragged, not held: its press starts no repeat timer.
    EXPECT_FALSE(workArea->repeatTimer.isActive());
    release({30, 30});
    EXPECT_EQ(picture(), history().historyRing.load(1));   // a stroke of no length changes nothing
    // Even without a change of pixels, the press and release add one history step.
    EXPECT_EQ(history().undoDepth, 1);
}

TEST_F(Pointer, RightDragPansAndLeavesThePictureAlone)
{
    for (int i = 0; i < 4; ++i)
        viewCommands->zoomIn();   // 244 %: the picture is larger than the window
    // Lets the zoom's layout and scroll-range updates run before the scroll bars are read.
    QCoreApplication::processEvents();
    auto* h = workArea->HorzScrollBar();
    auto* v = workArea->VertScrollBar();
    // Both ranges must exceed 100, or the values set below would be clamped.
    ASSERT_GT(h->maximum(), 100);
    ASSERT_GT(v->maximum(), 100);
    h->setValue(100);
    v->setValue(100);
    const QImage before = picture();
    // A right press marks the button held but starts no repeat timer: it pans instead of warping.
    Mouse(image(), QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {400, 300});
    EXPECT_TRUE(workArea->pointer.buttonHeld);
    EXPECT_FALSE(workArea->repeatTimer.isActive());
    move({350, 260}, Qt::RightButton);
    // Moving the pointer by (-50, -40) moves the scroll bars by (+50, +40), from 100 to 150 and
    // 140.
    EXPECT_EQ(h->value(), 150);
    EXPECT_EQ(v->value(), 140);
    Mouse(image(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {350, 260});
    EXPECT_TRUE(warps.empty());
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_FALSE(workArea->pointer.buttonHeld);
}

TEST_F(Pointer, MiddleButtonOnlyRecordsThePoint)
{
    // The middle button stores the press point as clickX and clickY; at the starting zoom of 100 %
    // these equal the control coordinates.
    Mouse(image(), QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {40, 44});
    EXPECT_EQ(workArea->pointer.clickX, 40);
    EXPECT_EQ(workArea->pointer.clickY, 44);
    EXPECT_TRUE(workArea->pointer.buttonHeld);
    EXPECT_FALSE(workArea->repeatTimer.isActive());
    Mouse(image(), QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {40, 44});
    EXPECT_TRUE(warps.empty());
    EXPECT_EQ(history().undoDepth, 0);
}

TEST_F(Pointer, WheelOverThePictureZoomsOneStepPerNotch)
{
    // Sends a vertical wheel turn of `delta` eighths of a degree at widget point (10, 10); 120 is
    // one notch.
    auto wheel = [](QWidget* w, int delta) {
        QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    };
    QEvent enter(QEvent::Enter);
    QEnterEvent enterEvent(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // The Enter event marks the pointer as inside the picture, which the wheel zoom depends on.
    QCoreApplication::sendEvent(image(), &enterEvent);
    ASSERT_TRUE(workArea->pointer.mouseInside);
    wheel(toolsPanel, 120);   // away from the user, whichever window gets it: zoom out
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 80.0);
    EXPECT_EQ(mainWindow->zoomLabel->text(), "80.0%");
    wheel(image(), -120);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 100.0);
    // At 100 % the picture widget has the picture's own size.
    EXPECT_EQ(image()->size(), QSize(605, 469));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(image(), &leave);
    EXPECT_FALSE(workArea->pointer.mouseInside);
    wheel(toolsPanel, 120);   // not over the picture, not on the work area: no zoom
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 100.0);
}

TEST_F(Pointer, SelectionBoundsFromTheDrag)
{
    struct Case { double zoom; int left, top, right, bottom; };
    // The expected bounds are the drag corners divided by the zoom and moved one pixel inward: at
    // 200 %, (10, 20)-(110, 70) gives 5+1, 10+1, 55-1 and 35-1.
    for (Case c : {Case{100, 11, 21, 109, 69}, Case{200, 6, 11, 54, 34}}) {
        doc->setZoomPercent(c.zoom);
        doc->selection.setOn(true);
        press({10, 20});
        // Crop stays disabled while the band is being drawn.
        EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
        EXPECT_TRUE(workArea->confinement.active());   // the pointer stays on the picture
        EXPECT_EQ(workArea->confinement.area().size(), image()->size());
        move({110, 70}, Qt::LeftButton);
        release({110, 70});
        EXPECT_FALSE(workArea->confinement.active());
        EXPECT_EQ(doc->selection.left(), c.left);
        EXPECT_EQ(doc->selection.top(), c.top);
        EXPECT_EQ(doc->selection.right(), c.right);
        EXPECT_EQ(doc->selection.bottom(), c.bottom);
        EXPECT_TRUE(mainWindow->button(Command::Crop)->isEnabled());
        EXPECT_TRUE(mainWindow->shortcut(Command::Copy)->isEnabled());
        // Drawing a selection adds neither a history step nor a warp.
        EXPECT_EQ(history().undoDepth, 0);
        EXPECT_TRUE(warps.empty());
    }
    // Dragged back to its anchor: a one-point band leaves crop and copy disabled.
    press({10, 20});
    move({30, 30}, Qt::LeftButton);
    move({10, 20}, Qt::LeftButton);
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    release({10, 20});
}

TEST_F(Pointer, UserScrollDropsTheBandProgramScrollKeepsIt)
{
    for (int i = 0; i < 3; ++i)
        viewCommands->zoomIn();
    QCoreApplication::processEvents();
    doc->selection.setOn(true);
    press({10, 20});
    move({60, 70}, Qt::LeftButton);
    release({60, 70});
    const int right = 60 + image()->x();   // the band is kept in the view's coordinates
    ASSERT_TRUE(mainWindow->button(Command::Crop)->isEnabled());
    workArea->HorzScrollBar()->setValue(30);   // the program scrolls: nothing happens
    EXPECT_EQ(workArea->band.Right, right);
    EXPECT_TRUE(mainWindow->button(Command::Crop)->isEnabled());
    workArea->HorzScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);   // the user scrolls
    // The user's scroll empties the band.
    EXPECT_EQ(workArea->band.Left, 0);
    EXPECT_EQ(workArea->band.Right, 0);
    EXPECT_FALSE(mainWindow->button(Command::Crop)->isEnabled());
    EXPECT_FALSE(mainWindow->shortcut(Command::Copy)->isEnabled());
}

// The wheel keeps the picture point under the pointer in place; the zoom keys keep the middle of
// the view.
TEST_F(Pointer, ZoomKeepsThePointUnderThePointerOrTheMiddleOfTheView)
{
    for (int i = 0; i < 4; ++i)
        viewCommands->zoomIn();   // 244 %: the picture is larger than the view
    QCoreApplication::processEvents();
    // View points are taken in the scroll area's viewport, which stays put while the picture
    // widget moves under it.
    QWidget* view = workArea->scroll->viewport();
    auto pictureAt = [&](QPoint v) {   // the picture point (in picture pixels) at a view point
        const QPoint c = image()->mapFrom(view, v);
        // Divides the point in the picture widget by the zoom fraction to get picture pixels.
        return QPointF(c.x() * 100.0 / doc->zoomPercent(), c.y() * 100.0 / doc->zoomPercent());
    };
    const QPoint centre = view->rect().center();
    const QPointF middle = pictureAt(centre);
    viewCommands->zoomIn();
    QCoreApplication::processEvents();
    // After a key zoom the same picture point, within a pixel, is still at the view's centre.
    EXPECT_NEAR(pictureAt(centre).x(), middle.x(), 1.0);
    EXPECT_NEAR(pictureAt(centre).y(), middle.y(), 1.0);

    const QPoint at(150, 120);
    const QPointF under = pictureAt(at);
    // The local position is in the picture widget and the global one comes from the view point;
    // -120 is one notch toward the user, which zooms in.
    QWheelEvent wheel(QPointF(image()->mapFrom(view, at)), QPointF(view->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Set directly, since this test sends no Enter event.
    workArea->pointer.mouseInside = true;
    QCoreApplication::sendEvent(image(), &wheel);
    QCoreApplication::processEvents();
    EXPECT_NEAR(doc->zoomPercent(), 381.5, 0.1);
    // The picture point under (150, 120) stays there within a pixel.
    EXPECT_NEAR(pictureAt(at).x(), under.x(), 1.0);
    EXPECT_NEAR(pictureAt(at).y(), under.y(), 1.0);
}

TEST_F(Pointer, BrushCircleGoesWhenThePointerLeavesOnZoomAndOnANewPicture)
{
    // A hover shows the brush circle; each later hover shows it again, so every check sees it
    // hidden by the step just before.
    move({100, 100}, Qt::NoButton);
    EXPECT_TRUE(workArea->brushShown);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(image(), &leave);
    EXPECT_FALSE(workArea->brushShown);
    move({100, 100}, Qt::NoButton);
    viewCommands->zoomOut();
    EXPECT_FALSE(workArea->brushShown);
    move({100, 100}, Qt::NoButton);
    doc->startOver(picture().copy(0, 0, 300, 200));   // a new picture of another size (crop, paste)
    EXPECT_FALSE(workArea->brushShown);
    move({100, 100}, Qt::NoButton);
    editCommands->undo();
    EXPECT_FALSE(workArea->brushShown);
}

// While a drag tool is dragged the picture shows the stroke so far without taking it; the
// release gives exactly the tool's stroke from the press to the release point.
TEST_F(Pointer, LiveStrokeShowsTheStrokeAndTheReleaseAppliesIt)
{
    const QImage sample = picture();
    WarpProgress none;
    QImage smeared = sample.copy();
    // Both references go from (200, 150) to (240, 170), the same points the drag uses; at 100 %
    // these are picture pixels too.
    ApplySmear(sample, smeared, QPoint(0, 0), 200, 150, 240, 170, 100, none);
    QImage pushed = sample.copy();
    ApplySoftPush(sample, pushed, QPoint(0, 0), 200, 150, 240, 170, 50, none);
    // Away from the stroke's line, the screen shows the stroke's result.
    const struct {
        ToolId tool;
        QImage want;
        QPoint probe;
    } cases[] = {{ToolId::Smear, smeared, {160, 200}}, {ToolId::SoftPush, pushed, {185, 175}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Tool(c.tool).cliName);
        // Each case restarts from sample, so the first case's stroke does not feed the second.
        doc->replace(sample);
        const int depth = history().undoDepth;
        toolsPanel->pages()->setCurrentIndex(int(Tool(c.tool).page));
        toolsPanel->button(c.tool)->click();
        ASSERT_EQ(tools->current(), c.tool);
        press({200, 150});
        move({220, 160}, Qt::LeftButton);
        move({240, 170}, Qt::LeftButton);
        EXPECT_EQ(picture(), sample);   // shown only
        // grab() renders the widget as it is shown on screen; RGB888 drops alpha, so pixels
        // compare by colour alone.
        const QImage shown = image()->grab().toImage().convertToFormat(QImage::Format_RGB888);
        EXPECT_EQ(QColor(shown.pixel(c.probe)).rgb(), QColor(c.want.pixel(c.probe)).rgb());
        // The probe must differ from sample, or the previous check would pass without any live
        // stroke.
        EXPECT_NE(QColor(shown.pixel(c.probe)).rgb(), QColor(sample.pixel(c.probe)).rgb());
        release({240, 170});
        // The applied result equals the reference pixel for pixel: the move through (220, 160)
        // adds nothing of its own.
        EXPECT_EQ(picture(), c.want);
        EXPECT_EQ(history().undoDepth, depth + 1);
    }
}
