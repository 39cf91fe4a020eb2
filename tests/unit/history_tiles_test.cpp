#include "editor/history.h"
#include "editor/picture_edits.h"
#include "picture/picture.h"
#include "case_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <random>

using namespace pf;

namespace {

QImage RandomPicture(std::mt19937& rng, int w, int h)
{
    QImage p = NewPicture(w, h);
    for (int y = 0; y < h; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < 3 * w; ++x)
            row[x] = uchar(rng());
    }
    return p;
}

// The plain history the tiled one must behave like: a ring of whole copies.
struct PlainHistory {
    std::array<QImage, 101> ring;
    int index = 1, undo = 0, redo = 0;
    void reset(const QImage& p) { ring[1] = p.copy(); index = 1; undo = redo = 0; }
    void backup(const QImage& p)
    {
        index = index == 100 ? 1 : index + 1;
        ring[size_t(index)] = p.copy();
        undo = std::min(undo + 1, 99);
        redo = 0;
    }
    bool stepBack(QImage& p)
    {
        if (undo == 0)
            return false;
        index = index == 1 ? 100 : index - 1;
        p = ring[size_t(index)].copy();
        --undo;
        ++redo;
        return true;
    }
    bool stepForward(QImage& p)
    {
        if (redo == 0)
            return false;
        index = index == 100 ? 1 : index + 1;
        p = ring[size_t(index)].copy();
        ++undo;
        --redo;
        return true;
    }
};

}  // namespace

// The history's tiles in memory: without a budget, with a small one and a folder for the file,
// with a small one and a folder that can't be made (the tiles stay in memory).
struct Budget {
    std::string what;
    qint64 bytes;
    bool folderWorks;
};

class TiledHistoryBudget : public ::testing::TestWithParam<Budget> {};

