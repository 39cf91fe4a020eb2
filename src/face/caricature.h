// The one-click caricature and the face sliders' result: ordinary tool steps (the very warps a
// user could click or drag) planned from every face's landmarks, applied as one change.
#pragma once

#include "face/face_plan.h"
#include "face/landmarks.h"
#include "tools/tool_table.h"

#include <QRect>
#include <vector>

namespace pf {

class Document;

// The one-click caricature at the strength (1..100, the range of the table's
// ParamId::CaricatureStrength): each face's plan with only the caricature set to it, faces in
// order. Even strength 1 moves each face at least a pixel. Slider values are for a picture
// shown at zoomPercent. Throws std::invalid_argument for a strength outside 1..100.
std::vector<CaricatureStep> PlanCaricature(const std::vector<FaceLandmarks>& faces, int strength, double zoomPercent);

// The plans of the faces with the same settings, faces in order.
std::vector<CaricatureStep> PlanFaces(const std::vector<FaceLandmarks>& faces, const FaceSettings& settings,
                                      double zoomPercent);

// Applies the steps to the document through the same tool code as clicks and drags (no history
// step: the caller takes one for the whole). Returns the part of the picture written, or an
// empty rectangle when no pixel changed.
QRect ApplyCaricatureSteps(Document& doc, const std::vector<CaricatureStep>& steps, double zoomPercent,
                           WarpProgress& progress);

}  // namespace pf
