// The warp engine: the sub-pixel sampler, the ten click warps, the smear brush and the soft push
// as pure functions from a source picture to a destination. All positions and sizes are in picture
// pixels.
//
// Every warp reads only `src` and writes only `dst`. The caller fills dst with the picture's
// pixels beforehand: a pixel the warp does not visit keeps what dst held. `dst` may cover just a
// part of the picture: the rectangle of dst.size() whose top-left corner is the picture point
// `dstOrigin`, so the picture pixel (x, y) lives in dst at (x - dstOrigin.x(), y - dstOrigin.y()).
// A write falling outside that rectangle or outside the picture (src's rectangle) is dropped.
// WarpBounds and SmearBounds give the smallest such rectangle that catches every write, so a
// warp on a huge picture costs what its disc costs:
//
//     QRect box = pf::WarpBounds(X, Y, r, picture.size());
//     QImage part = picture.copy(box);                 // pre-filled with the picture's pixels
//     pf::ApplyWarp(pf::WarpKind::SphericalExpand, picture, part, box.topLeft(), X, Y, r, d, progress);
//     // ... paint `part` back into the picture at box.topLeft()
//
// For the whole picture, dst = src.copy() and dstOrigin = (0, 0).
// src and dst must be 24-bit pictures (pf::PictureFormat); dst may be null (nothing to write).
// dst may even share its pixels with src (a plain QImage copy): dst detaches when first written,
// and the warp always reads the untouched source. Bad arguments throw std::invalid_argument and
// change nothing.
//
// A warp or smear writing more than about 64 K pixels shares its columns among the threads of
// picture/parallel.h (PULLFACE_THREADS); smaller ones stay on the calling thread. The pixels, the
// count written and the progress steps are the same on any number of threads.
#pragma once

#include "picture/picture.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

