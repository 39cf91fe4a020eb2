/*
 * Turns face landmarks into one list of tool steps and applies them. PlanCaricature checks the
 * strength and builds settings with only the caricature set, and PlanFaces joins each face's
 * PlanFace. ApplyCaricatureSteps runs every step through its tool's apply, unites the rectangles
 * they report, and compares that part with the picture as it was before to tell whether any pixel
 * changed.
 */
#include "face/caricature.h"

#include "editor/document.h"
#include "picture/picture.h"

#include <cstring>
#include <stdexcept>

namespace pf {

namespace {

// Whether the two pictures of one size differ inside the part.
bool Differ(const QImage& a, const QImage& b, const QRect& part)
{
    const QRect r = part & a.rect();
    if (r.isEmpty())
        return false;
    // Three bytes a pixel, the width of one row of the part.
    const size_t bytes = size_t(r.width()) * 3;
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (std::memcmp(a.constScanLine(y) + size_t(r.left()) * 3, b.constScanLine(y) + size_t(r.left()) * 3, bytes) != 0)
            return true;
    return false;
}

}  // namespace

std::vector<CaricatureStep> PlanCaricature(const std::vector<FaceLandmarks>& faces, int strength, double zoomPercent)
{
    const ParamRow& range = Param(ParamId::CaricatureStrength);
    if (strength < range.min || strength > range.max)
        throw std::invalid_argument("the caricature's strength must be 1 to 100, not " + std::to_string(strength));
    FaceSettings settings;
    settings.caricature = strength;
    return PlanFaces(faces, settings, zoomPercent);
}

std::vector<CaricatureStep> PlanFaces(const std::vector<FaceLandmarks>& faces, const FaceSettings& settings,
                                      double zoomPercent)
{
    std::vector<CaricatureStep> steps;
    for (const FaceLandmarks& f : faces) {
        const std::vector<CaricatureStep> one = PlanFace(f, settings, zoomPercent);
        steps.insert(steps.end(), one.begin(), one.end());
    }
    return steps;
}

QRect ApplyCaricatureSteps(Document& doc, const std::vector<CaricatureStep>& steps, double zoomPercent,
                           WarpProgress& progress)
{
    const QImage before = doc.picture();   // shares the pixels until the first step writes
    QRect written;
    for (const CaricatureStep& s : steps)
        written |= Tool(s.tool).apply(doc, s.call(zoomPercent), progress, {});
    // A step that changed the picture's size leaves nothing to compare pixel by pixel, so the
    // written part is returned as it is.
    if (doc.picture().size() != before.size())
        return written;
    return Differ(before, doc.picture(), written) ? written : QRect();
}

}  // namespace pf
