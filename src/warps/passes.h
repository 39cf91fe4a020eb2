// The two traversals every click warp runs, generic over the warp's mapping: the disc, by pairs
// of mirror-image lines, and the axis passes along the click point's row and column.
//
// A mapping is a small struct (see warps.cpp) with
//   kLines          Lines::Columns or Lines::Rows: the lines the disc is walked by;
//   kCentreLine     true: the lines run from t = 0 (the click point's own line) and include the
//                   centre; false: from t = 1, each without its pixel on the centre line, which
//                   the axis passes leave alone or do themselves;
//   kStepsPerLine   progress steps per line;
//   kRow, kColumn   the axis passes along row b and column a: AxisPass::None, Blended, Nearest;
//   line(t)         the pair of lines at distance t from the click point: the range they cover
//                   along themselves, and the values per distance u from the centre line (a
//                   struct with one(u, A, B) and, where the processor has AVX2, four(u, A, B):
//                   the same operations for four distances, lane by lane);
//   source(x, y, left, up, A, B, sx, sy)
//                   the source (sx, sy) of the disc's destination (x, y); left: x < a, up:
//                   y < b; A, B: the values for its distance u from the centre line;
//   axisSource(dx, dy, sx, sy)
//                   the source of (a + dx, b + dy) on row b (dy = 0) or column a (dx = 0).
//
// Mirror images share their arithmetic: the pixels (a +- t, b +- u) have the same squared
// distances from the click point, so a mapping's values for them are one pair, and a sum with
// a negated value is the difference, exactly. The disc's values are computed once per (t, u)
// in a table, and the pixels and sources are exactly those of a plain line-by-line walk; only
// the order of the work differs (the progress steps come in groups, the same number in all).
#pragma once

#include "warps/engine.h"
#include "warps/sampler_avx2.h"

#include <type_traits>
#include <vector>

namespace pf::detail {

// Parameters every warp derives from the click point, radius and depth.
struct Frame {
    long long a, b;  // click point
    int r, d;
    double ad, bd;   // click point as reals
    double r2;       // r^2
    double R, c;     // sphere radius (r^2 + d^2) / (2 d) and its centre's depth R - d

    Frame(int X, int Y, int r_, int d_) : a(X), b(Y), r(r_), d(d_), ad(X), bd(Y), r2(double(r_) * r_)
    {
        R = (double(r) * r + double(d) * d) / (2.0 * d);
        c = R - d;
    }
};

enum class Lines { Columns, Rows };
enum class AxisPass { None, Blended, Nearest };

// A pair of disc lines: lo .. hi along them (rows of a column, columns of a row) before
// clipping, and the values per distance from the centre line.
template <class Values>
struct Line {
    long long lo, hi;
    Values values;
};

#ifdef PF_SAMPLER_AVX2
#define PF_VEC __attribute__((target("avx2"), always_inline)) inline
#define PF_V(name, value) const __m256d name = _mm256_set1_pd(value)
#endif

// Values per distance u from the centre line, for u in [lo, hi].
class UTable {
public:
    explicit UTable(size_t n) : a_(n), b_(n) {}
    double a(long long u) const { return a_[size_t(u - lo_)]; }
    double b(long long u) const { return b_[size_t(u - lo_)]; }

    // Fills a(u), b(u) for u in [lo, hi] with f: f.one(u, a, b) and, where the processor has
    // AVX2, f.four(u, a, b) for four distances at once.
    template <class F>
    void fill(long long lo, long long hi, const F& f)
    {
        lo_ = lo;
        const int n = int(hi - lo + 1);
        if (size_t(n) > a_.size()) {
            a_.resize(size_t(n));
            b_.resize(size_t(n));
        }
#ifdef PF_SAMPLER_AVX2
        if (UseAvx2())
            return FillAvx2(f, lo, n, a_.data(), b_.data());
#endif
        for (int i = 0; i < n; ++i)
            f.one(double(lo + i), a_[size_t(i)], b_[size_t(i)]);
    }

private:
#ifdef PF_SAMPLER_AVX2
    template <class F>
    __attribute__((target("avx2"))) static void FillAvx2(const F& f, long long lo, int n, double* a, double* b)
    {
        const __m256d step = _mm256_set_pd(3, 2, 1, 0);
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            __m256d va, vb;
            f.four(_mm256_add_pd(_mm256_set1_pd(double(lo + i)), step), va, vb);
            _mm256_storeu_pd(a + i, va);
            _mm256_storeu_pd(b + i, vb);
        }
        for (; i < n; ++i)
            f.one(double(lo + i), a[i], b[i]);
    }
#endif

    std::vector<double> a_, b_;
    long long lo_ = 0;
};

// Along-line ranges, inclusive; empty when lo > hi.
struct Span {
    long long lo = 0, hi = -1;
    bool empty() const { return lo > hi; }
};

