// PNG through libpng, called directly: the rows go one at a time straight into the picture.
//
// libpng hands over the samples as they are stored (at most one byte a sample below 8 bits, two
// bytes above); the colours, the transparency and the composition on white are done here, so a
// mostly empty picture costs its own memory and no more, and colour indices beyond the palette are
// caught. libpng's errors and warnings never reach stderr: errors end the decoding with a message
// in plain words, warnings (harmless by the library's own account) are dropped.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

namespace pf::formats {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What stopped libpng: the file ran out, or anything else it reported (message kept).
enum class Stop { None, FileEnds, Error };

struct Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump;
    Stop stop = Stop::None;
    char message[200] = {};
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
    std::vector<uint8_t> row;
    QImage picture;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader()
    {
        if (png)
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    auto* r = static_cast<Reader*>(png_get_error_ptr(png));
    if (r->stop == Stop::None) {
        r->stop = Stop::Error;
        std::strncpy(r->message, message ? message : "", sizeof r->message - 1);
    }
    std::longjmp(r->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, size_t count)
{
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (count > r->size - r->pos) {
        r->stop = Stop::FileEnds;
        png_error(png, "end of data");
    }
    std::memcpy(out, r->data + r->pos, count);
    r->pos += count;
}

// A colour with alpha over white, as ComposeOnWhite does it.
inline uint8_t OnWhite(int c, int a) { return a == 255 ? uint8_t(c) : uint8_t((c * a + 255 * (255 - a) + 127) / 255); }
// 16 bits to 8, rounded to nearest.
inline int To8(const uint8_t* p) { return int((((uint32_t(p[0]) << 8) | p[1]) * 255 + 32895) >> 16); }
inline int Sample16(const uint8_t* p) { return (int(p[0]) << 8) | p[1]; }

struct Layout {
    int colourType = 0;
    int depth = 0;          // bits a sample as stored
    int channels = 0;
    int sampleBytes = 1;    // 1, or 2 for 16-bit samples
    int paletteSize = 0;
    uint8_t table[256][3] = {};  // palette and grey levels below 16 bits: blue, green, red on white
    bool transparentColour = false;  // tRNS of a grey or RGB file: that colour is white
    int transparent[3] = {};         // as stored (grey: [0])
};

// Converts the pixels of one stored row (count pixels) to the picture row dst, every step-th
// pixel (3 * step bytes apart). Returns the first palette index beyond the palette, or -1.
int ConvertRow(const Layout& l, const uint8_t* src, int count, uint8_t* dst, int step)
{
    const size_t advance = 3 * size_t(step);
    switch (l.colourType) {
    case PNG_COLOR_TYPE_PALETTE:
        for (int x = 0; x < count; ++x, dst += advance) {
            const int i = src[x];
            if (i >= l.paletteSize)
                return i;
            std::memcpy(dst, l.table[i], 3);
        }
        return -1;
    case PNG_COLOR_TYPE_GRAY:
        if (l.sampleBytes == 1) {
            for (int x = 0; x < count; ++x, dst += advance)
                std::memcpy(dst, l.table[src[x]], 3);
        } else {
            for (int x = 0; x < count; ++x, dst += advance, src += 2) {
                const uint8_t g = (l.transparentColour && Sample16(src) == l.transparent[0]) ? 255 : uint8_t(To8(src));
                dst[0] = dst[1] = dst[2] = g;
            }
        }
        return -1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        for (int x = 0; x < count; ++x, dst += advance) {
            const uint8_t g = l.sampleBytes == 1 ? OnWhite(src[0], src[1]) : OnWhite(To8(src), To8(src + 2));
            dst[0] = dst[1] = dst[2] = g;
            src += 2 * l.sampleBytes;
        }
        return -1;
    case PNG_COLOR_TYPE_RGB:
        for (int x = 0; x < count; ++x, dst += advance) {
            if (l.sampleBytes == 1) {
                if (l.transparentColour && src[0] == l.transparent[0] && src[1] == l.transparent[1] &&
                    src[2] == l.transparent[2]) {
                    dst[0] = dst[1] = dst[2] = 255;
                } else {
                    dst[0] = src[2];
                    dst[1] = src[1];
                    dst[2] = src[0];
                }
                src += 3;
            } else {
                if (l.transparentColour && Sample16(src) == l.transparent[0] && Sample16(src + 2) == l.transparent[1] &&
                    Sample16(src + 4) == l.transparent[2]) {
                    dst[0] = dst[1] = dst[2] = 255;
                } else {
                    dst[0] = uint8_t(To8(src + 4));
                    dst[1] = uint8_t(To8(src + 2));
                    dst[2] = uint8_t(To8(src));
                }
                src += 6;
            }
        }
        return -1;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        for (int x = 0; x < count; ++x, dst += advance) {
            if (l.sampleBytes == 1) {
                const int a = src[3];
                dst[0] = OnWhite(src[2], a);
                dst[1] = OnWhite(src[1], a);
                dst[2] = OnWhite(src[0], a);
                src += 4;
            } else {
                const int a = To8(src + 6);
                dst[0] = OnWhite(To8(src + 4), a);
                dst[1] = OnWhite(To8(src + 2), a);
                dst[2] = OnWhite(To8(src), a);
                src += 8;
            }
        }
        return -1;
    default:
        return -1;
    }
}

// The colour tables of palette files and of grey files below 16 bits.
void MakeTables(Reader& r, Layout& l)
{
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    png_color_16p transparent = nullptr;
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_get_tRNS(r.png, r.info, &alphas, &alphaCount, &transparent);
    if (l.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(r.png, r.info, &palette, &count))
            count = 0;
        l.paletteSize = std::min(count, 256);
        for (int i = 0; i < l.paletteSize; ++i) {
            const int a = i < alphaCount && alphas ? alphas[i] : 255;
            l.table[i][0] = OnWhite(palette[i].blue, a);
            l.table[i][1] = OnWhite(palette[i].green, a);
            l.table[i][2] = OnWhite(palette[i].red, a);
        }
        return;
    }
    if (transparent && (l.colourType == PNG_COLOR_TYPE_GRAY || l.colourType == PNG_COLOR_TYPE_RGB)) {
        l.transparentColour = true;
        if (l.colourType == PNG_COLOR_TYPE_GRAY) {
            l.transparent[0] = transparent->gray;
        } else {
            l.transparent[0] = transparent->red;
            l.transparent[1] = transparent->green;
            l.transparent[2] = transparent->blue;
        }
    }
    if (l.colourType == PNG_COLOR_TYPE_GRAY && l.depth <= 8) {
        const int top = (1 << l.depth) - 1;
        for (int v = 0; v <= top; ++v) {
            const uint8_t g = (l.transparentColour && v == l.transparent[0]) ? 255 : uint8_t(v * (255 / top));
            l.table[v][0] = l.table[v][1] = l.table[v][2] = g;
        }
    }
}

// Runs libpng; returns false when it stopped with an error (r.stop says which). Only trivially
// destructible objects live in this frame, so the library's longjmp skips nothing. Returns the
// first bad palette index through badIndex.
bool RunReader(Reader& r, Layout& l, int& badIndex, const QString& fileName, const QString& kind)
{
    if (setjmp(r.jump))
        return false;
    png_set_read_fn(r.png, &r, OnRead);
    png_set_user_limits(r.png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(r.png, r.info);
    const int width = int(png_get_image_width(r.png, r.info));
    const int height = int(png_get_image_height(r.png, r.info));
    CheckPictureSize(width, height, fileName, kind);
    l.colourType = png_get_color_type(r.png, r.info);
    l.depth = png_get_bit_depth(r.png, r.info);
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    if (l.depth < 8)
        png_set_packing(r.png);  // a byte a sample, values unscaled
    MakeTables(r, l);
    // Plain RGB rows are the picture's own rows once libpng swaps red and blue.
    const bool direct = !interlaced && l.colourType == PNG_COLOR_TYPE_RGB && l.depth == 8 && !l.transparentColour;
    if (direct)
        png_set_bgr(r.png);
    png_read_update_info(r.png, r.info);
    l.channels = png_get_channels(r.png, r.info);
    l.sampleBytes = l.depth == 16 ? 2 : 1;

    try {
        r.picture = ReaderPicture(width, height);
        r.row.resize(png_get_rowbytes(r.png, r.info));
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, kind, translate("pf::Files", "not enough memory"));
    }
    uchar* const bits = r.picture.bits();
    const qsizetype stride = r.picture.bytesPerLine();
    if (direct) {
        for (int y = 0; y < height; ++y)
            png_read_row(r.png, bits + y * stride, nullptr);
    } else {
        // Interlaced files come as seven smaller pictures, each put straight in its places.
        const int passes = interlaced ? 7 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const int x0 = interlaced ? PNG_PASS_START_COL(pass) : 0;
            const int y0 = interlaced ? PNG_PASS_START_ROW(pass) : 0;
            const int dx = interlaced ? PNG_PASS_COL_OFFSET(pass) : 1;
            const int dy = interlaced ? PNG_PASS_ROW_OFFSET(pass) : 1;
            const int cols = interlaced ? int(PNG_PASS_COLS(uint32_t(width), pass)) : width;
            const int rows = interlaced ? int(PNG_PASS_ROWS(uint32_t(height), pass)) : height;
            if (cols == 0 || rows == 0)
                continue;
            for (int i = 0; i < rows; ++i) {
                png_read_row(r.png, r.row.data(), nullptr);
                const int bad = ConvertRow(l, r.row.data(), cols, bits + (y0 + i * dy) * stride + 3 * x0, dx);
                if (bad >= 0) {
                    badIndex = bad;
                    return true;
                }
            }
        }
    }
    png_read_end(r.png, nullptr);
    return true;
}

}  // namespace

