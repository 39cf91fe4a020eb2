// Checks of device-independent bitmaps (BMP files and the bitmaps inside icons and metafiles).
//
// Qt's BMP reader and the metafile libraries are lenient: they accept truncated pixel data, run
// lengths that run off the row, colour indices beyond the palette and impossible bit masks, and
// fill in what is missing. The program refuses such files instead, before any decoding starts.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <algorithm>
#include <bit>
#include <new>

namespace pf::formats {

namespace {

// Values of the header's compression field. With allowEmbedded off, ParseHeader passes only kRgb,
// kRle8, kRle4 and kBitFields; kJpeg and kPng pass only with allowEmbedded on and a header other
// than the 64-byte one.
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5, kAlphaBitFields = 6 };

// What ParseHeader reads from a bitmap header, normalised. A negative stored height becomes
// topDown with a positive height. bpp 0 marks a JPEG or PNG stream in place of pixels. For 8 bits
// or fewer, declaredColours ends up between 1 and 1 << bpp.
struct Dib {
    int64_t width = 0;
    int64_t height = 0;  // rows, always positive
    bool topDown = false;
    int bpp = 0;
    uint32_t compression = kRgb;
    uint32_t sizeImage = 0;
    size_t headerSize = 0;
    // Equal to the header size, or the header size plus 12 when a 40-byte header is followed by
    // its three masks.
    size_t paletteOffset = 0;  // from the start of the header: after the header and any masks
    size_t entrySize = 4;      // bytes per colour table entry (3 in the oldest header)
    int64_t declaredColours = 0;
};

// A mask is contiguous when, shifted down to its lowest set bit, it has the form 2^k - 1, so
// adding 1 leaves no bit in common. Example: 0x03E0 >> 5 = 0x1F, and 0x1F & 0x20 = 0, so it
// passes. 0x0500 >> 8 = 5, and 5 & 6 = 4, so it fails. A zero mask is refused before countr_zero
// could return 32.
bool Contiguous(uint32_t mask) { return mask != 0 && ((mask >> std::countr_zero(mask)) & ((mask >> std::countr_zero(mask)) + 1)) == 0; }

// masks points at the red, green and blue masks, then alpha when withAlpha is set. room is the
// largest pixel value bpp bits hold. For 16-bit pixels that is 0xFFFF, so a mask of 0x1F0000
// fails.
void CheckMasks(const uint8_t* masks, bool withAlpha, int bpp, const QString& fileName, const QString& kind)
{
    const uint32_t red = ReadU32(masks), green = ReadU32(masks + 4), blue = ReadU32(masks + 8);
    const uint32_t alpha = withAlpha ? ReadU32(masks + 12) : 0;
    const uint64_t room = bpp >= 32 ? 0xFFFFFFFFull : (uint64_t(1) << bpp) - 1;
    const uint32_t all[] = {red, green, blue};
    // Each of the three colour masks must be non-empty, contiguous and inside the pixel's bits.
    for (uint32_t m : all) {
        if (!Contiguous(m) || m > room)
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "the colour masks %1, %2, %3 do not describe %4-bit pixels")
                     .arg(red, 0, 16).arg(green, 0, 16).arg(blue, 0, 16).arg(bpp));
    }
    // The three colour masks must be pairwise disjoint. Alpha may be zero, meaning no alpha.
    // Otherwise it must not touch the colour masks and must itself be contiguous and fit.
    if ((red & green) || (red & blue) || (green & blue) || (alpha & (red | green | blue)) ||
        (alpha && (!Contiguous(alpha) || alpha > room)))
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the colour masks overlap"));
}