// Hands the run s of line p (a column, or a row when kRows) to the sink, each pixel's source
// from the warp with the table's values for its distance from the centre line. A run wholly
// before or after the centre knows its side once for all its pixels.
template <bool kRows, class Sink, class Warp>
void LineRun(Sink& sink, const Frame& f, const Warp& warp, const UTable& table, long long p, const Span& s)
{
    const long long along = kRows ? f.a : f.b;
    const int n = int(s.hi - s.lo + 1);
    const RunSpace sp = sink.space(n);
    const double pd = double(p);
    const bool lineBefore = kRows ? p < f.b : p < f.a;
    // kSide: -1 the run lies before the centre, +1 after it, 0 it holds the centre.
    auto fill = [&](auto side) {
        constexpr int kSide = decltype(side)::value;
        for (int j = 0; j < n; ++j) {
            const long long v = s.lo + j;
            const bool before = kSide < 0 || (kSide == 0 && v < along);
            const long long u = before ? along - v : v - along;
            const double A = table.a(u), B = table.b(u);
            if constexpr (kRows)
                warp.source(double(v), pd, before, lineBefore, A, B, sp.xs[j], sp.ys[j]);
            else
                warp.source(pd, double(v), lineBefore, before, A, B, sp.xs[j], sp.ys[j]);
        }
    };
    if (s.hi < along)
        fill(std::integral_constant<int, -1>());
    else if (s.lo > along)
        fill(std::integral_constant<int, 1>());
    else
        fill(std::integral_constant<int, 0>());
    if constexpr (kRows)
        sink.run(s.lo, p, 1, 0, n, sp.xs, sp.ys);
    else
        sink.run(p, s.lo, 0, 1, n, sp.xs, sp.ys);
}

// The disc is worked in blocks of kBlockLines pairs of lines, each block across its lines in
// pieces of kBlockPiece pixels along them: the pixels a piece writes and reads lie close together
// in memory, which on a large picture saves the cache and address translation misses of walking
// whole columns one after the other.
inline constexpr int kBlockLines = 24;
inline constexpr int kBlockPiece = 64;

// The lines at distances tBegin .. tEnd - 1 of the disc (see DiscPass), with their steps, the
// steps of a block's lines told once the block is done.
template <class Sink, class Warp>
void DiscLines(Sink& sink, const Frame& f, const Warp& mapping, long long tBegin, long long tEnd)
{
    const Warp warp = mapping;  // a copy the runs' stores cannot touch: its values stay in registers
    constexpr bool rows = Warp::kLines == Lines::Rows;
    const Area& area = sink.area();
    // across: where the lines lie (x of the columns); along: the centre within a line.
    const long long across = rows ? f.b : f.a, along = rows ? f.a : f.b;
    auto hasLine = [&](long long p) { return rows ? area.hasRow(p) : area.hasColumn(p); };
    // Room for the distances one pair needs at once inside the area.
    const size_t extent = size_t(std::max(area.x1 - area.x0, area.y1 - area.y0) + 2);
    const size_t room = std::max<size_t>(1, std::min<size_t>(extent, size_t(f.r) + 1));
    const int blockLines = int(std::min<long long>(kBlockLines, tEnd - tBegin));
    std::vector<UTable> tables;
    tables.reserve(size_t(std::max(blockLines, 0)));
    for (int i = 0; i < blockLines; ++i)
        tables.emplace_back(room);
    struct Pair {
        Span runs[2];
        bool worked = false;
    };
    Pair pairs[kBlockLines];

    for (long long tb = tBegin; tb < tEnd; tb += kBlockLines) {
        const long long te = std::min(tEnd, tb + kBlockLines);
        // Each pair's runs and values; the block's extent along the lines.
        long long first = 0, last = -1;
        bool any = false;
        for (long long t = tb; t < te; ++t) {
            Pair& pair = pairs[t - tb];
            pair = Pair{};
            if (!hasLine(across - t) && !hasLine(across + t))
                continue;
            const auto line = warp.line(t);
            long long lo = line.lo, hi = line.hi;
            if (!(rows ? area.clipColumns(lo, hi) : area.clipRows(lo, hi)))
                continue;
            if (Warp::kCentreLine) {
                pair.runs[0] = {lo, hi};
            } else {
                pair.runs[0] = {lo, std::min(hi, along - 1)};
                pair.runs[1] = {std::max(lo, along + 1), hi};
            }
            // The distances from the centre line the runs hold.
            long long uLo = -1, uHi = -1;
            for (const Span& s : pair.runs) {
                if (s.empty())
                    continue;
                const long long near = s.lo > along ? s.lo - along : s.hi < along ? along - s.hi : 0;
                const long long far = std::max(along - s.lo, s.hi - along);
                uLo = uLo < 0 ? near : std::min(uLo, near);
                uHi = std::max(uHi, far);
            }
            if (uLo < 0)
                continue;
            tables[size_t(t - tb)].fill(uLo, uHi, line.values);
            pair.worked = true;
            first = any ? std::min(first, lo) : lo;
            last = any ? std::max(last, hi) : hi;
            any = true;
        }
        for (long long p0 = first; any && p0 <= last; p0 += kBlockPiece) {
            const long long p1 = std::min(last, p0 + kBlockPiece - 1);
            for (int side : {-1, 1}) {
                for (long long t = tb; t < te; ++t) {
                    const Pair& pair = pairs[t - tb];
                    const long long p = across + side * t;
                    if (!pair.worked || !hasLine(p) || (t == 0 && side > 0))
                        continue;
                    for (const Span& s : pair.runs) {
                        const Span piece{std::max(s.lo, p0), std::min(s.hi, p1)};
                        if (!piece.empty())
                            LineRun<rows>(sink, f, warp, tables[size_t(t - tb)], p, piece);
                    }
                }
            }
        }
        for (long long t = tb; t < te; ++t)
            for (int i = 0; i < (t == 0 ? 1 : 2) * Warp::kStepsPerLine; ++i)
                sink.step();
    }
}

