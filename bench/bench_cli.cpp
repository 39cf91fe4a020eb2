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

// pullface-cli as users run it, a whole process from start to exit, beside `vips copy` (from
// libvips-tools) doing the same open-and-save: the 24-megapixel photo, JPEG to JPEG at the same
// quality. Then a batch of 8 pictures of 6 megapixels against 8 single runs one after another.
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program with the arguments and waits for it; its exit status, or -1.
int RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kCli = PULLFACE_CLI;
const std::string kLargePath = PULLFACE_TEST_DATA "/photos/large.jpg";

std::string Vips()
{
    static const std::string vips = QStandardPaths::findExecutable(QStringLiteral("vips")).toStdString();
    return vips;
}

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

std::string InScratch(const QString& name) { return QFile::encodeName(Scratch().filePath(name)).toStdString(); }

// Eight different pictures of 3000 x 2000 pixels, cut from the large photo (made once).
const std::vector<std::string>& SixMegapixelPictures()
{
    static const std::vector<std::string> pictures = [] {
        std::vector<std::string> names;
        for (int i = 0; i < 8; ++i) {
            const std::string name = InScratch(QStringLiteral("six%1.jpg").arg(i));
            if (RunProgram(kCli, {kLargePath, name, "crop", std::to_string(i * 400), std::to_string(i * 250), "3000", "2000"}) != 0)
                return std::vector<std::string>();
            names.push_back(name);
        }
        return names;
    }();
    return pictures;
}

void Run(benchmark::State& state, const std::string& program, const std::vector<std::string>& args)
{
    for (auto _ : state)
        if (RunProgram(program, args) != 0) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
}

void BM_CliOpenSave(benchmark::State& state) { Run(state, kCli, {kLargePath, InScratch("cli.jpg")}); }

void BM_VipsCopy(benchmark::State& state)
{
    if (Vips().empty()) {
        state.SkipWithError("vips is not installed (libvips-tools)");
        return;
    }
    Run(state, Vips(), {"copy", kLargePath, InScratch("vips.jpg")});
}

void BM_CliBatch8(benchmark::State& state)
{
    const std::vector<std::string>& pictures = SixMegapixelPictures();
    if (pictures.empty()) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QDir().mkpath(Scratch().filePath(QStringLiteral("batch")));
    std::vector<std::string> args = {"--out-dir", InScratch("batch"), "--overwrite"};
    args.insert(args.end(), pictures.begin(), pictures.end());
    Run(state, kCli, args);
}

void BM_CliLoop8(benchmark::State& state)
{
    const std::vector<std::string>& pictures = SixMegapixelPictures();
    if (pictures.empty()) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    for (auto _ : state)
        for (size_t i = 0; i < pictures.size(); ++i)
            if (RunProgram(kCli, {pictures[i], InScratch(QStringLiteral("loop%1.jpg").arg(i))}) != 0) {
                state.SkipWithError("pullface-cli failed");
                return;
            }
}

void BM_VipsLoop8(benchmark::State& state)
{
    const std::vector<std::string>& pictures = SixMegapixelPictures();
    if (Vips().empty() || pictures.empty()) {
        state.SkipWithError("vips is not installed, or the pictures could not be made");
        return;
    }
    for (auto _ : state)
        for (size_t i = 0; i < pictures.size(); ++i)
            RunProgram(Vips(), {"copy", pictures[i], InScratch(QStringLiteral("vloop%1.jpg").arg(i))});
}

}  // namespace

BENCHMARK(BM_CliOpenSave)->Name("CliRun/open_save_jpeg/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsCopy)->Name("CliRun/vips_copy_jpeg/large24mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliBatch8)->Name("CliRun/batch_8x6mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliLoop8)->Name("CliRun/loop_8x6mp")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VipsLoop8)->Name("CliRun/vips_loop_8x6mp")->Unit(benchmark::kMillisecond)->UseRealTime();
