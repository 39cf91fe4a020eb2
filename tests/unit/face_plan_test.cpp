// The face plan on the portrait: each slider moves its feature the right way (measured on the
// landmarks found again after the change), the caricature changes the face at every strength
// without folding or leaving a seam, and the plan follows the zoom.
#include "editor/document.h"
#include "face/caricature.h"
#include "face/face_plan.h"
#include "face/landmarks.h"
#include "formats_support.h"
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace pf;
using namespace pf::test;

namespace {

QImage Photo(const char* name) { return LoadPicture(DataDir() + QStringLiteral("/photos/") + QLatin1String(name)); }

QImage Applied(const QImage& picture, const std::vector<CaricatureStep>& steps, double zoom = 100)
{
    Document doc;
    doc.replace(picture);
    WarpProgress none;
    ApplyCaricatureSteps(doc, steps, zoom, none);
    return doc.picture();
}

// The portrait and its one face, found once.
struct Portrait {
    QImage picture;
    FaceLandmarks face;
};
const Portrait& TheAstronaut()
{
    static const Portrait p = [] {
        EnsureGuiApplication();
        Portrait q{Photo("astronaut-605x469.bmp"), {}};
        const std::vector<FaceLandmarks> faces = FindFaceLandmarks(q.picture);
        if (faces.size() == 1)
            q.face = faces[0];
        return q;
    }();
    return p;
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(a.width()) * a.height() * 3);
}

double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
QPointF Centre(const FaceLandmarks& f, int first, int last)
{
    QPointF sum;
    for (int i = first; i <= last; ++i)
        sum += f.points[size_t(i)];
    return sum / (last - first + 1);
}
double EyeSize(const FaceLandmarks& f)
{
    double sum = 0;
    for (auto [first, last] : {std::pair{36, 41}, {42, 47}})
        for (int i = first; i <= last; ++i)
            sum += Distance(f.points[size_t(i)], Centre(f, first, last));
    return sum / 12;
}

// Where the hair begins above the brows, in the column of the nose's bridge: the first row going
// up whose grey is nearer the hair's than the forehead's skin's. The forehead has no landmark.
double Hairline(const QImage& picture, const FaceLandmarks& f)
{
    const int x = int(std::lround(f.points[27].x()));
    const int brows = int(std::lround((f.points[19].y() + f.points[24].y()) / 2));
    auto grey = [&](int y) {
        const uchar* row = picture.constScanLine(y);
        int sum = 0;
        for (int i = x - 4; i <= x + 4; ++i)
            sum += row[i * 3] + row[i * 3 + 1] + row[i * 3 + 2];
        return sum / 27.0;
    };
    const double skin = grey(brows - 4);
    const double hair = grey(brows - 45);
    for (int y = brows - 4; y > brows - 45; --y)
        if (std::abs(grey(y) - hair) < std::abs(grey(y) - skin))
            return y;
    return brows - 45;
}

struct SliderCase {
    const char* name;
    // The feature's size: larger when the slider is positive.
    std::function<double(const QImage&, const FaceLandmarks&)> measure;
    double least = 1;   // how far it moves at least, each way
};

}  // namespace

// Each slider at +100 makes its feature larger and at -100 smaller, as measured on the landmarks
// found again on the changed picture (the forehead, which has none, on the picture).
TEST(FacePlan, EachSliderMovesItsFeatureTheRightWay)
{
    const Portrait& a = TheAstronaut();
    ASSERT_NE(a.face.box, QRect()) << "no single face on the portrait";
    const auto& p = [](const FaceLandmarks& f, int i) { return f.points[size_t(i)]; };
    const SliderCase cases[] = {
        {"eye-size", [](const QImage&, const FaceLandmarks& f) { return EyeSize(f); }},
        {"eye-distance", [](const QImage&, const FaceLandmarks& f) { return Distance(Centre(f, 36, 41), Centre(f, 42, 47)); }},
        {"eye-tilt", [&](const QImage&, const FaceLandmarks& f) {
             return (p(f, 39).y() - p(f, 36).y() + p(f, 42).y() - p(f, 45).y()) / 2; }},
        {"nose-width", [&](const QImage&, const FaceLandmarks& f) { return Distance(p(f, 31), p(f, 35)); }},
        {"nose-length", [&](const QImage&, const FaceLandmarks& f) { return Distance(p(f, 27), p(f, 33)); }},
        {"mouth-width", [&](const QImage&, const FaceLandmarks& f) { return Distance(p(f, 48), p(f, 54)); }},
        {"smile", [&](const QImage&, const FaceLandmarks& f) {
             return (p(f, 51).y() + p(f, 57).y() - p(f, 48).y() - p(f, 54).y()) / 2; }},
        {"jaw-width", [&](const QImage&, const FaceLandmarks& f) { return Distance(p(f, 3), p(f, 13)); }},
        {"chin-length", [&](const QImage&, const FaceLandmarks& f) { return Distance(p(f, 57), p(f, 8)); }},
        // The hair's edge is a whole row: it moves at least one.
        {"forehead-height", [](const QImage& picture, const FaceLandmarks& f) { return -Hairline(picture, f); }, 0.5},
    };
    ASSERT_EQ(std::size(cases) + 1, FaceSettingList().size());
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FaceSetting* setting = nullptr;
        for (const FaceSetting& s : FaceSettingList())
            if (std::string(s.name) == c.name)
                setting = &s;
        ASSERT_TRUE(setting);
        const double before = c.measure(a.picture, a.face);
        double after[2] = {};
        for (int side : {0, 1}) {
            FaceSettings settings;
            settings.*(setting->member) = side ? 100 : -100;
            const QImage changed = Applied(a.picture, PlanFace(a.face, settings, 100));
            const std::vector<FaceLandmarks> found = FindFaceLandmarks(changed);
            ASSERT_EQ(found.size(), 1u);
            after[side] = c.measure(changed, found[0]);
        }
        EXPECT_LT(after[0], before - c.least) << "at -100: " << before << " -> " << after[0];
        EXPECT_GT(after[1], before + c.least) << "at +100: " << before << " -> " << after[1];
    }
}

