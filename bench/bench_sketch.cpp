// The sketch filters on the 24-megapixel photo (wall time: the filters spread their rows over the cores).

#include "sketch/sketch.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <stdexcept>

namespace {

const QImage& Photo()
{
    // The lambda throws when the photo cannot be read, so the error surfaces at first use; after a
    // throw the static is left uninitialised and the next call tries again.
    static const QImage photo = [] {
        const QImage p = pf::ToPictureFormat(QImage(PULLFACE_TEST_DATA "/photos/large.jpg"));
        if (p.isNull())
            throw std::runtime_error("cannot read " PULLFACE_TEST_DATA "/photos/large.jpg");
        return p;
    }();
    return photo;
}

const QImage& EdgeMap()
{
    // Built once outside any timed loop, so BM_PenDrawing and BM_pencil time only their own pass
    // over the same edge map.
    static const QImage edges = pf::EdgeMap(Photo());
    return edges;
}

void CountPixels(benchmark::State& state, const QImage& p)
{
    // Iterations times pixels; Google Benchmark reports it as items per second of the measured
    // time.
    state.SetItemsProcessed(int64_t(state.iterations()) * p.width() * p.height());
}

void BM_EdgeMap(benchmark::State& state)
{
    const QImage& photo = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(pf::EdgeMap(photo));
    CountPixels(state, photo);
}
BENCHMARK(BM_EdgeMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PenDrawing(benchmark::State& state)
{
    const QImage& edges = EdgeMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(pf::PenDrawing(edges, 150));
    CountPixels(state, edges);
}
BENCHMARK(BM_PenDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_pencil(benchmark::State& state)
{
    const QImage& edges = EdgeMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(pf::PencilDrawing(edges, int(state.range(0))));
    CountPixels(state, edges);
}
BENCHMARK(BM_pencil)->Arg(45)->Arg(70)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedEye(benchmark::State& state)
{
    const QImage& photo = Photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(pf::MedianFilter3x3(photo));
    CountPixels(state, photo);
}
BENCHMARK(BM_RedEye)->Unit(benchmark::kMillisecond)->UseRealTime();

// One eraser step of the thickest brush at 100 % on the photo (already unshared).
void BM_EraseTheSpot(benchmark::State& state)
{
    // copy() gives a buffer of its own, so EraseDisc writes in place without a detach inside the
    // timed loop; every iteration erases the same spot again.
    QImage picture = Photo().copy();
    for (auto _ : state) {
        pf::EraseDisc(picture, pf::EraserSpotAt(3000, 2000, 50, 100));
        // Forces the writes to count as observed, so the erase cannot be dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EraseTheSpot)->Unit(benchmark::kMicrosecond);

}  // namespace
