#include "gui_fixture.h"

#include "ui/about/about.h"
#include "ui/image_size/image_size.h"

#include <QButtonGroup>
#include <QMdiArea>

using namespace pf;

TEST_F(GuiTest, StartUpWindowsAndState)
{
    EXPECT_EQ(Form1->windowTitle(), "Pullface v5.95");
    EXPECT_EQ(Work_area->windowTitle(), "Make funny photo");
    EXPECT_EQ(Tools->windowTitle(), QStringLiteral("工具"));
    EXPECT_EQ(About_us->windowTitle(), QStringLiteral("关于我们"));
    EXPECT_EQ(Image_Size->windowTitle(), QStringLiteral("图片大小"));
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Work_area->isVisible());
    EXPECT_TRUE(Tools->isVisible());
    EXPECT_FALSE(About_us->isVisible());
    EXPECT_FALSE(Image_Size->isVisible());
    EXPECT_EQ(Form1->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Form1->mdiArea->subWindowList().front(), Work_area);
    // The tools panel is a tool window of the main window, not above other programs and dialogs.
    EXPECT_TRUE(Tools->isWindow());
    EXPECT_EQ(Tools->windowType(), Qt::Tool);
    EXPECT_EQ(Tools->parentWidget(), Form1);
    ASSERT_NE(Tools->windowHandle(), nullptr);
    EXPECT_EQ(Tools->windowHandle()->transientParent(), Form1->windowHandle());   // minimised with it
    EXPECT_FALSE(Tools->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(Tools->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(Tools->geometry(), QRect(635, 107, 241, 306));
    EXPECT_EQ(Work_area->size(), QSize(615, 504));

    // The editor state after start-up.
    EXPECT_EQ(doc->zoomPercent(), 100.0);
    EXPECT_EQ(tools->current(), ToolId::Expand);
    EXPECT_EQ(tools->call({}, {}, doc->zoomPercent()).values, (std::array<int, 2>{50, 15}));
    EXPECT_EQ(Work_area->cursorRadius(), 50);
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_EQ(history().redoDepth, 0);
    EXPECT_FALSE(doc->selectMode);
    EXPECT_EQ(picture().size(), QSize(605, 469));
    EXPECT_EQ(picture().format(), PictureFormat);
    EXPECT_EQ(image()->size(), QSize(605, 469));
    EXPECT_EQ(image()->hintText(), "Click or Keep Down");
    EXPECT_EQ(doc->openedPicture, picture());
    EXPECT_EQ(history().historyRing.load(1), picture());
    EXPECT_EQ(Form1->Label1->text(), "100%");
}

TEST_F(GuiTest, MenuToolbarAndShortcuts)
{
    struct Item { QAction* a; const char* text; bool enabled; };
    for (const Item& i : {Item{Form1->Open1, "打开", true}, {Form1->Save1, "保存", true}, {Form1->Exit1, "退出", true},
                          {Form1->ImageSize1, "图片大小", true}, {Form1->Undo1, "撤销", false},
                          {Form1->Redo1, "重做", false}, {Form1->Renew, "恢复", true}, {Form1->ShowTools1, "工具面板", true},
                          {Form1->Online1, "在线", true},
                          {Form1->Help2, "F.A.Q.", true}, {Form1->About1, "关于", true}}) {
        EXPECT_EQ(i.a->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(i.text));   // the caption, then the key
        EXPECT_EQ(i.a->isEnabled(), i.enabled) << i.text;
    }
    // At start only what can act is enabled: nothing to undo, redo or crop yet.
    for (QAbstractButton* b : Form1->toolbarGroup->buttons())
        EXPECT_EQ(b->isEnabled(), b != Form1->SpeedButton5 && b != Form1->SpeedButton10 && b != Form1->SpeedButton11)
            << b->toolTip().toStdString();
    // Commands don't stay drawn pressed; only select, a mode, does while it is on.
    for (QAbstractButton* b : {Form1->SpeedButton6, Form1->SpeedButton8, Form1->SpeedButton9, Form1->ButtonFit}) {
        b->click();
        EXPECT_FALSE(b->isChecked()) << b->toolTip().toStdString();
    }
    Form1->SpeedButton2->click();
    EXPECT_TRUE(Form1->SpeedButton2->isChecked());
    // The menus show their commands' keys.
    EXPECT_TRUE(Form1->Open1->text().endsWith("\tCtrl+O")) << Form1->Open1->text().toStdString();
    EXPECT_TRUE(Form1->ZoomFit1->text().endsWith("\tCtrl+0"));

    const std::pair<int, QKeySequence> keys[] = {
        {1, QKeySequence("Ctrl+O")}, {2, QKeySequence("Ctrl+S")}, {3, QKeySequence("Ctrl+Q")},
        {4, QKeySequence("Ctrl+Z")}, {5, QKeySequence("Ctrl+Y")}, {6, QKeySequence("Ctrl+C")},
        {7, QKeySequence("Ctrl+-")}, {8, QKeySequence("Ctrl+=")}, {9, QKeySequence("Ctrl+V")},
        {10, QKeySequence("Ctrl+E")}, {11, QKeySequence("Ctrl+P")}, {12, QKeySequence("Ctrl+R")},
        {13, QKeySequence("Ctrl+M")}, {14, QKeySequence("F1")}, {15, QKeySequence("Ctrl+L")}};
    for (auto [n, seq] : keys) {
        EXPECT_EQ(Form1->action(n)->shortcut(), seq) << n;
        EXPECT_EQ(Form1->action(n)->isEnabled(), n != 6) << n;
    }
    EXPECT_EQ(Form1->ShowTools1->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(Form1->ShowTools1->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(GuiTest, ShortcutsWorkWhileTheirControlsAreDisabled)
{
    const QImage sample = picture();
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);   // nothing to undo: nothing changes
    QTest::keyClick(Form1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_FALSE(Form1->SpeedButton5->isEnabled());

    QImage changed = sample.copy();
    SetPixel(changed, 0, 0, clWhite);
    doc->replace(changed);
    doc->backup();
    Form1->SetUndoEnabled(false);   // the key is bound to the handler, not to the control
    QTest::keyClick(Form1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_TRUE(Form1->Redo1->isEnabled());
    QTest::keyClick(Form1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picture(), changed);
    // Zoom keys reach their handlers too.
    QTest::keyClick(Form1, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 80.0);
    QTest::keyClick(Form1, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 100.0);
}

TEST_F(GuiTest, HistoryControlsFollowTheDepths)
{
    const QImage sample = picture();
    auto change = [&](int n) {
        QImage p = picture().copy();
        SetPixel(p, 1, 1, RGBColor(n, 0, 0));
        doc->replace(p);
        doc->backup();
    };
    change(1);
    EXPECT_TRUE(Form1->SpeedButton5->isEnabled());
    EXPECT_TRUE(Form1->Undo1->isEnabled());
    EXPECT_FALSE(Form1->Redo1->isEnabled());
    Form1->Undo1Click();
    EXPECT_EQ(picture(), sample);
    EXPECT_FALSE(Form1->SpeedButton5->isEnabled());
    EXPECT_FALSE(Form1->Undo1->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton10->isEnabled());
    EXPECT_TRUE(Form1->Redo1->isEnabled());
    Form1->Redo1Click();
    EXPECT_EQ(GetRValue(GetPixel(picture(), 1, 1)), 1);
    EXPECT_FALSE(Form1->SpeedButton10->isEnabled());
    EXPECT_FALSE(Form1->Redo1->isEnabled());
    EXPECT_TRUE(Form1->SpeedButton5->isEnabled());

    // Restore right after changes: the sample is back, at the current zoom, history cleared.
    change(2);
    Form1->SpeedButton8Click();
    Form1->RenewClick();
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(image()->size(), QSize(484, 375));
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_EQ(history().redoDepth, 0);
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_FALSE(Form1->Undo1->isEnabled());
    EXPECT_FALSE(Form1->Redo1->isEnabled());
}

TEST_F(GuiTest, ExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    QObject target;
    struct Throwing : QObject {
        bool event(QEvent*) override { throw std::runtime_error("disk full"); }
    } thrower;
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &e);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains("disk full"));
    EXPECT_EQ(doc->zoomPercent(), 100.0);
}

TEST_F(GuiTest, ClosingTheWorkAreaMinimisesIt)
{
    const QImage before = picture();
    Work_area->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Work_area->isMinimized());
    EXPECT_EQ(picture(), before);
}

TEST_F(GuiTest, ClosingTheToolsPanelHidesItAndTheEditMenuBringsItBack)
{
    Tools->TabbedNotebook1->setCurrentIndex(1);
    const QRect where = Tools->geometry();
    EXPECT_TRUE(Tools->close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Tools->isVisible());
    EXPECT_TRUE(Form1->isVisible());   // the program goes on
    // By the shortcut and by the menu entry.
    Form1->activateWindow();   // as the window manager does when the panel goes
    QCoreApplication::processEvents();
    QTest::keyClick(Form1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Tools->isVisible());
    EXPECT_EQ(Tools->geometry(), where);
    EXPECT_EQ(Tools->TabbedNotebook1->currentIndex(), 1);   // as it was left
    EXPECT_EQ(tools->current(), ToolId::TwistRight);
    Tools->close();
    Form1->ShowTools1->trigger();
    EXPECT_TRUE(Tools->isVisible());
    Form1->ShowTools1->trigger();   // already shown: stays so
    EXPECT_TRUE(Tools->isVisible());
}

