// Metafiles that ask for too much work end in one clear error before any converter runs; odd but
// valid ones open; the program's own WMF comes back exactly as saved.
#include "case_names.h"
#include "file_bytes.h"
#include "formats_support.h"

#include <QBuffer>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace pf;
using namespace pf::test;

namespace {

// ---- WMF: a placeable file of width x height units at 96 an inch (one unit a pixel).

// One record: its function and 16-bit parameters, then any bytes (padded to whole words).
QByteArray WmfRecord(int function, const std::vector<int>& words, const QByteArray& bytes = {})
{
    QByteArray body = bytes;
    if (body.size() % 2)
        body.append('\0');
    QByteArray r;
    Le32(r, 3 + int64_t(words.size()) + body.size() / 2);
    Le16(r, function);
    for (int w : words)
        Le16(r, w);
    return r + body;
}

QByteArray Wmf(int width, int height, const std::vector<QByteArray>& records)
{
    QByteArray out;
    Le32(out, 0x9AC6CDD7);
    Le16(out, 0);
    for (int v : {0, 0, width, height, 96})
        Le16(out, v);
    Le32(out, 0);
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= uint16_t(uchar(out[2 * i]) | (uchar(out[2 * i + 1]) << 8));
    Le16(out, sum);
    QByteArray body = WmfRecord(0x020B, {0, 0}) + WmfRecord(0x020C, {height, width});
    int64_t largest = 5;
    for (const QByteArray& r : records) {
        body += r;
        largest = std::max<int64_t>(largest, r.size() / 2);
    }
    body += WmfRecord(0x0000, {});
    Le16(out, 1);
    Le16(out, 9);
    Le16(out, 0x0300);
    Le32(out, 9 + body.size() / 2);
    Le16(out, 8);  // objects
    Le32(out, largest);
    Le16(out, 0);
    return out + body;
}

// An 8-bit run-length DIB (header, two colours, runs) of width x height: runs of 250 black pixels
// across each row, or only the end mark.
QByteArray RunLengthDib(int width, int height, bool fullRows)
{
    QByteArray runs;
    if (fullRows) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; x += 250) {
                runs.append(char(std::min(250, width - x)));
                runs.append(char(1));
            }
            if (y + 1 < height) {  // end of line; the last row ends with the end mark
                runs.append(char(0));
                runs.append(char(0));
            }
        }
    }
    runs.append(char(0));
    runs.append(char(1));
    QByteArray dib;
    Le32(dib, 40);
    Le32(dib, width);
    Le32(dib, height);
    Le16(dib, 1);
    Le16(dib, 8);
    Le32(dib, 1);  // BI_RLE8
    Le32(dib, runs.size());
    Le32(dib, 0);
    Le32(dib, 0);
    Le32(dib, 2);
    Le32(dib, 0);
    Le32(dib, 0xFFFFFF);
    Le32(dib, 0);
    return dib + runs;
}

// STRETCHDIB of the DIB onto the destination rectangle (0, 0, 100, 100).
QByteArray StretchDib(const QByteArray& dib, int width, int height)
{
    QByteArray params;
    Le32(params, 0x00CC0020);
    for (int v : {0, height, width, 0, 0, 100, 100, 0, 0})
        Le16(params, v);
    return WmfRecord(0x0F43, {}, params + dib);
}

// ---- EMF: a picture of width x height pixels (the frame at 96 an inch), records between the
// header and the end.

QByteArray Emf(int width, int height, const std::vector<QByteArray>& records, int handles = 1)
{
    QByteArray body;
    int64_t count = 2;  // the header and the end
    for (const QByteArray& r : records) {
        body += r;
        for (qsizetype at = 0; at + 8 <= r.size(); at += uchar(r[at + 4]) | (uchar(r[at + 5]) << 8) | (uchar(r[at + 6]) << 16))
            ++count;
    }
    QByteArray eof;
    for (int64_t v : std::initializer_list<int64_t>{14, 20, 0, 16, 20})
        Le32(eof, v);
    QByteArray h;
    for (int64_t v : std::initializer_list<int64_t>{1, 88, 0, 0, width - 1, height - 1, 0, 0, int64_t(std::lround(width * 2540.0 / 96)) - 1,
                      int64_t(std::lround(height * 2540.0 / 96)) - 1, 0x464D4520, 0x10000,
                      88 + body.size() + eof.size(), count})
        Le32(h, v);
    Le16(h, handles);
    Le16(h, 0);
    for (int64_t v : std::initializer_list<int64_t>{0, 0, 0, 1920, 1080, 508, 286})
        Le32(h, v);
    return h + body + eof;
}

