#include "picture/picture.h"
#include "picture/zoom.h"
#include "test_pictures.h"
#include "picture/cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

using namespace pf;

namespace {

// The mean the resampler promises, computed the plain way: on the scale where a new pixel is
// (old width) long and an old one (new width) long, every old pixel the new one overlaps counts
// with its overlap width times its overlap height; the sum divided by the new pixel's area,
// rounded half to even.
QImage ReferenceMean(const QImage& src, int W, int H)
{
    const int64_t w = src.width(), h = src.height();
    const uint64_t area = uint64_t(w) * uint64_t(h);
    QImage out = NewPicture(W, H);
    for (int64_t l = 0; l < H; ++l) {
        const int64_t top = l * h, bottom = top + h;
        uchar* d = out.scanLine(int(l));
        for (int64_t i = 0; i < W; ++i) {
            const int64_t left = i * w, right = left + w;
            uint64_t sum[3] = {0, 0, 0};
            for (int64_t k = top / H; k * H < bottom; ++k) {
                const int64_t oy = std::min(bottom, (k + 1) * H) - std::max(top, k * H);
                const uchar* s = src.constScanLine(int(k));
                for (int64_t j = left / W; j * W < right; ++j) {
                    const int64_t ox = std::min(right, (j + 1) * W) - std::max(left, j * W);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += uint64_t(s[3 * j + c]) * uint64_t(ox) * uint64_t(oy);
                }
            }
            for (int c = 0; c < 3; ++c) {
                uint64_t q = sum[c] / area;
                const uint64_t r = sum[c] % area;
                if (2 * r > area || (2 * r == area && q % 2 == 1))
                    ++q;
                d[3 * i + c] = uchar(q);
            }
        }
    }
    return out;
}

QImage Row(std::initializer_list<int> greys)
{
    QImage p = NewPicture(int(greys.size()), 1);
    uchar* s = p.scanLine(0);
    for (int v : greys) {
        s[0] = s[1] = s[2] = uchar(v);
        s += 3;
    }
    return p;
}

std::string Greys(const QImage& p)
{
    std::string s;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            s += (s.empty() ? "" : " ") + std::to_string(p.constScanLine(y)[3 * x]);
    return s;
}

// Runs a test once with the fastest row loops the processor offers and once with the portable ones.
class Resample : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { detail::ForcePortableKernels(GetParam()); }
    void TearDown() override { detail::ForcePortableKernels(false); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Kernels, Resample, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "portable" : "fastest"; });

// Small cases worked out by hand: they pin down the reference as much as the resampler.
TEST_P(Resample, MeansOfSmallRowsRoundHalfToEven)
{
    const struct {
        QImage from;
        int W, H;
        const char* want;
    } cases[] = {
        {Row({1, 2}), 1, 1, "2"},             // 1.5
        {Row({2, 3}), 1, 1, "2"},             // 2.5
        {Row({254, 255}), 1, 1, "254"},       // 254.5
        {Row({0, 0, 1}), 1, 1, "0"},          // 1/3
        {Row({0, 1, 1}), 1, 1, "1"},          // 2/3
        {Row({10, 20, 30}), 2, 1, "13 27"},   // (2 10 + 20) / 3, (20 + 2 30) / 3
        {Row({0, 255}), 3, 1, "0 128 255"},   // the middle one half over each: 127.5
        {Row({0, 255}), 4, 1, "0 0 255 255"},
        {Row({9, 200, 45, 77, 3}), 5, 2, "9 200 45 77 3 9 200 45 77 3"},
    };
    for (const auto& c : cases) {
        const QImage got = ZoomInOut(c.from, c.W, c.H);
        EXPECT_EQ(Greys(got), c.want) << Greys(c.from) << " -> " << c.W << " x " << c.H;
        EXPECT_EQ(Greys(ReferenceMean(c.from, c.W, c.H)), c.want) << Greys(c.from);
    }
}

