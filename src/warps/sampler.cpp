// SampleBilinear: the sampler for one position.
#include "warps/sampler.h"
#include "warps/warps.h"

#include <stdexcept>
#include <string>

namespace pf {

namespace detail {

// Checks the picture first, so Locate and the blend only ever see a 24-bit picture; x and y come
// back clamped.
TColor Sample(double& x, double& y, const QImage& source, Precision precision)
{
    if (source.isNull())
        throw std::invalid_argument("SampleBilinear: the source picture is empty");
    if (source.format() != PictureFormat)
        throw std::invalid_argument("SampleBilinear: the source picture is not a 24-bit picture");
    const SourceView view(source);
    const Cell c = Locate(view, x, y);
    x = c.x;
    y = c.y;
    uchar bgr[3];
    // With Precision::Extended every channel counts as a tie and is blended again in long double.
    BlendPortable(c, view.rowStep, view.colStep, bgr, precision);
    // The blend stores blue, green, red, hence the reversed order.
    return RGBColor(bgr[2], bgr[1], bgr[0]);
}

}  // namespace detail

TColor SampleBilinear(double& x, double& y, const QImage& source)
{
    // The same rounding as the warps: double, extended only at ties.
    return detail::Sample(x, y, source, detail::Precision::DoubleFirst);
}

}  // namespace pf
