// The face plan: a face's 68 landmarks and the user's settings (a slider per feature and the
// overall caricature) turned into a short list of ordinary tool steps — soft pushes, soft bulges
// and soft pinches, the very warps a user could click — so that the result prints as steps and
// replays exactly.
#pragma once

#include "face/landmarks.h"
#include "tools/tool_table.h"

#include <QPoint>
#include <array>
#include <span>
#include <string>
#include <vector>

namespace pf {

// One step: a tool of the table at a picture point (for a drag tool, from `at` to `to`), with its
// parameters as slider values (screen pixels at the zoom the plan was made for), exactly as a
// click or drag with those sliders would apply it.
struct CaricatureStep {
    ToolId tool;
    QPoint at;
    std::array<int, kToolParams> values{};
    QPoint to;   // drag tools only
    // The step in pullface-cli's syntax, every value written out: "soft-expand 261 130 31 10".
    std::string cliText() const;
    // The tool's call: the slider values turned into picture pixels at the zoom.
    ToolCall call(double zoomPercent) const;
};

// What to change on a face: each feature -100..100 (0 leaves it, positive is more: bigger eyes,
// eyes further apart, outer eye corners up, a wider and longer nose, a wider mouth, a smile, a
// wider jaw, a longer chin, a taller forehead), and the overall caricature 0..100 (how far every
// feature is pushed away from the mean face).
struct FaceSettings {
    int eyeSize = 0;
    int eyeDistance = 0;
    int eyeTilt = 0;
    int noseWidth = 0;
    int noseLength = 0;
    int mouthWidth = 0;
    int smile = 0;
    int jawWidth = 0;
    int chinLength = 0;
    int foreheadHeight = 0;
    int caricature = 0;
    bool operator==(const FaceSettings&) const = default;
};

// The settings by name, in the order the face dialog shows them: the name pullface-cli's `face`
// step takes ("eye-size") and the range.
struct FaceSetting {
    const char* name;
    int FaceSettings::*member;
    int min, max;
};
std::span<const FaceSetting> FaceSettingList();

// The steps that change the face as the settings say, with slider values for a picture shown at
// zoomPercent. Every step stays below the size at which its warp could fold the picture, so any
// settings give a smooth result. Settings all 0 give no step. Throws std::invalid_argument for a
// value outside its range.
std::vector<CaricatureStep> PlanFace(const FaceLandmarks& face, const FaceSettings& settings, double zoomPercent);

// The face's landmarks as seen on a copy of the picture scaled by (sx, sy).
FaceLandmarks ScaledFace(const FaceLandmarks& face, double sx, double sy);

// The message for a picture without a face, after the step's name ("caricature: ...").
std::string NoFaceMessage();

}  // namespace pf
