// The table of tools as data: what the tools panel and pullface-cli build from it must be whole
// and unambiguous, and the progress a warp's row promises is the progress the warp makes.
#include "editor/document.h"
#include "test_pictures.h"
#include "tools/tool_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace pf;

namespace {

struct Counted : WarpProgress {
    int steps = 0;
    void step() override { ++steps; }
};

}  // namespace

TEST(ToolTable, ProgressStepsAreTheStepsTheToolMakes)
{
    for (const ToolRow& t : AllTools()) {
        if (!t.steps || t.pointer != PointerProtocol::Click)
            continue;   // the smear's count is an estimate
        for (int r : {1, 2, 3, 10, 41}) {
            Document doc;
            doc.open(NoisePicture(60, 50, 3));
            ToolCall call;
            call.at = {30, 25};
            call.values = {r, std::max(1, r / 3)};
            Counted progress;
            t.apply(doc, call, progress, {});
            EXPECT_EQ(t.steps(call), progress.steps) << t.cliName << " r " << r;
        }
    }
}

// Every widget of the panel has a name of its own; the tools sharing a button share all of it,
// and a button with a shape button names exactly one tool.
TEST(ToolTable, PanelRowsAreWholeAndUnambiguous)
{
    std::set<std::string> names;
    const auto name = [&](const char* n, const char* what) {
        ASSERT_NE(n, nullptr) << what;
        EXPECT_TRUE(names.insert(n).second) << "two widgets named " << n;
    };
    std::set<std::string> buttons;
    for (const ToolRow& t : AllTools()) {
        if (buttons.insert(t.button.name).second)
            name(t.button.name, t.cliName);
        for (const ToolRow& u : AllTools())
            if (std::string(u.button.name) == t.button.name) {
                EXPECT_EQ(u.page, t.page) << u.cliName;
                EXPECT_EQ(std::string(u.button.glyph), t.button.glyph) << u.cliName;
                EXPECT_EQ(std::string(u.button.tip), t.button.tip) << u.cliName;
                EXPECT_EQ(u.button.order, t.button.order) << u.cliName;
                EXPECT_EQ(u.button.place.x, t.button.place.x) << u.cliName;
                EXPECT_EQ(u.button.place.y, t.button.place.y) << u.cliName;
                EXPECT_EQ(u.button.grouped, t.button.grouped) << u.cliName;
                EXPECT_EQ(u.shape < 0, t.shape < 0) << u.cliName;
            }
        EXPECT_EQ(ToolOfButton(t.button.name, t.shape), t.id) << t.cliName;
        if (t.button.parent) {
            bool framed = false;
            for (const FrameRow& f : AllFrames())
                framed |= std::string(f.name) == t.button.parent && f.page == t.page;
            EXPECT_TRUE(framed) << t.cliName << " sits in " << t.button.parent;
        }
    }
    for (const ParamRow& p : AllParams()) {
        name(p.slider, p.cliName);
        name(p.captionLabel, p.cliName);
        if (p.numberLabel)
            name(p.numberLabel, p.cliName);
        EXPECT_LE(p.min, p.def);
        EXPECT_LE(p.def, p.max);
        if (p.follows) {
            EXPECT_EQ(Param(*p.follows).page, p.page) << p.cliName;
        }
    }
    for (const ShapeRow& s : AllShapes())
        name(s.name, s.caption);
    for (const FrameRow& f : AllFrames())
        name(f.name, f.name);
    for (const NoteRow& n : AllNotes())
        name(n.name, n.text);
    for (const CommandRow& c : AllCommands()) {
        EXPECT_EQ(ToolByCliName(c.cliName), nullptr) << c.cliName;
        EXPECT_EQ(CommandByCliName(c.cliName), &c);
        EXPECT_EQ(&CommandRowOf(c.id), &c);
        if (c.button)
            name(c.button, c.cliName);
    }
    for (const PageRow& p : AllPages())
        EXPECT_EQ(Tool(p.first).page, p.page);
}

// A tool that writes a part of the picture names that part, and a drag tool's preview on it is
// exactly what applying the stroke gives: the work area's live stroke and the job's estimate of
// its size come from the row alone.
TEST(ToolTable, BoundsAndPreviewAreWhatTheToolWrites)
{
    const QImage picture = NoisePicture(90, 70, 4);
    for (const ToolRow& t : AllTools()) {
        const bool part = t.pointer == PointerProtocol::Click || t.pointer == PointerProtocol::Drag;
        EXPECT_EQ(t.bounds != nullptr, part) << t.cliName;
        EXPECT_EQ(t.preview != nullptr, t.pointer == PointerProtocol::Drag) << t.cliName;
        if (!part)
            continue;
        for (const auto& [at, to] : {std::pair{QPoint(45, 35), QPoint(60, 20)}, std::pair{QPoint(5, 65), QPoint(-10, 80)},
                                     std::pair{QPoint(45, 35), QPoint(45, 35)}}) {
            ToolCall call;
            call.at = at;
            call.to = to;
            call.values = {20, 7};
            Document doc;
            doc.open(picture);
            WarpProgress none;
            const QRect written = t.apply(doc, call, none, {});
            const QRect box = t.bounds(call, picture.size());
            EXPECT_TRUE(box.contains(written) || written.isEmpty()) << t.cliName;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (GetPixel(doc.picture(), x, y) != GetPixel(picture, x, y)) {
                        ASSERT_TRUE(box.contains(x, y)) << t.cliName << " wrote " << x << ", " << y;
                    }
            if (t.preview && !box.isEmpty()) {
                QImage shown = picture.copy(box);
                t.preview(picture, shown, box.topLeft(), call);
                EXPECT_EQ(shown, doc.picture().copy(box)) << t.cliName;
            }
        }
    }
}
