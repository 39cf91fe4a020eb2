// The history's whole-picture copies on the 24-megapixel photo: storing it (Open, a whole-picture
// filter), building it back (a change of size undone) and restoring every tile.
#include "editor/history.h"
#include "picture/formats/formats.h"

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

}  // namespace

BENCHMARK(BM_StoreWhole)->Name("History/store_whole/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);
BENCHMARK(BM_LoadWhole)->Name("History/load_whole/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreAll)->Name("History/restore_every_tile/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
