// Opening and saving the 24-megapixel photograph in every format the editor writes. The saves go
// all the way to the file (through its temporary), as the Save command does; times are wall time,
// since the encoders spread their rows over the cores.
#include "picture/decoder/load_isolated.h"
#include "picture/formats/formats.h"
#include "picture/picture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kLarge = QStringLiteral(PULLFACE_TEST_DATA "/photos/large.jpg");
constexpr double kLargePixels = 6000.0 * 4000.0;

// The large photo, decoded once, and a scratch folder for the files written.
struct Fixture {
    QTemporaryDir dir;
    QImage picture;
    Fixture() : picture(pf::LoadPicture(kLarge)) {}
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void CountPixels(benchmark::State& state)
{
    state.counters["pixels_per_s"] =
        benchmark::Counter(kLargePixels, benchmark::Counter::kIsIterationInvariantRate);
}

void Open(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QImage picture = pf::LoadPicture(path);
        benchmark::DoNotOptimize(picture.constBits());
    }
    CountPixels(state);
}

void Save(benchmark::State& state, int filter, const char* name)
{
    Fixture& f = Shared();
    for (auto _ : state)
        pf::SavePicture(f.picture, f.Path(name), filter);
    CountPixels(state);
    state.counters["bytes"] = double(QFileInfo(f.Path(name)).size());
}

void BM_OpenJpeg(benchmark::State& state) { Open(state, kLarge); }

// The same photo through the decoder process, as the editor opens it: the pair with open_jpeg
// gives the isolation's overhead. (A decoder started ahead serves each opening; starting the
// next one is part of the cost.)
void BM_OpenJpegIsolated(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("PULLFACE_DECODER"))
        qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    pf::LoadPictureIsolated(kLarge);  // the first decoder starts here
    for (auto _ : state) {
        QImage picture = pf::LoadPictureIsolated(kLarge);
        benchmark::DoNotOptimize(picture.constBits());
    }
    CountPixels(state);
}

void BM_OpenBitmap(benchmark::State& state)
{
    Fixture& f = Shared();
    pf::SavePicture(f.picture, f.Path("in.bmp"), pf::kSaveBitmap);
    Open(state, f.Path("in.bmp"));
}

void BM_OpenPng(benchmark::State& state)
{
    Fixture& f = Shared();
    pf::SavePicture(f.picture, f.Path("in.png"), pf::kSavePng);
    Open(state, f.Path("in.png"));
}

void BM_SaveJpeg(benchmark::State& state) { Save(state, pf::kSaveJpeg, "out.jpg"); }
void BM_SaveBitmap(benchmark::State& state) { Save(state, pf::kSaveBitmap, "out.bmp"); }
void BM_SaveMetafile(benchmark::State& state) { Save(state, pf::kSaveMetafile, "out.wmf"); }
void BM_SavePng(benchmark::State& state) { Save(state, pf::kSavePng, "out.png"); }

}  // namespace

BENCHMARK(BM_OpenJpeg)->Name("Codec/open_jpeg/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenJpegIsolated)->Name("Codec/open_jpeg_isolated/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenBitmap)->Name("Codec/open_bmp/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPng)->Name("Codec/open_png/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveJpeg)->Name("Codec/save_jpeg/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveBitmap)->Name("Codec/save_bmp/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMetafile)->Name("Codec/save_wmf/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePng)->Name("Codec/save_png/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
