// Files made to hurt, made here by small generators: pictures that are small files but large
// pictures, run-length and palette data that lie about their size, names that are not files, and
// broken files whose libraries like to talk. Each ends in a picture or one clear error.
#include "file_bytes.h"
#include "files/decoder/load_isolated.h"
#include "formats_support.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pf;
using namespace pf::test;

namespace {

// ---- Generators ---------------------------------------------------------------------------

// A run-length compressed BMP (bpp 4 or 8) with the given colours (0xRRGGBB) and run data.
QByteArray RleBmp(int width, int height, int bpp, const std::vector<uint32_t>& colours, const QByteArray& runs)
{
    const int offBits = 14 + 40 + 4 * int(colours.size());
    QByteArray out("BM");
    Le32(out, offBits + runs.size());
    Le32(out, 0);
    Le32(out, offBits);
    Le32(out, 40);
    Le32(out, width);
    Le32(out, height);
    Le16(out, 1);
    Le16(out, bpp);
    Le32(out, bpp == 8 ? 1 : 2);
    Le32(out, runs.size());
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, int64_t(colours.size()));
    Le32(out, 0);
    for (uint32_t c : colours)
        Le32(out, c);
    return out + runs;
}

// The bomb: white everywhere (colour 0) but a run of four red pixels at the start of the bottom
// row; every row ended at once for the first quarter, then jumps to the top, then the end mark.
QByteArray RleBomb(int side)
{
    QByteArray runs = Bytes({4, 1, 0, 0});
    for (int y = 1; y < side / 4; ++y)
        runs += Bytes({0, 0});
    for (int left = side - side / 4; left > 0; left -= 255)
        runs += Bytes({0, 2, 0, std::min(255, left)});
    runs += Bytes({0, 1});
    return RleBmp(side, side, 8, {0xFFFFFF, 0xFF0000}, runs);
}

// A GIF whose only frame is one pixel (blue, index 0) in the top left corner of a large screen.
QByteArray SmallFrameGif(int side)
{
    QByteArray out("GIF89a");
    Le16(out, side);
    Le16(out, side);
    out += Bytes({0x80, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});  // two colours: blue, white
    out += Bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0});
    out += Bytes({2, 2, 0x44, 0x01, 0, 0x3B});  // code size 2: clear, 0, end
    return out;
}

QByteArray Chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    Be32(out, uint32_t(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    Be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return out;
}

QByteArray PngHeader(int width, int height, int depth, int colourType, int interlace = 0)
{
    QByteArray ihdr;
    Be32(ihdr, uint32_t(width));
    Be32(ihdr, uint32_t(height));
    ihdr += Bytes({depth, colourType, 0, 0, interlace});
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr);
}

QByteArray Deflate(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    out.resize(qsizetype(size));
    return out;
}

// A PNG of the given samples: rows of `samples(x, y)` bit fields, depth bits each, channels a
// pixel; Adam7 interlaced when asked. Filter type 0 everywhere.
QByteArray Png(int width, int height, int depth, int colourType, int channels,
               const std::function<int(int x, int y, int channel)>& samples, const QByteArray& before = QByteArray(),
               bool interlaced = false)
{
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                                : std::vector<Pass>{{0, 0, 1, 1}};
    QByteArray raw;
    for (const Pass& p : passes) {
        if (p.x0 >= width || p.y0 >= height)
            continue;
        for (int y = p.y0; y < height; y += p.dy) {
            raw.append('\0');
            uint32_t bits = 0;
            int used = 0;
            for (int x = p.x0; x < width; x += p.dx) {
                for (int c = 0; c < channels; ++c) {
                    const int v = samples(x, y, c);
                    if (depth == 16) {
                        raw.append(char(v >> 8));
                        raw.append(char(v & 0xFF));
                        continue;
                    }
                    bits = (bits << depth) | uint32_t(v);
                    used += depth;
                    if (used == 8) {
                        raw.append(char(bits));
                        bits = 0;
                        used = 0;
                    }
                }
            }
            if (used > 0)
                raw.append(char(bits << (8 - used)));
        }
    }
    return PngHeader(width, height, depth, colourType, interlaced ? 1 : 0) + before + Chunk("IDAT", Deflate(raw)) +
           Chunk("IEND", QByteArray());
}

