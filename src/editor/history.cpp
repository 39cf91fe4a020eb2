/*
 * Stores up to Slots pictures as grids of tiles of 3-byte pixels, with tiles shared between slots
 * through shared_ptr, so a step that changed little costs only its changed tiles. Tile memory
 * comes from a pool. Whenever the pool's bytes in use pass the budget, keepWithinBudget writes
 * tiles of the slots farthest from the current one to an unlinked file and frees their memory.
 * bringIn reads those tiles back before a picture is built or restored from them. The free
 * functions at the end use the ring as an undo/redo history: HistoryState's index and its undo and
 * redo depths move around the ring, and each backup writes the next slot and drops the redo slots
 * beyond it.
 */
#include "editor/history.h"

#include "files/formats.h"
#include "picture/parallel.h"
#include "picture/picture.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <unistd.h>

namespace pf {

void PictureHistory::create()
{
    // Dropping a slot's tile pointers frees each tile that no other slot or opened_ still shares.
    for (auto& s : slots_)
        s = Slot{};
    opened_ = Slot{};
    created_ = true;
}

void PictureHistory::release()
{
    for (auto& s : slots_)
        s = Slot{};
    opened_ = Slot{};
    // Tiles still in the file keep their own reference to it, so the file closes once the last of
    // them is gone.
    spill_.reset();
    created_ = false;
}

void PictureHistory::clear(int slot) { at(slot) = Slot{}; }

const PictureHistory::Slot& PictureHistory::at(int slot) const
{
    // Slots are numbered 1 to Slots; slot 0 is never used.
    if (slot < 1 || slot > Slots)
        throw std::out_of_range("history slot out of range");
    return slots_[size_t(slot)];
}

PictureHistory::Slot& PictureHistory::at(int slot)
{
    // Shares the range check of the const overload.
    return const_cast<Slot&>(static_cast<const PictureHistory*>(this)->at(slot));
}

QRect PictureHistory::tileRect(QSize s, int tx, int ty)
{
    // Clipped to the picture, so the tiles in the last column and the last row may be narrower or
    // shorter than TileSize; copies then move only the clipped rows.
    return QRect(tx * TileSize, ty * TileSize, TileSize, TileSize).intersected(QRect(QPoint(0, 0), s));
}

namespace {

constexpr size_t TileBytes = size_t(PictureHistory::TileSize) * PictureHistory::TileSize * 3;

// Tiles come from large blocks of memory that are kept and reused: fresh memory costs a page
// fault per 4 KB on first touch, which would cost more than copying the tile itself. A tile may
// be let go on any thread.
class TilePool {
public:
    unsigned char* get()
    {
        std::lock_guard lock(mutex_);
        if (free_.empty())
            grow();
        unsigned char* p = free_.back();
        free_.pop_back();
        return p;
    }
    void put(unsigned char* p)
    {
        std::lock_guard lock(mutex_);
        free_.push_back(p);
    }
    // Bytes of tiles handed out and not yet put back: the tiles in memory.
    qint64 inUse()
    {
        std::lock_guard lock(mutex_);
        // Every tile carved from a chunk counts as made, so handed-out bytes are made minus free,
        // times TileBytes.
        return qint64(made_ - free_.size()) * qint64(TileBytes);
    }

private:
    void grow()
    {
        // About 8 MB at a time, in huge pages where the system offers them.
        QImage chunk = AllocatePicture(2048, 1366);
        unsigned char* base = chunk.bits();
        const size_t ChunkBytes = size_t(chunk.sizeInBytes());
        chunks_.push_back(std::move(chunk));
        // Carves whole tiles only; the remainder of a chunk smaller than TileBytes goes unused.
        for (size_t off = 0; off + TileBytes <= ChunkBytes; off += TileBytes, ++made_)
            free_.push_back(base + off);
    }
    std::mutex mutex_;
    size_t made_ = 0;
    std::vector<QImage> chunks_;
    std::vector<unsigned char*> free_;
};

TilePool& Pool()
{
    // Never deleted, so a TileData destroyed during static destruction can still give its pixels
    // back.
    static TilePool* pool = new TilePool;   // lives as long as the program: tiles may outlive statics
    return *pool;
}

// The tile copies run in bands of tile rows on the worker threads; every tile is written by the
// band of its own row only. The tiles themselves are made (and the pool touched) beforehand, on
// the calling thread.

// A band of tile rows holds at least this many tiles.
int TileRowGrain(int tilesInRow) { return std::max(1, 16 / std::max(tilesInRow, 1)); }

// The picture's pixels in r into the tile, and back.
void CopyToTile(const uchar* bits, qsizetype stride, const QRect& r, unsigned char* tile)
{
    const qsizetype rowBytes = qsizetype(r.width()) * 3;
    const uchar* in = bits + r.top() * stride + qsizetype(r.left()) * 3;
    for (int y = r.top(); y <= r.bottom(); ++y, in += stride, tile += rowBytes)
        std::memcpy(tile, in, size_t(rowBytes));
}

// Whether the picture's pixels in r are the tile's.
bool SameAsTile(const uchar* bits, qsizetype stride, const QRect& r, const unsigned char* tile)
{
    const qsizetype rowBytes = qsizetype(r.width()) * 3;
    const uchar* in = bits + r.top() * stride + qsizetype(r.left()) * 3;
    for (int y = r.top(); y <= r.bottom(); ++y, in += stride, tile += rowBytes)
        if (std::memcmp(tile, in, size_t(rowBytes)) != 0)
            return false;
    return true;
}

void CopyFromTile(uchar* bits, qsizetype stride, const QRect& r, const unsigned char* tile)
{
    const qsizetype rowBytes = qsizetype(r.width()) * 3;
    uchar* out = bits + r.top() * stride + qsizetype(r.left()) * 3;
    for (int y = r.top(); y <= r.bottom(); ++y, out += stride, tile += rowBytes)
        std::memcpy(out, tile, size_t(rowBytes));
}

}  // namespace

// The file the tiles out of memory go to: made unlinked in the folder, readable by this program
// only, gone when it closes. Tiles take places of TileBytes; a tile let go frees its place.
class PictureHistory::SpillFile {
public:
    // None when the folder can't have the file.
    static std::shared_ptr<SpillFile> Make(const QString& folder)
    {
        // The file is made only inside a folder that MakePrivateFolder has accepted.
        if (folder.isEmpty() || !MakePrivateFolder(folder))
            return nullptr;
        // O_TMPFILE makes a file with no name in the folder, mode 0600, so it disappears when the
        // descriptor closes.
        const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0)
            return nullptr;
        return std::shared_ptr<SpillFile>(new SpillFile(fd));
    }
    ~SpillFile() { ::close(fd_); }
    // Writes the tile; its place, or -1 when the file can't take it (a full disk).
    qint64 write(const unsigned char* tile)
    {
        qint64 at;
        {
            std::lock_guard lock(mutex_);
            // A place given up by a freed tile is reused before the file is made longer.
            if (free_.empty()) {
                at = end_;
                end_ += qint64(TileBytes);
            } else {
                at = free_.back();
                free_.pop_back();
            }
        }
        // A short or failed write gives the place back and reports -1; the caller then keeps the
        // tile in memory.
        if (!whole(::pwrite(fd_, tile, TileBytes, off_t(at)))) {
            release(at);
            return -1;
        }
        return at;
    }
    void read(qint64 at, unsigned char* tile) const
    {
        // A tile that can't be read back can't be rebuilt, so this throws instead of returning a
        // partial picture.
        if (!whole(::pread(fd_, tile, TileBytes, off_t(at))))
            throw std::runtime_error("The picture history's file could not be read back: " + std::string(std::strerror(errno)));
    }
    void release(qint64 at)
    {
        std::lock_guard lock(mutex_);
        free_.push_back(at);
    }

private:
    explicit SpillFile(int fd) : fd_(fd) {}
    static bool whole(ssize_t n) { return n == ssize_t(TileBytes); }
    int fd_;
    std::mutex mutex_;
    qint64 end_ = 0;
    std::vector<qint64> free_;
};