// Parses the header at h (avail bytes from there on) and checks everything it says on its own.
// isFile: the header belongs to a BMP file (OS/2 variants are read there only).
Dib ParseHeader(const uint8_t* h, size_t avail, bool isFile, bool allowEmbedded, const QString& fileName,
                const QString& kind)
{
    // The first four bytes give the header's size, which decides everything else.
    if (avail < 4)
        Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the bitmap header is incomplete"));
    Dib d;
    d.headerSize = ReadU32(h);
    const size_t hs = d.headerSize;
    // Header sizes that are known but not read are reported as unsupported. Any other unlisted
    // size is corrupt. The 64-byte header is accepted only inside a BMP file.
    if (hs == 16 || hs == 52 || hs == 56)
        Fail(PictureProblem::Unsupported, fileName, kind, translate("pf::Files", "a %1-byte bitmap header").arg(hs));
    if (hs != 12 && hs != 40 && hs != 108 && hs != 124 && !(isFile && hs == 64))
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "a bitmap header of %1 bytes").arg(hs));
    if (avail < hs)
        Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the bitmap header is incomplete"));

    int planes = 0;
    int64_t rawHeight = 0;
    // The 12-byte header holds 16-bit unsigned width and height, so it can never be top-down. Its
    // colour entries are 3 bytes, and its compression stays kRgb.
    if (hs == 12) {
        d.width = ReadU16(h + 4);
        rawHeight = ReadU16(h + 6);
        planes = ReadU16(h + 8);
        d.bpp = ReadU16(h + 10);
        d.entrySize = 3;
    } else {
        d.width = ReadS32(h + 4);
        rawHeight = ReadS32(h + 8);
        planes = ReadU16(h + 12);
        d.bpp = ReadU16(h + 14);
        d.compression = ReadU32(h + 16);
        d.sizeImage = ReadU32(h + 20);
        const int32_t xppm = ReadS32(h + 24), yppm = ReadS32(h + 28);
        d.declaredColours = ReadU32(h + 32);
        // A negative resolution is refused. So is one where both values are positive and one is at
        // least 100 times the other, by integer division: 1000 by 10 gives 100 and fails. A zero
        // on either side is accepted.
        if (xppm < 0 || yppm < 0 ||
            (xppm > 0 && yppm > 0 && std::max(xppm, yppm) / std::min(xppm, yppm) >= 100))
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "the resolution of %1 by %2 pixels a metre is impossible").arg(xppm).arg(yppm));
    }
    // Widening to int64 first lets the smallest int32 height be negated without overflow.
    d.topDown = rawHeight < 0;
    d.height = rawHeight < 0 ? -rawHeight : rawHeight;
    if (d.width <= 0 || d.height <= 0)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "the bitmap is %1 x %2 pixels").arg(d.width).arg(rawHeight));
    if (planes != 1)
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the bitmap has %1 planes").arg(planes));

    // For the 64-byte header, compression values 3 and 4 carry other meanings, as the messages
    // below name them.
    const bool os2v2 = hs == 64;
    switch (d.compression) {
    case kRgb: break;
    case kRle8:
    case kRle4:
        // RLE8 demands 8-bit pixels and RLE4 demands 4-bit pixels.
        if (d.bpp != (d.compression == kRle8 ? 8 : 4))
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "run-length compression with %1-bit pixels").arg(d.bpp));
        if (d.topDown)
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "run-length compressed rows cannot be stored top-down"));
        break;
    case kBitFields:
        if (os2v2)
            Fail(PictureProblem::Unsupported, fileName, kind, translate("pf::Files", "Huffman compression"));
        if (d.bpp != 16 && d.bpp != 32)
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "colour masks with %1-bit pixels").arg(d.bpp));
        break;
    case kJpeg:
    case kPng:
        // The early return skips the pixel-depth, mask and palette checks. paletteOffset stays 0
        // and bpp becomes 0, which ValidateDib takes as the signal to stop. Each Fail in this
        // switch ends the parse, so no break follows it.
        if (allowEmbedded && !os2v2) {
            // A JPEG or PNG stream in place of pixels: its own decoder checks it.
            CheckPictureSize(d.width, d.height, fileName, kind);
            d.bpp = 0;
            return d;
        }
        Fail(PictureProblem::Unsupported, fileName, kind,
             os2v2 ? translate("pf::Files", "24-bit run-length compression")
                   : translate("pf::Files", "an embedded %1 picture").arg(d.compression == kJpeg ? "JPEG" : "PNG"));
    case kAlphaBitFields:
        Fail(PictureProblem::Unsupported, fileName, kind, translate("pf::Files", "colour masks with alpha"));
    default:
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "compression method %1").arg(d.compression));
    }
    // Only 1, 4, 8, 16, 24 and 32 bits pass. A 16-bit kRgb bitmap is later read as 5-5-5 pixels.
    switch (d.bpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    case 2: case 64:
        Fail(PictureProblem::Unsupported, fileName, kind, translate("pf::Files", "%1-bit pixels").arg(d.bpp));
    default:
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "%1-bit pixels").arg(d.bpp));
    }
    CheckPictureSize(d.width, d.height, fileName, kind);

    // The 40-byte header carries its masks as 12 bytes right after itself, pushing the palette
    // back. The 108- and 124-byte headers hold them as fields from offset 40, with alpha as a
    // fourth field. Those fields lie within the hs bytes already checked.
    d.paletteOffset = hs;
    if (d.compression == kBitFields) {
        if (hs == 40) {
            if (avail < hs + 12)
                Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the colour masks are missing"));
            CheckMasks(h + 40, false, d.bpp, fileName, kind);
            d.paletteOffset = hs + 12;
        } else {
            CheckMasks(h + 40, hs >= 108, d.bpp, fileName, kind);
        }
    }
    // Zero colours declared means the full table of 1 << bpp entries. More than that is corrupt. A
    // 4-bit bitmap allows at most 16.
    if (d.bpp <= 8) {
        const int64_t room = int64_t(1) << d.bpp;
        if (d.declaredColours == 0)
            d.declaredColours = room;
        if (d.declaredColours > room)
            Fail(PictureProblem::Corrupt, fileName, kind,
                 translate("pf::Files", "%1 colours in the table of a %2-bit bitmap").arg(d.declaredColours).arg(d.bpp));
    }
    return d;
}

