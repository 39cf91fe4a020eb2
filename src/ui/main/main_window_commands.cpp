// Opening and saving pictures.
#include "editor/document.h"
#include "files/formats.h"
#include "files/save_types.h"
#include "files/decoder/load_isolated.h"
#include "ui/dialogs.h"
#include "ui/jobs.h"
#include "ui/main/main_window.h"
#include "ui/messages.h"
#include "ui/settings.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QMimeData>

namespace pf {

const char* const MainWindow::OpenFilter =
    "All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;"
    "All files (*)";

QString MainWindow::RememberedFolder() { return UserSettings().value(QStringLiteral("files/folder")).toString(); }

void MainWindow::Open1Click()
{
    // Cancelling the question or the dialog, or a file that can't be read, leaves the picture,
    // the picture Restore returns to and the history as they were.
    jobs_->whenIdle([this] {
        MaybeSaveChanges([this](bool go) {
            if (go)
                OpenPictureFile();
        });
    });
}

void MainWindow::OpenPictureFile()
{
    const FileDialogResult chosen = RunOpenDialog(this, OpenFilter, RememberedFolder());
    if (chosen.accepted)
        LoadIntoPicture(chosen.fileName);
}

void MainWindow::LoadIntoPicture(const QString& fileName)
{
    // Decoded away from the window: a large photo takes a while, and the user may stop it.
    // (Restore's copy of the picture is made there too.)
    auto loaded = std::make_shared<std::pair<QImage, QImage>>();
    Jobs::Job job;
    job.name = "Opening " + QFileInfo(fileName).fileName();
    job.cancellable = true;
    job.work = [fileName, loaded](JobContext& context) {
        QImage picture = LoadPictureIsolated(fileName, context.cancel());
        loaded->second = picture.copy();
        loaded->first = std::move(picture);
    };
    job.done = [this, fileName, loaded] {
        doc_->open(loaded->first, std::move(loaded->second));
        *loaded = {};
        SetFileName(fileName);
        emit pictureOpened();
    };
    job.failed = [this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const PictureError& e) {
            if (e.problem() == PictureProblem::Cancelled)
                StatusBar1->showMessage(QStringLiteral("Opening cancelled: the picture is as it was."), 5000);
            else if (e.fileType() == PictureType::Icon)
                ShowMessage("Error in the input picture. " + e.text(), "Exit", QMessageBox::Warning);
            else
                ShowMessage(e.text(), "Pullface", QMessageBox::Warning);
        } catch (...) {
            Jobs::ShowFailure(std::current_exception());
        }
    };
    jobs_->start(std::move(job));
}

void MainWindow::OpenFile(const QString& fileName)
{
    jobs_->whenIdle([this, fileName] {
        MaybeSaveChanges([this, fileName](bool go) {
            if (go)
                LoadIntoPicture(fileName);
        });
    });
}

static QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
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
    QMetaObject::invokeMethod(this, [this, file] { Guard([&] { OpenFile(file); }); }, Qt::QueuedConnection);
}

void MainWindow::Save1Click()
{
    jobs_->whenIdle([this] { SaveAs(); });
}

void MainWindow::SaveAs(std::function<void(bool saved)> then)
{
    if (!then)
        then = [](bool) {};
    // The dialog suggests the opened file's folder and name, in the type last saved.
    QSettings settings = UserSettings();
    lastSaveFilter_ = std::clamp(settings.value(QStringLiteral("save/type"), lastSaveFilter_).toInt(), kSaveJpeg, kSavePng);
    const QString& current = doc_->fileName;
    const QString suggested = current.isEmpty() ? RememberedFolder()
                                                : QFileInfo(current).dir().filePath(QFileInfo(current).completeBaseName());
    const FileDialogResult chosen = RunSaveDialog(this, SaveDialogFilter(), lastSaveFilter_, suggested);
    if (!chosen.accepted || chosen.filterIndex < kSaveJpeg || chosen.filterIndex > kSavePng)
        return then(false);
    lastSaveFilter_ = chosen.filterIndex;
    settings.setValue(QStringLiteral("save/type"), lastSaveFilter_);
    int quality = std::clamp(settings.value(QStringLiteral("save/jpegQuality"), kJpegQualityDefault).toInt(), 1, 100);
    if (chosen.filterIndex == kSaveJpeg) {
        if (!RunQualityDialog(this, quality))
            return then(false);
        settings.setValue(QStringLiteral("save/jpegQuality"), quality);
    }
    const QString target = ForceExtension(chosen.fileName, chosen.filterIndex);
    if (QFileInfo::exists(target)
        && ShowMessage("\"" + QFileInfo(target).fileName() + "\" already exists. Do you want to replace it?",
                       "Pullface", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return then(false);
    // Written away from the window from the picture as it is now (nothing changes it meanwhile);
    // the file is written through a temporary one, so a failed save never damages it.
    const QImage picture = doc_->picture();
    const int type = chosen.filterIndex;
    Jobs::Job job;
    job.name = "Saving " + QFileInfo(target).fileName();
    job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
    job.work = [picture, target, type, quality](JobContext&) { SavePicture(picture, target, type, quality); };
    job.done = [this, target, then] {
        SetFileName(target);
        doc_->markSaved();
        then(true);
    };
    job.failed = [then](std::exception_ptr error) {
        Jobs::ShowFailure(error);
        then(false);
    };
    jobs_->start(std::move(job));
}

void MainWindow::MaybeSaveChanges(const std::function<void(bool go)>& then)
{
    if (!doc_->isModified())
        return then(true);
    const QString name = doc_->fileName.isEmpty() ? QStringLiteral("the picture")
                                                  : "\"" + QFileInfo(doc_->fileName).fileName() + "\"";
    const QMessageBox::StandardButton answer =
        ShowMessage(QStringLiteral("Do you want to save the changes to %1? They are lost if you don't save them.").arg(name),
                    QStringLiteral("Pullface"), QMessageBox::Warning,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    {{QMessageBox::Save, QStringLiteral("&Save")}, {QMessageBox::Discard, QStringLiteral("&Don't Save")}});
    switch (answer) {
    case QMessageBox::Save: return SaveAs(then);
    case QMessageBox::Discard: return then(true);
    default: return then(false);   // Cancel, Escape, the box closed
    }
}

}  // namespace pf