// A tile's pixels: in memory (`pixels`), in the file (`place`), or both once read back. Filled
// once, right after it is made, before any slot shares it; then only moved in and out.
struct PictureHistory::TileData {
    std::atomic<unsigned char*> pixels{nullptr};
    qint64 place = -1;
    std::shared_ptr<SpillFile> file;
    ~TileData()
    {
        // Pixels go back to the pool and the place in the file is freed, so both stores reclaim
        // the tile when its last slot drops it.
        if (unsigned char* p = pixels.load())
            Pool().put(p);
        if (place >= 0)
            file->release(place);
    }
};

namespace {

using TileData = PictureHistory::TileData;

// The pixels of a tile in memory.
const unsigned char* Bytes(const std::shared_ptr<TileData>& tile) { return tile->pixels.load(std::memory_order_relaxed); }
unsigned char* Filling(const std::shared_ptr<TileData>& tile) { return tile->pixels.load(std::memory_order_relaxed); }

}  // namespace

PictureHistory::Tile PictureHistory::newTile()
{
    auto t = std::make_shared<TileData>();
    t->pixels = Pool().get();
    return t;
}

void PictureHistory::setBudget(qint64 bytes, const QString& folder)
{
    // A budget of zero or less turns spilling off: keepWithinBudget then always succeeds.
    budget_ = std::max<qint64>(bytes, 0);
    if (folder != spillFolder_) {
        spillFolder_ = folder;
        // Dropping spill_ makes the next spill open a new file in the new folder.
        spillFailed_ = false;   // a new folder, a new try (tiles in the old file stay there)
        spill_.reset();
    }
}

