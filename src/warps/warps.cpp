// The click warps: spherical expand and shrink, the two twists, the vertical and horizontal
// expand and shrink, and the soft bulge and pinch. Each is a mapping from a destination pixel of its disc to a real
// source position, plugged into the engine's two traversals (passes.h).
#include "warps/passes.h"
#include "warps/soft.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace pf {

namespace detail {

void CheckWarpArguments(const char* who, int X, int Y, int r, int d)
{
    if (r < 0 || r > kMaxWarpRadius)
        throw std::invalid_argument(std::string(who) + ": radius " + std::to_string(r) + " out of range");
    if (d < 0 || d > kMaxWarpRadius)
        throw std::invalid_argument(std::string(who) + ": depth " + std::to_string(d) + " out of range");
    if (X < -kMaxWarpCoordinate || X > kMaxWarpCoordinate || Y < -kMaxWarpCoordinate || Y > kMaxWarpCoordinate)
        throw std::invalid_argument(std::string(who) + ": point (" + std::to_string(X) + ", " + std::to_string(Y) +
                                    ") out of range");
}

void CheckPictures(const char* who, const QImage& src, const QImage& dst)
{
    if (src.isNull())
        throw std::invalid_argument(std::string(who) + ": the source picture is empty");
    if (src.format() != PictureFormat)
        throw std::invalid_argument(std::string(who) + ": the source picture is not a 24-bit picture");
    if (!dst.isNull() && dst.format() != PictureFormat)
        throw std::invalid_argument(std::string(who) + ": the destination is not a 24-bit picture");
}

}  // namespace detail

namespace {

using detail::AxisPass;
using detail::Frame;
using detail::Line;
using detail::Lines;
using detail::RoundL;

// ---- The mappings -------------------------------------------------------------------------
// The sphere under every warp: radius R = (r^2 + d^2) / (2 d), its centre c = R - d below the
// picture, so that its cap over the disc of radius r stands d high.

// Spherical expand: destination (a + dx, b + dy) shows the point of the picture that the ray
// from the sphere's centre through the cap's point above it meets: the source lies at
// (a + dx k, b + dy k), k = c / S, S = sqrt(R^2 - dx^2 - dy^2). Row b and column a read the
// nearest pixel.
struct SphericalExpand {
    static constexpr Lines kLines = Lines::Columns;
    static constexpr bool kCentreLine = false;
    static constexpr int kStepsPerLine = 2;  // an upper and a lower quadrant pass
    static constexpr AxisPass kRow = AxisPass::Nearest, kColumn = AxisPass::Nearest;

    // A = t k, B = u k in the column at distance t; rest = R^2 - t^2.
    struct Values {
        double rest, c, t;
        void one(double u, double& A, double& B) const
        {
            const double k = c / std::sqrt(rest - u * u);
            A = t * k;
            B = u * k;
        }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vrest, rest);
            PF_V(vc, c);
            PF_V(vt, t);
            const __m256d k = _mm256_div_pd(vc, _mm256_sqrt_pd(_mm256_sub_pd(vrest, _mm256_mul_pd(u, u))));
            A = _mm256_mul_pd(vt, k);
            B = _mm256_mul_pd(u, k);
        }
#endif
    };

    explicit SphericalExpand(const Frame& frame) : f(frame), R2(f.R * f.R) {}
    const Frame f;
    const double R2;

    // The column's rows from Round(b - w) + 1 to Round(b + w) - 1, w = sqrt(r^2 - t^2).
    Line<Values> line(long long t) const
    {
        const double dx = double(t);
        const double w = std::sqrt(f.r2 - dx * dx);
        return {RoundL(f.bd - w) + 1, RoundL(f.bd + w) - 1, Values{R2 - dx * dx, f.c, dx}};
    }
    void source(double, double, bool left, bool up, double A, double B, double& sx, double& sy) const
    {
        sx = left ? f.ad - A : f.ad + A;
        sy = up ? f.bd - B : f.bd + B;
    }
    void axisSource(double dx, double dy, double& sx, double& sy) const
    {
        const double k = f.c / std::sqrt(R2 - (dx * dx + dy * dy));
        sx = f.ad + dx * k;
        sy = f.bd + dy * k;
    }
};

// The shrink's region and factor, shared by the three shrinks: column pairs a -+ t over rows
// b - n + 1 .. b + n - 1 without row b, n = Round(|c| sqrt(r^2 - t^2) / L1), L1 =
// sqrt(c^2 + t^2); the source lies at (a + dx m, b + dy m), m = c R / (L1 L2), L2 =
// sqrt(c^2 + dy^2), and on row b and column a at a + dx R / L1 and b + dy R / L2.
struct ShrinkRegion {
    static constexpr Lines kLines = Lines::Columns;
    static constexpr bool kCentreLine = false;
    static constexpr int kStepsPerLine = 1;

