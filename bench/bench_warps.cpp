// Speed of the warp engine: every click warp, the smear and the soft push at radius 50, 200 and
// 500 at the centre of the 605 x 469 sample and of the 24-megapixel photo, as destination pixels
// written per second; what a whole-picture copy per warp costs against the region form; and the spherical
// expand of radius 1900 on the photo against OpenCV's one-core remap of the same disc with its
// map worked out beforehand (the yardstick for the sampler's speed).
#include "picture/parallel.h"
#include "picture/picture.h"
#include "warps/warps.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QImage>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using pf::WarpKind;

const QImage& Sample()
{
    static const QImage img = pf::ToPictureFormat(QImage(PULLFACE_TEST_DATA "/photos/sample.bmp"));
    return img;
}

const QImage& Large()
{
    static const QImage img = pf::ToPictureFormat(QImage(PULLFACE_TEST_DATA "/photos/large.jpg"));
    return img;
}

const QImage& Picture(bool large)
{
    const QImage& img = large ? Large() : Sample();
    if (img.isNull())
        throw std::runtime_error("bench_warps: photo missing under " PULLFACE_TEST_DATA "/photos");
    return img;
}

// The second slider as the tools panel couples it to the radius: a third on the distort page,
// a tenth on the spiral page.
int DepthFor(WarpKind kind, int r)
{
    const bool twist = kind == WarpKind::TwistRight || kind == WarpKind::TwistLeft;
    return pf::Round(r / (twist ? 10.0 : 3.0));
}

// The warp alone: dst covers the warp's bounds and is filled before timing starts. Every
// iteration rewrites the same pixels from the same source.
void BM_Warp(benchmark::State& state, WarpKind kind, bool large, int r)
{
    const QImage& src = Picture(large);
    const int X = src.width() / 2, Y = src.height() / 2, d = DepthFor(kind, r);
    const QRect box = pf::WarpBounds(X, Y, r, src.size());
    QImage dst = src.copy(box);
    pf::WarpProgress none;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        pixels += pf::ApplyWarp(kind, src, dst, box.topLeft(), X, Y, r, d, none);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
    state.counters["per_call"] = double(pixels) / double(state.iterations());
}

// The smear with brush radius B: a diagonal stroke (down-right, the costliest class) or a
// stroke to the right, each at least B/2 long so the stroke is capped.
void BM_Smear(benchmark::State& state, bool diagonal, bool large, int B)
{
    const QImage& src = Picture(large);
    const int cx = src.width() / 2, cy = src.height() / 2;
    const int qx = cx + B, qy = diagonal ? cy + B / 2 : cy;
    const QRect box = pf::SmearBounds(cx, cy, qx, qy, B, src.size());
    QImage dst = src.copy(box);
    pf::WarpProgress none;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        pixels += pf::ApplySmear(src, dst, box.topLeft(), cx, cy, qx, qy, B, none);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
    state.counters["per_call"] = double(pixels) / double(state.iterations());
}

// The soft push with radius r: a stroke of r / 2 down and to the right from the centre.
void BM_SoftPush(benchmark::State& state, bool large, int r)
{
    const QImage& src = Picture(large);
    const int X = src.width() / 2, Y = src.height() / 2, X2 = X + r / 2, Y2 = Y + r / 4;
    const QRect box = pf::SoftPushBounds(X, Y, X2, Y2, r, src.size());
    QImage dst = src.copy(box);
    pf::WarpProgress none;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        pixels += pf::ApplySoftPush(src, dst, box.topLeft(), X, Y, X2, Y2, r, none);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
    state.counters["per_call"] = double(pixels) / double(state.iterations());
}

// One whole click as a window would do it, radius 200 at the centre.
// naive: copy the whole picture into a destination, warp it, take it as the new picture.
// region: copy just the warp's bounds, warp them, paint them back into the (unshared) picture.
void BM_Frame(benchmark::State& state, bool regionForm, bool large)
{
    const QImage& original = Picture(large);
    QImage picture = original.copy();  // the window's own, unshared
    const int X = picture.width() / 2, Y = picture.height() / 2, r = 200, d = DepthFor(WarpKind::SphericalExpand, r);
    pf::WarpProgress none;
    for (auto _ : state) {
        if (regionForm) {
            const QRect box = pf::WarpBounds(X, Y, r, picture.size());
            QImage part = picture.copy(box);
            pf::ApplyWarp(WarpKind::SphericalExpand, picture, part, box.topLeft(), X, Y, r, d, none);
            const qsizetype bytes = qsizetype(3) * box.width();
            for (int y = 0; y < box.height(); ++y)
                std::memcpy(picture.scanLine(box.top() + y) + 3 * box.left(), part.constScanLine(y), size_t(bytes));
        } else {
            QImage dst = picture.copy();
            pf::ApplyWarp(WarpKind::SphericalExpand, picture, dst, QPoint(0, 0), X, Y, r, d, none);
            picture = dst;
        }
        benchmark::ClobberMemory();
    }
}

