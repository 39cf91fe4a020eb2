#include "gui_fixture.h"

#include "picture/formats/formats.h"

#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryDir>

using namespace pf;

namespace {

// Whether the picture is shown whole in the work area's view.
bool ShownWhole(TWork_area* w, QSize display)
{
    const QSize view = w->scroll->maximumViewportSize();
    return display.width() <= view.width() && display.height() <= view.height();
}

}  // namespace

TEST_F(GuiTest, LargePicturesOpenFittedSmallOnesAtTheCurrentZoom)
{
    QTemporaryDir dir;
    const QString big = dir.filePath("big.png");
    QImage large = NewPicture(3000, 2000);
    large.fill(QColor(20, 120, 200));
    SavePicture(large, big, kSavePng);

    Form1->SpeedButton9Click();   // 125 %
    Form1->OpenFile(big);
    waitForJobs();
    EXPECT_LT(doc->zoomPercent(), 100.0);
    EXPECT_TRUE(ShownWhole(Work_area, image()->size()));
    EXPECT_TRUE(Form1->windowTitle().startsWith("big.png")) << Form1->windowTitle().toStdString();
    EXPECT_TRUE(Form1->windowTitle().endsWith("Pullface v5.95"));
    EXPECT_FALSE(Form1->isWindowModified());
    QImage edited = picture().copy();
    SetPixel(edited, 1, 1, clBlack);
    doc->replace(edited);
    doc->backup();
    EXPECT_TRUE(Form1->isWindowModified());   // "big.png* — Pullface v5.95"
    Form1->Undo1Click();
    EXPECT_FALSE(Form1->isWindowModified());
    const double fitted = doc->zoomPercent();

    QTest::keyClick(Form1, Qt::Key_1, Qt::ControlModifier);   // actual size
    EXPECT_EQ(doc->zoomPercent(), 100.0);
    EXPECT_EQ(Form1->Label1->text(), "100.0%");
    EXPECT_EQ(image()->size(), QSize(3000, 2000));
    QTest::keyClick(Form1, Qt::Key_0, Qt::ControlModifier);   // fit to window
    EXPECT_EQ(doc->zoomPercent(), fitted);
    // The largest zoom that fits: a tenth of a percent more would not.
    EXPECT_FALSE(ShownWhole(Work_area, DisplaySize(QSize(3000, 2000), fitted + 0.1)));

    Form1->SpeedButton9Click();
    const double zoom = doc->zoomPercent();
    Form1->OpenFile(PULLFACE_TEST_DATA "/photos/face-small.jpg");   // fits: the zoom stays
    waitForJobs();
    EXPECT_EQ(doc->zoomPercent(), zoom);
}

// Page Up, Page Down and clicks in the groove move a slider by about a tenth of its range, and the
// tick marks stand that far apart, also after a depth slider's range followed its radius.
TEST_F(GuiTest, SlidersStepByATenthOfTheirRange)
{
    for (TTrackBar* t : {Tools->TrackBar1, Tools->TrackBar2, Tools->TrackBar5, Tools->TrackBar8}) {
        const int range = t->maximum() - t->minimum();
        EXPECT_NEAR(t->pageStep(), range / 10.0, 1.0) << range;
        EXPECT_EQ(t->tickInterval(), t->pageStep());
    }
    Tools->TrackBar1->SetPosition(300);
    const int range = Tools->TrackBar2->maximum() - Tools->TrackBar2->minimum();
    EXPECT_NEAR(Tools->TrackBar2->pageStep(), range / 10.0, 1.0);
    const int before = Tools->TrackBar1->Position();
    Tools->TrackBar1->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(Tools->TrackBar1->Position(), before + Tools->TrackBar1->pageStep());
}

// Every button of the tools panel says what it does, in the panel's language.
TEST_F(GuiTest, EveryToolsPanelButtonHasATooltip)
{
    for (QAbstractButton* b : Tools->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QRadioButton*>(b) || b->parent()->inherits("QTabBar"))
            continue;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->metaObject()->className() << " " << b->text().toStdString();
    }
    EXPECT_FALSE(Tools->SpeedButton1->toolTip().isEmpty());
    EXPECT_FALSE(Tools->SpeedButton3->toolTip().isEmpty());
}
