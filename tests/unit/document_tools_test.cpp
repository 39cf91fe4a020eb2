/*
 * Tests tools applied through a Document and the steps they make in its history. The Recorded
 * fixture opens a noise picture, starts the history, and counts each announcement: in-place tools
 * send one pictureChanged with the rectangle they wrote, and whole-picture tools send
 * pictureReplaced. A backup turns the written area into one undoable step. Crops made with
 * startOver and Restore are steps too, and Restore goes back to openedPicture. Two further tests
 * check the zoom range and that the tool table's rows and parameters agree.
 */
#include "editor/document.h"
#include "picture/picture.h"
#include "test_pictures.h"
#include "tools/tool_table.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pf;

namespace {

// A document holding a random picture, with its history started, that records what it announces.
struct Recorded : ::testing::Test {
    // The picture is opened before startHistory, so it becomes the first state and Restore's
    // target; the signals are connected afterwards, so neither call is counted.
    void SetUp() override
    {
        doc.open(NoisePicture(120, 90, 7));
        doc.startHistory();
        QObject::connect(&doc, &Document::pictureChanged, [this](const QRect& r) { changed.push_back(r); });
        QObject::connect(&doc, &Document::pictureReplaced, [this] { ++replaced; });
        QObject::connect(&doc, &Document::historyChanged, [this] { ++history; });
    }
    // Builds a call from the point and two values, with a progress object nobody watches, and
    // returns the rectangle the tool says it wrote.
    QRect apply(ToolId id, QPoint at, std::array<int, 2> values)
    {
        ToolCall call;
        call.at = at;
        call.values = values;
        WarpProgress none;
        return Tool(id).apply(doc, call, none, {});
    }
    Document doc;
    std::vector<QRect> changed;
    int replaced = 0, history = 0;
};

}  // namespace

TEST_F(Recorded, ToolsChangeInPlaceAndAStepUndoesExactlyThem)
{
    const QImage before = doc.picture().copy();
    const QRect written = apply(ToolId::Expand, {40, 30}, {20, 7});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], written);
    EXPECT_EQ(doc.changedArea(), written);
    EXPECT_NE(doc.picture(), before);
    // The backup turns the written area into a step, which is why changedArea is empty after it.
    doc.backup();
    EXPECT_TRUE(doc.canUndo());
    EXPECT_TRUE(doc.changedArea().isEmpty());
    const QImage after = doc.picture().copy();
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), before);
    EXPECT_TRUE(changed.back().contains(written));   // undo repaints the history tiles the step wrote
    EXPECT_NE(changed.back(), doc.picture().rect());
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.picture(), after);
    EXPECT_FALSE(doc.redo());
    // Three announcements come from the backup, the undo and the redo that worked; the refused
    // redo adds none.
    EXPECT_EQ(history, 3);
}

TEST_F(Recorded, WholePictureToolsReplaceThePicture)
{
    // RedEye needs no point or values and replaces the whole picture, so changedArea covers every
    // pixel.
    apply(ToolId::RedEye, {}, {});
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(doc.changedArea(), doc.picture().rect());
    // Pen is a sketch-page tool, so the page is entered first; 150 is its first value.
    EnterPage(doc, ToolPage::Sketch);
    apply(ToolId::Pen, {}, {150, 0});
    EXPECT_EQ(replaced, 2);
}

TEST_F(Recorded, CropAndRestoreAreStepsAndRestoreTargetsTheOpenedPicture)
{
    const QImage opened = doc.picture().copy();
    apply(ToolId::TwistLeft, {60, 45}, {30, 3});
    doc.backup();
    const QImage twisted = doc.picture().copy();
    QImage cropped = doc.picture().copy(10, 10, 50, 40);
    doc.startOver(cropped);   // a crop: a new picture, one step; Restore's target unchanged
    EXPECT_EQ(doc.picture().size(), QSize(50, 40));
    EXPECT_EQ(doc.openedPicture(), opened);
    // Restore is itself a step on top of the crop, so undo walks back through the crop, the twist
    // and the opened picture.
    doc.restore();
    EXPECT_EQ(doc.picture(), opened);
    EXPECT_FALSE(doc.canRedo());
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), cropped);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), twisted);
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.picture(), opened);
    EXPECT_FALSE(doc.canUndo());
}

TEST(DocumentZoom, StaysBetweenOneAndSixtyFourHundredPercent)
{
    Document doc;
    struct Case { double z; bool taken; };
    // Both bounds, 1 and 6400, are taken; 0.99 and 6400.5 are refused and leave the zoom
    // unchanged.
    for (Case c : {Case{1, true}, {6400, true}, {0.99, false}, {6400.5, false}, {125, true}}) {
        const double before = doc.zoomPercent();
        EXPECT_EQ(doc.setZoomPercent(c.z), c.taken) << c.z;
        EXPECT_EQ(doc.zoomPercent(), c.taken ? c.z : before) << c.z;
    }
}

// Every step of pullface-cli names one row, and every row's parameters exist with sane ranges.
TEST(ToolTable, RowsAndParametersAreConsistent)
{
    for (const ToolRow& t : AllTools()) {
        EXPECT_EQ(ToolByCliName(t.cliName), &t) << t.cliName;
        EXPECT_EQ(&Tool(t.id), &t);
        // Parameter slots are optional; empty ones are skipped.
        for (const auto& id : t.params)
            if (id) {
                const ParamRow& p = Param(*id);
                EXPECT_EQ(p.page, t.page) << t.cliName;
                EXPECT_LE(p.min, p.def);
                EXPECT_LE(p.def, p.max);
            }
    }
    for (ToolPage page : {ToolPage::Distort, ToolPage::Spiral, ToolPage::Sketch})
        EXPECT_EQ(Tool(FirstToolOf(page)).page, page);
    EXPECT_EQ(ToolByCliName("bulge"), nullptr);
}
