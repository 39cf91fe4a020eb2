// GIF through giflib, a row at a time: the first frame, composed on a white logical screen.
//
// Before giflib sees the file, its blocks are walked up to the end of the first image: the screen
// and the first frame are checked against the limits and against each other, and giflib is given
// only the bytes up to the end of that frame, so later frames cost neither time nor memory.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <gif_lib.h>

#include <cstring>
#include <new>
#include <vector>

namespace pf::formats {

namespace {

const QString kKind = QStringLiteral("GIF");

size_t SkipSubBlocks(const uint8_t* p, size_t n, size_t pos, const QString& fileName)
{
    for (;;) {
        if (pos >= n)
            Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "a data block is cut short"));
        const size_t length = p[pos++];
        if (length == 0)
            return pos;
        pos += length;
        if (pos > n)
            Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "a data block is cut short"));
    }
}

// Returns the number of bytes up to the end of the first image's data.
size_t CheckUpToFirstImage(const uint8_t* p, size_t n, const QString& fileName)
{
    if (n < 6 || (std::memcmp(p, "GIF87a", 6) != 0 && std::memcmp(p, "GIF89a", 6) != 0))
        Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "it does not start with a GIF signature"));
    if (n < 13)
        Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "the screen descriptor is incomplete"));
    const int screenWidth = ReadU16(p + 6);
    const int screenHeight = ReadU16(p + 8);
    const uint8_t screenFlags = p[10];
    CheckPictureSize(screenWidth, screenHeight, fileName, kKind);
    size_t pos = 13;
    const bool globalTable = screenFlags & 0x80;
    if (globalTable)
        pos += 3 * (size_t(2) << (screenFlags & 7));
    for (;;) {
        if (pos >= n)
            Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "the file ends before the first image"));
        const uint8_t block = p[pos++];
        if (block == 0x21) {  // extension: label, then data blocks
            if (pos >= n)
                Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "an extension is cut short"));
            pos = SkipSubBlocks(p, n, pos + 1, fileName);
        } else if (block == 0x2C) {  // image descriptor
            if (pos + 9 > n)
                Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "the image descriptor is incomplete"));
            const int left = ReadU16(p + pos), top = ReadU16(p + pos + 2);
            const int width = ReadU16(p + pos + 4), height = ReadU16(p + pos + 6);
            const uint8_t flags = p[pos + 8];
            pos += 9;
            if (width == 0 || height == 0)
                Fail(PictureProblem::Corrupt, fileName, kKind,
                     translate("pf::Files", "the first frame has no pixels: %1 x %2").arg(width).arg(height));
            if (left + width > screenWidth || top + height > screenHeight)
                Fail(PictureProblem::Corrupt, fileName, kKind,
                     translate("pf::Files", "the first frame (%1 x %2 at %3, %4) lies outside the %5 x %6 screen")
                         .arg(width).arg(height).arg(left).arg(top).arg(screenWidth).arg(screenHeight));
            if (flags & 0x80)
                pos += 3 * (size_t(2) << (flags & 7));
            else if (!globalTable)
                Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "the first frame has no colour table"));
            if (pos >= n)
                Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "the first frame has no data"));
            const int codeSize = p[pos++];
            if (codeSize < 1 || codeSize > 8)
                Fail(PictureProblem::Corrupt, fileName, kKind,
                     translate("pf::Files", "the first frame's code size %1 is not between 1 and 8").arg(codeSize));
            return SkipSubBlocks(p, n, pos, fileName);
        } else if (block == 0x3B) {
            Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "the file holds no image"));
        } else {
            Fail(PictureProblem::Corrupt, fileName, kKind,
                 translate("pf::Files", "unknown block type 0x%1 at byte %2").arg(block, 2, 16, QLatin1Char('0')).arg(pos - 1));
        }
    }
}