// The spherical expand of radius 1900 at the centre of the 24-megapixel photo (the brush at 475
// at 25 % zoom), as the editor runs it: the warp's square copied out of the picture first.
// Run with PULLFACE_THREADS=1 and 2 to compare the thread counts; the CPU time is that of every
// thread.
void BM_LargeExpand(benchmark::State& state)
{
    const QImage& src = Picture(true);
    const int X = src.width() / 2, Y = src.height() / 2, r = 1900, d = DepthFor(WarpKind::SphericalExpand, r);
    const QRect box = pf::WarpBounds(X, Y, r, src.size());
    QImage dst = src.copy(box);
    pf::WarpProgress none;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        pixels += pf::ApplyWarp(WarpKind::SphericalExpand, src, dst, box.topLeft(), X, Y, r, d, none);
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = pf::WorkerThreads();
    state.counters["pixels"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
}

// The yardstick: OpenCV's remap (bilinear, edge pixels repeated) of the same 3800 x 3800 square
// on one core, its map holding the expand's source of every pixel (the pixel itself outside the
// disc), worked out before timing starts, as 32-bit float pairs or in OpenCV's own fixed-point
// form (CV_16SC2 with its interpolation table).
void BM_RemapReference(benchmark::State& state, bool fixedPoint)
{
    const QImage& src = Picture(true);
    const int X = src.width() / 2, Y = src.height() / 2, r = 1900, d = DepthFor(WarpKind::SphericalExpand, r);
    const QRect box = pf::WarpBounds(X, Y, r, src.size());
    const double R = (double(r) * r + double(d) * d) / (2.0 * d), c = R - d;
    cv::Mat map(box.height(), box.width(), CV_32FC2);
    for (int y = 0; y < box.height(); ++y) {
        auto* row = map.ptr<cv::Vec2f>(y);
        for (int x = 0; x < box.width(); ++x) {
            const double dx = box.left() + x - X, dy = box.top() + y - Y;
            double sx = X + dx, sy = Y + dy;
            if (dx * dx + dy * dy < double(r) * r) {
                const double k = c / std::sqrt(R * R - dx * dx - dy * dy);
                sx = X + dx * k;
                sy = Y + dy * k;
            }
            row[x] = cv::Vec2f(float(sx), float(sy));
        }
    }
    cv::Mat map1 = map, map2;
    if (fixedPoint)
        cv::convertMaps(map, cv::Mat(), map1, map2, CV_16SC2);
    const cv::Mat in(src.height(), src.width(), CV_8UC3, const_cast<uchar*>(src.constBits()),
                     size_t(src.bytesPerLine()));
    cv::Mat out(box.height(), box.width(), CV_8UC3);
    const int threadsBefore = cv::getNumThreads();
    cv::setNumThreads(1);
    for (auto _ : state) {
        cv::remap(in, out, map1, map2, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        benchmark::ClobberMemory();
    }
    cv::setNumThreads(threadsBefore);
    state.counters["pixels"] =
        benchmark::Counter(double(box.width()) * box.height() * double(state.iterations()), benchmark::Counter::kIsRate);
}

const struct {
    WarpKind kind;
    const char* name;
} kWarps[] = {
    {WarpKind::SphericalExpand, "SphericalExpand"}, {WarpKind::SphericalShrink, "SphericalShrink"},
    {WarpKind::TwistRight, "TwistRight"},     {WarpKind::TwistLeft, "TwistLeft"},
    {WarpKind::VerticalExpand, "VerticalExpand"},   {WarpKind::VerticalShrink, "VerticalShrink"},
    {WarpKind::HorizontalExpand, "HorizontalExpand"}, {WarpKind::HorizontalShrink, "HorizontalShrink"},
    {WarpKind::SoftExpand, "SoftExpand"},         {WarpKind::SoftShrink, "SoftShrink"},
};

const bool registered = [] {
    for (bool large : {false, true}) {
        const std::string where = large ? "/large24mp" : "/sample";
        for (int r : {50, 200, 500}) {
            const std::string radius = "/r" + std::to_string(r);
            for (const auto& w : kWarps)
                benchmark::RegisterBenchmark(("Warp/" + std::string(w.name) + where + radius).c_str(), BM_Warp, w.kind,
                                             large, r)
                    ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Warp/Smear_diagonal" + where + radius).c_str(), BM_Smear, true, large, r)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Warp/Smear_right" + where + radius).c_str(), BM_Smear, false, large, r)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Warp/SoftPush" + where + radius).c_str(), BM_SoftPush, large, r)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    benchmark::RegisterBenchmark("Warp/SphericalExpand/large24mp/r1900", BM_LargeExpand)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark("Reference/opencv_remap_one_core/float_map/r1900", BM_RemapReference, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reference/opencv_remap_one_core/fixed_point_map/r1900", BM_RemapReference, true)
        ->Unit(benchmark::kMillisecond);
    for (bool large : {false, true})
        for (bool region : {false, true})
            benchmark::RegisterBenchmark(
                (std::string("Frame/SphericalExpand_r200/") + (region ? "region" : "whole_copy") +
                 (large ? "/large24mp" : "/sample"))
                    .c_str(),
                BM_Frame, region, large)
                ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