QByteArray EmfRecord(int type, const QByteArray& params)
{
    QByteArray r;
    Le32(r, type);
    Le32(r, 8 + params.size());
    return r + params;
}

// POLYGON16 (or another 16-bit point list) of the points.
QByteArray EmfPoints16(int type, const std::vector<QPoint>& points)
{
    QByteArray params;
    for (int i = 0; i < 4; ++i)
        Le32(params, 0);
    Le32(params, int64_t(points.size()));
    for (const QPoint& p : points) {
        Le16(params, p.x());
        Le16(params, p.y());
    }
    return EmfRecord(type, params);
}

// EXTCREATEFONTINDIRECTW of a font named `name` in handle 1 at the given height, and its selection.
QByteArray EmfFont(const QString& name, int height)
{
    QByteArray params;
    Le32(params, 1);  // handle
    Le32(params, height);
    for (int v : {0, 0, 0, 400})
        Le32(params, v);
    params.append(QByteArray(8, '\0'));  // italic .. pitch and family
    QByteArray face(64, '\0');
    for (int i = 0; i < name.size() && i < 31; ++i) {
        face[2 * i] = char(name[i].unicode() & 0xFF);
        face[2 * i + 1] = char(name[i].unicode() >> 8);
    }
    params += face;
    params.append(QByteArray(320 - 28 - 64, '\0'));
    QByteArray select;
    Le32(select, 1);
    return EmfRecord(82, params) + EmfRecord(37, select);
}

// EXTTEXTOUTW of the text at (x, y), ten units a character.
QByteArray EmfText(const QString& text, int x, int y)
{
    QByteArray params;
    for (int i = 0; i < 4; ++i)
        Le32(params, 0);  // bounds
    Le32(params, 1);      // GM_COMPATIBLE
    Le32(params, 0x3F800000);
    Le32(params, 0x3F800000);
    const int chars = int(text.size());
    QByteArray utf16;
    for (QChar c : text)
        Le16(utf16, c.unicode());
    while (utf16.size() % 4)
        utf16.append('\0');
    const int stringAt = 8 + 28 + 40;
    for (int64_t v : std::initializer_list<int64_t>{int64_t(x), int64_t(y), int64_t(chars), int64_t(stringAt), 0, 0, 0, 0, 0,
                      int64_t(stringAt + utf16.size())})
        Le32(params, v);
    params += utf16;
    for (int i = 0; i < chars; ++i)
        Le32(params, 10);
    return EmfRecord(84, params);
}

// STRETCHDIBITS drawing the packed stream (a PNG) of width x height onto (0, 0, 20, 20).
QByteArray EmfStretchPng(const QByteArray& png, int width, int height)
{
    QByteArray info;
    for (int64_t v : std::initializer_list<int64_t>{40, int64_t(width), -int64_t(height)})
        Le32(info, v);
    Le16(info, 1);
    Le16(info, 0);
    for (int64_t v : std::initializer_list<int64_t>{5, int64_t(png.size()), 0, 0, 0, 0})  // BI_PNG
        Le32(info, v);
    QByteArray params;
    for (int i = 0; i < 4; ++i)
        Le32(params, 0);  // bounds
    const int infoAt = 8 + 72;
    for (int64_t v : std::initializer_list<int64_t>{0, 0, 0, 0, int64_t(width), int64_t(height), int64_t(infoAt), int64_t(info.size()),
                      int64_t(infoAt + info.size()), int64_t(png.size()), 0, 0x00CC0020, 20, 20})
        Le32(params, v);
    QByteArray stream = png;
    while (stream.size() % 4)
        stream.append('\0');
    return EmfRecord(81, params + info + stream);
}

