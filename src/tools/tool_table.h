// The table of tools: one row per tool the tools panel offers. Everything that needs to know
// the tools — the work area's pointer handling, the panel's buttons and sliders, pullface-cli's
// steps, defaults and help, the tests — reads it from here.
//
// A tool's parameters are sliders in screen pixels (or plain numbers); a tool runs on picture
// pixels. ToolCall carries the values already turned into what the tool works with: for a
// parameter marked `zoomed`, Round(value / zoom x 100).
#pragma once

#include "warps/warps.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace pf {

class Document;

enum class ToolId { Expand, Shrink, VExpand, VShrink, HExpand, HShrink, TwistRight, TwistLeft, Smear, Pen, Pencil, RedEye, Eraser };

// The tools panel's pages.
enum class ToolPage { Distort, Spiral, Sketch };
constexpr int kToolPages = 3;

// How the pointer (or the panel) applies a tool.
enum class PointerProtocol {
    Click,     // on the picture: a click applies it once, holding the button repeats it every second
    Drag,      // on the picture: applied along the stroke from press to release
    Paint,     // on the picture: applied under the pointer at every move while the button is held
    Command,   // from the panel: its button applies it to the whole picture at once
};

enum class ParamId { DistortRadius, DistortDepth, SpiralRadius, SpiralDepth, PenPressure, PencilContrast, EraserThickness };

// A parameter: a slider of the tools panel, shared by the tools of its page that use it.
struct ParamSpec {
    ParamId id;
    const char* cliName;   // "radius", "depth", ...
    ToolPage page;
    const char* caption;   // the slider's caption in the panel
    int min, max, def;     // the slider's range and starting position
    bool zoomed;           // screen pixels, turned into picture pixels at the zoom
    // A depth follows its radius R: when R changes, the range becomes Round(R / minOver) ..
    // Round(R / maxOver) and the position Round(R / posOver).
    std::optional<ParamId> follows;
    double minOver = 0, maxOver = 0, posOver = 0;

    int followMin(int R) const;
    int followMax(int R) const;
    int followPosition(int R) const;
};

// Where and with what a tool is applied: `at` (and for a drag `to`) in picture pixels, the
// parameters' values as the tool works with them (see above).
struct ToolCall {
    QPoint at;
    QPoint to;
    std::array<int, 2> values{};
};

struct ToolRow {
    ToolId id;
    const char* handler;       // the editor's name for it
    const char* cliName;       // pullface-cli's step
    ToolPage page;
    PointerProtocol pointer;
    const char* glyph;         // the panel button's picture
    const char* tip;           // its tooltip
    int shape;                 // distort page: the radio button (0 spherical, 1 vertical, 2 horizontal); else -1
    std::array<std::optional<ParamId>, 2> params;
    // The panel's progress bar is finished before the picture takes the result (else after).
    bool progressFirst;
    // Applies the tool to the document's picture; returns the part of the picture written.
    // beforeCommit (when set) runs after the tool has computed its result, before the picture
    // takes it.
    QRect (*apply)(Document& doc, const ToolCall& call, WarpProgress& progress,
                   const std::function<void()>& beforeCommit);
    const char* summary;       // one line for pullface-cli's help
};

std::span<const ToolRow> AllTools();
std::span<const ParamSpec> AllParams();
const ToolRow& Tool(ToolId id);
const ParamSpec& Param(ParamId id);
// The tool of a pullface-cli step; null when there is none of that name.
const ToolRow* ToolByCliName(std::string_view name);
// The distort page's tool for a radio button (shape) and expand (true) or shrink.
ToolId DistortTool(int shape, bool expand);
// The tool a page starts with when it is entered.
ToolId FirstToolOf(ToolPage page);
// The parameter whose value is the radius of the brush outline shown with the tool, if any.
std::optional<ParamId> BrushParam(ToolId id);

// Every sketch tool draws from the edge map made when the sketch page is entered: the
// document's preparation for a page's tools.
void EnterPage(Document& doc, ToolPage page);

// The value a parameter works with at the zoom (picture pixels for zoomed ones).
int WorkingValue(const ParamSpec& p, int value, double zoomPercent);

}  // namespace pf
