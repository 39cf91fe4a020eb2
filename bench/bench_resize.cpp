// Resizing the 24-megapixel photo to half and to double size, as the size dialog's OK does.
#include "picture/picture.h"
#include "picture/zoom.h"

#include <QImage>
#include <benchmark/benchmark.h>

namespace {

const QImage& Large()
{
    // Loaded once on first call and kept for the whole run; a missing file yields a null image,
    // which BM_Resize reports as a skipped benchmark rather than timing.
    static const QImage img = pf::ToPictureFormat(QImage(PULLFACE_TEST_DATA "/photos/large.jpg"));
    return img;
}

void BM_Resize(benchmark::State& state)
{
    const QImage& src = Large();
    if (src.isNull()) {
        state.SkipWithError("large.jpg not found");
        return;
    }
    // The argument is a percentage: 50 gives 0.5 and 200 gives 2.0, so a 6000-pixel-wide source
    // would go to 3000 or 12000; int() truncates any fraction.
    const double factor = double(state.range(0)) / 100;
    const int w = int(src.width() * factor), h = int(src.height() * factor);
    for (auto _ : state) {
        QImage out = pf::ZoomInOut(src, w, h);
        benchmark::DoNotOptimize(out.constBits());
    }
    // Source pixels multiplied by iterations, divided by the run's time.
    state.counters["source_pixels_per_s"] = benchmark::Counter(double(src.width()) * src.height(),
        benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_Resize)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
