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
    const QRect written = WarpInPlace(doc.pixels(), kind, c.at.x(), c.at.y(), c.values[0], c.values[1], progress, beforeCommit);
    doc.changed(written);
    return written;
}

QRect ApplySmearStroke(Document& doc, const ToolCall& c, WarpProgress& progress, const std::function<void()>& beforeCommit)
{
    const QRect written = SmearInPlace(doc.pixels(), c.at.x(), c.at.y(), c.to.x(), c.to.y(), c.values[0], progress);
    if (beforeCommit)
        beforeCommit();
    doc.changed(written);
    return written;
}

QRect ApplyEraser(Document& doc, const ToolCall& c, WarpProgress&, const std::function<void()>& beforeCommit)
{
    const EraserSpot spot{c.at.x(), c.at.y(), c.values[0]};
    const QRect touched = EraseDiscRect(doc.picture().size(), spot);
    if (beforeCommit)
        beforeCommit();
    if (touched.isEmpty())
        return QRect();
    EraseDisc(doc.pixels(), spot);
    doc.changed(touched);
    return touched;
}

QRect Replace(Document& doc, const QImage& result, const std::function<void()>& beforeCommit)
{
    if (beforeCommit)
        beforeCommit();
    doc.replace(result);
    return result.rect();
}

QRect ApplyPen(Document& doc, const ToolCall& c, WarpProgress&, const std::function<void()>& beforeCommit)
{
    return Replace(doc, PenDrawing(doc.edgeMap, c.values[0]), beforeCommit);
}

QRect ApplyPencil(Document& doc, const ToolCall& c, WarpProgress&, const std::function<void()>& beforeCommit)
{
    return Replace(doc, PencilDrawing(doc.edgeMap, c.values[0]), beforeCommit);
}

QRect ApplyRedEye(Document& doc, const ToolCall&, WarpProgress&, const std::function<void()>& beforeCommit)
{
    return Replace(doc, MedianFilter3x3(doc.picture()), beforeCommit);
}

// ---- The tables ----

using P = ParamId;
using T = ToolId;

const ParamSpec kParams[] = {
    {P::DistortRadius, "radius", ToolPage::Distort, "半径", 10, 500, 50, true, {}},
    {P::DistortDepth, "depth", ToolPage::Distort, "光标", 3, 30, 15, true, P::DistortRadius, 10.0, 1.5, 3.0},
    {P::SpiralRadius, "radius", ToolPage::Spiral, "半径", 10, 500, 100, true, {}},
    {P::SpiralDepth, "depth", ToolPage::Spiral, "光标", 2, 30, 10, true, P::SpiralRadius, 50.0, 3.0, 10.0},
    {P::PenPressure, "threshold", ToolPage::Sketch, "钢笔压制:", 1, 255, 150, false, {}},
    {P::PencilContrast, "contrast", ToolPage::Sketch, "铅笔对比:", 0, 89, 45, false, {}},
    {P::EraserThickness, "thickness", ToolPage::Sketch, "橡皮擦厚度:", 1, 50, 25, true, {}},
};

constexpr auto D = ToolPage::Distort;
constexpr auto S = ToolPage::Spiral;
constexpr auto K = ToolPage::Sketch;
constexpr auto Click = PointerProtocol::Click;

