// Opening and saving the 24-megapixel photograph in every format the editor writes. The saves go
// all the way to the file (through its temporary), as the Save command does; times are wall time,
// since the encoders spread their rows over the cores.
#include "files/decoder/decoder_process.h"
#include "files/decoder/load_isolated.h"
#include "files/formats.h"
#include "picture/picture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

// Processor time of the ended child processes so far.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The same photo through the decoder process, as the editor opens it: the pair with open_jpeg
// gives the isolation's overhead. A decoder started ahead serves each opening and prepares the
// memory for the picture while it waits. In the editor it has the time between two openings for
// that ("ready": the wait for it is not timed); back to back it has none, and its start and
// preparation are part of the opening's time.
void OpenIsolated(benchmark::State& state, bool ready)
{
    if (qEnvironmentVariableIsEmpty("PULLFACE_DECODER"))
        qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    pf::LoadPictureIsolated(kLarge);  // the first decoder starts here and learns the picture's size
    const double childrenBefore = ChildrenCpuSeconds();
    for (auto _ : state) {
        if (ready) {
            state.PauseTiming();
            pf::decoder::WaitForWarmDecoder(10000);
            state.ResumeTiming();
        }
        QImage picture = pf::LoadPictureIsolated(kLarge);
        benchmark::DoNotOptimize(picture.constBits());
    }
    CountPixels(state);
    // The decoders' own processor time (start, preparation and decoding), which the CPU column
    // (this process's) leaves out.
    state.counters["decoder_cpu_ms"] = benchmark::Counter((ChildrenCpuSeconds() - childrenBefore) * 1000,
                                                          benchmark::Counter::kAvgIterations);
}

void BM_OpenJpegIsolatedReady(benchmark::State& state) { OpenIsolated(state, true); }

// What a decoder started ahead costs before its job: the program's start and the memory made
// ready for the large photo (the decoders' processor time; the wall time is waiting).
void BM_DecoderReadyAhead(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("PULLFACE_DECODER"))
        qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
    pf::LoadPictureIsolated(kLarge);  // the size to prepare for
    pf::decoder::StopWarmDecoder();
    const double childrenBefore = ChildrenCpuSeconds();
    for (auto _ : state) {
        pf::decoder::StartWarmDecoder();
        pf::decoder::WaitForWarmDecoder(10000);
        pf::decoder::StopWarmDecoder();
    }
    state.counters["decoder_cpu_ms"] = benchmark::Counter((ChildrenCpuSeconds() - childrenBefore) * 1000,
                                                          benchmark::Counter::kAvgIterations);
}
void BM_OpenJpegIsolatedBackToBack(benchmark::State& state) { OpenIsolated(state, false); }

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
BENCHMARK(BM_OpenJpegIsolatedReady)->Name("Codec/open_jpeg_isolated/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecoderReadyAhead)->Name("Codec/decoder_ready_ahead/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenJpegIsolatedBackToBack)->Name("Codec/open_jpeg_isolated_back_to_back/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenBitmap)->Name("Codec/open_bmp/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenPng)->Name("Codec/open_png/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SaveJpeg)->Name("Codec/save_jpeg/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveBitmap)->Name("Codec/save_bmp/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveMetafile)->Name("Codec/save_wmf/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePng)->Name("Codec/save_png/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
