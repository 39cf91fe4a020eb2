// The soft push: the disc around the press point carried towards the release point, the move
// fading without a crease to nothing at the rim (the mapping is in soft.h).
#include "warps/soft.h"

#include <stdexcept>
#include <string>

namespace pf {

namespace {

void CheckSoftPushArguments(int X, int Y, int X2, int Y2, int r)
{
    detail::CheckWarpArguments("SoftPush", X, Y, r, 0);
    if (X2 < -kMaxWarpCoordinate || X2 > kMaxWarpCoordinate || Y2 < -kMaxWarpCoordinate || Y2 > kMaxWarpCoordinate)
        throw std::invalid_argument("SoftPush: release point (" + std::to_string(X2) + ", " + std::to_string(Y2)
                                    + ") out of range");
}

bool MovesNothing(int X, int Y, int X2, int Y2, int r) { return r == 0 || (X == X2 && Y == Y2); }

template <class Sink>
void RunSoftPush(Sink& sink, int X, int Y, int X2, int Y2, int r)
{
    if (MovesNothing(X, Y, X2, Y2, r))
        return;
    const detail::Frame f(X, Y, r, 1);
    detail::RunWarp(sink, f, detail::SoftPushMapping(f, X2, Y2));
}

}  // namespace

std::int64_t ApplySoftPush(const QImage& src, QImage& dst, QPoint dstOrigin, int X, int Y, int X2, int Y2, int r,
                           WarpProgress& progress)
{
    CheckSoftPushArguments(X, Y, X2, Y2, r);
    detail::CheckPictures("SoftPush", src, dst);
    detail::ColourSink sink(src, dst, dstOrigin, progress);
    RunSoftPush(sink, X, Y, X2, Y2, r);
    return sink.written();
}

std::int64_t detail::VisitSoftPush(QSize picture, int X, int Y, int X2, int Y2, int r, WarpProgress& progress,
                                   WarpVisitor& visitor)
{
    CheckSoftPushArguments(X, Y, X2, Y2, r);
    detail::VisitSink sink(picture, progress, visitor);
    RunSoftPush(sink, X, Y, X2, Y2, r);
    return sink.written();
}

int SoftPushSteps(int r) { return r < 1 ? 0 : 2 * r - 1; }

QRect SoftPushBounds(int X, int Y, int X2, int Y2, int r, QSize picture)
{
    CheckSoftPushArguments(X, Y, X2, Y2, r);
    if (MovesNothing(X, Y, X2, Y2, r))
        return QRect();
    return WarpBounds(X, Y, r - 1, picture);   // only pixels strictly inside the disc move
}

}  // namespace pf
