/*
 * Tests the bilinear sampler against fixed tables, hand-worked blends and a reference.
 * SampleBilinear takes the position by reference, clamps it into the picture and returns the
 * blended colour rounded half to even. detail::Sample with Precision::Extended is the reference
 * that SampleBilinear and the run forms must match bit for bit. The run forms read through a
 * detail::SourceView and write a strided run of three-byte pixels, returning how many they wrote.
 * Every test builds its own pictures, so the tests share no state.
 */
#include "case_names.h"
#include "picture/picture.h"
#include "test_pictures.h"
#include "warps/sampler.h"
#include "warps/warps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>
#include <stdexcept>

using namespace pf;

namespace {

// A picture whose every pixel tells its position: red = x, green = y, blue = 100.
QImage CoordinatePicture(int w, int h)
{
    // Blue stays at 100 so a sample's blue must come back unchanged at any position, since a blend
    // of equal values is that value.
    QImage p = NewPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(p, x, y, RGBColor(x, y, 100));
    return p;
}

struct SampleCase {
    // Becomes the test's name through NameBy, so each entry needs a distinct description.
    const char* what;
    double x, y;            // position asked for
    double wantX, wantY;    // position after clamping
    int wantR, wantG;       // colour expected on the coordinate picture (10 x 8)
};

// The coordinate picture is 10 x 8: blending it gives the sampled position back (rounded).
class SamplerPositions : public ::testing::TestWithParam<SampleCase> {};

// The table expects x to be clamped to at most W-2 even at W-1.5, while y keeps a fraction up to
// H-1.25. So y = 6.75 blends rows 6 and 7 as 6 times 0.25 plus 7 times 0.75, which is 6.75 and
// rounds to 7.
TEST_P(SamplerPositions, ClampsAndReadsTheRightPixels)
{
    const SampleCase& c = GetParam();
    const QImage pic = CoordinatePicture(10, 8);
    // Copies are passed because SampleBilinear writes the clamped position back, which the next
    // checks read.
    double x = c.x, y = c.y;
    const TColor got = SampleBilinear(x, y, pic);
    EXPECT_DOUBLE_EQ(x, c.wantX);
    EXPECT_DOUBLE_EQ(y, c.wantY);
    EXPECT_EQ(GetRValue(got), c.wantR);
    EXPECT_EQ(GetGValue(got), c.wantG);
    EXPECT_EQ(GetBValue(got), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SamplerPositions,
    ::testing::Values(
        SampleCase{"integer position is that pixel", 7.0, 4.0, 7.0, 4.0, 7, 4},
        SampleCase{"last row y = H-1 gives row H-2", 3.0, 7.0, 3.0, 6.0, 3, 6},
        SampleCase{"y = H-1.5 blends rows H-2 and H-1 (6.5 to even 6)", 3.0, 6.5, 3.0, 6.5, 3, 6},
        SampleCase{"y = H-1.25 blends towards the last row", 3.0, 6.75, 3.0, 6.75, 3, 7},
        SampleCase{"x = W-1 is pulled back to W-2", 9.0, 2.0, 8.0, 2.0, 8, 2},
        SampleCase{"x = W-1.5 is pulled back to W-2", 8.5, 2.0, 8.0, 2.0, 8, 2},
        SampleCase{"negative x and y give pixel (0, 0)", -3.2, -0.1, 0.0, 0.0, 0, 0},
        SampleCase{"y far below comes back as H-2", 4.0, 18.0, 4.0, 6.0, 4, 6},
        SampleCase{"x far right comes back as W-2", 1e9, 1.0, 8.0, 1.0, 8, 1},
        SampleCase{"infinite x comes back as W-2", HUGE_VAL, 1.0, 8.0, 1.0, 8, 1},
        SampleCase{"-infinite y comes back as 0", 1.0, -HUGE_VAL, 1.0, 0.0, 1, 0}),
    pf::test::NameBy<&SampleCase::what>());

struct TieCase {
    int left, right;  // red of pixels (2, 3) and (3, 3)
    double x;         // sampled at (x, 3.0)
    int want;
};

class SamplerTies : public ::testing::TestWithParam<TieCase> {};

// Each case sets only the two pixels at x0 and x0 + 1 on row 3. With y exactly 3.0, row 4 gets
// weight zero, so only the pair decides the result.
TEST_P(SamplerTies, RoundsHalvesToEvenInExtendedPrecision)
{
    const TieCase& c = GetParam();
    QImage pic = NewPicture(6, 6);
    // Truncation equals floor here because every x in the table is non-negative.
    const int x0 = int(c.x);
    SetPixel(pic, x0, 3, RGBColor(c.left, c.left, c.left));
    SetPixel(pic, x0 + 1, 3, RGBColor(c.right, c.right, c.right));
    double x = c.x, y = 3.0;
    const TColor got = SampleBilinear(x, y, pic);
    EXPECT_EQ(GetRValue(got), c.want);
    EXPECT_EQ(GetGValue(got), c.want);
    EXPECT_EQ(GetBValue(got), c.want);
}

// The case 0 to 5 at 0.1 would round to exactly 0.5 in double arithmetic and then to the even 0.
// The expected 1 shows the blend keeps the extended product just above a half.
INSTANTIATE_TEST_SUITE_P(Table, SamplerTies,
                         ::testing::Values(TieCase{10, 13, 2.5, 12},   // 11.5 goes to 12
                                           TieCase{10, 11, 2.5, 10},   // 10.5 goes to 10
                                           TieCase{0, 5, 0.1, 1},      // 0.5000000000000000277 in extended
                                           TieCase{255, 0, 0.5, 128},  // 127.5 goes to 128
                                           TieCase{0, 255, 0.5, 128}),
                         [](const auto& info) {
                             const TieCase& c = info.param;
                             // std::to_string prints the position with six decimals, so 2.5
                             // appears as 2.500000 in the name. The index goes along with it.
                             return pf::test::CaseName(std::to_string(c.left) + " to " + std::to_string(c.right) +
                                                           " at " + std::to_string(c.x),
                                                       info.index);
                         });

TEST(Sampler, BlendsBothRowsAndColumns)
{
    // Corners 0, 100 (top), 200, 40 (bottom): at (0.25, 0.5) the columns give 100 and 70,
    // the row blend 92.5, which goes to the even 92.
    QImage pic = NewPicture(3, 3);
    SetPixel(pic, 0, 0, RGBColor(0, 0, 0));
    SetPixel(pic, 1, 0, RGBColor(100, 0, 0));
    SetPixel(pic, 0, 1, RGBColor(200, 0, 0));
    SetPixel(pic, 1, 1, RGBColor(40, 0, 0));
    double x = 0.25, y = 0.5;
    EXPECT_EQ(GetRValue(SampleBilinear(x, y, pic)), 92);
}

TEST(Sampler, AgreesWithTheExtendedBlendEverywhere)
{
    // Random positions, and positions on quarter and eighth steps where ties are common.
    const QImage pic = NoisePicture(37, 23, 7);
    // Fixed seeds keep the 200000 positions the same on every run, so a failure repeats.
    std::mt19937 rng(11);
    // The ranges reach three pixels past every edge, so clamping on all four sides is exercised.
    std::uniform_real_distribution<double> ux(-3, 40), uy(-3, 26);
    std::uniform_int_distribution<int> steps(-16, 320);
    int ties = 0;
    for (int i = 0; i < 200000; ++i) {
        double x, y;
        if (i % 2) {
            x = ux(rng);
            y = uy(rng);
        } else {
            // Even iterations use eighth steps for x from -2 to 40 and sixteenth steps for y from
            // -1 to 20. Many of these land exactly on halves.
            x = steps(rng) / 8.0;
            y = steps(rng) / 16.0;
        }
        double x1 = x, y1 = y, x2 = x, y2 = y;
        const TColor fast = SampleBilinear(x1, y1, pic);
        const TColor exact = detail::Sample(x2, y2, pic, detail::Precision::Extended);
        ASSERT_EQ(fast, exact) << "at " << x << ", " << y;
        // Both forms must write back the same clamped position, not only the same colour.
        ASSERT_EQ(x1, x2);
        ASSERT_EQ(y1, y2);
        // Clamped x is never negative, so int() gives its floor. This counts samples whose
        // horizontal weight is exactly one half.
        ties += (x1 - int(x1) == 0.5);
    }
    // Guards against the position mix drifting so that the tie path is hardly reached.
    EXPECT_GT(ties, 1000);
}

// The sampler's run forms (portable and, where the processor has it, AVX2) write exactly what
// SampleBilinear gives for each position, along columns and rows, skip positions that are no
// number, and write nothing else.
TEST(Sampler, RunFormsMatchTheSinglePixelSampler)
{
    std::mt19937 rng(21);
    // Sides of 1 and 2 pixels are included to check clamping when there is no second row or
    // column.
    for (const QSize size : {QSize(37, 23), QSize(64, 16), QSize(2, 2), QSize(1, 5), QSize(6, 1), QSize(1, 1)}) {
        const QImage src = NoisePicture(size.width(), size.height(), unsigned(size.width() * 100 + size.height()));
        const detail::SourceView view(src);
        std::uniform_real_distribution<double> ux(-2, size.width() + 2), uy(-2, size.height() + 2);
        std::uniform_int_distribution<int> pick(0, 9);
        const int n = 41;
        std::vector<double> xs(n), ys(n);
        for (int round = 0; round < 200; ++round) {
            for (int j = 0; j < n; ++j) {
                const int p = pick(rng);
                // About a tenth of x values are NaN, three tenths lie on quarter steps and the
                // rest are random. For y, slot 1 is NaN and slot 2 a whole number, so x and y are
                // never both NaN.
                xs[size_t(j)] = p == 0 ? std::nan("") : p < 4 ? std::floor(ux(rng) * 4) / 4 : ux(rng);
                ys[size_t(j)] = p == 1 ? std::nan("") : p == 2 ? std::floor(uy(rng)) : uy(rng);
            }
            const bool alongRow = round % 2;
            // The run starts at pixel (1, 1) inside a one-pixel white border, so any stray write
            // shows up as a non-white pixel.
            QImage canvas = NewPicture(alongRow ? n + 2 : 3, alongRow ? 3 : n + 2);
            canvas.fill(Qt::white);
            QImage portable = canvas.copy(), fastest = canvas.copy();
            // Along a row the next pixel is 3 bytes on. Down a column it is a whole scan line on.
            const qsizetype stride = alongRow ? 3 : canvas.bytesPerLine();
            // Skipping one scan line plus 3 bytes lands on pixel (1, 1).
            uchar* at1 = portable.bits() + portable.bytesPerLine() + 3;
            uchar* at2 = fastest.bits() + fastest.bytesPerLine() + 3;
            const auto w1 = detail::SampleRunPortable(view, xs.data(), ys.data(), n, at1, stride);
            const auto w2 = detail::SampleRunAvx2(view, xs.data(), ys.data(), n, at2, stride);
            int expectedWritten = 0;
            for (int j = 0; j < n; ++j) {
                const int x = alongRow ? 1 + j : 1, y = alongRow ? 1 : 1 + j;
                // NaN positions must leave the canvas white and are not counted in the return
                // value.
                TColor want = clWhite;
                if (!std::isnan(xs[size_t(j)]) && !std::isnan(ys[size_t(j)])) {
                    double sx = xs[size_t(j)], sy = ys[size_t(j)];
                    want = SampleBilinear(sx, sy, src);
                    ++expectedWritten;
                }
                ASSERT_EQ(GetPixel(portable, x, y), want) << j;
                ASSERT_EQ(GetPixel(fastest, x, y), want) << j;
            }
            EXPECT_EQ(w1, expectedWritten);
            EXPECT_EQ(w2, expectedWritten);
            // Nothing outside the run was touched.
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    if ((alongRow ? y != 1 || x == 0 || x > n : x != 1 || y == 0 || y > n)) {
                        ASSERT_EQ(GetPixel(portable, x, y), clWhite);
                        ASSERT_EQ(GetPixel(fastest, x, y), clWhite);
                    }
        }
    }
}

// Positions whose blend lies a hair's breadth from a half, above and below it and exactly on it:
// the run forms, which blend eight pixels at once in single precision first, round them as the
// extended blend does.
TEST(Sampler, RunFormsRoundNearHalvesAsTheExtendedBlend)
{
    QImage src = NewPicture(4, 3);
    // Indexed [x][y]. Green and blue take shifted entries, so each channel crosses different value
    // pairs at the same position.
    const int values[4][3] = {{0, 255, 17}, {101, 3, 250}, {254, 90, 1}, {7, 200, 128}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixel(src, x, y, RGBColor(values[x][y], values[(x + 1) % 4][y], values[(x + 2) % 4][(y + 1) % 3]));
    const detail::SourceView view(src);
    std::vector<double> xs, ys;
    for (int x0 = 0; x0 < 2; ++x0)
        for (int y0 = 0; y0 < 2; ++y0)
            for (int k = 0; k < 255; k += 3)
                for (const double hair : {0.0, 1e-3, -1e-3, 1e-4, -1e-4, 3e-5, -3e-5, 1e-6, -1e-6, 1e-9, -1e-9}) {
                    // Along the pair's upper row the red channel goes from a to b: a position
                    // putting it at k + 0.5 + hair, then the same on a column and inside.
                    const int a = values[x0][y0], b = values[x0 + 1][y0];
                    if (a == b)
                        continue;
                    // Solves a + f (b - a) = k + 0.5 + hair. For a = 0, b = 255, k = 0 and hair =
                    // 0, f is 0.5 / 255 and red along the row is 0.5.
                    const double f = (k + 0.5 + hair - a) / (b - a);
                    // Keeps f strictly between the pair, so each position still blends two pixels
                    // and stays below the clamp limits.
                    if (f <= 0 || f >= 1)
                        continue;
                    xs.insert(xs.end(), {x0 + f, double(x0), x0 + f});
                    ys.insert(ys.end(), {double(y0), y0 + f, y0 + f / 3});
                }
    const int n = int(xs.size());
    // Confirms the loops produced enough positions near a half to make the comparison meaningful.
    ASSERT_GT(n, 500);
    QImage canvas = NewPicture(n, 1);
    canvas.fill(Qt::white);
    // No position is NaN, so every one of the n pixels must be written.
    EXPECT_EQ(detail::SampleRunAvx2(view, xs.data(), ys.data(), n, canvas.bits(), 3), n);
    for (int j = 0; j < n; ++j) {
        double x = xs[size_t(j)], y = ys[size_t(j)];
        ASSERT_EQ(GetPixel(canvas, j, 0), detail::Sample(x, y, src, detail::Precision::Extended))
            << "at " << xs[size_t(j)] << ", " << ys[size_t(j)];
    }
}

TEST(Sampler, TinyPicturesGiveTheirOnePixelOrLine)
{
    QImage one = NewPicture(1, 1);
    SetPixel(one, 0, 0, RGBColor(1, 2, 3));
    // On a 1 x 1 picture every position, negative or past the edge, clamps to (0, 0).
    for (double v : {-5.0, 0.0, 0.4, 3.0}) {
        double x = v, y = v;
        EXPECT_EQ(SampleBilinear(x, y, one), RGBColor(1, 2, 3));
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 0.0);
    }
    // One column: rows still blend; one row: columns still blend.
    QImage column = NewPicture(1, 3);
    SetPixel(column, 0, 0, RGBColor(10, 0, 0));
    SetPixel(column, 0, 1, RGBColor(20, 0, 0));
    // x = 7 clamps to 0. y = 0.25 gives 10 times 0.75 plus 20 times 0.25.
    double x = 7, y = 0.25;
    EXPECT_EQ(GetRValue(SampleBilinear(x, y, column)), 12);  // 12.5 goes to 12
    EXPECT_EQ(x, 0.0);
    QImage row = NewPicture(3, 1);
    SetPixel(row, 0, 0, RGBColor(0, 50, 0));
    SetPixel(row, 1, 0, RGBColor(0, 30, 0));
    x = 0.5;
    y = 2;
    // x = 0.5 gives 50 times 0.5 plus 30 times 0.5, which is exactly 40. y = 2 clamps to 0.
    EXPECT_EQ(GetGValue(SampleBilinear(x, y, row)), 40);
    EXPECT_EQ(y, 0.0);
}

TEST(Sampler, RefusesPicturesItCannotRead)
{
    double x = 0, y = 0;
    EXPECT_THROW(SampleBilinear(x, y, QImage()), std::invalid_argument);
    // A valid picture in a format other than NewPicture's is refused just as a null one is.
    QImage other(4, 4, QImage::Format_RGB32);
    other.fill(0);
    EXPECT_THROW(SampleBilinear(x, y, other), std::invalid_argument);
}

}  // namespace
