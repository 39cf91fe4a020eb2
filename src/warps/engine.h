// What the click warps and the smear share inside the engine: argument checks, the area a warp
// may write, and the sinks its runs of source positions go to: one samples and writes pixels,
// the other tells a visitor. At the end, the engine's one hook for looking inside.
#pragma once

#include "picture/parallel.h"
#include "warps/sampler.h"
#include "warps/warps.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace pf::detail {

// Round halves to even, for whole-number ranges that may lie outside int.
inline long long RoundL(double v) { return static_cast<long long>(std::nearbyint(v)); }

// Throw std::invalid_argument, naming `who`, for what the warps refuse.
void CheckWarpArguments(const char* who, int X, int Y, int r, int d);
void CheckPictures(const char* who, const QImage& src, const QImage& dst);

// The picture pixels a warp may write, inclusive bounds; empty when x0 > x1 or y0 > y1.
struct Area {
    long long x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool hasColumn(long long x) const { return x >= x0 && x <= x1 && y0 <= y1; }
    bool hasRow(long long y) const { return y >= y0 && y <= y1 && x0 <= x1; }
    // Clips [lo, hi] to the area's rows or columns; false when nothing is left.
    bool clipRows(long long& lo, long long& hi) const
    {
        lo = std::max(lo, y0);
        hi = std::min(hi, y1);
        return lo <= hi;
    }
    bool clipColumns(long long& lo, long long& hi) const
    {
        lo = std::max(lo, x0);
        hi = std::min(hi, x1);
        return lo <= hi;
    }
};

// The part of a picture of the given size that a region of `region` pixels at `origin` covers.
inline Area Intersect(QSize picture, QPoint origin, QSize region)
{
    Area a;
    a.x0 = std::max<long long>(0, origin.x());
    a.y0 = std::max<long long>(0, origin.y());
    a.x1 = std::min<long long>(picture.width() - 1, static_cast<long long>(origin.x()) + region.width() - 1);
    a.y1 = std::min<long long>(picture.height() - 1, static_cast<long long>(origin.y()) + region.height() - 1);
    if (a.x0 > a.x1 || a.y0 > a.y1)
        a = Area{};
    return a;
}

// Where a warp puts the source positions of one run before handing the run to its sink.
struct RunSpace {
    double* xs;
    double* ys;
};

// How a run's destination pixels read their sources: through the sampler, or (Nearest) as the
// source pixel nearest to the position, clamped into the picture.
enum class Read { Blended, Nearest };

// What both sinks share: the area, room for a run's sources, the progress and the count of
// pixels written. A sink also has
//   run(x, y, stepX, stepY, n, xs, ys, read): n destination pixels from (x, y) on, each the
//     next by (stepX, stepY), take their colours from (xs[j], ys[j]); a position that is no
//     number has no source and leaves its pixel alone.
class SinkBase {
public:
    SinkBase(Area area, WarpProgress& progress) : area_(area), progress_(progress) {}
    const Area& area() const { return area_; }
    std::int64_t written() const { return written_; }

    // Room for the sources of a run of n pixels, valid until the next call.
    RunSpace space(int n)
    {
        if (xs_.size() < size_t(n)) {
            xs_.resize(size_t(n));
            ys_.resize(size_t(n));
        }
        return {xs_.data(), ys_.data()};
    }
    // A column (or row) is done.
    void step() { progress_.step(); }
    // The end of a smear stroke class.
    void reset() { progress_.reset(); }

protected:
    std::int64_t written_ = 0;

private:
    const Area area_;
    WarpProgress& progress_;
    std::vector<double> xs_, ys_;
};

// Samples the source and writes the destination region.
class ColourSink : public SinkBase {
public:
    ColourSink(const QImage& src, QImage& dst, QPoint origin, WarpProgress& progress)
        : SinkBase(Intersect(src.size(), origin, dst.size()), progress), source_(src), view_(source_),
          ox_(origin.x()), oy_(origin.y())
    {
        // dst may share pixels with src: writing detaches it, and source_ keeps the original.
        if (area().x0 <= area().x1) {
            bits_ = dst.bits();
            bpl_ = dst.bytesPerLine();
        }
    }
    // A sink for one band of lines on another thread: the same source and destination (which
    // the whole sink keeps while its bands run), its own room for runs, count and progress.
    ColourSink(const ColourSink& whole, WarpProgress& progress)
        : SinkBase(whole.area(), progress), view_(whole.view_), ox_(whole.ox_),
          oy_(whole.oy_), bits_(whole.bits_), bpl_(whole.bpl_), kernel_(whole.kernel_)
    {
    }

    void run(long long x, long long y, int stepX, int stepY, int n, const double* xs, const double* ys,
             Read read = Read::Blended)
    {
        if (n <= 0)
            return;
        const qsizetype stride = stepY * bpl_ + 3 * stepX;
        uchar* out = at(x, y);
        if (read == Read::Blended) {
            written_ += kernel_(view_, xs, ys, n, out, stride);
            return;
        }
        for (int j = 0; j < n; ++j, out += stride) {
            const double sx = xs[j], sy = ys[j];
            if (std::isnan(sx) || std::isnan(sy))
                continue;
            const long long ix = RoundL(std::clamp(sx, 0.0, double(view_.width - 1)));
            const long long iy = RoundL(std::clamp(sy, 0.0, double(view_.height - 1)));
            const uchar* s = view_.bits + iy * view_.bpl + 3 * ix;
            out[0] = s[0];
            out[1] = s[1];
            out[2] = s[2];
            ++written_;
        }
    }

