#include "face/face_plan.h"

#include "face/mean_face.h"
#include "picture/picture.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <stdexcept>

namespace pf {

namespace {

using Point = std::complex<double>;

Point P(const QPointF& p) { return {p.x(), p.y()}; }

Point Mean(const std::array<Point, 68>& pts, int first, int last)
{
    Point sum = 0;
    for (int i = first; i <= last; ++i)
        sum += pts[size_t(i)];
    return sum / double(last - first + 1);
}

// The largest distance of a group's points from their centre.
double Extent(const std::array<Point, 68>& pts, int first, int last, Point centre)
{
    double e = 0;
    for (int i = first; i <= last; ++i)
        e = std::max(e, std::abs(pts[size_t(i)] - centre));
    return e;
}

// The steps being planned, with the rules that turn lengths in picture pixels into slider values.
class Plan {
public:
    explicit Plan(double zoom) : zoom_(zoom) {}

    // A soft bulge (peak > 0) or pinch (peak < 0) at the point: radius r, the largest
    // displacement |peak| picture pixels (kept below a fifth of the radius, well inside the
    // warp's quarter). Returns whether a step was added.
    bool bulge(Point at, double r, double peak)
    {
        const int R = Slider(r);
        const double rw = ToPicture(R, zoom_);
        double p = std::min(std::abs(peak), 0.2 * rw);
        if (R < 1 || rw < 2 || p <= 0)
            return false;
        // The warp's peak displacement for depth d is d*r / (4*d + r): the depth that gives p.
        const int D = Slider(p * rw / (rw - 4 * p));
        if (ToPicture(D, zoom_) < 1)
            return false;
        steps_.push_back({peak > 0 ? ToolId::SoftExpand : ToolId::SoftShrink, Pixel(at), {R, D}, {}});
        return true;
    }

    // A soft push of the content around the point by the vector (picture pixels), radius r; the
    // push is kept below 0.35 of the radius.
    bool push(Point at, Point by, double r)
    {
        const int R = Slider(r);
        const double rw = ToPicture(R, zoom_);
        double u = std::abs(by);
        if (R < 1 || rw < 2 || u <= 0)
            return false;
        u = std::min(u, 0.35 * rw);
        // The push moves the centre by v*r / (2*|v| + r) for a drag v: the drag that moves it by u.
        const double v = u * rw / (rw - 2 * u);
        const Point drag = by / std::abs(by) * v;
        const QPoint from = Pixel(at);
        const QPoint to = from + QPoint(int(std::lround(drag.real())), int(std::lround(drag.imag())));
        if (to == from)
            return false;
        steps_.push_back({ToolId::SoftPush, from, {R, 0}, to});
        return true;
    }

    std::vector<CaricatureStep>& steps() { return steps_; }

private:
    int Slider(double picturePixels) const { return Round(picturePixels * zoom_ / 100); }
    static QPoint Pixel(Point p) { return {int(std::lround(p.real())), int(std::lround(p.imag()))}; }

