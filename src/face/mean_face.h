// The mean face: the 68 landmarks of an average frontal face, in the usual order (jaw 0-16,
// brows 17-26, nose 27-35, eyes 36-47, mouth 48-67), in coordinates of the face's box (0 to 1
// across and down; the chin reaches a little below the box).
#pragma once

#include <QPointF>
#include <array>

namespace pf {

const std::array<QPointF, 68>& MeanFace();

}  // namespace pf
