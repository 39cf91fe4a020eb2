#include "ui/root/editor_windows.h"

#include "editor/document.h"
#include "editor/recovery.h"
#include "picture/picture.h"
#include "tools/tool_settings.h"
#include "ui/about/about.h"
#include "ui/batch/batch_dialog.h"
#include "ui/face/face_dialog.h"
#include "ui/image_size/picture_size_dialog.h"
#include "ui/jobs.h"
#include "ui/language.h"
#include "ui/main/edit_commands.h"
#include "ui/main/file_commands.h"
#include "ui/main/job_status.h"
#include "ui/main/main_window.h"
#include "ui/main/print_mail_commands.h"
#include "ui/main/selection_commands.h"
#include "ui/main/steps_commands.h"
#include "ui/main/view_commands.h"
#include "ui/messages.h"
#include "ui/settings.h"
#include "ui/tools/tools_panel.h"
#include "ui/work_area/work_area.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QFileInfo>
#include <QLocale>
#include <exception>

// The resources live in a static library: their registration must be pulled in by name.
static void InitResources() { Q_INIT_RESOURCE(resources); }

namespace pf {

namespace {

// The tools panel's progress bar showing a tool's progress.
struct BarProgress : ProgressDisplay {
    StepProgressBar* bar = nullptr;
    void step() override { bar->StepIt(); }
    void reset() override { bar->SetPosition(0); }
    void finish() override
    {
        bar->SetPosition(bar->maximum());
        bar->SetPosition(0);
    }
};

std::unique_ptr<Editor> editor;

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("pullface");
    // No display name: the window system would add it to every window's title ("NAME — Pullface
    // v5.95 — Pullface"); the main window's title names the program itself.
    setApplicationVersion("5.95");
    setDesktopFileName("org.pullface.Pullface");
    // The texts in the language chosen, else the system's; without its translation, English.
    try {
        UseLanguage(StartLanguage());
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QCoreApplication::translate("pf::Editor", "An unexpected error occurred."));
    }
    return false;
}

