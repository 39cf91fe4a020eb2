/*
 * Tests the undo history: each test starts with change 0 stored in slot 1 at index 1, and Change
 * puts in a new numbered picture and backs it up. The number read back after Undo or Redo shows
 * which step was reached, and the depths and index show the limit of 99 undos, the index wrapping
 * between 100 and 1, redo being dropped by a new change, and reset.
 */
#include "editor/history.h"
#include "picture/picture.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// A 1x1 picture whose red channel carries a change number.
QImage Numbered(int n)
{
    QImage p = NewPicture(1, 1);
    // The number is split over two channels, so numbers up to 65535 survive: 300 gives red 44 and
    // green 1.
    SetPixel(p, 0, 0, RGBColor(n & 0xFF, n >> 8, 0));
    return p;
}
int NumberOf(const QImage& p)
{
    TColor c = GetPixel(p, 0, 0);
    // Reverses Numbered: 44 | (1 << 8) gives 300 again.
    return GetRValue(c) | (GetGValue(c) << 8);
}

class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.historyRing.create();
        picture = Numbered(0);
        // Change 0 sits at the current index, so the first undo has a picture to return to.
        s.historyIndex = 1;
        s.historyRing.store(1, picture);
    }
    void Change(int n)
    {
        picture = Numbered(n);
        Backup(s, picture, picture.rect());
    }
    HistoryState s;
    QImage picture;
};

}  // namespace

TEST_F(History, UndoRedoOneStep)
{
    Change(1);
    EXPECT_EQ(s.undoDepth, 1);
    ASSERT_TRUE(Undo(s, picture, QRect()));
    EXPECT_EQ(NumberOf(picture), 0);
    EXPECT_EQ(s.undoDepth, 0);
    EXPECT_EQ(s.redoDepth, 1);
    EXPECT_FALSE(Undo(s, picture, QRect()));
    ASSERT_TRUE(Redo(s, picture, QRect()));
    EXPECT_EQ(NumberOf(picture), 1);
    EXPECT_EQ(s.redoDepth, 0);
    EXPECT_FALSE(Redo(s, picture, QRect()));
}

TEST_F(History, After150ChangesExactly99UndosReachThe51st)
{
    for (int n = 1; n <= 150; ++n)
        Change(n);
    EXPECT_EQ(s.undoDepth, 99);
    for (int i = 1; i <= 99; ++i)
        ASSERT_TRUE(Undo(s, picture, QRect())) << i;
    // Only 99 of the 150 changes can be undone, so undoing stops at 150 - 99 = 51.
    EXPECT_EQ(NumberOf(picture), 51);
    EXPECT_FALSE(Undo(s, picture, QRect()));
    EXPECT_EQ(NumberOf(picture), 51);
    EXPECT_EQ(s.redoDepth, 99);
    for (int i = 1; i <= 99; ++i)
        ASSERT_TRUE(Redo(s, picture, QRect()));
    EXPECT_EQ(NumberOf(picture), 150);
}

TEST_F(History, IndexWrapsBothWays)
{
    for (int n = 1; n <= 99; ++n)
        Change(n);
    EXPECT_EQ(s.historyIndex, 100);
    Change(100);
    EXPECT_EQ(s.historyIndex, 1);            // backup passes 100 -> 1
    ASSERT_TRUE(Undo(s, picture, QRect()));
    EXPECT_EQ(s.historyIndex, 100);          // undo passes 1 -> 100
    EXPECT_EQ(NumberOf(picture), 99);
    ASSERT_TRUE(Redo(s, picture, QRect()));
    EXPECT_EQ(s.historyIndex, 1);            // redo passes 100 -> 1
    EXPECT_EQ(NumberOf(picture), 100);
}

TEST_F(History, ChangeAfterUndosDropsRedo)
{
    Change(1);
    Change(2);
    Change(3);
    Undo(s, picture, QRect());
    Undo(s, picture, QRect());
    EXPECT_EQ(s.redoDepth, 2);
    Change(4);
    EXPECT_EQ(s.redoDepth, 0);
    // The two undos left picture 1 current, so change 4 follows 1 and one undo returns to it.
    EXPECT_EQ(s.undoDepth, 2);
    EXPECT_FALSE(Redo(s, picture, QRect()));
    Undo(s, picture, QRect());
    EXPECT_EQ(NumberOf(picture), 1);
}

TEST_F(History, ResetKeepsOnlyThePicture)
{
    Change(1);
    Change(2);
    Undo(s, picture, QRect());
    ResetHistory(s, picture);
    EXPECT_EQ(s.historyIndex, 1);
    EXPECT_EQ(s.undoDepth, 0);
    EXPECT_EQ(s.redoDepth, 0);
    // The picture at reset is change 1, because of the undo just before it.
    EXPECT_EQ(NumberOf(s.historyRing.load(1)), 1);
}

TEST_F(History, SlotIsACopyNotTheLivePicture)
{
    Change(7);
    // Changes the live picture after its backup; a slot that shared its pixels would now read
    // white.
    SetPixel(picture, 0, 0, clWhite);   // writing the picture must not reach the slot
    Undo(s, picture, QRect());
    Redo(s, picture, QRect());
    EXPECT_EQ(NumberOf(picture), 7);
}
