// The work spread over threads gives the same pixels and the same file bytes on one thread as on
// several: sketch filters, resampling, the warps, the smear and the soft push, the history's
// tile copies and the file writers.
#include "editor/history.h"
#include "files/formats.h"
#include "picture/parallel.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "sketch/sketch.h"
#include "test_pictures.h"
#include "warps/warps.h"

#include "thread_count.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using namespace pf;

namespace {

// A photograph-like picture: smooth gradients under a little noise, so that both the filters and
// the compressor meet runs as well as detail.
QImage SmoothPicture(int w, int h)
{
    QImage p = NoisePicture(w, h, 99);
    for (int y = 0; y < h; ++y) {
        uchar* row = p.scanLine(y);
        for (int x = 0; x < w; ++x) {
            row[3 * x] = uchar(x * 255 / w + row[3 * x] % 5);
            row[3 * x + 1] = uchar(y * 255 / h + row[3 * x + 1] % 3);
            row[3 * x + 2] = uchar((x + y) / 3 % 256);
        }
    }
    return p;
}

QByteArray Bytes(const QImage& p)
{
    QByteArray b;
    for (int y = 0; y < p.height(); ++y)
        b.append(reinterpret_cast<const char*>(p.constScanLine(y)), p.width() * 3);
    return QByteArray::number(p.width()) + 'x' + QByteArray::number(p.height()) + ':' + b;
}

// A warp's or the smear's progress: its steps and resets in order, and whether any came from a
// thread other than the caller's.
struct Told : WarpProgress {
    const std::thread::id caller = std::this_thread::get_id();
    QByteArray events;
    bool elsewhere = false;
    void step() override { tell('s'); }
    void reset() override { tell('r'); }
    void tell(char what)
    {
        elsewhere |= std::this_thread::get_id() != caller;
        events += what;
    }
};

// The pixels a warp writes into the picture's copy, the count it returns and its progress, for a
// disc of radius r around the point at (x, y) of the picture's width and height (in percent).
QByteArray Warped(const QImage& p, WarpKind kind, int x, int y, int r)
{
    QImage dst = p.copy();
    Told told;
    const auto written = ApplyWarp(kind, p, dst, QPoint(0, 0), p.width() * x / 100, p.height() * y / 100, r, r / 3, told);
    return Bytes(dst) + ' ' + QByteArray::number(qlonglong(written)) + ' ' + told.events + (told.elsewhere ? "!" : "");
}

// The same for a smear stroke from the middle by (dx, dy) with brush radius B.
QByteArray Smeared(const QImage& p, int dx, int dy, int B)
{
    QImage dst = p.copy();
    Told told;
    const int cx = p.width() / 2, cy = p.height() / 2;
    const auto written = ApplySmear(p, dst, QPoint(0, 0), cx, cy, cx + dx, cy + dy, B, told);
    return Bytes(dst) + ' ' + QByteArray::number(qlonglong(written)) + ' ' + told.events + (told.elsewhere ? "!" : "");
}

// The same for a soft push from the middle by (dx, dy) with radius r.
QByteArray Pushed(const QImage& p, int dx, int dy, int r)
{
    QImage dst = p.copy();
    Told told;
    const int cx = p.width() / 2, cy = p.height() / 2;
    const auto written = ApplySoftPush(p, dst, QPoint(0, 0), cx, cy, cx + dx, cy + dy, r, told);
    return Bytes(dst) + ' ' + QByteArray::number(qlonglong(written)) + ' ' + told.events + (told.elsewhere ? "!" : "");
}

struct Operation {
    const char* what;
    std::function<QByteArray(const QImage&)> run;
};

}  // namespace

