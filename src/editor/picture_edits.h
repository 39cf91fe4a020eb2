// The editor's way of applying a warp or a stroke to the picture: the tool reads the untouched
// picture and writes a copy of just the square it can change; that square is then copied into
// the picture. The cost follows the tool's disc, not the picture's size.
#pragma once

#include "warps/warps.h"

#include <QImage>
#include <QRect>
#include <functional>

namespace pf {

// Applies the click warp in place; `beforeCommit` (when set) runs after the warp has finished
// and before the picture takes its result. Returns the rectangle of the picture written.
QRect WarpInPlace(QImage& picture, WarpKind kind, int X, int Y, int r, int d, WarpProgress& progress,
                  const std::function<void()>& beforeCommit = {});

// Applies a tool that writes only inside `box` (a rectangle of the picture, possibly empty): work
// reads the untouched picture and writes `part`, the box's copy of it (null when the box is
// empty); `beforeCommit` then runs, and the picture takes the part. Returns the box.
QRect EditPartInPlace(QImage& picture, const QRect& box,
                      const std::function<void(const QImage& picture, QImage& part)>& work,
                      const std::function<void()>& beforeCommit = {});

// Copies `part` into the picture with its top-left corner at `origin`.
void PastePart(QImage& picture, const QImage& part, QPoint origin);

}  // namespace pf