    // A = t m, B = u m in the column at distance t.
    struct Values {
        double c2, cR, L1, t;
        void one(double u, double& A, double& B) const
        {
            const double L2 = std::sqrt(c2 + u * u);
            const double m = cR / (L1 * L2);
            A = t * m;
            B = u * m;
        }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vc2, c2);
            PF_V(vcR, cR);
            PF_V(vL1, L1);
            PF_V(vt, t);
            const __m256d L2 = _mm256_sqrt_pd(_mm256_add_pd(vc2, _mm256_mul_pd(u, u)));
            const __m256d m = _mm256_div_pd(vcR, _mm256_mul_pd(vL1, L2));
            A = _mm256_mul_pd(vt, m);
            B = _mm256_mul_pd(u, m);
        }
#endif
    };

    explicit ShrinkRegion(const Frame& frame) : f(frame), c2(f.c * f.c) {}
    const Frame f;
    const double c2;

    Line<Values> line(long long t) const
    {
        const double dx = double(t);
        const double L1 = std::sqrt(c2 + dx * dx);
        const long long n = RoundL(std::fabs(f.c) * std::sqrt(f.r2 - dx * dx) / L1);
        return {f.b - n + 1, f.b + n - 1, Values{c2, f.c * f.R, L1, dx}};
    }
    void axisSource(double dx, double dy, double& sx, double& sy) const
    {
        const double L = std::sqrt(c2 + (dx * dx + dy * dy));
        sx = f.ad + dx * f.R / L;
        sy = f.bd + dy * f.R / L;
    }
};

// Spherical shrink: the region's sources, row b and column a reading the nearest pixel.
struct SphericalShrink : ShrinkRegion {
    static constexpr AxisPass kRow = AxisPass::Nearest, kColumn = AxisPass::Nearest;
    using ShrinkRegion::ShrinkRegion;
    void source(double, double, bool left, bool up, double A, double B, double& sx, double& sy) const
    {
        sx = left ? f.ad - A : f.ad + A;
        sy = up ? f.bd - B : f.bd + B;
    }
};

// Vertical shrink: the region, then column a; sources in the destination's own column.
struct VerticalShrink : ShrinkRegion {
    static constexpr AxisPass kRow = AxisPass::None, kColumn = AxisPass::Blended;
    using ShrinkRegion::ShrinkRegion;
    void source(double x, double, bool, bool up, double, double B, double& sx, double& sy) const
    {
        sx = x;
        sy = up ? f.bd - B : f.bd + B;
    }
};

// Horizontal shrink: the same region (columns outer), then row b; sources in the own row.
struct HorizontalShrink : ShrinkRegion {
    static constexpr AxisPass kRow = AxisPass::Blended, kColumn = AxisPass::None;
    using ShrinkRegion::ShrinkRegion;
    void source(double, double y, bool left, bool, double A, double, double& sx, double& sy) const
    {
        sx = left ? f.ad - A : f.ad + A;
        sy = y;
    }
};

// The twists: each pixel at distance rho from the click point moves by h(rho) along the tangent
// of its circle around it; h is an arc of radius Rt over [0, r], 0 at both ends and d at r / 2.
// Turning right (kSign +1, clockwise) the source is (x + h dy / rho, y - h dx / rho); turning
// left the signs are the other way round.
template <int kSign>
struct Twist {
    static constexpr Lines kLines = Lines::Columns;
    static constexpr bool kCentreLine = false;
    static constexpr int kStepsPerLine = 2;
    static constexpr AxisPass kRow = AxisPass::Blended, kColumn = AxisPass::Blended;

    // A = h u / rho moves x, B = h t / rho moves y, rho = sqrt(t^2 + u^2), in the column at
    // distance t.
    struct Values {
        double t, half, d, Rt, Rt2;
        void one(double u, double& A, double& B) const
        {
            const double rho = std::sqrt(t * t + u * u);
            const double q = rho - half;
            const double h = std::sqrt(Rt2 - q * q) + d - Rt;
            A = h * u / rho;
            B = h * t / rho;
        }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vt, t);
            PF_V(vhalf, half);
            PF_V(vd, d);
            PF_V(vRt, Rt);
            PF_V(vRt2, Rt2);
            const __m256d rho = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(vt, vt), _mm256_mul_pd(u, u)));
            const __m256d q = _mm256_sub_pd(rho, vhalf);
            const __m256d h =
                _mm256_sub_pd(_mm256_add_pd(_mm256_sqrt_pd(_mm256_sub_pd(vRt2, _mm256_mul_pd(q, q))), vd), vRt);
            A = _mm256_div_pd(_mm256_mul_pd(h, u), rho);
            B = _mm256_div_pd(_mm256_mul_pd(h, vt), rho);
        }
