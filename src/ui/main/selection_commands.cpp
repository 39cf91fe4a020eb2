#include "ui/main/selection_commands.h"

#include "editor/document.h"
#include "files/decoder/pasted.h"
#include "files/formats.h"
#include "picture/picture.h"
#include "tools/tool_table.h"
#include "ui/jobs.h"
#include "ui/main/main_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStatusBar>

namespace pf {

namespace {

QImage SelectedPart(const Document& doc)
{
    const Selection& s = doc.selection;
    return CopySelection(doc.picture(), s.left(), s.top(), s.right(), s.bottom());
}

}  // namespace

SelectionCommands::SelectionCommands(Document* document, Jobs* jobs, MainWindow* window)
    : QObject(window), doc_(document), jobs_(jobs), window_(window)
{
    window->bind(Command::Select, [this] { toggleSelectMode(); });
    window->bind(Command::Crop, [this] { crop(); });
    window->bind(Command::Copy, [this] { copy(); });
    window->bind(Command::Paste, [this] { paste(); });
}

void SelectionCommands::toggleSelectMode()
{
    doc_->selection.setOn(!doc_->selection.isOn());   // the window shows the mode on its button
}

void SelectionCommands::crop()
{
    jobs_->whenIdle([this] { cropNow(); });
}

void SelectionCommands::cropNow()
{
    const QImage part = SelectedPart(*doc_);
    if (part.isNull()) {
        doc_->selection.clear();
        return;
    }
    window_->setCopyAvailable(false);
    // The step: the part of the selection inside the picture.
    const Selection& s = doc_->selection;
    const QRect taken = QRect(QPoint(s.left() - 1, s.top() - 1), QPoint(s.right() - 1, s.bottom() - 1)) & doc_->picture().rect();
    const int args[] = {taken.x(), taken.y(), taken.width(), taken.height()};
    doc_->startOver(part, {CommandStepText(CommandId::Crop, args)});   // one step: its undo brings back the picture and this selection
    doc_->selection.clear();
    doc_->selection.setOn(false);
    emit pictureTaken();
}

void SelectionCommands::copy()
{
    if (!window_->shortcut(Command::Copy)->isEnabled())
        return;
    jobs_->whenIdle([this] { copyNow(); });
}

void SelectionCommands::copyNow()
{
    const QImage part = SelectedPart(*doc_);
    if (part.isNull())
        return;
    QGuiApplication::clipboard()->setImage(part);
}

void SelectionCommands::paste()
{
    jobs_->whenIdle([this] { pasteNow(); });
}

void SelectionCommands::pasteNow()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QImage pasted;
    try {
        // Another program's picture bytes are decoded in the decoder process.
        pasted = ToPictureFormat(decoder::PastedPicture(data));
    } catch (const PictureError& e) {
        window_->statusBar()->showMessage(e.text(), 5000);
        return;
    }
    if (pasted.isNull()) {
        // Nothing changes: not the picture, not its history, not select mode.
        window_->statusBar()->showMessage(tr("Nothing to paste: the clipboard holds no picture."), 5000);
        return;
    }
    window_->setCopyAvailable(false);
    // One step, undone like any other; no step of pullface-cli can say it.
    doc_->startOver(pasted, {QT_TRANSLATE_NOOP("pf::StepsCommands", "a paste from the clipboard"), false});
    doc_->selection.clear();
    doc_->selection.setOn(false);
    emit pictureTaken();
}

}  // namespace pf