// Bits per row, rounded up to whole 32-bit words. Example: 3 pixels of 24 bits is 72 bits, which
// rounds to 3 words, or 12 bytes.
int64_t RowBytes(const Dib& d) { return ((d.width * d.bpp + 31) / 32) * 4; }

[[noreturn]] void BadIndex(int index, int64_t colours, const QString& fileName, const QString& kind)
{
    Fail(PictureProblem::Corrupt, fileName, kind,
         translate("pf::Files", "a pixel uses colour %1 of a %2-colour table").arg(index).arg(colours));
}

// Called only for 8 bits or fewer. It returns at once when the table covers every value a pixel
// can hold. Pixels are packed from a byte's high bits down: at 4 bits, x = 0 shifts by 4 and x = 1
// by 0.
void CheckIndices(const Dib& d, const uint8_t* bits, int64_t colours, const QString& fileName, const QString& kind)
{
    if (colours >= (int64_t(1) << d.bpp))
        return;
    const int64_t rowBytes = RowBytes(d);
    const int perByte = 8 / d.bpp;
    const int mask = (1 << d.bpp) - 1;
    for (int64_t y = 0; y < d.height; ++y) {
        const uint8_t* row = bits + y * rowBytes;
        for (int64_t x = 0; x < d.width; ++x) {
            const int shift = 8 - d.bpp * int(x % perByte + 1);
            const int index = (row[x / perByte] >> shift) & mask;
            if (index >= colours)
                BadIndex(index, colours, fileName, kind);
        }
    }
}

