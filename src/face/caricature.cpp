#include "face/caricature.h"

#include "editor/document.h"
#include "picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace pf {

namespace {

// A length in picture pixels as the slider value that gives it at the zoom (at least `least`).
int SliderValue(double picturePixels, double zoomPercent, int least)
{
    return std::max(least, Round(picturePixels * zoomPercent / 100));
}

// The smallest slider value that is at least one picture pixel at the zoom: a depth rounded below
// it would leave the warp doing nothing, and the weakest strengths changing nothing at all.
int OnePixel(double zoomPercent)
{
    int v = 1;
    while (ToPicture(v, zoomPercent) < 1)
        ++v;
    return v;
}

// Whether the two pictures of one size differ inside the part.
bool Differ(const QImage& a, const QImage& b, const QRect& part)
{
    const QRect r = part & a.rect();
    if (r.isEmpty())
        return false;
    const size_t bytes = size_t(r.width()) * 3;
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (std::memcmp(a.constScanLine(y) + size_t(r.left()) * 3, b.constScanLine(y) + size_t(r.left()) * 3, bytes) != 0)
            return true;
    return false;
}

}  // namespace

std::string CaricatureStep::cliText() const
{
    const ToolRow& row = Tool(tool);
    std::string s = std::string(row.cliName) + " " + std::to_string(at.x()) + " " + std::to_string(at.y());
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
    for (size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i])
            c.values[i] = WorkingValue(Param(*row.params[i]), values[i], zoomPercent);
    return c;
}

std::vector<CaricatureStep> PlanCaricature(const std::vector<Face>& faces, int strength, double zoomPercent)
{
    const ParamRow& range = Param(ParamId::CaricatureStrength);
    if (strength < range.min || strength > range.max)
        throw std::invalid_argument("the caricature's strength must be 1 to 100, not " + std::to_string(strength));
    // k: 0.02 (a hint) .. 1 (the default) .. 2 (wild). Radii grow a little with it, depths a lot
    // up to the default and more gently beyond, so that the face stays recognisable.
    const double k = strength / 50.0;
    const double grow = 0.8 + 0.2 * k;
    const double deepen = k <= 1 ? 1.4 * k : 1.4 + 0.4 * (k - 1);
    const int leastDepth = OnePixel(zoomPercent);
    std::vector<CaricatureStep> steps;
    for (const Face& f : faces) {
        const double E = f.eyeDistance();
        const QPointF mid = (f.leftEye + f.rightEye) / 2;
        // "Down the face": perpendicular to the line through the eyes, so a tilted head is followed.
        const QPointF across = (f.rightEye - f.leftEye) / E;
        const QPointF down(-across.y(), across.x());
        auto add = [&](ToolId tool, QPointF at, double radius, double depthOverRadius) {
            const int R = SliderValue(radius * grow, zoomPercent, 1);
            const int D = SliderValue(radius * grow * depthOverRadius * deepen, zoomPercent, leastDepth);
            steps.push_back({tool, QPoint(int(std::lround(at.x())), int(std::lround(at.y()))), {R, D}});
        };
        add(ToolId::Expand, f.leftEye, 0.5 * E, 1.0 / 3);              // big eyes
        add(ToolId::Expand, f.rightEye, 0.5 * E, 1.0 / 3);
        add(ToolId::Expand, mid - 0.85 * E * down, 0.75 * E, 1.0 / 4);  // a swollen forehead
        add(ToolId::Expand, mid + 0.6 * E * down, 0.38 * E, 1.0 / 3);   // a bigger nose
        add(ToolId::HShrink, mid + 1.25 * E * down, 0.85 * E, 1.0 / 5);  // a narrower jaw
        add(ToolId::Shrink, mid + 1.6 * E * down, 0.55 * E, 1.0 / 3);   // a small chin
    }
    return steps;
}

QRect ApplyCaricatureSteps(Document& doc, const std::vector<CaricatureStep>& steps, double zoomPercent,
                           WarpProgress& progress)
{
    const QImage before = doc.picture();   // shares the pixels until the first step writes
    QRect written;
    for (const CaricatureStep& s : steps) {
        written |= Tool(s.tool).apply(doc, s.call(zoomPercent), progress, {});
    }
    if (doc.picture().size() != before.size())
        return written;
    return Differ(before, doc.picture(), written) ? written : QRect();
}

}  // namespace pf
