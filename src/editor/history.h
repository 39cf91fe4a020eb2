// The picture history: a ring of 100 slots (numbered 1 to 100) holding the picture after
// each completed change. Which slot is current and how far one can step is kept beside the ring
// in HistoryState (historyIndex, undoDepth, redoDepth).
//
// A slot holds its picture as tiles shared with the other slots: a step that changed a small
// part of the picture stores only the tiles of that part, and stepping back or forward copies
// into the picture only the tiles that differ between the two slots. A 24-megapixel photo with
// 99 small warps in its history therefore costs about two copies of the photo, not a hundred.
//
// A whole new picture (crop, resize, paste, Restore) is a step like any other. Its slot shares
// every tile equal to the same tile of the slot before it or of the picture as opened, whose
// tiles the history keeps for Restore: Restore costs no pixels at all, a paste of a picture
// that differs only in part costs only that part.
//
// The tiles in memory are held within a budget: beyond it, the tiles of the steps farthest from
// the current one (and of the opened picture) go to a private file, unlinked so that it goes with
// the program, and are read back when a step needs them. A folder that can't take them (missing,
// unwritable, full) leaves them in memory.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

namespace pf {

class PictureHistory {
public:
    static constexpr int Slots = 100;
    static constexpr int TileSize = 64;   // pixels a side

    void create();                              // 100 empty slots
    void release();                             // frees every slot
    bool created() const { return created_; }
    // Stores the whole picture in the slot.
    void store(int slot, const QImage& picture);
    // Stores the picture in the slot, given that it equals slot `from` outside `changed`: the
    // slot shares from's tiles and copies only those meeting `changed`.
    void storeChanged(int slot, int from, const QImage& picture, const QRect& changed);
    // Stores a whole new picture (of any size) in the slot: each tile equal to the same tile of
    // slot `from` or of the opened picture (when their sizes are the picture's) is shared.
    void storeWhole(int slot, int from, const QImage& picture);
    // The opened picture: keepOpened keeps the slot's tiles as the picture as opened, for as long
    // as the history lives; storeOpened makes the slot hold them again (Restore).
    void keepOpened(int slot);
    void storeOpened(int slot);
    QImage loadOpened() const;
    QSize openedSize() const { return opened_.size; }
    // The slot's picture, built whole, and its size.
    QImage load(int slot) const;
    QSize size(int slot) const { return at(slot).size; }
    // Makes `picture` equal to slot `to`, given that it equals slot `from` outside `dirty`:
    // only the tiles that differ between the two slots, or meet `dirty`, are copied. Returns
    // the area written (the whole picture when the sizes differ, which replaces the picture).
    QRect restore(QImage& picture, int from, int to, const QRect& dirty) const;
    // Bytes of pixel memory held by the tiles of every slot, each shared tile counted once,
    // wherever the tile is (in memory or in the file).
    qint64 memoryUsed() const;
    // Bytes of those tiles now in memory.
    qint64 memoryResident() const;

    // The budget for the tiles in memory and the folder of the file the others go to (a budget
    // of 0: no limit, every tile in memory).
    void setBudget(qint64 bytes, const QString& folder);
    qint64 budget() const { return budget_; }
    // Takes tiles out of memory until those in memory, with `room` more, fit the budget: first
    // those of the opened picture, then of the steps farthest from the current slot, `back`
    // steps back and `forward` forward being reachable; the current slot and its two neighbours
    // stay. Returns false when the file can't take them (they stay in memory then).
    bool keepWithinBudget(int current, int back, int forward, qint64 room = 0);
    // Bytes of the slot's tiles that are out of memory (to be read back before it is shown).
    qint64 bytesOut(int slot) const;
    // Empties the slot (a step no longer reachable).
    void clear(int slot);

    struct TileData;   // a tile's pixels, in memory or in the file
    class SpillFile;

private:
    // A tile's pixels, rows of 3-byte pixels packed without padding. Tiles are never written
    // after they are made, so slots share them freely; the same pointer means the same pixels.
    using Tile = std::shared_ptr<TileData>;
    struct Slot {
        QSize size;
        std::vector<Tile> tiles;   // row-major
    };
    const Slot& at(int slot) const;
    Slot& at(int slot);
    static int tilesAcross(QSize s) { return (s.width() + TileSize - 1) / TileSize; }
    static int tilesDown(QSize s) { return (s.height() + TileSize - 1) / TileSize; }
    static QRect tileRect(QSize s, int tx, int ty);
    static Tile newTile();   // memory for a tile, to be filled before it is shared
    QImage build(const Slot& s) const;
    // Reads the slot's tiles that are in the file back into memory.
    void bringIn(const Slot& s) const;
    // Takes the slot's tiles, but those in `keep`, out of memory while over `limit`; false
    // when the file fails.
    bool spillSlot(const Slot& s, const std::unordered_set<const TileData*>& keep, qint64 limit);

    std::array<Slot, Slots + 1> slots_{};   // index 0 unused
    Slot opened_;                           // the picture as opened (Restore's target)
    bool created_ = false;
    qint64 budget_ = 0;
    QString spillFolder_;
    std::shared_ptr<SpillFile> spill_;      // made on first need
    bool spillFailed_ = false;              // the folder took no tile: no more tries
};

// The ring with the slot holding the current picture (1..100) and how far one can step back
// (undoDepth, 0..99) and forward (redoDepth, 0..99).
struct HistoryState {
    PictureHistory historyRing;
    int historyIndex = 0;
    int undoDepth = 0;
    int redoDepth = 0;
};

// The history's steps. They touch only the state and the picture handed in.
// `changed`: the part of the picture changed since the last step (or the last reset).
void Backup(HistoryState& s, const QImage& picture, const QRect& changed);
// A whole new picture (any size) as the next step, sharing what equals the step before it or
// the opened picture.
void BackupWhole(HistoryState& s, const QImage& picture);
// The opened picture as the next step (Restore): `picture`, equal to the current slot outside
// `dirty`, is made the opened picture; the area written goes into `written` (when given).
void BackupOpened(HistoryState& s, QImage& picture, const QRect& dirty, QRect* written = nullptr);
// Undo/Redo: when there is a step, makes `picture` the step's picture, puts the area written
// into `written` (when given) and returns true; `dirty` is the part changed since the picture
// last matched the current slot. With no step, returns false and leaves the picture alone.
bool Undo(HistoryState& s, QImage& picture, const QRect& dirty, QRect* written = nullptr);
bool Redo(HistoryState& s, QImage& picture, const QRect& dirty, QRect* written = nullptr);
// The history starts again from the picture, which is kept as the opened picture too.
void ResetHistory(HistoryState& s, const QImage& picture);

}  // namespace pf