// Walks the RLE stream in byte pairs. A nonzero count is a run of one value, and in RLE4 the
// value's two nibbles alternate. A zero count escapes: 0 ends a line, 1 ends the bitmap, 2 jumps
// by the next two bytes, and 3..255 is that many literal pixels. The stream must reach its end
// mark within size. x and y are int64, so summed jumps cannot overflow.
void CheckRunLengths(const Dib& d, const uint8_t* data, size_t size, int64_t colours, const QString& fileName,
                     const QString& kind)
{
    const bool four = d.compression == kRle4;
    int64_t x = 0, y = 0;
    size_t pos = 0;
    auto check = [&](int index) {
        if (index >= colours)
            BadIndex(index, colours, fileName, kind);
    };
    for (;;) {
        if (pos + 2 > size)
            Fail(PictureProblem::Truncated, fileName, kind,
                 translate("pf::Files", "the run-length data ends without its end mark"));
        const int count = data[pos], value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            // With y at height, no row is left for the run.
            if (y >= d.height || x + count > d.width)
                Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "a run goes past the end of its row"));
            if (four) {
                check(value >> 4);
                // An RLE4 run of one pixel uses only the high nibble.
                if (count > 1)
                    check(value & 15);
            } else {
                check(value);
            }
            x += count;
        } else if (value == 0) {  // end of line
            x = 0;
            ++y;
            // y may equal height after the last row's end of line. Only one further row fails, and
            // any run written at that height is refused above.
            if (y > d.height)
                Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the runs go past the last row"));
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // jump
            if (pos + 2 > size)
                Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the run-length data is cut short"));
            x += data[pos];
            y += data[pos + 1];
            pos += 2;
            // A jump may land exactly on the right edge or on y == height. Either ends the drawing
            // in DecodeBitmapRows.
            if (x > d.width || y > d.height)
                Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "a jump goes past the picture"));
        } else {  // literal pixels, padded to an even number of bytes
            const int n = value;
            if (y >= d.height || x + n > d.width)
                Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "a run goes past the end of its row"));
            // Literal pixels take ceil(n / 2) bytes in RLE4, then pad to an even count. For n = 5
            // that is 3 bytes padded to 4.
            const size_t bytes = four ? size_t(n + 1) / 2 : size_t(n);
            if (pos + bytes + (bytes & 1) > size)
                Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the run-length data is cut short"));
            for (int i = 0; i < n; ++i)
                check(four ? (i % 2 == 0 ? data[pos + i / 2] >> 4 : data[pos + i / 2] & 15) : data[pos + i]);
            pos += bytes + (bytes & 1);
            x += n;
        }
    }
}

// Checks the pixel data at bits (size bytes available); colours is the usable table size.
void CheckPixels(const Dib& d, const uint8_t* bits, size_t size, int64_t colours, const QString& fileName,
                 const QString& kind)
{
    // A palettised bitmap with no usable entry cannot be shown.
    if (d.bpp <= 8 && colours <= 0)
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "the colour table is missing"));
    // For RLE, a nonzero image size limits the stream and must fit in what is present. With a zero
    // image size, all remaining bytes are taken.
    if (d.compression == kRle8 || d.compression == kRle4) {
        size_t length = size;
        if (d.sizeImage != 0) {
            if (d.sizeImage > size)
                Fail(PictureProblem::Truncated, fileName, kind,
                     translate("pf::Files", "%1 bytes of pixels announced, %2 present").arg(d.sizeImage).arg(size));
            length = d.sizeImage;
        }
        CheckRunLengths(d, bits, length, colours, fileName, kind);
        return;
    }
    // Uncompressed pixels need every padded row. For a 10 x 4 bitmap at 8 bits: 12 bytes x 4 rows
    // = 48 bytes.
    const int64_t need = RowBytes(d) * d.height;
    if (int64_t(size) < need)
        Fail(PictureProblem::Truncated, fileName, kind,
             translate("pf::Files", "%1 bytes of pixels needed, %2 present").arg(need).arg(size));
    // Even when all the rows fit, an image size larger than the bytes present is refused.
    if (d.sizeImage != 0 && d.sizeImage > size)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "the header announces %1 bytes of pixels, the file holds %2").arg(d.sizeImage).arg(size));
    if (d.bpp <= 8)
        CheckIndices(d, bits, colours, fileName, kind);
}

}  // namespace