qint64 PictureHistory::bytesOut(int slot) const
{
    qint64 bytes = 0;
    for (const Tile& t : at(slot).tiles)
        if (!Bytes(t))
            bytes += qint64(TileBytes);
    return bytes;
}

void PictureHistory::bringIn(const Slot& s) const
{
    for (const Tile& t : s.tiles)
        if (!t->pixels.load(std::memory_order_relaxed)) {
            unsigned char* p = Pool().get();
            try {
                t->file->read(t->place, p);
            } catch (...) {
                // The buffer goes back to the pool, so a failed read leaves the pool's count of
                // tiles in use unchanged.
                Pool().put(p);
                throw;
            }
            t->pixels.store(p, std::memory_order_relaxed);
        }
}

bool PictureHistory::spillSlot(const Slot& s, const std::unordered_set<const TileData*>& keep, qint64 limit)
{
    for (const Tile& t : s.tiles) {
        // Stops as soon as the pool is within the limit, so the rest of the slot stays in memory.
        if (Pool().inUse() <= limit)
            return true;
        unsigned char* p = t->pixels.load(std::memory_order_relaxed);
        // Tiles already out, or shared with a slot next to the current one, are left alone.
        if (!p || keep.count(t.get()))
            continue;
        // A tile written before keeps its place, so only its memory has to be given back.
        if (t->place < 0) {
            if (!spill_)
                spill_ = SpillFile::Make(spillFolder_);
            const qint64 at = spill_ ? spill_->write(p) : -1;
            if (at < 0)
                return false;
            t->place = at;
            t->file = spill_;
        }
        t->pixels.store(nullptr, std::memory_order_relaxed);
        Pool().put(p);
    }
    return true;
}

bool PictureHistory::keepWithinBudget(int current, int back, int forward, qint64 room)
{
    // After a failed spill the history stays entirely in memory and reports failure from then on.
    if (budget_ <= 0 || spillFailed_)
        return !spillFailed_;
    // room makes space for tiles about to be made or read back: with a budget B and room R,
    // spilling goes on until the pool holds at most B - R bytes.
    const qint64 limit = budget_ - room;
    if (Pool().inUse() <= limit)
        return true;
    // Wraps around the ring in both directions: slotAt(1, -1) is ((0 - 1) % 100 + 100) % 100 + 1 =
    // 100 with 100 slots.
    const auto slotAt = [](int slot, int by) { return ((slot - 1 + by) % Slots + Slots) % Slots + 1; };
    std::unordered_set<const TileData*> keep;
    // The current slot and its undo and redo neighbours stay in memory, since the next step reads
    // one of them.
    for (int by : {0, -1, 1})
        if ((by < 0 && back > 0) || (by > 0 && forward > 0) || by == 0)
            for (const Tile& t : at(slotAt(current, by)).tiles)
                keep.insert(t.get());
    // The opened picture is spilled first, then the slots farthest away, one undo and one redo
    // slot for each distance, down to distance 2.
    bool ok = spillSlot(opened_, keep, limit);
    for (int d = std::max(back, forward); ok && d >= 2 && Pool().inUse() > limit; --d) {
        if (d <= back)
            ok = spillSlot(at(slotAt(current, -d)), keep, limit);
        if (ok && d <= forward)
            ok = spillSlot(at(slotAt(current, d)), keep, limit);
    }
    if (!ok)
        spillFailed_ = true;   // kept in memory, and no more tries
    return ok;
}

