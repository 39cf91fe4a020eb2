// Whole new pictures (crop, resize, paste, Restore) as history steps of the document, interleaved
// with changes in place: each undone and redone exactly, with its size, the modified mark and the
// selection following.
#include "editor/document.h"
#include "picture/picture.h"
#include "picture/zoom.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pf;

namespace {

QImage Gradient(int w, int h, int seed)
{
    QImage p = NewPicture(w, h);
    for (int y = 0; y < h; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = uchar(x * 3 + seed);
            row[3 * x + 1] = uchar(y * 5 + seed);
            row[3 * x + 2] = uchar((x ^ y) + seed);
        }
    }
    return p;
}

// A tool writing a small square in place and the step the end of its click takes.
void Warp(Document& d, int n)
{
    const QRect r = QRect(n * 17 % 90, n * 11 % 60, 12, 9) & d.picture().rect();
    QImage blot = NewPicture(r.width(), r.height());
    blot.fill(QColor(n * 40 % 256, 200, 7));
    QImage& p = d.pixels();
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(p.scanLine(r.top() + y) + 3 * r.left(), blot.constScanLine(y), size_t(r.width()) * 3);
    d.changed(r);
    d.backup();
}

struct Command {
    std::string what;
    std::function<void(Document&)> run;
    bool restores;   // the picture as opened comes back
};

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {"crop", [](Document& d) { d.startOver(d.picture().copy(5, 7, 90, 60)); }, false},
        {"resize up", [](Document& d) { d.startOver(ZoomInOut(d.picture(), 230, 150)); }, false},
        {"resize down", [](Document& d) { d.startOver(ZoomInOut(d.picture(), 61, 40)); }, false},
        {"paste", [](Document& d) { d.startOver(Gradient(140, 100, 90)); }, false},
        {"paste of the same size", [](Document& d) { d.startOver(Gradient(d.picture().width(), d.picture().height(), 3)); }, false},
        {"Restore", [](Document& d) { d.restore(); }, true},
    };
    return commands;
}

}  // namespace

TEST(DocumentWholeSteps, EachCommandInterleavedWithWarpsIsUndoneAndRedoneExactly)
{
    Document d;
    d.replace(Gradient(150, 110, 0));
    d.startHistory();
    // What each step left, kept aside, and whether it is the picture as opened (unmodified).
    std::vector<QImage> kept{d.picture().copy()};
    std::vector<bool> asOpened{true};
    std::vector<std::string> names{"opened"};
    int n = 0;
    for (const Command& c : Commands()) {
        Warp(d, ++n);
        kept.push_back(d.picture().copy());
        asOpened.push_back(false);
        names.push_back("warp before " + c.what);
        c.run(d);
        kept.push_back(d.picture().copy());
        asOpened.push_back(c.restores);
        names.push_back(c.what);
        EXPECT_EQ(d.isModified(), !c.restores) << c.what;
        Warp(d, ++n);
        kept.push_back(d.picture().copy());
        asOpened.push_back(false);
        names.push_back("warp after " + c.what);
    }
    ASSERT_EQ(d.history().undoDepth, int(kept.size()) - 1);
    EXPECT_EQ(d.openedPicture(), kept[0]);
    const auto check = [&](size_t i, const char* way) {
        EXPECT_EQ(d.picture().size(), kept[i].size()) << way << " to " << names[i];
        EXPECT_EQ(d.picture(), kept[i]) << way << " to " << names[i];
        EXPECT_EQ(d.isModified(), !asOpened[i]) << way << " to " << names[i];
        EXPECT_TRUE(d.changedArea().isEmpty());
    };
    // All the way back, all the way forward, then back and forth over each step.
    for (size_t i = kept.size() - 1; i-- > 0;) {
        ASSERT_TRUE(d.undo());
        check(i, "undo");
    }
    EXPECT_FALSE(d.undo());
    for (size_t i = 1; i < kept.size(); ++i) {
        ASSERT_TRUE(d.redo());
        check(i, "redo");
    }
    EXPECT_FALSE(d.redo());
    for (size_t i = kept.size() - 1; i > 0; --i) {
        ASSERT_TRUE(d.undo());
        check(i - 1, "undo");
        ASSERT_TRUE(d.redo());
        check(i, "redo");
        ASSERT_TRUE(d.undo());
    }
    // A new step drops the steps beyond, whole pictures included.
    Warp(d, 99);
    EXPECT_FALSE(d.canRedo());
    ASSERT_TRUE(d.undo());
    check(0, "undo");
}

TEST(DocumentWholeSteps, UndoOfACropBringsBackTheSelectionAndRedoClearsIt)
{
    Document d;
    d.replace(Gradient(150, 110, 0));
    d.startHistory();
    d.selection.setOn(true);
    d.selection.setBounds(10, 5, 59, 44);
    int broughtBack = 0;
    QObject::connect(&d.selection, &Selection::broughtBack, [&] { ++broughtBack; });
    const QImage before = d.picture().copy();
    // As the crop command does: the part selected, the band gone, select mode ended.
    d.startOver(d.picture().copy(9, 4, 50, 40));
    d.selection.clear();
    d.selection.setOn(false);
    Warp(d, 1);
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.selection.isOn());   // a warp's undo leaves the selection alone
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(d.picture(), before);
    EXPECT_TRUE(d.selection.isOn());
    EXPECT_TRUE(d.selection.hasBand());
    EXPECT_EQ(broughtBack, 1);
    EXPECT_EQ(QRect(QPoint(d.selection.left(), d.selection.top()), QPoint(d.selection.right(), d.selection.bottom())),
              QRect(QPoint(10, 5), QPoint(59, 44)));
    ASSERT_TRUE(d.redo());
    EXPECT_EQ(d.picture().size(), QSize(50, 40));
    EXPECT_FALSE(d.selection.isOn());
    EXPECT_FALSE(d.selection.hasBand());
    // A paste made with no band and select mode off: its undo brings back no band.
    d.startOver(Gradient(30, 20, 1));
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.selection.isOn());
    EXPECT_FALSE(d.selection.hasBand());
    EXPECT_EQ(broughtBack, 1);
}

TEST(DocumentWholeSteps, StepsAcrossAWholePictureAnnounceItAndDropTheEdgeMap)
{
    Document d;
    d.replace(Gradient(150, 110, 0));
    d.startHistory();
    int replaced = 0, whole = 0, changed = 0;
    QObject::connect(&d, &Document::pictureReplaced, [&] { ++replaced; });
    QObject::connect(&d, &Document::wholePicture, [&] { ++whole; });
    QObject::connect(&d, &Document::pictureChanged, [&] { ++changed; });
    d.makeEdgeMap();
    d.startOver(d.picture().copy(0, 0, 40, 30));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(whole, 1);
    EXPECT_TRUE(d.edgeMap.isNull());   // made from another picture: made again on the sketch page
    d.makeEdgeMap();
    ASSERT_TRUE(d.undo());
    EXPECT_EQ(replaced, 2);   // the size changed back
    EXPECT_EQ(whole, 2);
    EXPECT_TRUE(d.edgeMap.isNull());
    Warp(d, 1);
    changed = 0;
    ASSERT_TRUE(d.undo());   // a warp's undo: pixels changed in place, the edge map kept
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(whole, 2);
    // Restore of a picture of the same size: only the pixels that differ are written.
    ASSERT_TRUE(d.redo());
    changed = 0;
    d.restore();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(whole, 3);
    // Restore of the picture as opened is no step at all.
    const int depth = d.history().undoDepth;
    d.restore();
    EXPECT_EQ(d.history().undoDepth, depth);
}