    // For code that samples by itself: the source, where destination (x, y) lives, the
    // distance between destination rows, and the count of pixels it wrote.
    const SourceView& view() const { return view_; }
    uchar* pixel(long long x, long long y) const { return at(x, y); }
    qsizetype bytesPerLine() const { return bpl_; }
    void addWritten(std::int64_t n) { written_ += n; }

private:
    uchar* at(long long x, long long y) const { return bits_ + (y - oy_) * bpl_ + 3 * (x - ox_); }

    const QImage source_;
    const SourceView view_;
    const long long ox_, oy_;
    uchar* bits_ = nullptr;
    qsizetype bpl_ = 0;
    const SampleRunForm kernel_ = PickSampleRun(view_);
};

// ---- Sharing a pass among threads ----------------------------------------------------------

// Below this many pixels a pass stays on the calling thread: handing bands to other threads
// would cost more than it saves. Bands hold at least this many pixels, too.
inline constexpr long long kBandPixels = 1 << 15;

// Counts the steps of a band run away from the calling thread.
struct CountedSteps final : WarpProgress {
    long long steps = 0;
    void step() override { ++steps; }
};

// Runs lines [0, count) of a pass, line i doing body(sink, i, i + 1)'s work and stepping its
// progress through the sink it is given: body(sink, begin, end) works the lines begin .. end - 1.
// `pixels` (about how many the pass writes) decides whether the lines are shared among threads
// (ParallelRows) or all worked here, on `sink` itself; each line must write only pixels of its
// own. Shared, each band works on a sink of its own and counts its steps, which the calling
// thread passes on to the sink's progress as bands finish (progress is never told from another
// thread) and in full before returning, so the steps come in the same number either way.
// Sinks that tell a visitor always work here.
template <class Sink, class Body>
void ShareLines(Sink& sink, int count, long long pixels, Body&& body)
{
    if (count <= 0)
        return;
    if constexpr (std::is_same_v<Sink, ColourSink>) {
        if (pixels >= 2 * kBandPixels && count > 1 && WorkerThreads() > 1) {
            const long long perLine = std::max<long long>(1, pixels / count);
            const int grain = int(std::clamp<long long>(kBandPixels / perLine, 1, count));
            const std::thread::id caller = std::this_thread::get_id();
            std::atomic<long long> done{0}, written{0};
            long long told = 0;  // on the calling thread only
            auto tell = [&] {
                for (const long long now = done.load(std::memory_order_acquire); told < now; ++told)
                    sink.step();
            };
            ParallelRows(count, grain, [&](int begin, int end) {
                CountedSteps steps;
                ColourSink band(sink, steps);
                body(band, begin, end);
                written.fetch_add(band.written(), std::memory_order_relaxed);
                done.fetch_add(steps.steps, std::memory_order_release);
                if (std::this_thread::get_id() == caller)
                    tell();
            });
            tell();
            sink.addWritten(written.load(std::memory_order_relaxed));
            return;
        }
    }
    body(sink, 0, count);
}

// ---- Looking inside -----------------------------------------------------------------------
// For tests and for checking the engine against other code: which destination pixels a warp or
// the smear writes and from which source position, without any pixels; and the portable forms
// forced where the processor has faster ones.

// Told of every destination pixel written, in the engine's own order (not necessarily the scan
// order; a pixel the smear repaints in a later stroke class is told again).
class WarpVisitor {
public:
    virtual ~WarpVisitor() = default;
    // (x, y) takes the colour at (sx, sy), the position the mapping gives before the sampler's
    // clamping: through the sampler, or (nearest) the pixel at (Round(sx), Round(sy)) clamped
    // into the picture.
    virtual void visit(int x, int y, double sx, double sy, bool nearest) = 0;
};

// The warp, the smear or the soft push, on a picture of the given size, telling `visitor` instead of writing;
// arguments are checked and progress is stepped as by ApplyWarp and ApplySmear. Returns the
// number of pixels told.
std::int64_t VisitWarp(WarpKind kind, QSize picture, int X, int Y, int r, int d, WarpProgress& progress,
                       WarpVisitor& visitor);
std::int64_t VisitSmear(QSize picture, int pressX, int pressY, int releaseX, int releaseY, int brushRadius,
                        WarpProgress& progress, WarpVisitor& visitor);
std::int64_t VisitSoftPush(QSize picture, int X, int Y, int X2, int Y2, int r, WarpProgress& progress,
                           WarpVisitor& visitor);


// The sink behind VisitWarp and VisitSmear.
class VisitSink : public SinkBase {
public:
    VisitSink(QSize picture, WarpProgress& progress, WarpVisitor& visitor)
        : SinkBase(Intersect(picture, QPoint(0, 0), picture), progress), visitor_(visitor)
    {
    }
    void run(long long x, long long y, int stepX, int stepY, int n, const double* xs, const double* ys,
             Read read = Read::Blended)
    {
        for (int j = 0; j < n; ++j) {
            if (std::isnan(xs[j]) || std::isnan(ys[j]))
                continue;
            visitor_.visit(int(x + j * stepX), int(y + j * stepY), xs[j], ys[j], read == Read::Nearest);
            ++written_;
        }
    }

private:
    WarpVisitor& visitor_;
};

}  // namespace pf::detail
