// Opening the program's own WMF of the 24-megapixel photograph: read straight, it should cost
// what opening the same picture as a BMP costs (Codec/open_bmp/large24mp).
#include "files/formats.h"
#include "picture/picture.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Metafiles are opened only inside a running application (their fonts); here on the offscreen platform.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "pullface_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

void BM_OpenOwnMetafile(benchmark::State& state)
{
    EnsureApplication();
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.wmf"));
    pf::SaveMetafile(pf::LoadPicture(QStringLiteral(PULLFACE_TEST_DATA "/photos/large.jpg")), path);
    for (auto _ : state) {
        QImage picture = pf::LoadPicture(path);
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["pixels_per_s"] = benchmark::Counter(6000.0 * 4000.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_OpenOwnMetafile)->Name("Codec/open_wmf_own/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
