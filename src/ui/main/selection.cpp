// Select mode, crop, copy and paste.
#include "editor/document.h"
#include "files/decoder/pasted.h"
#include "files/formats.h"
#include "picture/picture.h"
#include "ui/jobs.h"
#include "ui/main/main_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace pf {

namespace {

// Select mode is over: the select button comes up and crop can't act.
void PressCropButton(MainWindow* f)
{
    f->SpeedButton2->setChecked(false);
    f->SpeedButton11->setEnabled(false);
}

}  // namespace

// Entering select mode asks for the first page before the mode change is announced. Leaving it
// also unchecks the button and disables crop through the helper. The last line sets the button to
// match the mode, whichever way the click left it.
void MainWindow::SpeedButton2Click()
{
    if (doc_->selectMode) {
        doc_->selectMode = false;
        PressCropButton(this);
        emit selectModeChanged(false);
    } else {
        doc_->selectMode = true;
        emit firstPageWanted();
        emit selectModeChanged(true);
    }
    SpeedButton2->setChecked(doc_->selectMode);
}

void MainWindow::SpeedButton11Click()
{
    // Crop runs only once no job is running.
    jobs_->whenIdle([this] { Crop(); });
}

void MainWindow::Crop()
{
    // Emitted first, so the selection is dropped even when nothing is cropped.
    emit selectionDropped();
    // The selection is clipped to the picture; a selection with nothing inside crops nothing.
    const QImage part = CopySelection(doc_->picture(), doc_->selLeft, doc_->selTop, doc_->selRight, doc_->selBottom);
    if (part.isNull())
        return;
    // Select mode ends, the select button comes up, and crop and the copy action are disabled, all
    // before the picture is replaced.
    doc_->selectMode = false;
    SpeedButton2->setChecked(false);
    SpeedButton11->setEnabled(false);
    action(6)->setEnabled(false);
    doc_->startOver(part);
    emit selectModeChanged(false);
    emit signCursorWanted();
}

void MainWindow::Action6Execute()
{
    // Returns without copying while action(6) is disabled, however this handler was reached.
    if (!action(6)->isEnabled())
        return;
    jobs_->whenIdle([this] { Copy(); });
}

void MainWindow::Copy()
{
    // Unlike crop, copy keeps the selection, select mode and the picture as they are.
    const QImage part = CopySelection(doc_->picture(), doc_->selLeft, doc_->selTop, doc_->selRight, doc_->selBottom);
    if (part.isNull())
        return;
    QGuiApplication::clipboard()->setImage(part);
}

void MainWindow::Action9Execute()
{
    jobs_->whenIdle([this] { Paste(); });
}

void MainWindow::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QImage pasted;
    try {
        pasted = ToPictureFormat(decoder::PastedPicture(data));
    } catch (const PictureError& e) {
        StatusBar1->showMessage(e.text(), 5000);
        return;
    }
    if (pasted.isNull()) {
        // Nothing changes: not the picture, not its history, not select mode.
        StatusBar1->showMessage(QStringLiteral("Nothing to paste: the clipboard holds no picture."), 5000);
        return;
    }
    // Only a real paste drops the selection and ends select mode; an empty clipboard leaves both
    // alone.
    emit selectionDropped();
    doc_->selectMode = false;
    PressCropButton(this);
    action(6)->setEnabled(false);
    doc_->startOver(pasted);
    emit selectModeChanged(false);
    emit signCursorWanted();
}

}  // namespace pf