namespace {

// One colour of a pixel given by a bit mask, as Qt's reader widens it to 8 bits: the masked value
// times 256 / (its largest value + 1). Values of more than 8 bits come out as 0.
struct BitField {
    // BitField turns a pixel into one 8-bit channel value. A 5-bit mask scales by 256 / 32 = 8, so
    // 31 becomes 248. An 8-bit mask scales by 1. A 9-bit mask scales by 0. A zero mask always
    // yields 0.
    uint32_t mask;
    int shift;
    uint32_t scale;
    explicit BitField(uint32_t m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), scale(uint32_t(256 / ((uint64_t(m) >> shift) + 1)))
    {
    }
    uint8_t Of(uint32_t pixel) const { return uint8_t(((pixel & mask) >> shift) * scale); }
};

// A BMP file whose headers and pixels have passed the checks.
struct CheckedBitmap {
    Dib dib;
    uint32_t offBits = 0;
    // The declared count, capped by the room between the palette's start and the pixels.
    int64_t colours = 0;  // the usable colour table entries
};

CheckedBitmap CheckBitmapFile(const uint8_t* data, size_t size, const QString& fileName)
{
    const QString kind = QStringLiteral("BMP");
    // An OS/2 bitmap array is reported as unsupported, not as corrupt.
    if (size >= 2 && data[0] == 'B' && data[1] == 'A')
        Fail(PictureProblem::Unsupported, fileName, kind, translate("pf::Files", "an OS/2 bitmap array"));
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        Fail(PictureProblem::Corrupt, fileName, kind, translate("pf::Files", "it does not start with \"BM\""));
    // 18 bytes: the 14-byte file header plus the info header's size field.
    if (size < 18)
        Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "the file header is incomplete"));
    const uint32_t fileSize = ReadU32(data + 2);
    const uint32_t offBits = ReadU32(data + 10);
    const Dib d = ParseHeader(data + 14, size - 14, true, false, fileName, kind);
    // A file larger than its stated size is accepted. Only a stated size beyond the bytes present
    // fails.
    if (fileSize > size)
        Fail(PictureProblem::Truncated, fileName, kind,
             translate("pf::Files", "the header says %1 bytes, the file has %2").arg(fileSize).arg(size));
    // Pixels may not start inside the headers or masks, nor past the file's end. This also keeps
    // the subtraction below from wrapping.
    if (offBits < 14 + d.paletteOffset || offBits > size)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "the pixels are said to start at byte %1").arg(offBits));
    // Example: 8 bits, 256 colours declared, pixels at 14 + 40 + 512. That leaves 512 / 4 = 128
    // usable entries, and any pixel above 127 fails.
    const int64_t colours =
        std::min<int64_t>(d.declaredColours, int64_t(offBits - 14 - d.paletteOffset) / int64_t(d.entrySize));
    CheckPixels(d, data + offBits, size - offBits, colours, fileName, kind);
    return {d, offBits, colours};
}

}  // namespace

