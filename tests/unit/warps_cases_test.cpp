// The worked examples of the warps and the smear: source positions, visited rows, progress,
// what stays put. Sources are checked through the engine's trace (the position each mapping
// computes) and through a picture whose colours name their own coordinates (what was read).
#include "case_names.h"
#include "picture/picture.h"
#include "test_pictures.h"
#include "warp_trace.h"
#include "warps/warps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace pf;

namespace {

// red = x, green = y (low bytes), blue = the high nibbles of both.
TColor Code(int x, int y) { return RGBColor(x & 0xFF, y & 0xFF, (x >> 8) | ((y >> 8) << 4)); }

QImage CoordinatePicture(int w, int h)
{
    QImage p = NewPicture(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            SetPixel(p, x, y, Code(x, y));
    return p;
}

struct Recorder : WarpProgress {
    std::string events;  // 's' per step, 'r' per reset
    int steps() const { return int(std::count(events.begin(), events.end(), 's')); }
    int resets() const { return int(std::count(events.begin(), events.end(), 'r')); }
    void step() override { events += 's'; }
    void reset() override { events += 'r'; }
};

using Visits = std::map<std::pair<int, int>, WarpVisit>;

Visits Index(const std::vector<WarpVisit>& list)
{
    Visits m;
    for (const WarpVisit& v : list)
        m[{v.x, v.y}] = v;  // a later stroke class replaces an earlier one
    return m;
}

Visits Trace(WarpKind kind, QSize size, int X, int Y, int r, int d)
{
    WarpProgress none;
    return Index(TraceWarp(kind, size, X, Y, r, d, none));
}

// The rows visited in one column, as a set.
std::set<int> RowsOf(const Visits& v, int x)
{
    std::set<int> rows;
    for (const auto& [p, visit] : v)
        if (p.first == x)
            rows.insert(p.second);
    return rows;
}

std::set<int> Range(int lo, int hi)
{
    std::set<int> s;
    for (int i = lo; i <= hi; ++i)
        s.insert(i);
    return s;
}

// ---- Source positions ---------------------------------------------------------------------

struct SourceCase {
    const char* what;
    WarpKind kind;
    int x, y;
    double sx, sy;
    bool nearest;
};

class WarpSources : public ::testing::TestWithParam<SourceCase> {};

// Sliders 50 and 15 at 100 % (r 50, d 15), click (100, 100); twists: r 100, d 10, click (200, 200).
TEST_P(WarpSources, MapTheDestinationToTheWorkedSource)
{
    const SourceCase& c = GetParam();
    const bool twist = c.kind == WarpKind::TwistRight || c.kind == WarpKind::TwistLeft;
    const Visits v = twist ? Trace(c.kind, QSize(400, 400), 200, 200, 100, 10)
                           : Trace(c.kind, QSize(300, 300), 100, 100, 50, 15);
    const auto it = v.find({c.x, c.y});
    ASSERT_NE(it, v.end()) << "not visited";
    EXPECT_NEAR(it->second.sx, c.sx, 5e-5);
    EXPECT_NEAR(it->second.sy, c.sy, 5e-5);
    EXPECT_EQ(it->second.nearest, c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WarpSources,
    ::testing::Values(
        SourceCase{"expand, row b", WarpKind::SphericalExpand, 110, 100, 108.3997, 100, true},
        SourceCase{"expand", WarpKind::SphericalExpand, 110, 80, 108.6137, 82.7726, false},
        SourceCase{"shrink, row b", WarpKind::SphericalShrink, 110, 100, 111.8752, 100, true},
        SourceCase{"shrink", WarpKind::SphericalShrink, 110, 80, 111.4826, 77.0348, false},
        SourceCase{"vertical expand", WarpKind::VerticalExpand, 100, 110, 100, 108.3997, false},
        SourceCase{"vertical expand", WarpKind::VerticalExpand, 110, 80, 110, 82.7726, false},
        SourceCase{"vertical expand, rim", WarpKind::VerticalExpand, 149, 110, 149, 110.0009, false},
        SourceCase{"horizontal expand", WarpKind::HorizontalExpand, 110, 100, 108.3997, 100, false},
        SourceCase{"horizontal expand", WarpKind::HorizontalExpand, 80, 110, 82.7726, 110, false},
        SourceCase{"vertical shrink", WarpKind::VerticalShrink, 100, 110, 100, 111.8752, false},
        SourceCase{"vertical shrink", WarpKind::VerticalShrink, 110, 80, 110, 77.0348, false},
        SourceCase{"horizontal shrink", WarpKind::HorizontalShrink, 110, 100, 111.8752, 100, false},
        SourceCase{"horizontal shrink", WarpKind::HorizontalShrink, 110, 80, 111.4826, 80, false},
        SourceCase{"twist right, row b", WarpKind::TwistRight, 250, 200, 250, 190, false},
        SourceCase{"twist left, row b", WarpKind::TwistLeft, 250, 200, 250, 210, false},
        SourceCase{"twist right, column a", WarpKind::TwistRight, 200, 250, 210, 250, false},
        SourceCase{"twist left, column a", WarpKind::TwistLeft, 200, 250, 190, 250, false},
        SourceCase{"twist right", WarpKind::TwistRight, 230, 160, 222, 154, false},
        SourceCase{"twist left", WarpKind::TwistLeft, 230, 160, 238, 166, false},
        SourceCase{"twist right", WarpKind::TwistRight, 210, 220, 216.2859, 216.8571, false},
        SourceCase{"twist right, next to the centre", WarpKind::TwistRight, 201, 200, 201, 199.5882, false},
        // The soft warps: p = 15 x 50 / 110, at its peak r / sqrt 5 from the click.
        SourceCase{"soft expand, centre", WarpKind::SoftExpand, 100, 100, 100, 100, false},
        SourceCase{"soft expand", WarpKind::SoftExpand, 110, 100, 105.6092, 100, false},
        SourceCase{"soft expand, peak", WarpKind::SoftExpand, 122, 100, 115.1840, 100, false},
        SourceCase{"soft expand, up", WarpKind::SoftExpand, 100, 78, 100, 84.8160, false},
        SourceCase{"soft expand, next to the rim", WarpKind::SoftExpand, 149, 100, 148.9634, 100, false},
        SourceCase{"soft shrink", WarpKind::SoftShrink, 110, 100, 114.3908, 100, false},
        SourceCase{"soft shrink, up", WarpKind::SoftShrink, 100, 78, 100, 71.1840, false},
        SourceCase{"soft shrink, next to the rim", WarpKind::SoftShrink, 149, 100, 149.0366, 100, false}),
    pf::test::NameBy<&SourceCase::what>());

TEST(WarpReads, TheColourWrittenIsTheSourcePixels)
{
    const QImage src = CoordinatePicture(400, 400);
    WarpProgress none;
    auto after = [&](WarpKind kind, int X, int Y, int r, int d) {
        QImage dst = src.copy();
        ApplyWarp(kind, src, dst, QPoint(0, 0), X, Y, r, d, none);
        return dst;
    };
    const QImage expand = after(WarpKind::SphericalExpand, 100, 100, 50, 15);
    EXPECT_EQ(GetPixel(expand, 110, 100), Code(108, 100));  // 108.3997, nearest pixel
    const QImage shrink = after(WarpKind::SphericalShrink, 100, 100, 50, 15);
    EXPECT_EQ(GetPixel(shrink, 110, 100), Code(112, 100));  // 111.8752, nearest pixel
    const QImage right = after(WarpKind::TwistRight, 200, 200, 100, 10);
    EXPECT_EQ(GetPixel(right, 250, 200), Code(250, 190));
    EXPECT_EQ(GetPixel(right, 200, 250), Code(210, 250));
    EXPECT_EQ(GetPixel(right, 230, 160), Code(222, 154));
    const QImage left = after(WarpKind::TwistLeft, 200, 200, 100, 10);
    EXPECT_EQ(GetPixel(left, 250, 200), Code(250, 210));
    EXPECT_EQ(GetPixel(left, 200, 250), Code(190, 250));
    EXPECT_EQ(GetPixel(left, 230, 160), Code(238, 166));
}

TEST(WarpReads, ShrinkNearTheLeftEdgeClampsItsRowSource)
{
    const QImage src = CoordinatePicture(200, 200);
    const Visits v = Trace(WarpKind::SphericalShrink, src.size(), 10, 100, 50, 15);
    ASSERT_TRUE(v.count({0, 100}));
    EXPECT_NEAR(v.at({0, 100}).sx, -1.8752, 5e-5);
    for (const auto& [p, visit] : v)
        EXPECT_GE(p.first, 0);  // destinations left of column 0 are dropped
    QImage dst = src.copy();
    WarpProgress none;
    ApplyWarp(WarpKind::SphericalShrink, src, dst, QPoint(0, 0), 10, 100, 50, 15, none);
    EXPECT_EQ(GetPixel(dst, 0, 100), Code(0, 100));
}

TEST(WarpReads, DepthAboveTheRadiusTakesSourcesFromTheFarSide)
{
    // r 20, d 30: c < 0. Expand and shrink factors turn negative; the shrink's axis factors stay
    // positive.
    const Visits expand = Trace(WarpKind::SphericalExpand, QSize(100, 100), 50, 50, 20, 30);
    ASSERT_TRUE(expand.count({55, 45}));
    EXPECT_LT(expand.at({55, 45}).sx, 50);
    EXPECT_GT(expand.at({55, 45}).sy, 50);
    const Visits shrink = Trace(WarpKind::SphericalShrink, QSize(100, 100), 50, 50, 20, 30);
    ASSERT_TRUE(shrink.count({55, 49}));
    EXPECT_LT(shrink.at({55, 49}).sx, 50);
    ASSERT_TRUE(shrink.count({55, 50}));
    EXPECT_GT(shrink.at({55, 50}).sx, 55);
}

// ---- Visited rows -------------------------------------------------------------------------

TEST(WarpRows, ColumnsVisitTheWorkedRowRanges)
{
    // Row b (and column a) is visited by the axis passes, the rows above and below it by the
    // quadrant passes.
    const QSize size(300, 300);
    const Visits expand = Trace(WarpKind::SphericalExpand, size, 100, 100, 50, 15);
    EXPECT_EQ(RowsOf(expand, 110), Range(52, 148));
    EXPECT_EQ(RowsOf(expand, 130), Range(61, 139));
    const Visits shrink = Trace(WarpKind::SphericalShrink, size, 100, 100, 50, 15);
    EXPECT_EQ(RowsOf(shrink, 110), Range(52, 148));
    EXPECT_EQ(RowsOf(shrink, 130), Range(64, 136));
    const Visits vertical = Trace(WarpKind::VerticalExpand, size, 100, 100, 50, 15);
    EXPECT_EQ(RowsOf(vertical, 100), Range(50, 150));
    EXPECT_EQ(RowsOf(vertical, 149), Range(90, 110));
    EXPECT_TRUE(RowsOf(vertical, 150).empty());
    const Visits twist = Trace(WarpKind::TwistRight, QSize(400, 400), 200, 200, 100, 10);
    EXPECT_EQ(RowsOf(twist, 230), Range(106, 294));
}

TEST(WarpRows, SphericalWarpsStayInsideTheDiscAndOffTheCentre)
{
    for (WarpKind kind : {WarpKind::SphericalExpand, WarpKind::SphericalShrink, WarpKind::TwistRight,
                          WarpKind::TwistLeft}) {
        const Visits v = Trace(kind, QSize(300, 300), 100, 100, 50, 15);
        EXPECT_FALSE(v.count({100, 100}));
        for (const auto& [p, visit] : v) {
            const int dx = p.first - 100, dy = p.second - 100;
            ASSERT_LT(dx * dx + dy * dy, 50 * 50) << int(kind) << " at " << p.first << ", " << p.second;
        }
    }
}

TEST(WarpRows, CentreAndOutsideKeepTheirColours)
{
    const QImage src = NoisePicture(300, 300, 3);
    for (WarpKind kind : {WarpKind::SphericalExpand, WarpKind::SphericalShrink, WarpKind::TwistRight,
                          WarpKind::TwistLeft}) {
        QImage dst = src.copy();
        WarpProgress none;
        ApplyWarp(kind, src, dst, QPoint(0, 0), 100, 100, 50, 15, none);
        int changed = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const int dx = x - 100, dy = y - 100;
                const bool moved = GetPixel(dst, x, y) != GetPixel(src, x, y);
                changed += moved;
                if (dx * dx + dy * dy >= 50 * 50 || (dx == 0 && dy == 0)) {
                    ASSERT_FALSE(moved) << int(kind) << " at " << x << ", " << y;
                }
            }
        EXPECT_GT(changed, 5000) << int(kind);
    }
}

TEST(WarpRows, StretchesKeepTheLineThroughTheClickWhereItMapsToItself)
{
    const QImage src = NoisePicture(300, 300, 4);
    WarpProgress none;
    auto run = [&](WarpKind kind) {
        QImage dst = src.copy();
        ApplyWarp(kind, src, dst, QPoint(0, 0), 100, 100, 50, 15, none);
        return dst;
    };
    const QImage ve = run(WarpKind::VerticalExpand), he = run(WarpKind::HorizontalExpand);
    const QImage vs = run(WarpKind::VerticalShrink), hs = run(WarpKind::HorizontalShrink);
    for (int t = 0; t < 300; ++t) {
        ASSERT_EQ(GetPixel(ve, t, 100), GetPixel(src, t, 100)) << t;
        ASSERT_EQ(GetPixel(vs, t, 100), GetPixel(src, t, 100)) << t;
        ASSERT_EQ(GetPixel(he, 100, t), GetPixel(src, 100, t)) << t;
        ASSERT_EQ(GetPixel(hs, 100, t), GetPixel(src, 100, t)) << t;
    }
    // Everything outside the vertical shrink's region (and off column 100) keeps its colour.
    const Visits region = Trace(WarpKind::VerticalShrink, src.size(), 100, 100, 50, 15);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (!region.count({x, y})) {
                ASSERT_EQ(GetPixel(vs, x, y), GetPixel(src, x, y)) << x << ", " << y;
            }
}

TEST(WarpRows, StretchSourcesStayInTheirColumnOrRow)
{
    for (WarpKind kind : {WarpKind::VerticalExpand, WarpKind::VerticalShrink})
        for (const auto& [p, v] : Trace(kind, QSize(300, 300), 100, 100, 50, 15))
            ASSERT_EQ(v.sx, double(p.first));
    for (WarpKind kind : {WarpKind::HorizontalExpand, WarpKind::HorizontalShrink})
        for (const auto& [p, v] : Trace(kind, QSize(300, 300), 100, 100, 50, 15))
            ASSERT_EQ(v.sy, double(p.second));
}

TEST(WarpRows, TheLastColumnTakesTheColoursOfTheOneBefore)
{
    // A vertical expand over the picture's last column: the sampler pulls x back to W - 2.
    const QImage src = NoisePicture(120, 200, 5);
    QImage dst = src.copy();
    WarpProgress none;
    ApplyWarp(WarpKind::VerticalExpand, src, dst, QPoint(0, 0), 110, 100, 50, 15, none);
    int checked = 0;
    for (const auto& [p, v] : Trace(WarpKind::VerticalExpand, src.size(), 110, 100, 50, 15)) {
        if (p.first != 119)
            continue;
        double x = 118, y = v.sy;
        ASSERT_EQ(GetPixel(dst, 119, p.second), SampleBilinear(x, y, src)) << p.second;
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

TEST(WarpRows, NoRealSourceLeavesThePixel)
{
    // r 4, d 3: R = 25/6; the vertical expand's rim rows lie outside the sphere.
    const Visits v = Trace(WarpKind::VerticalExpand, QSize(20, 20), 10, 10, 4, 3);
    EXPECT_FALSE(v.count({13, 13}));  // dx 3, dy 3: R^2 - 18 < 0
    EXPECT_TRUE(v.count({13, 12}));
    for (const auto& [p, visit] : v)
        ASSERT_TRUE(std::isfinite(visit.sy));
}

// ---- Progress, depth 0, zoom --------------------------------------------------------------

TEST(WarpProgressSteps, CountColumnsOrRows)
{
    const struct {
        WarpKind kind;
        int r, d, steps;
    } cases[] = {
        {WarpKind::SphericalExpand, 50, 15, 196}, {WarpKind::SphericalShrink, 50, 15, 98},
        {WarpKind::TwistRight, 100, 10, 396},  {WarpKind::TwistLeft, 100, 10, 396},
        {WarpKind::VerticalExpand, 50, 15, 99},   {WarpKind::HorizontalExpand, 50, 15, 99},
        {WarpKind::VerticalShrink, 50, 15, 98},     {WarpKind::HorizontalShrink, 50, 15, 98},
        {WarpKind::VerticalExpand, 1, 1, 1},      {WarpKind::SphericalExpand, 1, 1, 0},
        {WarpKind::SoftExpand, 50, 15, 99},       {WarpKind::SoftShrink, 50, 15, 99},
        {WarpKind::SoftExpand, 1, 1, 1},
    };
    const QImage src = NoisePicture(50, 50, 6);
    for (const auto& c : cases)
        for (QPoint click : {QPoint(25, 25), QPoint(-400, 30)}) {  // columns off the picture count too
            Recorder rec;
            QImage dst = src.copy();
            ApplyWarp(c.kind, src, dst, QPoint(0, 0), click.x(), click.y(), c.r, c.d, rec);
            EXPECT_EQ(rec.steps(), c.steps) << int(c.kind);
            EXPECT_EQ(rec.resets(), 0);
        }
}

TEST(WarpDepthZero, ChangesNothing)
{
    const QImage src = NoisePicture(60, 60, 7);
    for (int k = 0; k <= int(WarpKind::SoftShrink); ++k) {
        Recorder rec;
        QImage dst = src.copy();
        EXPECT_EQ(ApplyWarp(WarpKind(k), src, dst, QPoint(0, 0), 30, 30, 20, 0, rec), 0);
        EXPECT_EQ(dst, src);
        EXPECT_EQ(rec.events, "");
    }
}

TEST(WarpZoom, SlidersConvertAtTwoHundredPercent)
{
    EXPECT_EQ(ToPicture(50, 200), 25);
    EXPECT_EQ(ToPicture(15, 200), 8);  // 7.5 goes to the even 8
    EXPECT_EQ(ToPicture(1, 244), 0);   // depth 0: the warp changes nothing
}

TEST(WarpBoundsRect, IsTheClickSquareClippedToThePicture)
{
    const QSize size(300, 200);
    EXPECT_EQ(WarpBounds(100, 100, 50, size), QRect(50, 50, 101, 101));
    EXPECT_EQ(WarpBounds(10, 190, 50, size), QRect(QPoint(0, 140), QPoint(60, 199)));
    EXPECT_EQ(WarpBounds(100, 100, 1000, size), QRect(0, 0, 300, 200));
    EXPECT_TRUE(WarpBounds(-60, 100, 50, size).isEmpty());
    EXPECT_TRUE(WarpBounds(100, 100, 50, QSize(0, 0)).isEmpty());
}

// ---- The smear ----------------------------------------------------------------------------

Visits Smear(QSize size, int cx, int cy, int qx, int qy, int B, Recorder* rec = nullptr)
{
    Recorder local;
    return Index(TraceSmear(size, cx, cy, qx, qy, B, rec ? *rec : local));
}

TEST(SmearCases, ReleaseAtThePressPointChangesNothing)
{
    const QImage src = NoisePicture(100, 100, 8);
    QImage dst = src.copy();
    Recorder rec;
    ApplySmear(src, dst, QPoint(0, 0), 40, 40, 40, 40, 30, rec);
    EXPECT_EQ(dst, src);
    EXPECT_EQ(rec.events, "");
}

TEST(SmearCases, ShortStrokeToTheRight)
{
    // B 100, (200, 150) to (210, 150): L 10, E (210, 150), M (205, 150), R 105.
    Recorder rec;
    const Visits v = Smear(QSize(400, 300), 200, 150, 210, 150, 100, &rec);
    EXPECT_EQ(rec.events, std::string(209, 's') + "r");  // columns 101 .. 309
    EXPECT_EQ(RowsOf(v, 100).size(), 0u);
    EXPECT_EQ(RowsOf(v, 310).size(), 0u);
    EXPECT_NEAR(v.at({205, 150}).sx, 205 - (105 - 105.0 * 105 / 110), 1e-9);  // about 200.23
    EXPECT_NEAR(v.at({210, 150}).sx, 205, 1e-9);  // the content at M shows up at E
    EXPECT_NEAR(v.at({101, 150}).sx, 101, 0.1);   // next to the rim: nearly its own content
    EXPECT_NEAR(v.at({309, 150}).sx, 309, 0.1);
    for (const auto& [p, visit] : v)
        ASSERT_EQ(visit.sy, double(p.second));
}

TEST(SmearCases, LongStrokeIsCappedAtHalfTheBrush)
{
    // B 100, 80 pixels to the right: L 50, M = C + (25, 0), R 125; the same as a 50-pixel drag.
    Recorder rec;
    const auto longer = TraceSmear(QSize(500, 300), 200, 150, 280, 150, 100, rec);
    WarpProgress none;
    const auto capped = TraceSmear(QSize(500, 300), 200, 150, 250, 150, 100, none);
    ASSERT_EQ(longer.size(), capped.size());
    for (size_t i = 0; i < longer.size(); ++i) {
        ASSERT_EQ(longer[i].x, capped[i].x);
        ASSERT_EQ(longer[i].y, capped[i].y);
        ASSERT_EQ(longer[i].sx, capped[i].sx);
    }
    EXPECT_EQ(rec.steps(), 249);  // columns 101 .. 349
    const Visits v = Index(longer);
    EXPECT_NEAR(v.at({250, 150}).sx, 225, 1e-9);  // M's content lands on E
    EXPECT_TRUE(v.count({349, 150}));
    EXPECT_FALSE(v.count({350, 150}));
}

TEST(SmearCases, SmallBrushRoundsTheEndPointBothWays)
{
    // B 15, long drags: right gives E.x = cx + 8, M.x = cx + 4.25; left E.x = cx - 8, M.x = cx - 3.75.
    // R = 18.75, so the right disc spans columns Round(85.5) + 1 .. 122 and the left one
    // Round(77.5) + 1 .. 114.
    Recorder right, left;
    const Visits r = Smear(QSize(200, 200), 100, 100, 160, 100, 15, &right);
    const Visits l = Smear(QSize(200, 200), 100, 100, 40, 100, 15, &left);
    EXPECT_EQ(right.steps(), 36);
    EXPECT_EQ(left.steps(), 36);
    EXPECT_FALSE(RowsOf(r, 87).empty());
    EXPECT_TRUE(RowsOf(r, 86).empty());
    EXPECT_FALSE(RowsOf(r, 122).empty());
    EXPECT_TRUE(RowsOf(r, 123).empty());
    EXPECT_FALSE(RowsOf(l, 79).empty());
    EXPECT_TRUE(RowsOf(l, 78).empty());
    EXPECT_FALSE(RowsOf(l, 114).empty());
    EXPECT_TRUE(RowsOf(l, 115).empty());
    EXPECT_NEAR(r.at({108, 100}).sx, 104.25, 1e-9);  // E takes the content at M
}

TEST(SmearCases, SteepDiagonalEndsAsAVerticalSmear)
{
    // B 50, press (100, 200), release (99, 140): L 25, E (100, 175), M (100, 187.5); the up
    // class then repaints the same disc.
    const QImage src = NoisePicture(200, 300, 9);
    Recorder rec;
    QImage diagonal = src.copy();
    ApplySmear(src, diagonal, QPoint(0, 0), 100, 200, 99, 140, 50, rec);
    const std::string oneClass = std::string(size_t(rec.steps() / 2), 's') + "r";
    EXPECT_EQ(rec.events, oneClass + oneClass);
    QImage vertical = src.copy();
    WarpProgress none;
    ApplySmear(src, vertical, QPoint(0, 0), 100, 200, 100, 175, 50, none);
    EXPECT_EQ(diagonal, vertical);
    EXPECT_NE(diagonal, src);
    const Visits v = Smear(src.size(), 100, 200, 99, 140, 50);
    EXPECT_EQ(v.at({100, 175}).sy, 187.5);  // the content at M lands on E
    EXPECT_EQ(v.at({100, 175}).sx, 100);
}

TEST(SmearCases, MirroredDiagonalsGiveMirroredSources)
{
    // Up-left against up-right and down-right against down-left, mirrored about x = 100.
    const QSize size(200, 200);
    for (const auto& [ax, ay, bx, by] : {std::array{90, 93, 110, 93}, std::array{110, 107, 90, 107},
                                        std::array{97, 80, 103, 80}, std::array{70, 120, 130, 120}}) {
        const Visits a = Smear(size, 100, 100, ax, ay, 30);
        const Visits b = Smear(size, 100, 100, bx, by, 30);
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [p, va] : a) {
            const auto it = b.find({200 - p.first, p.second});
            ASSERT_NE(it, b.end());
            ASSERT_NEAR(it->second.sx, 200 - va.sx, 1e-9);
            ASSERT_NEAR(it->second.sy, va.sy, 1e-9);
        }
    }
}

TEST(SmearCases, DiagonalsCarryTheCentreTowardsTheRelease)
{
    // Every direction: the pixel at the end point E takes its colour from near the disc's
    // centre M, which lies half way between the press point and E.
    const QSize size(300, 300);
    for (const auto& [qx, qy] : {std::pair{120, 140}, std::pair{170, 160}, std::pair{180, 140}, std::pair{130, 160},
                                std::pair{150, 100}, std::pair{150, 210}}) {
        const Visits v = Smear(size, 150, 150, qx, qy, 40);
        const double len = std::hypot(qx - 150, qy - 150);
        const double L = std::min(len, 20.0);
        const int ex = 150 + int(std::lround((qx - 150) * L / len));
        const int ey = 150 + int(std::lround((qy - 150) * L / len));
        const auto it = v.find({ex, ey});
        ASSERT_NE(it, v.end()) << qx << ", " << qy;
        EXPECT_NEAR(it->second.sx, (150 + ex) / 2.0, 1.0) << qx << ", " << qy;
        EXPECT_NEAR(it->second.sy, (150 + ey) / 2.0, 1.0) << qx << ", " << qy;
    }
}

// ---- The soft warps ------------------------------------------------------------------------

TEST(SoftWarps, MoveEveryPixelStrictlyInsideTheDiscAndNothingElse)
{
    // r 50 around (100, 100): the pixels with dx^2 + dy^2 < 2500; (130, 140) lies on the rim.
    for (WarpKind kind : {WarpKind::SoftExpand, WarpKind::SoftShrink}) {
        const Visits v = Trace(kind, QSize(300, 300), 100, 100, 50, 15);
        EXPECT_EQ(RowsOf(v, 100), Range(51, 149)) << int(kind);
        EXPECT_EQ(RowsOf(v, 130), Range(61, 139)) << int(kind);
        EXPECT_TRUE(RowsOf(v, 50).empty());
        EXPECT_TRUE(RowsOf(v, 150).empty());
        size_t inside = 0;
        for (int dx = -49; dx <= 49; ++dx)
            for (int dy = -49; dy <= 49; ++dy)
                inside += dx * dx + dy * dy < 2500;
        EXPECT_EQ(v.size(), inside);
    }
    // The largest move is p = d r / (4 d + r), below r / 4 however deep.
    for (const auto& [r, d] : {std::pair{50, 15}, std::pair{50, 500}, std::pair{200, 1000000}}) {
        const Visits v = Trace(WarpKind::SoftExpand, QSize(600, 600), 300, 300, r, d);
        double most = 0;
        for (const auto& [p, visit] : v)
            most = std::max(most, std::hypot(visit.sx - p.first, visit.sy - p.second));
        const double peak = double(d) * r / (4.0 * d + r);
        EXPECT_NEAR(most, peak, 0.02 * peak) << r << " " << d;
        EXPECT_LT(most, r / 4.0);
    }
}

TEST(SoftPush, CarriesThePressPointTowardsTheRelease)
{
    // r 50, from (100, 100) to (120, 85): v (20, -15), |v| 25, v' = v 50 / 100 = (10, -7.5).
    Recorder rec;
    VisitList list;
    detail::VisitSoftPush(QSize(300, 300), 100, 100, 120, 85, 50, rec, list);
    const Visits v = Index(list.visits);
    EXPECT_EQ(rec.events, std::string(99, 's'));
    EXPECT_EQ(v.at({100, 100}).sx, 90);   // the press point shows what lay v' behind it
    EXPECT_EQ(v.at({100, 100}).sy, 107.5);
    EXPECT_NEAR(v.at({110, 100}).sx, 100.784, 5e-4);
    EXPECT_NEAR(v.at({110, 100}).sy, 106.912, 5e-4);
    EXPECT_NEAR(v.at({149, 100}).sx, 148.9843, 5e-5);   // next to the rim: nearly its own content
    EXPECT_FALSE(v.count({130, 140}));
    EXPECT_EQ(RowsOf(v, 100), Range(51, 149));
    // A long stroke moves less than r / 2.
    VisitList far;
    WarpProgress none;
    detail::VisitSoftPush(QSize(300, 300), 100, 100, 100, 10000, 50, none, far);
    const Visits f = Index(far.visits);
    EXPECT_GT(f.at({100, 100}).sy, 75);
    EXPECT_LT(f.at({100, 100}).sy, 76);
    // Releasing on the press point, or radius 0, changes nothing and steps nothing.
    const QImage src = NoisePicture(100, 100, 12);
    for (const auto& [qx, qy, r] : {std::array{40, 40, 30}, std::array{60, 50, 0}}) {
        QImage dst = src.copy();
        Recorder none2;
        EXPECT_EQ(ApplySoftPush(src, dst, QPoint(0, 0), 40, 40, qx, qy, r, none2), 0);
        EXPECT_EQ(dst, src);
        EXPECT_EQ(none2.events, "");
        EXPECT_TRUE(SoftPushBounds(40, 40, qx, qy, r, src.size()).isEmpty());
    }
    EXPECT_EQ(SoftPushBounds(100, 100, 120, 85, 50, QSize(300, 300)), QRect(51, 51, 99, 99));
    EXPECT_EQ(SoftPushSteps(50), 99);
}

// A bowl of grey, value 0 at the click point rising with the square of the distance: smooth,
// its second differences small and even everywhere. A warp whose move has a slope at its rim
// puts a kink into the bowl there (a ring); the soft warps must not.
QImage Bowl(int size, int a, int b, double scale)
{
    QImage p = NewPicture(size, size);
    for (int y = 0; y < size; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < size; ++x) {
            const double q = (double(x - a) * (x - a) + double(y - b) * (y - b)) * scale;
            const int v = int(std::lround(std::min(q, 255.0)));
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = uchar(v);
        }
    }
    return p;
}

// The kink at the rim of the disc of radius r around (a, b): the jump in slope from the four
// pixels just inside the rim to the four just outside (a second difference across the rim, over
// windows wide enough to see through the rounding to whole grey levels), less the bowl's own,
// averaged over the rows (columns) next to the click point's, the largest of the disc's four
// sides. Pixels at distance r and beyond are untouched.
double RimKink(const QImage& bowl, const QImage& warped, int a, int b, int r)
{
    auto grey = [](const QImage& p, int x, int y) { return double(p.constScanLine(y)[3 * x]); };
    double worst = 0;
    for (const int side : {-1, 1})
        for (const bool rows : {true, false}) {
            double sum = 0;
            int n = 0;
            for (int o = -4; o <= 4; ++o) {
                if (o == 0)
                    continue;   // the click point's own row and column: a few warps read them nearest
                auto jump = [&](const QImage& p) {
                    auto g = [&](int along) {
                        return rows ? grey(p, a + side * along, b + o) : grey(p, a + o, b + side * along);
                    };
                    return (g(r + 4) - g(r)) / 4 - (g(r - 1) - g(r - 5)) / 4;
                };
                sum += jump(warped) - jump(bowl);
                ++n;
            }
            worst = std::max(worst, std::fabs(sum / n));
        }
    return worst;
}

TEST(SoftWarps, LeaveNoKinkAtTheRim)
{
    const int size = 401, a = 200, b = 200, r = 150;
    const double scale = 250.0 / (200.0 * 200.0);   // 250 at the middle of the picture's edges
    const QImage bowl = Bowl(size, a, b, scale);
    auto warped = [&](WarpKind kind, int d) {
        QImage dst = bowl.copy();
        WarpProgress none;
        ApplyWarp(kind, bowl, dst, QPoint(0, 0), a, b, r, d, none);
        return dst;
    };
    auto pushed = [&](int dx, int dy) {
        QImage dst = bowl.copy();
        WarpProgress none;
        ApplySoftPush(bowl, dst, QPoint(0, 0), a, b, a + dx, b + dy, r, none);
        return dst;
    };
    // The hard spherical expand at the slider's deepest (R / 1.5) shows its ring (a jump of about
    // 6 grey levels a pixel); the soft warps stay within the rounding (a quarter of a level).
    const double ring = RimKink(bowl, warped(WarpKind::SphericalExpand, 100), a, b, r);
    EXPECT_GT(ring, 4.0);
    // The soft warps at the slider's deepest, and far beyond it, do not.
    for (const int d : {100, 10000}) {
        EXPECT_LT(RimKink(bowl, warped(WarpKind::SoftExpand, d), a, b, r), 1.0) << "soft expand, depth " << d;
        EXPECT_LT(RimKink(bowl, warped(WarpKind::SoftShrink, d), a, b, r), 1.0) << "soft shrink, depth " << d;
    }
    for (const auto& [dx, dy] : {std::pair{60, 0}, std::pair{0, -60}, std::pair{400, 300}})
        EXPECT_LT(RimKink(bowl, pushed(dx, dy), a, b, r), 1.0) << "soft push " << dx << ", " << dy;
}

}  // namespace
