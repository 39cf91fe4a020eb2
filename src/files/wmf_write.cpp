// The WMF writer: a placeable metafile (96 units an inch, one unit a pixel) whose only drawing is
// one STRETCHDIB of the picture as a 24-bit bottom-up DIB.
#include "files/formats_internal.h"
#include "picture/picture.h"

namespace pf {

namespace formats {

DibFile MetafileFile(const QImage& picture)
{
    const QImage source = DibSource(picture, QT_TRANSLATE_NOOP("pf::Files", "metafile"));
    const int width = source.width(), height = source.height();

    const uint32_t imageBytes = uint32_t(DibRowBytes(width) * size_t(height));
    const uint32_t stretchWords = (28 + 40 + imageBytes) / 2;
    const uint32_t totalWords = 9 + 5 + 5 + stretchWords + 3;  // everything after the placeable header

    DibFile f;
    f.picture = source;
    QByteArray& out = f.head;

    // Placeable header: key, handle, bounding box, units an inch, reserved, checksum of the ten words.
    Put32(out, 0x9AC6CDD7);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint16_t(width));
    Put16(out, uint16_t(height));
    Put16(out, 96);
    Put32(out, 0);
    uint16_t checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= ReadU16(reinterpret_cast<const uint8_t*>(out.constData()) + 2 * i);
    Put16(out, checksum);

    // Metafile header: on disk, 9 words of header, version 3.0, size and largest record in words.
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, totalWords);
    Put16(out, 0);
    Put32(out, stretchWords);
    Put16(out, 0);

    // SETWINDOWORG (y, x) and SETWINDOWEXT (height, width).
    Put32(out, 5);
    Put16(out, 0x020B);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 5);
    Put16(out, 0x020C);
    Put16(out, uint16_t(height));
    Put16(out, uint16_t(width));

    // STRETCHDIB: SRCCOPY, DIB_RGB_COLORS, source and destination rectangles, then the DIB.
    Put32(out, stretchWords);
    Put16(out, 0x0F43);
    Put32(out, 0x00CC0020);
    Put16(out, 0);
    Put16(out, uint16_t(height));
    Put16(out, uint16_t(width));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, uint16_t(height));
    Put16(out, uint16_t(width));
    Put16(out, 0);
    Put16(out, 0);
    PutDibHeader(out, width, height, imageBytes, 3780, 3780);   // 96 dpi in pixels a metre

    // The DIB's rows, then the EOF record.
    Put32(f.tail, 3);
    Put16(f.tail, 0);
    return f;
}

}  // namespace formats

QByteArray EncodeMetafile(const QImage& picture) { return formats::Join(formats::MetafileFile(picture)); }

}  // namespace pf