void PictureHistory::store(int slot, const QImage& picture)
{
    Slot& s = at(slot);
    Slot fresh;
    // Each tile holds 3 bytes per pixel, so the picture is converted to PictureFormat first.
    const QImage p = ToPictureFormat(picture);
    fresh.size = p.size();
    const int across = tilesAcross(fresh.size), down = tilesDown(fresh.size);
    fresh.tiles.reserve(size_t(across) * size_t(down));
    for (int i = 0; i < across * down; ++i)
        fresh.tiles.push_back(newTile());
    const uchar* bits = p.constBits();
    const qsizetype stride = p.bytesPerLine();
    ParallelRows(down, TileRowGrain(across), [&](int begin, int end) {
        for (int ty = begin; ty < end; ++ty)
            for (int tx = 0; tx < across; ++tx)
                CopyToTile(bits, stride, tileRect(fresh.size, tx, ty),
                           Filling(fresh.tiles[size_t(ty) * size_t(across) + size_t(tx)]));
    });
    s = std::move(fresh);
}

void PictureHistory::storeChanged(int slot, int from, const QImage& picture, const QRect& changed)
{
    const Slot& base = at(from);
    // Tiles can be shared only with a slot of the same size, and only a picture already in
    // PictureFormat can be copied from directly.
    if (base.size != picture.size() || picture.format() != PictureFormat) {
        store(slot, picture);
        return;
    }
    Slot fresh;
    fresh.size = base.size;
    fresh.tiles = base.tiles;   // shares every tile
    const QRect area = changed.intersected(QRect(QPoint(0, 0), fresh.size));
    if (!area.isEmpty()) {
        const int across = tilesAcross(fresh.size);
        // Integer division turns pixels into tile columns: a changed area from x = TileSize - 1 to
        // x = TileSize covers columns 0 and 1.
        const int left = area.left() / TileSize, right = area.right() / TileSize;
        const int top = area.top() / TileSize, bottom = area.bottom() / TileSize;
        for (int ty = top; ty <= bottom; ++ty)
            for (int tx = left; tx <= right; ++tx)
                fresh.tiles[size_t(ty) * size_t(across) + size_t(tx)] = newTile();
        const uchar* bits = picture.constBits();
        const qsizetype stride = picture.bytesPerLine();
        ParallelRows(bottom - top + 1, TileRowGrain(right - left + 1), [&](int begin, int end) {
            for (int ty = top + begin; ty < top + end; ++ty)
                for (int tx = left; tx <= right; ++tx)
                    CopyToTile(bits, stride, tileRect(fresh.size, tx, ty),
                               Filling(fresh.tiles[size_t(ty) * size_t(across) + size_t(tx)]));
        });
    }
    at(slot) = std::move(fresh);
}

void PictureHistory::storeWhole(int slot, int from, const QImage& picture)
{
    const QImage p = ToPictureFormat(picture);
    const QSize size = p.size();
    // Shares tiles with the current slot or the opened picture when a tile's bytes match, for
    // example when a paste brings back the picture as opened.
    const Slot* const bases[] = {&at(from), &opened_};
    std::vector<const Slot*> alike;
    for (const Slot* b : bases)
        if (b->size == size && !size.isEmpty())
            alike.push_back(b);
    if (alike.empty()) {
        store(slot, p);
        return;
    }
    const int across = tilesAcross(size), down = tilesDown(size);
    const size_t count = size_t(across) * size_t(down);
    const uchar* bits = p.constBits();
    const qsizetype stride = p.bytesPerLine();
    // First which tiles are already held, then fresh tiles (made here) for the others.
    Slot fresh;
    fresh.size = size;
    fresh.tiles.resize(count);
    ParallelRows(down, TileRowGrain(across), [&](int begin, int end) {
        for (int ty = begin; ty < end; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                const size_t i = size_t(ty) * size_t(across) + size_t(tx);
                const QRect r = tileRect(size, tx, ty);
                for (const Slot* b : alike)
                    if (Bytes(b->tiles[i]) && SameAsTile(bits, stride, r, Bytes(b->tiles[i]))) {
                        fresh.tiles[i] = b->tiles[i];
                        break;
                    }
            }
    });
    // New tiles are made serially, because newTile takes the pool's lock; the copy into them then
    // runs in parallel.
    std::vector<bool> made(count);
    for (size_t i = 0; i < count; ++i)
        if (!fresh.tiles[i]) {
            fresh.tiles[i] = newTile();
            made[i] = true;
        }
    ParallelRows(down, TileRowGrain(across), [&](int begin, int end) {
        for (int ty = begin; ty < end; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                const size_t i = size_t(ty) * size_t(across) + size_t(tx);
                if (made[i])
                    CopyToTile(bits, stride, tileRect(size, tx, ty), Filling(fresh.tiles[i]));
            }
    });
    at(slot) = std::move(fresh);
}

