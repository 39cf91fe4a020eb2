#include "ui/main/main_window.h"

#include "editor/document.h"
#include "face/caricature.h"
#include "face/face_finder.h"
#include "picture/picture.h"
#include "platform/helpers.h"
#include "ui/jobs.h"
#include "ui/messages.h"
#include "ui/settings.h"
#include "ui/glyphs.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMenuBar>
#include <QProgressBar>
#include <cmath>

namespace pf {

const char* MainWindow::HomePage = "https://pullface.org/";
const char* MainWindow::FaqPage = "https://pullface.org/faq.html";

MainWindow::MainWindow(Document* document, Jobs* jobs, QWidget* parent) : QMainWindow(parent), doc_(document), jobs_(jobs)
{
    setObjectName("Form1");
    setWindowTitle("Pullface v5.95");
    setWindowIcon(AppIcon());
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setGeometry(2, 23, 885, 611);
    setAcceptDrops(true);

    // Menu.
    File1 = menuBar()->addMenu(QStringLiteral("文件"));
    Open1 = File1->addAction(QStringLiteral("打开"), this, Guarded(this, &MainWindow::Open1Click));
    Save1 = File1->addAction(QStringLiteral("保存"), this, Guarded(this, &MainWindow::Save1Click));
    Exit1 = File1->addAction(QStringLiteral("退出"), this, Guarded(this, &MainWindow::Exit1Click));
    View1 = menuBar()->addMenu(QStringLiteral("编辑"));
    ImageSize1 = View1->addAction(QStringLiteral("图片大小"), this, Guarded(this, &MainWindow::ImageSize1Click));
    Undo1 = View1->addAction(QStringLiteral("撤销"), this, Guarded(this, &MainWindow::Undo1Click));
    Redo1 = View1->addAction(QStringLiteral("重做"), this, Guarded(this, &MainWindow::Redo1Click));
    Renew = View1->addAction(QStringLiteral("恢复"), this, Guarded(this, &MainWindow::RenewClick));
    View1->addSeparator();
    ZoomFit1 = View1->addAction(QStringLiteral("适合窗口"), this, Guarded(this, &MainWindow::ZoomFitClick));
    ZoomActual1 = View1->addAction(QStringLiteral("实际大小"), this, Guarded(this, &MainWindow::ZoomActualClick));
    View1->addSeparator();
    Caricature1 = View1->addAction(QStringLiteral("一键漫画"), this, Guarded(this, &MainWindow::Caricature1Click));
    Caricature1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    Caricature1->setShortcutContext(Qt::ApplicationShortcut);
    ShowTools1 = View1->addAction(QStringLiteral("工具面板"), this, Guarded(this, &MainWindow::ShowTools1Click));
    ShowTools1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    ShowTools1->setShortcutContext(Qt::ApplicationShortcut);
    Help1 = menuBar()->addMenu(QStringLiteral("帮助"));
    Online1 = Help1->addAction(QStringLiteral("在线"), this, Guarded(this, &MainWindow::Online1Click));
    Help2 = Help1->addAction(QStringLiteral("F.A.Q."), this, Guarded(this, &MainWindow::Help2Click));
    About1 = Help1->addAction(QStringLiteral("关于"), this, Guarded(this, &MainWindow::About1Click));
    Undo1->setEnabled(false);
    Redo1->setEnabled(false);

    // Toolbar: one panel holding twelve buttons in one exclusive group and the zoom label.
    ToolBar1 = addToolBar("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(29);
    ToolBar1->toggleViewAction()->setEnabled(false);
    Panel3 = new QWidget;
    Panel3->setFixedSize(459, 22 + 2);
    ToolBar1->addWidget(Panel3);
    toolbarGroup = new QButtonGroup(this);
    toolbarGroup->setExclusive(false);
    struct Def { QToolButton** button; int x; const char* tip; const char* glyph; bool two; void (MainWindow::*handler)(); };
    const Def defs[] = {
        {&SpeedButton3, 2, "打开", "open", false, &MainWindow::Open1Click},
        {&SpeedButton4, 28, "保存", "save", false, &MainWindow::Save1Click},
        {&SpeedButton5, 54, "撤销", "undo", true, &MainWindow::Undo1Click},
        {&SpeedButton10, 80, "重做", "redo", true, &MainWindow::Redo1Click},
        {&SpeedButton6, 106, "恢复", "restore", false, &MainWindow::RenewClick},
        {&SpeedButton8, 132, "缩小", "zoomout", false, &MainWindow::SpeedButton8Click},
        {&SpeedButton9, 158, "放大", "zoomin", false, &MainWindow::SpeedButton9Click},
        {&ButtonFit, 184, "适合窗口", "zoomfit", false, &MainWindow::ZoomFitClick},
        {&ButtonActual, 210, "实际大小", "zoomactual", false, &MainWindow::ZoomActualClick},
        {&SpeedButton2, 327, "选择剪切区域", "select", false, &MainWindow::SpeedButton2Click},
        {&SpeedButton11, 353, "剪切选区", "crop", true, &MainWindow::SpeedButton11Click},
        {&SpeedButton16, 379, "打印", "print", false, &MainWindow::SpeedButton16Click},
        {&SpeedButton1, 405, "电邮给朋友", "mail", false, &MainWindow::SpeedButton1Click},
        {&SpeedButton7, 431, "在线", "online", false, &MainWindow::Online1Click},
    };
    for (const Def& d : defs) {
        auto* b = new QToolButton(Panel3);
        b->setGeometry(d.x, 2, 25, 21);
        b->setIcon(GlyphIcon(d.glyph, d.two));
        b->setIconSize(QSize(24, 20));
        b->setToolTip(QString::fromUtf8(d.tip));
        // Only select is a mode, shown pressed while on; the others are commands.
        b->setCheckable(d.button == &SpeedButton2);
        b->setAutoRaise(true);
        toolbarGroup->addButton(b);
        connect(b, &QToolButton::clicked, this, Guarded(this, d.handler));
        *d.button = b;
    }
    SpeedButton5->setEnabled(false);
    SpeedButton10->setEnabled(false);
    SpeedButton11->setEnabled(false);
    // The zoom read-out between the zoom buttons and select, wide enough for "6400.0%".
    Label1 = new QLabel("100%", Panel3);
    Label1->move(240, 4 + 2);
    Label1->setObjectName("Label1");
    Label1->adjustSize();

    mdiArea = new QMdiArea;
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    StatusBar1 = statusBar();
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(true);
    BusyLabel = new QLabel;
    BusyLabel->setObjectName("BusyLabel");
    BusyBar = new QProgressBar;
    BusyBar->setObjectName("BusyBar");
    BusyBar->setFixedSize(120, 13);
    BusyBar->setTextVisible(false);
    BusyCancel = new QToolButton;
    BusyCancel->setObjectName("BusyCancel");
    BusyCancel->setText(QStringLiteral("Cancel"));
    BusyCancel->setToolTip(QStringLiteral("Stop opening (Esc)"));
    BusyCancel->setAutoRaise(true);
    BusyCancel->setFixedHeight(17);
    StatusBar1->addPermanentWidget(BusyLabel);
    StatusBar1->addPermanentWidget(BusyBar);
    StatusBar1->addPermanentWidget(BusyCancel);
    HideBusy();
    CancelJob = new QAction(QStringLiteral("Cancel"), this);
    CancelJob->setObjectName("CancelJob");
    CancelJob->setShortcut(QKeySequence(Qt::Key_Escape));
    CancelJob->setShortcutContext(Qt::WindowShortcut);
    CancelJob->setEnabled(false);
    addAction(CancelJob);
    connect(CancelJob, &QAction::triggered, jobs_, &Jobs::cancel);
    connect(BusyCancel, &QToolButton::clicked, jobs_, &Jobs::cancel);

    // Shortcuts: the actions are not the menu items' or buttons', so they stay active whatever
    // those controls' state; each handler checks itself whether it can act.
    struct Key { int n; QKeySequence keys; void (MainWindow::*handler)(); };
    const Key keys[] = {
        {1, QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::Open1Click},
        {2, QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::Save1Click},
        {3, QKeySequence(Qt::CTRL | Qt::Key_Q), &MainWindow::Exit1Click},
        {4, QKeySequence(Qt::CTRL | Qt::Key_Z), &MainWindow::Undo1Click},
        {5, QKeySequence(Qt::CTRL | Qt::Key_Y), &MainWindow::Redo1Click},
        {6, QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::Action6Execute},
        {7, QKeySequence(Qt::CTRL | Qt::Key_Minus), &MainWindow::SpeedButton8Click},
        {8, QKeySequence(Qt::CTRL | Qt::Key_Equal), &MainWindow::SpeedButton9Click},
        {9, QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::Action9Execute},
        {10, QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::ImageSize1Click},
        {11, QKeySequence(Qt::CTRL | Qt::Key_P), &MainWindow::SpeedButton16Click},
        {12, QKeySequence(Qt::CTRL | Qt::Key_R), &MainWindow::RenewClick},
        {13, QKeySequence(Qt::CTRL | Qt::Key_M), &MainWindow::SpeedButton1Click},
        {14, QKeySequence(Qt::Key_F1), &MainWindow::Help2Click},
        {15, QKeySequence(Qt::CTRL | Qt::Key_L), &MainWindow::Online1Click},
        {16, QKeySequence(Qt::CTRL | Qt::Key_0), &MainWindow::ZoomFitClick},
        {17, QKeySequence(Qt::CTRL | Qt::Key_1), &MainWindow::ZoomActualClick},
    };
    for (const Key& k : keys) {
        auto* a = new QAction(QString("Action%1").arg(k.n), this);
        a->setObjectName(QString("Action%1").arg(k.n));
        QList<QKeySequence> seqs{k.keys};
        if (k.n == 8)   // the plus/equals key, and the keypad's plus
            seqs << QKeySequence(Qt::CTRL | Qt::Key_Plus);
        if (k.n == 7)
            seqs << QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus));
        a->setShortcuts(seqs);
        a->setShortcutContext(Qt::ApplicationShortcut);
        connect(a, &QAction::triggered, this, Guarded(this, k.handler));
        addAction(a);
        Actions[size_t(k.n)] = a;
    }
    action(6)->setEnabled(false);
    // The menus show the keys of their commands (the keys themselves belong to the actions above,
    // which work whatever the menus' state).
    for (auto [item, n] : {std::pair{Open1, 1}, {Save1, 2}, {Exit1, 3}, {Undo1, 4}, {Redo1, 5}, {ImageSize1, 10},
                           {Renew, 12}, {Online1, 15}, {Help2, 14}, {ZoomFit1, 16}, {ZoomActual1, 17}})
        item->setText(item->text() + QLatin1Char('\t') + action(n)->shortcut().toString(QKeySequence::NativeText));
    connect(doc_, &Document::zoomChanged, this, &MainWindow::ShowZoom);
    // The title's mark: "NAME* — Pullface v5.95" while the picture differs from the file.
    connect(doc_, &Document::modifiedChanged, this, [this](bool modified) {
        if (windowTitle().contains(QLatin1String("[*]")))
            setWindowModified(modified);
    });
    // The undo and redo controls follow the history.
    connect(doc_, &Document::historyChanged, this, [this] {
        SetUndoEnabled(doc_->canUndo());
        SetRedoEnabled(doc_->canRedo());
    });
    startUp();
}

