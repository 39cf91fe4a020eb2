// The face dialog's preview: one update after a slider moves (the plan made at the preview's
// scale and applied to a copy of the picture reduced to the size it is shown), on the portrait at
// 100 % and on the 24-megapixel photo fitted into the dialog's preview; and the reduction of the
// photo that opening the dialog makes once.
#include "editor/document.h"
#include "face/caricature.h"
#include "face/landmarks.h"
#include "files/formats.h"
#include "picture/picture.h"
#include "picture/zoom.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

QImage Photo(const char* file) { return pf::LoadPicture(QStringLiteral(PULLFACE_TEST_DATA "/photos/") + QLatin1String(file)); }

// The portrait's face, found once.
const pf::FaceLandmarks& PortraitFace()
{
    static const pf::FaceLandmarks face = [] {
        const std::vector<pf::FaceLandmarks> faces = pf::FindFaceLandmarks(Photo("astronaut-605x469.bmp"));
        return faces.empty() ? pf::FaceLandmarks{} : faces[0];
    }();
    return face;
}

// Every slider moved (the heaviest plan) or the caricature alone.
pf::FaceSettings Settings(bool all)
{
    pf::FaceSettings s;
    s.caricature = 70;
    if (all)
        for (const pf::FaceSetting& f : pf::FaceSettingList())
            if (f.min < 0)
                s.*(f.member) = 60;
    return s;
}

void Update(benchmark::State& state, const QImage& preview, const pf::FaceLandmarks& face, const pf::FaceSettings& settings)
{
    if (face.box.isEmpty()) {
        state.SkipWithError("no face on the portrait");
        return;
    }
    size_t steps = 0;
    for (auto _ : state) {
        pf::Document d;
        d.replace(preview);
        pf::WarpProgress none;
        const std::vector<pf::CaricatureStep> plan = pf::PlanFace(face, settings, 100);
        pf::ApplyCaricatureSteps(d, plan, 100, none);
        steps = plan.size();
        benchmark::DoNotOptimize(d.picture().constBits());
    }
    state.counters["steps"] = double(steps);
}

void BM_PreviewPortrait(benchmark::State& state, bool all)
{
    Update(state, Photo("astronaut-605x469.bmp"), PortraitFace(), Settings(all));
}

// The photo fitted into the 720 x 540 preview, the portrait's face put on it at the same place in
// proportion (the photo has no face of its own; the warps' cost is the same).
void BM_PreviewLargePhoto(benchmark::State& state, bool all)
{
    static const QImage photo = Photo("large.jpg");
    const double scale = std::min(720.0 / photo.width(), 540.0 / photo.height());
    static const QImage preview = pf::ZoomInOut(photo, int(photo.width() * scale), int(photo.height() * scale));
    const pf::FaceLandmarks& face = PortraitFace();
    const pf::FaceLandmarks there = pf::ScaledFace(face, double(preview.width()) / 605, double(preview.height()) / 469);
    Update(state, preview, there, Settings(all));
}

void BM_ReduceLargePhoto(benchmark::State& state)
{
    const QImage photo = Photo("large.jpg");
    const double scale = std::min(720.0 / photo.width(), 540.0 / photo.height());
    for (auto _ : state)
        benchmark::DoNotOptimize(pf::ZoomInOut(photo, int(photo.width() * scale), int(photo.height() * scale)).constBits());
}

}  // namespace

BENCHMARK_CAPTURE(BM_PreviewPortrait, caricature, false)->Name("FacePreview/portrait/caricature")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewPortrait, every_slider, true)->Name("FacePreview/portrait/every_slider")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewLargePhoto, caricature, false)->Name("FacePreview/large24mp_fitted/caricature")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PreviewLargePhoto, every_slider, true)->Name("FacePreview/large24mp_fitted/every_slider")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReduceLargePhoto)->Name("FacePreview/large24mp_reduce_on_open")->Unit(benchmark::kMillisecond)->UseRealTime();
