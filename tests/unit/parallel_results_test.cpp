// The work spread over threads gives the same pixels and the same file bytes on one thread as on
// several: sketch filters, resampling, the history's tile copies and the file writers.
#include "editor/history.h"
#include "picture/formats/formats.h"
#include "picture/parallel.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "sketch/sketch.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace pf;

namespace {

class Threads {
public:
    explicit Threads(int n) { SetWorkerThreadsForTesting(n); }
    ~Threads() { SetWorkerThreadsForTesting(0); }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;
};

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

struct Operation {
    const char* what;
    std::function<QByteArray(const QImage&)> run;
};

}  // namespace

TEST(SameOnAnyThreadCount, FiltersResamplingAndWriters)
{
    const Operation operations[] = {
        {"edge map", [](const QImage& p) { return Bytes(picsobel(p)); }},
        {"pen", [](const QImage& p) { return Bytes(twovalue(picsobel(p), 200)); }},
        {"pencil", [](const QImage& p) { return Bytes(pencil(picsobel(p), 60)); }},
        {"red eye", [](const QImage& p) { return Bytes(RedEye(p)); }},
        {"halve", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() / 2, p.height() / 2)); }},
        {"reduce by 3 / 7", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() * 3 / 7, p.height() * 3 / 7)); }},
        {"double", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() * 2, p.height() * 2)); }},
        {"enlarge by 5 / 3", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() * 5 / 3, p.height() * 5 / 3)); }},
        {"stretch", [](const QImage& p) { return Bytes(ZoomInOut(p, p.width() + 1, p.height() / 3)); }},
        {"PNG", [](const QImage& p) { return EncodePng(p); }},
        {"BMP", [](const QImage& p) { return EncodeBitmap(p); }},
        {"WMF", [](const QImage& p) { return EncodeMetafile(p); }},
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