// The disc: for t = 0 or 1 up to r - 1, the lines at a - t and a + t (columns; rows: b -+ t),
// each over the pair's range clipped to the area, in one run or in the runs before and after
// the centre line. kStepsPerLine progress steps per line, whether it lies in the area or not.
// The pairs at distances whose lines reach into the area are shared among threads (each pair
// writes its own two lines); the steps of the others are told here.
template <class Sink, class Warp>
void DiscPass(Sink& sink, const Frame& f, const Warp& warp)
{
    constexpr bool rows = Warp::kLines == Lines::Rows;
    const long long tFirst = Warp::kCentreLine ? 0 : 1;
    if (tFirst >= f.r)
        return;
    const Area& area = sink.area();
    const long long across = rows ? f.b : f.a;
    const long long lo = rows ? area.y0 : area.x0, hi = rows ? area.y1 : area.x1;
    // The distances t whose lines a -+ t (b -+ t) can lie in the area: tNear .. tFar.
    long long tNear = tFirst, tFar = tFirst - 1;
    if (lo <= hi && area.x0 <= area.x1) {
        tNear = std::max(tFirst, across < lo ? lo - across : across > hi ? across - hi : 0);
        tFar = std::min<long long>(f.r - 1, std::max(across - lo, hi - across));
    }
    if (tNear > tFar)
        tNear = tFar = f.r;  // none: every line just steps
    else
        tFar += 1;           // from here on: one past the last
    auto skip = [&](long long from, long long to) {
        for (long long t = from; t < to; ++t)
            for (int i = 0; i < (t == 0 ? 1 : 2) * Warp::kStepsPerLine; ++i)
                sink.step();
    };
    skip(tFirst, tNear);
    // About the pixels the pass writes: the part of the dome's square inside the area.
    const long long side = 2 * (tFar - tNear);
    const long long length = std::min<long long>(2LL * f.r, (rows ? area.x1 - area.x0 : area.y1 - area.y0) + 1);
    ShareLines(sink, int(tFar - tNear), side * length, [&](auto& band, int begin, int end) {
        DiscLines(band, f, warp, tNear + begin, tNear + end);
    });
    skip(tFar, f.r);
}

// Row b from a - r + 1 to a + r - 1 and column a from b - r + 1 to b + r - 1, each without the
// click point, as far as they lie in the area. No progress steps.
template <class Sink, class Warp>
void AxisPasses(Sink& sink, const Frame& f, const Warp& warp)
{
    if constexpr (Warp::kRow != AxisPass::None || Warp::kColumn != AxisPass::None) {
        const Area& area = sink.area();
        auto pass = [&](bool row, AxisPass how, long long lo, long long hi) {
            if (how == AxisPass::None)
                return;
            if (row ? !area.hasRow(f.b) || !area.clipColumns(lo, hi) : !area.hasColumn(f.a) || !area.clipRows(lo, hi))
                return;
            const int n = int(hi - lo + 1);
            const RunSpace sp = sink.space(n);
            for (int j = 0; j < n; ++j) {
                const double dist = double(lo + j - (row ? f.a : f.b));
                if (row)
                    warp.axisSource(dist, 0.0, sp.xs[j], sp.ys[j]);
                else
                    warp.axisSource(0.0, dist, sp.xs[j], sp.ys[j]);
            }
            const Read read = how == AxisPass::Nearest ? Read::Nearest : Read::Blended;
            if (row)
                sink.run(lo, f.b, 1, 0, n, sp.xs, sp.ys, read);
            else
                sink.run(f.a, lo, 0, 1, n, sp.xs, sp.ys, read);
        };
        pass(true, Warp::kRow, f.a - f.r + 1, f.a - 1);
        pass(true, Warp::kRow, f.a + 1, f.a + f.r - 1);
        pass(false, Warp::kColumn, f.b - f.r + 1, f.b - 1);
        pass(false, Warp::kColumn, f.b + 1, f.b + f.r - 1);
    }
}

// A whole click warp: the disc, then the axis passes.
template <class Sink, class Warp>
void RunWarp(Sink& sink, const Frame& f, const Warp& warp)
{
    DiscPass(sink, f, warp);
    AxisPasses(sink, f, warp);
}

}  // namespace pf::detail
