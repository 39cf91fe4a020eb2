// Pictures the unit tests share.
#pragma once

#include "picture/picture.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <random>

namespace pf {

// A picture of random bytes, the same for the same seed; with fewer levels, each byte one of
// `levels` values spread evenly over 0 .. 255 (2: black and white channels), so that equal
// values and ties are common.
inline QImage NoisePicture(int w, int h, unsigned seed, int levels = 256)
{
    QImage p = NewPicture(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        uchar* row = p.scanLine(y);
        for (int i = 0; i < 3 * w; ++i)
            row[i] = uchar(rng() % unsigned(levels) * unsigned(255 / (levels - 1)));
    }
    return p;
}

// A picture whose pixel (x, y) has the colour colour(x, y).
inline QImage Painted(int w, int h, const std::function<TColor(int, int)>& colour)
{
    QImage p = NewPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(p, x, y, colour(x, y));
    return p;
}

// The grey level of a colour as the sketch filters define it: the weighted sum in extended
// precision, rounded halves to even.
inline int ExtendedGrey(int r, int g, int b)
{
    return int(std::nearbyintl(0.3L * r + 0.59L * g + 0.11L * b));
}

}  // namespace pf