#endif
    };

    explicit Twist(const Frame& frame)
        : f(frame), half(f.r / 2.0), dd(f.d), Rt((half * half + dd * dd) / (2.0 * dd)), Rt2(Rt * Rt)
    {
    }
    const Frame f;
    const double half, dd, Rt, Rt2;

    // The rows of the expand's disc.
    Line<Values> line(long long t) const
    {
        const double dx = double(t);
        const double w = std::sqrt(f.r2 - dx * dx);
        return {RoundL(f.bd - w) + 1, RoundL(f.bd + w) - 1, Values{dx, half, dd, Rt, Rt2}};
    }
    // Above row b dy < 0, left of column a dx < 0.
    void source(double x, double y, bool left, bool up, double A, double B, double& sx, double& sy) const
    {
        constexpr bool right = kSign > 0;
        sx = right != up ? x + A : x - A;
        sy = right == left ? y + B : y - B;
    }
    void axisSource(double dx, double dy, double& sx, double& sy) const
    {
        const double x = f.ad + dx, y = f.bd + dy;
        const double rho = std::sqrt(dx * dx + dy * dy);
        const double q = rho - half;
        const double h = std::sqrt(Rt2 - q * q) + dd - Rt;
        if (kSign > 0) {
            sx = x + h * dy / rho;
            sy = y - h * dx / rho;
        } else {
            sx = x - h * dy / rho;
            sy = y + h * dx / rho;
        }
    }
};
using TwistRight = Twist<1>;
using TwistLeft = Twist<-1>;

// Vertical expand: the expand's move along columns only. Every column of the disc with its rim
// rows and row b, Round(b - w) .. Round(b + w); the source stays in the column at
// b + dy c / S, S = sqrt((R^2 - dx^2) - dy^2). No axis passes.
struct VerticalExpand {
    static constexpr Lines kLines = Lines::Columns;
    static constexpr bool kCentreLine = true;
    static constexpr int kStepsPerLine = 1;
    static constexpr AxisPass kRow = AxisPass::None, kColumn = AxisPass::None;

    // A = B = u c / S in the column at distance t; rest = R^2 - t^2.
    struct Values {
        double rest, c;
        void one(double u, double& A, double& B) const { A = B = u * c / std::sqrt(rest - u * u); }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vrest, rest);
            PF_V(vc, c);
            A = B = _mm256_div_pd(_mm256_mul_pd(u, vc), _mm256_sqrt_pd(_mm256_sub_pd(vrest, _mm256_mul_pd(u, u))));
        }
#endif
    };

    explicit VerticalExpand(const Frame& frame) : f(frame), R2(f.R * f.R) {}
    const Frame f;
    const double R2;

    Line<Values> line(long long t) const
    {
        const double dx = double(t);
        const double w = std::sqrt(f.r2 - dx * dx);
        return {RoundL(f.bd - w), RoundL(f.bd + w), Values{R2 - dx * dx, f.c}};
    }
    void source(double x, double, bool, bool up, double, double B, double& sx, double& sy) const
    {
        sx = x;
        sy = up ? f.bd - B : f.bd + B;
    }
};

// Horizontal expand: the same along rows, rows outer: columns Round(a - w) .. Round(a + w) of
// the row at distance t; the source stays in the row at a + dx c / S, S =
// sqrt((R^2 - dx^2) - dy^2).
struct HorizontalExpand {
    static constexpr Lines kLines = Lines::Rows;
    static constexpr bool kCentreLine = true;
    static constexpr int kStepsPerLine = 1;
    static constexpr AxisPass kRow = AxisPass::None, kColumn = AxisPass::None;

    // A = B = u c / S in the row at distance t; t2 = t^2.
    struct Values {
        double R2, t2, c;
        void one(double u, double& A, double& B) const { A = B = u * c / std::sqrt(R2 - u * u - t2); }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vR2, R2);
            PF_V(vt2, t2);
            PF_V(vc, c);
            const __m256d S = _mm256_sqrt_pd(_mm256_sub_pd(_mm256_sub_pd(vR2, _mm256_mul_pd(u, u)), vt2));
            A = B = _mm256_div_pd(_mm256_mul_pd(u, vc), S);
        }