QImage DecodeBitmapRows(const uint8_t* data, size_t size, const QString& fileName, QSize& pictureSize)
{
    const CheckedBitmap b = CheckBitmapFile(data, size, fileName);
    const Dib& d = b.dib;
    // The size is set before either return, so the caller has it even when an empty picture is
    // returned.
    pictureSize = QSize(int(d.width), int(d.height));
    const bool runs = d.compression == kRle8 || d.compression == kRle4;
    const bool plain = d.compression == kRgb || d.compression == kBitFields;
    // Where the colour table as announced runs into the pixels, the pixels are read where the
    // table ends (as Qt's reader does): those files stay with it.
    const int64_t tableEnd = 14 + int64_t(d.paletteOffset) + (d.bpp <= 8 ? d.declaredColours * int64_t(d.entrySize) : 0);
    // An empty QImage leaves the file to Qt's reader. tableEnd counts the full announced table:
    // 256 entries of 4 bytes ending past offBits returns here.
    if ((!runs && !plain) || tableEnd > int64_t(b.offBits))
        return QImage();
    // The colours as the picture stores them; pixels no run reaches keep colour 0.
    uint8_t table[256][3] = {};
    const uint8_t* palette = data + 14 + d.paletteOffset;
    // colours is at most 256 here, since declaredColours stays within 1 << bpp for 8 bits or
    // fewer.
    for (int64_t i = 0; i < b.colours && d.bpp <= 8; ++i) {
        table[i][0] = palette[i * int64_t(d.entrySize)];
        table[i][1] = palette[i * int64_t(d.entrySize) + 1];
        table[i][2] = palette[i * int64_t(d.entrySize) + 2];
    }
    const int width = int(d.width), height = int(d.height);
    QImage picture;
    try {
        // A picture too large to allocate is reported as too large rather than letting the
        // exception through.
        picture = ReaderPicture(width, height);
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, QStringLiteral("BMP"), translate("pf::Files", "not enough memory"));
    }
    uchar* const bits = picture.bits();
    const qsizetype stride = picture.bytesPerLine();

    if (plain) {
        // Colour masks: given after the 40-byte header's fields, or 5 bits each for plain 16-bit pixels.
        const uint8_t* m = data + 14 + 40;
        const bool masks = d.compression == kBitFields;
        const BitField channels[3] = {BitField(masks ? ReadU32(m + 8) : 0x001F),
                                      BitField(masks ? ReadU32(m + 4) : 0x03E0),
                                      BitField(masks ? ReadU32(m) : 0x7C00)};
        // Rows of the file, the last picture row first unless stored top-down.
        const int64_t rowBytes = RowBytes(d);
        const int bpp = d.bpp;
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = data + b.offBits + int64_t(y) * rowBytes;
            // Bottom-up files store the picture's last row first.
            uchar* dst = bits + (d.topDown ? y : height - 1 - y) * stride;
            if (bpp == 24) {
                std::memcpy(dst, src, size_t(3) * width);
            } else if (bpp == 32 && d.compression == kRgb) {
                for (int x = 0; x < width; ++x, src += 4, dst += 3)
                    std::memcpy(dst, src, 3);
            } else if (bpp >= 16) {
                for (int x = 0; x < width; ++x, dst += 3) {
                    // The pixel is assembled from little-endian bytes, 2 or 4 of them.
                    uint32_t c = src[0] | (uint32_t(src[1]) << 8);
                    if (bpp == 32)
                        c |= (uint32_t(src[2]) << 16) | (uint32_t(src[3]) << 24);
                    src += bpp / 8;
                    for (int i = 0; i < 3; ++i)
                        dst[i] = channels[i].Of(c);
                }
            } else {
                const int perByte = 8 / bpp, mask = (1 << bpp) - 1;
                for (int x = 0; x < width; ++x, dst += 3) {
                    const int shift = 8 - bpp * (x % perByte + 1);
                    std::memcpy(dst, table[(src[x / perByte] >> shift) & mask], 3);
                }
            }
        }
        return picture;
    }

    // Before any run is drawn, every pixel takes colour 0. Row 0 is filled, then copied to each
    // later row.
    for (int x = 0; x < width; ++x)
        std::memcpy(bits + 3 * x, table[0], 3);
    for (int y = 1; y < height; ++y)
        std::memcpy(bits + y * stride, bits, size_t(3) * width);

    // The checks passed: every run lies inside its row, every index inside the table, and the
    // data ends with its end mark. Row 0 of the data is the picture's last.
    const uint8_t* p = data + b.offBits;
    const bool four = d.compression == kRle4;
    int x = 0, y = 0;
    // Data row y is picture row height - 1 - y. The checks guarantee x stays below width and y
    // below height at every put.
    auto put = [&](int index) {
        std::memcpy(bits + (height - 1 - y) * stride + 3 * x, table[index], 3);
        ++x;
    };
    for (;;) {
        const int count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
        } else if (value == 0) {
            x = 0;
            if (++y >= height)
                break;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            x += p[0];
            y += p[1];
            p += 2;
            // A jump that reaches the row past the last one ends the drawing.
            if (y >= height)
                break;
        } else {
            for (int i = 0; i < value; ++i)
                put(four ? (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 15) : p[i]);
            // Same byte count and padding as in CheckRunLengths.
            const int bytes = four ? (value + 1) / 2 : value;
            p += bytes + (bytes & 1);
        }
    }
    return picture;
}

