// The warps and strokes written plainly, one pixel at a time, straight from the algorithms, and compared
// with the engine pixel for pixel: on noise pictures of odd and even widths, clicks inside,
// on every edge and corner and outside, radii larger than the picture, depths of 0 and above
// the radius, tiny pictures, and destination regions of every kind.
#include "picture/parallel.h"
#include "picture/picture.h"
#include "test_pictures.h"
#include "warp_trace.h"
#include "warps/engine.h"
#include "warps/warps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

using namespace pf;

namespace {

// ---- The plain versions -------------------------------------------------------------------

int R0(double v) { return int(std::nearbyint(v)); }

// Bilinear sample of src at (x, y), with each coordinate first pinned so the four neighbours are
// inside the picture. The arithmetic runs in long double, and each of the three low bytes of the
// colour is rounded on its own before RGBColor rebuilds it. Example on a 5×4 picture at (1.25,
// 2.5): x0 = 1 and x1 = 2, y0 = 2 and y1 = 3, with weights 0.75/0.25 across and 0.5/0.5 down.
TColor Sample(double x, double y, const QImage& s)
{
    const int W = s.width(), H = s.height();
    int y0, y1;
    // A one-row picture reads row 0 twice with y forced to 0, so wy1 = 0 and wy0 = 1.
    if (H < 2) {
        y = 0;
        y0 = y1 = 0;
    } else if (0 <= y && y < H - 1) {
        // y is non-negative here, so the int conversion is the floor.
        y0 = int(y);
        y1 = y0 + 1;
    } else if (y >= 0) {
        // At or past the last row, y is pinned to H − 2, which gives wy1 = 0: with H = 4 and y =
        // 3.6 only row 2 is read.
        y = H - 2;
        y0 = H - 2;
        y1 = H - 1;
    } else {
        // Negative y and NaN both fail the two tests above and end here, reading row 0 with full
        // weight.
        y = 0;
        y0 = 0;
        y1 = 1;
    }
    int x0, x1;
    // A one-column picture likewise reads column 0 with wx1 = 0.
    if (W < 2) {
        x = 0;
        x0 = x1 = 0;
    } else {
        // The negated test also sends NaN to 0. Anything past W − 2 is pinned there, so x = 4.7 on
        // a width of 5 reads column 3 alone.
        if (!(x >= 0))
            x = 0;
        else if (x > W - 2)
            x = W - 2;
        x0 = int(x);
        x1 = x0 + 1;
    }
    // Weights are measured from the pinned coordinates, so each pair sums to 1.
    const long double wy1 = (long double)y - y0, wy0 = (long double)(y0 + 1) - y;
    const long double wx1 = (long double)x - x0, wx0 = (long double)(x0 + 1) - x;
    // The first index of each name is the column and the second the row: p01 is (x0, y1) and p10
    // is (x1, y0).
    const TColor p00 = GetPixel(s, x0, y0), p01 = GetPixel(s, x0, y1), p10 = GetPixel(s, x1, y0),
                 p11 = GetPixel(s, x1, y1);
    int out[3];
    for (int ch = 0; ch < 3; ++ch) {
        auto v = [&](TColor c) { return int((c >> (8 * ch)) & 0xFF); };
        // Blends down each column pair first, then across. The result is a convex mix of the four
        // bytes, so it stays within their range before rounding.
        const long double value = (v(p00) * wy0 + v(p01) * wy1) * wx0 + (v(p10) * wy0 + v(p11) * wy1) * wx1;
        // nearbyintl follows the current rounding mode; under the default mode a tie such as 127.5
        // goes to the even 128.
        out[ch] = int(std::nearbyintl(value));
    }
    return RGBColor(out[0], out[1], out[2]);
}

// Writes the bilinear sample at (sx, sy) into (X, Y). A NaN coordinate leaves the destination
// pixel as it was, which in the plain versions is the copied source pixel.
void Blend(QImage& dst, const QImage& src, int X, int Y, double sx, double sy)
{
    if (std::isnan(sx) || std::isnan(sy))
        return;
    SetPixel(dst, X, Y, Sample(sx, sy, src));
}

// Nearest-neighbour counterpart of Blend, used for the axis pixels of the spherical warps. The
// coordinate is clamped to the picture and rounded with R0, so under the default rounding mode a
// tie such as 2.5 reads column 2.
void Nearest(QImage& dst, const QImage& src, int X, int Y, double sx, double sy)
{
    if (std::isnan(sx) || std::isnan(sy))
        return;
    sx = std::clamp(sx, 0.0, double(src.width() - 1));
    sy = std::clamp(sy, 0.0, double(src.height() - 1));
    SetPixel(dst, X, Y, GetPixel(src, R0(sx), R0(sy)));
}

// Progress sink handed to the engine as a WarpProgress. It only counts calls, so the engine's
// step() and reset() totals can be compared with the counts the plain versions bump by hand in the
// same loops.
struct Steps : WarpProgress {
    int steps = 0, resets = 0;
    void step() override { ++steps; }
    void reset() override { ++resets; }
};

// Returns a copy of src with the chosen warp applied around the click (a, b) with radius r and
// depth d. Steps are counted in the loops whose totals the engine must match. A depth of 0 returns
// the copy untouched with no steps.
QImage PlainWarp(WarpKind kind, const QImage& src, int a, int b, int r, int d, Steps& steps)
{
    QImage dst = src.copy();
    if (d == 0)
        return dst;
    // R is the radius of the sphere whose cap over the disc has base radius r and height d, since
    // r² + d² = 2dR. c = R − d is the distance of the sphere's centre below the base. Example r =
    // 20, d = 7: R = 449 / 14 ≈ 32.07 and c ≈ 25.07. With d > r, as in the depth-31 shot, c turns
    // negative: R ≈ 21.95 and c ≈ −9.05.
    const double R = (double(r) * r + double(d) * d) / (2.0 * d);
    const double c = R - d;
    // Half-height of the disc at column X. The loops call it only with |X − a| ≤ r − 1, so the
    // root stays real.
    auto w = [&](int X) { return std::sqrt(double(r) * r - double(X - a) * (X - a)); };
    switch (kind) {
    case WarpKind::SphericalExpand: {
        // Reads from a point on the same ray, scaled by k = c / S. Because R² − r² = c², any pixel
        // inside the disc has S > |c|. So |k| < 1 and the source lies nearer the centre than the
        // pixel.
        auto pixel = [&](int X, int Y) {
            const double dx = X - a, dy = Y - b;
            const double S = std::sqrt(R * R - dx * dx - dy * dy);
            const double k = c / S;
            Blend(dst, src, X, Y, a + dx * k, b + dy * k);
        };
        // Four quadrant passes: rows above b on the left, then on the right, then rows below b on
        // the right, then on the left. Each pass counts one step per column, so r = 20 gives 4 ×
        // 19 = 76 steps. Row b, column a and the rounded rim rows are left out.
        for (int X = a - r + 1; X <= a - 1; ++X, ++steps.steps)
            for (int Y = R0(b - w(X)) + 1; Y <= b - 1; ++Y)
                pixel(X, Y);
        for (int X = a + 1; X <= a + r - 1; ++X, ++steps.steps)
            for (int Y = R0(b - w(X)) + 1; Y <= b - 1; ++Y)
                pixel(X, Y);
        for (int X = a + 1; X <= a + r - 1; ++X, ++steps.steps)
            for (int Y = b + 1; Y <= R0(b + w(X)) - 1; ++Y)
                pixel(X, Y);
        for (int X = a - r + 1; X <= a - 1; ++X, ++steps.steps)
            for (int Y = b + 1; Y <= R0(b + w(X)) - 1; ++Y)
                pixel(X, Y);
        // The row and column through the click are redone with nearest reads on the
        // one-dimensional form of the same scaling. The centre pixel is never written, and these
        // passes add no steps.
        for (int X = a - r + 1; X <= a + r - 1; ++X) {
            if (X == a)
                continue;
            const double dx = X - a;
            Nearest(dst, src, X, b, a + dx * (c / std::sqrt(R * R - dx * dx)), b);
        }
        for (int Y = b - r + 1; Y <= b + r - 1; ++Y) {
            if (Y == b)
                continue;
            const double dy = Y - b;
            Nearest(dst, src, a, Y, a, b + dy * (c / std::sqrt(R * R - dy * dy)));
        }
        break;
    }
    // The three shrinks share one body. For each column, the rows within ±n of b are moved, where
    // n rounds |c|·√(r² − dx²)/L1. m = cR/(L1·L2) scales the offset. VerticalShrink keeps the
    // column, and HorizontalShrink keeps the row.
    case WarpKind::SphericalShrink:
    case WarpKind::VerticalShrink:
    case WarpKind::HorizontalShrink: {
        // Column a is skipped before its step is counted, giving 2(r − 1) steps; r = 0 or r = 1
        // leaves the loop without steps.
        for (int X = a - r + 1; X <= a + r - 1; ++X) {
            if (X == a)
                continue;
            const double dx = X - a;
            const double L1 = std::sqrt(c * c + dx * dx);
            const double v = std::abs(c) * std::sqrt(double(r) * r - dx * dx) / L1;
            const int n = R0(v);
            for (int Y = b - n + 1; Y <= b + n - 1; ++Y) {
                if (Y == b)
                    continue;
                const double dy = Y - b;
                const double L2 = std::sqrt(c * c + dy * dy);
                const double m = c * R / (L1 * L2);
                const double sx = kind == WarpKind::VerticalShrink ? X : a + dx * m;
                const double sy = kind == WarpKind::HorizontalShrink ? Y : b + dy * m;
                Blend(dst, src, X, Y, sx, sy);
            }
            ++steps.steps;
        }
        // Row b is redone here except for VerticalShrink, scaling dx by R/√(c² + dx²). The
        // spherical shrink uses nearest reads and HorizontalShrink uses blended reads.
        if (kind != WarpKind::VerticalShrink)
            for (int X = a - r + 1; X <= a + r - 1; ++X) {
                if (X == a)
                    continue;
                const double dx = X - a;
                const double sx = a + dx * R / std::sqrt(c * c + dx * dx);
                if (kind == WarpKind::SphericalShrink)
                    Nearest(dst, src, X, b, sx, b);
                else
                    Blend(dst, src, X, b, sx, b);
            }
        // Column a likewise, except for HorizontalShrink, with blended reads for VerticalShrink.
        if (kind != WarpKind::HorizontalShrink)
            for (int Y = b - r + 1; Y <= b + r - 1; ++Y) {
                if (Y == b)
                    continue;
                const double dy = Y - b;
                const double sy = b + dy * R / std::sqrt(c * c + dy * dy);
                if (kind == WarpKind::SphericalShrink)
                    Nearest(dst, src, a, Y, a, sy);
                else
                    Blend(dst, src, a, Y, a, sy);
            }
        break;
    }
    // Each pixel reads from a point shifted by h at right angles to its ray. h follows a circle of
    // radius Rt centred over ρ = r/2, reaching d there; when d ≤ r/2 it is 0 at ρ = 0 and ρ = r.
    // Example r = 20, d = 5: Rt = 125 / 10 = 12.5, giving h = 5 at ρ = 10 and h = √(156.25 − 100)
    // + 5 − 12.5 = 0 at ρ = 20.
    case WarpKind::TwistRight:
    case WarpKind::TwistLeft: {
        const double sign = kind == WarpKind::TwistRight ? 1 : -1;
        const double Rt = ((r / 2.0) * (r / 2.0) + double(d) * d) / (2.0 * d);
        auto pixel = [&](int X, int Y) {
            const double dx = X - a, dy = Y - b;
            const double rho = std::sqrt(double((X - a) * (X - a) + (Y - b) * (Y - b)));
            const double h = std::sqrt(Rt * Rt - (rho - r / 2.0) * (rho - r / 2.0)) + d - Rt;
            // TwistRight adds h·(dy, −dx)/ρ to the pixel and TwistLeft subtracts it, so the two
            // turn opposite ways by the same amount.
            if (sign > 0)
                Blend(dst, src, X, Y, X + h * dy / rho, Y - h * dx / rho);
            else
                Blend(dst, src, X, Y, X - h * dy / rho, Y + h * dx / rho);
        };
        // Every column but a counts two steps, so r = 20 gives 76 steps, as for SphericalExpand.
        // Row b is skipped here and done below.
        for (int X = a - r + 1; X <= a + r - 1; ++X) {
            if (X == a)
                continue;
            for (int Y = R0(b - w(X)) + 1; Y <= R0(b + w(X)) - 1; ++Y)
                if (Y != b)
                    pixel(X, Y);
            steps.steps += 2;
        }
        // The four axis arms go through the same blended pixel rule, unlike the spherical warps.
        // The centre, where ρ = 0, is never visited.
        for (int t = 1; t <= r - 1; ++t) {
            pixel(a + t, b);
            pixel(a - t, b);
            pixel(a, b + t);
            pixel(a, b - t);
        }
        break;
    }
    // Moves pixels along their column only, with row offsets scaled by c/S as in SphericalExpand.
    // The row range is inclusive, so row b, column a and the rounded rim rows are written. Each of
    // the 2r − 1 columns counts one step.
    case WarpKind::VerticalExpand:
        for (int X = a - r + 1; X <= a + r - 1; ++X, ++steps.steps)
            for (int Y = R0(b - w(X)); Y <= R0(b + w(X)); ++Y) {
                const double dx = X - a, dy = Y - b;
                Blend(dst, src, X, Y, X, b + dy * c / std::sqrt(R * R - dx * dx - dy * dy));
            }
        break;
    case WarpKind::SoftExpand:
    case WarpKind::SoftShrink: {
        // Every pixel strictly inside the disc moves along its ray by dx f, dy f.
        const double G = 16.0 / (25.0 * std::sqrt(5.0));
        // p sets the size of the shift; it grows with d but stays below r/4, since dr/(4d + r) <
        // dr/4d. Example d = 7, r = 20: p = 140 / 48 ≈ 2.92.
        const double p = double(d) * r / (4.0 * d + r);
        // Scans the bounding square, one step per column, and keeps only pixels whose distance
        // from the click is below r.
        for (int X = a - r + 1; X <= a + r - 1; ++X, ++steps.steps)
            for (int Y = b - r + 1; Y <= b + r - 1; ++Y) {
                const double dx = X - a, dy = Y - b;
                if (dx * dx + dy * dy >= double(r) * r)
                    continue;
                const double t2 = (dx * dx + dy * dy) / (double(r) * r);
                // f falls with (1 − t²)², so the pixel's shift dx·f vanishes both at the centre
                // and at the rim. SoftExpand reads nearer the centre and SoftShrink farther out.
                const double f = (1 - t2) * (1 - t2) * p / (G * r);
                if (kind == WarpKind::SoftExpand)
                    Blend(dst, src, X, Y, (a + dx) - dx * f, (b + dy) - dy * f);
                else
                    Blend(dst, src, X, Y, (a + dx) + dx * f, (b + dy) + dy * f);
            }
        break;
    }
    // The row-wise mirror of VerticalExpand: the loops run over rows with one step per row, and
    // only the column coordinate moves.
    case WarpKind::HorizontalExpand:
        for (int Y = b - r + 1; Y <= b + r - 1; ++Y, ++steps.steps) {
            const double wr = std::sqrt(double(r) * r - double(Y - b) * (Y - b));
            for (int X = R0(a - wr); X <= R0(a + wr); ++X) {
                const double dx = X - a, dy = Y - b;
                Blend(dst, src, X, Y, a + dx * c / std::sqrt(R * R - dx * dx - dy * dy), Y);
            }
        }
        break;
    }
    return dst;
}

// The smear, every class through the general pixel rule.
QImage PlainSmear(const QImage& src, int cx, int cy, int qx, int qy, int B, Steps& steps)
{
    QImage dst = src.copy();
    // Classes are tried in order 1 to 8 by where q lies from c. Classes 1 to 4 are the diagonals:
    // both smaller, both larger, larger x with smaller y, and smaller x with larger y. Classes 5
    // and 6 lie along the row, and 7 and 8 along the column. Each class that runs replaces q with
    // its end point E, and later classes are tested against that E. So when rounding puts E on row
    // cy or column cx, one axis class follows a diagonal one. A q equal to c runs nothing.
    for (int cls = 1; cls <= 8; ++cls) {
        const bool applies[9] = {false,
                                 qx < cx && qy < cy,
                                 qx > cx && qy > cy,
                                 qx > cx && qy < cy,
                                 qx < cx && qy > cy,
                                 qx < cx && qy == cy,
                                 qx > cx && qy == cy,
                                 qx == cx && qy > cy,
                                 qx == cx && qy < cy};
        if (!applies[cls])
            continue;
        // For diagonals, k is the slope of cq, and n = √(k² + 1) turns a length along it into its
        // x part. Classes 3 and 4 have negative k and use |k| for the direction.
        double L0, dX = 0, dY = 0, k = 0, n = 0;
        if (cls <= 4) {
            k = double(cy - qy) / double(cx - qx);
            n = std::sqrt(k * k + 1);
            L0 = std::sqrt(double((cx - qx) * (cx - qx) + (cy - qy) * (cy - qy)));
        } else {
            L0 = cls == 5 ? cx - qx : cls == 6 ? qx - cx : cls == 7 ? qy - cy : cy - qy;
        }
        // The stroke is cut to B/2. Example c = (40, 30), q = (30, 22), B = 20: L0 ≈ 12.81, L =
        // 10, k = 0.8, n ≈ 1.281. So E = (40 − R0(7.81), 30 − R0(6.25)) = (32, 24).
        const double L = L0 <= B / 2.0 ? L0 : B / 2.0;
        int Ex = cx, Ey = cy;
        double Mx, My;
        // (dX, dY) is the unit vector from c toward q, and E lies L from c along it, rounded to
        // whole pixels.
        switch (cls) {
        case 1: dX = -1 / n; dY = -k / n; Ex = cx - R0(L / n); Ey = cy - R0(L * k / n); break;
        case 2: dX = 1 / n; dY = k / n; Ex = cx + R0(L / n); Ey = cy + R0(L * k / n); break;
        case 3: dX = 1 / n; dY = -std::abs(k) / n; Ex = cx + R0(L / n); Ey = cy - R0(L * std::abs(k) / n); break;
        case 4: dX = -1 / n; dY = std::abs(k) / n; Ex = cx - R0(L / n); Ey = cy + R0(L * std::abs(k) / n); break;
        case 5: dX = -1; Ex = cx - R0(L); break;
        case 6: dX = 1; Ex = cx + R0(L); break;
        case 7: dY = 1; Ey = cy + R0(L); break;
        case 8: dY = -1; Ey = cy - R0(L); break;
        }
        // M is the midpoint of the moved stretch. For diagonals it is halfway from c to the
        // rounded E; for rows and columns it is measured from L, with class 6 taking it from E.
        if (cls <= 4) {
            Mx = (cx + Ex) / 2.0;
            My = (cy + Ey) / 2.0;
        } else if (cls == 5) {
            Mx = cx - L / 2;
            My = cy;
        } else if (cls == 6) {
            Mx = Ex - L / 2;
            My = cy;
        } else {
            Mx = cx;
            My = cls == 7 ? cy + L / 2 : cy - L / 2;
        }
        // The brush is a disc of radius R = L/2 + B around M, and c sets the arc used for the
        // shift below. In the example, R = 25 and c = (1250 − 900) / 10 = 35. With B = 0, L and R
        // are 0, so the column loop is empty and only the reset is counted.
        const double R = L / 2 + B;
        const double c = (2 * R * R - (B + L) * (B + L)) / L;
        // Columns and rows strictly inside the rounded disc edges are visited, with one step per
        // column.
        for (int G = R0(Mx - R) + 1; G <= R0(Mx + R) - 1; ++G, ++steps.steps) {
            const double h = std::sqrt(R * R - (Mx - G) * (Mx - G));
            for (int i = R0(My - h) + 1; i <= R0(My + h) - 1; ++i) {
                double Fx, Fy;
                // F is where the line through the pixel along (dX, dY) meets the line through M
                // across the stroke. For a diagonal it solves the two lines' equations; for rows F
                // = (Mx, i) and for columns F = (G, My).
                if (cls <= 4) {
                    Fx = (My - i + G * k + Mx / k) / (k + 1 / k);
                    Fy = My - (Fx - Mx) / k;
                } else if (cls <= 6) {
                    Fx = Mx;
                    Fy = i;
                } else {
                    Fx = G;
                    Fy = My;
                }
                // The disc's chord through F reaches a to each side, and its centre F is carried
                // by s to A. At w2 = 0, s = L/2, which is 5 in the example.
                const double w2 = (Fx - Mx) * (Fx - Mx) + (Fy - My) * (Fy - My);
                const double a = std::sqrt(R * R - w2);
                const double s = std::sqrt((B + L + c) * (B + L + c) - w2) - L / 2 - B - c;
                const double Ax = Fx + s * dX, Ay = Fy + s * dY;
                double Sx, Sy;
                // Pixels ahead of A take the stretch from F to the chord's front end, and those
                // behind take the back stretch, each mapped linearly. The chord ends keep their
                // own pixels and A reads F: at A, delta = a − s, so sigma = a.
                if ((G - Ax) * dX + (i - Ay) * dY > 0) {
                    const double ex = Fx + a * dX, ey = Fy + a * dY;
                    const double delta = std::sqrt((G - ex) * (G - ex) + (i - ey) * (i - ey));
                    const double sigma = a * delta / (a - s);
                    Sx = G - (sigma - delta) * dX;
                    Sy = i - (sigma - delta) * dY;
                } else {
                    const double ex = Fx - a * dX, ey = Fy - a * dY;
                    const double delta = std::sqrt((G - ex) * (G - ex) + (i - ey) * (i - ey));
                    const double sigma = a * delta / (a + s);
                    Sx = G - (delta - sigma) * dX;
                    Sy = i - (delta - sigma) * dY;
                }
                Blend(dst, src, G, i, Sx, Sy);
            }
        }
        // One reset per class that runs, counted even when the loop wrote nothing.
        ++steps.resets;
        qx = Ex;
        qy = Ey;
    }
    return dst;
}

// The soft push: each pixel strictly inside the disc around (a, b) reads P - v' w.
QImage PlainSoftPush(const QImage& src, int a, int b, int qx, int qy, int r, Steps& steps)
{
    QImage dst = src.copy();
    // A zero radius, or a release equal to the press, returns the copy without steps.
    if (r == 0 || (qx == a && qy == b))
        return dst;
    const double vx = qx - a, vy = qy - b;
    const double s = 2 * std::sqrt(vx * vx + vy * vy) + r;
    // p is the shift at the centre. |p| = |v|·r/(2|v| + r), which stays below r/2 however far the
    // drag goes. Example v = (−10, −8), r = 20: |v| ≈ 12.81, s ≈ 45.61 and p ≈ (−4.38, −3.51).
    const double px = vx * r / s, py = vy * r / s;
    for (int X = a - r + 1; X <= a + r - 1; ++X, ++steps.steps)
        for (int Y = b - r + 1; Y <= b + r - 1; ++Y) {
            const double dx = X - a, dy = Y - b;
            if (dx * dx + dy * dy >= double(r) * r)
                continue;
            const double t2 = (dx * dx + dy * dy) / (double(r) * r);
            const double w = (1 - t2) * (1 - t2);
            // Reading at P − p·w moves content along v. The weight w = (1 − t²)² is 1 at the
            // centre and 0 at the rim; there is one step per column of the square.
            Blend(dst, src, X, Y, X - px * w, Y - py * w);
        }
    return dst;
}

// ---- Helpers ------------------------------------------------------------------------------

// Counts differing pixels and reports the first.
::testing::AssertionResult SamePixels(const QImage& want, const QImage& got)
{
    // Sizes are compared first. The scan then goes row by row and stops at the first differing
    // pixel, reporting its position and both colours in hex.
    if (want.size() != got.size())
        return ::testing::AssertionFailure() << "size " << got.width() << "x" << got.height();
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (GetPixel(want, x, y) != GetPixel(got, x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << "): want " << std::hex << GetPixel(want, x, y) << " got "
                       << GetPixel(got, x, y);
    return ::testing::AssertionSuccess();
}

// The trace in EveryWarpEveryShot prints the position in this list, while other tests print
// int(kind).
constexpr WarpKind kAllKinds[] = {WarpKind::SphericalExpand, WarpKind::SphericalShrink,
                                  WarpKind::TwistRight,   WarpKind::TwistLeft,
                                  WarpKind::VerticalExpand,  WarpKind::VerticalShrink,
                                  WarpKind::HorizontalExpand, WarpKind::HorizontalShrink,
                                  WarpKind::SoftExpand,  WarpKind::SoftShrink};

// ---- Tests --------------------------------------------------------------------------------

// Runs the comparisons once with the fastest kernels the processor offers and once with the
// portable ones.
class BothKernels : public ::testing::TestWithParam<bool> {
protected:
    // The parameter true forces the portable kernels for the whole test. TearDown passes false
    // again so the setting does not carry into later tests.
    void SetUp() override { detail::ForcePortableKernels(GetParam()); }
    void TearDown() override { detail::ForcePortableKernels(false); }
};

// Picture width and height, click X and Y, radius r and depth d.
struct Shot {
    int w, h, X, Y, r, d;
};

// Pictures of width 61 (rows padded) and 64 (not), and the tiny ones.
const Shot kShots[] = {
    {61, 47, 30, 23, 20, 7},    {61, 47, 30, 23, 20, 20},  {61, 47, 30, 23, 20, 31},   // depth up to above r
    {64, 48, 0, 0, 25, 8},      {64, 48, 63, 47, 25, 8},   {64, 48, 63, 0, 25, 8},     // corners
    {64, 48, 0, 47, 25, 12},    {61, 47, 60, 20, 15, 5},   {61, 47, 10, 46, 15, 5},    // edges
    {61, 47, -10, 20, 15, 5},   {61, 47, 30, 60, 30, 10},  {61, 47, 200, 200, 30, 10}, // outside
    {61, 47, 30, 23, 90, 30},   {40, 30, 20, 15, 300, 100},                            // radius > picture
    {61, 47, 30, 23, 5, 4},     {61, 47, 30, 23, 4, 3},    {61, 47, 30, 23, 1, 1},     // d near r, tiny r
    {61, 47, 30, 23, 0, 3},     {61, 47, 30, 23, 12, 0},                               // r 0, depth 0
    {1, 1, 0, 0, 3, 1},         {2, 2, 1, 1, 3, 1},        {2, 2, 0, 1, 6, 2},         // tiny pictures
    {1, 9, 0, 4, 5, 2},         {9, 1, 4, 0, 5, 2},
};

// Each shot gets its own noise picture from the rising seed, shared by all ten kinds. The engine
// writes the whole picture (origin 0, 0) and must match both the pixels and the step count, and
// warps must not call reset.
TEST_P(BothKernels, EveryWarpEveryShot)
{
    unsigned seed = 1;
    for (const Shot& s : kShots) {
        const QImage src = NoisePicture(s.w, s.h, seed++);
        for (size_t k = 0; k < std::size(kAllKinds); ++k) {
            SCOPED_TRACE(::testing::Message() << "kind " << k << " picture " << s.w << "x" << s.h << " click ("
                                              << s.X << ", " << s.Y << ") r " << s.r << " d " << s.d);
            Steps want, got;
            const QImage expected = PlainWarp(kAllKinds[k], src, s.X, s.Y, s.r, s.d, want);
            QImage dst = src.copy();
            ApplyWarp(kAllKinds[k], src, dst, QPoint(0, 0), s.X, s.Y, s.r, s.d, got);
            EXPECT_TRUE(SamePixels(expected, dst));
            EXPECT_EQ(got.steps, want.steps);
            EXPECT_EQ(got.resets, 0);
        }
    }
}

// The fixed seed keeps the 60 cases the same on every run. Pictures are 20–79 by 20–69, and clicks
// may fall up to 20 pixels outside each edge. r is 0–59 and d runs from 0 to r + 4, so flat and
// over-deep warps both occur.
TEST_P(BothKernels, RandomClicks)
{
    std::mt19937 rng(5);
    for (int n = 0; n < 60; ++n) {
        const int w = 20 + int(rng() % 60), h = 20 + int(rng() % 50);
        const QImage src = NoisePicture(w, h, unsigned(n) + 100);
        const int X = int(rng() % unsigned(w + 40)) - 20, Y = int(rng() % unsigned(h + 40)) - 20;
        const int r = int(rng() % 60), d = int(rng() % unsigned(r + 5));
        const WarpKind kind = kAllKinds[rng() % std::size(kAllKinds)];
        SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << " picture " << w << "x" << h << " click (" << X
                                          << ", " << Y << ") r " << r << " d " << d);
        Steps want, got;
        const QImage expected = PlainWarp(kind, src, X, Y, r, d, want);
        QImage dst = src.copy();
        ApplyWarp(kind, src, dst, QPoint(0, 0), X, Y, r, d, got);
        EXPECT_TRUE(SamePixels(expected, dst));
        EXPECT_EQ(got.steps, want.steps);
    }
}

// The sample photo is converted to the picture format first, and ASSERT_FALSE stops the test if it
// could not be loaded. Only pixels are compared here, not steps.
TEST_P(BothKernels, OnTheSamplePicture)
{
    QImage src = ToPictureFormat(QImage(PULLFACE_TEST_DATA "/photos/sample.bmp"));
    ASSERT_FALSE(src.isNull());
    for (WarpKind kind : kAllKinds) {
        Steps want, got;
        const QImage expected = PlainWarp(kind, src, 300, 230, 50, 15, want);
        QImage dst = src.copy();
        ApplyWarp(kind, src, dst, QPoint(0, 0), 300, 230, 50, 15, got);
        EXPECT_TRUE(SamePixels(expected, dst)) << "kind " << int(kind);
    }
}

// Picture size, press point (cx, cy), release point (qx, qy) and brush size B, which the soft-push
// tests read as the radius.
struct Stroke {
    int w, h, cx, cy, qx, qy, B;
};

const Stroke kStrokes[] = {
    {80, 60, 40, 30, 30, 22, 20},  {80, 60, 40, 30, 52, 41, 20},  {80, 60, 40, 30, 47, 20, 20},   // diagonals
    {80, 60, 40, 30, 31, 38, 20},  {80, 60, 40, 30, 20, 30, 20},  {80, 60, 40, 30, 75, 30, 15},   // left, right
    {80, 60, 40, 30, 40, 50, 15},  {80, 60, 40, 30, 40, 2, 25},   {80, 60, 40, 30, 40, 30, 25},   // down, up, none
    {80, 60, 40, 40, 39, 10, 40},  {80, 60, 40, 20, 79, 21, 40},  {80, 60, 40, 30, 41, 31, 1},    // chained, B 1
    {80, 60, 40, 30, 10, 10, 0},   {80, 60, 0, 0, 10, 10, 30},    {80, 60, 79, 59, 60, 40, 30},   // B 0, corners
    {80, 60, 0, 30, -20, 30, 30},  {80, 60, 40, 0, 40, -30, 30},  {80, 60, -30, -30, 5, 5, 50},   // edges, outside
    {80, 60, 40, 30, 43, 29, 200}, {1, 1, 0, 0, 3, 3, 5},         {2, 2, 0, 0, 1, 1, 4},          // huge B, tiny
    {81, 61, 40, 30, 30, 40, 17},  {81, 61, 40, 30, 50, 20, 17},  {81, 61, 40, 30, 25, 29, 17},
};

// The smear also compares resets, since the plain version counts one per class that runs.
TEST_P(BothKernels, EveryStroke)
{
    unsigned seed = 50;
    for (const Stroke& s : kStrokes) {
        SCOPED_TRACE(::testing::Message() << "picture " << s.w << "x" << s.h << " from (" << s.cx << ", " << s.cy
                                          << ") to (" << s.qx << ", " << s.qy << ") B " << s.B);
        const QImage src = NoisePicture(s.w, s.h, seed++);
        Steps want, got;
        const QImage expected = PlainSmear(src, s.cx, s.cy, s.qx, s.qy, s.B, want);
        QImage dst = src.copy();
        ApplySmear(src, dst, QPoint(0, 0), s.cx, s.cy, s.qx, s.qy, s.B, got);
        EXPECT_TRUE(SamePixels(expected, dst));
        EXPECT_EQ(got.steps, want.steps);
        EXPECT_EQ(got.resets, want.resets);
    }
}

// The soft push on the smear's strokes: press point, release point and radius.
TEST_P(BothKernels, EverySoftPush)
{
    // Same strokes as EveryStroke but seeded from 70, so the pictures differ. The soft push must
    // not call reset.
    unsigned seed = 70;
    for (const Stroke& s : kStrokes) {
        SCOPED_TRACE(::testing::Message() << "picture " << s.w << "x" << s.h << " from (" << s.cx << ", " << s.cy
                                          << ") to (" << s.qx << ", " << s.qy << ") r " << s.B);
        const QImage src = NoisePicture(s.w, s.h, seed++);
        Steps want, got;
        const QImage expected = PlainSoftPush(src, s.cx, s.cy, s.qx, s.qy, s.B, want);
        QImage dst = src.copy();
        ApplySoftPush(src, dst, QPoint(0, 0), s.cx, s.cy, s.qx, s.qy, s.B, got);
        EXPECT_TRUE(SamePixels(expected, dst));
        EXPECT_EQ(got.steps, want.steps);
        EXPECT_EQ(got.resets, 0);
    }
}

// Seeded for 80 repeatable cases, with q within 30 pixels of c, where it may fall outside the
// picture or equal c. One case in four is forced onto the row through c and the next onto its
// column, so axis classes are covered. Each case also drives the soft push with B as the radius.
TEST_P(BothKernels, RandomStrokes)
{
    std::mt19937 rng(9);
    for (int n = 0; n < 80; ++n) {
        const int w = 30 + int(rng() % 50), h = 30 + int(rng() % 50);
        const QImage src = NoisePicture(w, h, unsigned(n) + 500);
        const int cx = int(rng() % unsigned(w)), cy = int(rng() % unsigned(h));
        int qx = cx + int(rng() % 61) - 30, qy = cy + int(rng() % 61) - 30;
        if (n % 4 == 0)
            qy = cy;  // axis strokes too
        else if (n % 4 == 1)
            qx = cx;
        const int B = int(rng() % 40);
        SCOPED_TRACE(::testing::Message() << "picture " << w << "x" << h << " from (" << cx << ", " << cy << ") to ("
                                          << qx << ", " << qy << ") B " << B);
        Steps want, got;
        const QImage expected = PlainSmear(src, cx, cy, qx, qy, B, want);
        QImage dst = src.copy();
        ApplySmear(src, dst, QPoint(0, 0), cx, cy, qx, qy, B, got);
        EXPECT_TRUE(SamePixels(expected, dst));
        EXPECT_EQ(got.steps, want.steps);
        EXPECT_EQ(got.resets, want.resets);
        Steps pushWant, pushGot;
        const QImage pushed = PlainSoftPush(src, cx, cy, qx, qy, B, pushWant);
        QImage pushDst = src.copy();
        ApplySoftPush(src, pushDst, QPoint(0, 0), cx, cy, qx, qy, B, pushGot);
        EXPECT_TRUE(SamePixels(pushed, pushDst)) << "soft push";
        EXPECT_EQ(pushGot.steps, pushWant.steps);
    }
}

// Discs and brushes large enough to be worked in several blocks and pieces and shared among
// threads: the same pixels and steps on one thread and on two, for clicks and strokes inside,
// across the edges and outside the picture, and into destination regions.
TEST_P(BothKernels, LargeDiscsOnOneAndTwoThreads)
{
    // The expected result and its steps are computed once per click on the whole picture. Every
    // region, the full picture and an inner 140 × 70 block, must reproduce its part of that result
    // with the same step count.
    const QImage src = NoisePicture(331, 263, 31);
    const struct {
        int X, Y, r, d;
    } clicks[] = {{165, 131, 150, 50}, {20, 250, 140, 47}, {-60, 100, 170, 60}, {300, -20, 130, 43}};
    const QRect regions[] = {src.rect(), QRect(100, 90, 140, 70)};
    // The same cases run with one and then two worker threads set through the test hook, which is
    // set to 0 at the end.
    for (const int threads : {1, 2}) {
        SetWorkerThreadsForTesting(threads);
        for (const auto& c : clicks)
            for (WarpKind kind : kAllKinds) {
                SCOPED_TRACE(::testing::Message() << threads << " threads, kind " << int(kind) << " click (" << c.X
                                                  << ", " << c.Y << ") r " << c.r);
                Steps want;
                const QImage expected = PlainWarp(kind, src, c.X, c.Y, c.r, c.d, want);
                for (const QRect& region : regions) {
                    Steps got;
                    // The region's source pixels go in, and its top-left corner tells the engine
                    // where the piece sits in the picture.
                    QImage part = src.copy(region);
                    ApplyWarp(kind, src, part, region.topLeft(), c.X, c.Y, c.r, c.d, got);
                    EXPECT_TRUE(SamePixels(expected.copy(region), part));
                    EXPECT_EQ(got.steps, want.steps);
                }
            }
        // Strokes go diagonally down-right, leftward, from near the lower-left corner up and
        // right, and downward, with brushes of 100–130.
        const Stroke strokes[] = {{331, 263, 160, 130, 230, 180, 120}, {331, 263, 160, 130, 20, 130, 110},
                                  {331, 263, 10, 250, 40, 100, 130},   {331, 263, 160, 130, 160, 250, 100}};
        for (const Stroke& s : strokes) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, from (" << s.cx << ", " << s.cy << ") to ("
                                              << s.qx << ", " << s.qy << ") B " << s.B);
            Steps want, got;
            const QImage expected = PlainSmear(src, s.cx, s.cy, s.qx, s.qy, s.B, want);
            QImage dst = src.copy();
            ApplySmear(src, dst, QPoint(0, 0), s.cx, s.cy, s.qx, s.qy, s.B, got);
            EXPECT_TRUE(SamePixels(expected, dst));
            EXPECT_EQ(got.steps, want.steps);
            EXPECT_EQ(got.resets, want.resets);
            Steps pushWant;
            const QImage pushed = PlainSoftPush(src, s.cx, s.cy, s.qx, s.qy, s.B, pushWant);
            for (const QRect& region : regions) {
                Steps pushGot;
                QImage part = src.copy(region);
                ApplySoftPush(src, part, region.topLeft(), s.cx, s.cy, s.qx, s.qy, s.B, pushGot);
                EXPECT_TRUE(SamePixels(pushed.copy(region), part)) << "soft push";
                EXPECT_EQ(pushGot.steps, pushWant.steps);
            }
        }
    }
    SetWorkerThreadsForTesting(0);
}

// false is named Fastest and true Portable, matching what SetUp passes to ForcePortableKernels.
INSTANTIATE_TEST_SUITE_P(WarpsAgainstPlainVersion, BothKernels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Portable" : "Fastest"; });

// A destination region gives exactly the full form's pixels inside it, whatever part of the
// picture it covers, and steps progress the same.
TEST(WarpRegions, MatchTheFullPicture)
{
    // The full result with origin (0, 0) is the reference. Each region must hold those pixels
    // where it overlaps the picture and clBlack elsewhere, and report the full step count even
    // when none of it lies on the picture.
    const QImage src = NoisePicture(61, 47, 77);
    // Regions cover the full picture, an inner block, and blocks hanging off the top-left and
    // bottom-right. They also include a one-pixel column and row through the middle, one block
    // wholly to the right, and an empty one; WarpBounds for each click is checked as well.
    const QRect regions[] = {QRect(0, 0, 61, 47),  QRect(10, 5, 30, 20), QRect(-5, -5, 20, 20),
                             QRect(50, 40, 30, 30), QRect(25, 0, 1, 47),  QRect(0, 23, 61, 1),
                             QRect(70, 10, 5, 5),  QRect(3, 4, 0, 0)};
    for (WarpKind kind : kAllKinds)
        for (const QPoint click : {QPoint(30, 23), QPoint(2, 45), QPoint(60, 0)}) {
            Steps fullSteps;
            QImage full = src.copy();
            ApplyWarp(kind, src, full, QPoint(0, 0), click.x(), click.y(), 18, 6, fullSteps);
            auto check = [&](const QRect& region) {
                SCOPED_TRACE(::testing::Message() << "kind " << int(kind) << " click (" << click.x() << ", "
                                                  << click.y() << ") region " << region.x() << "," << region.y()
                                                  << " " << region.width() << "x" << region.height());
                Steps steps;
                // Outside the picture the copy is filled with zero; an empty region is no picture.
                QImage part = region.isEmpty() ? QImage() : src.copy(region);
                ApplyWarp(kind, src, part, region.topLeft(), click.x(), click.y(), 18, 6, steps);
                // An empty region must still be 0 × 0 after the call.
                EXPECT_EQ(part.size(), region.isEmpty() ? QSize(0, 0) : region.size());
                EXPECT_EQ(steps.steps, fullSteps.steps);
                for (int y = 0; y < region.height(); ++y)
                    for (int x = 0; x < region.width(); ++x) {
                        const QPoint p = region.topLeft() + QPoint(x, y);
                        const TColor want = src.rect().contains(p) ? GetPixel(full, p.x(), p.y()) : clBlack;
                        ASSERT_EQ(GetPixel(part, x, y), want) << "at " << p.x() << ", " << p.y();
                    }
            };
            for (const QRect& region : regions)
                check(region);
            check(WarpBounds(click.x(), click.y(), 18, src.size()));
        }
}

// Checks every kind, click and radius, including clicks off the picture and r = 0. WarpBounds must
// lie inside the picture or be empty, and every visit TraceWarp reports must fall in it, as must
// every pixel the warp changed. d = max(1, r/3) keeps the depth above 0.
TEST(WarpRegions, BoundsHoldEveryWrite)
{
    const QImage src = NoisePicture(61, 47, 78);
    for (WarpKind kind : kAllKinds)
        for (const QPoint click : {QPoint(30, 23), QPoint(2, 45), QPoint(-3, 10), QPoint(100, 100)})
            for (int r : {0, 1, 2, 9, 30, 80}) {
                const int d = std::max(1, r / 3);
                QImage full = src.copy();
                WarpProgress none;
                ApplyWarp(kind, src, full, QPoint(0, 0), click.x(), click.y(), r, d, none);
                const QRect box = WarpBounds(click.x(), click.y(), r, src.size());
                EXPECT_TRUE(src.rect().contains(box) || box.isEmpty());
                for (const WarpVisit& v : TraceWarp(kind, src.size(), click.x(), click.y(), r, d, none))
                    ASSERT_TRUE(box.contains(v.x, v.y)) << int(kind) << " r " << r;
                for (int y = 0; y < src.height(); ++y)
                    for (int x = 0; x < src.width(); ++x)
                        if (GetPixel(full, x, y) != GetPixel(src, x, y)) {
                            ASSERT_TRUE(box.contains(x, y));
                        }
            }
}

// Strokes for other picture sizes are skipped. The smear must keep its traced visits inside
// SmearBounds and give the full result when run on that box alone. It must change nothing when the
// box is empty and give the same pixels in the band of rows 20 to 26.
TEST(SmearRegions, MatchTheFullPictureAndStayInTheirBounds)
{
    const QImage src = NoisePicture(80, 60, 79);
    for (const Stroke& s : kStrokes) {
        if (s.w != 80)
            continue;
        QImage full = src.copy();
        WarpProgress none;
        ApplySmear(src, full, QPoint(0, 0), s.cx, s.cy, s.qx, s.qy, s.B, none);
        const QRect box = SmearBounds(s.cx, s.cy, s.qx, s.qy, s.B, src.size());
        for (const WarpVisit& v : TraceSmear(src.size(), s.cx, s.cy, s.qx, s.qy, s.B, none))
            ASSERT_TRUE(box.contains(v.x, v.y));
        if (!box.isEmpty()) {
            QImage part = src.copy(box);
            ApplySmear(src, part, box.topLeft(), s.cx, s.cy, s.qx, s.qy, s.B, none);
            EXPECT_EQ(part, full.copy(box));
        } else {
            EXPECT_EQ(full, src);
        }
        QImage band = src.copy(QRect(0, 20, 80, 7));
        ApplySmear(src, band, QPoint(0, 20), s.cx, s.cy, s.qx, s.qy, s.B, none);
        EXPECT_EQ(band, full.copy(QRect(0, 20, 80, 7)));
    }
}

// Same checks as for the smear, with the visits taken straight from detail::VisitSoftPush. An
// empty visit list must go with an empty box, and an empty box with an empty list.
TEST(SoftPushRegions, MatchTheFullPictureAndStayInTheirBounds)
{
    const QImage src = NoisePicture(80, 60, 82);
    for (const Stroke& s : kStrokes) {
        if (s.w != 80)
            continue;
        SCOPED_TRACE(::testing::Message() << "from (" << s.cx << ", " << s.cy << ") to (" << s.qx << ", " << s.qy
                                          << ") r " << s.B);
        QImage full = src.copy();
        WarpProgress none;
        ApplySoftPush(src, full, QPoint(0, 0), s.cx, s.cy, s.qx, s.qy, s.B, none);
        const QRect box = SoftPushBounds(s.cx, s.cy, s.qx, s.qy, s.B, src.size());
        VisitList list;
        detail::VisitSoftPush(src.size(), s.cx, s.cy, s.qx, s.qy, s.B, none, list);
        for (const WarpVisit& v : list.visits)
            ASSERT_TRUE(box.contains(v.x, v.y));
        EXPECT_EQ(list.visits.empty(), box.isEmpty());
        if (!box.isEmpty()) {
            QImage part = src.copy(box);
            ApplySoftPush(src, part, box.topLeft(), s.cx, s.cy, s.qx, s.qy, s.B, none);
            EXPECT_EQ(part, full.copy(box));
        } else {
            EXPECT_EQ(full, src);
        }
    }
}

// QImage copies share pixel data until written, so warping into a shared copy must leave src as it
// was, which is checked against a fresh picture from the same seed. Passing one image as both
// source and destination must still give the reference result.
TEST(WarpInputs, SharedAndSameDestinationReadTheUntouchedSource)
{
    const QImage src = NoisePicture(61, 47, 80);
    QImage expected = src.copy();
    WarpProgress none;
    ApplyWarp(WarpKind::TwistRight, src, expected, QPoint(0, 0), 30, 23, 20, 5, none);

    QImage shared = src;  // shares pixels until written
    ApplyWarp(WarpKind::TwistRight, src, shared, QPoint(0, 0), 30, 23, 20, 5, none);
    EXPECT_EQ(shared, expected);
    EXPECT_TRUE(SamePixels(src, NoisePicture(61, 47, 80)));

    QImage same = src.copy();
    ApplyWarp(WarpKind::TwistRight, same, same, QPoint(0, 0), 30, 23, 20, 5, none);
    EXPECT_EQ(same, expected);
}

// Each bad call must throw std::invalid_argument. The cases are a negative radius, depth or brush,
// a radius above kMaxWarpRadius, a coordinate beyond kMaxWarpCoordinate, a null source, and a
// same-sized Format_RGB32 image as source or destination. The last check shows none of them wrote
// to dst.
TEST(WarpInputs, BadArgumentsThrowAndChangeNothing)
{
    const QImage src = NoisePicture(20, 20, 81);
    QImage dst = src.copy();
    WarpProgress none;
    const QPoint o(0, 0);
    EXPECT_THROW(ApplyWarp(WarpKind::SphericalExpand, src, dst, o, 5, 5, -1, 3, none), std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::SphericalExpand, src, dst, o, 5, 5, 10, -3, none), std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::SphericalExpand, src, dst, o, 5, 5, kMaxWarpRadius + 1, 3, none),
                 std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::VerticalShrink, src, dst, o, kMaxWarpCoordinate + 1, 5, 10, 3, none),
                 std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::VerticalShrink, QImage(), dst, o, 5, 5, 10, 3, none), std::invalid_argument);
    QImage other(20, 20, QImage::Format_RGB32);
    other.fill(0);
    EXPECT_THROW(ApplyWarp(WarpKind::HorizontalExpand, other, dst, o, 5, 5, 10, 3, none), std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::HorizontalExpand, src, other, o, 5, 5, 10, 3, none), std::invalid_argument);
    EXPECT_THROW(ApplySmear(src, dst, o, 5, 5, 9, 9, -2, none), std::invalid_argument);
    EXPECT_THROW(ApplySmear(src, dst, o, 5, 5, kMaxWarpCoordinate + 1, 9, 20, none), std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::SoftExpand, src, dst, o, 5, 5, 10, -1, none), std::invalid_argument);
    EXPECT_THROW(ApplyWarp(WarpKind::SoftShrink, src, dst, o, 5, -kMaxWarpCoordinate - 1, 10, 3, none),
                 std::invalid_argument);
    EXPECT_THROW(ApplySoftPush(src, dst, o, 5, 5, 9, 9, -1, none), std::invalid_argument);
    EXPECT_THROW(ApplySoftPush(src, dst, o, 5, 5, 9, kMaxWarpCoordinate + 1, 10, none), std::invalid_argument);
    EXPECT_THROW(ApplySoftPush(src, other, o, 5, 5, 9, 9, 10, none), std::invalid_argument);
    EXPECT_THROW(SoftPushBounds(5, 5, 9, 9, kMaxWarpRadius + 1, src.size()), std::invalid_argument);
    EXPECT_TRUE(SamePixels(src, dst));

    QImage empty;  // a null destination has nothing to write
    // Warping into a null destination returns 0 and leaves it null.
    EXPECT_EQ(ApplyWarp(WarpKind::SphericalShrink, src, empty, QPoint(0, 0), 5, 5, 10, 3, none), 0);
    EXPECT_TRUE(empty.isNull());
}

}  // namespace
