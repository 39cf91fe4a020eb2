#include "ui/forms.h"

#include "editor/document.h"
#include "editor/recovery.h"
#include "picture/picture.h"
#include "tools/tool_settings.h"
#include "ui/about/about.h"
#include "ui/image_size/image_size.h"
#include "ui/jobs.h"
#include "ui/main/form1.h"
#include "ui/messages.h"
#include "ui/settings.h"
#include "ui/tools/tools.h"
#include "ui/work_area/work_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>
#include <QLocale>
#include <exception>

// The resources live in a static library: their registration must be pulled in by name.
static void InitResources() { Q_INIT_RESOURCE(resources); }

namespace pf {

namespace {

// The tools panel's progress bar showing a tool's progress.
struct BarProgress : ProgressDisplay {
    TProgressBar* bar = nullptr;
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
    setApplicationDisplayName("Pullface");
    setApplicationVersion("5.95");
    setDesktopFileName("org.pullface.Pullface");
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("An unexpected error occurred."));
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

    e.Form1 = new TForm1(e.document, e.jobs);
    e.Work_area = new TWork_area(e.document, e.tools, bar, e.jobs);
    e.Form1->mdiArea->addSubWindow(e.Work_area);
    e.Work_area->show();
    // A tool window of the main window (transient for it): window managers keep it above the main
    // window only, and minimise and restore it with the main window.
    e.Tools = new TTools(e.document, e.tools, e.jobs, e.Form1);
    bar->bar = e.Tools->ProgressBar1;
    e.About_us = new TAbout_us;
    e.Image_Size = new TImage_Size(e.document, e.jobs);

    TForm1* main = e.Form1;
    TWork_area* work = e.Work_area;
    TTools* panel = e.Tools;
    QObject::connect(work, &TWork_area::zoomStepRequested, main, Guarded(main, &TForm1::zoomStep));
    QObject::connect(work, &TWork_area::copyAvailable, main, &TForm1::SetCopyAvailable);
    QObject::connect(work, &TWork_area::cropAvailable, main, &TForm1::SetCropAvailable);
    QObject::connect(main, &TForm1::selectModeChanged, work, &TWork_area::SelectModeChanged);
    QObject::connect(main, &TForm1::selectModeChanged, panel, &TTools::SelectModeChanged);
    QObject::connect(main, &TForm1::selectionDropped, work, [work] {
        work->RemoveTheRect2();
        work->Image1->update();
    });
    QObject::connect(main, &TForm1::signCursorWanted, work, &TWork_area::setsigncursor);
    QObject::connect(main, &TForm1::firstPageWanted, panel, &TTools::ShowFirstPage);
    // Every whole new picture (open, restore, crop, paste, resize) starts again on the first page.
    QObject::connect(e.document, &Document::historyReset, panel, &TTools::ShowFirstPage);
    QObject::connect(main, &TForm1::fitWanted, work, [work] { work->FitToWindow(false); });
    // A picture larger than the view opens fitted; one that fits opens at the current zoom.
    QObject::connect(main, &TForm1::pictureOpened, work, [work] { work->FitToWindow(true); });
    QObject::connect(main, &TForm1::caricatureWanted, panel, &TTools::RequestCaricature);
    QObject::connect(panel, &TTools::caricatureRequested, main, Guarded(main, &TForm1::Caricature));
    QObject::connect(main, &TForm1::aboutRequested, e.About_us, [about = e.About_us] {
        about->show();
        about->raise();
    });
    QObject::connect(main, &TForm1::sizeDialogRequested, e.Image_Size, [size = e.Image_Size] {
        size->show();
        size->raise();
    });
    // Closing the tools panel only hides it; the Edit menu brings it back.
    QObject::connect(main, &TForm1::toolsPanelWanted, panel, [panel] {
        panel->show();
        panel->raise();
        panel->activateWindow();
    });
    e.recovery = new Recovery(e.document);
    // A long job: the status bar shows it from half a second on, with its progress; a warp's
    // progress shows on the tools panel's bar too.
    QObject::connect(e.jobs, &Jobs::started, main, &TForm1::JobStarted);
    QObject::connect(e.jobs, &Jobs::showBusy, main, &TForm1::ShowBusy);
    QObject::connect(e.jobs, &Jobs::progressed, main, &TForm1::ShowProgress);
    QObject::connect(e.jobs, &Jobs::idle, main, &TForm1::HideBusy);
    // A command given while a job runs waits for it: the status bar says so.
    QObject::connect(e.jobs, &Jobs::commandWaits, main, [main](const QString& job) {
        main->StatusBar1->showMessage(QStringLiteral("Waiting for \"%1\" to finish...").arg(job), 5000);
    });
    QObject::connect(e.jobs, &Jobs::progressed, panel, [bar](int done, int total) {
        if (total > 0)
            bar->bar->SetPosition(done);
    });

