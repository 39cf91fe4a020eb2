// The one-click caricature: for every face found, a short list of ordinary tool steps (the very
// warps a user could click) computed from the face's geometry — both eyes bulged, the forehead
// swollen, the nose enlarged, the jaw squeezed and the chin pinched — applied as one change.
#pragma once

#include "face/face_finder.h"
#include "tools/tool_table.h"

#include <QPoint>
#include <array>
#include <string>
#include <vector>

namespace pf {

class Document;

// One step: a tool of the table at a picture point, with its parameters as slider values (screen
// pixels at the zoom the plan was made for), exactly as a click with those sliders would apply it.
struct CaricatureStep {
    ToolId tool;
    QPoint at;
    std::array<int, kToolParams> values{};
    // The step in pullface-cli's syntax, every value written out: "expand 261 130 31 10".
    std::string cliText() const;
    // The tool's call: the slider values turned into picture pixels at the zoom.
    ToolCall call(double zoomPercent) const;
};

// The steps for the faces at the strength (1..100, the range of the table's
// ParamId::CaricatureStrength; larger is stronger: radii and depths grow, and every depth is at
// least one picture pixel, so that even strength 1 moves the face a little),
// with slider values for a picture shown at zoomPercent. Throws std::invalid_argument for a
// strength outside 1..100.
std::vector<CaricatureStep> PlanCaricature(const std::vector<Face>& faces, int strength, double zoomPercent);

// Applies the steps to the document through the same tool code as clicks (no history step: the
// caller takes one for the whole). Returns the part of the picture written, or an empty rectangle
// when no pixel changed (a face too small for the steps to move anything).
QRect ApplyCaricatureSteps(Document& doc, const std::vector<CaricatureStep>& steps, double zoomPercent,
                           WarpProgress& progress);

}  // namespace pf
