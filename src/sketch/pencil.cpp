// Pencil drawing: the edge map's grey levels reshaped on the lightness scale, bands of rows in
// parallel.

#include "picture/parallel.h"
#include "sketch/grey_level.h"
#include "sketch/sketch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace pf {

// The hue is worked out in sixths of the circle from whichever channel is largest, then scaled to
// 0..1 and finally to degrees.
void RgbToHsl(int R, int G, int B, int& H, int& S, int& L)
{
    const double r = R / 255.0;
    const double g = G / 255.0;
    const double b = B / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double m = (max + min) / 2;
    double s = 0;
    double hue = 0;
    // A grey (max == min) keeps s = 0 and hue = 0, so H and S come out 0; PencilGrey relies on
    // this.
    if (max != min) {
        // The saturation divisor depends on the lightness half: max + min below 0.5, 2 - max - min
        // from 0.5 up.
        s = m < 0.5 ? (max - min) / (max + min) : (max - min) / (2 - max - min);
        const double delta = max - min;
        if (r == max)
            hue = (g - b) / delta;
        else if (g == max)
            hue = (b - r) / delta + 2;
        else
            hue = (r - g) / delta + 4;
        // When red is largest and blue exceeds green the hue is negative and wraps by adding 1;
        // for (255, 0, 128) hue = -0.502 / 6 = -0.084, becomes 0.916, and H = Round(329.9) = 330.
        hue = hue / 6;
        if (hue < 0)
            hue = hue + 1;
    }
    H = Round(hue * 360);
    S = Round(s * 100);
    L = Round(m * 100);
}

void HslToRgb(int H, int S, int L, int& R, int& G, int& B)
{
    // All three outputs are zeroed first, so an out-of-range input returns black through the early
    // return.
    R = G = B = 0;
    if (H < 0 || H > 359 || S < 0 || S > 100 || L < 0 || L > 100)
        return;
    int c[3];
    // Each sextant ramps one channel by 4.25 per degree, so 60 degrees covers the full 0..255; at
    // H = 60 the green channel is exactly 255.
    if (H <= 60) {
        c[0] = 255; c[1] = Round(4.25 * H); c[2] = 0;
    } else if (H <= 120) {
        c[0] = Round(255 - 4.25 * (H - 60)); c[1] = 255; c[2] = 0;
    } else if (H <= 180) {
        c[0] = 0; c[1] = 255; c[2] = Round(4.25 * (H - 120));
    } else if (H <= 240) {
        c[0] = 0; c[1] = Round(255 - 4.25 * (H - 180)); c[2] = 255;
    } else if (H <= 300) {
        c[0] = Round(4.25 * (H - 240)); c[1] = 0; c[2] = 255;
    } else {
        c[0] = 255; c[1] = 0; c[2] = Round(255 - 4.25 * (H - 300));
    }
    // d is 0 at S = 100, leaving the pure hue, and 1 at S = 0, which sets every channel to exactly
    // 128.
    const double d = std::fabs((S - 100) / 100.0);
    for (int& x : c)
        x = Round(x - (x - 128) * d);
    // From 128 (a grey), L = 100 gives 128 + 127 = 255 and L = 0 gives 128 - 128 = 0.
    const double e = (L - 50) / 50.0;
    if (e > 0) {
        for (int& x : c)
            x = Round(x + e * (255 - x));
    } else if (e < 0) {
        for (int& x : c)
            x = Round(x + e * x);
    }
    R = c[0];
    G = c[1];
    B = c[2];
}

namespace {

void CheckContrast(int p, const char* what)
{
    if (p < 0 || p > 89)
        throw std::invalid_argument(std::string(what) + ": contrast " + std::to_string(p) +
                                    " is outside 0..89");
}

}  // namespace

int PencilLightness(int L0, int p)
{
    CheckContrast(p, "PencilLightness");
    // p is at most 89, so the tangent stays finite.
    const long double t = std::tan(p * std::numbers::pi_v<long double> / 180);
    int L1;
    // At p = 45, t is about 1 and L1 = Round(L0 - 50) + 50 = L0; at p = 60, t = 1.732 and L0 = 70
    // gives Round(8.66) + 50 = 59.
    if (p >= 45)
        L1 = Round(t * (L0 - p - 5)) + 50;
    else
        L1 = Round(t * (L0 - 55)) + (100 - p);
    // Large tangents push L1 far outside 0..100, hence the clamp.
    return std::clamp(L1, 0, 100);
}

int PencilGrey(int v, int p)
{
    CheckContrast(p, "PencilGrey");
    v = std::clamp(v, 0, 255);
    int H, S, L0;
    RgbToHsl(v, v, v, H, S, L0);
    int R, G, B;
    HslToRgb(H, S, PencilLightness(L0, p), R, G, B);
    return R;  // H = S = 0: all three channels are equal
}

QImage PencilDrawing(const QImage& edgeMap, int p)
{
    // The contrast is checked before the picture is converted, so a bad contrast throws without
    // doing that work.
    CheckContrast(p, "pencil");
    const QImage s = sketch_detail::CheckedPicture(edgeMap, "pencil");
    const int w = s.width();
    const int h = s.height();
    QImage d = sketch_detail::AllocatePicture(w, h);

    // The output depends only on the grey level: one table of the 256 greys, and one indexed by
    // the weighted sum 30 R + 59 G + 11 B whose entries at the halves are marked for the exact
    // extended grey.
    std::array<uint8_t, 256> byGrey{};
    for (int v = 0; v < 256; ++v)
        byGrey[size_t(v)] = uint8_t(PencilGrey(v, p));
    // 0x100 cannot be a byte value, so it serves as a marker telling the pixel loop to compute the
    // extended grey.
    constexpr uint16_t halfway = 0x100;
    // The weights add up to 100, so the largest sum is 100 x 255 = 25500.
    std::vector<uint16_t> bySum(25501);
    for (int n = 0; n <= 25500; ++n) {
        // n = 12345 gives q = 123 with rest 45, so byGrey[123]; 12351 gives byGrey[124]; 12350
        // lies on a half and is marked. The largest index reached is 255.
        const int q = n / 100, rest = n % 100;
        bySum[size_t(n)] = rest == 50 ? halfway : byGrey[size_t(q + (rest > 50 ? 1 : 0))];
    }
    const uint16_t* table = bySum.data();

    ForEachRow(s, d, [&](int, const uint8_t* src, uint8_t* out) {
        for (int x = 0; x < w; ++x, src += 3, out += 3) {
            // Bytes in each pixel are stored blue, green, red.
            const int b = src[0], g = src[1], r = src[2];
            unsigned o = table[sketch_detail::WeightedSum(r, g, b)];
            if (o == halfway)
                o = byGrey[size_t(sketch_detail::GreyLevelExtended(r, g, b))];
            out[0] = uint8_t(o);
            out[1] = uint8_t(o);
            out[2] = uint8_t(o);
        }
    });
    return d;
}

}  // namespace pf
