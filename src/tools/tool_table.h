// The table of tools: one row per tool the tools panel offers, one per parameter slider, and one
// per whole-picture command of pullface-cli. Everything that needs to know the tools — the work
// area's pointer handling, the panel's pages (every widget, its place and its object name),
// pullface-cli's steps, defaults and help, the job runner's progress, the tests — reads it from
// here; nothing else names a tool or a parameter by case.
//
// The panel's texts (captions, tooltips) are English, marked for translation in the context
// "pf::ToolsPanel"; the panel shows them translated. The tools' summaries are marked in "pf::Jobs".
//
// A tool's parameters are sliders in screen pixels (or plain numbers); a tool runs on picture
// pixels. ToolCall carries the values already turned into what the tool works with: for a
// parameter marked `zoomed`, Round(value / zoom x 100).
#pragma once

#include "warps/warps.h"

#include <QPoint>
#include <QRect>
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pf {

class Document;

enum class ToolId { Expand, Shrink, VExpand, VShrink, HExpand, HShrink, TwistRight, TwistLeft, Smear, Pen, Pencil, RedEye, Eraser,
                    SoftExpand, SoftShrink, SoftPush };

// The tools panel's pages, in the order of their tabs.
enum class ToolPage { Distort, Spiral, Sketch };
constexpr int kToolPages = 3;

// How the pointer (or the panel) applies a tool.
enum class PointerProtocol {
    Click,     // on the picture: a click applies it once, holding the button repeats it every second
    Drag,      // on the picture: applied along the stroke from press to release
    Paint,     // on the picture: applied under the pointer at every move while the button is held
    Command,   // from the panel: its button applies it to the whole picture at once
};

enum class ParamId { DistortRadius, DistortDepth, SpiralRadius, SpiralDepth, PenPressure, PencilContrast, EraserThickness,
                     CaricatureStrength };
constexpr std::size_t kParamCount = std::size_t(ParamId::CaricatureStrength) + 1;

// The most parameters one tool takes: the size of ToolRow::params and of ToolCall::values.
constexpr std::size_t kToolParams = 2;

// A widget's place on its parent in pixels: left, top, width, height. Labels take the size of
// their text (w and h 0).
struct Place {
    int x = 0, y = 0, w = 0, h = 0;
};

// When a parameter's slider (with its labels) shows.
enum class Shown {
    Always,
    WithItsTools,   // only while the tool chosen on its page uses it; hidden at start
    WithItsToolsShownAtStart,   // the same, shown until a tool of its page is first chosen
};

// A parameter: a slider of the tools panel, shared by the tools of its page that use it.
struct ParamRow {
    ParamId id;
    const char* cliName;     // "radius", "depth", ...: pullface-cli's word in messages
    const char* cliLetter;   // "R", "D", ...: its place holder in pullface-cli's help
    ToolPage page;
    const char* caption;     // the slider's caption in the panel
    int min, max, def;       // the slider's range and starting position
    bool zoomed;             // screen pixels, turned into picture pixels at the zoom
    // A depth follows its radius R: when R changes, the range becomes Round(R / minOver) ..
    // Round(R / maxOver) and the position Round(R / posOver).
    std::optional<ParamId> follows = {};
    double minOver = 0, maxOver = 0, posOver = 0;

    // The panel: the slider, its caption label and the label showing its number (none when
    // numberLabel is null), with their object names and places on the page.
    const char* slider = nullptr;
    Place sliderPlace = {};
    const char* captionLabel = nullptr;
    Place captionPlace = {};
    const char* numberLabel = nullptr;
    Place numberPlace = {};
    // The number shows Round(value x 100 / percentOf) when set (a percentage of the range),
    // else the value; before the slider first moves it shows firstNumber when set.
    int percentOf = 0;
    const char* firstNumber = nullptr;
    Shown shown = Shown::Always;
    // When it moves, the panel's progress bar's maximum becomes progressPerUnit x its value in
    // picture pixels; on entering its page, progressPerUnit x its position (0: it never sets it).
    int progressPerUnit = 0;
    const char* tip = nullptr;   // the slider's tooltip
    int order = 0;               // its widgets' place among the page's widgets (creation and tab order)

    int followMin(int R) const;
    int followMax(int R) const;
    int followPosition(int R) const;
    // The text of the number label for the slider's value.
    int shownNumber(int value) const;
};

// Where and with what a tool is applied: `at` (and for a drag `to`) in picture pixels, the
// parameters' values as the tool works with them (see above).
struct ToolCall {
    QPoint at;
    QPoint to;
    std::array<int, kToolParams> values{};
};

// A tool's button on the panel. Tools sharing a button (the distort page's expand and shrink,
// chosen among by the shape buttons) carry the same one.
struct ToolButton {
    const char* name;          // its object name: "SpeedButton1"
    const char* parent;        // the frame it sits in (a FrameRow's name), or null: the page
    Place place;
    const char* glyph;         // its picture (ui/glyphs)
    const char* tip;           // its tooltip
    // One of its parent's group of buttons: pressing one releases the others, and it chooses its
    // tool. Else a plain push button.
    bool grouped;
    bool pressedAtStart;
    int order;                 // its place among the page's widgets (creation and tab order)
};

struct ToolRow {
    ToolId id;
    const char* handler;       // the editor's name for it
    const char* cliName;       // pullface-cli's step
    ToolPage page;
    PointerProtocol pointer;
    ToolButton button;
    int shape;                 // the shape button (ShapeRow) that chooses it along with its button; else -1
    std::array<std::optional<ParamId>, kToolParams> params;
    // The panel's progress bar is finished before the picture takes the result (else after).
    bool progressFirst;
    // Applies the tool to the document's picture; returns the part of the picture written.
    // beforeCommit (when set) runs after the tool has computed its result, before the picture
    // takes it.
    QRect (*apply)(Document& doc, const ToolCall& call, WarpProgress& progress,
                   const std::function<void()>& beforeCommit);
    // The steps of progress its work makes in all for the call (for a drag, an estimate); null:
    // it tells none.
    int (*steps)(const ToolCall& call);
    const char* summary;       // one line for pullface-cli's help
    // The part of a picture of the given size the call can write (clipped, possibly empty);
    // null: the whole picture (commands) or a spot under the pointer (paint tools). May throw
    // std::invalid_argument for arguments the tool refuses.
    QRect (*bounds)(const ToolCall& call, QSize picture) = nullptr;
    // A drag tool's stroke drawn into `part`, the picture's region at `origin` pre-filled with the
    // picture's pixels, reading the untouched `picture`: the work area's preview while the button
    // is held. Null for the other tools.
    void (*preview)(const QImage& picture, QImage& part, QPoint origin, const ToolCall& call) = nullptr;
};

// A shape button of the distort page (a radio button): it chooses, with the pressed tool button,
// the tools of its shape.
struct ShapeRow {
    int shape;
    ToolPage page;
    const char* name;          // object name: "RadioButton1"
    const char* caption;
    Place place;
    bool checkedAtStart;
    int order;
};

// A framed panel of a page holding tool buttons (each frame is a button group of its own), or a
// label on a page that belongs to no slider.
struct FrameRow {
    ToolPage page;
    const char* name;
    Place place;
    int order;
};
struct NoteRow {
    ToolPage page;
    const char* name;
    const char* text;
    Place place;
    bool whiteBackground;
    int order;
};

// A page of the panel: its tab's caption, the tool it starts with, and whether entering it
// presses that tool's button (and shape button) again and sets the progress bar's range. The
// sketch page keeps its buttons as they were left.
struct PageRow {
    ToolPage page;
    const char* caption;
    ToolId first;
    bool entryPressesFirst;
};

// A whole-picture command of pullface-cli, and where it has one, its button on the panel.
enum class CommandId { Crop, Resize, Caricature, Face };
struct CommandArg {
    const char* word;          // the name in messages: "X", "width"
    bool coordinate;           // a coordinate of the warps' range; else a positive size
};
struct CommandRow {
    CommandId id;
    const char* cliName;
    const char* syntax;        // its arguments in pullface-cli's help: "X Y W H"
    std::array<CommandArg, 4> args;
    int argCount;
    std::optional<ParamId> option;   // an optional last argument, a parameter of the table
    const char* summary;
    // Its button on the panel (name null: none).
    const char* button = nullptr;
    ToolPage page = ToolPage::Distort;
    const char* caption = nullptr;
    const char* tip = nullptr;
    Place place = {};
    int order = 0;
};

std::span<const ToolRow> AllTools();
std::span<const ParamRow> AllParams();
std::span<const ShapeRow> AllShapes();
std::span<const FrameRow> AllFrames();
std::span<const NoteRow> AllNotes();
std::span<const PageRow> AllPages();
std::span<const CommandRow> AllCommands();
const ToolRow& Tool(ToolId id);
const ParamRow& Param(ParamId id);
const PageRow& Page(ToolPage page);
const CommandRow& CommandRowOf(CommandId id);
// The tool of a pullface-cli step; null when there is none of that name.
const ToolRow* ToolByCliName(std::string_view name);
const CommandRow* CommandByCliName(std::string_view name);
// The tool a button stands for when the shape button `shape` is checked (-1: none).
ToolId ToolOfButton(std::string_view button, int shape);
// The tool a page starts with when it is entered.
ToolId FirstToolOf(ToolPage page);
// The parameter whose value is the radius of the brush outline shown with the tool, if any.
std::optional<ParamId> BrushParam(ToolId id);
// Whether the tool takes the parameter.
bool Uses(const ToolRow& tool, ParamId param);

// Every sketch tool draws from the edge map made when the sketch page is entered: the
// document's preparation for a page's tools.
void EnterPage(Document& doc, ToolPage page);

// The value a parameter works with at the zoom (picture pixels for zoomed ones).
int WorkingValue(const ParamRow& p, int value, double zoomPercent);

// The step of pullface-cli that applies the tool as `call` does, every value written out, at a
// zoom of 100 % ("expand 120 80 50 16"). A size of 0 picture pixels (a small slider at a large
// zoom), which no slider gives at 100 %, is written at 200 % between two zoom steps.
std::string StepText(const ToolRow& row, const ToolCall& call);
// Notes in the document's steps that the tool was applied as `call` says (after the picture took
// its result).
void RecordStep(Document& doc, const ToolRow& row, const ToolCall& call);
// A whole-picture command's step with its arguments: "crop 10 20 300 200".
std::string CommandStepText(CommandId id, std::span<const int> args);

}  // namespace pf