// A black RGB PNG whose rows compress to almost nothing: the zlib bomb.
QByteArray PngBomb(int side)
{
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray row(1 + 3 * side, '\0');
    QByteArray packed;
    std::vector<uint8_t> out(1 << 16);
    for (int y = 0; y < side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            packed.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return PngHeader(side, side, 8, 2) + Chunk("IDAT", packed) + Chunk("IEND", QByteArray());
}

// An icon file holding one PNG image of the given size.
QByteArray IconWithPng(const QByteArray& png, int side)
{
    QByteArray out;
    Le16(out, 0);
    Le16(out, 1);
    Le16(out, 1);
    out += Bytes({side >= 256 ? 0 : side, side >= 256 ? 0 : side, 0, 0});
    Le16(out, 1);
    Le16(out, 32);
    Le32(out, png.size());
    Le32(out, 22);
    return out + png;
}

// ---- Helpers --------------------------------------------------------------------------------

// A grey progressive JPEG of side x side pixels whose every coefficient comes in `depth` scans:
// the first with its lowest depth - 1 bits left out, then one scan for each of them. 64 x depth
// scans in all, each valid.
QByteArray ManyScansJpeg(int side, int depth)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(side);
    cinfo.image_height = JDIMENSION(side);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    std::vector<jpeg_scan_info> script;
    for (int band = 0; band < 64; ++band) {
        for (int bit = depth - 1; bit >= 0; --bit) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = 0;
            scan.Ss = band;
            scan.Se = band;
            scan.Ah = bit == depth - 1 ? 0 : bit + 1;
            scan.Al = bit;
            script.push_back(scan);
        }
    }
    cinfo.scan_info = script.data();
    cinfo.num_scans = int(script.size());
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(side));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < side; ++x)
            row[size_t(x)] = uchar((x * 7 + y * 13 + (x * y) % 31) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

double ProcessorSeconds()
{
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    return double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + (used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

class HostileFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }

    QTemporaryDir dir;
};

// What a load wrote to stderr, and its outcome.
struct Outcome {
    QImage picture;
    bool failed = false;
    PictureError error{PictureProblem::WriteFailed, QString()};
    QByteArray stderrText;
};

Outcome LoadCapturingStderr(const QString& path)
{
    Outcome result;
    std::fflush(stderr);
    char name[] = "/tmp/pullface-stderr-XXXXXX";
    const int capture = mkstemp(name);
    const int saved = dup(2);
    dup2(capture, 2);
    try {
        result.picture = LoadPicture(path);
    } catch (const PictureError& e) {
        result.failed = true;
        result.error = e;
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    result.stderrText = ReadBytes(QString::fromLatin1(name));
    close(capture);
    unlink(name);
    return result;
}

// A failure that is one clear line: names the file, no library chatter, no Qt error tails.
::testing::AssertionResult OneClearLine(const Outcome& o, const QString& path)
{
    if (!o.failed)
        return ::testing::AssertionFailure() << "opened as " << o.picture.width() << "x" << o.picture.height();
    const QString text = o.error.text();
    if (!o.stderrText.isEmpty())
        return ::testing::AssertionFailure() << "stderr: " << o.stderrText.toStdString();
    if (!text.startsWith(QStringLiteral("Cannot open \"%1\": ").arg(path)) || text.contains(QLatin1Char('\n')))
        return ::testing::AssertionFailure() << text.toStdString();
    for (const char* tail : {"Unknown error", "Unable to read", "libpng", "png_", "(null)"}) {
        if (text.contains(QLatin1String(tail)))
            return ::testing::AssertionFailure() << "says \"" << tail << "\": " << text.toStdString();
    }
    return ::testing::AssertionSuccess();
}

bool AllPixels(const QImage& picture, TColor colour, int fromRow = 0)
{
    std::vector<uchar> row(size_t(3) * picture.width());
    for (int x = 0; x < picture.width(); ++x) {
        row[3 * x] = uchar(GetBValue(colour));
        row[3 * x + 1] = uchar(GetGValue(colour));
        row[3 * x + 2] = uchar(GetRValue(colour));
    }
    for (int y = fromRow; y < picture.height(); ++y) {
        if (std::memcmp(picture.constScanLine(y), row.data(), row.size()) != 0)
            return false;
    }
    return true;
}

// ---- Small files, large pictures ------------------------------------------------------------

// The bombs decode to the size they claim, mostly background, in about the picture's own memory.
// (16384 x 16384, the largest allowed, is measured in a release build; the same code paths are
// taken here at 4096 x 4096, which keeps the test quick under the sanitizers.)
TEST_F(HostileFiles, SmallFilesLargePicturesDecodeToTheirBackground)
{
    constexpr int kSide = 4096;
    {
        const QImage picture = LoadPicture(Write(QStringLiteral("bomb.bmp"), RleBomb(kSide)));
        ASSERT_EQ(picture.size(), QSize(kSide, kSide));
        EXPECT_EQ(picture.format(), PictureFormat);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(picture, x, kSide - 1), RGBColor(255, 0, 0));
        EXPECT_EQ(GetPixel(picture, 4, kSide - 1), clWhite);
        EXPECT_TRUE(AllPixels(picture.copy(0, 0, kSide, kSide - 1), clWhite));
    }
    {
        const QImage picture = LoadPicture(Write(QStringLiteral("bomb.gif"), SmallFrameGif(kSide)));
        ASSERT_EQ(picture.size(), QSize(kSide, kSide));
        EXPECT_EQ(GetPixel(picture, 0, 0), RGBColor(0, 0, 255));
        EXPECT_EQ(GetPixel(picture, 1, 0), clWhite);
        EXPECT_TRUE(AllPixels(picture, clWhite, 1));
    }
    {
        const QImage picture = LoadPicture(Write(QStringLiteral("bomb.png"), PngBomb(kSide)));
        ASSERT_EQ(picture.size(), QSize(kSide, kSide));
        EXPECT_TRUE(AllPixels(picture, clBlack));
    }
}

// One row or column past the limit is refused before anything is decoded.
TEST_F(HostileFiles, PastTheLimitIsTooLarge)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"wide.bmp", RleBmp(kMaxPictureSide + 1, 1, 8, {0xFFFFFF}, Bytes({0, 1}))},
        {"many.bmp", RleBmp(16384, 16385, 8, {0xFFFFFF}, Bytes({0, 1}))},
        {"many.gif", SmallFrameGif(16385)},
        {"many.png", PngHeader(16384, 16385, 8, 2) + Chunk("IEND", QByteArray())},
        {"many.ico", IconWithPng(PngHeader(16385, 16385, 8, 2) + Chunk("IEND", QByteArray()), 256)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const Outcome o = LoadCapturingStderr(path);
        EXPECT_TRUE(OneClearLine(o, path));
        EXPECT_EQ(o.error.problem(), PictureProblem::TooLarge) << o.error.what();
    }
}

