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
}

void Document::replace(const QImage& picture)
{
    picture_ = picture;
    changed_ = picture_.rect();
    emit pictureReplaced();
}

void Document::open(const QImage& picture)
{
    // A copy of its own, so that the first edit of the picture doesn't have to copy it.
    openedPicture = picture.copy();
    startOver(picture);
}

void Document::startOver(const QImage& picture)
{
    replace(picture);
    resetHistory();
}

void Document::restore()
{
    startOver(openedPicture.copy());   // Restore's target stays untouched by later edits
}

bool Document::setZoomPercent(double z)
{
    if (!(z >= 1.0 && z <= 6400.0))
        return false;   // the view stays usable: 1 % to 6400 %
    zoomPercent_ = z;
    emit zoomChanged(z);
    return true;
}

void Document::makeEdgeMap() { edgeMap = picsobel(picture_); }

void Document::startHistory()
{
    history_.historyIndex = 1;
    history_.undoDepth = 0;
    history_.redoDepth = 0;
    history_.historyRing.create();
    history_.historyRing.store(1, picture_);
    changed_ = QRect();
    emit historyChanged();
}

void Document::releaseHistory()
{
    openedPicture = QImage();
    edgeMap = QImage();
    history_.historyRing.release();
}

void Document::backup()
{
    Backup(history_, picture_, changed_);
    changed_ = QRect();
    emit historyChanged();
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
    return true;
}

bool Document::undo() { return step(true); }
bool Document::redo() { return step(false); }

void Document::resetHistory()
{
    ResetHistory(history_, picture_);
    changed_ = QRect();
    emit historyChanged();
    emit historyReset();
}

}  // namespace pf
