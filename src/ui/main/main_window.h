// The main window: the frame with its menu, toolbar, shortcuts and status bar, hosting the work
// area. It knows its commands only by name: each is handed to the class that carries it out
// (file commands, view, edits, selection and clipboard, print and mail), bound by that class
// or by the composition root. It follows the document's history and the selection's state.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <functional>

class QButtonGroup;

namespace pf {

class Document;
class Jobs;

// What the user can ask of the main window: from its menu, its toolbar or a shortcut.
enum class Command {
    Open, Save, SaveSteps, ApplySteps, Exit,
    PictureSize, Undo, Redo, Restore, Fit, ActualSize, Caricature, Face, ToolsPanel,
    HomePage, Faq, About,
    ZoomOut, ZoomIn, Select, Crop, Copy, Paste, Print, Mail,
};
inline constexpr size_t kCommands = size_t(Command::Mail) + 1;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // A close waits while `jobs` runs a job (a save writes its file whole).
    MainWindow(Document* document, Jobs* jobs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The command's menu item, toolbar button and shortcut (null where it has none). The
    // shortcuts are actions of their own: they stay active whatever the menu items' and
    // buttons' state, and each handler checks itself whether it can act.
    QAction* menuItem(Command c) const { return menuItems_[size_t(c)]; }
    QToolButton* button(Command c) const { return buttons_[size_t(c)]; }
    QAction* shortcut(Command c) const { return shortcuts_[size_t(c)]; }
    // What the command does, whichever of its controls the user works. An exception escaping
    // it is shown in a message box.
    void bind(Command c, std::function<void()> handler);
    void run(Command c);

    // Asked before the window closes: then(true) to close, then(false) to stay open; then runs at
    // once or later (a save asked for first). Without it the window closes at once.
    void setCloseCheck(std::function<void(const std::function<void(bool go)>& then)> check);
    // The title: the picture file's name ("" for the built-in picture: the program's name alone),
    // marked with "*" while the picture has unsaved changes.
    void showFileName(const QString& fileName);

    // A message about the picture on the status bar ("1 face changed."): it goes as soon as the
    // picture changes again (an edit, undo or redo, another picture opened or made), or after
    // timeoutMs when that is not 0.
    void showPictureMessage(const QString& text, int timeoutMs = 0);

    // Crop is offered while the selection band covers a part; copy while there is a selection.
    void setCropAvailable(bool on);
    void setCopyAvailable(bool on);

    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* languageMenu = nullptr;         // Help > Language
    QToolBar* toolBar = nullptr;
    QWidget* toolBarPanel = nullptr;
    QButtonGroup* toolBarGroup = nullptr;
    QLabel* zoomLabel = nullptr;           // the zoom read-out
    QMdiArea* mdiArea = nullptr;

signals:
    void fileDropped(const QString& fileName);   // a picture file dropped on the window
    void closed();                               // the window closed: the program ends

protected:
    // Closing the window ends the program, after the close check.
    void closeEvent(QCloseEvent* e) override;
    // A picture file dropped on the window (or the work area in it) is announced.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void makeMenus();
    void makeToolBar();
    void makeShortcuts();

    Document* doc_;
    Jobs* jobs_;
    std::array<QAction*, kCommands> menuItems_{};
    std::array<QToolButton*, kCommands> buttons_{};
    std::array<QAction*, kCommands> shortcuts_{};
    std::array<std::function<void()>, kCommands> handlers_{};
    std::function<void(const std::function<void(bool go)>&)> closeCheck_;
    QString pictureMessage_;    // the message about the picture on the status bar, if any
    bool closeWaits_ = false;   // a close waits for the job under way
    bool closed_ = false;
};

}  // namespace pf