// ---- Run-length and palette data against the size they claim --------------------------------

TEST_F(HostileFiles, RunsAndIndicesBeyondTheirBoundsAreRefused)
{
    const std::vector<uint32_t> two = {0xFFFFFF, 0x000000};
    const struct {
        const char* what;
        QByteArray bytes;
        PictureProblem problem;
        const char* says;
    } cases[] = {
        {"a run past its row", RleBmp(8, 2, 8, two, Bytes({9, 1, 0, 1})), PictureProblem::Corrupt, "past the end of its row"},
        {"a literal run past its row", RleBmp(4, 2, 8, two, Bytes({0, 6, 1, 1, 1, 1, 1, 1, 0, 1})),
         PictureProblem::Corrupt, "past the end of its row"},
        {"a run after the last row", RleBmp(4, 2, 8, two, Bytes({0, 0, 0, 0, 2, 1, 0, 1})), PictureProblem::Corrupt,
         "past the end of its row"},
        {"rows past the last", RleBmp(4, 1, 8, two, Bytes({0, 0, 0, 0, 0, 1})), PictureProblem::Corrupt, "past the last row"},
        {"a jump past the picture", RleBmp(4, 4, 8, two, Bytes({0, 2, 1, 5, 0, 1})), PictureProblem::Corrupt,
         "jump goes past"},
        {"a jump past the row", RleBmp(4, 4, 4, two, Bytes({0, 2, 5, 0, 0, 1})), PictureProblem::Corrupt, "jump goes past"},
        {"an 8-bit run of a colour past the table", RleBmp(4, 1, 8, two, Bytes({2, 7, 0, 1})), PictureProblem::Corrupt,
         "colour 7 of a 2-colour table"},
        {"a 4-bit literal of a colour past the table", RleBmp(4, 1, 4, two, Bytes({0, 4, 0x01, 0x13, 0, 1})),
         PictureProblem::Corrupt, "colour 3 of a 2-colour table"},
        {"runs without their end mark", RleBmp(4, 2, 8, two, Bytes({4, 1, 0, 0})), PictureProblem::Truncated,
         "without its end mark"},
        {"a literal run cut short", RleBmp(8, 2, 8, two, Bytes({0, 8, 1, 1})), PictureProblem::Truncated, "cut short"},
        {"PNG pixels past the palette",
         Png(5, 3, 8, 3, 1, [](int x, int y, int) { return (x + y) % 6; }, Chunk("PLTE", QByteArray(12, '\x40'))),
         PictureProblem::Corrupt, "colour 4 of a 4-colour palette"},
        {"interlaced 2-bit PNG pixels past the palette",
         Png(9, 9, 2, 3, 1, [](int x, int y, int) { return x == 8 && y == 8 ? 3 : 1; }, Chunk("PLTE", QByteArray(9, '\x40')),
             true),
         PictureProblem::Corrupt, "colour 3 of a 3-colour palette"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QString::fromLatin1(c.bytes.startsWith("BM") ? "runs.bmp" : "runs.png"), c.bytes);
        const Outcome o = LoadCapturingStderr(path);
        EXPECT_TRUE(OneClearLine(o, path));
        EXPECT_EQ(o.error.problem(), c.problem) << o.error.what();
        EXPECT_TRUE(o.error.text().contains(QLatin1String(c.says))) << o.error.what();
    }
}

