#include "editor/document.h"

#include "picture/picture.h"
#include "sketch/sketch.h"

namespace pf {

Document::Document(QObject* parent) : QObject(parent) {}

void Document::changed(const QRect& pictureRect)
{
    if (pictureRect.isEmpty())
        return;
    changed_ |= pictureRect & picture_.rect();
    emit pictureChanged(pictureRect);
    noteModified();
}

void Document::replace(const QImage& picture)
{
    put(picture);
    noteModified();
}

void Document::put(const QImage& picture)
{
    picture_ = picture;
    changed_ = picture_.rect();
    emit pictureReplaced();
}

void Document::open(const QImage& picture)
{
    // A copy of its own, so that the first edit of the picture doesn't have to copy it.
    open(picture, picture.copy());
}

void Document::open(const QImage& picture, QImage openedCopy)
{
    openedPicture = std::move(openedCopy);
    put(picture);
    reset();
    openedNumber_ = savedNumber_ = current();
    noteModified();
}

void Document::startOver(const QImage& picture)
{
    put(picture);
    reset();
    noteModified();
}

PictureEdit Document::EditCopy(QImage picture, QImage edgeMap, const std::function<void(Document&)>& edit)
{
    PictureEdit result;
    {
        Document work;
        work.picture_ = std::move(picture);
        work.edgeMap = std::move(edgeMap);
        connect(&work, &Document::pictureReplaced, &work, [&result] { result.replaced = true; }, Qt::DirectConnection);
        edit(work);
        result.changed = work.changed_;
        result.picture = std::move(work.picture_);
    }
    if (!result.replaced && result.changed.isEmpty())
        result.picture = QImage();   // nothing to take
    return result;
}

void Document::commit(PictureEdit edit)
{
    if (edit.replaced) {
        replace(edit.picture);
        return;
    }
    if (edit.changed.isEmpty() || edit.picture.size() != picture_.size())
        return;
    // Outside the part written, the copy holds the picture's own pixels: it becomes the picture.
    picture_ = std::move(edit.picture);
    changed(edit.changed);
}

void Document::restore() { restore(openedPicture.copy()); }   // Restore's target stays untouched by later edits

void Document::restore(QImage copy)
{
    put(std::move(copy));
    reset();
    slotPicture_[size_t(history_.historyIndex)] = openedNumber_;   // the picture as opened, again
    noteModified();
}

void Document::markSaved()
{
    // Saved halfway through a stroke: the next step is a picture of its own, unlike the one saved.
    savedNumber_ = changed_.isEmpty() ? current() : nextPicture_++;
    noteModified();
}

void Document::markUnsaved()
{
    savedNumber_ = nextPicture_++;
    noteModified();
}

void Document::noteModified()
{
    const bool now = !changed_.isEmpty() || current() != savedNumber_;
    if (now == modified_)
        return;
    modified_ = now;
    emit modifiedChanged(now);
}

bool Document::setZoomPercent(double z)
{
    if (!(z >= 1.0 && z <= 6400.0))
        return false;   // the view stays usable: 1 % to 6400 %
    zoomPercent_ = z;
    emit zoomChanged(z);
    return true;
}

void Document::makeEdgeMap() { edgeMap = EdgeMap(picture_); }

void Document::startHistory()
{
    history_.historyIndex = 1;
    history_.undoDepth = 0;
    history_.redoDepth = 0;
    history_.historyRing.create();
    history_.historyRing.store(1, picture_);
    slotPicture_[1] = nextPicture_++;
    openedNumber_ = savedNumber_ = slotPicture_[1];
    changed_ = QRect();
    emit historyChanged();
    noteModified();
}

void Document::releaseHistory()
{
    openedPicture = QImage();
    edgeMap = QImage();
    history_.historyRing.release();
}

void Document::backup()
{
    const quint64 before = current();
    const bool unchanged = changed_.isEmpty();
    Backup(history_, picture_, changed_);
    slotPicture_[size_t(history_.historyIndex)] = unchanged ? before : nextPicture_++;
    changed_ = QRect();
    emit historyChanged();
    noteModified();
}

bool Document::step(bool back)
{
    QRect written;
    const QSize before = picture_.size();
    const bool stepped = back ? Undo(history_, picture_, changed_, &written) : Redo(history_, picture_, changed_, &written);
    if (!stepped)
        return false;
    changed_ = QRect();
    if (picture_.size() != before)
        emit pictureReplaced();
    else if (!written.isEmpty())
        emit pictureChanged(written);
    emit historyChanged();
    noteModified();
    return true;
}

bool Document::undo() { return step(true); }
bool Document::redo() { return step(false); }

void Document::resetHistory()
{
    reset();
    noteModified();
}

void Document::reset()
{
    ResetHistory(history_, picture_);
    slotPicture_[size_t(history_.historyIndex)] = nextPicture_++;
    changed_ = QRect();
    emit historyChanged();
    emit historyReset();
}

}  // namespace pf