    main->show();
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

}  // namespace

void RestoreLayout(Editor& e)
{
    QSettings s = UserSettings();
    const QScreen* screen = e.Form1->screen() ? e.Form1->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    if (!s.contains(QStringLiteral("layout/main")) || !e.Form1->restoreGeometry(s.value(QStringLiteral("layout/main")).toByteArray())) {
        // First start: the usual sizes, made to fit the screen.
        e.Form1->setGeometry(IntoScreen(QRect(free.left() + 2, free.top() + 23, 885, 611), free));
        e.Tools->setGeometry(IntoScreen(QRect(e.Form1->geometry().right() - 250, e.Form1->y() + 84, 241, 306), free));
        return;
    }
    e.Tools->restoreGeometry(s.value(QStringLiteral("layout/tools")).toByteArray());
    e.Tools->setGeometry(IntoScreen(e.Tools->geometry(), free));
    const QRect work = s.value(QStringLiteral("layout/picture")).toRect();
    if (work.isValid())
        e.Work_area->setGeometry(work);
    const int page = s.value(QStringLiteral("layout/page"), 0).toInt();
    if (page >= 0 && page < kToolPages)
        e.Tools->TabbedNotebook1->setCurrentIndex(page);
}

void SaveLayout(const Editor& e)
{
    QSettings s = UserSettings();
    s.setValue(QStringLiteral("layout/main"), e.Form1->saveGeometry());
    s.setValue(QStringLiteral("layout/tools"), e.Tools->saveGeometry());
    s.setValue(QStringLiteral("layout/picture"), e.Work_area->geometry());
    s.setValue(QStringLiteral("layout/page"), e.Tools->TabbedNotebook1->currentIndex());
}

void OfferLeftWork()
{
    if (!editor)
        return;
    Editor& e = *editor;
    const std::optional<LeftWork> left = e.recovery->takeLeftWork();
    if (!left)
        return;
    const QString what = left->fileName.isEmpty() ? QStringLiteral("a picture")
                                                   : "\"" + QFileInfo(left->fileName).fileName() + "\"";
    const QMessageBox::StandardButton answer = ShowMessage(
        QStringLiteral("Pullface ended without saving the changes to %1 the last time it ran. They were kept "
                       "at %2. Do you want to recover them?")
            .arg(what, QLocale().toString(left->written, QLocale::ShortFormat)),
        QStringLiteral("Pullface"), QMessageBox::Question, QMessageBox::Open | QMessageBox::Discard,
        {{QMessageBox::Open, QStringLiteral("&Recover")}, {QMessageBox::Discard, QStringLiteral("&Discard")}});
    if (answer == QMessageBox::Open) {
        const QString failure = e.recovery->recover(*left);
        if (!failure.isEmpty())
            ShowMessage(QStringLiteral("The changes could not be recovered. Reason: %1").arg(failure),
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
    if (e.Form1)
        e.Form1->FormClose();
    delete e.Image_Size;
    delete e.About_us;
    delete e.Tools;
    delete e.Form1;   // the work area goes with its frame
    delete e.recovery;
    delete e.tools;
    delete e.document;
    editor.reset();
}

}  // namespace pf
