#include "picture/zoom.h"

#include "picture/parallel.h"
#include "picture/picture.h"
#include "picture/cpu.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

bool PictureSizeAllowed(long long width, long long height)
{
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide
        && width * height <= kMaxPicturePixels;
}

namespace {

// The row loops are written once and compiled twice: for any processor, and inlined into a form
// for processors with AVX2, which handles twice the lanes per instruction.
#define PF_ROW_LOOP __attribute__((always_inline)) inline

// What one new pixel covers along one axis, on a common scale where a new pixel is `span` long
// and an old one `step` long (the two sizes divided by their greatest common divisor, so new pixel
// i covers [i span, (i + 1) span) and old pixel j covers [j step, (j + 1) step)). Every overlap is
// a whole number, and the overlaps of one new pixel add up to `span`.
struct Tap {
    int first;        // the first old pixel it overlaps
    int count;        // how many old pixels it overlaps
    uint32_t head;    // the overlap with the first one
    uint32_t tail;    // the overlap with the last one (the one between them overlap by `step`)
    bool operator==(const Tap&) const = default;
};

struct Axis {
    uint64_t span = 1;
    uint64_t step = 1;
    std::vector<Tap> taps;   // per new pixel
    bool single = true;      // every new pixel lies inside one old pixel
};

Axis MakeAxis(int src, int dst)
{
    Axis a;
    const int g = std::gcd(src, dst);
    a.span = uint64_t(src / g);
    a.step = uint64_t(dst / g);
    a.taps.resize(size_t(dst));
    for (int i = 0; i < dst; ++i) {
        const uint64_t lo = uint64_t(i) * a.span, hi = lo + a.span;
        const uint64_t j0 = lo / a.step, j1 = (hi - 1) / a.step;
        Tap& t = a.taps[size_t(i)];
        t.first = int(j0);
        t.count = int(j1 - j0 + 1);
        t.head = uint32_t(std::min(hi, (j0 + 1) * a.step) - lo);
        t.tail = uint32_t(hi - std::max(lo, j1 * a.step));
        a.single = a.single && j0 == j1;
    }
    return a;
}

// n / d rounded to the nearest whole number, halves to even, for 0 <= n <= 255 d, by one
// multiplication: with 2^shift >= 255 d^2 and m = ceil(2^shift / d), floor(n m / 2^shift) is
// exactly floor(n / d) (n m / 2^shift exceeds n / d by less than 1 / d); the remainder then
// decides the rounding. Three widths, the narrowest that holds n and m: the loops over a row
// vectorise, 8 lanes at a time for 16 bits.
struct Magic {
    unsigned shift;
    unsigned __int128 m;
};

Magic MagicFor(uint64_t d, unsigned minShift)
{
    const unsigned __int128 need = static_cast<unsigned __int128>(255) * d * d;
    unsigned shift = minShift;
    while ((static_cast<unsigned __int128>(1) << shift) < need)
        ++shift;
    return {shift, ((static_cast<unsigned __int128>(1) << shift) + d - 1) / d};
}

// 16 bits: the product's high half is one 16-bit multiplication; shift counts beyond 16.
struct TinyDivider {
    uint16_t d, m;
    unsigned shift;
    PF_ROW_LOOP uchar operator()(uint16_t n) const
    {
        uint16_t q = uint16_t(uint16_t((uint32_t(n) * m) >> 16) >> shift);
        const uint16_t r2 = uint16_t(2 * (n - q * d));
        q = uint16_t(q + (uint16_t(r2 > d) | (uint16_t(r2 == d) & q)));
        return uchar(q);
    }
};

struct NarrowDivider {
    uint32_t d, m;
    unsigned shift;
    PF_ROW_LOOP uchar operator()(uint32_t n) const
    {
        uint32_t q = uint32_t((uint64_t(n) * m) >> shift);
        const uint32_t r2 = 2 * (n - q * d);
        q += uint32_t(r2 > d) | (uint32_t(r2 == d) & q);
        return uchar(q);
    }
};

struct WideDivider {
    uint64_t d, m;
    unsigned shift;
    PF_ROW_LOOP uchar operator()(uint64_t n) const
    {
        uint64_t q = uint64_t((static_cast<unsigned __int128>(n) * m) >> shift);
        const uint64_t r2 = 2 * (n - q * d);
        q += uint64_t(r2 > d) | (uint64_t(r2 == d) & q);
        return uchar(q);
    }
};

// acc (+)= one old row times its vertical overlap w, per old column and channel.
template <typename A>
PF_ROW_LOOP void AddRow(A* __restrict acc, const uchar* __restrict s, A w, size_t len, bool first)
{
    if (first && w == 1)
        for (size_t i = 0; i < len; ++i)
            acc[i] = A(s[i]);
    else if (first)
        for (size_t i = 0; i < len; ++i)
            acc[i] = A(A(s[i]) * w);
    else if (w == 1)
        for (size_t i = 0; i < len; ++i)
            acc[i] = A(acc[i] + s[i]);
    else
        for (size_t i = 0; i < len; ++i)
            acc[i] = A(acc[i] + A(s[i]) * w);
}

// acc = two old rows times their vertical overlaps.
template <typename A>
PF_ROW_LOOP void AddTwoRows(A* __restrict acc, const uchar* __restrict s0, const uchar* __restrict s1, A w0, A w1, size_t len)
{
    if (w0 == 1 && w1 == 1)
        for (size_t i = 0; i < len; ++i)
            acc[i] = A(A(s0[i]) + A(s1[i]));
    else
        for (size_t i = 0; i < len; ++i)
            acc[i] = A(A(s0[i]) * w0 + A(s1[i]) * w1);
}

// out = a row (old columns) times the horizontal overlaps, per new column and channel.
template <typename V, typename T>
PF_ROW_LOOP void SumColumns(V* __restrict out, const T* __restrict s, const Axis& x)
{
    const V inner = V(x.step);
    for (const Tap& t : x.taps) {
        const T* p = s + 3 * size_t(t.first);
        if (t.count == 1) {
            out[0] = V(p[0]) * t.head;
            out[1] = V(p[1]) * t.head;
            out[2] = V(p[2]) * t.head;
        } else if (t.count == 2) {
            out[0] = V(p[0]) * t.head + V(p[3]) * t.tail;
            out[1] = V(p[1]) * t.head + V(p[4]) * t.tail;
            out[2] = V(p[2]) * t.head + V(p[5]) * t.tail;
        } else {
            // The old pixels between the first and the last lie wholly inside the new one.
            V b = 0, g = 0, r = 0;
            const T* e = p + 3 * size_t(t.count - 1);
            for (const T* q = p + 3; q < e; q += 3) {
                b += q[0];
                g += q[1];
                r += q[2];
            }
            out[0] = V(p[0]) * t.head + b * inner + V(e[0]) * t.tail;
            out[1] = V(p[1]) * t.head + g * inner + V(e[1]) * t.tail;
            out[2] = V(p[2]) * t.head + r * inner + V(e[2]) * t.tail;
        }
        out += 3;
    }
}

template <typename V, typename Divider>
PF_ROW_LOOP void DivideRow(uchar* __restrict d, const V* __restrict sum, V w, size_t len, Divider divide)
{
    if (w == 1)
        for (size_t i = 0; i < len; ++i)
            d[i] = divide(sum[i]);
    else
        for (size_t i = 0; i < len; ++i)
            d[i] = divide(sum[i] * w);
}

// The new picture's rows [begin, end), written at out with `stride` bytes a row. A row that
// covers what the row before it covers is a copy of it, except the first of the range: rows of
// other ranges may not be written yet.
struct Rows {
    uchar* out;
    qsizetype stride;
    int begin;
    int end;
};

// Row by row: the old rows a new row overlaps are summed with their vertical overlaps (A holds
// up to 255 span_y), then the columns with their horizontal ones (V, up to 255 span_x span_y),
// and the sums divided by the new pixel's area.
template <typename A, typename V, typename Divider>
PF_ROW_LOOP void ResampleRows(const QImage& src, Rows rows, const Axis& x, const Axis& y, Divider divide)
{
    const size_t oldLen = size_t(src.width()) * 3, len = x.taps.size() * 3;
    std::vector<A> columns(oldLen);
    std::vector<V> sums(len);
    for (int row = rows.begin; row < rows.end; ++row) {
        uchar* d = rows.out + row * rows.stride;
        const Tap& t = y.taps[size_t(row)];
        if (row > rows.begin && t == y.taps[size_t(row) - 1]) {
            std::memcpy(d, d - rows.stride, len);
            continue;
        }
        if (t.count == 1) {
            SumColumns(sums.data(), src.constScanLine(t.first), x);
            DivideRow(d, sums.data(), V(t.head), len, divide);
            continue;
        }
        if (t.count == 2) {
            AddTwoRows(columns.data(), src.constScanLine(t.first), src.constScanLine(t.first + 1), A(t.head),
                       A(t.tail), oldLen);
        } else {
            for (int k = 0; k < t.count; ++k) {
                const A w = A(k == 0 ? t.head : k == t.count - 1 ? t.tail : y.step);
                AddRow(columns.data(), src.constScanLine(t.first + k), w, oldLen, k == 0);
            }
        }
        SumColumns(sums.data(), columns.data(), x);
        DivideRow(d, sums.data(), V(1), len, divide);
    }
}

template <typename A, typename V, typename Divider>
void ResamplePortable(const QImage& src, Rows rows, const Axis& x, const Axis& y, Divider divide)
{
    ResampleRows<A, V>(src, rows, x, y, divide);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <typename A, typename V, typename Divider>
__attribute__((target("avx2"))) void ResampleAvx2(const QImage& src, Rows rows, const Axis& x, const Axis& y,
                                                  Divider divide)
{
    ResampleRows<A, V>(src, rows, x, y, divide);
}
#endif

// Bands of new rows in parallel; each band reads the old picture and writes only its own rows.
int BandGrain(const QImage& src, const Axis& x) { return RowGrain(std::max(src.width(), int(x.taps.size()))); }

template <typename A, typename V, typename Divider>
void Resample(const QImage& src, QImage& out, const Axis& x, const Axis& y, Divider divide)
{
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
#if defined(__x86_64__) && defined(__GNUC__)
    const bool avx2 = detail::UseAvx2();
#endif
    ParallelRows(out.height(), BandGrain(src, x), [&](int begin, int end) {
        const Rows rows{bits, stride, begin, end};
#if defined(__x86_64__) && defined(__GNUC__)
        if (avx2)
            return ResampleAvx2<A, V>(src, rows, x, y, divide);
#endif
        ResamplePortable<A, V>(src, rows, x, y, divide);
    });
}

// Every new pixel lies inside one old pixel: its mean is that pixel.
void ReplicateRows(const QImage& src, Rows rows, const Axis& x, const Axis& y)
{
    const size_t len = x.taps.size() * 3;
    for (int row = rows.begin; row < rows.end; ++row) {
        uchar* d = rows.out + row * rows.stride;
        if (row > rows.begin && y.taps[size_t(row)].first == y.taps[size_t(row) - 1].first) {
            std::memcpy(d, d - rows.stride, len);
            continue;
        }
        const uchar* s = src.constScanLine(y.taps[size_t(row)].first);
        for (const Tap& t : x.taps) {
            const uchar* p = s + 3 * size_t(t.first);
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
            d += 3;
        }
    }
}

void Replicate(const QImage& src, QImage& out, const Axis& x, const Axis& y)
{
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    ParallelRows(out.height(), BandGrain(src, x),
                 [&](int begin, int end) { ReplicateRows(src, Rows{bits, stride, begin, end}, x, y); });
}

}  // namespace

QImage ZoomInOut(const QImage& picture, int width, int height)
{
    if (!PictureSizeAllowed(width, height))
        throw std::invalid_argument("The new picture size " + std::to_string(width) + " x " + std::to_string(height)
                                    + " is outside 1 to 32767 pixels a side and 256 megapixels.");
    if (picture.isNull())
        throw std::invalid_argument("There is no picture to resize.");
    const QImage src = ToPictureFormat(picture);
    QImage out = AllocatePicture(width, height);
    const Axis x = MakeAxis(src.width(), width), y = MakeAxis(src.height(), height);
    if (x.single && y.single) {
        Replicate(src, out, x, y);
        return out;
    }

    // Each new pixel is the sum of the old pixels it overlaps, each times its overlap area
    // (horizontal overlap x vertical overlap), divided by its own area span_x span_y. The sums
    // are kept in the narrowest whole numbers that hold them.
    const uint64_t area = x.span * y.span;
    constexpr uint64_t k16 = uint64_t(1) << 16, k32 = uint64_t(1) << 32;
    if (const Magic t = MagicFor(area, 16); 255 * area < k16 && t.m < k16) {
        Resample<uint16_t, uint16_t>(src, out, x, y, TinyDivider{uint16_t(area), uint16_t(t.m), t.shift - 16});
    } else if (const Magic n = MagicFor(area, 0); 255 * area < k32 && n.m < k32) {
        const NarrowDivider divide{uint32_t(area), uint32_t(n.m), n.shift};
        if (255 * y.span < k16)
            Resample<uint16_t, uint32_t>(src, out, x, y, divide);
        else
            Resample<uint32_t, uint32_t>(src, out, x, y, divide);
    } else {
        const WideDivider divide{area, uint64_t(n.m), n.shift};
        if (255 * y.span < k32)
            Resample<uint32_t, uint64_t>(src, out, x, y, divide);
        else
            Resample<uint64_t, uint64_t>(src, out, x, y, divide);
    }
    return out;
}

}  // namespace pf
