// The history's whole-picture copies on the 24-megapixel photo: storing it (Open, a whole-picture
// filter), building it back (a change of size undone) and restoring every tile; and the editor's
// click, a radius-500 spherical expand in place with its history step, whole and in its parts,
// timed on the wall clock with the CPU time of every thread (PULLFACE_THREADS=1 and 2 compare the
// thread counts).
#include "editor/history.h"
#include "editor/picture_edits.h"
#include "files/formats.h"

#include <benchmark/benchmark.h>

namespace {

using namespace pf;

const QImage& Large()
{
    static const QImage photo = LoadPicture(PULLFACE_TEST_DATA "/photos/large.jpg");
    return photo;
}

void BM_StoreWhole(benchmark::State& state)
{
    PictureHistory ring;
    ring.create();
    int slot = 1;
    for (auto _ : state) {
        ring.store(slot, Large());
        slot = slot % 3 + 1;   // after the first rounds the tiles come from the pool, as in a long session
    }
}

void BM_LoadWhole(benchmark::State& state)
{
    PictureHistory ring;
    ring.create();
    ring.store(1, Large());
    for (auto _ : state) {
        QImage p = ring.load(1);
        benchmark::DoNotOptimize(p.constBits());
    }
}

void BM_RestoreAll(benchmark::State& state)
{
    PictureHistory ring;
    ring.create();
    ring.store(1, Large());
    ring.store(2, Large());
    QImage picture = Large().copy();
    const QRect all = picture.rect();
    for (auto _ : state)
        benchmark::DoNotOptimize(ring.restore(picture, 1, 2, all));
}

// A freshly opened photo with its history started; clicks alternate between two points 40
// pixels apart so that every click changes the picture.
struct Clicks {
    HistoryState s;
    QImage picture = Large().copy();
    int i = 0;
    Clicks()
    {
        s.historyRing.create();
        ResetHistory(s, picture);
    }
    QRect warp()
    {
        WarpProgress none;
        const int X = 3000 + (i++ & 1) * 40;
        return WarpInPlace(picture, WarpKind::SphericalExpand, X, 2000, 500, 167, none);
    }
};

// fresh: the first clicks after Open, whose history tiles are fresh memory; long session: after
// a full ring of clicks, when the tiles of the steps dropped are used again.
void BM_ClickWithHistory(benchmark::State& state, bool longSession)
{
    Clicks c;
    for (int i = 0; longSession && i < 2 * PictureHistory::Slots; ++i)
        Backup(c.s, c.picture, c.warp());
    for (auto _ : state)
        Backup(c.s, c.picture, c.warp());
}

void BM_ClickWarpOnly(benchmark::State& state)
{
    Clicks c;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.warp());
}

void BM_ClickHistoryStepOnly(benchmark::State& state)
{
    Clicks c;
    const QRect changed = c.warp();
    for (auto _ : state)
        Backup(c.s, c.picture, changed);
}

}  // namespace

BENCHMARK_CAPTURE(BM_ClickWithHistory, fresh, false)->Name("Click/expand_r500_with_history_step/fresh/large24mp")
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(60);
BENCHMARK_CAPTURE(BM_ClickWithHistory, long_session, true)
    ->Name("Click/expand_r500_with_history_step/long_session/large24mp")->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime()->Iterations(60);
BENCHMARK(BM_ClickWarpOnly)->Name("Click/expand_r500_in_place/large24mp")->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime()->Iterations(60);
BENCHMARK(BM_ClickHistoryStepOnly)->Name("Click/history_step_r500/large24mp")->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()->UseRealTime()->Iterations(60);
BENCHMARK(BM_StoreWhole)->Name("History/store_whole/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);
BENCHMARK(BM_LoadWhole)->Name("History/load_whole/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreAll)->Name("History/restore_every_tile/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