void ValidateDib(const uint8_t* header, size_t headerBytes, const uint8_t* bits, size_t bitsBytes,
                 const DibCheck& how, const QString& fileName, const QString& kind)
{
    // Bitmaps inside icons or metafiles never take the 64-byte header.
    Dib d = ParseHeader(header, headerBytes, false, how.allowEmbedded, fileName, kind);
    if (how.paletteIndices)
        d.entrySize = 2;  // the table holds indices into the metafile's logical palette
    // The header block must hold at least the header and any masks.
    if (headerBytes < d.paletteOffset)
        Fail(PictureProblem::Truncated, fileName, kind, translate("pf::Files", "a bitmap's header is cut short"));
    // Only when pixels come separately is a short table capped. When header and pixels share one
    // block, a table shorter than declared fails below.
    if (bits) {
        // Header and pixels stored apart: the header's block may hold a shorter colour table
        // than the header announces; pixels must then use only the colours present.
        d.declaredColours = std::min<int64_t>(d.declaredColours, int64_t(headerBytes - d.paletteOffset) / int64_t(d.entrySize));
    }
    const int64_t tableBytes = d.declaredColours * int64_t(d.entrySize);
    if (int64_t(headerBytes) < int64_t(d.paletteOffset) + tableBytes)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "a bitmap's colour table is shorter than its header says"));
    // An embedded JPEG or PNG stream (bpp 0), or a header-only check, stops here.
    if (d.bpp == 0 || how.headerOnly)
        return;
    const uint8_t* pixels = bits;
    size_t pixelBytes = bitsBytes;
    // Packed form: the pixels follow the colour table within the same block.
    if (!pixels) {
        const size_t offset = d.paletteOffset + size_t(tableBytes);
        pixels = header + offset;
        pixelBytes = headerBytes - offset;
    }
    // Palette-index entries name logical palette slots, so every pixel value is allowed. With at
    // most 32 bits, the shift is only 1 << 32 at worst.
    const int64_t colours = how.paletteIndices ? (int64_t(1) << std::min(d.bpp, 32)) : d.declaredColours;
    CheckPixels(d, pixels, pixelBytes, colours, fileName, kind);
}

int ValidateIconDib(const uint8_t* dib, size_t size, int width, int height, const QString& fileName)
{
    const QString kind = QStringLiteral("icon");
    Dib d = ParseHeader(dib, size, false, false, fileName, kind);
    // The stored height counts the colour rows and the transparency mask rows, so it must be twice
    // the directory's height. It must also be bottom-up.
    if (d.width != width || d.height != 2 * int64_t(height) || d.topDown)
        Fail(PictureProblem::Corrupt, fileName, kind,
             translate("pf::Files", "an image of the directory's %1 x %2 pixels says it has %3 x %4")
                 .arg(width).arg(height).arg(d.width).arg(d.height / 2));
    if (d.compression != kRgb)
        Fail(PictureProblem::Unsupported, fileName, kind, translate("pf::Files", "compressed icon images"));
    const int64_t tableBytes = d.declaredColours * int64_t(d.entrySize);
    d.height = height;  // the colour pixels; the transparency mask follows them
    // The mask has the colour image's width at 1 bit a pixel. Example: 16 x 16 at 4 bits with a
    // 40-byte header and 16 entries needs 40 + 64 + 8 x 16 + 4 x 16 = 296 bytes.
    Dib mask = d;
    mask.bpp = 1;
    const int64_t bitsOffset = int64_t(d.paletteOffset) + tableBytes;
    const int64_t need = bitsOffset + RowBytes(d) * d.height + RowBytes(mask) * d.height;
    if (int64_t(size) < need)
        Fail(PictureProblem::Truncated, fileName, kind,
             translate("pf::Files", "an image needs %1 bytes, %2 present").arg(need).arg(size));
    // Only the colour pixels are checked against the table. Every mask bit value is valid.
    if (d.bpp <= 8)
        CheckIndices(d, dib + bitsOffset, d.declaredColours, fileName, kind);
    return d.bpp;
}

}  // namespace pf::formats