    double zoom_;
    std::vector<CaricatureStep> steps_;
};

// The face's frame: its points, the eye centres, the direction across the face (left eye to right
// eye) and down it, and the lengths the features are measured in.
struct Frame {
    std::array<Point, 68> pts;
    Point leftEye, rightEye, across, down;
    double E;          // between the eye centres
    double eyeWidth;   // each eye corner to corner, the mean of the two
    Point along(double a, double d) const { return a * across + d * down; }
};

Frame FrameOf(const FaceLandmarks& face)
{
    Frame f;
    for (size_t i = 0; i < 68; ++i)
        f.pts[i] = P(face.points[i]);
    f.leftEye = Mean(f.pts, 36, 41);
    f.rightEye = Mean(f.pts, 42, 47);
    f.E = std::max(1.0, std::abs(f.rightEye - f.leftEye));
    f.across = (f.rightEye - f.leftEye) / f.E;
    f.down = f.across * Point(0, 1);   // a quarter turn: down the face in picture coordinates
    f.eyeWidth = std::max(1.0, (std::abs(f.pts[39] - f.pts[36]) + std::abs(f.pts[45] - f.pts[42])) / 2);
    return f;
}

// The caricature: the mean face put on the face by the eyes (the similarity that maps its eye
// centres onto the face's), then every feature pushed away from where the mean face has it, k
// times as far as it differs, and grown or shrunk k times as much as its size differs.
void PlanCaricature(const Frame& f, int strength, Plan& plan)
{
    if (strength == 0)
        return;
    const std::array<QPointF, 68>& mean = MeanFace();
    std::array<Point, 68> m;
    for (size_t i = 0; i < 68; ++i)
        m[i] = P(mean[i]);
    const Point mLeft = Mean(m, 36, 41), mRight = Mean(m, 42, 47);
    const Point a = (f.rightEye - f.leftEye) / (mRight - mLeft);
    const Point b = f.leftEye - a * mLeft;
    for (Point& p : m)
        p = a * p + b;

    const double k = strength / 80.0;
    struct Group { int first, last; double reach; bool size; };
    // The brows, the nose, the eyes and the mouth: moved as a whole and resized.
    const Group groups[] = {{17, 21, 1.6, false}, {22, 26, 1.6, false}, {27, 35, 1.5, true},
                            {36, 41, 2.2, true},  {42, 47, 2.2, true},  {48, 67, 1.6, true}};
    const size_t before = plan.steps().size();
    double largest = 0;
    Point largestAt = 0, largestBy = 0;
    double largestR = 0;
    auto push = [&](Point at, Point by, double r) {
        if (std::abs(by) > largest) {
            largest = std::abs(by);
            largestAt = at;
            largestBy = by;
            largestR = r;
        }
        plan.push(at, by, r);
    };
    for (const Group& g : groups) {
        const Point cf = Mean(f.pts, g.first, g.last), cm = Mean(m, g.first, g.last);
        const double ef = Extent(f.pts, g.first, g.last, cf), em = Extent(m, g.first, g.last, cm);
        const double r = std::max(g.reach * ef, 0.25 * f.E);
        push(cf, k * (cf - cm), r);
        if (g.size)
            plan.bulge(cf, 2 * ef, k * (ef - em));
    }
    // The jaw line point by point: its sides, its corners and the chin.
    const double jaw = std::abs(f.pts[13] - f.pts[3]);
    for (int i : {2, 4, 6, 8, 10, 12, 14})
        push(f.pts[size_t(i)], k * (f.pts[size_t(i)] - m[size_t(i)]), 0.3 * jaw);
    // However weak, the caricature moves something: the largest push at least a pixel.
    if (plan.steps().size() == before && largest > 0)
        plan.push(largestAt, largestBy / largest * 1.0, largestR);
}

void PlanFeatures(const Frame& f, const FaceSettings& s, Plan& plan)
{
    const auto& p = f.pts;
    const double eyeW = f.eyeWidth;
    const double noseW = std::max(1.0, std::abs(p[35] - p[31]));
    const double noseL = std::max(1.0, std::abs(p[33] - p[27]));
    const double mouthW = std::max(1.0, std::abs(p[54] - p[48]));
    const double jawW = std::max(1.0, std::abs(p[12] - p[4]));
    const double chinH = std::max(1.0, std::abs(p[8] - p[57]));
    const auto v = [](int value) { return value / 100.0; };

    if (s.eyeSize)
        for (Point eye : {f.leftEye, f.rightEye})
            plan.bulge(eye, 1.3 * eyeW, v(s.eyeSize) * 0.18 * eyeW);
    if (s.eyeDistance) {
        const double u = v(s.eyeDistance) * 0.12 * f.E;
        plan.push(f.leftEye, -u * f.across, 1.2 * eyeW);
        plan.push(f.rightEye, u * f.across, 1.2 * eyeW);
    }
    if (s.eyeTilt) {
        const Point up = -v(s.eyeTilt) * 0.2 * eyeW * f.down;
        plan.push(p[36], up, 0.9 * eyeW);
        plan.push(p[45], up, 0.9 * eyeW);
    }
    if (s.noseWidth) {
        // The wings bulged apart or pinched together around the middle of the nose's base.
        plan.bulge((p[31] + p[35]) / 2.0, 0.9 * noseW, v(s.noseWidth) * 0.18 * noseW);
    }
    if (s.noseLength)
        plan.push(p[33], v(s.noseLength) * 0.2 * noseL * f.down, 0.55 * noseL);
    if (s.mouthWidth) {
        const double u = v(s.mouthWidth) * 0.15 * mouthW;
        plan.push(p[48], -u * f.across, 0.45 * mouthW);
        plan.push(p[54], u * f.across, 0.45 * mouthW);
    }
    if (s.smile) {
        const Point up = -v(s.smile) * 0.1 * mouthW * f.down;
        plan.push(p[48], up, 0.35 * mouthW);
        plan.push(p[54], up, 0.35 * mouthW);
    }
    if (s.jawWidth) {
        const double u = v(s.jawWidth) * 0.08 * jawW;
        plan.push(p[4], -u * f.across, 0.3 * jawW);
        plan.push(p[12], u * f.across, 0.3 * jawW);
    }
    if (s.chinLength)
        plan.push(p[8], v(s.chinLength) * 0.3 * chinH * f.down, 0.9 * chinH);
    if (s.foreheadHeight) {
        // No landmark marks the hairline: the forehead is taken to rise a nose's length above the
        // brows (the thirds of a face). Its middle is pushed up or down with a radius that leaves
        // the brows where they are, stretching or squeezing the skin below.
        const Point brows = (p[19] + p[24]) / 2.0;
        plan.push(brows - 0.75 * noseL * f.down, -v(s.foreheadHeight) * 0.3 * noseL * f.down, 0.7 * noseL);
    }
}

}  // namespace

std::string CaricatureStep::cliText() const
{
    const ToolRow& row = Tool(tool);
    std::string s = std::string(row.cliName) + " " + std::to_string(at.x()) + " " + std::to_string(at.y());
    if (row.pointer == PointerProtocol::Drag)
        s += " " + std::to_string(to.x()) + " " + std::to_string(to.y());
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i])
            s += " " + std::to_string(values[i]);
    return s;
}