// opened_ shares the slot's tiles, so keeping the opened picture costs no copy.
void PictureHistory::keepOpened(int slot) { opened_ = at(slot); }

// The slot shares the opened picture's tiles; some may still be in the file and are read back by
// restore.
void PictureHistory::storeOpened(int slot) { at(slot) = opened_; }

QImage PictureHistory::loadOpened() const { return build(opened_); }

QImage PictureHistory::load(int slot) const { return build(at(slot)); }

QImage PictureHistory::build(const Slot& s) const
{
    // A slot never stored or already cleared has an empty size and builds a null image.
    if (s.size.isEmpty())
        return QImage();
    // Every tile must be in memory before the parallel copy reads from it.
    bringIn(s);
    QImage p = AllocatePicture(s.size.width(), s.size.height());
    uchar* bits = p.bits();
    const qsizetype stride = p.bytesPerLine();
    const int across = tilesAcross(s.size), down = tilesDown(s.size);
    ParallelRows(down, TileRowGrain(across), [&](int begin, int end) {
        for (int ty = begin; ty < end; ++ty)
            for (int tx = 0; tx < across; ++tx)
                CopyFromTile(bits, stride, tileRect(s.size, tx, ty),
                             Bytes(s.tiles[size_t(ty) * size_t(across) + size_t(tx)]));
    });
    return p;
}

QRect PictureHistory::restore(QImage& picture, int from, int to, const QRect& dirty) const
{
    const Slot& a = at(from);
    const Slot& b = at(to);
    // When the sizes or format differ, the whole picture is rebuilt and the whole of it counts as
    // written.
    if (a.size != b.size || picture.size() != b.size || picture.format() != PictureFormat) {
        picture = load(to);
        return picture.rect();
    }
    // Tiles the two slots share are the same bytes; anything else is copied.
    QRect written;
    const int across = tilesAcross(b.size), down = tilesDown(b.size);
    std::vector<bool> copy(size_t(across) * size_t(down));
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx) {
            const size_t i = size_t(ty) * size_t(across) + size_t(tx);
            const QRect r = tileRect(b.size, tx, ty);
            // A shared tile is skipped unless the pixels there have been written since the last
            // step (dirty), since those no longer match any tile.
            if (a.tiles[i] == b.tiles[i] && !r.intersects(dirty))
                continue;
            copy[i] = true;
            written |= r;
        }
    // Nothing to copy: no tile is read back.
    if (written.isEmpty())
        return written;
    bringIn(b);
    uchar* bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    ParallelRows(down, TileRowGrain(across), [&](int begin, int end) {
        for (int ty = begin; ty < end; ++ty)
            for (int tx = 0; tx < across; ++tx) {
                const size_t i = size_t(ty) * size_t(across) + size_t(tx);
                if (copy[i])
                    CopyFromTile(bits, stride, tileRect(b.size, tx, ty), Bytes(b.tiles[i]));
            }
    });
    return written;
}

qint64 PictureHistory::memoryUsed() const
{
    // Counts each tile once, even when several slots share it, whether it is in memory or in the
    // file.
    std::unordered_set<const TileData*> seen;
    qint64 bytes = 0;
    const auto count = [&](const Slot& s) {
        for (const Tile& t : s.tiles)
            if (seen.insert(t.get()).second)
                bytes += qint64(TileBytes);
    };
    for (const Slot& s : slots_)
        count(s);
    count(opened_);
    return bytes;
}

qint64 PictureHistory::memoryResident() const
{
    std::unordered_set<const TileData*> seen;
    qint64 bytes = 0;
    const auto count = [&](const Slot& s) {
        for (const Tile& t : s.tiles)
            if (Bytes(t) && seen.insert(t.get()).second)
                bytes += qint64(TileBytes);
    };
    for (const Slot& s : slots_)
        count(s);
    count(opened_);
    return bytes;
}

