// The editor's own warp-and-history path on the 24-megapixel photo: what one click costs
// including its history step, what undo and redo cost, how much memory 99 warps keep, and 99
// steps of everything (warps, crops, resizes, pastes, Restores, undos and redos) through the
// document, with what an undo costs when its step's tiles went to the history's file.
// Run each memory case on its own for a clean figure of the process's peak:
//   pullface_bench --benchmark_filter=LargePhoto_Memory$
//   pullface_bench --benchmark_filter=LargePhoto_MemoryWarpsR500
//   pullface_bench --benchmark_filter=LargePhoto_MemoryMixed
#include "editor/document.h"
#include "editor/history.h"
#include "editor/picture_edits.h"
#include "files/formats.h"
#include "picture/zoom.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

using namespace pf;

QImage LargePhoto()
{
    return LoadPicture(PULLFACE_TEST_DATA "/photos/large.jpg");
}

// A freshly opened photo with its history started, as after Open.
struct Session {
    HistoryState s;
    QImage picture;
    Session()
    {
        picture = LargePhoto();
        s.historyRing.create();
        ResetHistory(s, picture);
    }
    void click(int X, int Y, int r, int d)
    {
        WarpProgress none;
        const QRect changed = WarpInPlace(picture, WarpKind::SphericalExpand, X, Y, r, d, none);
        Backup(s, picture, changed);
    }
};

void BM_LargePhoto_Warp500WithHistory(benchmark::State& state)
{
    Session e;
    int i = 0;
    for (auto _ : state) {
        // Alternate between two points so every click changes the picture.
        e.click(3000 + (i & 1) * 40, 2000, 500, 167);
        ++i;
    }
    state.counters["history_MB"] = double(e.s.historyRing.memoryUsed()) / 1e6;
}
BENCHMARK(BM_LargePhoto_Warp500WithHistory)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_LargePhoto_UndoRedo(benchmark::State& state)
{
    Session e;
    for (int i = 0; i < 10; ++i)
        e.click(600 + 500 * i, 500 + 300 * i, 500, 167);
    bool back = true;
    for (auto _ : state) {
        if (back)
            Undo(e.s, e.picture, QRect());
        else
            Redo(e.s, e.picture, QRect());
        back = !back;
    }
}
BENCHMARK(BM_LargePhoto_UndoRedo)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_LargePhoto_Memory(benchmark::State& state)
{
    for (auto _ : state) {
        Session e;
        for (int i = 0; i < 99; ++i)
            e.click(100 + (i * 613) % 5800, 100 + (i * 397) % 3800, 100, 33);
        state.counters["history_MB"] = double(e.s.historyRing.memoryUsed()) / 1e6;
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        state.counters["peak_process_MB"] = double(u.ru_maxrss) / 1024;
    }
}
BENCHMARK(BM_LargePhoto_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

double PeakProcessMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024;
}

// The editor's document on the photo, its history in a folder of its own, as after Open.
struct Edited {
    QTemporaryDir cache;
    Document doc;
    explicit Edited(const QImage& photo)
    {
        doc.replace(photo);
        doc.startHistory();
        doc.setHistoryBudget(Document::HistoryBudget, cache.path());
    }
    void warp(int i, int r)
    {
        WarpProgress none;
        const QSize s = doc.picture().size();
        const int X = r / 2 + (i * 613) % std::max(s.width() - r, 1), Y = r / 2 + (i * 397) % std::max(s.height() - r, 1);
        doc.changed(WarpInPlace(doc.pixels(), WarpKind::SphericalExpand, X, Y, r, r / 3, none));
        doc.backup();
    }
    void counters(benchmark::State& state) const
    {
        state.counters["history_MB"] = double(doc.history().historyRing.memoryUsed()) / 1e6;
        state.counters["history_in_memory_MB"] = double(doc.history().historyRing.memoryResident()) / 1e6;
        state.counters["peak_process_MB"] = PeakProcessMB();
    }
};

// 99 warps of the large brush at fitted view (radius slider 50: 500 photo pixels).
void BM_LargePhoto_MemoryWarpsR500(benchmark::State& state)
{
    for (auto _ : state) {
        Edited e(LargePhoto());
        for (int i = 0; i < 99; ++i)
            e.warp(i, 500);
        e.counters(state);
    }
}
BENCHMARK(BM_LargePhoto_MemoryWarpsR500)->Unit(benchmark::kMillisecond)->Iterations(1);

// 99 steps of everything, in rounds of nine: warp, crop, warp, resize down, resize up to the
// photo's size, paste of another 24-megapixel picture, warp, Restore, warp; after each round two
// undos and a redo, and the next step drops the step left to redo.
void BM_LargePhoto_MemoryMixed(benchmark::State& state)
{
    for (auto _ : state) {
        Edited e(LargePhoto());
        const QSize photo = e.doc.picture().size();
        for (int i = 0; i < 99; ++i) {
            Document& d = e.doc;
            const QSize s = d.picture().size();
            switch (i % 9) {
            case 1: d.startOver(d.picture().copy(s.width() / 20, s.height() / 20, s.width() * 9 / 10, s.height() * 9 / 10)); break;
            case 3: d.startOver(ZoomInOut(d.picture(), s.width() * 4 / 5, s.height() * 4 / 5)); break;
            case 4: d.startOver(ZoomInOut(d.picture(), photo.width(), photo.height())); break;
            case 5: {   // the picture another program copied, decoded anew as a paste is
                QImage other = LargePhoto();
                other.mirror(true, true);
                d.startOver(other);
                break;
            }
            case 7: d.restore(); break;
            default: e.warp(i, 500);
            }
            if (i % 9 == 8) {
                d.undo();
                d.undo();
                d.redo();
            }
        }
        e.counters(state);
    }
}
BENCHMARK(BM_LargePhoto_MemoryMixed)->Unit(benchmark::kMillisecond)->Iterations(1);

// An undo whose step's tiles are all in the history's file: ten pastes of a different 24-megapixel
// picture each, the budget holding about four of them; each undo reads a whole photo back.
void BM_LargePhoto_UndoSpilledStep(benchmark::State& state)
{
    const QImage photo = LargePhoto();
    Edited e(photo);
    for (int i = 0; i < 10; ++i) {
        QImage p = photo.copy();
        p.invertPixels();
        if (i % 2)
            p = p.mirrored(i % 4 == 1, true);
        PastePart(p, photo.copy(0, 0, 64 * (i + 1), 64), QPoint(0, 0));   // no two alike
        e.doc.startOver(p);
    }
    for (auto _ : state)
        if (!e.doc.undo())
            state.SkipWithError("no step to undo");
    e.counters(state);
}
BENCHMARK(BM_LargePhoto_UndoSpilledStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);

}  // namespace
