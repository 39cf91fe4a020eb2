/*
 * Constant tables describe every tool, parameter slider, shape button, frame, note, page and
 * command, with lookup functions over them. Each ToolRow ties a tool to its apply function, its
 * progress-step function and its bounds function. The apply functions run the edit on the
 * Document's pixels, either handing beforeCommit on or calling it before writing, then report the
 * written rectangle through doc.changed or replace the whole picture. StepText and RecordStep turn
 * a ToolCall into the step's command-line text and pass it to the document's record or
 * recordDrawing. Lookups by id throw std::logic_error when nothing matches; lookups by name return
 * null.
 */
#include "tools/tool_table.h"

#include "editor/document.h"
#include "editor/picture_edits.h"
#include "picture/picture.h"
#include "sketch/sketch.h"

#include <algorithm>
#include <stdexcept>

namespace pf {

namespace {

// ---- Apply functions: one per kind of tool ----

template <WarpKind kind>
QRect ApplyClickWarp(Document& doc, const ToolCall& c, WarpProgress& progress, const std::function<void()>& beforeCommit)
{
    // values[0] and values[1] are the radius and the depth, in the order of kDistortParams or
    // kSpiralParams; the rectangle WarpInPlace reports is what gets marked changed.
    const QRect written = WarpInPlace(doc.pixels(), kind, c.at.x(), c.at.y(), c.values[0], c.values[1], progress, beforeCommit);
    doc.changed(written);
    return written;
}

// The drag tools: each a stroke from `at` to `to` with its brush radius, worked on the part of
// the picture it can write.
QRect SmearBox(const ToolCall& c, QSize picture)
{
    // values[0] is the stroke's brush radius, the only parameter of the smear and soft-push rows.
    return SmearBounds(c.at.x(), c.at.y(), c.to.x(), c.to.y(), c.values[0], picture);
}
void SmearPart(const QImage& picture, QImage& part, QPoint origin, const ToolCall& c, WarpProgress& progress)
{
    ApplySmear(picture, part, origin, c.at.x(), c.at.y(), c.to.x(), c.to.y(), c.values[0], progress);
}
QRect SoftPushBox(const ToolCall& c, QSize picture)
{
    return SoftPushBounds(c.at.x(), c.at.y(), c.to.x(), c.to.y(), c.values[0], picture);
}
void SoftPushPart(const QImage& picture, QImage& part, QPoint origin, const ToolCall& c, WarpProgress& progress)
{
    ApplySoftPush(picture, part, origin, c.at.x(), c.at.y(), c.to.x(), c.to.y(), c.values[0], progress);
}

template <auto Box, auto Part>
QRect ApplyStroke(Document& doc, const ToolCall& c, WarpProgress& progress, const std::function<void()>& beforeCommit)
{
    // The box is computed on the picture size before editing; its top-left corner is passed as
    // origin so that Part can map the part's pixels back to picture coordinates.
    const QRect box = Box(c, doc.picture().size());
    // The rectangle EditPartInPlace returns, not the box, is what gets marked changed.
    const QRect written = EditPartInPlace(
        doc.pixels(), box, [&](const QImage& picture, QImage& part) { Part(picture, part, box.topLeft(), c, progress); },
        beforeCommit);
    doc.changed(written);
    return written;
}

// The same Part runs as for the real stroke, with a default WarpProgress, so the preview shows
// what the apply would write.
template <auto Part>
void PreviewStroke(const QImage& picture, QImage& part, QPoint origin, const ToolCall& c)
{
    WarpProgress none;
    Part(picture, part, origin, c, none);
}

// values[0] is already the thickness in picture pixels (WorkingValue converted it), so the spot is
// built directly instead of through EraserSpotAt.
QRect ApplyEraser(Document& doc, const ToolCall& c, WarpProgress&, const std::function<void()>& beforeCommit)
{
    const EraserSpot spot{c.at.x(), c.at.y(), c.values[0]};
    // The rectangle is found before any pixel is touched; a negative radius throws here, before
    // beforeCommit runs.
    const QRect touched = EraseDiscRect(doc.picture().size(), spot);
    // beforeCommit runs even when the spot misses the picture, so the caller sees the same
    // sequence either way.
    if (beforeCommit)
        beforeCommit();
    // Returning early means the document is neither written nor marked changed for a spot wholly
    // outside.
    if (touched.isEmpty())
        return QRect();
    EraseDisc(doc.pixels(), spot);
    doc.changed(touched);
    return touched;
}

// The filter has already produced result when this runs, so a filter that throws leaves the
// document untouched and beforeCommit uncalled.
QRect Replace(Document& doc, const QImage& result, const std::function<void()>& beforeCommit)
{
    if (beforeCommit)
        beforeCommit();
    doc.replace(result);
    return result.rect();
}

QRect ApplyPen(Document& doc, const ToolCall& c, WarpProgress&, const std::function<void()>& beforeCommit)
{
    // The pen drawing is made from doc.edgeMap, not from the current picture; EnterPage builds
    // that map when the sketch page is entered.
    return Replace(doc, PenDrawing(doc.edgeMap, c.values[0]), beforeCommit);
}

QRect ApplyPencil(Document& doc, const ToolCall& c, WarpProgress&, const std::function<void()>& beforeCommit)
{
    return Replace(doc, PencilDrawing(doc.edgeMap, c.values[0]), beforeCommit);
}

QRect ApplyRedEye(Document& doc, const ToolCall&, WarpProgress&, const std::function<void()>& beforeCommit)
{
    // Red-eye removal, unlike the pen and pencil, filters the current picture.
    return Replace(doc, MedianFilter3x3(doc.picture()), beforeCommit);
}

// The steps of progress: a click warp's passes exactly; for the smear, about one stroke class's
// disc columns at the brush radius (its disc grows with the stroke: the bar may fill early).
template <WarpKind kind>
int ClickWarpSteps(const ToolCall& c)
{
    return WarpSteps(kind, c.values[0]);
}

// A disc of radius r spans 2 r + 1 columns; r = 50 gives 101 steps.
int SmearSteps(const ToolCall& c) { return 2 * c.values[0] + 1; }

// A drag that ends where it began has no steps.
int SoftPushStepsOf(const ToolCall& c) { return c.at == c.to ? 0 : SoftPushSteps(c.values[0]); }

QRect ClickWarpBox(const ToolCall& c, QSize picture)
{
    return WarpBounds(c.at.x(), c.at.y(), c.values[0], picture);
}

// ---- The tables ----
// The panel's widgets carry the object names the old layout gave them. Their texts are marked for
// translation, the panel's in the context of the tools panel, which translates them, and the tools'
// summaries in that of the jobs, which name the work by them (pullface-cli shows them untranslated).

using P = ParamId;
using T = ToolId;

// Short aliases for the pages keep the rows below on few lines.
constexpr auto D = ToolPage::Distort;
constexpr auto S = ToolPage::Spiral;
constexpr auto K = ToolPage::Sketch;

// Rows use designated initialisers and must stay in ParamId order. zoomed marks values given in
// screen pixels and converted by WorkingValue. A row with follows takes its range and position
// from the parameter it follows, through minOver, maxOver and posOver.
constexpr ParamRow kParams[] = {
    {.id = P::DistortRadius, .cliName = "radius", .cliLetter = "R", .page = D, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Radius"), .min = 10, .max = 500,
     .def = 50, .zoomed = true, .slider = "TrackBar1", .sliderPlace = {32, 112, 161, 17}, .captionLabel = "Label3",
     .captionPlace = {8, 117}, .numberLabel = "Label2", .numberPlace = {192, 117}, .progressPerUnit = 4, .order = 9},
    {.id = P::DistortDepth, .cliName = "depth", .cliLetter = "D", .page = D, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Depth"), .min = 3, .max = 30,
     .def = 15, .zoomed = true, .follows = P::DistortRadius, .minOver = 10.0, .maxOver = 1.5, .posOver = 3.0,
     .slider = "TrackBar2", .sliderPlace = {32, 152, 161, 17}, .captionLabel = "Label4", .captionPlace = {8, 157},
     .numberLabel = "Label5", .numberPlace = {192, 157}, .order = 10},
    {.id = P::SpiralRadius, .cliName = "radius", .cliLetter = "R", .page = S, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Radius"), .min = 10, .max = 500,
     .def = 100, .zoomed = true, .slider = "TrackBar3", .sliderPlace = {40, 48, 145, 17}, .captionLabel = "Label13",
     .captionPlace = {16, 50}, .numberLabel = "Label6", .numberPlace = {185, 50}, .progressPerUnit = 4, .order = 4},
    {.id = P::SpiralDepth, .cliName = "depth", .cliLetter = "D", .page = S, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Depth"), .min = 2, .max = 30,
     .def = 10, .zoomed = true, .follows = P::SpiralRadius, .minOver = 50.0, .maxOver = 3.0, .posOver = 10.0,
     .slider = "TrackBar4", .sliderPlace = {40, 80, 145, 17}, .captionLabel = "Label14", .captionPlace = {16, 83},
     .numberLabel = "Label7", .numberPlace = {185, 83}, .shown = Shown::WithItsToolsShownAtStart, .order = 5},
    {.id = P::PenPressure, .cliName = "threshold", .cliLetter = "T", .page = K, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Pen pressure:"), .min = 1,
     .max = 255, .def = 150, .zoomed = false, .slider = "TrackBar5", .sliderPlace = {8, 32, 177, 17},
     .captionLabel = "Label8", .captionPlace = {16, 16}, .numberLabel = "Label9", .numberPlace = {102, 16}, .order = 1},
    {.id = P::PencilContrast, .cliName = "contrast", .cliLetter = "P", .page = K, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Pencil contrast:"), .min = 0,
     .max = 89, .def = 45, .zoomed = false, .slider = "TrackBar7", .sliderPlace = {8, 80, 177, 17},
     .captionLabel = "Label1", .captionPlace = {16, 64}, .numberLabel = "Label11", .numberPlace = {110, 64},
     .percentOf = 89, .firstNumber = "50", .order = 3},
    {.id = P::EraserThickness, .cliName = "thickness", .cliLetter = "T", .page = K, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Eraser thickness:"), .min = 1,
     .max = 50, .def = 25, .zoomed = true, .slider = "TrackBar8", .sliderPlace = {48, 192, 142, 17},
     .captionLabel = "Label16", .captionPlace = {56, 176}, .numberLabel = "Label17", .numberPlace = {192, 195},
     .shown = Shown::WithItsTools, .order = 8},
    // The one-click caricature's strength: every face found exaggerated, at 1 to 100.
    {.id = P::CaricatureStrength, .cliName = "strength", .cliLetter = "S", .page = D, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Strength"), .min = 1,
     .max = 100, .def = 50, .zoomed = false, .slider = "TrackBarStrength", .sliderPlace = {32, 190, 105, 17},
     .captionLabel = "LabelStrength", .captionPlace = {8, 195}, .tip = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Caricature strength"), .order = 11},
};

// Evaluated at compile time, so Param(id) can index kParams directly.
constexpr bool ParamsInIdOrder()
{
    for (std::size_t i = 0; i < std::size(kParams); ++i)
        if (kParams[i].id != ParamId(i))
            return false;
    return true;
}
static_assert(std::size(kParams) == kParamCount && ParamsInIdOrder(), "one parameter row per ParamId, in its order");

// The distort page's two buttons, each standing for four tools chosen by the shape buttons.
constexpr ToolButton kExpandButton{"SpeedButton1", "Panel1", {8, 8, 25, 21}, "expand", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Expand"), true, true, 6};
// Both buttons sit in Panel1, and each stands for four rows of kTools; the chosen shape index
// tells them apart in ToolOfButton.
constexpr ToolButton kShrinkButton{"SpeedButton2", "Panel1", {56, 8, 25, 21}, "shrink", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Shrink"), true, false, 7};

constexpr auto Click = PointerProtocol::Click;
// The second slot is left empty by tools that take only a brush radius.
constexpr std::array<std::optional<ParamId>, kToolParams> kDistortParams{P::DistortRadius, P::DistortDepth};
constexpr std::array<std::optional<ParamId>, kToolParams> kSpiralParams{P::SpiralRadius, P::SpiralDepth};

// Variable templates let each row name its apply and step functions by the warp kind alone.
template <WarpKind kind>
constexpr auto Warp = ApplyClickWarp<kind>;
template <WarpKind kind>
constexpr auto WarpStepsOf = ClickWarpSteps<kind>;

// Command tools give no step function and no bounds. A shape of -1 means the button alone picks
// the tool; 0..3 match the shape radio buttons of kShapes.
const ToolRow kTools[] = {
    {T::Expand, "SphericalExpand", "expand", D, Click, kExpandButton, 0, kDistortParams, true,
     Warp<WarpKind::SphericalExpand>, WarpStepsOf<WarpKind::SphericalExpand>, QT_TRANSLATE_NOOP("pf::Jobs", "bulge under a spherical dome"), ClickWarpBox},
    {T::Shrink, "SphericalShrink", "shrink", D, Click, kShrinkButton, 0, kDistortParams, false,
     Warp<WarpKind::SphericalShrink>, WarpStepsOf<WarpKind::SphericalShrink>, QT_TRANSLATE_NOOP("pf::Jobs", "pinch under a spherical dome"), ClickWarpBox},
    {T::VExpand, "VerticalExpand", "vexpand", D, Click, kExpandButton, 1, kDistortParams, false,
     Warp<WarpKind::VerticalExpand>, WarpStepsOf<WarpKind::VerticalExpand>, QT_TRANSLATE_NOOP("pf::Jobs", "stretch vertically"), ClickWarpBox},
    {T::VShrink, "VerticalShrink", "vshrink", D, Click, kShrinkButton, 1, kDistortParams, false,
     Warp<WarpKind::VerticalShrink>, WarpStepsOf<WarpKind::VerticalShrink>, QT_TRANSLATE_NOOP("pf::Jobs", "squeeze vertically"), ClickWarpBox},
    {T::HExpand, "HorizontalExpand", "hexpand", D, Click, kExpandButton, 2, kDistortParams, false,
     Warp<WarpKind::HorizontalExpand>, WarpStepsOf<WarpKind::HorizontalExpand>, QT_TRANSLATE_NOOP("pf::Jobs", "stretch horizontally"), ClickWarpBox},
    {T::HShrink, "HorizontalShrink", "hshrink", D, Click, kShrinkButton, 2, kDistortParams, false,
     Warp<WarpKind::HorizontalShrink>, WarpStepsOf<WarpKind::HorizontalShrink>, QT_TRANSLATE_NOOP("pf::Jobs", "squeeze horizontally"), ClickWarpBox},
    // The soft shape's bulge and pinch behind the expand and shrink buttons, and the soft push.
    {T::SoftExpand, "SoftExpand", "soft-expand", D, Click, kExpandButton, 3, kDistortParams, false,
     Warp<WarpKind::SoftExpand>, WarpStepsOf<WarpKind::SoftExpand>, QT_TRANSLATE_NOOP("pf::Jobs", "bulge softly, with no rim"),
     ClickWarpBox},
    {T::SoftShrink, "SoftShrink", "soft-shrink", D, Click, kShrinkButton, 3, kDistortParams, false,
     Warp<WarpKind::SoftShrink>, WarpStepsOf<WarpKind::SoftShrink>, QT_TRANSLATE_NOOP("pf::Jobs", "pinch softly, with no rim"),
     ClickWarpBox},
    {T::SoftPush, "SoftPush", "soft-push", D, PointerProtocol::Drag,
     {"SpeedButtonPush", "Panel1", {8, 36, 25, 21}, "softpush", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Soft push"), true, false, 8}, -1,
     {P::DistortRadius, std::nullopt}, false, ApplyStroke<SoftPushBox, SoftPushPart>, SoftPushStepsOf,
     QT_TRANSLATE_NOOP("pf::Jobs", "push a disc softly towards the release point"), SoftPushBox,
     PreviewStroke<SoftPushPart>},
    {T::TwistRight, "TwistRight", "twist-right", S, Click,
     {"SpeedButton11", nullptr, {16, 16, 25, 21}, "twistright", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Twist right"), true, false, 1}, -1, kSpiralParams, false,
     Warp<WarpKind::TwistRight>, WarpStepsOf<WarpKind::TwistRight>, QT_TRANSLATE_NOOP("pf::Jobs", "twist clockwise"), ClickWarpBox},
    {T::TwistLeft, "TwistLeft", "twist-left", S, Click,
     {"SpeedButton12", nullptr, {64, 16, 25, 21}, "twistleft", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Twist left"), true, false, 2}, -1, kSpiralParams, false,
     Warp<WarpKind::TwistLeft>, WarpStepsOf<WarpKind::TwistLeft>, QT_TRANSLATE_NOOP("pf::Jobs", "twist anticlockwise"), ClickWarpBox},
    {T::Smear, "Smear", "smear", S, PointerProtocol::Drag,
     {"SpeedButton3", nullptr, {112, 16, 25, 21}, "smear", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Smear"), true, false, 3}, -1, {P::SpiralRadius, std::nullopt},
     false, ApplyStroke<SmearBox, SmearPart>, SmearSteps, QT_TRANSLATE_NOOP("pf::Jobs", "push the picture along a stroke"), SmearBox,
     PreviewStroke<SmearPart>},
    {T::Pen, "PenDrawing", "pen", K, PointerProtocol::Command,
     {"SpeedButton4", nullptr, {192, 30, 25, 21}, "pen", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Pen drawing"), false, false, 2}, -1, {P::PenPressure, std::nullopt},
     false, ApplyPen, nullptr, QT_TRANSLATE_NOOP("pf::Jobs", "pen drawing")},
    {T::Pencil, "pencil", "pencil", K, PointerProtocol::Command,
     {"SpeedButton5", nullptr, {192, 78, 25, 21}, "pencil", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Pencil drawing"), false, false, 4}, -1,
     {P::PencilContrast, std::nullopt}, false, ApplyPencil, nullptr, QT_TRANSLATE_NOOP("pf::Jobs", "pencil drawing")},
    {T::RedEye, "RedEye", "redeye", K, PointerProtocol::Command,
     {"SpeedButton8", nullptr, {16, 144, 25, 21}, "redeye", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Remove red eye"), true, true, 6}, -1, {}, false, ApplyRedEye,
     nullptr, QT_TRANSLATE_NOOP("pf::Jobs", "remove red eyes and specks (3 x 3 median)")},
    {T::Eraser, "EraseDisc", "erase", K, PointerProtocol::Paint,
     {"SpeedButton20", nullptr, {56, 144, 25, 21}, "eraser", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Eraser"), true, false, 7}, -1,
     {P::EraserThickness, std::nullopt}, false, ApplyEraser, nullptr, QT_TRANSLATE_NOOP("pf::Jobs", "one white eraser spot")},
};

// The leading numbers are the shape indices the distort rows of kTools carry.
constexpr ShapeRow kShapes[] = {
    {0, D, "RadioButton1", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Spherical"), {8, 16, 81, 17}, true, 1},
    {1, D, "RadioButton2", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Vertical"), {8, 40, 81, 17}, false, 2},
    {2, D, "RadioButton3", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Horizontal"), {8, 64, 81, 17}, false, 3},
    {3, D, "RadioButton4", QT_TRANSLATE_NOOP("pf::ToolsPanel", "Soft"), {8, 88, 81, 17}, false, 4},
};

constexpr FrameRow kFrames[] = {
    {D, "Panel1", {112, 16, 97, 65}, 5},
};

constexpr NoteRow kNotes[] = {
    {K, "Label10", QT_TRANSLATE_NOOP("pf::ToolsPanel", "  == Follow-up drawing ==    "), {12, 120}, true, 5},
};

// The third field is the tool chosen on entering the page, read by FirstToolOf.
constexpr PageRow kPages[] = {
    {D, QT_TRANSLATE_NOOP("pf::ToolsPanel", "Distort"), T::Expand, true},
    {S, QT_TRANSLATE_NOOP("pf::ToolsPanel", "Spiral"), T::TwistRight, true},
    {K, QT_TRANSLATE_NOOP("pf::ToolsPanel", "Sketch"), T::RedEye, false},
};
// One row per page, checked at compile time.
static_assert(std::size(kPages) == kToolPages);

// Each argument has a name and a flag; argCount says how many entries of args are used. Caricature
// takes the CaricatureStrength parameter as its option.
constexpr CommandRow kCommands[] = {
    {.id = CommandId::Crop, .cliName = "crop", .syntax = "X Y W H",
     .args = {{{"X", true}, {"Y", true}, {"width", false}, {"height", false}}}, .argCount = 4, .option = {},
     .summary = "crop to W x H from pixel X Y"},
    {.id = CommandId::Resize, .cliName = "resize", .syntax = "W H", .args = {{{"width", false}, {"height", false}}},
     .argCount = 2, .option = {}, .summary = "picture size dialog, OK"},
    {.id = CommandId::Caricature, .cliName = "caricature", .syntax = "", .args = {}, .argCount = 0,
     .option = P::CaricatureStrength, .summary = "exaggerate every face found", .button = "ButtonCaricature",
     .page = D, .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Caricature"),
     .tip = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Find every face and exaggerate it in one click (Ctrl+K)"), .place = {142, 186, 70, 24}, .order = 12},
    // The face dialog's result as a step: the features changed by name.
    {.id = CommandId::Face, .cliName = "face", .syntax = "NAME=VALUE...", .args = {}, .argCount = 0, .option = {},
     .summary = "change the faces' features by name (see below)", .button = "ButtonFace", .page = D,
     .caption = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Face…"),
     .tip = QT_TRANSLATE_NOOP("pf::ToolsPanel", "Change the eyes, nose, mouth and face shape with sliders"),
     .place = {112, 86, 97, 22}, .order = 13},
};

}  // namespace

// A following parameter's limits come from the leading radius R: DistortRadius 50 gives depth
// minimum Round(50 / 10) = 5, maximum Round(50 / 1.5) = 33 and position Round(50 / 3) = 17.
int ParamRow::followMin(int R) const { return Round(R / minOver); }
int ParamRow::followMax(int R) const { return Round(R / maxOver); }
int ParamRow::followPosition(int R) const { return Round(R / posOver); }

// Pencil contrast is shown as a percentage of 89: the value 45 shows Round(50.56) = 51.
int ParamRow::shownNumber(int value) const { return percentOf ? Round(value * 100 / double(percentOf)) : value; }

// The spans view static tables and stay valid for the whole run.
std::span<const ToolRow> AllTools() { return kTools; }
std::span<const ParamRow> AllParams() { return kParams; }
std::span<const ShapeRow> AllShapes() { return kShapes; }
std::span<const FrameRow> AllFrames() { return kFrames; }
std::span<const NoteRow> AllNotes() { return kNotes; }
std::span<const PageRow> AllPages() { return kPages; }
std::span<const CommandRow> AllCommands() { return kCommands; }

// A linear scan of kTools; an id with no row throws std::logic_error.
const ToolRow& Tool(ToolId id)
{
    for (const ToolRow& t : kTools)
        if (t.id == id)
            return t;
    throw std::logic_error("no such tool");
}

// Direct indexing relies on the static_assert that kParams is in ParamId order.
const ParamRow& Param(ParamId id) { return kParams[std::size_t(id)]; }

const PageRow& Page(ToolPage page)
{
    for (const PageRow& p : kPages)
        if (p.page == page)
            return p;
    throw std::logic_error("no such page");
}

const CommandRow& CommandRowOf(CommandId id)
{
    for (const CommandRow& c : kCommands)
        if (c.id == id)
            return c;
    throw std::logic_error("no such command");
}

// Unlike Tool, an unknown name returns null instead of throwing.
const ToolRow* ToolByCliName(std::string_view name)
{
    for (const ToolRow& t : kTools)
        if (name == t.cliName)
            return &t;
    return nullptr;
}

const CommandRow* CommandByCliName(std::string_view name)
{
    for (const CommandRow& c : kCommands)
        if (name == c.cliName)
            return &c;
    return nullptr;
}

// The first matching row in table order wins; a row with shape -1 matches any shape, so
// "SpeedButton1" with shape 2 gives HExpand and "SpeedButton20" with any shape gives Eraser.
ToolId ToolOfButton(std::string_view button, int shape)
{
    for (const ToolRow& t : kTools)
        if (button == t.button.name && (t.shape < 0 || t.shape == shape))
            return t.id;
    throw std::logic_error("no tool for that button");
}

ToolId FirstToolOf(ToolPage page) { return Page(page).first; }

bool Uses(const ToolRow& tool, ParamId param)
{
    return std::find(tool.params.begin(), tool.params.end(), param) != tool.params.end();
}

// Command tools have no brush; for every other tool the brush is the first parameter, the radius
// or the eraser thickness.
std::optional<ParamId> BrushParam(ToolId id)
{
    const ToolRow& t = Tool(id);
    if (t.pointer == PointerProtocol::Command)
        return std::nullopt;
    return t.params[0];
}

// Each entry to the sketch page calls makeEdgeMap; other pages leave the document alone.
void EnterPage(Document& doc, ToolPage page)
{
    if (page == ToolPage::Sketch)
        doc.makeEdgeMap();
}

// Parameters not marked zoomed pass through unchanged whatever the zoom.
int WorkingValue(const ParamRow& p, int value, double zoomPercent)
{
    return p.zoomed ? ToPicture(value, zoomPercent) : value;
}

std::string StepText(const ToolRow& row, const ToolCall& call)
{
    // A radius or thickness of 0 picture pixels has no slider value at 100 %; at 200 % the value 1
    // gives it (Round(0.5) is 0), and twice any other value gives that value.
    bool atDouble = false;
    // atDouble is set when any zoomed parameter that follows none is below 1 picture pixel.
    for (std::size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i] && Param(*row.params[i]).zoomed && !Param(*row.params[i]).follows && call.values[i] < 1)
            atDouble = true;
    std::string text = row.cliName;
    const auto add = [&](int v) { text += ' ' + std::to_string(v); };
    // Command tools write no point; click and paint tools write `at`, and drag tools also write
    // `to`.
    if (row.pointer != PointerProtocol::Command) {
        add(call.at.x());
        add(call.at.y());
    }
    if (row.pointer == PointerProtocol::Drag) {
        add(call.to.x());
        add(call.to.y());
    }
    for (std::size_t i = 0; i < row.params.size(); ++i)
        if (row.params[i]) {
            const int v = call.values[i];
            // Under atDouble every zoomed value is doubled, 0 being written as 1: a smear from
            // (10, 20) to (30, 40) with radius 0 gives "zoom 200", then "smear 10 20 30 40 1",
            // then "zoom 100".
            add(atDouble && Param(*row.params[i]).zoomed ? std::max(2 * v, 1) : v);
        }
    return atDouble ? "zoom 200\n" + text + "\nzoom 100" : text;
}

// The apply function pointer tells the pen and the pencil apart, and they are recorded as
// drawings.
void RecordStep(Document& doc, const ToolRow& row, const ToolCall& call)
{
    // The pen and the pencil draw from the edge map alone, made when the sketch page was entered.
    if (row.apply == ApplyPen || row.apply == ApplyPencil)
        doc.recordDrawing({StepText(row, call)});
    else
        doc.record({StepText(row, call)});
}

// Arguments are appended in order: Crop with 10, 20, 300, 200 gives "crop 10 20 300 200".
std::string CommandStepText(CommandId id, std::span<const int> args)
{
    std::string text = CommandRowOf(id).cliName;
    for (int v : args)
        text += ' ' + std::to_string(v);
    return text;
}

}  // namespace pf
