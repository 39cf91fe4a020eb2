// The tools panel as the table builds it: every widget reached by what it stands for carries the
// component name of its row, the tab order is the old layout's, and every tool has a picture.
#include "gui_fixture.h"
#include "ui/glyphs.h"

#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

using namespace pf;

TEST_F(GuiTest, PanelWidgetsCarryTheirRowsNames)
{
    const auto named = [&](const char* name) { return toolsPanel->findChild<QWidget*>(QString::fromUtf8(name)); };
    const QImage blank = Glyph(QStringLiteral("no such glyph")).toImage();
    for (const ToolRow& t : AllTools()) {
        EXPECT_EQ(named(t.button.name), toolsPanel->button(t.id)) << t.cliName;
        EXPECT_EQ(toolsPanel->button(t.id)->toolTip(), QCoreApplication::translate("pf::ToolsPanel", t.button.tip)) << t.cliName;
        EXPECT_NE(Glyph(QString::fromUtf8(t.button.glyph)).toImage(), blank) << t.cliName << ": no glyph " << t.button.glyph;
    }
    for (const ParamRow& p : AllParams()) {
        EXPECT_EQ(named(p.slider), toolsPanel->slider(p.id)) << p.slider;
        EXPECT_EQ(named(p.captionLabel), toolsPanel->captionLabel(p.id)) << p.slider;
        EXPECT_EQ(p.numberLabel ? named(p.numberLabel) : nullptr, toolsPanel->numberLabel(p.id)) << p.slider;
    }
    for (const ShapeRow& s : AllShapes())
        EXPECT_EQ(named(s.name), toolsPanel->shapeButton(s.shape)) << s.name;
    for (const CommandRow& c : AllCommands())
        if (c.button) {
            EXPECT_EQ(named(c.button), toolsPanel->commandButton(c.id)) << c.button;
        }
    EXPECT_EQ(named("TabbedNotebook1"), toolsPanel->pages());
    EXPECT_EQ(named("ProgressBar1"), toolsPanel->progressBar());
}

// Every control of every page lies inside its page: none is cut off at the panel's edge.
TEST_F(GuiTest, PanelControlsFitTheirPages)
{
    toolsPanel->show();
    QCoreApplication::processEvents();
    for (int i = 0; i < toolsPanel->pages()->count(); ++i) {
        const QWidget* page = toolsPanel->pages()->widget(i);
        ASSERT_FALSE(page->rect().isEmpty());
        for (const QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(page->rect().contains(w->geometry())) << w->objectName().toStdString() << " on page " << i;
    }
}

// Tab moves through the controls in the order of the old layout, page by page.
TEST_F(GuiTest, PanelTabOrderIsTheOldLayouts)
{
    QStringList chain;
    QWidget* w = toolsPanel;
    while ((w = w->nextInFocusChain()) != toolsPanel)
        if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty() && !w->objectName().startsWith("qt_")
            && !qobject_cast<QTabBar*>(w->parentWidget()))   // not the tab bar's own parts
            chain << w->objectName();
    const QStringList want = {"TabbedNotebook1", "RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                              "SpeedButton1", "SpeedButton2", "SpeedButtonPush", "TrackBar1", "TrackBar2", "TrackBarStrength", "ButtonCaricature", "ButtonFace",
                              "SpeedButton11", "SpeedButton12", "SpeedButton3", "TrackBar3", "TrackBar4",
                              "TrackBar5", "SpeedButton4", "TrackBar7", "SpeedButton5", "SpeedButton8",
                              "SpeedButton20", "TrackBar8"};
    EXPECT_EQ(chain, want);
}

// The soft shape turns the expand and shrink buttons into the soft bulge and pinch; the push
// button chooses the soft push whatever the shape, and a shape chosen while it is pressed keeps it.
TEST_F(GuiTest, SoftShapeAndPushButtonChooseTheSoftTools)
{
    toolsPanel->pages()->setCurrentIndex(int(ToolPage::Distort));
    QRadioButton* soft = toolsPanel->shapeButton(3);
    EXPECT_EQ(soft->objectName(), "RadioButton4");
    EXPECT_EQ(soft->text(), QString::fromUtf8("柔和"));   // the tests run in Chinese
    soft->click();
    EXPECT_EQ(tools->current(), ToolId::SoftExpand);
    toolsPanel->button(ToolId::Shrink)->click();
    EXPECT_EQ(tools->current(), ToolId::SoftShrink);
    QToolButton* push = toolsPanel->button(ToolId::SoftPush);
    EXPECT_EQ(push->objectName(), "SpeedButtonPush");
    EXPECT_EQ(push->toolTip(), QString::fromUtf8("柔和推移"));
    push->click();
    EXPECT_EQ(tools->current(), ToolId::SoftPush);
    EXPECT_FALSE(toolsPanel->button(ToolId::Shrink)->isChecked());
    toolsPanel->shapeButton(0)->click();
    EXPECT_EQ(tools->current(), ToolId::SoftPush);
    toolsPanel->button(ToolId::Expand)->click();
    EXPECT_EQ(tools->current(), ToolId::Expand);
    soft->click();
    EXPECT_EQ(tools->current(), ToolId::SoftExpand);
}
