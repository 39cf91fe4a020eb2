#include "face/caricature.h"

#include "editor/document.h"
#include "picture/picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pf {

namespace {

// A length in picture pixels as the slider value that gives it at the zoom (at least `least`).
int SliderValue(double picturePixels, double zoomPercent, int least)
{
    return std::max(least, Round(picturePixels * zoomPercent / 100));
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
    std::vector<CaricatureStep> steps;
    for (const Face& f : faces) {
        const double E = f.eyeDistance();
        const QPointF mid = (f.leftEye + f.rightEye) / 2;
        // "Down the face": perpendicular to the line through the eyes, so a tilted head is followed.
        const QPointF across = (f.rightEye - f.leftEye) / E;
        const QPointF down(-across.y(), across.x());
        auto add = [&](ToolId tool, QPointF at, double radius, double depthOverRadius) {
            const int R = SliderValue(radius * grow, zoomPercent, 1);
            const int D = SliderValue(radius * grow * depthOverRadius * deepen, zoomPercent, 0);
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
    QRect written;
    for (const CaricatureStep& s : steps) {
        const ToolRow& row = Tool(s.tool);
        ToolCall call;
        call.at = s.at;
        for (size_t i = 0; i < row.params.size(); ++i)
            if (row.params[i])
                call.values[i] = WorkingValue(Param(*row.params[i]), s.values[i], zoomPercent);
        written |= row.apply(doc, call, progress, {});
    }
    return written;
}

}  // namespace pf