#endif
    };

    explicit HorizontalExpand(const Frame& frame) : f(frame), R2(f.R * f.R) {}
    const Frame f;
    const double R2;

    Line<Values> line(long long t) const
    {
        const double dy = double(t);
        const double w = std::sqrt(f.r2 - dy * dy);
        return {RoundL(f.ad - w), RoundL(f.ad + w), Values{R2, dy * dy, f.c}};
    }
    void source(double, double y, bool left, bool, double A, double, double& sx, double& sy) const
    {
        sx = left ? f.ad - A : f.ad + A;
        sy = y;
    }
};

// ---- Running them -------------------------------------------------------------------------

// Every warp kind with its mapping and name: the one list a new warp joins. `use` is called as
// use(std::type_identity<Mapping>{}, name).
template <class Use>
decltype(auto) WithMapping(WarpKind kind, Use&& use)
{
    using std::type_identity;
    switch (kind) {
    case WarpKind::SphericalExpand: return use(type_identity<SphericalExpand>{}, "SphericalExpand");
    case WarpKind::SphericalShrink: return use(type_identity<SphericalShrink>{}, "SphericalShrink");
    case WarpKind::TwistRight: return use(type_identity<TwistRight>{}, "TwistRight");
    case WarpKind::TwistLeft: return use(type_identity<TwistLeft>{}, "TwistLeft");
    case WarpKind::VerticalExpand: return use(type_identity<VerticalExpand>{}, "VerticalExpand");
    case WarpKind::VerticalShrink: return use(type_identity<VerticalShrink>{}, "VerticalShrink");
    case WarpKind::HorizontalExpand: return use(type_identity<HorizontalExpand>{}, "HorizontalExpand");
    case WarpKind::HorizontalShrink: return use(type_identity<HorizontalShrink>{}, "HorizontalShrink");
    case WarpKind::SoftExpand: return use(type_identity<detail::SoftExpandMapping>{}, "SoftExpand");
    case WarpKind::SoftShrink: return use(type_identity<detail::SoftShrinkMapping>{}, "SoftShrink");
    }
    throw std::invalid_argument("ApplyWarp: unknown warp kind");
}

const char* WarpName(WarpKind kind)
{
    return WithMapping(kind, [](auto, const char* name) { return name; });
}

template <class Sink>
void Run(WarpKind kind, Sink& sink, int X, int Y, int r, int d)
{
    if (d == 0)
        return;  // no dome: nothing moves
    const Frame f(X, Y, r, d);
    WithMapping(kind, [&](auto mapping, const char*) {
        using Mapping = typename decltype(mapping)::type;
        detail::RunWarp(sink, f, Mapping(f));
    });
}

}  // namespace

std::int64_t ApplyWarp(WarpKind kind, const QImage& src, QImage& dst, QPoint dstOrigin, int X, int Y, int r, int d,
                       WarpProgress& progress)
{
    const char* who = WarpName(kind);
    detail::CheckWarpArguments(who, X, Y, r, d);
    detail::CheckPictures(who, src, dst);
    detail::ColourSink sink(src, dst, dstOrigin, progress);
    Run(kind, sink, X, Y, r, d);
    return sink.written();
}

std::int64_t detail::VisitWarp(WarpKind kind, QSize picture, int X, int Y, int r, int d, WarpProgress& progress,
                               WarpVisitor& visitor)
{
    detail::CheckWarpArguments(WarpName(kind), X, Y, r, d);
    detail::VisitSink sink(picture, progress, visitor);
    Run(kind, sink, X, Y, r, d);
    return sink.written();
}

int WarpSteps(WarpKind kind, int r)
{
    if (r < 1)
        return 0;
    return WithMapping(kind, [r](auto mapping, const char*) {
        using Mapping = typename decltype(mapping)::type;
        // The lines at distances 1 .. r - 1 come in mirror-image pairs; the centre line is one.
        const int lines = Mapping::kCentreLine ? 2 * r - 1 : 2 * (r - 1);
        return Mapping::kStepsPerLine * lines;
    });
}

QRect WarpBounds(int X, int Y, int r, QSize picture)
{
    if (r < 0)
        return QRect();
    const detail::Area a = detail::Intersect(picture, QPoint(0, 0), picture);
    const long long x0 = std::max<long long>(a.x0, static_cast<long long>(X) - r);
    const long long x1 = std::min<long long>(a.x1, static_cast<long long>(X) + r);
    const long long y0 = std::max<long long>(a.y0, static_cast<long long>(Y) - r);
    const long long y1 = std::min<long long>(a.y1, static_cast<long long>(Y) + r);
    if (x0 > x1 || y0 > y1)
        return QRect();
    return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
}

}  // namespace pf
