// Opening and saving pictures.
#include "editor/document.h"
#include "picture/formats/formats.h"
#include "ui/dialogs.h"
#include "ui/main/form1.h"
#include "ui/messages.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <QMimeData>

namespace pf {

// The first filter offers every picture type at once, and "All files (*)" lets any file be chosen;
// whether it can be read is settled in LoadIntoPicture.
const char* const TForm1::OpenFilter =
    "All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;"
    "All files (*)";
// SaveAs treats the dialog's filter index as a save type from kSaveJpeg to kSavePng and hands it
// to ForceExtension and SavePicture, so this order and those constants have to agree.
const char* const TForm1::SaveFilter = "*.jpg (*.jpg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.png (*.png)";

// The folder, the save type and the JPEG quality are all kept under this one organization and
// application pair.
QSettings UserSettings() { return QSettings(QStringLiteral("pullface"), QStringLiteral("pullface")); }

// An empty string when no folder has been stored, and the open dialog then starts with no folder.
QString TForm1::RememberedFolder() { return UserSettings().value(QStringLiteral("files/folder")).toString(); }

void TForm1::Open1Click()
{
    // Cancelling the question or the dialog, or a file that can't be read, leaves the picture,
    // the picture Restore returns to and the history as they were.
    if (!MaybeSaveChanges())
        return;
    // The result is not needed: a cancelled dialog or a failed load has already left everything as
    // it was.
    OpenPictureFile();
}

// False both when the dialog is cancelled and when the chosen file fails to load.
bool TForm1::OpenPictureFile()
{
    const FileDialogResult chosen = RunOpenDialog(this, OpenFilter, RememberedFolder());
    if (!chosen.accepted)
        return false;
    return LoadIntoPicture(chosen.fileName);
}

bool TForm1::LoadIntoPicture(const QString& fileName)
{
    // The file is read into a local image first, so a load that throws never touches the document,
    // its file name or its history.
    QImage loaded;
    try {
        loaded = LoadPicture(fileName);
    } catch (const PictureError& e) {
        // Only an icon's error gets the prefix and the "Exit" caption; every other type shows the
        // error text alone.
        if (e.fileType() == PictureType::Icon)
            ShowMessage("Error in the input picture. " + e.text(), "Exit", QMessageBox::Warning);
        else
            ShowMessage(e.text(), "Pullface", QMessageBox::Warning);
        return false;
    }
    // The document is replaced, then the title and folder follow, and only then is pictureOpened
    // emitted, so its listeners see both the new picture and the new name.
    doc_->open(loaded);
    SetFileName(fileName);
    emit pictureOpened();
    return true;
}

void TForm1::OpenFile(const QString& fileName)
{
    // The same unsaved-changes question as the open command, but with no dialog; a load failure is
    // already reported inside LoadIntoPicture.
    if (MaybeSaveChanges())
        LoadIntoPicture(fileName);
}

static QString DroppedFile(const QMimeData* data)
{
    // Only the first local-file URL counts and remote URLs are skipped; an empty result means the
    // drag is refused.
    if (!data || !data->hasUrls())
        return QString();
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return QString();
}

void TForm1::dragEnterEvent(QDragEnterEvent* e)
{
    if (!DroppedFile(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* e)
{
    const QString file = DroppedFile(e->mimeData());
    if (file.isEmpty())
        return;
    e->acceptProposedAction();
    // Opened once the drop is over: the program the file came from is not kept waiting while
    // the question about unsaved changes is open.
    QMetaObject::invokeMethod(this, [this, file] { Guard([&] { OpenFile(file); }); }, Qt::QueuedConnection);
}

void TForm1::Save1Click() { SaveAs(); }

bool TForm1::SaveAs()
{
    // The dialog suggests the opened file's folder and name, in the type last saved.
    QSettings settings = UserSettings();
    // A stale or out-of-range stored type is clamped into the save types, so a stored 0 still
    // selects kSaveJpeg.
    lastSaveFilter_ = std::clamp(settings.value(QStringLiteral("save/type"), lastSaveFilter_).toInt(), kSaveJpeg, kSavePng);
    const QString& current = doc_->fileName;
    // For "pics/a.b.png" this suggests "pics/a.b": completeBaseName drops only the last suffix,
    // and ForceExtension adds the chosen one later.
    const QString suggested = current.isEmpty() ? RememberedFolder()
                                                : QFileInfo(current).dir().filePath(QFileInfo(current).completeBaseName());
    const FileDialogResult chosen = RunSaveDialog(this, SaveFilter, lastSaveFilter_, suggested);
    if (!chosen.accepted || chosen.filterIndex < kSaveJpeg || chosen.filterIndex > kSavePng)
        return false;
    lastSaveFilter_ = chosen.filterIndex;
    // The type is stored as soon as the dialog is accepted, even if the quality dialog or the
    // overwrite question cancels afterwards.
    settings.setValue(QStringLiteral("save/type"), lastSaveFilter_);
    // Clamped to 1–100. The quality dialog edits it in place, and it is stored only when that
    // dialog is accepted; other types pass it to SavePicture unchanged.
    int quality = std::clamp(settings.value(QStringLiteral("save/jpegQuality"), kJpegQualityDefault).toInt(), 1, 100);
    if (chosen.filterIndex == kSaveJpeg) {
        if (!RunQualityDialog(this, quality))
            return false;
        settings.setValue(QStringLiteral("save/jpegQuality"), quality);
    }
    const QString target = ForceExtension(chosen.fileName, chosen.filterIndex);
    // The overwrite check runs on the name after ForceExtension, because the extension may change
    // the name; any answer but Yes writes nothing.
    if (QFileInfo::exists(target)
        && ShowMessage("\"" + QFileInfo(target).fileName() + "\" already exists. Do you want to replace it?",
                       "Pullface", QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    try {
        SavePicture(doc_->picture(), target, chosen.filterIndex, quality);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    // Only after a successful save do the title and folder follow the new file and the modified
    // mark clear.
    SetFileName(target);
    doc_->markSaved();
    return true;
}

bool TForm1::MaybeSaveChanges()
{
    if (!doc_->isModified())
        return true;
    const QString name = doc_->fileName.isEmpty() ? QStringLiteral("the picture")
                                                  : "\"" + QFileInfo(doc_->fileName).fileName() + "\"";
    const QMessageBox::StandardButton answer =
        ShowMessage(QStringLiteral("Do you want to save the changes to %1? They are lost if you don't save them.").arg(name),
                    QStringLiteral("Pullface"), QMessageBox::Warning,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    {{QMessageBox::Save, QStringLiteral("&Save")}, {QMessageBox::Discard, QStringLiteral("&Don't Save")}});
    switch (answer) {
    // A save cancelled or failed makes the open or close stop as well.
    case QMessageBox::Save: return SaveAs();
    case QMessageBox::Discard: return true;
    default: return false;   // Cancel, Escape, the box closed
    }
}

}  // namespace pf
