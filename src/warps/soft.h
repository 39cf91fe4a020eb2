// The soft warps' mappings: the soft bulge and pinch (click warps) and the soft push. All three
// move the pixels strictly inside their disc by an amount that falls to nothing at the rim with
// no slope, (1 - t^2)^2 for t = distance / r, so the moved disc meets the untouched picture
// without a crease. They walk the disc by columns, the click point's own included, one progress
// step per column, with no axis passes: every pixel goes through the sampler.
#pragma once

#include "warps/passes.h"

#include <cmath>

namespace pf::detail {

// The rows u = -h .. h of the column at distance t whose pixels lie strictly inside the disc:
// h the largest whole number with t^2 + h^2 < r^2 (t < r).
inline long long SoftHalfHeight(long long t, int r)
{
    const long long room = static_cast<long long>(r) * r - t * t - 1;   // h^2 <= room
    long long h = static_cast<long long>(std::sqrt(double(room)));
    while (h * h > room)
        --h;
    while ((h + 1) * (h + 1) <= room)
        ++h;
    return h;
}

// The fading factor (1 - t2)^2 and t2 = (t^2 + u^2) / r^2 for the distances t, u.
inline double SoftFade(double t, double u, double r2)
{
    const double t2 = (t * t + u * u) / r2;
    const double w = 1 - t2;
    return w * w;
}

#ifdef PF_SAMPLER_AVX2
PF_VEC __m256d SoftFade4(__m256d t, __m256d u, __m256d r2)
{
    const __m256d t2 = _mm256_div_pd(_mm256_add_pd(_mm256_mul_pd(t, t), _mm256_mul_pd(u, u)), r2);
    const __m256d w = _mm256_sub_pd(_mm256_set1_pd(1.0), t2);
    return _mm256_mul_pd(w, w);
}
#endif

// The soft bulge (kSign +1) and pinch (-1): the source of (X + dx, Y + dy) lies at
// (X + dx) -+ dx f, (Y + dy) -+ dy f, f = (1 - t^2)^2 p / (G r), p = d r / (4 d + r).
template <int kSign>
struct SoftDome {
    static constexpr Lines kLines = Lines::Columns;
    static constexpr bool kCentreLine = true;
    static constexpr int kStepsPerLine = 1;
    static constexpr AxisPass kRow = AxisPass::None, kColumn = AxisPass::None;

    // The peak of t (1 - t^2)^2 over [0, 1], at t = 1 / sqrt 5.
    static double Peak() { return 16.0 / (25.0 * std::sqrt(5.0)); }

    // A = t f, B = u f in the column at distance t.
    struct Values {
        double t, r2, p, Gr;
        void one(double u, double& A, double& B) const
        {
            const double f = SoftFade(t, u, r2) * p / Gr;
            A = t * f;
            B = u * f;
        }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vt, t);
            PF_V(vr2, r2);
            PF_V(vp, p);
            PF_V(vGr, Gr);
            const __m256d f = _mm256_div_pd(_mm256_mul_pd(SoftFade4(vt, u, vr2), vp), vGr);
            A = _mm256_mul_pd(vt, f);
            B = _mm256_mul_pd(u, f);
        }
#endif
    };

    explicit SoftDome(const Frame& frame)
        : f(frame), p(double(f.d) * f.r / (4.0 * f.d + f.r)), Gr(Peak() * f.r)
    {
    }
    const Frame f;
    const double p, Gr;

    Line<Values> line(long long t) const
    {
        const long long h = SoftHalfHeight(t, f.r);
        return {f.b - h, f.b + h, Values{double(t), f.r2, p, Gr}};
    }
    // The bulge reads nearer the centre (x - dx f), the pinch farther out.
    void source(double x, double y, bool left, bool up, double A, double B, double& sx, double& sy) const
    {
        constexpr bool out = kSign > 0;
        sx = left == out ? x + A : x - A;
        sy = up == out ? y + B : y - B;
    }
    void axisSource(double, double, double&, double&) const {}
};
using SoftExpandMapping = SoftDome<1>;
using SoftShrinkMapping = SoftDome<-1>;

// The soft push: the source of P lies at P - v' (1 - t^2)^2 for the capped stroke v'.
struct SoftPushMapping {
    static constexpr Lines kLines = Lines::Columns;
    static constexpr bool kCentreLine = true;
    static constexpr int kStepsPerLine = 1;
    static constexpr AxisPass kRow = AxisPass::None, kColumn = AxisPass::None;

    // A = v'x w, B = v'y w in the column at distance t.
    struct Values {
        double t, r2, vx, vy;
        void one(double u, double& A, double& B) const
        {
            const double w = SoftFade(t, u, r2);
            A = vx * w;
            B = vy * w;
        }
#ifdef PF_SAMPLER_AVX2
        PF_VEC void four(__m256d u, __m256d& A, __m256d& B) const
        {
            PF_V(vt, t);
            PF_V(vr2, r2);
            const __m256d w = SoftFade4(vt, u, vr2);
            A = _mm256_mul_pd(_mm256_set1_pd(vx), w);
            B = _mm256_mul_pd(_mm256_set1_pd(vy), w);
        }
#endif
    };

    // The stroke from (X, Y) to (X2, Y2), capped: v' = v r / (2 |v| + r).
    SoftPushMapping(const Frame& frame, long long X2, long long Y2) : f(frame)
    {
        const double vx = double(X2 - f.a), vy = double(Y2 - f.b);
        const double s = 2 * std::sqrt(vx * vx + vy * vy) + f.r;
        px = vx * f.r / s;
        py = vy * f.r / s;
    }
    const Frame f;
    double px = 0, py = 0;

    Line<Values> line(long long t) const
    {
        const long long h = SoftHalfHeight(t, f.r);
        return {f.b - h, f.b + h, Values{double(t), f.r2, px, py}};
    }
    void source(double x, double y, bool, bool, double A, double B, double& sx, double& sy) const
    {
        sx = x - A;
        sy = y - B;
    }
    void axisSource(double, double, double&, double&) const {}
};

}  // namespace pf::detail