MainWindow::~MainWindow() = default;

void MainWindow::startUp()
{
    doc_->openedPicture = QImage();
    doc_->selectMode = false;
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

void MainWindow::firstShow()
{
    doc_->openedPicture = doc_->picture();
    doc_->startHistory();
}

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
                StatusBar1->clearMessage();
                close();
            });
            StatusBar1->showMessage(QStringLiteral("Closing once the work under way is done..."));
        }
        return;
    }
    if (!closed_) {
        // The answer comes at once, or (a large picture saved first) when the save is over: the
        // window then closes if it saved.
        struct Answer { bool returned = false; int go = -1; };
        auto answer = std::make_shared<Answer>();
        MaybeSaveChanges([this, answer](bool go) {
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
    shutDown();
    QMainWindow::closeEvent(e);
    // Closing the main window ends the program, whatever other windows are open.
    if (e->isAccepted())
        QCoreApplication::quit();
}

void MainWindow::shutDown()
{
    if (closed_)
        return;
    closed_ = true;
    doc_->releaseHistory();
}

void MainWindow::Exit1Click() { close(); }

void MainWindow::ShowTools1Click() { emit toolsPanelWanted(); }

void MainWindow::SetUndoEnabled(bool on)
{
    SpeedButton5->setEnabled(on);
    Undo1->setEnabled(on);
}

void MainWindow::SetRedoEnabled(bool on)
{
    SpeedButton10->setEnabled(on);
    Redo1->setEnabled(on);
}

void MainWindow::SetCopyAvailable(bool on) { action(6)->setEnabled(on); }
void MainWindow::SetCropAvailable(bool on) { SpeedButton11->setEnabled(on); }

void MainWindow::Undo1Click() { jobs_->whenIdle([this] { doc_->undo(); }); }
void MainWindow::Redo1Click() { jobs_->whenIdle([this] { doc_->redo(); }); }

void MainWindow::RenewClick()
{
    jobs_->whenIdle([this] {
        QImage opened = doc_->openedPicture;
        auto copy = std::make_shared<QImage>();
        Jobs::Job job;
        job.name = QStringLiteral("Restoring the picture");
        job.quick = qint64(opened.width()) * opened.height() <= Jobs::QuickPixels;
        job.work = [opened, copy](JobContext&) mutable {
            *copy = opened.copy();
            opened = QImage();
        };
        job.done = [this, copy] { doc_->restore(std::move(*copy)); };
        jobs_->start(std::move(job));
    });
}

void MainWindow::JobStarted(const QString&, bool cancellable) { CancelJob->setEnabled(cancellable); }

void MainWindow::ShowBusy(const QString& name, bool cancellable)
{
    BusyLabel->setText(name + QStringLiteral("..."));
    BusyBar->setRange(0, 0);   // moving until the job tells how far it is
    BusyLabel->show();
    BusyBar->show();
    BusyCancel->setVisible(cancellable);
}

void MainWindow::ShowProgress(int done, int total)
{
    if (total <= 0)
        return;
    BusyBar->setRange(0, total);
    BusyBar->setValue(done);
}

void MainWindow::HideBusy()
{
    BusyLabel->hide();
    BusyBar->hide();
    BusyCancel->hide();
    if (CancelJob)
        CancelJob->setEnabled(false);
}

void MainWindow::OpenWebPage(const QString& what, const QString& url)
{
    StartHelper(QStringLiteral("xdg-open"), QStringLiteral("web browser"), {url}, this,
                [what, url](const QString& reason) {
                    ShowMessage(QStringLiteral("The %1 \"%2\" could not be opened. Reason: %3.").arg(what, url, reason),
                                QStringLiteral("Pullface"), QMessageBox::Warning);
                });
}

void MainWindow::Online1Click() { OpenWebPage(QStringLiteral("web page"), HomePage); }
void MainWindow::Help2Click() { OpenWebPage(QStringLiteral("F.A.Q. page"), FaqPage); }

void MainWindow::About1Click() { emit aboutRequested(); }

void MainWindow::SetFileName(const QString& fileName)
{
    doc_->fileName = fileName;
    UserSettings().setValue(QStringLiteral("files/folder"), QFileInfo(fileName).absolutePath());
    setWindowTitle(QFileInfo(fileName).fileName() + QStringLiteral("[*] — Pullface v5.95"));
    setWindowModified(doc_->isModified());
}

void MainWindow::Caricature1Click() { emit caricatureWanted(); }

void MainWindow::Caricature(int strength)
{
    jobs_->whenIdle([this, strength] {
        // Found and warped on a copy of the picture, taken by the document as one history step.
        struct Result { size_t faces = 0; PictureEdit edit; };
        auto result = std::make_shared<Result>();
        QImage picture = doc_->picture();
        const double zoom = doc_->zoomPercent();
        Jobs::Job job;
        job.name = QStringLiteral("Finding the faces");
        job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
        job.work = [picture, zoom, strength, result](JobContext& context) mutable {
            const std::vector<Face> faces = FindFaces(picture);
            result->faces = faces.size();
            if (faces.empty())
                return;
            const std::vector<CaricatureStep> steps = PlanCaricature(faces, strength, zoom);
            result->edit = Document::EditCopy(std::move(picture), QImage(), [&](Document& d) {
                ApplyCaricatureSteps(d, steps, zoom, context.progress());
            });
        };
        job.done = [this, result] {
            if (result->faces == 0) {
                ShowMessage("No face was found in the picture. The one-click caricature needs a face looking at "
                            "the camera, whole and not too small.");
                return;
            }
            doc_->commit(std::move(result->edit));
            doc_->backup();
            StatusBar1->showMessage(result->faces == 1 ? QStringLiteral("1 face changed.")
                                                       : QStringLiteral("%1 faces changed.").arg(result->faces));
        };
        jobs_->start(std::move(job));
    });
}
void MainWindow::ImageSize1Click() { emit sizeDialogRequested(); }

void MainWindow::zoomStep(double factor)
{
    if (doc_->selectMode) {
        emit selectionDropped();
        SpeedButton11->setEnabled(false);
    }
    doc_->setZoomPercent(doc_->zoomPercent() * factor);   // the view stays usable: 1 % to 6400 %
}

void MainWindow::ShowZoom(double z)
{
    QLabel* label = Label1;
    // One decimal, ties away from zero (156.25 shows 156.3).
    QLocale locale;   // the user's decimal separator, no thousands separator ("1819.0%")
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    label->setText(locale.toString(std::round(z * 10) / 10, 'f', 1) + "%");
    label->adjustSize();   // a label outside a layout keeps its first size and would cut "125.0%" short
}

void MainWindow::ZoomFitClick()
{
    if (doc_->selectMode) {
        emit selectionDropped();
        SpeedButton11->setEnabled(false);
    }
    emit fitWanted();
}

void MainWindow::ZoomActualClick()
{
    if (doc_->selectMode) {
        emit selectionDropped();
        SpeedButton11->setEnabled(false);
    }
    doc_->setZoomPercent(100.0);
}

void MainWindow::SpeedButton8Click() { zoomStep(0.8); }
void MainWindow::SpeedButton9Click() { zoomStep(1.25); }

}  // namespace pf