TEST_P(TiledHistoryBudget, LongRandomSequenceMatchesWholeCopies)
{
    std::mt19937 rng(12345);
    HistoryState s;
    s.historyRing.create();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile notAFolder(folder.filePath("file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    s.historyRing.setBudget(GetParam().bytes, GetParam().folderWorks ? folder.filePath("cache") : notAFolder.fileName() + "/cache");
    qint64 mostSpilled = 0;
    QImage picture = RandomPicture(rng, 300, 200);
    QImage opened = picture.copy();
    ResetHistory(s, picture);
    PlainHistory plain;
    plain.reset(picture);
    QImage expected = picture.copy();
    QRect dirty;
    WarpProgress none;
    const WarpKind kinds[] = {WarpKind::SphericalExpand, WarpKind::SphericalShrink, WarpKind::TwistRight,
                              WarpKind::VerticalExpand, WarpKind::HorizontalShrink};
    for (int step = 0; step < 1500; ++step) {
        const int op = int(rng() % 100);
        if (op < 45) {   // a warp somewhere, possibly over an edge, as one action
            const int W = picture.width(), H = picture.height();
            const int X = int(rng() % unsigned(W + 40)) - 20, Y = int(rng() % unsigned(H + 40)) - 20;
            const int r = 5 + int(rng() % 80), d = 1 + int(rng() % unsigned(r));
            const WarpKind k = kinds[rng() % 5];
            dirty |= WarpInPlace(picture, k, X, Y, r, d, none);
            WarpInPlace(expected, k, X, Y, r, d, none);
            if (rng() % 4 == 0) {   // held: the same press warps again before the release
                dirty |= WarpInPlace(picture, k, X, Y, r, d, none);
                WarpInPlace(expected, k, X, Y, r, d, none);
            }
            Backup(s, picture, dirty);
            plain.backup(expected);
            dirty = QRect();
        } else if (op < 52) {   // a change not yet stored (a drag under way), then undo
            const QRect r(int(rng() % 250), int(rng() % 150), 30, 30);
            QImage blot = NewPicture(30, 30);
            blot.fill(Qt::white);
            const QRect inside = r & picture.rect();
            if (inside.isEmpty())
                continue;
            PastePart(picture, blot.copy(0, 0, inside.width(), inside.height()), inside.topLeft());
            dirty |= inside;
            if (plain.undo > 0) {   // Ctrl+Z during the drag: the unstored change goes too
                ASSERT_TRUE(Undo(s, picture, dirty));
                ASSERT_TRUE(plain.stepBack(expected));
            } else {                // nothing to undo: the drag ends and is stored
                Backup(s, picture, dirty);
                expected = picture.copy();
                plain.backup(expected);
            }
            dirty = QRect();
        } else if (op < 72) {
            ASSERT_EQ(Undo(s, picture, dirty), plain.stepBack(expected));
        } else if (op < 90) {
            ASSERT_EQ(Redo(s, picture, dirty), plain.stepForward(expected));
        } else if (op < 93) {   // Restore, a step
            BackupOpened(s, picture, dirty);
            expected = opened.copy();
            plain.backup(expected);
        } else if (op < 98) {   // a whole new picture, a step: a crop, a resize, a paste
            QImage next;
            const int kind = int(rng() % 3);
            if (kind == 0 && picture.width() > 20 && picture.height() > 20)
                next = picture.copy(int(rng() % 10), int(rng() % 10), picture.width() - 10, picture.height() - 10);
            else if (kind == 1)   // the opened picture with a change, shares the rest
                next = opened.copy(), PastePart(next, RandomPicture(rng, 10, 10), QPoint(3, 3));
            else
                next = RandomPicture(rng, 50 + int(rng() % 300), 40 + int(rng() % 200));
            picture = next.copy();
            expected = next.copy();
            BackupWhole(s, picture);
            plain.backup(expected);
        } else {   // open another picture, of another size
            picture = RandomPicture(rng, 100 + int(rng() % 300), 80 + int(rng() % 200));
            opened = picture.copy();
            expected = picture.copy();
            ResetHistory(s, picture);
            plain.reset(picture);
        }
        ASSERT_EQ(s.historyIndex, plain.index) << step;
        ASSERT_EQ(s.undoDepth, plain.undo) << step;
        ASSERT_EQ(s.redoDepth, plain.redo) << step;
        ASSERT_EQ(picture.size(), expected.size()) << "step " << step;
        ASSERT_EQ(picture, expected) << "step " << step;
        ASSERT_EQ(s.historyRing.load(s.historyIndex), expected) << "step " << step;
        mostSpilled = std::max(mostSpilled, s.historyRing.memoryUsed() - s.historyRing.memoryResident());
    }
    // Every step back is exact, wherever its tiles were.
    while (plain.stepBack(expected)) {
        ASSERT_TRUE(Undo(s, picture, QRect()));
        ASSERT_EQ(picture, expected);
    }
    const bool spills = GetParam().bytes > 0 && GetParam().folderWorks;
    EXPECT_EQ(mostSpilled > 0, spills);
    // The file is nobody's to see: nothing is left in the folder.
    if (spills) {
        EXPECT_TRUE(QDir(folder.filePath("cache")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(History, TiledHistoryBudget, ::testing::Values(
    Budget{"no budget", 0, true},
    Budget{"four pictures in memory, the rest in a file", 4 * 300 * 200 * 3, true},
    Budget{"four pictures, but the folder cannot be made", 4 * 300 * 200 * 3, false}),
    pf::test::NameBy<&Budget::what>());

// Stepping back over a step whose tiles went to the file reads them back.
TEST(TiledHistorySpill, FarStepsLeaveMemoryAndComeBackExactly)
{
    std::mt19937 rng(3);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    HistoryState s;
    s.historyRing.create();
    const qint64 picture = 320 * 192 * 3;   // 5 x 3 tiles
    s.historyRing.setBudget(3 * picture, folder.path());
    std::vector<QImage> kept{RandomPicture(rng, 320, 192)};
    ResetHistory(s, kept[0]);
    for (int i = 0; i < 10; ++i) {
        kept.push_back(RandomPicture(rng, 320, 192));
        BackupWhole(s, kept.back());
        EXPECT_LE(s.historyRing.memoryResident(), 3 * picture) << i;
    }
    EXPECT_EQ(s.historyRing.memoryUsed(), 11 * picture);
    QImage current = kept.back().copy();
    for (size_t i = kept.size() - 1; i-- > 0;) {
        ASSERT_TRUE(Undo(s, current, QRect()));
        ASSERT_EQ(current, kept[i]) << i;
        EXPECT_LE(s.historyRing.memoryResident(), 3 * picture) << i;
    }
    EXPECT_EQ(s.historyRing.loadOpened(), kept[0]);
}

TEST(TiledHistory, SmallStepsShareTheRest)
{
    std::mt19937 rng(7);
    HistoryState s;
    s.historyRing.create();
    QImage picture = RandomPicture(rng, 1024, 768);
    ResetHistory(s, picture);
    const qint64 whole = s.historyRing.memoryUsed();
    EXPECT_EQ(whole, 1024LL * 768 * 3);
    WarpProgress none;
    for (int i = 0; i < 99; ++i) {
        const QRect changed = WarpInPlace(picture, WarpKind::SphericalExpand, 100 + 8 * i, 300, 20, 7, none);
        Backup(s, picture, changed);
    }
    // 99 small warps: each costs about the tiles of its 41 x 41 square, not a picture.
    EXPECT_LT(s.historyRing.memoryUsed(), whole + 99LL * 4 * 64 * 64 * 3);
}

// A whole new picture keeps only the tiles no step around it (or the opened picture) holds.
TEST(TiledHistory, WholePicturesShareEqualTiles)
{
    std::mt19937 rng(9);
    HistoryState s;
    s.historyRing.create();
    const QImage opened = RandomPicture(rng, 640, 320);   // 10 x 5 tiles
    QImage picture = opened.copy();
    ResetHistory(s, picture);
    const qint64 tile = 64 * 64 * 3, whole = 50 * tile;
    ASSERT_EQ(s.historyRing.memoryUsed(), whole);
    WarpProgress none;
    Backup(s, picture, WarpInPlace(picture, WarpKind::TwistLeft, 100, 100, 20, 10, none));
    const qint64 afterWarp = s.historyRing.memoryUsed();
    struct Case { const char* what; QImage next; qint64 cost; };
    QImage oneTileChanged = picture.copy();
    PastePart(oneTileChanged, RandomPicture(rng, 5, 5), QPoint(600, 300));
    const Case cases[] = {
        {"the same picture pasted", picture.copy(), 0},
        {"the picture with one tile changed", oneTileChanged, tile},
        {"the opened picture pasted", opened.copy(), 0},
        {"another picture of the same size", RandomPicture(rng, 640, 320), whole},
        {"a crop", opened.copy(0, 0, 300, 200), 5 * 4 * tile},
    };
    for (const Case& c : cases) {
        const qint64 before = s.historyRing.memoryUsed();
        BackupWhole(s, c.next);
        EXPECT_EQ(s.historyRing.memoryUsed() - before, c.cost) << c.what;
        EXPECT_EQ(s.historyRing.load(s.historyIndex), c.next) << c.what;
    }
    // Restore costs nothing; every step comes back exactly, the warped one last.
    const qint64 before = s.historyRing.memoryUsed();
    BackupOpened(s, picture, QRect());
    EXPECT_EQ(picture, opened);
    EXPECT_EQ(s.historyRing.memoryUsed(), before);
    EXPECT_GT(afterWarp, whole);
    for (auto it = std::rbegin(cases); it != std::rend(cases); ++it) {
        ASSERT_TRUE(Undo(s, picture, QRect()));
        EXPECT_EQ(picture, it->next) << it->what;
    }
    ASSERT_TRUE(Undo(s, picture, QRect()));
    EXPECT_EQ(picture, s.historyRing.load(2));
    ASSERT_TRUE(Undo(s, picture, QRect()));
    EXPECT_EQ(picture, opened);
    EXPECT_EQ(s.historyRing.loadOpened(), opened);
}
