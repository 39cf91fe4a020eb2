/*
 * Turns the window's Open and Save commands, dropped files and the close check into commands
 * queued through Jobs: decoding and writing run as jobs, and the document changes only in their
 * done steps. maybeSaveChanges is the gate for opening and closing: it calls back with go true
 * when the picture is unmodified, saved or discarded. saveAs asks for the name, type, JPEG quality
 * and overwrite, then writes in a job; each of its exits calls the continuation once, with true
 * only after a successful write. setFileName keeps the document's name, the remembered folder and
 * the window's file name in step.
 */
#include "ui/main/file_commands.h"

#include "editor/document.h"
#include "files/formats.h"
#include "files/save_types.h"
#include "files/decoder/load_isolated.h"
#include "ui/dialogs.h"
#include "ui/jobs.h"
#include "ui/main/main_window.h"
#include "ui/messages.h"
#include "ui/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <algorithm>

namespace pf {

// Only marked for translation here; openChosenFile passes it through tr when the dialog is shown.
const char* const FileCommands::OpenFilter = QT_TRANSLATE_NOOP("pf::FileCommands",
    "All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;"
    "All files (*)");

// Empty until setFileName has stored a folder.
QString FileCommands::RememberedFolder() { return UserSettings().value(QStringLiteral("files/folder")).toString(); }

FileCommands::FileCommands(Document* document, Jobs* jobs, MainWindow* window)
    : QObject(window), doc_(document), jobs_(jobs), window_(window)
{
    window->bind(Command::Open, [this] { open(); });
    window->bind(Command::Save, [this] { save(); });
    connect(window, &MainWindow::fileDropped, this, &FileCommands::openFile);
    // Closing goes through the same save question as opening.
    window->setCloseCheck([this](const std::function<void(bool go)>& then) { maybeSaveChanges(then); });
}

void FileCommands::open()
{
    // Cancelling the question or the dialog, or a file that can't be read, leaves the picture,
    // the picture Restore returns to and the history as they were.
    jobs_->whenIdle([this] {
        // Asked inside the queued command, so the question sees the document after any running job
        // has committed.
        maybeSaveChanges([this](bool go) {
            if (go)
                openChosenFile();
        });
    });
}

void FileCommands::openChosenFile()
{
    const FileDialogResult chosen = RunOpenDialog(window_, tr(OpenFilter), RememberedFolder());
    if (chosen.accepted)
        load(chosen.fileName);
}

void FileCommands::load(const QString& fileName)
{
    // Decoded away from the window: a large photo takes a while, and the user may stop it.
    auto loaded = std::make_shared<QImage>();
    Jobs::Job job;
    job.name = tr("Opening %1").arg(QFileInfo(fileName).fileName());
    // The worker gets the job's stop request through context.cancel().
    job.cancellable = true;
    job.work = [fileName, loaded](JobContext& context) {
        *loaded = LoadPictureIsolated(fileName, context.cancel());
    };
    job.done = [this, fileName, loaded] {
        doc_->open(*loaded);
        *loaded = QImage();
        doc_->openedFileName = fileName;
        setFileName(fileName);
        emit pictureOpened();
    };
    job.failed = [this](std::exception_ptr error) {
        try {
            // Rethrown to sort the error: a cancel only shows a note for five seconds, since done
            // never ran and the document is untouched.
            std::rethrow_exception(error);
        } catch (const PictureError& e) {
            if (e.problem() == PictureProblem::Cancelled)
                window_->showPictureMessage(tr("Opening cancelled: the picture is as it was."), 5000);
            else if (e.fileType() == PictureType::Icon)
                ShowMessage(tr("Error in the input picture. %1").arg(e.text()), tr("Exit"), QMessageBox::Warning);
            else
                ShowMessage(e.text(), "Pullface", QMessageBox::Warning);
        } catch (...) {
            // Any other error falls back to the default error box.
            Jobs::ShowFailure(std::current_exception());
        }
    };
    jobs_->start(std::move(job));
}

void FileCommands::openFile(const QString& fileName)
{
    jobs_->whenIdle([this, fileName] {
        maybeSaveChanges([this, fileName](bool go) {
            if (go)
                load(fileName);
        });
    });
}

void FileCommands::save()
{
    // Save always asks for a name and type, through saveAs.
    jobs_->whenIdle([this] { saveAs(); });
}

void FileCommands::saveAs(std::function<void(bool saved)> then)
{
    // A no-op continuation, so every exit below can call then without a null check.
    if (!then)
        then = [](bool) {};
    // The dialog suggests the opened file's folder and name, in the type last saved.
    QSettings settings = UserSettings();
    // The stored type is clamped into the save types; with nothing stored the last value in this
    // object stays.
    lastSaveFilter_ = std::clamp(settings.value(QStringLiteral("save/type"), lastSaveFilter_).toInt(), kSaveJpeg, kSavePng);
    const QString& current = doc_->fileName;
    // No file name: the remembered folder; else, for example, /photos/cat.jpg gives /photos/cat,
    // in its own folder and without the extension.
    const QString suggested = current.isEmpty() ? RememberedFolder()
                                                : QFileInfo(current).dir().filePath(QFileInfo(current).completeBaseName());
    const FileDialogResult chosen = RunSaveDialog(window_, SaveDialogFilter(), lastSaveFilter_, suggested);
    // A filter outside the save types counts as a cancel.
    if (!chosen.accepted || chosen.filterIndex < kSaveJpeg || chosen.filterIndex > kSavePng)
        return then(false);
    lastSaveFilter_ = chosen.filterIndex;
    settings.setValue(QStringLiteral("save/type"), lastSaveFilter_);
    // Read for every type, though only a JPEG uses it; the job captures it either way.
    int quality = std::clamp(settings.value(QStringLiteral("save/jpegQuality"), kJpegQualityDefault).toInt(), 1, 100);
    if (chosen.filterIndex == kSaveJpeg) {
        if (!RunQualityDialog(window_, quality))
            return then(false);
        settings.setValue(QStringLiteral("save/jpegQuality"), quality);
    }
    // The overwrite question is asked about this name, the one the job writes.
    const QString target = ForceExtension(chosen.fileName, chosen.filterIndex);
    if (QFileInfo::exists(target)
        && ShowMessage(tr("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(target).fileName()),
                       "Pullface", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return then(false);
    // Written away from the window from the picture as it is now (nothing changes it meanwhile);
    // the file is written through a temporary one, so a failed save never damages it.
    const QImage picture = doc_->picture();
    const int type = chosen.filterIndex;
    Jobs::Job job;
    job.name = tr("Saving %1").arg(QFileInfo(target).fileName());
    // Pictures of at most QuickPixels are written on the spot, with no job shown.
    job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
    job.work = [picture, target, type, quality](JobContext&) { SavePicture(picture, target, type, quality); };
    // The continuation runs only after the name is set and the document marked saved, so an open
    // or a close that waits on it sees the saved state.
    job.done = [this, target, then] {
        setFileName(target);
        doc_->markSaved();
        then(true);
    };
    // A failed write shows its error and answers false, so an open or a close waiting on the save
    // does not go ahead.
    job.failed = [then](std::exception_ptr error) {
        Jobs::ShowFailure(error);
        then(false);
    };
    jobs_->start(std::move(job));
}

void FileCommands::maybeSaveChanges(const std::function<void(bool go)>& then)
{
    // An unmodified picture needs no question.
    if (!doc_->isModified())
        return then(true);
    const QString name = doc_->fileName.isEmpty() ? tr("the picture")
                                                  : tr("\"%1\"").arg(QFileInfo(doc_->fileName).fileName());
    const QMessageBox::StandardButton answer =
        ShowMessage(tr("Do you want to save the changes to %1? They are lost if you don't save them.").arg(name),
                    QStringLiteral("Pullface"), QMessageBox::Warning,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    {{QMessageBox::Save, tr("&Save")}, {QMessageBox::Discard, tr("&Don't Save")}});
    switch (answer) {
    // Saving answers with the save's own outcome: cancelling the save dialog also cancels the open
    // or close.
    case QMessageBox::Save: return saveAs(then);
    case QMessageBox::Discard: return then(true);
    default: return then(false);   // Cancel, Escape, the box closed
    }
}

void FileCommands::setFileName(const QString& fileName)
{
    doc_->fileName = fileName;
    // The folder is remembered for the next open and save dialogs.
    UserSettings().setValue(QStringLiteral("files/folder"), QFileInfo(fileName).absolutePath());
    window_->showFileName(fileName);
}

}  // namespace pf