ToolCall CaricatureStep::call(double zoomPercent) const
{
    const ToolRow& row = Tool(tool);
    ToolCall c;
    c.at = at;
    c.to = to;
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i])
            c.values[i] = WorkingValue(Param(*row.params[i]), values[i], zoomPercent);
    return c;
}

std::span<const FaceSetting> FaceSettingList()
{
    static const FaceSetting list[] = {
        {"eye-size", &FaceSettings::eyeSize, -100, 100},
        {"eye-distance", &FaceSettings::eyeDistance, -100, 100},
        {"eye-tilt", &FaceSettings::eyeTilt, -100, 100},
        {"nose-width", &FaceSettings::noseWidth, -100, 100},
        {"nose-length", &FaceSettings::noseLength, -100, 100},
        {"mouth-width", &FaceSettings::mouthWidth, -100, 100},
        {"smile", &FaceSettings::smile, -100, 100},
        {"jaw-width", &FaceSettings::jawWidth, -100, 100},
        {"chin-length", &FaceSettings::chinLength, -100, 100},
        {"forehead-height", &FaceSettings::foreheadHeight, -100, 100},
        {"caricature", &FaceSettings::caricature, 0, 100},
    };
    return list;
}

std::vector<CaricatureStep> PlanFace(const FaceLandmarks& face, const FaceSettings& settings, double zoomPercent)
{
    for (const FaceSetting& s : FaceSettingList()) {
        const int value = settings.*s.member;
        if (value < s.min || value > s.max)
            throw std::invalid_argument(std::string(s.name) + " must be " + std::to_string(s.min) + " to "
                                        + std::to_string(s.max) + ", not " + std::to_string(value));
    }
    const Frame f = FrameOf(face);
    Plan plan(zoomPercent);
    PlanCaricature(f, settings.caricature, plan);
    PlanFeatures(f, settings, plan);
    return std::move(plan.steps());
}

FaceLandmarks ScaledFace(const FaceLandmarks& face, double sx, double sy)
{
    FaceLandmarks s;
    s.box = QRectF(face.box.x() * sx, face.box.y() * sy, face.box.width() * sx, face.box.height() * sy).toRect();
    for (size_t i = 0; i < 68; ++i)
        s.points[i] = QPointF(face.points[i].x() * sx, face.points[i].y() * sy);
    return s;
}

std::string NoFaceMessage() { return "no face was found in the picture (faces must be whole and not too small)"; }

}  // namespace pf
