#include "gui_fixture.h"

#include "files/formats.h"

#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace pf;

namespace {

// Whether the picture is shown whole in the work area's view.
bool ShownWhole(WorkArea* w, QSize display)
{
    const QSize view = w->scroll->maximumViewportSize();
    return display.width() <= view.width() && display.height() <= view.height();
}

}  // namespace

TEST_F(GuiTest, LargePicturesOpenFittedSmallOnesAtActualSize)
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.png");
    QImage large = NewPicture(3000, 2000);
    large.fill(QColor(20, 120, 200));
    SavePicture(large, big, kSavePng);

    viewCommands->zoomIn();   // 125 %
    fileCommands->openFile(big);
    waitForJobs();
    EXPECT_LT(doc->zoomPercent(), 100.0);
    EXPECT_TRUE(ShownWhole(workArea, image()->size()));
    EXPECT_TRUE(mainWindow->windowTitle().startsWith("big.png")) << mainWindow->windowTitle().toStdString();
    EXPECT_TRUE(mainWindow->windowTitle().endsWith("Pullface v5.95"));
    EXPECT_FALSE(mainWindow->isWindowModified());
    QImage edited = picture().copy();
    SetPixel(edited, 1, 1, clBlack);
    doc->replace(edited);
    doc->backup();
    EXPECT_TRUE(mainWindow->isWindowModified());   // "big.png* — Pullface v5.95"
    editCommands->undo();
    EXPECT_FALSE(mainWindow->isWindowModified());
    const double fitted = doc->zoomPercent();

    QTest::keyClick(mainWindow, Qt::Key_1, Qt::ControlModifier);   // actual size
    EXPECT_EQ(doc->zoomPercent(), 100.0);
    EXPECT_EQ(mainWindow->zoomLabel->text(), "100.0%");
    EXPECT_EQ(image()->size(), QSize(3000, 2000));
    QTest::keyClick(mainWindow, Qt::Key_0, Qt::ControlModifier);   // fit to window
    EXPECT_EQ(doc->zoomPercent(), fitted);
    // The largest zoom that fits: a tenth of a percent more would not.
    EXPECT_FALSE(ShownWhole(workArea, DisplaySize(QSize(3000, 2000), fitted + 0.1)));

    viewCommands->zoomIn();
    fileCommands->openFile(PULLFACE_TEST_DATA "/photos/face-small.jpg");   // fits: at 100 %, whatever the zoom before
    waitForJobs();
    EXPECT_EQ(doc->zoomPercent(), 100.0);
    EXPECT_EQ(image()->size(), QSize(320, 240));
}

// Page Up, Page Down and clicks in the groove move a slider by about a tenth of its range, and the
// tick marks stand that far apart, also after a depth slider's range followed its radius.
TEST_F(GuiTest, SlidersStepByATenthOfTheirRange)
{
    for (ParamId id : {ParamId::DistortRadius, ParamId::DistortDepth, ParamId::PenPressure, ParamId::EraserThickness}) {
        Slider* t = toolsPanel->slider(id);
        const int range = t->maximum() - t->minimum();
        EXPECT_NEAR(t->pageStep(), range / 10.0, 1.0) << range;
        EXPECT_EQ(t->tickInterval(), t->pageStep());
    }
    toolsPanel->slider(ParamId::DistortRadius)->SetPosition(300);
    Slider* depth = toolsPanel->slider(ParamId::DistortDepth);
    const int range = depth->maximum() - depth->minimum();
    EXPECT_NEAR(depth->pageStep(), range / 10.0, 1.0);
    Slider* radius = toolsPanel->slider(ParamId::DistortRadius);
    const int before = radius->Position();
    radius->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(radius->Position(), before + radius->pageStep());
}

// Every button of the tools panel says what it does, in the panel's language.
TEST_F(GuiTest, EveryToolsPanelButtonHasATooltip)
{
    for (QAbstractButton* b : toolsPanel->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QRadioButton*>(b) || b->parent()->inherits("QTabBar"))
            continue;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->metaObject()->className() << " " << b->text().toStdString();
    }
    EXPECT_FALSE(toolsPanel->button(ToolId::Expand)->toolTip().isEmpty());
    EXPECT_FALSE(toolsPanel->button(ToolId::Smear)->toolTip().isEmpty());
}
