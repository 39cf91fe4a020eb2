// Face finding for the one-click caricature on the 24-megapixel photo (searched on a reduced copy)
// and on the portrait.
#include "face/face_finder.h"
#include "files/formats.h"
#include "picture/picture.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

void BM_FindFaces(benchmark::State& state, const char* file)
{
    const QImage picture = pf::LoadPicture(QStringLiteral(PULLFACE_TEST_DATA "/photos/") + QLatin1String(file));
    pf::FindFaces(picture);   // the models are loaded once, before timing
    size_t found = 0;
    for (auto _ : state)
        found = pf::FindFaces(picture).size();
    state.counters["faces"] = double(found);
}

}  // namespace

BENCHMARK_CAPTURE(BM_FindFaces, large24mp, "large.jpg")->Name("FindFaces/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FindFaces, portrait, "astronaut-605x469.bmp")->Name("FindFaces/portrait")->Unit(benchmark::kMillisecond)->UseRealTime();