// A smooth picture around the face: red grows by one level a pixel to the right and green one a
// pixel downwards, across the 254 pixels around the face's middle (level 1 to 254, flat beyond).
QImage Ramp(QSize size, QPoint middle)
{
    QImage ramp = NewPicture(size.width(), size.height());
    const auto level = [](int v) { return uchar(std::clamp(v + 127, 0, 255)); };
    for (int y = 0; y < size.height(); ++y) {
        uchar* row = ramp.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            row[x * 3] = 0;
            row[x * 3 + 1] = level(y - middle.y());
            row[x * 3 + 2] = level(x - middle.x());
        }
    }
    return ramp;
}

// The largest jump in slope on the warped ramp where each step's disc ends: the second difference
// of red along the row through the rim's left and right points and of green along the column
// through its top and bottom points, over the 5 pixels around each, where the levels lie inside
// the ramp (not at its flat ends).
int LargestBendAtRims(const QImage& warped, const std::vector<CaricatureStep>& steps)
{
    int largest = 0;
    const auto level = [&](int x, int y, int channel) {
        return warped.constScanLine(std::clamp(y, 0, warped.height() - 1))[std::clamp(x, 0, warped.width() - 1) * 3 + channel];
    };
    for (const CaricatureStep& s : steps) {
        const int r = s.values[0];
        for (int side : {-1, 1})
            for (int j = -2; j <= 2; ++j) {
                const int x = s.at.x() + side * r + j, y = s.at.y();
                const int a = level(x - 1, y, 2), b = level(x, y, 2), c = level(x + 1, y, 2);
                if (std::min({a, b, c}) > 0 && std::max({a, b, c}) < 255)
                    largest = std::max(largest, std::abs(a - 2 * b + c));
                const int X = s.at.x(), Y = s.at.y() + side * r + j;
                const int d = level(X, Y - 1, 1), e = level(X, Y, 1), f = level(X, Y + 1, 1);
                if (std::min({d, e, f}) > 0 && std::max({d, e, f}) < 255)
                    largest = std::max(largest, std::abs(d - 2 * e + f));
            }
    }
    return largest;
}

// Whether a step folds the picture anywhere: the Jacobian of where each pixel takes its colour
// from turns over (its determinant reaches 0) somewhere on a fine grid over the step's disc, as
// the soft warps are defined.
bool Folds(const CaricatureStep& s)
{
    const double r = s.values[0];
    const double X = s.at.x(), Y = s.at.y();
    std::function<QPointF(double, double)> source;
    if (s.tool == ToolId::SoftPush) {
        const double vx = s.to.x() - X, vy = s.to.y() - Y, len = std::hypot(vx, vy);
        const double k = r / (2 * len + r);
        source = [=](double x, double y) {
            const double t2 = ((x - X) * (x - X) + (y - Y) * (y - Y)) / (r * r);
            const double w = t2 < 1 ? (1 - t2) * (1 - t2) : 0;
            return QPointF(x - vx * k * w, y - vy * k * w);
        };
    } else {
        const double d = s.values[1];
        const double p = d * r / (4 * d + r), G = 16 / (25 * std::sqrt(5.0));
        const double sign = s.tool == ToolId::SoftExpand ? -1 : 1;
        source = [=](double x, double y) {
            const double dx = x - X, dy = y - Y, t2 = (dx * dx + dy * dy) / (r * r);
            const double f = t2 < 1 ? (1 - t2) * (1 - t2) * p / (G * r) : 0;
            return QPointF(X + dx + sign * dx * f, Y + dy + sign * dy * f);
        };
    }
    const double h = 0.25;
    for (double y = Y - r; y <= Y + r; y += 0.5)
        for (double x = X - r; x <= X + r; x += 0.5) {
            const QPointF a = source(x + h, y) - source(x - h, y), b = source(x, y + h) - source(x, y - h);
            if (a.x() * b.y() - a.y() * b.x() <= 0)
                return true;
        }
    return false;
}

