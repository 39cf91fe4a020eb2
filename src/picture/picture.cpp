/*
 * Makes and edits pictures in the program's three-byte blue-green-red format. Large pictures on
 * Linux get their own anonymous mapping, aligned to 2 MB and released by the image's cleanup
 * callback. Ordinary pictures come from QImage. The file also covers conversion, copying a 1-based
 * selection, and reading and writing single pixels.
 */
#include "picture/picture.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace pf {

namespace {

struct Mapping {
    void* start;
    size_t length;
};

// This is the QImage cleanup callback: it unmaps the whole original mapping, not just the aligned
// rows, and frees the record.
void Unmap(void* info)
{
    auto* m = static_cast<Mapping*>(info);
    munmap(m->start, m->length);
    delete m;
}

}  // namespace

QImage PictureOverMapping(void* start, size_t length, uchar* rows, int width, int height, qsizetype bytesPerLine,
                          QImage::Format format)
{
    auto* mapping = new Mapping{start, length};
    QImage picture(rows, width, height, bytesPerLine, format, Unmap, mapping);
    // On a null picture, the mapping and its record are released here at once.
    if (picture.isNull())
        Unmap(mapping);
    return picture;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
namespace {

// Pictures this large get memory of their own, mapped on 2 MB boundaries and marked for huge
// pages: the system then maps it in a few hundred steps instead of one step per 4 KB page,
// which otherwise costs more than the filter itself.
constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t HugeFrom = size_t(8) << 20;

QImage AllocateHuge(int width, int height)
{
    // Each row is padded to a multiple of four bytes: width 1001 gives 3003 bytes, and (3003 + 3)
    // & ~3 = 3004.
    const qsizetype bytesPerLine = (qsizetype(width) * 3 + 3) & ~qsizetype(3);  // QImage's own padding
    const size_t bytes = size_t(bytesPerLine) * size_t(height);
    if (bytes < HugeFrom)
        return QImage();
    // One extra huge page is mapped, so rounding the start up to a 2 MB boundary still leaves room
    // for every byte.
    const size_t length = bytes + HugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return QImage();
    auto* aligned = reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(start) + HugePage - 1) & ~(HugePage - 1));
    // The advice's result is ignored; without huge pages the mapping still works with ordinary
    // pages.
    madvise(aligned, (bytes + HugePage - 1) & ~(HugePage - 1), MADV_HUGEPAGE);
    return PictureOverMapping(start, length, aligned, width, height, bytesPerLine);
}

}  // namespace
#else
namespace {
QImage AllocateHuge(int, int) { return QImage(); }
}  // namespace
#endif

// The pixels are not cleared. Both allocation paths failing throws bad_alloc, where NewPicture
// returns a null image instead.
QImage AllocatePicture(int width, int height)
{
    QImage p = AllocateHuge(width, height);
    if (p.isNull())
        p = QImage(width, height, PictureFormat);
    if (p.isNull())
        throw std::bad_alloc();
    return p;
}


QImage NewPicture(int width, int height)
{
    // All bytes are set to zero, so a new picture is black, padding included.
    QImage img(width, height, PictureFormat);
    if (!img.isNull())
        std::memset(img.bits(), 0, size_t(img.sizeInBytes()));
    return img;
}

QImage ToPictureFormat(const QImage& image)
{
    if (image.isNull() || image.format() == PictureFormat)
        return image;
    return image.convertToFormat(PictureFormat);
}

QImage CopySelection(const QImage& picture, int left, int top, int right, int bottom)
{
    // Bounds are 1-based and inclusive: left 1, top 1, right 3, bottom 2 copy columns 0 to 2 of
    // rows 0 to 1, a 3 x 2 picture. The part outside the picture is clipped, and a reversed or
    // fully outside rectangle gives a null image.
    const QRect wanted(QPoint(left - 1, top - 1), QPoint(right - 1, bottom - 1));
    const QRect r = wanted.intersected(picture.rect());
    if (!wanted.isValid() || r.isEmpty())
        return QImage();
    const QImage src = ToPictureFormat(picture);
    QImage out(r.size(), PictureFormat);
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(out.scanLine(y), src.constScanLine(r.top() + y) + 3 * r.left(), size_t(3 * r.width()));
    return out;
}

// This assumes the picture is already in the three-byte format. Positions outside it read as
// clBlack.
TColor GetPixel(const QImage& picture, int x, int y)
{
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return clBlack;
    const uchar* p = picture.constScanLine(y) + 3 * x;
    return RGBColor(p[2], p[1], p[0]);
}

// Writes outside the picture are ignored.
void SetPixel(QImage& picture, int x, int y, TColor c)
{
    if (x < 0 || y < 0 || x >= picture.width() || y >= picture.height())
        return;
    uchar* p = picture.scanLine(y) + 3 * x;
    p[0] = uchar(GetBValue(c));
    p[1] = uchar(GetGValue(c));
    p[2] = uchar(GetRValue(c));
}

}  // namespace pf