Editor& CreateForms()
{
    InitResources();
    DestroyForms();
    editor = std::make_unique<Editor>();
    Editor& e = *editor;
    e.document = new Document;
    e.document->replace(ToPictureFormat(QImage(":/sample.bmp")));
    e.tools = new ToolSettings;
    e.jobs = new Jobs;
    auto progress = std::make_unique<BarProgress>();
    BarProgress* bar = progress.get();
    e.progress = std::move(progress);

    e.mainWindow = new MainWindow(e.document, e.jobs);
    // The long work on the main window's status bar; a warp's progress shows on the tools
    // panel's bar too (below).
    e.jobStatus = new JobStatus(e.jobs, e.mainWindow);
    e.workArea = new WorkArea(e.document, e.tools, bar, e.jobs);
    e.mainWindow->mdiArea->addSubWindow(e.workArea);
    e.workArea->show();
    // A tool window of the main window (transient for it): window managers keep it above the main
    // window only, and minimise and restore it with the main window.
    e.toolsPanel = new ToolsPanel(e.document, e.tools, e.jobs, e.mainWindow);
    bar->bar = e.toolsPanel->progressBar();
    e.aboutBox = new AboutBox;
    e.sizeDialog = new PictureSizeDialog(e.document, e.jobs);
    e.faceDialog = new FaceDialog(e.document, e.mainWindow);

    MainWindow* main = e.mainWindow;
    WorkArea* work = e.workArea;
    ToolsPanel* panel = e.toolsPanel;
    Document* doc = e.document;
    // The main window's commands, each concern in a class of its own that binds its commands.
    e.fileCommands = new FileCommands(doc, e.jobs, main);
    e.viewCommands = new ViewCommands(doc, main, [work] { work->FitToWindow(false); });
    e.editCommands = new EditCommands(doc, e.jobs, main);
    e.selectionCommands = new SelectionCommands(doc, e.jobs, main);
    e.printMailCommands = new PrintMailCommands(doc, e.jobs, main);
    e.stepsCommands = new StepsCommands(doc, e.jobs, main);
    // Apply steps to pictures: its own window, offering the steps done to the picture here.
    e.batchDialog = new BatchDialog([doc](QString* problem) { return StepsCommands::PictureSteps(*doc, problem); });
    main->bind(Command::ApplySteps, [batch = e.batchDialog] {
        batch->show();
        batch->raise();
        batch->activateWindow();
    });
    // The commands that other windows carry out.
    main->bind(Command::About, [about = e.aboutBox] {
        about->show();
        about->raise();
    });
    main->bind(Command::PictureSize, [size = e.sizeDialog] {
        size->show();
        size->raise();
    });
    // Closing the tools panel only hides it; the Edit menu brings it back.
    main->bind(Command::ToolsPanel, [panel] {
        panel->show();
        panel->raise();
        panel->activateWindow();
    });
    // The caricature's strength is the tools panel's.
    main->bind(Command::Caricature, [panel] { panel->RequestCaricature(); });
    QObject::connect(panel, &ToolsPanel::caricatureRequested, e.editCommands, Guarded(e.editCommands, &EditCommands::caricature));
    // The face dialog, from the Edit menu and the tools panel, on the picture as it is once no job
    // runs; its OK goes the caricature's way.
    const auto openFaceDialog = [jobs = e.jobs, face = e.faceDialog] { jobs->whenIdle([face] { face->start(); }); };
    main->bind(Command::Face, openFaceDialog);
    QObject::connect(panel, &ToolsPanel::faceDialogRequested, e.faceDialog, [openFaceDialog] { Guard(openFaceDialog); });
    QObject::connect(e.faceDialog, &FaceDialog::changeRequested, e.editCommands,
                     [edit = e.editCommands](const std::vector<FaceLandmarks>& faces, const FaceSettings& settings) {
                         Guard([&] { edit->changeFaces(faces, settings); });
                     });

    QObject::connect(work, &WorkArea::zoomStepRequested, e.viewCommands, Guarded(e.viewCommands, &ViewCommands::zoomStep));
    QObject::connect(work, &WorkArea::copyAvailable, main, &MainWindow::setCopyAvailable);
    QObject::connect(work, &WorkArea::cropAvailable, main, &MainWindow::setCropAvailable);
    // Select mode turned on shows the tools panel's first page (whose tool is chosen), then the
    // work area takes the pointer for the band: in this order.
    QObject::connect(&doc->selection, &Selection::modeChanged, panel, [panel](bool on) {
        if (on)
            panel->ShowFirstPage();
    });
    QObject::connect(&doc->selection, &Selection::modeChanged, work, &WorkArea::SelectModeChanged);
    QObject::connect(&doc->selection, &Selection::modeChanged, panel, &ToolsPanel::SelectModeChanged);
    // A cropped or pasted picture ends select mode, whether it was on or not: the picture window as
    // select mode leaves it, then the chosen tool's pointer again.
    QObject::connect(e.selectionCommands, &SelectionCommands::pictureTaken, work, [work] {
        work->SelectModeChanged(false);
        work->showToolCursor();
    });
    // Every whole new picture (open, restore, crop, paste, resize, and their undo and redo)
    // starts again on the first page: the sketch page's edge map is made again on entry.
    QObject::connect(doc, &Document::wholePicture, panel, &ToolsPanel::ShowFirstPage);
    // A picture that fits the view opens at 100 %, a larger one fitted.
    QObject::connect(e.fileCommands, &FileCommands::pictureOpened, work, &WorkArea::ShowNewPicture);
    e.recovery = new Recovery(doc);
    // A recovery copy that can't be written is said once in the status bar.
    QObject::connect(e.recovery, &Recovery::writeFailed, main, [main](const QString& why) { main->statusBar()->showMessage(why); });
    QObject::connect(e.jobs, &Jobs::progressed, panel, [bar](int done, int total) {
        if (total > 0)
            bar->bar->SetPosition(done);
    });
    // The document's history lives from the first showing of the main window to its closing.
    QObject::connect(main, &MainWindow::closed, doc, &Document::releaseHistory);

    main->show();
    doc->startHistory();
    work->resize(615, 504);
    panel->show();
    return e;
}

namespace {

// A rectangle moved and, if need be, shrunk into the screen's free area.
QRect IntoScreen(QRect r, const QRect& screen)
{
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() - r.height() + 1));
    return r;
}

// The built-in picture is shown whole once the windows have their sizes (their layouts settle in
// the event loop): at 100 % when it fits, else fitted.
void ShowWholeLater(Editor& e)
{
    WorkArea* work = e.workArea;
    QMetaObject::invokeMethod(work, [work] { Guard([work] { work->ShowNewPicture(); }); }, Qt::QueuedConnection);
}

// The picture window fills the main window's work space once its layout has settled.
void FillAndShowWhole(Editor& e)
{
    WorkArea* work = e.workArea;
    work->FillWorkSpace();
    QMetaObject::invokeMethod(work, [work] { Guard([work] { work->FillWorkSpace(); work->ShowNewPicture(); }); }, Qt::QueuedConnection);
}

}  // namespace