const ToolRow kTools[] = {
    {T::Expand, "SphericalExpand", "expand", D, Click, "expand", "膨胀", 0, {P::DistortRadius, P::DistortDepth}, true,
     ApplyClickWarp<WarpKind::SphericalExpand>, "bulge under a spherical dome"},
    {T::Shrink, "SphericalShrink", "shrink", D, Click, "shrink", "收缩", 0, {P::DistortRadius, P::DistortDepth}, false,
     ApplyClickWarp<WarpKind::SphericalShrink>, "pinch under a spherical dome"},
    {T::VExpand, "VerticalExpand", "vexpand", D, Click, "expand", "膨胀", 1, {P::DistortRadius, P::DistortDepth}, false,
     ApplyClickWarp<WarpKind::VerticalExpand>, "stretch vertically"},
    {T::VShrink, "VerticalShrink", "vshrink", D, Click, "shrink", "收缩", 1, {P::DistortRadius, P::DistortDepth}, false,
     ApplyClickWarp<WarpKind::VerticalShrink>, "squeeze vertically"},
    {T::HExpand, "HorizontalExpand", "hexpand", D, Click, "expand", "膨胀", 2, {P::DistortRadius, P::DistortDepth}, false,
     ApplyClickWarp<WarpKind::HorizontalExpand>, "stretch horizontally"},
    {T::HShrink, "HorizontalShrink", "hshrink", D, Click, "shrink", "收缩", 2, {P::DistortRadius, P::DistortDepth}, false,
     ApplyClickWarp<WarpKind::HorizontalShrink>, "squeeze horizontally"},
    {T::TwistRight, "TwistRight", "twist-right", S, Click, "twistright", "右旋", -1, {P::SpiralRadius, P::SpiralDepth}, false,
     ApplyClickWarp<WarpKind::TwistRight>, "twist clockwise"},
    {T::TwistLeft, "TwistLeft", "twist-left", S, Click, "twistleft", "左旋", -1, {P::SpiralRadius, P::SpiralDepth}, false,
     ApplyClickWarp<WarpKind::TwistLeft>, "twist anticlockwise"},
    {T::Smear, "Smear", "smear", S, PointerProtocol::Drag, "smear", "涂抹", -1, {P::SpiralRadius, std::nullopt}, false,
     ApplySmearStroke, "push the picture along a stroke"},
    {T::Pen, "PenDrawing", "pen", K, PointerProtocol::Command, "pen", "钢笔描画", -1, {P::PenPressure, std::nullopt}, false,
     ApplyPen, "pen drawing"},
    {T::Pencil, "pencil", "pencil", K, PointerProtocol::Command, "pencil", "铅笔描画", -1, {P::PencilContrast, std::nullopt}, false,
     ApplyPencil, "pencil drawing"},
    {T::RedEye, "RedEye", "redeye", K, PointerProtocol::Command, "redeye", "消除红眼", -1, {}, false, ApplyRedEye,
     "remove red eyes and specks (3 x 3 median)"},
    {T::Eraser, "EraseDisc", "erase", K, PointerProtocol::Paint, "eraser", "橡皮擦", -1, {P::EraserThickness, std::nullopt}, false,
     ApplyEraser, "one white eraser spot"},
};

}  // namespace

int ParamSpec::followMin(int R) const { return Round(R / minOver); }
int ParamSpec::followMax(int R) const { return Round(R / maxOver); }
int ParamSpec::followPosition(int R) const { return Round(R / posOver); }

std::span<const ToolRow> AllTools() { return kTools; }
std::span<const ParamSpec> AllParams() { return kParams; }

const ToolRow& Tool(ToolId id)
{
    for (const ToolRow& t : kTools)
        if (t.id == id)
            return t;
    throw std::logic_error("no such tool");
}

const ParamSpec& Param(ParamId id)
{
    for (const ParamSpec& p : kParams)
        if (p.id == id)
            return p;
    throw std::logic_error("no such parameter");
}

const ToolRow* ToolByCliName(std::string_view name)
{
    for (const ToolRow& t : kTools)
        if (name == t.cliName)
            return &t;
    return nullptr;
}

ToolId DistortTool(int shape, bool expand)
{
    for (const ToolRow& t : kTools)
        if (t.page == ToolPage::Distort && t.shape == shape && (std::string_view(t.glyph) == "expand") == expand)
            return t.id;
    throw std::logic_error("no such distort tool");
}

ToolId FirstToolOf(ToolPage page)
{
    switch (page) {
    case ToolPage::Distort: return ToolId::Expand;
    case ToolPage::Spiral: return ToolId::TwistRight;
    case ToolPage::Sketch: return ToolId::RedEye;
    }
    return ToolId::Expand;
}

std::optional<ParamId> BrushParam(ToolId id)
{
    const ToolRow& t = Tool(id);
    if (t.pointer == PointerProtocol::Command)
        return std::nullopt;
    return t.params[0];
}

void EnterPage(Document& doc, ToolPage page)
{
    if (page == ToolPage::Sketch)
        doc.makeEdgeMap();
}

int WorkingValue(const ParamSpec& p, int value, double zoomPercent)
{
    return p.zoomed ? ToPicture(value, zoomPercent) : value;
}

}  // namespace pf