void CheckPng(const uint8_t* p, size_t n, const QString& fileName, const QString& kind)
{
    if (n < 8 || std::memcmp(p, kPngSignature, 8) != 0)
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "it does not start with the PNG signature"));
    size_t pos = 8;
    bool first = true;
    for (;;) {
        if (pos + 12 > n)
            Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the PNG data ends before its end mark"));
        const uint32_t length = BigEndian32(p + pos);
        const uint8_t* type = p + pos + 4;
        if (length > n - pos - 12)
            Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "a PNG chunk is cut short"));
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8)
                Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the PNG header chunk is missing"));
            CheckPictureSize(BigEndian32(type + 4), BigEndian32(type + 8), fileName, kind);
            first = false;
        }
        pos += 12 + length;
        if (std::memcmp(type, "IEND", 4) == 0)
            return;
    }
}

bool IsPng(const uint8_t* p, size_t n) { return n >= 8 && std::memcmp(p, kPngSignature, 8) == 0; }

QImage ReadPng(const uint8_t* data, size_t size, const QString& fileName, const QString& kind)
{
    CheckPng(data, size, fileName, kind);
    Reader r;
    r.data = data;
    r.size = size;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    if (r.png)
        r.info = png_create_info_struct(r.png);
    if (!r.png || !r.info)
        Fail(PictureProblem::TooLarge, fileName, kind, translate("pf::Files", "not enough memory"));
    Layout layout;
    int badIndex = -1;
    if (!RunReader(r, layout, badIndex, fileName, kind)) {
        if (r.stop == Stop::FileEnds || std::strstr(r.message, "Not enough image data"))
            Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the file ends before the picture does"));
        if (std::strstr(r.message, "CRC"))
            Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "a checksum does not match the data"));
        if (std::strstr(r.message, "Insufficient memory") || std::strstr(r.message, "Out of memory"))
            Fail(PictureProblem::TooLarge, fileName, kind, translate("pf::Files", "not enough memory"));
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the picture data is damaged"));
    }
    if (badIndex >= 0)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "a pixel uses colour %1 of a %2-colour palette").arg(badIndex).arg(layout.paletteSize));
    return r.picture;
}

}  // namespace pf::formats