void RestoreLayout(Editor& e)
{
    QSettings s = UserSettings();
    const QScreen* screen = e.mainWindow->screen() ? e.mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    if (!s.contains(QStringLiteral("layout/main")) || !e.mainWindow->restoreGeometry(s.value(QStringLiteral("layout/main")).toByteArray())) {
        // First start: the main window takes four fifths of the screen, centred, and the picture
        // window fills its work space; the tools panel at its usual place near the right edge.
        const QSize size(free.width() * 4 / 5, free.height() * 4 / 5);
        const QRect frame(free.left() + (free.width() - size.width()) / 2, free.top() + (free.height() - size.height()) / 2,
                          size.width(), size.height());
        e.mainWindow->setGeometry(IntoScreen(frame, free));
        e.toolsPanel->setGeometry(IntoScreen(QRect(e.mainWindow->geometry().right() - 250, e.mainWindow->y() + 84, 241, 306), free));
        FillAndShowWhole(e);
        return;
    }
    e.toolsPanel->restoreGeometry(s.value(QStringLiteral("layout/tools")).toByteArray());
    e.toolsPanel->setGeometry(IntoScreen(e.toolsPanel->geometry(), free));
    const QRect work = s.value(QStringLiteral("layout/picture")).toRect();
    if (work.isValid())
        e.workArea->setGeometry(work);
    const int page = s.value(QStringLiteral("layout/page"), 0).toInt();
    if (page >= 0 && page < kToolPages)
        e.toolsPanel->pages()->setCurrentIndex(page);
    if (s.value(QStringLiteral("layout/pictureFills"), !work.isValid()).toBool())
        FillAndShowWhole(e);
    else
        ShowWholeLater(e);
}

void SaveLayout(const Editor& e)
{
    QSettings s = UserSettings();
    s.setValue(QStringLiteral("layout/main"), e.mainWindow->saveGeometry());
    s.setValue(QStringLiteral("layout/tools"), e.toolsPanel->saveGeometry());
    s.setValue(QStringLiteral("layout/picture"), e.workArea->geometry());
    s.setValue(QStringLiteral("layout/pictureFills"), e.workArea->fillsWorkSpace());
    s.setValue(QStringLiteral("layout/page"), e.toolsPanel->pages()->currentIndex());
}

void OfferLeftWork()
{
    if (!editor)
        return;
    Editor& e = *editor;
    const std::optional<LeftWork> left = e.recovery->takeLeftWork();
    if (!left)
        return;
    const QString what = left->fileName.isEmpty() ? QCoreApplication::translate("pf::Editor", "a picture")
                                                   : QCoreApplication::translate("pf::Editor", "\"%1\"").arg(QFileInfo(left->fileName).fileName());
    const QMessageBox::StandardButton answer = ShowMessage(
        QCoreApplication::translate("pf::Editor", "Pullface ended without saving the changes to %1 the last time it ran. They were kept "
                       "at %2. Do you want to recover them?")
            .arg(what, QLocale().toString(left->written, QLocale::ShortFormat)),
        QStringLiteral("Pullface"), QMessageBox::Question, QMessageBox::Open | QMessageBox::Discard,
        {{QMessageBox::Open, QCoreApplication::translate("pf::Editor", "&Recover")}, {QMessageBox::Discard, QCoreApplication::translate("pf::Editor", "&Discard")}});
    if (answer == QMessageBox::Open) {
        const QString failure = e.recovery->recover(*left);
        if (failure.isEmpty()) {
            // The picture under the name it had, with unsaved changes, shown whole.
            e.mainWindow->showFileName(e.document->fileName);
            e.workArea->ShowNewPicture();
        } else
            ShowMessage(QCoreApplication::translate("pf::Editor", "The changes could not be recovered. Reason: %1").arg(failure),
                        QStringLiteral("Pullface"), QMessageBox::Warning);
    } else if (answer == QMessageBox::Discard) {
        e.recovery->discard(*left);
    } else {
        e.recovery->letGo(*left);   // asked again next time
    }
}

void DestroyForms()
{
    if (!editor)
        return;
    Editor& e = *editor;
    // A job under way ends first: a save finishes its file, an open is stopped.
    e.jobs->cancel();
    delete e.jobs;
    e.jobs = nullptr;
    e.document->releaseHistory();
    delete e.batchDialog;   // a batch under way is cancelled and waited for
    delete e.faceDialog;
    e.faceDialog = nullptr;
    delete e.sizeDialog;
    delete e.aboutBox;
    delete e.toolsPanel;
    delete e.mainWindow;   // the work area goes with its frame
    delete e.recovery;
    delete e.tools;
    delete e.document;
    editor.reset();
}

}  // namespace pf