// Runs, jumps and literals land where the format puts them: row 0 of the data is the bottom
// row; 4-bit runs alternate their two colours; what no run reaches has colour 0.
TEST_F(HostileFiles, RunLengthPixelsLandInPlace)
{
    const std::vector<uint32_t> colours = {0x102030, 0xFF0000, 0x00FF00, 0x0000FF};
    // Bottom row: 3 x colour 1, then a literal 2, 3, 1 (padded). Jump 1 right and 1 up: colour 2
    // at (7, 1).
    const QByteArray eight = Bytes({3, 1, 0, 3, 2, 3, 1, 0, 0, 2, 1, 1, 1, 2, 0, 1});
    const QImage a = LoadPicture(Write(QStringLiteral("rle8.bmp"), RleBmp(8, 3, 8, colours, eight)));
    const TColor bg = RGBColor(0x10, 0x20, 0x30), red = RGBColor(255, 0, 0), green = RGBColor(0, 255, 0),
                 blue = RGBColor(0, 0, 255);
    const TColor want8[3][8] = {{bg, bg, bg, bg, bg, bg, bg, bg},
                                {bg, bg, bg, bg, bg, bg, bg, green},
                                {red, red, red, green, blue, red, bg, bg}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetPixel(a, x, y), want8[y][x]) << x << ", " << y;
    // 4 bits: a run of 5 alternating 1 and 2, a literal of 3 (3, 1, 2), end of line, end.
    const QByteArray four = Bytes({5, 0x12, 0, 3, 0x31, 0x20, 0, 0, 0, 1});
    const QImage b = LoadPicture(Write(QStringLiteral("rle4.bmp"), RleBmp(9, 2, 4, colours, four)));
    const TColor want4[9] = {red, green, red, green, red, blue, red, green, bg};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(GetPixel(b, x, 1), want4[x]) << x;
        EXPECT_EQ(GetPixel(b, x, 0), bg) << x;
    }
}