namespace {

int NextSlot(int slot) { return slot == PictureHistory::Slots ? 1 : slot + 1; }

// The next slot, now written, becomes the current one; the steps beyond it are gone, and
// their tiles with them. The tiles in memory are brought within the budget.
void Advance(HistoryState& s)
{
    s.historyIndex = NextSlot(s.historyIndex);
    // After moving on, the old redo slots beyond the new index are cleared: with redoDepth 3 at
    // slot 5, slot 6 is written and slots 7 and 8 are cleared.
    for (int k = 1, slot = NextSlot(s.historyIndex); k < s.redoDepth; ++k, slot = NextSlot(slot))
        s.historyRing.clear(slot);
    // Capped at Slots - 1: once the ring is full, the oldest undo slot is the one just written
    // over.
    if (s.undoDepth < PictureHistory::Slots - 1)
        ++s.undoDepth;
    s.redoDepth = 0;
    // No redo steps remain, so only the slot just behind is kept beside the current one.
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, 0);
}

}  // namespace

void Backup(HistoryState& s, const QImage& picture, const QRect& changed)
{
    // The next slot shares every tile of the current slot except those under changed.
    s.historyRing.storeChanged(NextSlot(s.historyIndex), s.historyIndex, picture, changed);
    Advance(s);
}

void BackupWhole(HistoryState& s, const QImage& picture)
{
    // Room for the new picture's tiles first.
    const qint64 bytes = qint64(picture.width()) * picture.height() * 3;
    // The room is the whole new picture at 3 bytes per pixel, spilled for before the tiles are
    // made.
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, s.redoDepth, bytes);
    s.historyRing.storeWhole(NextSlot(s.historyIndex), s.historyIndex, picture);
    Advance(s);
}

void BackupOpened(HistoryState& s, QImage& picture, const QRect& dirty, QRect* written)
{
    const int next = NextSlot(s.historyIndex);
    s.historyRing.storeOpened(next);
    // Room for the opened picture's spilled tiles, which restore reads back into the next slot.
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, 1, s.historyRing.bytesOut(next));
    // Copies only the tiles that differ from the current slot, or lie under dirty, into the
    // caller's picture.
    const QRect area = s.historyRing.restore(picture, s.historyIndex, next, dirty);
    if (written)
        *written = area;
    Advance(s);
}

bool Undo(HistoryState& s, QImage& picture, const QRect& dirty, QRect* written)
{
    if (s.undoDepth <= 0)
        return false;
    int prev = s.historyIndex - 1;
    if (prev == 0)
        prev = PictureHistory::Slots;
    // Room for the tiles read back, before they are.
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, s.redoDepth, s.historyRing.bytesOut(prev));
    const QRect area = s.historyRing.restore(picture, s.historyIndex, prev, dirty);
    if (written)
        *written = area;
    s.historyIndex = prev;
    --s.undoDepth;
    ++s.redoDepth;
    // After the move, a different slot is the current one with new neighbours, so the budget is
    // checked again.
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, s.redoDepth);
    return true;
}

bool Redo(HistoryState& s, QImage& picture, const QRect& dirty, QRect* written)
{
    if (s.redoDepth <= 0)
        return false;
    int next = s.historyIndex + 1;
    if (next == PictureHistory::Slots + 1)
        next = 1;
    // Same order as Undo: make room, read back and copy the next slot, then check the budget
    // around the new current slot.
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, s.redoDepth, s.historyRing.bytesOut(next));
    const QRect area = s.historyRing.restore(picture, s.historyIndex, next, dirty);
    if (written)
        *written = area;
    s.historyIndex = next;
    ++s.undoDepth;
    --s.redoDepth;
    s.historyRing.keepWithinBudget(s.historyIndex, s.undoDepth, s.redoDepth);
    return true;
}

void ResetHistory(HistoryState& s, const QImage& picture)
{
    // Slot 1 takes the picture; every other slot is emptied, so no undo or redo is left.
    for (int slot = 2; slot <= PictureHistory::Slots; ++slot)
        s.historyRing.clear(slot);
    s.historyRing.store(1, picture);
    s.historyRing.keepOpened(1);
    s.historyIndex = 1;
    s.undoDepth = 0;
    s.redoDepth = 0;
}

}  // namespace pf
