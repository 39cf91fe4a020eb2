// Whether the document's picture differs from what was last opened or saved, through every way
// the picture changes: steps, undo and redo, Restore, new whole pictures, saving, the history's
// ring running over the saved step.
#include "case_names.h"
#include "editor/document.h"
#include "picture/picture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pf;

namespace {

// A tool writing one pixel in place, and the history step the end of a click takes.
void Touch(Document& d, int n)
{
    SetPixel(d.pixels(), n % 8, n / 8 % 8, RGBColor(n & 0xFF, 7, 9));
    d.changed(QRect(n % 8, n / 8 % 8, 1, 1));
}
void Step(Document& d, int n)
{
    Touch(d, n);
    d.backup();
}
void Steps(Document& d, int count)
{
    for (int i = 1; i <= count; ++i)
        Step(d, i);
}
void Undos(Document& d, int count)
{
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(d.undo());
}

QImage Grey(int level)
{
    QImage p = NewPicture(8, 8);
    p.fill(QColor(level, level, level));
    return p;
}

struct Case {
    std::string what;
    std::function<void(Document&)> steps;
    bool modified;
};

class DocumentModified : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(DocumentModified, AfterTheSteps)
{
    Document d;
    d.replace(Grey(100));
    d.startHistory();
    d.open(Grey(120));   // as a file is opened
    ASSERT_FALSE(d.isModified());
    GetParam().steps(d);
    EXPECT_EQ(d.isModified(), GetParam().modified);
}

INSTANTIATE_TEST_SUITE_P(Document, DocumentModified, ::testing::Values(
    Case{"as opened", [](Document&) {}, false},
    Case{"a tool wrote, before its history step", [](Document& d) { Touch(d, 1); }, true},
    Case{"one warp", [](Document& d) { Steps(d, 1); }, true},
    Case{"one warp, undone", [](Document& d) { Steps(d, 1); Undos(d, 1); }, false},
    Case{"one warp, undone, redone", [](Document& d) { Steps(d, 1); Undos(d, 1); d.redo(); }, true},
    Case{"three warps, two undone", [](Document& d) { Steps(d, 3); Undos(d, 2); }, true},
    Case{"a click that changed nothing", [](Document& d) { d.backup(); d.backup(); }, false},
    Case{"a click that changed nothing after a warp, both undone",
         [](Document& d) { Steps(d, 1); d.backup(); Undos(d, 2); }, false},
    Case{"Restore after warps", [](Document& d) { Steps(d, 3); d.restore(); }, false},
    Case{"Restore after warps, then a warp", [](Document& d) { Steps(d, 3); d.restore(); Steps(d, 1); }, true},
    Case{"a new whole picture (crop, resize)", [](Document& d) { d.startOver(Grey(120)); }, true},
    Case{"a pasted picture", [](Document& d) { d.startOver(Grey(50)); }, true},
    Case{"saved after warps", [](Document& d) { Steps(d, 2); d.markSaved(); }, false},
    Case{"saved after warps, one undone", [](Document& d) { Steps(d, 2); d.markSaved(); Undos(d, 1); }, true},
    Case{"saved after warps, one undone and redone",
         [](Document& d) { Steps(d, 2); d.markSaved(); Undos(d, 1); d.redo(); }, false},
    Case{"saved after warps, all undone: the picture as opened is not on disk",
         [](Document& d) { Steps(d, 2); d.markSaved(); Undos(d, 2); }, true},
    Case{"saved after warps, then Restore", [](Document& d) { Steps(d, 2); d.markSaved(); d.restore(); }, true},
    Case{"saved halfway through a stroke, the stroke then ends",
         [](Document& d) { Touch(d, 1); d.markSaved(); d.backup(); }, true},
    // The saved step's slot is written again by later steps: the same slot, another picture.
    Case{"saved, two undone, two new warps on the saved slot",
         [](Document& d) { Steps(d, 4); d.markSaved(); Undos(d, 2); Steps(d, 2); }, true},
    Case{"100 warps: the ring comes round to the opened slot", [](Document& d) { Steps(d, 100); }, true},
    Case{"work brought back from elsewhere", [](Document& d) { d.markUnsaved(); }, true},
    Case{"work brought back from elsewhere, then Restore", [](Document& d) { d.markUnsaved(); d.restore(); }, true},
    Case{"a file opened after warps", [](Document& d) { Steps(d, 3); d.open(Grey(10)); }, false}),
    pf::test::NameBy<&Case::what>());

TEST(Document, ModifiedChangedIsAnnouncedOnlyWhenItTurns)
{
    Document d;
    d.replace(Grey(100));
    d.startHistory();
    std::vector<bool> seen;
    QObject::connect(&d, &Document::modifiedChanged, [&](bool m) { seen.push_back(m); });
    Touch(d, 1);
    Touch(d, 2);
    d.backup();
    Step(d, 3);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    Undos(d, 1);
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    Undos(d, 1);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // Opening from an unmodified picture, and Restore of an unmodified picture: no announcement.
    d.open(Grey(9));
    d.restore();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    d.startOver(Grey(9));
    d.markSaved();
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}
