/*
 * Keeps the picture being edited together with its undo history and the records that go with it.
 * Tools write into pixels() and report through changed(), which gathers changed_ until backup()
 * stores it as a history step. Each history slot has records kept here, side by side: a picture
 * number, how the picture was made, the selection saved with it and its step trail. newSlot writes
 * all of these each time the history index moves forward. step() serves both undo and redo: it
 * brings back the slot's trail and uses slotMade_ to choose which signals to emit. The modified
 * state compares the current slot's number with the saved one, so undoing back to the saved
 * picture clears it.
 */
#include "editor/document.h"

#include "picture/picture.h"
#include "sketch/sketch.h"

#include <QStandardPaths>

namespace pf {

Document::Document(QObject* parent) : QObject(parent) {}

void Document::changed(const QRect& pictureRect)
{
    // An empty rect is ignored entirely, so neither the history nor modified_ notices it.
    if (pictureRect.isEmpty())
        return;
    // Only the part inside the picture is kept for the next backup, while the signal carries the
    // rect as given.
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
    // The whole picture counts as changed, so the next backup stores every tile of it.
    changed_ = picture_.rect();
    emit pictureReplaced();
}

void Document::open(const QImage& picture)
{
    put(picture);
    // reset() must come after put(), because ResetHistory stores picture_ as slot 1 and marks it
    // as opened.
    reset();
    openedFileName.clear();
    // The number newSlot gave slot 1 is both Restore's target and the saved picture, so the
    // document starts unmodified.
    openedNumber_ = savedNumber_ = current();
    edgeMap = QImage();
    edgeTrailKnown_ = false;
    emit wholePicture();
    noteModified();
}

void Document::startOver(const QImage& picture, RecordedStep step)
{
    if (!changed_.isEmpty())
        backup();   // what a tool wrote is a step of its own first
    // The current slot is the one the new picture will be undone to, so the selection is saved
    // there with kept set.
    Band& from = slotBand_[size_t(history_.historyIndex)];
    from = {true, selection.isOn(), selection.hasBand(), selection.left(), selection.top(), selection.right(),
            selection.bottom()};
    const QSize before = picture_.size();
    BackupWhole(history_, picture);   // first: should it fail, nothing has changed
    picture_ = picture;
    trail_ = trail_.then(std::move(step));
    // Only after BackupWhole has advanced the index does newSlot label the new slot.
    newSlot(nextPicture_++, Made::taken);
    tookWhole(before, picture_.rect());
}

void Document::restore()
{
    // No step is taken when nothing is pending and the current slot already holds the opened
    // picture's number.
    if (changed_.isEmpty() && current() == openedNumber_)
        return;   // the picture as opened already
    // Pending tool pixels become a step first, so undoing Restore brings them back.
    if (!changed_.isEmpty())
        backup();
    const QSize before = picture_.size();
    QRect written;
    BackupOpened(history_, picture_, QRect(), &written);
    trail_ = StepTrail();   // back to the picture as opened
    newSlot(openedNumber_, Made::restored);   // the picture as opened, again
    tookWhole(before, written);
}

void Document::newSlot(quint64 number, Made made)
{
    const size_t now = size_t(history_.historyIndex);
    slotPicture_[now] = number;
    slotMade_[now] = made;
    slotBand_[now] = {};
    slotTrail_[now] = trail_;
    // The slot now holds the picture, so nothing is pending.
    changed_ = QRect();
}

void Document::tookWhole(QSize before, const QRect& written)
{
    edgeMap = QImage();   // made from another picture
    edgeTrailKnown_ = false;
    if (picture_.size() != before)
        emit pictureReplaced();
    else if (!written.isEmpty())
        emit pictureChanged(written);
    emit wholePicture();
    emit historyChanged();
    noteModified();
}

QImage Document::openedPicture() const
{
    return history_.historyRing.created() ? history_.historyRing.loadOpened() : picture_.copy();
}

PictureEdit Document::EditCopy(QImage picture, QImage edgeMap, const std::function<void(Document&)>& edit)
{
    PictureEdit result;
    {
        // The work document never starts a history; only picture_, changed_ and edgeMap are used.
        Document work;
        work.picture_ = std::move(picture);
        work.edgeMap = std::move(edgeMap);
        // The connection is direct, so the lambda runs inside edit() on this thread and the flag
        // is set before edit returns.
        connect(&work, &Document::pictureReplaced, &work, [&result] { result.replaced = true; }, Qt::DirectConnection);
        edit(work);
        result.changed = work.changed_;
        result.picture = std::move(work.picture_);
    }
    // An empty picture tells commit there is nothing to take.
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
    // A copy made from a picture of another size can't be laid over this one.
    if (edit.changed.isEmpty() || edit.picture.size() != picture_.size())
        return;
    // Outside the part written, the copy holds the picture's own pixels: it becomes the picture.
    picture_ = std::move(edit.picture);
    changed(edit.changed);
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
    // Modified when tool pixels are pending, or when the current slot's number differs from the
    // one saved.
    const bool now = !changed_.isEmpty() || current() != savedNumber_;
    // Emits only when the state turns, so repeated calls are quiet.
    if (now == modified_)
        return;
    modified_ = now;
    emit modifiedChanged(now);
}

bool Document::setZoomPercent(double z)
{
    // A NaN fails both comparisons and is refused as well.
    if (!(z >= 1.0 && z <= 6400.0))
        return false;   // the view stays usable: 1 % to 6400 %
    zoomPercent_ = z;
    emit zoomChanged(z);
    return true;
}

void Document::makeEdgeMap() { setEdgeMap(EdgeMap(picture_)); }

void Document::setEdgeMap(QImage edges)
{
    edgeMap = std::move(edges);
    // Remembers which steps made the picture the edge map came from, for recordDrawing.
    edgeTrail_ = trail_;
    edgeTrailKnown_ = true;
}

void Document::record(RecordedStep step) { trail_ = trail_.then(std::move(step)); }

void Document::recordDrawing(RecordedStep step)
{
    // An edge map set from outside (not through setEdgeMap) is taken as the picture's own.
    trail_ = (edgeTrailKnown_ ? edgeTrail_ : trail_).then(std::move(step));
}

void Document::startHistory()
{
    // Slot 1 holds the first picture and slot 1 is also kept as the opened picture.
    history_.historyIndex = 1;
    history_.undoDepth = 0;
    history_.redoDepth = 0;
    history_.historyRing.create();
    history_.historyRing.setBudget(HistoryBudget, QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    history_.historyRing.store(1, picture_);
    history_.historyRing.keepOpened(1);
    trail_ = StepTrail();
    newSlot(nextPicture_++, Made::inPlace);
    openedNumber_ = savedNumber_ = slotPicture_[1];
    emit historyChanged();
    noteModified();
}

void Document::releaseHistory()
{
    edgeMap = QImage();
    edgeTrailKnown_ = false;
    history_.historyRing.release();
}

void Document::backup()
{
    const quint64 before = current();
    const bool unchanged = changed_.isEmpty();
    Backup(history_, picture_, changed_);
    // A backup with nothing changed keeps the predecessor's number, so it doesn't make the
    // document modified.
    newSlot(unchanged ? before : nextPicture_++, Made::inPlace);
    emit historyChanged();
    noteModified();
}

bool Document::step(bool back)
{
    QRect written;
    const QSize before = picture_.size();
    const int from = history_.historyIndex;
    const bool stepped = back ? Undo(history_, picture_, changed_, &written) : Redo(history_, picture_, changed_, &written);
    if (!stepped)
        return false;
    // Undo and Redo have already brought the pixels pending in changed_ back to the slot's
    // picture, passed as the dirty area.
    changed_ = QRect();
    trail_ = slotTrail_[size_t(history_.historyIndex)];
    // The step across: the slot left when undoing, the slot reached when redoing.
    const Made made = slotMade_[size_t(back ? from : history_.historyIndex)];
    if (made == Made::inPlace) {
        if (picture_.size() != before)
            emit pictureReplaced();
        else if (!written.isEmpty())
            emit pictureChanged(written);
        emit historyChanged();
        noteModified();
        return true;
    }
    tookWhole(before, written);
    if (made == Made::taken) {
        // The selection follows the picture: back as it was before the crop, or gone as after it.
        const Band& b = slotBand_[size_t(history_.historyIndex)];
        if (back && b.kept) {
            selection.bringBack(b.on, b.left, b.top, b.right, b.bottom, b.shown);
        } else {
            selection.clear();
            selection.setOn(false);
        }
    }
    return true;
}

bool Document::undo() { return step(true); }
bool Document::redo() { return step(false); }

// Afterwards slot 1 holds the picture under a new number; open() then makes that number the opened
// and saved one.
void Document::reset()
{
    ResetHistory(history_, picture_);
    slotMade_.fill(Made::inPlace);
    slotBand_.fill(Band{});
    slotTrail_.fill(StepTrail());
    trail_ = StepTrail();
    newSlot(nextPicture_++, Made::inPlace);
    emit historyChanged();
    emit historyReset();
}

}  // namespace pf
