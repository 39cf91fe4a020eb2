// The document: the picture being edited and everything the editor keeps about it — the part
// changed since the last history step, the picture as opened (Restore's target), the zoom it is
// shown at, the crop selection, the sketch tools' edge map and the 100-step history, and whether
// the picture differs from what was last opened or saved. Windows change it through these methods
// and follow it through its signals; it knows nothing of them.
#pragma once

#include "editor/history.h"
#include "editor/selection.h"
#include "editor/step_trail.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

namespace pf {

// A change made to a copy of the picture away from the document (on a job's thread): the copy as
// changed, the part written, and whether it was replaced as a whole (a new picture).
struct PictureEdit {
    QImage picture;
    QRect changed;
    bool replaced = false;
};

class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    // ---- The picture ----
    const QImage& picture() const { return picture_; }
    // The pixels for a tool writing in place; tell the document what it wrote with changed().
    QImage& pixels() { return picture_; }
    // A tool wrote into this part of the picture (picture pixels): noted for the next history
    // step and announced with pictureChanged.
    void changed(const QRect& pictureRect);
    // A new picture, of any size, replaces the old one (announced with pictureReplaced). The
    // history is not touched: the caller takes a step or starts the history again.
    void replace(const QImage& picture);
    // The part changed since the history last took the picture.
    QRect changedArea() const { return changed_; }

    // ---- Edits made away from the document ----
    // Runs `edit` (a tool's apply function, say) on a document of its own holding `picture` and
    // `edgeMap`, and returns what it did. Touches nothing else, so it may run on any thread; the
    // document it made is gone when it returns, so the result shares its pixels with nothing.
    static PictureEdit EditCopy(QImage picture, QImage edgeMap, const std::function<void(Document&)>& edit);
    // Takes the result of EditCopy made on this document's picture as it still is: the same
    // picture, changed part and announcements as the edit made here would have given.
    void commit(PictureEdit edit);

    // ---- Opening and Restore ----
    // A picture that was opened: it replaces the picture, becomes Restore's target, and the
    // history starts again from it.
    void open(const QImage& picture);
    // A whole new picture of any size (crop, resize, paste) replaces the picture as one history
    // step, made by `step` ("crop 10 20 300 200"; a paste: a marker). The selection as it is now
    // is kept with the step before it: undoing the new picture brings it back.
    void startOver(const QImage& picture, RecordedStep step = {"a new picture", false});
    // Restore: back to the picture as opened, as one history step (none when the picture is
    // the one opened already).
    void restore();
    // The picture as last opened, Restore's target, built from the tiles the history keeps.
    QImage openedPicture() const;
    QString fileName;         // the file last opened or saved ("" for the built-in picture)
    QString openedFileName;   // the file the picture as opened came from ("" for none: set after open())

    // ---- Unsaved changes ----
    // Whether the picture differs from the one last opened or saved. Undoing back to that picture
    // makes it unmodified again, as does Restore when what was opened is what is on disk; a new
    // whole picture (crop, resize, paste) is a change, undone like any other. Changes are announced with modifiedChanged.
    bool isModified() const { return modified_; }
    // The picture as it is now is what the file holds (it was just saved).
    void markSaved();
    // The picture as it is now is on no disk (work brought back after a crash).
    void markUnsaved();

    // ---- Zoom ----
    double zoomPercent() const { return zoomPercent_; }
    // Sets the zoom (announced with zoomChanged). Values outside 1..6400 % are refused (false).
    bool setZoomPercent(double z);

    // ---- Selection ----
    Selection selection;      // select mode and the part the band covers

    // ---- Sketch tools ----
    QImage edgeMap;           // the inverted edge image the pen and pencil draw from
    void makeEdgeMap();
    // An edge map made from the picture as it is now, away from the document.
    void setEdgeMap(QImage edges);

