/*
 * Checks the program's state right after start-up and the behaviour of its menus, toolbar,
 * shortcuts and windows. The tests read window titles, geometry and flags, the tool and zoom
 * defaults, and the first slot of the history ring. Then they press keys and buttons to check that
 * undo, redo, zoom, restore and the tools panel respond, with controls enabled only when their
 * command can act. An exception thrown in an event handler should end up in the fixture's messages
 * while the document stays as it was.
 */
#include "gui_fixture.h"

#include "ui/about/about.h"
#include "ui/image_size/picture_size_dialog.h"

#include <QButtonGroup>
#include <QMdiArea>
#include <QWindow>

using namespace pf;

TEST_F(GuiTest, StartUpWindowsAndState)
{
    EXPECT_EQ(mainWindow->windowHandle()->title(), "Pullface v5.95");   // "Pullface v5.95*" once changed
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
    // With empty arguments, the current tool's call returns its two parameter values at this zoom,
    // 50 and 15. The cursor radius checked next equals the first of them.
    EXPECT_EQ(tools->call({}, {}, doc->zoomPercent()).values, (std::array<int, 2>{50, 15}));
    EXPECT_EQ(workArea->cursorRadius(), 50);
    // History index 1 holds the opened picture, as load(1) shows below, with nothing yet to undo
    // or redo.
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_EQ(history().redoDepth, 0);
    EXPECT_FALSE(doc->selection.isOn());
    EXPECT_EQ(picture().size(), QSize(605, 469));
    EXPECT_EQ(picture().format(), PictureFormat);
    EXPECT_EQ(image()->size(), QSize(605, 469));
    EXPECT_EQ(image()->hintText(), "Click or Keep Down");
    EXPECT_EQ(doc->openedPicture(), picture());
    EXPECT_EQ(history().historyRing.load(1), picture());
    // At start the label reads 100% with no decimal, while zoom steps show one decimal, such as
    // 100.0%.
    EXPECT_EQ(mainWindow->zoomLabel->text(), "100%");
}

TEST_F(GuiTest, MenuToolbarAndShortcuts)
{
    // Each menu item's text is its caption, a tab, then its key; only the caption part is
    // compared, as UTF-8 text.
    struct Item { QAction* a; const char* text; bool enabled; };
    for (const Item& i : {Item{mainWindow->menuItem(Command::Open), "打开", true}, {mainWindow->menuItem(Command::Save), "保存", true}, {mainWindow->menuItem(Command::Exit), "退出", true},
                          {mainWindow->menuItem(Command::PictureSize), "图片大小", true}, {mainWindow->menuItem(Command::Undo), "撤销", false},
                          {mainWindow->menuItem(Command::Redo), "重做", false}, {mainWindow->menuItem(Command::Restore), "恢复", true}, {mainWindow->menuItem(Command::ToolsPanel), "工具面板", true},
                          {mainWindow->menuItem(Command::HomePage), "在线", true},
                          {mainWindow->menuItem(Command::Faq), "F.A.Q.", true}, {mainWindow->menuItem(Command::About), "关于", true}}) {
        EXPECT_EQ(i.a->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(i.text));   // the caption, then the key
        EXPECT_EQ(i.a->isEnabled(), i.enabled) << i.text;
    }
    // At start only what can act is enabled: nothing to undo, redo or crop yet.
    for (QAbstractButton* b : mainWindow->toolBarGroup->buttons())
        EXPECT_EQ(b->isEnabled(), b != mainWindow->button(Command::Undo) && b != mainWindow->button(Command::Redo) && b != mainWindow->button(Command::Crop))
            << b->toolTip().toStdString();
    // Commands don't stay drawn pressed; only select, a mode, does while it is on.
    for (QAbstractButton* b : {mainWindow->button(Command::Restore), mainWindow->button(Command::ZoomOut), mainWindow->button(Command::ZoomIn), mainWindow->button(Command::Fit)}) {
        b->click();
        EXPECT_FALSE(b->isChecked()) << b->toolTip().toStdString();
    }
    mainWindow->button(Command::Select)->click();
    EXPECT_TRUE(mainWindow->button(Command::Select)->isChecked());
    // The menus show their commands' keys.
    EXPECT_TRUE(mainWindow->menuItem(Command::Open)->text().endsWith("\tCtrl+O")) << mainWindow->menuItem(Command::Open)->text().toStdString();
    EXPECT_TRUE(mainWindow->menuItem(Command::Fit)->text().endsWith("\tCtrl+0"));

    // Each command's shortcut object holds its key. All are enabled except Copy, which starts
    // disabled while nothing is selected.
    const std::pair<Command, QKeySequence> keys[] = {
        {Command::Open, QKeySequence("Ctrl+O")}, {Command::Save, QKeySequence("Ctrl+S")},
        {Command::Exit, QKeySequence("Ctrl+Q")}, {Command::Undo, QKeySequence("Ctrl+Z")},
        {Command::Redo, QKeySequence("Ctrl+Y")}, {Command::Copy, QKeySequence("Ctrl+C")},
        {Command::ZoomOut, QKeySequence("Ctrl+-")}, {Command::ZoomIn, QKeySequence("Ctrl+=")},
        {Command::Paste, QKeySequence("Ctrl+V")}, {Command::PictureSize, QKeySequence("Ctrl+E")},
        {Command::Print, QKeySequence("Ctrl+P")}, {Command::Restore, QKeySequence("Ctrl+R")},
        {Command::Mail, QKeySequence("Ctrl+M")}, {Command::Faq, QKeySequence("F1")},
        {Command::HomePage, QKeySequence("Ctrl+L")}};
    for (auto [c, seq] : keys) {
        EXPECT_EQ(mainWindow->shortcut(c)->shortcut(), seq) << int(c);
        EXPECT_EQ(mainWindow->shortcut(c)->isEnabled(), c != Command::Copy) << int(c);
    }
    // Ctrl+T sits on the Tools panel menu item itself with application-wide context, so it fires
    // whenever any window of the program is active.
    EXPECT_EQ(mainWindow->menuItem(Command::ToolsPanel)->shortcut(), QKeySequence("Ctrl+T"));
    EXPECT_EQ(mainWindow->menuItem(Command::ToolsPanel)->shortcutContext(), Qt::ApplicationShortcut);
}