// Every strength changes the portrait (the weakest at least a pixel, at any zoom) and never
// folds the picture.
TEST(FacePlan, EveryCaricatureStrengthChangesTheFaceWithoutFolding)
{
    const Portrait& a = TheAstronaut();
    ASSERT_NE(a.face.box, QRect());
    Document d;
    WarpProgress none;
    for (double zoom : {25.0, 100.0, 400.0}) {
        d.replace(a.picture);
        EXPECT_FALSE(ApplyCaricatureSteps(d, PlanCaricature({a.face}, 1, zoom), zoom, none).isEmpty()) << zoom;
    }
    for (int strength = 1; strength <= 100; ++strength) {
        const std::vector<CaricatureStep> steps = PlanCaricature({a.face}, strength, 100);
        EXPECT_FALSE(steps.empty()) << strength;
        for (const CaricatureStep& s : steps)
            EXPECT_FALSE(Folds(s)) << strength << ": " << s.cliText();
    }
    EXPECT_THROW(PlanCaricature({}, 0, 100), std::invalid_argument);
    EXPECT_THROW(PlanCaricature({}, 101, 100), std::invalid_argument);
    FaceSettings tooMuch;
    tooMuch.smile = 101;
    EXPECT_THROW(PlanFace(a.face, tooMuch, 100), std::invalid_argument);
}

TEST(FacePlan, CaricatureStrengthOneChangesLittleAndAHundredALot)
{
    const Portrait& a = TheAstronaut();
    ASSERT_NE(a.face.box, QRect());
    const double weak = MeanDifference(a.picture, Applied(a.picture, PlanCaricature({a.face}, 1, 100)));
    const double middle = MeanDifference(a.picture, Applied(a.picture, PlanCaricature({a.face}, 50, 100)));
    const double strong = MeanDifference(a.picture, Applied(a.picture, PlanCaricature({a.face}, 100, 100)));
    EXPECT_LT(weak, 0.2);
    EXPECT_GT(middle, 5 * weak);
    EXPECT_GT(strong, 1.5 * middle);
}

// The strongest caricature and every slider at its end leave no jump in slope where any warp's
// disc ends, on a smooth ramp around the face (rounded twice, by the ramp and by the warps, its
// levels bend by 2 at most), and no step of them folds the picture.
TEST(FacePlan, StrongestSettingsLeaveNoSeam)
{
    const Portrait& a = TheAstronaut();
    ASSERT_NE(a.face.box, QRect());
    const QImage ramp = Ramp(a.picture.size(), a.face.box.center());
    const std::vector<CaricatureStep> caricature = PlanCaricature({a.face}, 100, 100);
    EXPECT_LE(LargestBendAtRims(ramp, caricature), 0);
    EXPECT_LE(LargestBendAtRims(Applied(ramp, caricature), caricature), 2);
    for (int end : {-100, 100}) {
        FaceSettings all;
        for (const FaceSetting& s : FaceSettingList())
            all.*(s.member) = std::clamp(end, s.min, s.max);
        const std::vector<CaricatureStep> steps = PlanFace(a.face, all, 100);
        EXPECT_LE(LargestBendAtRims(Applied(ramp, steps), steps), 2) << end;
        for (const CaricatureStep& s : steps)
            EXPECT_FALSE(Folds(s)) << end << ": " << s.cliText();
    }
}

// The plan's slider values give the same picture pixels at any zoom, as clicks at that zoom would;
// no setting, no step.
TEST(FacePlan, StepsFollowTheZoom)
{
    const Portrait& a = TheAstronaut();
    ASSERT_NE(a.face.box, QRect());
    EXPECT_TRUE(PlanFace(a.face, {}, 100).empty());
    FaceSettings s;
    s.caricature = 60;
    s.eyeSize = 50;
    s.smile = -40;
    const std::vector<CaricatureStep> at100 = PlanFace(a.face, s, 100);
    const std::vector<CaricatureStep> at50 = PlanFace(a.face, s, 50);
    ASSERT_EQ(at50.size(), at100.size());
    for (size_t i = 0; i < at50.size(); ++i) {
        EXPECT_EQ(at50[i].at, at100[i].at) << at50[i].cliText();
        EXPECT_NEAR(at50[i].values[0] * 2, at100[i].values[0], 1) << at50[i].cliText();
    }
}