TEST(SameOnAnyThreadCount, FiltersResamplingAndWriters)
{
    const Operation operations[] = {
        {"edge map", [](const QImage& p) { return Bytes(EdgeMap(p)); }},
        {"pen", [](const QImage& p) { return Bytes(PenDrawing(EdgeMap(p), 200)); }},
        {"pencil", [](const QImage& p) { return Bytes(PencilDrawing(EdgeMap(p), 60)); }},
        {"red eye", [](const QImage& p) { return Bytes(MedianFilter3x3(p)); }},
        {"halve", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() / 2, p.height() / 2)); }},
        {"reduce by 3 / 7", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() * 3 / 7, p.height() * 3 / 7)); }},
        {"double", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() * 2, p.height() * 2)); }},
        {"enlarge by 5 / 3", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() * 5 / 3, p.height() * 5 / 3)); }},
        {"stretch", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() + 1, p.height() / 3)); }},
        {"PNG", [](const QImage& p) { return EncodePng(p); }},
        {"BMP", [](const QImage& p) { return EncodeBitmap(p); }},
        {"WMF", [](const QImage& p) { return EncodeMetafile(p); }},
        {"spherical expand", [](const QImage& p) { return Warped(p, WarpKind::SphericalExpand, 50, 50, 240); }},
        {"spherical expand across an edge",
         [](const QImage& p) { return Warped(p, WarpKind::SphericalExpand, 90, 20, 260); }},
        {"spherical shrink", [](const QImage& p) { return Warped(p, WarpKind::SphericalShrink, 40, 60, 230); }},
        {"twist right", [](const QImage& p) { return Warped(p, WarpKind::TwistRight, 50, 50, 250); }},
        {"twist left", [](const QImage& p) { return Warped(p, WarpKind::TwistLeft, 10, 90, 220); }},
        {"vertical expand", [](const QImage& p) { return Warped(p, WarpKind::VerticalExpand, 50, 50, 240); }},
        {"vertical shrink", [](const QImage& p) { return Warped(p, WarpKind::VerticalShrink, 50, 50, 240); }},
        {"horizontal expand", [](const QImage& p) { return Warped(p, WarpKind::HorizontalExpand, 50, 50, 240); }},
        {"horizontal shrink", [](const QImage& p) { return Warped(p, WarpKind::HorizontalShrink, 60, 40, 240); }},
        {"smear down-right", [](const QImage& p) { return Smeared(p, 90, 60, 200); }},
        {"smear up-right ending upwards", [](const QImage& p) { return Smeared(p, 10, -90, 190); }},
        {"smear left", [](const QImage& p) { return Smeared(p, -120, 0, 200); }},
        {"smear up", [](const QImage& p) { return Smeared(p, 0, -110, 210); }},
        {"soft expand", [](const QImage& p) { return Warped(p, WarpKind::SoftExpand, 50, 50, 240); }},
        {"soft shrink across an edge", [](const QImage& p) { return Warped(p, WarpKind::SoftShrink, 90, 20, 260); }},
        {"soft push", [](const QImage& p) { return Pushed(p, 70, -40, 230); }},
    };
    // Pictures of several bands; the largest makes two segments of the PNG writer's stream.
    const QImage pictures[] = {NoisePicture(517, 389, 5), SmoothPicture(1300, 600), NoisePicture(3, 2000, 6)};
    for (const QImage& picture : pictures)
        for (const Operation& op : operations) {
            QByteArray one;
            {
                const Threads threads(1);
                one = op.run(picture);
            }
            for (const int n : {2, 3}) {
                const Threads threads(n);
                EXPECT_TRUE(op.run(picture) == one) << op.what << ", " << picture.width() << " x " << picture.height()
                                                    << ", " << n << " threads";
            }
        }
}

// Storing, building back and restoring through the tiles gives the pictures stored, on any
// number of threads.
TEST(SameOnAnyThreadCount, HistoryTileCopies)
{
    const QImage first = NoisePicture(700, 450, 1);
    QImage second = first.copy();
    const QRect changed(130, 70, 300, 200);   // crosses tile borders on every side
    for (int y = changed.top(); y <= changed.bottom(); ++y)
        for (int x = changed.left(); x <= changed.right(); ++x)
            second.scanLine(y)[3 * x] ^= 0x55;
    const QImage other = NoisePicture(333, 222, 2);

    for (const int n : {1, 2, 3}) {
        const Threads threads(n);
        const std::string where = std::to_string(n) + " threads";
        PictureHistory ring;
        ring.create();
        ring.store(1, first);
        ring.storeChanged(2, 1, second, changed);
        ring.store(3, other);
        EXPECT_EQ(ring.load(1), first) << where;
        EXPECT_EQ(ring.load(2), second) << where;
        EXPECT_EQ(ring.load(3), other) << where;

        QImage picture = first.copy();
        EXPECT_EQ(ring.restore(picture, 1, 2, QRect()), QRect(128, 64, 320, 256)) << where;
        EXPECT_EQ(picture, second) << where;
        // Changed all over since slot 2 was current: every tile goes back.
        picture.fill(Qt::black);
        EXPECT_EQ(ring.restore(picture, 2, 1, picture.rect()), picture.rect()) << where;
        EXPECT_EQ(picture, first) << where;
        // Another size: the picture is replaced.
        EXPECT_EQ(ring.restore(picture, 1, 3, QRect()), other.rect()) << where;
        EXPECT_EQ(picture, other) << where;
    }
}