TEST_F(GuiTest, ShortcutsWorkWhileTheirControlsAreDisabled)
{
    const QImage sample = picture();
    // With no history steps, Ctrl+Z and Ctrl+Y leave the picture and history index 1 alone, and
    // Undo stays disabled.
    QTest::keyClick(mainWindow, Qt::Key_Z, Qt::ControlModifier);   // nothing to undo: nothing changes
    QTest::keyClick(mainWindow, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(history().historyIndex, 1);
    EXPECT_FALSE(mainWindow->button(Command::Undo)->isEnabled());

    QImage changed = sample.copy();
    SetPixel(changed, 0, 0, clWhite);
    doc->replace(changed);
    doc->backup();
    // The key is bound to the handler, not to the controls.
    mainWindow->button(Command::Undo)->setEnabled(false);
    mainWindow->menuItem(Command::Undo)->setEnabled(false);
    QTest::keyClick(mainWindow, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(picture(), sample);
    // The undo went through even though both controls were disabled: the depth is 0 again and Redo
    // is enabled.
    EXPECT_EQ(history().undoDepth, 0);
    EXPECT_TRUE(mainWindow->menuItem(Command::Redo)->isEnabled());
    QTest::keyClick(mainWindow, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(picture(), changed);
    // Zoom keys reach their handlers too.
    QTest::keyClick(mainWindow, Qt::Key_Minus, Qt::ControlModifier);
    // Ctrl+- and Ctrl+= step by 0.8 and 1.25, so 100 goes to 80 and back to 100.
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 80.0);
    QTest::keyClick(mainWindow, Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(doc->zoomPercent(), 100.0);
}

TEST_F(GuiTest, HistoryControlsFollowTheDepths)
{
    const QImage sample = picture();
    // change(n) writes red value n at pixel (1, 1) and backs it up. Each call adds one history
    // step that can be recognised later by that value.
    auto change = [&](int n) {
        QImage p = picture().copy();
        SetPixel(p, 1, 1, RGBColor(n, 0, 0));
        doc->replace(p);
        doc->backup();
    };
    change(1);
    EXPECT_TRUE(mainWindow->button(Command::Undo)->isEnabled());
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_FALSE(mainWindow->menuItem(Command::Redo)->isEnabled());
    editCommands->undo();
    EXPECT_EQ(picture(), sample);
    EXPECT_FALSE(mainWindow->button(Command::Undo)->isEnabled());
    EXPECT_FALSE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_TRUE(mainWindow->button(Command::Redo)->isEnabled());
    EXPECT_TRUE(mainWindow->menuItem(Command::Redo)->isEnabled());
    editCommands->redo();
    EXPECT_EQ(GetRValue(GetPixel(picture(), 1, 1)), 1);
    EXPECT_FALSE(mainWindow->button(Command::Redo)->isEnabled());
    EXPECT_FALSE(mainWindow->menuItem(Command::Redo)->isEnabled());
    EXPECT_TRUE(mainWindow->button(Command::Undo)->isEnabled());

    // Restore right after changes: the sample is back, at the current zoom, as one more step.
    change(2);
    viewCommands->zoomOut();
    editCommands->restore();
    EXPECT_EQ(picture(), sample);
    EXPECT_EQ(image()->size(), QSize(484, 375));
    // There are three steps to undo: change 1, change 2 and the restore, and the restore leaves
    // nothing to redo. At 80 % the 605 x 469 sample is shown as 484 x 375.
    EXPECT_EQ(history().undoDepth, 3);
    EXPECT_EQ(history().redoDepth, 0);
    EXPECT_TRUE(mainWindow->menuItem(Command::Undo)->isEnabled());
    EXPECT_FALSE(mainWindow->menuItem(Command::Redo)->isEnabled());
    editCommands->undo();
    // Undoing the restore gives back the picture of change 2.
    EXPECT_EQ(GetRValue(GetPixel(picture(), 1, 1)), 2);
    EXPECT_TRUE(mainWindow->menuItem(Command::Redo)->isEnabled());
}

TEST_F(GuiTest, ExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    QObject target;
    // The handler throws from inside Qt's event delivery. The test expects one recorded message
    // carrying the exception text, with the zoom untouched, so the program keeps running.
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
    // processEvents lets the close be handled before the checks. The work area ends up minimised,
    // not closed, and the picture is unchanged.
    QCoreApplication::processEvents();
    EXPECT_TRUE(workArea->isMinimized());
    EXPECT_EQ(picture(), before);
}

TEST_F(GuiTest, ClosingTheToolsPanelHidesItAndTheEditMenuBringsItBack)
{
    // Page 1 is chosen so the test can check that the panel comes back on the same page, with that
    // page's tool, TwistRight, still current.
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
    // The menu entry shows the panel as well; triggering it while the panel is shown keeps it
    // shown rather than toggling it off.
    mainWindow->menuItem(Command::ToolsPanel)->trigger();
    EXPECT_TRUE(toolsPanel->isVisible());
    mainWindow->menuItem(Command::ToolsPanel)->trigger();   // already shown: stays so
    EXPECT_TRUE(toolsPanel->isVisible());
}