    // ---- The steps that made the picture ----
    // Every change since the picture was opened is kept as steps of pullface-cli, in picture
    // pixels, written for a zoom of 100 %: given back to pullface-cli on the opened file they
    // make the picture as it is now. Each history slot keeps the steps of its picture, so undo
    // and redo move along with it; Restore starts again from none.
    // A step the picture has just taken (a tool applied, after the picture took its result).
    void record(RecordedStep step);
    // A step drawing from the edge map alone (the pen, the pencil): it follows the steps of the
    // picture the edge map was made from, whatever came after them (a drawing replaces it all).
    void recordDrawing(RecordedStep step);
    // The steps that made the picture as it is now from the picture as opened, oldest first.
    std::vector<RecordedStep> steps() const { return trail_.steps(); }

    // ---- History ----
    // Makes the 100 slots and stores the picture as the first step, as opened and unmodified.
    // The history's tiles in memory are held within HistoryBudget bytes; the others go to a
    // private file in the program's cache folder (see PictureHistory).
    void startHistory();
    static constexpr qint64 HistoryBudget = qint64(256) << 20;
    // Another budget and folder for the history's file (tests, benchmarks).
    void setHistoryBudget(qint64 bytes, const QString& folder) { history_.historyRing.setBudget(bytes, folder); }
    // Forgets every step (at shut-down).
    void releaseHistory();
    // The picture as it is now becomes a step.
    void backup();
    // One step back or forward; false (and nothing changes) when there is none. A step across a
    // whole new picture announces wholePicture; undoing a crop, resize or paste brings back the
    // selection it was made from, redoing it ends select mode as the command did.
    bool undo();
    bool redo();
    bool canUndo() const { return history_.undoDepth > 0; }
    bool canRedo() const { return history_.redoDepth > 0; }
    const HistoryState& history() const { return history_; }

signals:
    void pictureChanged(const QRect& pictureRect);   // pixels changed in place
    void pictureReplaced();                          // a new picture, perhaps of another size
    void historyChanged();                           // canUndo/canRedo may differ
    void historyReset();                             // the history started again (a picture opened)
    void wholePicture();                             // a whole new picture: opened, Restore, crop,
                                                     // resize, paste, or a step across one of these
    void zoomChanged(double zoomPercent);
    void modifiedChanged(bool modified);             // isModified() turned

private:
    bool step(bool back);
    // replace without announcing modifiedChanged, for the steps made of it.
    void put(const QImage& picture);
    void reset();
    // What a whole new picture's step announces; `before`: the picture's size before it.
    void tookWhole(QSize before, const QRect& written);
    // Announces modifiedChanged when isModified() turned.
    void noteModified();

    QImage picture_;
    QRect changed_;
    double zoomPercent_ = 100.0;
    HistoryState history_;

    // Which picture each history slot holds, by number: a step that changed nothing holds its
    // predecessor's number, any other picture a new one. A slot written again gets a new number, so
    // a number no slot holds any more can't come back.
    std::array<quint64, PictureHistory::Slots + 1> slotPicture_{};
    quint64 nextPicture_ = 1;
    quint64 openedNumber_ = 0;   // the picture as opened
    quint64 savedNumber_ = 0;    // the picture as on disk
    bool modified_ = false;
    quint64 current() const { return slotPicture_[size_t(history_.historyIndex)]; }

    // How each slot's picture was made: a change in place, or a whole new picture (crop, resize,
    // paste: `taken`; Restore: `restored`).
    enum class Made : unsigned char { inPlace, taken, restored };
    std::array<Made, PictureHistory::Slots + 1> slotMade_{};
    // The selection as it was when a new picture was taken from the slot's picture.
    struct Band {
        bool kept = false, on = false, shown = false;
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    std::array<Band, PictureHistory::Slots + 1> slotBand_{};
    void newSlot(quint64 number, Made made);

    // The steps that made the picture as it is now, those of each slot's picture, and those of
    // the picture the edge map was made from (when it is known).
    StepTrail trail_;
    std::array<StepTrail, PictureHistory::Slots + 1> slotTrail_{};
    StepTrail edgeTrail_;
    bool edgeTrailKnown_ = false;
};

}  // namespace pf
