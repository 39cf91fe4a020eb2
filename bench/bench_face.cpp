// The face landmarks: reading their model, and finding every face's points on the 24-megapixel
// photo, on the portrait and on the portrait enlarged to 24 megapixels.
#include "face/landmarks.h"
#include "files/formats.h"
#include "picture/picture.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

QImage Photo(const char* file) { return pf::LoadPicture(QStringLiteral(PULLFACE_TEST_DATA "/photos/") + QLatin1String(file)); }

void BM_ReadLandmarkModel(benchmark::State& state)
{
    for (auto _ : state)
        pf::ReadLandmarkModel(pf::LandmarkModelPath());
}

// The portrait enlarged to about 24 megapixels (5566 x 4315), as a camera would give a portrait.
QImage LargePortrait()
{
    const QImage p = Photo("astronaut-605x469.bmp");
    return pf::ToPictureFormat(p.scaled(5566, 4315, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void BM_FindFaceLandmarks(benchmark::State& state, const char* file)
{
    const QImage picture = file ? Photo(file) : LargePortrait();
    pf::FindFaceLandmarks(picture);   // the model is read once, before timing
    size_t found = 0;
    for (auto _ : state)
        found = pf::FindFaceLandmarks(picture).size();
    state.counters["faces"] = double(found);
}

}  // namespace

BENCHMARK(BM_ReadLandmarkModel)->Name("ReadLandmarkModel")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_FindFaceLandmarks, large24mp, "large.jpg")
    ->Name("FindFaceLandmarks/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FindFaceLandmarks, portrait24mp, nullptr)
    ->Name("FindFaceLandmarks/portrait24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FindFaceLandmarks, portrait, "astronaut-605x469.bmp")
    ->Name("FindFaceLandmarks/portrait")->Unit(benchmark::kMillisecond)->UseRealTime();