// ---- PNG: the kinds of pixels, composed on white as before --------------------------------

// Every colour type and depth opens as Qt's own writer meant it: transparent parts on white
// (c * a + 255 * (255 - a), over 255, rounded), 16-bit samples rounded to 8 bits.
TEST_F(HostileFiles, PngKindsOpenAsWritten)
{
    QImage argb(23, 7, QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            argb.setPixel(x, y, qRgba(x * 11, y * 37, (x * y * 7) & 255, (x * 40 + y * 9) & 255));
    const QImage formats[] = {argb,
                              argb.convertToFormat(QImage::Format_RGB32),
                              argb.convertToFormat(QImage::Format_RGBA64),
                              argb.convertToFormat(QImage::Format_RGBX64),
                              argb.convertToFormat(QImage::Format_Grayscale8),
                              argb.convertToFormat(QImage::Format_Grayscale16),
                              argb.convertToFormat(QImage::Format_Indexed8),
                              argb.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8),
                              argb.convertToFormat(QImage::Format_Mono)};
    for (const QImage& source : formats) {
        SCOPED_TRACE(int(source.format()));
        const QString path = dir.filePath(QStringLiteral("kind.png"));
        ASSERT_TRUE(source.save(path, "PNG"));
        // What Qt reads back, composed on white by the formula.
        const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QImage want(expected.size(), PictureFormat);
        for (int y = 0; y < want.height(); ++y) {
            const QRgb* src = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
            uchar* dst = want.scanLine(y);
            for (int x = 0; x < want.width(); ++x) {
                const int a = qAlpha(src[x]);
                auto on = [a](int c) { return uchar(a == 255 ? c : (c * a + 255 * (255 - a) + 127) / 255); };
                dst[3 * x] = on(qBlue(src[x]));
                dst[3 * x + 1] = on(qGreen(src[x]));
                dst[3 * x + 2] = on(qRed(src[x]));
            }
        }
        EXPECT_TRUE(SamePixels(LoadPicture(path), want));
    }
}

// Interlaced files give the same picture as plain ones, for every way of storing pixels.
TEST_F(HostileFiles, InterlacedPngSameAsPlain)
{
    const QByteArray palette = Chunk("PLTE", Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9})) + Chunk("tRNS", Bytes({255, 128}));
    const struct {
        int depth, colourType, channels;
        QByteArray before;
    } kinds[] = {
        {8, 2, 3, {}}, {16, 2, 3, {}}, {8, 6, 4, {}}, {16, 6, 4, {}}, {1, 0, 1, {}},
        {4, 0, 1, {}}, {16, 0, 1, {}}, {8, 4, 2, {}}, {2, 3, 1, palette}, {8, 3, 1, palette},
        {8, 0, 1, Chunk("tRNS", Bytes({0, 7}))},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::to_string(k.depth) + "-bit type " + std::to_string(k.colourType));
        const int top = k.colourType == 3 ? 3 : (1 << k.depth) - 1;
        const auto samples = [&](int x, int y, int c) { return (x * 5 + y * 3 + c * 7) % (top + 1); };
        const QImage plain = LoadPicture(Write(QStringLiteral("plain.png"), Png(19, 11, k.depth, k.colourType, k.channels, samples, k.before)));
        const QImage interlaced = LoadPicture(Write(QStringLiteral("adam7.png"), Png(19, 11, k.depth, k.colourType, k.channels, samples, k.before, true)));
        EXPECT_TRUE(SamePixels(interlaced, plain));
    }
}

// ---- Names that are not files --------------------------------------------------------------