QByteArray PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A zigzag between rows 0 and `span`: every edge crosses every row of the span, as many edges a
// row as there are points.
std::vector<QPoint> Zigzag(int points, int span)
{
    std::vector<QPoint> out;
    for (int i = 0; i < points; ++i)
        out.emplace_back(i * 3, i % 2 ? span : 0);
    return out;
}

PictureError DecodeFailure(const QByteArray& bytes, PictureType type, const QString& name)
{
    try {
        DecodePicture(bytes, type, name);
    } catch (const PictureError& e) {
        return e;
    }
    ADD_FAILURE() << name.toStdString() << " opened";
    return PictureError(PictureProblem::WriteFailed, QString());
}

bool AllWhite(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        for (int x = 0; x < 3 * picture.width(); ++x) {
            if (row[x] != 255)
                return false;
        }
    }
    return true;
}

struct HostileFile {
    const char* what;
    std::function<QByteArray()> make;
    PictureType type;
    PictureProblem problem;
    const char* says;  // a part of the message
};

const HostileFile kHostile[] = {
    {"a polygon of random points over the 16-bit range",
     [] {
         std::mt19937 random(1);
         std::uniform_int_distribution<int> coordinate(-32768, 32767);
         std::vector<QPoint> points;
         for (int i = 0; i < 1000; ++i)
             points.emplace_back(coordinate(random), coordinate(random));
         return Emf(1000, 1000, {EmfPoints16(86, points)});
     },
     PictureType::EnhancedMetafile, PictureProblem::TooLarge, "too complex"},
    // 110 edges across each of 1000 rows: just over the fill work allowed (104 would be at it).
    {"a polygon whose edges cross each row just too often",
     [] { return Emf(200, 200, {EmfPoints16(86, Zigzag(110, 1000))}); }, PictureType::EnhancedMetafile,
     PictureProblem::TooLarge, "cross themselves"},
    {"two polygons that cross each row often enough together",
     [] { return Emf(200, 200, {EmfPoints16(86, Zigzag(80, 1000)), EmfPoints16(86, Zigzag(80, 1000))}); },
     PictureType::EnhancedMetafile, PictureProblem::TooLarge, "cross themselves"},
    {"a WMF polygon of random points",
     [] {
         std::mt19937 random(2);
         std::uniform_int_distribution<int> coordinate(-32768, 32767);
         std::vector<int> words = {1000};
         for (int i = 0; i < 2000; ++i)
             words.push_back(coordinate(random));
         return Wmf(1000, 1000, {WmfRecord(0x0324, words)});
     },
     PictureType::Metafile, PictureProblem::TooLarge, "too complex"},
    {"257 states saved", [] { return Wmf(100, 100, {Repeated(WmfRecord(0x001E, {}), 257)}); }, PictureType::Metafile,
     PictureProblem::TooLarge, "saved states"},
    {"a flood of WMF line records", [] { return Wmf(100, 100, {Repeated(WmfRecord(0x0213, {5, 5}), 100'001)}); },
     PictureType::Metafile, PictureProblem::TooLarge, "records"},
    {"a flood of EMF line records",
     [] {
         QByteArray to;
         Le32(to, 5);
         Le32(to, 5);
         return Emf(100, 100, {Repeated(EmfRecord(54, to), 100'001)});
     },
     PictureType::EnhancedMetafile, PictureProblem::TooLarge, "records"},
    {"a flood of EMF states saved",
     [] { return Emf(100, 100, {Repeated(EmfRecord(33, {}), 257)}); }, PictureType::EnhancedMetafile,
     PictureProblem::TooLarge, "saved states"},
    // The lines' length against the picture's pixels: a WMF's lines are drawn slowly (1.2 times
    // the pixels allowed), an EMF's fast (20 times).
    {"a WMF chain of lines from top to bottom",
     [] {
         QByteArray lines;
         for (int i = 0; i < 1300; ++i)
             lines += WmfRecord(0x0213, {i % 2 ? 999 : 0, i % 1000});
         return Wmf(1000, 1000, {lines});
     },
     PictureType::Metafile, PictureProblem::TooLarge, "pixels long together"},
    {"an EMF flood of lines across the picture",
     [] {
         QByteArray lines;
         for (int i = 0; i < 21'000; ++i) {
             QByteArray to;
             Le32(to, i % 1000);
             Le32(to, i % 2 ? 999 : 0);
             lines += EmfRecord(54, to);
         }
         return Emf(1000, 1000, {lines});
     },
     PictureType::EnhancedMetafile, PictureProblem::TooLarge, "pixels long together"},
    {"an EMF polyline of long lines in a large picture",
     [] {
         std::vector<QPoint> points;
         for (int i = 0; i < 14'000; ++i)
             points.emplace_back(i % 2 ? 1999 : 0, (i * 7) % 2000);
         return Emf(2000, 2000, {EmfPoints16(87, points), EmfPoints16(87, points), EmfPoints16(87, points)});
     },
     PictureType::EnhancedMetafile, PictureProblem::TooLarge, "pixels long together"},
    {"a WMF of 65,535 brushes",
     [] {
         QByteArray wmf = Wmf(100, 100, {Repeated(WmfRecord(0x02FC, {0, 0x00FF, 0, 0}), 65'535)});
         wmf[22 + 10] = char(0xFF);  // the header's object table: 65,535 places
         wmf[22 + 11] = char(0xFF);
         return wmf;
     },
     PictureType::Metafile, PictureProblem::TooLarge, "objects made and kept"},
    {"a run-length bitmap of 16384 x 16384 that ends at once",
     [] { return Wmf(100, 100, {StretchDib(RunLengthDib(16384, 16384, false), 16384, 16384)}); },
     PictureType::Metafile, PictureProblem::Corrupt, "run-length bitmap claims"},
    // Seventeen bitmaps of 16 megapixels, each whole and within the limits alone.
    {"bitmaps whose pixels together exceed a picture's",
     [] {
         const QByteArray one = StretchDib(RunLengthDib(4000, 4000, true), 4000, 4000);
         return Wmf(100, 100, {Repeated(one, 17)});
     },
     PictureType::Metafile, PictureProblem::TooLarge, "bitmaps hold more than"},
    {"an embedded PNG whose image data is damaged",
     [] {
         QImage red(6, 4, QImage::Format_RGB32);
         red.fill(Qt::red);
         QByteArray png = PngOf(red);
         const qsizetype data = png.indexOf("IDAT");
         png[data + 6] = char(png[data + 6] ^ 0x55);
         return Emf(40, 40, {EmfStretchPng(png, 6, 4)});
     },
     PictureType::EnhancedMetafile, PictureProblem::Corrupt, "embedded PNG picture is damaged"},
    {"an embedded PNG cut short",
     [] {
         QImage red(6, 4, QImage::Format_RGB32);
         red.fill(Qt::red);
         const QByteArray png = PngOf(red);
         return Emf(40, 40, {EmfStretchPng(png.left(png.indexOf("IDAT") + 10), 6, 4)});
     },
     PictureType::EnhancedMetafile, PictureProblem::Corrupt, "embedded PNG picture is damaged"},
};

class MetafileHostile : public ::testing::TestWithParam<HostileFile> {};

TEST_P(MetafileHostile, EndsInOneClearError)
{
    EnsureGuiApplication();
    const HostileFile& c = GetParam();
    const QString name = QStringLiteral("hostile.") + (c.type == PictureType::Metafile ? "wmf" : "emf");
    const PictureError e = DecodeFailure(c.make(), c.type, name);
    EXPECT_EQ(e.problem(), c.problem) << e.what();
    EXPECT_TRUE(e.text().contains(QLatin1String(c.says))) << e.what();
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot open \"%1\": ").arg(name))) << e.what();
    EXPECT_FALSE(e.text().contains(QLatin1Char('\n'))) << e.what();
}

INSTANTIATE_TEST_SUITE_P(Metafiles, MetafileHostile, ::testing::ValuesIn(kHostile), NameBy<&HostileFile::what>());

// What stays inside the bounds opens: a figure a little below the fill work allowed, lines of any
// shape, states saved and restored many times over, the most states saved at once, and bitmaps
// that stay small.
TEST(MetafileLimits, WorkJustWithinTheBoundsOpens)
{
    EnsureGuiApplication();
    const QImage zigzag =
        DecodePicture(Emf(200, 200, {EmfPoints16(86, Zigzag(100, 1000))}), PictureType::EnhancedMetafile,
                      QStringLiteral("zigzag.emf"));
    EXPECT_EQ(zigzag.size(), QSize(200, 200));
    EXPECT_FALSE(AllWhite(zigzag));

    // The random points that make a polygon too complex only cost their length as a line.
    std::mt19937 random(1);
    std::uniform_int_distribution<int> coordinate(-32768, 32767);
    std::vector<QPoint> points;
    for (int i = 0; i < 1000; ++i)
        points.emplace_back(coordinate(random), coordinate(random));
    const QImage lines = DecodePicture(Emf(300, 300, {EmfPoints16(87, points)}), PictureType::EnhancedMetafile,
                                       QStringLiteral("lines.emf"));
    EXPECT_FALSE(AllWhite(lines));

    // Lines a little within their bounds, and objects made and deleted again and again.
    QByteArray chain;
    for (int i = 0; i < 1100; ++i)
        chain += WmfRecord(0x0213, {i % 2 ? 999 : 0, i % 1000});
    const QImage chained = DecodePicture(Wmf(1000, 1000, {chain}), PictureType::Metafile, QStringLiteral("chain.wmf"));
    EXPECT_FALSE(AllWhite(chained));
    const QByteArray brush = WmfRecord(0x02FC, {0, 0x00FF, 0, 0}) + WmfRecord(0x01F0, {0});
    const QImage brushes = DecodePicture(Wmf(100, 100, {Repeated(brush, 40'000), WmfRecord(0x041B, {80, 80, 20, 20})}),
                                         PictureType::Metafile, QStringLiteral("brushes.wmf"));
    EXPECT_FALSE(AllWhite(brushes));

    const QByteArray saveRestore = WmfRecord(0x001E, {}) + WmfRecord(0x0127, {uint16_t(-1)});
    const QByteArray rectangle = WmfRecord(0x041B, {80, 80, 20, 20});
    for (const QByteArray& wmf : {Wmf(100, 100, {Repeated(saveRestore, 5000), rectangle}),
                                  Wmf(100, 100, {Repeated(WmfRecord(0x001E, {}), 256), rectangle})}) {
        const QImage picture = DecodePicture(wmf, PictureType::Metafile, QStringLiteral("states.wmf"));
        EXPECT_EQ(picture.size(), QSize(100, 100));
        EXPECT_FALSE(AllWhite(picture));
    }

    const QImage bitmap = DecodePicture(Wmf(100, 100, {StretchDib(RunLengthDib(300, 200, true), 300, 200)}),
                                        PictureType::Metafile, QStringLiteral("runs.wmf"));
    EXPECT_EQ(bitmap.constScanLine(50)[150], 0);  // black runs stretched over the picture
}

// A PNG standing in for a bitmap's pixels is drawn.
TEST(MetafileOddFiles, EmfWithWholeEmbeddedPngOpens)
{
    EnsureGuiApplication();
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QImage picture = DecodePicture(Emf(40, 40, {EmfStretchPng(PngOf(red), 6, 4)}),
                                         PictureType::EnhancedMetafile, QStringLiteral("png.emf"));
    EXPECT_EQ(picture.size(), QSize(40, 40));
    EXPECT_FALSE(AllWhite(picture));
}

// Font names and text with characters that are markup in XML, or not allowed in it, are drawn.
TEST(MetafileOddFiles, EmfTextWithMarkupCharactersOpens)
{
    EnsureGuiApplication();
    const QString odd = QStringLiteral("A&B<C\"D]]>E") + QChar(0xFFFE) + QStringLiteral("F");
    const QString lookalike = QStringLiteral("A\" fill=\"x&<");  // a name that looks like the next attribute
    const QString closing = QStringLiteral("a]]></text>b") + QChar(1);
    for (const QByteArray& emf : {Emf(300, 60, {EmfFont(odd, 20), EmfText(QStringLiteral("plain"), 10, 10)}, 2),
                                  Emf(300, 60, {EmfFont(lookalike, 20), EmfText(closing, 10, 10)}, 2),
                                  Emf(300, 60, {EmfFont(QStringLiteral("Sans"), 20), EmfText(odd, 10, 10)}, 2),
                                  Emf(300, 60, {EmfFont(odd, 20), EmfText(odd, 10, 10)}, 2)}) {
        const QImage picture = DecodePicture(emf, PictureType::EnhancedMetafile, QStringLiteral("text.emf"));
        EXPECT_EQ(picture.size(), QSize(300, 60));
        EXPECT_FALSE(AllWhite(picture));
    }
}

// Texts that are clipped are written another way; the drawing between the texts stays whole.
TEST(MetafileOddFiles, EmfClippedTextsKeepWhatLiesBetween)
{
    EnsureGuiApplication();
    QByteArray clip;
    for (int v : {0, 0, 200, 100})
        Le32(clip, v);
    const std::vector<QPoint> box = {{50, 60}, {150, 60}, {150, 95}, {50, 95}};
    const QByteArray emf =
        Emf(300, 100,
            {EmfFont(QStringLiteral("Sans"), 20), EmfText(QStringLiteral("one"), 10, 10), EmfRecord(30, clip),
             EmfText(QStringLiteral("t&w<o]]>"), 10, 30), EmfPoints16(86, box), EmfText(QStringLiteral("three"), 10, 50)},
            2);
    const QImage picture = DecodePicture(emf, PictureType::EnhancedMetafile, QStringLiteral("clipped.emf"));
    int darkest = 255;
    for (int y = 58; y <= 62; ++y)
        darkest = std::min<int>(darkest, picture.constScanLine(y)[3 * 100]);
    EXPECT_LT(darkest, 128);  // the box's top edge
}

// A placeable WMF gives its size in its header: drawing nothing, or only text at height 0, it is
// a white picture of that size.
TEST(MetafileOddFiles, PlaceableWmfThatDrawsNothingOpensWhite)
{
    EnsureGuiApplication();
    QByteArray font;
    for (int v : {0, 0, 0, 0, 400})
        Le16(font, v);
    font.append(QByteArray(8, '\0'));
    font.append("Sans");
    font.append(QByteArray(32 - 4, '\0'));
    QByteArray text("Hello");
    text.append('\0');
    const QByteArray textRecord = WmfRecord(0x0521, {5}, text.left(6) + QByteArray("\x0a\x00\x0a\x00", 4));
    const QByteArray files[] = {
        Wmf(123, 45, {}),
        Wmf(123, 45, {WmfRecord(0x02FB, {}, font), WmfRecord(0x012D, {0}), textRecord}),
    };
    for (const QByteArray& wmf : files) {
        const QImage picture = DecodePicture(wmf, PictureType::Metafile, QStringLiteral("empty.wmf"));
        EXPECT_EQ(picture.size(), QSize(123, 45));
        EXPECT_TRUE(AllWhite(picture));
    }
}

// The program's own WMF comes back with exactly the pixels saved, row padding included.
TEST(MetafileOwnFile, RoundTripIsExact)
{
    EnsureGuiApplication();
    std::mt19937 random(3);
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(37, 23), QSize(101, 7), QSize(64, 64)}) {
        SCOPED_TRACE(size.width());
        QImage picture(size, PictureFormat);
        for (int y = 0; y < size.height(); ++y) {
            uchar* row = picture.scanLine(y);
            for (int x = 0; x < 3 * size.width(); ++x)
                row[x] = uchar(random());
        }
        const QImage back = DecodePicture(EncodeMetafile(picture), PictureType::Metafile, QStringLiteral("own.wmf"));
        EXPECT_TRUE(SamePixels(back, picture));
    }
}

// A file like the program's own but for one field is drawn the general way, with the same result
// where the field changes nothing (here: the resolution in the bitmap's header).
TEST(MetafileOwnFile, NearlyOwnFileIsDrawnTheGeneralWay)
{
    EnsureGuiApplication();
    QImage picture(5, 3, PictureFormat);
    picture.fill(QColor(10, 200, 30));
    QByteArray wmf = EncodeMetafile(picture);
    SetLe32(wmf, 22 + 18 + 20 + 28 + 24, 2000);  // pixels a metre across
    const QImage back = DecodePicture(wmf, PictureType::Metafile, QStringLiteral("near.wmf"));
    EXPECT_TRUE(SamePixels(back, picture));
}

}  // namespace
