// Looking inside the warps: which destination pixels a warp or the smear writes and from which
// source position, collected through the engine's visitor hook.
#pragma once

#include "warps/engine.h"
#include "warps/warps.h"

#include <QSize>
#include <vector>

namespace pf {

// One destination pixel a warp writes: its position and the source position its mapping gives,
// before the sampler's clamping. nearest: the pixel is read without blending, at
// (Round(sx), Round(sy)) clamped into the picture; otherwise through the sampler.
struct WarpVisit {
    int x = 0, y = 0;
    double sx = 0, sy = 0;
    bool nearest = false;
};

struct VisitList : detail::WarpVisitor {
    std::vector<WarpVisit> visits;
    void visit(int x, int y, double sx, double sy, bool nearest) override
    {
        visits.push_back(WarpVisit{x, y, sx, sy, nearest});
    }
};

// Every pixel of a picture of the given size that the warp writes, each with its source, in the
// engine's own order; progress is stepped as by the warp itself.
inline std::vector<WarpVisit> TraceWarp(WarpKind kind, QSize picture, int X, int Y, int r, int d,
                                        WarpProgress& progress)
{
    VisitList list;
    detail::VisitWarp(kind, picture, X, Y, r, d, progress, list);
    return std::move(list.visits);
}

inline std::vector<WarpVisit> TraceSmear(QSize picture, int pressX, int pressY, int releaseX, int releaseY,
                                         int brushRadius, WarpProgress& progress)
{
    VisitList list;
    detail::VisitSmear(picture, pressX, pressY, releaseX, releaseY, brushRadius, progress, list);
    return std::move(list.visits);
}

}  // namespace pf