TEST_F(HostileFiles, NonFilesAreRefusedAtOnce)
{
    const QString zero = dir.filePath(QStringLiteral("z.bmp"));
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    const QString pipe = dir.filePath(QStringLiteral("p.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);  // no writer: opening it plainly blocks
    const QString socketName = dir.filePath(QStringLiteral("s.gif"));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(socketName);
    ASSERT_LT(size_t(encoded.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QString folder = dir.filePath(QStringLiteral("d.jpg"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString linkToPipe = dir.filePath(QStringLiteral("l.ico"));
    ASSERT_EQ(symlink(QFile::encodeName(pipe).constData(), QFile::encodeName(linkToPipe).constData()), 0);

    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {zero, "it is a device, not a file"},
        {pipe, "it is a pipe, not a file"},
        {linkToPipe, "it is a pipe, not a file"},
        {socketName, "it is a socket, not a file"},
        {folder, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const Outcome o = LoadCapturingStderr(c.path);
        EXPECT_TRUE(OneClearLine(o, c.path));
        EXPECT_EQ(o.error.problem(), PictureProblem::ReadFailed);
        EXPECT_TRUE(o.error.text().contains(QLatin1String(c.says))) << o.error.what();
    }
    close(sock);
}

// A file larger than any allowed picture needs is refused unread (a sparse file: no disk used);
// a file whose reported size is wrong (the system's own files say 0) is read to its real end.
TEST_F(HostileFiles, ReadingIsCappedAndGoesByTheBytes)
{
    const QString big = dir.filePath(QStringLiteral("big.png"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(4) << 30));
    }
    const Outcome o = LoadCapturingStderr(big);
    EXPECT_TRUE(OneClearLine(o, big));
    EXPECT_EQ(o.error.problem(), PictureProblem::TooLarge) << o.error.what();

    const QString maps = dir.filePath(QStringLiteral("maps.gif"));
    ASSERT_EQ(symlink("/proc/self/maps", QFile::encodeName(maps).constData()), 0);
    const Outcome m = LoadCapturingStderr(maps);
    EXPECT_TRUE(OneClearLine(m, maps));
    EXPECT_EQ(m.error.problem(), PictureProblem::Corrupt) << m.error.what();  // not Empty: its bytes were read
}

// ---- Broken files: one line, in plain words -----------------------------------------------

TEST_F(HostileFiles, BrokenFilesSayOneLine)
{
    const QByteArray good = Png(6, 6, 8, 2, 3, [](int x, int y, int c) { return x * 40 + y * 9 + c; });
    QByteArray badCrc = good;  // the image data's checksum, just before the end chunk
    badCrc[good.size() - 13] = char(badCrc[good.size() - 13] ^ 0x55);
    QByteArray badData = good;  // a byte of the compressed data
    badData[good.indexOf("IDAT") + 6] = char(badData[good.indexOf("IDAT") + 6] ^ 0x55);
    // The image data of a whole, checksummed chunk that ends before the picture does.
    QByteArray raw(1 + 18, '\0');
    const QByteArray shortData = PngHeader(6, 6, 8, 2) + Chunk("IDAT", Deflate(raw)) + Chunk("IEND", QByteArray());
    const QByteArray notZlib = PngHeader(6, 6, 8, 2) + Chunk("IDAT", QByteArray("not compressed data")) + Chunk("IEND", QByteArray());
    const struct {
        const char* name;
        QByteArray bytes;
        PictureProblem problem;
        const char* says;
    } cases[] = {
        {"crc.png", badCrc, PictureProblem::Corrupt, "checksum"},
        {"short.png", shortData, PictureProblem::Truncated, "ends before the picture does"},
        {"zlib.png", notZlib, PictureProblem::Corrupt, "the picture data is damaged"},
        {"data.png", badData, PictureProblem::Corrupt, "the picture data is damaged"},
        {"crc.ico", IconWithPng(badCrc, 6), PictureProblem::Corrupt, "checksum"},
        {"short.ico", IconWithPng(shortData, 6), PictureProblem::Truncated, "ends before the picture does"},
        {"garbage.png", QByteArray(64, 'x'), PictureProblem::Corrupt, "is not a PNG file"},
        {"garbage.bmp", QByteArray(64, 'x'), PictureProblem::Corrupt, "is not a BMP file"},
        {"garbage.ico", QByteArray(64, 'x'), PictureProblem::Corrupt, "is not an icon file"},
        {"garbage.gif", QByteArray(64, 'x'), PictureProblem::Corrupt, "is not a GIF file"},
        {"garbage.jpg", QByteArray(64, 'x'), PictureProblem::Corrupt, "is not a JPEG file"},
        {"garbage.emf", QByteArray(128, 'x'), PictureProblem::Corrupt, "is not an EMF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const Outcome o = LoadCapturingStderr(path);
        EXPECT_TRUE(OneClearLine(o, path));
        EXPECT_EQ(o.error.problem(), c.problem) << o.error.what();
        EXPECT_TRUE(o.error.text().contains(QLatin1String(c.says))) << o.error.what();
        EXPECT_EQ(o.error.fileType() == PictureType::Icon, path.endsWith(QLatin1String(".ico")));
    }
    // Every damaged file of the corpus, too.
    QDirIterator it(TestData(QStringLiteral("bad")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const Outcome o = LoadCapturingStderr(file);
        if (o.failed)
            EXPECT_TRUE(OneClearLine(o, file)) << file.toStdString();
        else
            EXPECT_TRUE(o.stderrText.isEmpty()) << file.toStdString() << ": " << o.stderrText.toStdString();
    }
}

}  // namespace

// ---- Limits before work -------------------------------------------------------------------

// A progressive JPEG may have 256 scans; one of more is refused before any is decoded (each scan
// goes over the whole picture again: thousands of them take seconds).
TEST_F(HostileFiles, ProgressiveJpegScansAreLimited)
{
    const QImage allowed = LoadPicture(Write(QStringLiteral("256-scans.jpg"), ManyScansJpeg(64, 4)));
    EXPECT_EQ(allowed.size(), QSize(64, 64));
    for (const int depth : {5, 11}) {
        SCOPED_TRACE(depth * 64);
        const QString path = Write(QStringLiteral("many-scans.jpg"), ManyScansJpeg(64, depth));
        const Outcome o = LoadCapturingStderr(path);
        EXPECT_TRUE(OneClearLine(o, path));
        EXPECT_EQ(o.error.problem(), PictureProblem::Unsupported) << o.error.what();
        EXPECT_TRUE(o.error.text().contains(QLatin1String("more than 256 scans"))) << o.error.what();
    }
    // Fewer scans, but over a large picture: the scans times the pixels are bounded too. The
    // 128-scan file's frame header made to say 8192 x 8192 is refused before a scan is decoded.
    QByteArray large = ManyScansJpeg(64, 2);
    const qsizetype sof = large.indexOf(QByteArray("\xFF\xC2", 2));
    ASSERT_GT(sof, 0);
    for (const int at : {5, 7}) {   // height, then width, big-endian
        large[sof + at] = char(0x20);
        large[sof + at + 1] = char(0x00);
    }
    const QString path = Write(QStringLiteral("large-scans.jpg"), large);
    const Outcome o = LoadCapturingStderr(path);
    EXPECT_TRUE(OneClearLine(o, path));
    EXPECT_EQ(o.error.problem(), PictureProblem::Unsupported) << o.error.what();
    EXPECT_TRUE(o.error.text().contains(QLatin1String("128 scans of 8192 x 8192 pixels"))) << o.error.what();
}

// A sparse file of 2.2 GB is judged by its first bytes, never read in full: with a small
// picture's header it is too large for it, without one it is no picture of its type, and a GIF
// is read only up to its first frame. The same in the decoder.
TEST_F(HostileFiles, HugeSparseFilesAreJudgedByTheirHeader)
{
    constexpr qint64 kSparse = 2'150'000'000;  // just within the largest file any picture may need
    auto sparse = [&](const QString& name, const QByteArray& head) {
        const QString path = Write(name, head);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(kSparse));
        return path;
    };
    const struct {
        const char* name;
        QByteArray head;
        PictureProblem problem;
        const char* says;
    } cases[] = {
        {"small.png", PngHeader(100, 100, 8, 2), PictureProblem::TooLarge, "more than a picture of 100 x 100 pixels can need"},
        {"small.bmp", RleBmp(100, 100, 8, {0xFFFFFF}, Bytes({0, 1})), PictureProblem::TooLarge, "more than a picture of 100 x 100"},
        {"zeros.png", QByteArray(), PictureProblem::Corrupt, "is not a PNG file"},
        {"zeros.jpg", QByteArray(), PictureProblem::Corrupt, "is not a JPEG file"},
        {"zeros.emf", QByteArray(), PictureProblem::Corrupt, "is not an EMF file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = sparse(QString::fromLatin1(c.name), c.head);
        const double before = ProcessorSeconds();
        const Outcome o = LoadCapturingStderr(path);
        EXPECT_LT(ProcessorSeconds() - before, 5.0);  // not the seconds reading 2.2 GB takes
        EXPECT_TRUE(OneClearLine(o, path));
        EXPECT_EQ(o.error.problem(), c.problem) << o.error.what();
        EXPECT_TRUE(o.error.text().contains(QLatin1String(c.says))) << o.error.what();
        qputenv("PULLFACE_DECODER", PULLFACE_DECODER_PATH);
        try {
            LoadPictureIsolated(path);
            ADD_FAILURE() << "opened in the decoder";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.text(), o.error.text());
        }
        qunsetenv("PULLFACE_DECODER");
    }
    const QImage gif = LoadPicture(sparse(QStringLiteral("frame.gif"), SmallFrameGif(300)));
    EXPECT_EQ(gif.size(), QSize(300, 300));
}

// Every reader decodes straight into the memory its caller provides: the picture is held once.
TEST_F(HostileFiles, ReadersDecodeIntoTheMemoryProvided)
{
    QImage source = NewPicture(37, 21);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            SetPixel(source, x, y, RGBColor(x * 6, y * 11, 90));
    const struct {
        const char* name;
        QByteArray bytes;
        PictureType type;
    } cases[] = {
        {"picture.jpg", EncodeJpeg(source), PictureType::Jpeg},
        {"picture.png", EncodePng(source), PictureType::Png},
        {"picture.bmp", EncodeBitmap(source), PictureType::Bitmap},
        {"rle.bmp", RleBomb(64), PictureType::Bitmap},
        {"frame.gif", SmallFrameGif(40), PictureType::Gif},
        {"icon.ico", IconWithPng(EncodePng(source.copy(0, 0, 21, 21)), 21), PictureType::Icon},
        {"picture.wmf", EncodeMetafile(source), PictureType::Metafile},
        {"drawing.wmf", ReadBytes(TestData(QStringLiteral("wmf/libwmf_ant.wmf"))), PictureType::Metafile},
        {"drawing.emf", ReadBytes(TestData(QStringLiteral("emf/composite.emf"))), PictureType::EnhancedMetafile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage plain = DecodePicture(c.bytes, c.type, QString::fromLatin1(c.name));
        std::vector<uchar> memory;
        int asked = 0;
        const QImage provided = DecodePicture(c.bytes, c.type, QString::fromLatin1(c.name), [&](size_t bytes) {
            ++asked;
            memory.assign(bytes, 0xAB);
            return memory.data();
        });
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(provided.constBits(), memory.data());
        EXPECT_EQ(provided.bytesPerLine(), qsizetype((provided.width() * 3 + 3) & ~3));
        EXPECT_TRUE(SamePixels(provided, plain));
    }
    // A caller with no memory that large: the reader takes its own.
    const QImage own = DecodePicture(EncodePng(source), PictureType::Png, QStringLiteral("own.png"),
                                     [](size_t) -> uchar* { return nullptr; });
    EXPECT_TRUE(SamePixels(own, source));
}
