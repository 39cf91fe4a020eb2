#include "editor/picture_edits.h"

#include "picture/parallel.h"

#include <algorithm>
#include <cstring>

namespace pf {

namespace {

// The square a tool writes is made in memory kept from one tool to the next: fresh memory
// costs a page fault per 4 KB on first touch, more than the copy itself. One for each thread:
// a batch applies tools to several pictures at once.
QImage ScratchCopy(const QImage& picture, const QRect& box)
{
    if (box.isEmpty())
        return QImage();   // (QImage::copy of an empty rectangle would copy the whole picture)
    thread_local QImage scratch;
    const qsizetype bpl = (qsizetype(box.width()) * 3 + 3) & ~qsizetype(3);
    if (scratch.isNull() || scratch.sizeInBytes() < bpl * box.height())
        scratch = AllocatePicture(std::max(box.width(), 1024), std::max(box.height(), 1024));
    QImage part(scratch.bits(), box.width(), box.height(), bpl, PictureFormat);
    const size_t bytes = size_t(box.width()) * 3;
    uchar* const out = part.bits();
    const uchar* const in = picture.constBits() + box.top() * picture.bytesPerLine() + 3 * qsizetype(box.left());
    const qsizetype inStride = picture.bytesPerLine();
    ParallelRows(box.height(), RowGrain(box.width()), [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            std::memcpy(out + y * bpl, in + y * inStride, bytes);
    });
    return part;
}

}  // namespace

void PastePart(QImage& picture, const QImage& part, QPoint origin)
{
    const size_t bytes = size_t(part.width()) * 3;
    if (bytes == 0 || part.height() == 0)
        return;
    uchar* const out = picture.bits() + origin.y() * picture.bytesPerLine() + 3 * qsizetype(origin.x());
    const qsizetype outStride = picture.bytesPerLine();
    const uchar* const in = part.constBits();
    const qsizetype inStride = part.bytesPerLine();
    ParallelRows(part.height(), RowGrain(part.width()), [&](int begin, int end) {
        for (int y = begin; y < end; ++y)
            std::memcpy(out + y * outStride, in + y * inStride, bytes);
    });
}

QRect WarpInPlace(QImage& picture, WarpKind kind, int X, int Y, int r, int d, WarpProgress& progress,
                  const std::function<void()>& beforeCommit)
{
    const QRect box = WarpBounds(X, Y, r, picture.size());
    QImage part = ScratchCopy(picture, box);
    ApplyWarp(kind, picture, part, box.topLeft(), X, Y, r, d, progress);
    if (beforeCommit)
        beforeCommit();
    if (box.isEmpty())
        return QRect();
    PastePart(picture, part, box.topLeft());
    return box;
}

QRect EditPartInPlace(QImage& picture, const QRect& box,
                      const std::function<void(const QImage& picture, QImage& part)>& work,
                      const std::function<void()>& beforeCommit)
{
    QImage part = ScratchCopy(picture, box);
    work(picture, part);
    if (beforeCommit)
        beforeCommit();
    if (box.isEmpty())
        return QRect();
    PastePart(picture, part, box.topLeft());
    return box;
}

}  // namespace pf
