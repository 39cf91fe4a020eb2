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

const char* const TForm1::OpenFilter =
    "All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;*.jpg (*.jpg);;*.jpeg (*.jpeg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.emf (*.emf);;*.gif (*.gif);;*.png (*.png);;"
    "All files (*)";
const char* const TForm1::SaveFilter = "*.jpg (*.jpg);;*.bmp (*.bmp);;*.wmf (*.wmf);;*.png (*.png)";

QSettings UserSettings() { return QSettings(QStringLiteral("pullface"), QStringLiteral("pullface")); }

QString TForm1::RememberedFolder() { return UserSettings().value(QStringLiteral("files/folder")).toString(); }

void TForm1::Open1Click()
{
    // Cancelling the dialog, or a file that can't be read, leaves the picture, the picture
    // Restore returns to and the history as they were.
    OpenPictureFile();
}

bool TForm1::OpenPictureFile()
{
    const FileDialogResult chosen = RunOpenDialog(this, OpenFilter, RememberedFolder());
    if (!chosen.accepted)
        return false;
    return LoadIntoPicture(chosen.fileName);
}

bool TForm1::LoadIntoPicture(const QString& fileName)
{
    QImage loaded;
    try {
        loaded = LoadPicture(fileName);
    } catch (const PictureError& e) {
        if (e.fileType() == PictureType::Icon)
            ShowMessage("Input picture" + fileName + "Error." + e.text(), "Exit", QMessageBox::Warning);
        else
            ShowMessage(e.text(), "Pullface", QMessageBox::Warning);
        return false;
    }
    doc_->open(loaded);
    SetFileName(fileName);
    emit pictureOpened();
    return true;
}

void TForm1::OpenFile(const QString& fileName) { LoadIntoPicture(fileName); }

static QString DroppedFile(const QMimeData* data)
{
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
    Guard([&] { OpenFile(file); });
}

void TForm1::Save1Click()
{
    // The dialog suggests the opened file's folder and name, in the type last saved.
    QSettings settings = UserSettings();
    lastSaveFilter_ = std::clamp(settings.value(QStringLiteral("save/type"), lastSaveFilter_).toInt(), kSaveJpeg, kSavePng);
    const QString suggested = fileName_.isEmpty() ? RememberedFolder()
                                                  : QFileInfo(fileName_).dir().filePath(QFileInfo(fileName_).completeBaseName());
    const FileDialogResult chosen = RunSaveDialog(this, SaveFilter, lastSaveFilter_, suggested);
    if (!chosen.accepted || chosen.filterIndex < kSaveJpeg || chosen.filterIndex > kSavePng)
        return;
    lastSaveFilter_ = chosen.filterIndex;
    settings.setValue(QStringLiteral("save/type"), lastSaveFilter_);
    int quality = std::clamp(settings.value(QStringLiteral("save/jpegQuality"), kJpegQualityDefault).toInt(), 1, 100);
    if (chosen.filterIndex == kSaveJpeg) {
        if (!RunQualityDialog(this, quality))
            return;
        settings.setValue(QStringLiteral("save/jpegQuality"), quality);
    }
    const QString target = ForceExtension(chosen.fileName, chosen.filterIndex);
    if (QFileInfo::exists(target)
        && ShowMessage(QFileInfo(target).fileName() + " already exists.\nDo you want to replace it?", "Pullface",
                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    SavePicture(doc_->picture(), target, chosen.filterIndex, quality);
    SetFileName(target);
}

}  // namespace pf
