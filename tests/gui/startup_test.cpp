#include "gui_fixture.h"

#include "ui/about/about.h"
#include "ui/image_size/picture_size_dialog.h"

#include <QButtonGroup>
#include <QMdiArea>

using namespace pf;

TEST_F(GuiTest, StartUpWindowsAndState)
{
    EXPECT_EQ(mainWindow->windowTitle(), "Pullface v5.95");
    EXPECT_EQ(workArea->windowTitle(), "Make funny photo");
    EXPECT_EQ(toolsPanel->windowTitle(), QStringLiteral("工具"));
    EXPECT_EQ(aboutBox->windowTitle(), QStringLiteral("关于我们"));
    EXPECT_EQ(sizeDialog->windowTitle(), QStringLiteral("图片大小"));
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_TRUE(workArea->isVisible());
    EXPECT_TRUE(toolsPanel->isVisible());
    EXPECT_FALSE(aboutBox->isVisible());
    EXPECT_FALSE(sizeDialog->isVisible());
    EXPECT_EQ(mainWindow->mdiArea->subWindowList().size(), 1);
    EXPECT_EQ(mainWindow->mdiArea->subWindowList().front(), workArea);
    // The tools panel is a tool window of the main window, not above other programs and dialogs.
    EXPECT_TRUE(toolsPanel->isWindow());
    EXPECT_EQ(toolsPanel->windowType(), Qt::Tool);
    EXPECT_EQ(toolsPanel->parentWidget(), mainWindow);
    ASSERT_NE(toolsPanel->windowHandle(), nullptr);
    EXPECT_EQ(toolsPanel->windowHandle()->transientParent(), mainWindow->windowHandle());   // minimised with it
    EXPECT_FALSE(toolsPanel->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(toolsPanel->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(toolsPanel->geometry(), QRect(635, 107, 241, 306));
    EXPECT_EQ(workArea->size(), QSize(615, 504));

    // The editor state after start-up.
    EXPECT_EQ(doc->zoomPercent(), 100.0);
    EXPECT_EQ(tools->current(), ToolId::Expand);
    EXPECT_EQ(tools->call({}, {}, doc->zoomPercent()).values, (std::array<int, 2>{50, 15}));
    EXPECT_EQ(workArea->cursorRadius(), 50);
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
    EXPECT_EQ(mainWindow->Label1->text(), "100%");
}

TEST_F(GuiTest, MenuToolbarAndShortcuts)
{
    struct Item { QAction* a; const char* text; bool enabled; };
    for (const Item& i : {Item{mainWindow->Open1, "打开", true}, {mainWindow->Save1, "保存", true}, {mainWindow->Exit1, "退出", true},
                          {mainWindow->ImageSize1, "图片大小", true}, {mainWindow->Undo1, "撤销", false},
                          {mainWindow->Redo1, "重做", false}, {mainWindow->Renew, "恢复", true}, {mainWindow->ShowTools1, "工具面板", true},
                          {mainWindow->Online1, "在线", true},
                          {mainWindow->Help2, "F.A.Q.", true}, {mainWindow->About1, "关于", true}}) {
        EXPECT_EQ(i.a->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(i.text));   // the caption, then the key
        EXPECT_EQ(i.a->isEnabled(), i.enabled) << i.text;
    }
    // At start only what can act is enabled: nothing to undo, redo or crop yet.
    for (QAbstractButton* b : mainWindow->toolbarGroup->buttons())
        EXPECT_EQ(b->isEnabled(), b != mainWindow->SpeedButton5 && b != mainWindow->SpeedButton10 && b != mainWindow->SpeedButton11)
            << b->toolTip().toStdString();
    // Commands don't stay drawn pressed; only select, a mode, does while it is on.
    for (QAbstractButton* b : {mainWindow->SpeedButton6, mainWindow->SpeedButton8, mainWindow->SpeedButton9, mainWindow->ButtonFit}) {
        b->click();
        EXPECT_FALSE(b->isChecked()) << b->toolTip().toStdString();
    }
    mainWindow->SpeedButton2->click();
    EXPECT_TRUE(mainWindow->SpeedButton2->isChecked());
    // The menus show their commands' keys.
    EXPECT_TRUE(mainWindow->Open1->text().endsWith("\tCtrl+O")) << mainWindow->Open1->text().toStdString();
    EXPECT_TRUE(mainWindow->ZoomFit1->text().endsWith("\tCtrl+0"));

    const std::pair<int, QKeySequence> keys[] = {
        {1, QKeySequence("Ctrl+O")}, {2, QKeySequence("Ctrl+S")}, {3, QKeySequence("Ctrl+Q")},
        {4, QKeySequence("Ctrl+Z")}, {5, QKeySequence("Ctrl+Y")}, {6, QKeySequence("Ctrl+C")},
        {7, QKeySequence("Ctrl+-")}, {8, QKeySequence("Ctrl+=")}, {9, QKeySequence("Ctrl+V")},
        {10, QKeySequence("Ctrl+E")}, {11, QKeySequence("Ctrl+P")}, {12, QKeySequence("Ctrl+R")},
        {13, QKeySequence("Ctrl+M")}, {14, QKeySequence("F1")}, {15, QKeySequence("Ctrl+L")}};
    for (auto [n, seq] : keys) {
        EXPECT_EQ(mainWindow->action(n)->shortcut(), seq) << n;
        EXPECT_EQ(mainWindow->action(n)->isEnabled(), n != 6) << n;
    }
    EXPECT_EQ(mainWindow->ShowTools1->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(mainWindow->ShowTools1->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(GuiTest, ShortcutsWorkWhileTheirControlsAreDisabled)
{
    const QImage sample = picture();
    QTest::keyClick(mainWindow, Qt::Key_Z, Qt::ControlModifier);   // nothing to undo: nothing changes
    QTest::keyClick(mainWindow, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_FALSE(mainWindow->SpeedButton5->isEnabled());

    QImage changed = sample.copy();
    SetPixel(changed, 0, 0, clWhite);
    doc->replace(changed);
    doc->backup();
    mainWindow->SetUndoEnabled(false);   // the key is bound to the handler, not to the control
    QTest::keyClick(mainWindow, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_TRUE(mainWindow->Redo1->isEnabled());
    QTest::keyClick(mainWindow, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picture(), changed);
    // Zoom keys reach their handlers too.
    QTest::keyClick(mainWindow, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 80.0);
    QTest::keyClick(mainWindow, Qt::Key_Equal, Qt::ControlModifier);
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
    EXPECT_TRUE(mainWindow->SpeedButton5->isEnabled());
    EXPECT_TRUE(mainWindow->Undo1->isEnabled());
    EXPECT_FALSE(mainWindow->Redo1->isEnabled());
    mainWindow->Undo1Click();
    EXPECT_EQ(picture(), sample);
    EXPECT_FALSE(mainWindow->SpeedButton5->isEnabled());
    EXPECT_FALSE(mainWindow->Undo1->isEnabled());
    EXPECT_TRUE(mainWindow->SpeedButton10->isEnabled());
    EXPECT_TRUE(mainWindow->Redo1->isEnabled());
    mainWindow->Redo1Click();
    EXPECT_EQ(GetRValue(GetPixel(picture(), 1, 1)), 1);
    EXPECT_FALSE(mainWindow->SpeedButton10->isEnabled());
    EXPECT_FALSE(mainWindow->Redo1->isEnabled());
    EXPECT_TRUE(mainWindow->SpeedButton5->isEnabled());

    // Restore right after changes: the sample is back, at the current zoom, history cleared.
    change(2);
    mainWindow->SpeedButton8Click();
    mainWindow->RenewClick();
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(image()->size(), QSize(484, 375));
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_EQ(history().redoDepth, 0);
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_FALSE(mainWindow->Undo1->isEnabled());
    EXPECT_FALSE(mainWindow->Redo1->isEnabled());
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
    workArea->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(workArea->isMinimized());
    EXPECT_EQ(picture(), before);
}

TEST_F(GuiTest, ClosingTheToolsPanelHidesItAndTheEditMenuBringsItBack)
{
    toolsPanel->pages()->setCurrentIndex(1);
    const QRect where = toolsPanel->geometry();
    EXPECT_TRUE(toolsPanel->close());
    QCoreApplication::processEvents();
    EXPECT_FALSE(toolsPanel->isVisible());
    EXPECT_TRUE(mainWindow->isVisible());   // the program goes on
    // By the shortcut and by the menu entry.
    mainWindow->activateWindow();   // as the window manager does when the panel goes
    QCoreApplication::processEvents();
    QTest::keyClick(mainWindow, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(toolsPanel->isVisible());
    EXPECT_EQ(toolsPanel->geometry(), where);
    EXPECT_EQ(toolsPanel->pages()->currentIndex(), 1);   // as it was left
    EXPECT_EQ(tools->current(), ToolId::TwistRight);
    toolsPanel->close();
    mainWindow->ShowTools1->trigger();
    EXPECT_TRUE(toolsPanel->isVisible());
    mainWindow->ShowTools1->trigger();   // already shown: stays so
    EXPECT_TRUE(toolsPanel->isVisible());
}

