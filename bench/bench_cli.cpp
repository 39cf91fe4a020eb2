// A warp step as pullface-cli runs it (its step runner: reading the words, the warp in place on
// the square it changes) against the bare warp writing the same square, radius 500 at the centre
// of the 24-megapixel photo. The step should cost what the warp costs.
#include "batch/steps.h"
#include "editor/document.h"
#include "picture/picture.h"
#include "warps/warps.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

namespace {

const QImage& Large()
{
    static const QImage img = pf::ToPictureFormat(QImage(PULLFACE_TEST_DATA "/photos/large.jpg"));
    return img;
}

constexpr int kRadius = 500;

void BM_CliStep(benchmark::State& state)
{
    if (Large().isNull()) {
        state.SkipWithError("large.jpg not found");
        return;
    }
    pf::Document doc;
    doc.replace(Large().copy());   // the batch tool's own, unshared
    const std::string X = std::to_string(Large().width() / 2), Y = std::to_string(Large().height() / 2);
    for (auto _ : state) {
        pf::batch::Args args({X, Y, std::to_string(kRadius)});
        pf::batch::RunStep("expand", args, doc, 100);
        benchmark::ClobberMemory();
    }
}

void BM_BareWarp(benchmark::State& state)
{
    const QImage& src = Large();
    if (src.isNull()) {
        state.SkipWithError("large.jpg not found");
        return;
    }
    const int X = src.width() / 2, Y = src.height() / 2;
    const QRect box = pf::WarpBounds(X, Y, kRadius, src.size());
    QImage dst = src.copy(box);
    pf::WarpProgress none;
    for (auto _ : state) {
        pf::ApplyWarp(pf::WarpKind::SphericalExpand, src, dst, box.topLeft(), X, Y, kRadius, pf::Round(kRadius / 3.0),
                      none);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_CliStep)->Name("CliStep/expand_r500/large24mp")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWarp)->Name("CliStep/bare_warp_r500/large24mp")->Unit(benchmark::kMillisecond);