namespace pf {

// Radii, depths and brush radii above this, and coordinates farther than kMaxWarpCoordinate
// from the picture's origin, are refused (std::invalid_argument). Both lie far beyond any
// picture the editor opens.
constexpr int kMaxWarpRadius = 1 << 20;
constexpr int kMaxWarpCoordinate = 1 << 26;

// The colour at the real position (x, y) of `source`, blended bilinearly from the four pixels
// around it, as TColor 0x00BBGGRR. x and y are clamped in place first, so on return they hold
// the position actually sampled:
//   rows:    0 <= y < H-1 keeps y; y >= H-1 becomes H-2; y < 0 becomes 0;
//   columns: x < 0 becomes 0; x > W-2 becomes W-2 (the last column never contributes).
// Each channel is Round(( p00*wy0 + p01*wy1 )*wx0 + ( p10*wy0 + p11*wy1 )*wx1) evaluated in
// 80-bit extended precision, halves to even. A picture one pixel wide (or high) uses its one
// column (row) twice, so a 1x1 picture always gives its pixel, and x (y) comes back as 0. A
// coordinate that is no number (NaN) counts as below the picture and comes back as 0.
// Throws std::invalid_argument for a null picture or one not in PictureFormat.
TColor SampleBilinear(double& x, double& y, const QImage& source);

// Progress of a warp. step() is called once for each finished column (or row) of the passes
// that count, an empty column included; columns are worked in groups (mirror images together,
// neighbours in blocks, and on large discs shared among the processor's cores), so their steps
// come in batches as groups finish, the same number in all. reset() puts the position straight
// back to 0 and is called only by the smear, at the end of each stroke class, after that class's
// steps. Both are only ever called on the thread that called ApplyWarp or ApplySmear. Setting
// the position to its maximum and then to 0 at the end of a click warp is the caller's job.
struct WarpProgress {
    virtual ~WarpProgress() = default;
    virtual void step() {}
    virtual void reset() {}
};

// The click warps.
enum class WarpKind {
    SphericalExpand,   // spherical expand: the disc's middle grows
    SphericalShrink,     // spherical shrink: the disc's middle shrinks
    TwistRight,     // twist right (clockwise)
    TwistLeft,     // twist left (counter-clockwise)
    VerticalExpand,    // vertical expand: the expand along columns only
    VerticalShrink,      // vertical shrink
    HorizontalExpand,  // horizontal expand: the expand along rows only
    HorizontalShrink,    // horizontal shrink
    SoftExpand,    // soft bulge: the expand's move fading to nothing, with no slope, at the rim
    SoftShrink,    // soft pinch: the same move inwards
};

// A click warp on the disc of radius r around the click point (X, Y). r, d: the dome's radius
// and depth in picture pixels; d = 0 changes nothing and steps no progress. Returns the number
// of destination pixels written (inside dst and the picture). Progress steps per call:
//   SphericalExpand, TwistRight, TwistLeft   4 (r - 1)
//   SphericalShrink, VerticalShrink, HorizontalShrink     2 (r - 1)
//   VerticalExpand, HorizontalExpand, SoftExpand, SoftShrink   2 r - 1
// (none when r <= 1, except 2 r - 1 = 1 for r = 1).
//
// The soft warps move every pixel strictly inside the disc (dx^2 + dy^2 < r^2 for its offset
// (dx, dy) from the click point) along its ray from the click point, and nothing else. Their
// radial move is p g(t), t = distance / r, g(t) = t (1 - t^2)^2 / G, G = 16 / (25 sqrt 5) the
// peak of t (1 - t^2)^2: none at the centre, the most, p = d r / (4 d + r) (about d for small
// depths, always below r / 4, so the picture never folds), at t = 1 / sqrt 5, and at the rim
// none and with no slope, so no ring shows where the disc meets the untouched picture. In
// doubles, in this order:
//   t2 = (dx dx + dy dy) / (r r);  f = (((1 - t2) (1 - t2)) p) / (G r);
//   SoftExpand: source (X + dx) - dx f, (Y + dy) - dy f;  SoftShrink: (X + dx) + dx f, (Y + dy) + dy f.
// A destination whose source has no real value (the sphere's surface does not reach above it,
// which only the rim of the vertical and horizontal expands can meet when d is close to r)
// keeps its pixel.
std::int64_t ApplyWarp(WarpKind kind, const QImage& src, QImage& dst, QPoint dstOrigin, int X, int Y, int r,
                       int d, WarpProgress& progress);

// The progress steps ApplyWarp makes in all for the radius r (with a depth above 0), as above.
int WarpSteps(WarpKind kind, int r);

// The rectangle of the picture (clipped to it, possibly empty) holding every pixel any click
// warp at (X, Y) with radius r can write: (X - r, Y - r) to (X + r, Y + r).
QRect WarpBounds(int X, int Y, int r, QSize picture);

// The smear brush: pushes the picture along the stroke from the press point to the release
// point, with a brush of radius brushRadius. The stroke's direction classes (up-left,
// down-right, up-right, down-left, left, right, down, up) are tested in that order, each against
// the release point as the classes before it left it (a class that applies moves it to its end
// point); every class that applies repaints its own disc from the untouched source over dst, so
// a steep diagonal that ends on the press point's column is finished by the vertical class.
// progress: one step per disc column, reset() after each class that applied. Releasing on the
// press point, or a brush radius of 0, changes nothing. Returns the number of destination pixels
// written (a pixel repainted by a later class counts again).
std::int64_t ApplySmear(const QImage& src, QImage& dst, QPoint dstOrigin, int pressX, int pressY, int releaseX,
                        int releaseY, int brushRadius, WarpProgress& progress);

// The rectangle of the picture (clipped, possibly empty) holding every pixel the smear with
// these arguments can write. Refuses what ApplySmear refuses (std::invalid_argument).
QRect SmearBounds(int pressX, int pressY, int releaseX, int releaseY, int brushRadius, QSize picture);

// The soft push: the content of the disc of radius r around the press point (X, Y) moves towards
// the release point (X2, Y2), fully at the press point and fading, with no slope, to nothing at
// the disc's rim. The move is v' = v r / (2 |v| + r) for the stroke v = (X2 - X, Y2 - Y): about
// v for short strokes, always shorter than r / 2, so the picture never folds. Each pixel P
// strictly inside the disc (offset (dx, dy), dx^2 + dy^2 < r^2) reads the source P - v' w, in
// doubles, in this order:
//   vx = X2 - X, vy = Y2 - Y;  s = 2 sqrt(vx vx + vy vy) + r;  v'x = (vx r) / s, v'y = (vy r) / s;
//   t2 = (dx dx + dy dy) / (r r);  w = (1 - t2) (1 - t2);  source (X + dx) - v'x w, (Y + dy) - v'y w.
// Releasing on the press point, or r = 0, changes nothing and steps no progress; else
// SoftPushSteps(r) steps, one per disc column. Returns the number of destination pixels written.
std::int64_t ApplySoftPush(const QImage& src, QImage& dst, QPoint dstOrigin, int X, int Y, int X2, int Y2, int r,
                           WarpProgress& progress);

// The progress steps of a soft push of radius r that moves something: 2 r - 1 (0 for r = 0).
int SoftPushSteps(int r);

// The rectangle of the picture (clipped, possibly empty) holding every pixel the soft push with
// these arguments can write; empty when it changes nothing. Refuses what ApplySoftPush refuses.
QRect SoftPushBounds(int X, int Y, int X2, int Y2, int r, QSize picture);

}  // namespace pf