// Bit for bit the exact mean on random pictures, reducing, enlarging and mixed, from 1/32767 to
// 32767 times, including sizes whose common scale needs 64-bit sums (with bright pictures, whose
// sums really outgrow 32 bits).
TEST_P(Resample, EqualsTheExactMeanAtEveryFactor)
{
    const struct {
        int w, h, W, H;
        bool bright = false;
    } cases[] = {
        {300, 200, 150, 100},   // half
        {300, 200, 600, 400},   // double
        {61, 47, 70, 54},       // slightly up, sizes with no common divisor
        {70, 54, 61, 47},       // slightly down
        {97, 89, 13, 7},        // strongly down by uneven factors
        {97, 89, 5, 300},       // narrower and taller
        {6, 4, 97, 89},         // far up by uneven factors
        {6000, 2, 1, 1},        // the old failure: from about 140 times down
        {300, 3, 2, 1},         // 150 times
        {32767, 1, 1, 1},       // 1/32767
        {1, 32767, 1, 1},
        {1, 1, 32767, 1},       // 32767 times
        {1, 1, 1, 32767},
        {2, 3, 32767, 1},
        {32767, 1, 1, 300},     // 32767 times narrower, 300 times taller
        {1, 32767, 300, 1},
        {32766, 3, 32767, 2},   // a new pixel's area 98298 on the common scale
        {32767, 300, 2, 299},          // area 9.8 million: a multiplier near 2^32
        {32767, 521, 3, 520, true},    // area 17 million: 64-bit sums
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        QImage src = NoisePicture(c.w, c.h, seed++);
        for (int y = 0; c.bright && y < c.h; ++y) {
            uchar* row = src.scanLine(y);
            for (int i = 0; i < 3 * c.w; ++i)
                row[i] |= 0xFC;   // 252 to 255
        }
        const QImage got = ZoomInOut(src, c.W, c.H);
        ASSERT_EQ(got.size(), QSize(c.W, c.H));
        ASSERT_EQ(got.format(), PictureFormat);
        EXPECT_TRUE(got == ReferenceMean(src, c.W, c.H))
            << c.w << " x " << c.h << " -> " << c.W << " x " << c.H;
    }
}

TEST(ResampleFlat, ColourStaysAtEverySize)
{
    const QSize sizes[] = {{1, 1}, {2, 1}, {20, 13}, {301, 199}, {6000, 2}, {3, 4000}, {1111, 777}};
    QImage flat = NewPicture(300, 200);
    flat.fill(QColor(180, 158, 153));
    for (QSize s : sizes) {
        const QImage got = ZoomInOut(flat, s.width(), s.height());
        QImage want = NewPicture(s.width(), s.height());
        want.fill(QColor(180, 158, 153));
        EXPECT_TRUE(got == want) << s.width() << " x " << s.height();
    }
}

TEST(ResampleArguments, TakesOtherFormatsAndRefusesBadSizes)
{
    const QImage src = NoisePicture(40, 30, 7);
    EXPECT_TRUE(ZoomInOut(src.convertToFormat(QImage::Format_RGB32), 17, 11) == ReferenceMean(src, 17, 11));
    for (QSize s : {QSize(0, 10), QSize(10, 0), QSize(-1, 5), QSize(32768, 1), QSize(20000, 20000)})
        EXPECT_THROW(ZoomInOut(src, s.width(), s.height()), std::invalid_argument) << s.width() << " x " << s.height();
    EXPECT_THROW(ZoomInOut(QImage(), 10, 10), std::invalid_argument);
}

// Pictures so long or so tall that one new pixel's sums outgrow 32 bits when they are (nearly)
// white: the editor's own pictures stay within 32767 pixels a side, but the resampler takes any.
TEST_P(Resample, SidesBeyondThePictureLimits)
{
    constexpr int kLong = 16843011;   // 255 times this is past 2^32
    for (QSize size : {QSize(kLong, 1), QSize(1, kLong)}) {
        QImage src = NewPicture(size.width(), size.height());
        if (src.isNull())
            GTEST_SKIP() << "no memory for a picture of " << size.width() << " x " << size.height();
        std::memset(src.bits(), 255, size_t(src.sizeInBytes()));   // (QImage::fill stops short here)
        for (int i = 0; i < 30; ++i) {
            const int at = 7 + i * (kLong / 30);
            src.scanLine(size.height() == 1 ? 0 : at)[size.height() == 1 ? at : 1] = 254;
        }
        for (QSize to : {QSize(1, 1), QSize(2, 2)})
            EXPECT_TRUE(ZoomInOut(src, to.width(), to.height()) == ReferenceMean(src, to.width(), to.height()))
                << size.width() << " x " << size.height() << " -> " << to.width() << " x " << to.height();
    }
}

// Whole pictures: the mean colour survives any resize, and the picture has the size asked for.
TEST(ResampleWhole, KeepsTheMeanColourAndTheSize)
{
    auto mean = [](const QImage& img) {
        double sum = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                sum += GetRValue(GetPixel(img, x, y));
        return sum / (img.width() * img.height());
    };
    QImage flat = NewPicture(101, 77);
    flat.fill(QColor(90, 140, 200));
    QImage stripes = NewPicture(100, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            SetPixel(stripes, x, y, (x / 2) % 2 ? clWhite : clBlack);
    for (QSize to : {QSize(50, 40), QSize(200, 160), QSize(37, 91)}) {
        QImage f = ZoomInOut(flat, to.width(), to.height());
        EXPECT_EQ(f.size(), to);
        EXPECT_EQ(f.format(), PictureFormat);
        EXPECT_EQ(GetPixel(f, to.width() / 2, to.height() / 2), RGBColor(90, 140, 200));
        EXPECT_NEAR(mean(ZoomInOut(stripes, to.width(), to.height())), mean(stripes), 6.0) << to.width();
    }
    EXPECT_THROW(ZoomInOut(flat, 0, 10), std::invalid_argument);
}
