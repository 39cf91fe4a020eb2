#include "ui/main/main_window.h"

#include "editor/document.h"
#include "ui/glyphs.h"
#include "ui/jobs.h"
#include "ui/language.h"
#include "ui/messages.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <memory>
#include <optional>
#include <vector>

namespace pf {

namespace {

// The menus, in order; a null caption is a separator. The object names are the old layout's.
struct MenuItem {
    Command command;
    const char* caption;
    const char* objectName;
};
struct Menu {
    const char* caption;
    const char* objectName;
    std::vector<std::optional<MenuItem>> items;
};

const Menu& FileMenu()
{
    static const Menu m{QT_TRANSLATE_NOOP("pf::MainWindow", "File"), "File1", {MenuItem{Command::Open, QT_TRANSLATE_NOOP("pf::MainWindow", "Open"), "Open1"}, MenuItem{Command::Save, QT_TRANSLATE_NOOP("pf::MainWindow", "Save"), "Save1"},
                                          std::nullopt,
                                          MenuItem{Command::SaveSteps, QT_TRANSLATE_NOOP("pf::MainWindow", "Save steps…"), "SaveSteps1"},
                                          MenuItem{Command::ApplySteps, QT_TRANSLATE_NOOP("pf::MainWindow", "Apply steps to pictures…"), "ApplySteps1"},
                                          std::nullopt,
                                          MenuItem{Command::Exit, QT_TRANSLATE_NOOP("pf::MainWindow", "Exit"), "Exit1"}}};
    return m;
}

const Menu& EditMenu()
{
    static const Menu m{QT_TRANSLATE_NOOP("pf::MainWindow", "Edit"), "View1",
                        {MenuItem{Command::PictureSize, QT_TRANSLATE_NOOP("pf::MainWindow", "Picture size"), "ImageSize1"}, MenuItem{Command::Undo, QT_TRANSLATE_NOOP("pf::MainWindow", "Undo"), "Undo1"},
                         MenuItem{Command::Redo, QT_TRANSLATE_NOOP("pf::MainWindow", "Redo"), "Redo1"}, MenuItem{Command::Restore, QT_TRANSLATE_NOOP("pf::MainWindow", "Restore"), "Renew"}, std::nullopt,
                         MenuItem{Command::Fit, QT_TRANSLATE_NOOP("pf::MainWindow", "Fit to window"), "ZoomFit1"}, MenuItem{Command::ActualSize, QT_TRANSLATE_NOOP("pf::MainWindow", "Actual size"), "ZoomActual1"},
                         std::nullopt, MenuItem{Command::Caricature, QT_TRANSLATE_NOOP("pf::MainWindow", "One-click caricature"), "Caricature1"},
                         MenuItem{Command::Face, QT_TRANSLATE_NOOP("pf::MainWindow", "Face…"), "Face1"},
                         MenuItem{Command::ToolsPanel, QT_TRANSLATE_NOOP("pf::MainWindow", "Tools panel"), "ShowTools1"}}};
    return m;
}

const Menu& HelpMenu()
{
    static const Menu m{QT_TRANSLATE_NOOP("pf::MainWindow", "Help"), "Help1", {MenuItem{Command::HomePage, QT_TRANSLATE_NOOP("pf::MainWindow", "Online"), "Online1"}, MenuItem{Command::Faq, QT_TRANSLATE_NOOP("pf::MainWindow", "F.A.Q."), "Help2"},
                                          MenuItem{Command::About, QT_TRANSLATE_NOOP("pf::MainWindow", "About"), "About1"}}};
    return m;
}

// The toolbar's buttons, left to right, in one panel: their place, tooltip and glyph (two: a
// second glyph for the disabled state).
struct ToolBarButton {
    Command command;
    int x;
    const char* tip;
    const char* glyph;
    bool twoGlyphs;
    const char* objectName;
};
constexpr ToolBarButton kToolBar[] = {
    {Command::Open, 2, QT_TRANSLATE_NOOP("pf::MainWindow", "Open"), "open", false, "SpeedButton3"},
    {Command::Save, 28, QT_TRANSLATE_NOOP("pf::MainWindow", "Save"), "save", false, "SpeedButton4"},
    {Command::Undo, 54, QT_TRANSLATE_NOOP("pf::MainWindow", "Undo"), "undo", true, "SpeedButton5"},
    {Command::Redo, 80, QT_TRANSLATE_NOOP("pf::MainWindow", "Redo"), "redo", true, "SpeedButton10"},
    {Command::Restore, 106, QT_TRANSLATE_NOOP("pf::MainWindow", "Restore"), "restore", false, "SpeedButton6"},
    {Command::ZoomOut, 132, QT_TRANSLATE_NOOP("pf::MainWindow", "Zoom out"), "zoomout", false, "SpeedButton8"},
    {Command::ZoomIn, 158, QT_TRANSLATE_NOOP("pf::MainWindow", "Zoom in"), "zoomin", false, "SpeedButton9"},
    {Command::Fit, 184, QT_TRANSLATE_NOOP("pf::MainWindow", "Fit to window"), "zoomfit", false, "ButtonFit"},
    {Command::ActualSize, 210, QT_TRANSLATE_NOOP("pf::MainWindow", "Actual size"), "zoomactual", false, "ButtonActual"},
    {Command::Select, 327, QT_TRANSLATE_NOOP("pf::MainWindow", "Select the crop area"), "select", false, "SpeedButton2"},
    {Command::Crop, 353, QT_TRANSLATE_NOOP("pf::MainWindow", "Crop to the selection"), "crop", true, "SpeedButton11"},
    {Command::Print, 379, QT_TRANSLATE_NOOP("pf::MainWindow", "Print"), "print", false, "SpeedButton16"},
    {Command::Mail, 405, QT_TRANSLATE_NOOP("pf::MainWindow", "E-mail to a friend"), "mail", false, "SpeedButton1"},
    {Command::HomePage, 431, QT_TRANSLATE_NOOP("pf::MainWindow", "Online"), "online", false, "SpeedButton7"},
};

// The shortcuts, each an action of the window's own, in the old layout's order (its object name).
struct Shortcut {
    Command command;
    const char* objectName;
    QList<QKeySequence> keys;
};
const std::vector<Shortcut>& Shortcuts()
{
    static const std::vector<Shortcut> s{
        {Command::Open, "Action1", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {Command::Save, "Action2", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {Command::Exit, "Action3", {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {Command::Undo, "Action4", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {Command::Redo, "Action5", {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {Command::Copy, "Action6", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        // The minus key and the keypad's minus.
        {Command::ZoomOut, "Action7",
         {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))}},
        // The plus/equals key, and the keypad's plus.
        {Command::ZoomIn, "Action8", {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}},
        {Command::Paste, "Action9", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
        {Command::PictureSize, "Action10", {QKeySequence(Qt::CTRL | Qt::Key_E)}},
        {Command::Print, "Action11", {QKeySequence(Qt::CTRL | Qt::Key_P)}},
        {Command::Restore, "Action12", {QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {Command::Mail, "Action13", {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {Command::Faq, "Action14", {QKeySequence(Qt::Key_F1)}},
        {Command::HomePage, "Action15", {QKeySequence(Qt::CTRL | Qt::Key_L)}},
        {Command::Fit, "Action16", {QKeySequence(Qt::CTRL | Qt::Key_0)}},
        {Command::ActualSize, "Action17", {QKeySequence(Qt::CTRL | Qt::Key_1)}},
    };
    return s;
}

QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

}  // namespace

MainWindow::MainWindow(Document* document, Jobs* jobs, QWidget* parent) : QMainWindow(parent), doc_(document), jobs_(jobs)
{
    setObjectName("Form1");
    showFileName(QString());
    setWindowIcon(AppIcon());
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setGeometry(2, 23, 885, 611);
    setAcceptDrops(true);

    makeShortcuts();
    makeMenus();
    makeToolBar();

    mdiArea = new QMdiArea;
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    statusBar()->setObjectName("StatusBar1");
    statusBar()->setFixedHeight(19);
    statusBar()->setSizeGripEnabled(true);

    bind(Command::Exit, [this] { close(); });
    // The title's mark: "NAME* — Pullface v5.95" while the picture differs from the file.
    connect(doc_, &Document::modifiedChanged, this, &QWidget::setWindowModified);
    // A message about the picture no longer applies once the picture changed.
    auto forgetPictureMessage = [this] {
        if (!pictureMessage_.isEmpty() && statusBar()->currentMessage() == pictureMessage_)
            statusBar()->clearMessage();
        pictureMessage_.clear();
    };
    connect(doc_, &Document::pictureChanged, this, forgetPictureMessage);
    connect(doc_, &Document::pictureReplaced, this, forgetPictureMessage);
    // The undo and redo controls follow the history.
    connect(doc_, &Document::historyChanged, this, [this] {
        button(Command::Undo)->setEnabled(doc_->canUndo());
        menuItem(Command::Undo)->setEnabled(doc_->canUndo());
        button(Command::Redo)->setEnabled(doc_->canRedo());
        menuItem(Command::Redo)->setEnabled(doc_->canRedo());
    });
    // The select button is shown pressed exactly while select mode is on; crop is offered only
    // while the band is there.
    connect(&doc_->selection, &Selection::modeChanged, this, [this](bool on) {
        button(Command::Select)->setChecked(on);
        if (!on)
            setCropAvailable(false);
    });
    connect(&doc_->selection, &Selection::cleared, this, [this] { setCropAvailable(false); });
}

MainWindow::~MainWindow() = default;

void MainWindow::makeMenus()
{
    for (auto [m, menu] : {std::pair{&FileMenu(), &fileMenu}, {&EditMenu(), &editMenu}, {&HelpMenu(), &helpMenu}}) {
        *menu = menuBar()->addMenu(tr(m->caption));
        (*menu)->setObjectName(m->objectName);
        for (const std::optional<MenuItem>& item : m->items) {
            if (!item) {
                (*menu)->addSeparator();
                continue;
            }
            const Command c = item->command;
            QString caption = tr(item->caption);
            // The item shows the key of its command (the key itself belongs to the shortcut,
            // which works whatever the menu's state).
            if (shortcut(c))
                caption += QLatin1Char('\t') + shortcut(c)->shortcut().toString(QKeySequence::NativeText);
            QAction* a = (*menu)->addAction(caption, this, [this, c] { run(c); });
            a->setObjectName(item->objectName);
            menuItems_[size_t(c)] = a;
        }
    }
    // Two items carry their keys themselves, for the whole program.
    for (auto [c, key] : {std::pair{Command::Caricature, Qt::Key_K}, {Command::ToolsPanel, Qt::Key_T}}) {
        menuItem(c)->setShortcut(QKeySequence(Qt::CTRL | key));
        menuItem(c)->setShortcutContext(Qt::ApplicationShortcut);
    }
    menuItem(Command::Undo)->setEnabled(false);
    menuItem(Command::Redo)->setEnabled(false);
    // Help > Language: each language by its own name, the one in use checked; a choice is
    // remembered and takes effect at the next start.
    languageMenu = helpMenu->addMenu(tr("Language"));
    languageMenu->setObjectName("Language1");
    auto* languages = new QActionGroup(languageMenu);
    for (const LanguageInfo& l : Languages()) {
        QAction* a = languageMenu->addAction(QString::fromUtf8(l.name));
        a->setObjectName(QStringLiteral("Language_%1").arg(QString::fromLatin1(l.code)));
        a->setCheckable(true);
        a->setChecked(l.language == CurrentLanguage());
        languages->addAction(a);
        const Language language = l.language;
        connect(a, &QAction::triggered, this, [language] {
            Guard([&] {
                ChooseLanguage(language);
                ShowMessage(tr("The language changes when Pullface starts again."));
            });
        });
    }
}

void MainWindow::makeToolBar()
{
    toolBar = addToolBar("ToolBar1");
    toolBar->setObjectName("ToolBar1");
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setFixedHeight(29);
    toolBar->toggleViewAction()->setEnabled(false);
    toolBarPanel = new QWidget;
    toolBarPanel->setObjectName("Panel3");
    toolBarPanel->setFixedSize(459, 22 + 2);
    toolBar->addWidget(toolBarPanel);
    toolBarGroup = new QButtonGroup(this);
    toolBarGroup->setExclusive(false);
    for (const ToolBarButton& d : kToolBar) {
        auto* b = new QToolButton(toolBarPanel);
        b->setObjectName(d.objectName);
        b->setGeometry(d.x, 2, 25, 21);
        b->setIcon(GlyphIcon(d.glyph, d.twoGlyphs));
        b->setIconSize(QSize(24, 20));
        b->setToolTip(tr(d.tip));
        // Only select is a mode, shown pressed while on; the others are commands.
        b->setCheckable(d.command == Command::Select);
        b->setAutoRaise(true);
        toolBarGroup->addButton(b);
        const Command c = d.command;
        connect(b, &QToolButton::clicked, this, [this, c] { run(c); });
        buttons_[size_t(c)] = b;
    }
    for (Command c : {Command::Undo, Command::Redo, Command::Crop})
        button(c)->setEnabled(false);
    // The zoom read-out between the zoom buttons and select, wide enough for "6400.0%".
    zoomLabel = new QLabel("100%", toolBarPanel);
    zoomLabel->move(240, 4 + 2);
    zoomLabel->setObjectName("Label1");
    zoomLabel->adjustSize();
}

void MainWindow::makeShortcuts()
{
    for (const Shortcut& s : Shortcuts()) {
        auto* a = new QAction(QString::fromUtf8(s.objectName), this);
        a->setObjectName(s.objectName);
        a->setShortcuts(s.keys);
        a->setShortcutContext(Qt::ApplicationShortcut);
        const Command c = s.command;
        connect(a, &QAction::triggered, this, [this, c] { run(c); });
        addAction(a);
        shortcuts_[size_t(c)] = a;
    }
    shortcut(Command::Copy)->setEnabled(false);
}

void MainWindow::bind(Command c, std::function<void()> handler) { handlers_[size_t(c)] = std::move(handler); }

void MainWindow::run(Command c)
{
    if (const std::function<void()>& handler = handlers_[size_t(c)])
        Guard(handler);
}

void MainWindow::setCloseCheck(std::function<void(const std::function<void(bool go)>&)> check)
{
    closeCheck_ = std::move(check);
}

void MainWindow::showFileName(const QString& fileName)
{
    // The built-in picture has no file: the program's name alone.
    setWindowTitle(fileName.isEmpty() ? QStringLiteral("Pullface v5.95[*]")
                                      : QFileInfo(fileName).fileName() + QStringLiteral("[*] — Pullface v5.95"));
    setWindowModified(doc_->isModified());
}

void MainWindow::showPictureMessage(const QString& text, int timeoutMs)
{
    statusBar()->showMessage(text, timeoutMs);
    pictureMessage_ = text;
}

void MainWindow::setCropAvailable(bool on) { button(Command::Crop)->setEnabled(on); }
void MainWindow::setCopyAvailable(bool on) { shortcut(Command::Copy)->setEnabled(on); }

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!closed_ && jobs_->busy()) {
        // A job under way finishes first (a save writes its file whole); then the window closes,
        // asking about unsaved changes as usual.
        e->ignore();
        if (!closeWaits_) {
            closeWaits_ = true;
            jobs_->whenIdle([this] {
                closeWaits_ = false;
                statusBar()->clearMessage();
                close();
            });
            statusBar()->showMessage(tr("Closing once the work under way is done..."));
        }
        return;
    }
    if (!closed_ && closeCheck_) {
        // The answer comes at once, or (a large picture saved first) when the save is over: the
        // window then closes if it saved.
        struct Answer { bool returned = false; int go = -1; };
        auto answer = std::make_shared<Answer>();
        closeCheck_([this, answer](bool go) {
            if (!answer->returned)
                answer->go = go;
            else if (go)
                close();
        });
        answer->returned = true;
        if (answer->go != 1) {
            e->ignore();
            return;
        }
    }
    if (!closed_) {
        closed_ = true;
        emit closed();
    }
    QMainWindow::closeEvent(e);
    // Closing the main window ends the program, whatever other windows are open.
    if (e->isAccepted())
        QCoreApplication::quit();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* e)
{
    if (!DroppedFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* e)
{
    const QString file = DroppedFile(e->mimeData());
    if (file.isEmpty())
        return;
    e->acceptProposedAction();
    // Opened once the drop is over: the program the file came from is not kept waiting while
    // the question about unsaved changes is open.
    QMetaObject::invokeMethod(this, [this, file] { Guard([&] { emit fileDropped(file); }); }, Qt::QueuedConnection);
}

}  // namespace pf