struct Input {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

int ReadInput(GifFileType* gif, GifByteType* out, int count)
{
    auto* in = static_cast<Input*>(gif->UserData);
    const size_t n = std::min(size_t(count < 0 ? 0 : count), in->size - in->pos);
    std::memcpy(out, in->data + in->pos, n);
    in->pos += n;
    return int(n);
}

// giflib's error codes in plain words.
[[noreturn]] void FailWith(int code, const QString& fileName)
{
    switch (code) {
    case D_GIF_ERR_READ_FAILED:
    case D_GIF_ERR_EOF_TOO_SOON:
        Fail(PictureProblem::Truncated, fileName, kKind, translate("pf::Files", "the file ends before the picture does"));
    case D_GIF_ERR_NOT_ENOUGH_MEM:
        Fail(PictureProblem::TooLarge, fileName, kKind, translate("pf::Files", "not enough memory"));
    case D_GIF_ERR_NOT_GIF_FILE:
        Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "it does not start with a GIF signature"));
    default:
        Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "the picture data is damaged"));
    }
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser()
    {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

}  // namespace

QImage DecodeGif(const QByteArray& data, const QString& fileName)
{
    const auto* p = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t end = CheckUpToFirstImage(p, size_t(data.size()), fileName);

    // giflib sees only the bytes up to the end of the first image.
    Input input{p, end, 0};
    int error = 0;
    GifCloser closer{DGifOpen(&input, ReadInput, &error)};
    GifFileType* gif = closer.gif;
    if (!gif)
        FailWith(error, fileName);

    // The blocks before the image: the first graphic control extension names the transparent colour.
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    bool controlSeen = false;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) != GIF_OK)
            FailWith(gif->Error, fileName);
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
        if (record != EXTENSION_RECORD_TYPE)
            Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "the file holds no image"));
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) != GIF_OK)
            FailWith(gif->Error, fileName);
        if (code == GRAPHICS_EXT_FUNC_CODE && block && !controlSeen) {
            controlSeen = true;
            DGifExtensionToGCB(block[0], block + 1, &control);  // leaves the colour at -1 unless whole
        }
        while (block) {
            if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                FailWith(gif->Error, fileName);
        }
    }
    if (DGifGetImageDesc(gif) != GIF_OK)
        FailWith(gif->Error, fileName);
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!colours)
        Fail(PictureProblem::Corrupt, fileName, kKind, translate("pf::Files", "the first frame has no colour table"));

    // A white screen, then the frame's rows decoded one at a time into their place: a small frame
    // costs little beyond the screen, a large one no copy of itself.
    QImage picture;
    std::vector<GifPixelType> row;
    try {
        picture = ReaderPicture(int(gif->SWidth), int(gif->SHeight));
        row.resize(size_t(desc.Width));
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, kKind, translate("pf::Files", "not enough memory"));
    }
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();
    for (int y = 0; y < picture.height(); ++y)
        std::memset(bits + y * stride, 0xFF, size_t(3) * size_t(picture.width()));
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2,
    // every 2nd from 1. A colour index past the table is reported once all rows are read, the
    // first in reading order of the picture.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    int badRow = desc.Height, badIndex = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = desc.Interlace ? starts[pass] : 0, step = desc.Interlace ? steps[pass] : 1;
        for (int y = first; y < desc.Height; y += step) {
            if (DGifGetLine(gif, row.data(), desc.Width) != GIF_OK)
                FailWith(gif->Error, fileName);
            uchar* dst = bits + (desc.Top + y) * stride + 3 * desc.Left;
            for (int x = 0; x < desc.Width; ++x, dst += 3) {
                const int index = row[size_t(x)];
                if (index == control.TransparentColor)
                    continue;
                if (index >= colours->ColorCount) {
                    if (y < badRow) {
                        badRow = y;
                        badIndex = index;
                    }
                    break;
                }
                const GifColorType& c = colours->Colors[index];
                dst[0] = c.Blue;
                dst[1] = c.Green;
                dst[2] = c.Red;
            }
        }
    }
    if (badRow < desc.Height)
        Fail(PictureProblem::Corrupt, fileName, kKind,
             translate("pf::Files", "colour index %1 lies beyond the %2-colour table").arg(badIndex).arg(colours->ColorCount));
    return picture;
}

}  // namespace pf::formats
