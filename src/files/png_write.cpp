// The PNG writer: 8-bit RGB, every row with the Up filter (the difference from the row above,
// which suits photographs and flat areas alike), deflated as literals and runs (DeflateRuns: what
// zlib's run-length mode gives, several times as fast); zlib computes the checksums.
//
// The rows are cut into segments of about 2 MB, whatever the number of threads: each segment is
// filtered and deflated on its own, ending on a byte boundary (the last one ends the stream), so
// the pieces joined in order behind the zlib header make one valid zlib stream, whose checksum is
// combined from theirs. Each piece is one IDAT chunk. The file depends only on the picture; the
// threads only change how fast it comes.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/parallel.h"
#include "picture/picture.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <zlib.h>

namespace pf {

namespace {

constexpr size_t kSegmentBytes = size_t(2) << 20;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kFilterUp = 2;
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};  // deflate with a 32 KB window; fastest; check bits

[[noreturn]] void EncodeFailed(const char* what)
{
    throw PictureError(PictureProblem::EncodeFailed,
                       translate("pf::Files", "the picture cannot be encoded as PNG (%1)").arg(translate("pf::Files", what)));
}

// One row as the filter byte and the Up differences of red, green, blue from the row above
// (none above the first row: its differences are its own values).
void FilterRow(const uint8_t* row, const uint8_t* above, uint8_t* out, int width)
{
    *out++ = kFilterUp;
    if (above == nullptr) {
        for (int x = 0; x < width; ++x, row += 3, out += 3) {
            out[0] = row[2];
            out[1] = row[1];
            out[2] = row[0];
        }
        return;
    }
    for (int x = 0; x < width; ++x, row += 3, above += 3, out += 3) {
        out[0] = uint8_t(row[2] - above[2]);
        out[1] = uint8_t(row[1] - above[1]);
        out[2] = uint8_t(row[0] - above[0]);
    }
}

struct Segment {
    std::vector<uint8_t> deflated;
    uLong adler = 0;
    size_t rawBytes = 0;
};

// The chunk's length, type, data (unless it is in place already) and CRC at p; returns the byte
// after it.
uint8_t* PutChunk(uint8_t* p, const char* type, const uint8_t* data, size_t size)
{
    formats::Put32BigEndian(p, uint32_t(size));
    std::memcpy(p + 4, type, 4);
    if (size > 0 && data != p + 8)
        std::memcpy(p + 8, data, size);
    formats::Put32BigEndian(p + 8 + size, uint32_t(crc32_z(crc32(0, p + 4, 4), p + 8, size)));
    return p + 12 + size;
}

}  // namespace

QByteArray EncodePng(const QImage& picture)
{
    const QImage source = ToPictureFormat(picture);
    const int width = source.width(), height = source.height();
    if (source.isNull() || width <= 0 || height <= 0)
        throw PictureError(PictureProblem::EncodeFailed, translate("pf::Files", "the picture is empty"));

    const size_t lineBytes = 1 + size_t(width) * 3;  // filter byte and the row
    const int segmentRows = int(std::clamp<size_t>(kSegmentBytes / lineBytes, 1, size_t(height)));
    const int segmentCount = (height + segmentRows - 1) / segmentRows;
    std::vector<Segment> segments(static_cast<size_t>(segmentCount));
    const uchar* bits = source.constBits();
    const qsizetype stride = source.bytesPerLine();

    ParallelRows(segmentCount, 1, [&](int begin, int end) {
        std::vector<uint8_t> filtered(size_t(segmentRows) * lineBytes);
        for (int s = begin; s < end; ++s) {
            const int first = s * segmentRows, last = std::min(height, first + segmentRows);
            uint8_t* out = filtered.data();
            for (int y = first; y < last; ++y, out += lineBytes)
                FilterRow(bits + y * stride, y > 0 ? bits + (y - 1) * stride : nullptr, out, width);
            Segment& segment = segments[size_t(s)];
            segment.rawBytes = size_t(out - filtered.data());
            segment.adler = adler32_z(adler32(0, nullptr, 0), filtered.data(), segment.rawBytes);
            formats::DeflateRuns(filtered.data(), segment.rawBytes, s == segmentCount - 1, segment.deflated);
        }
    });

    uLong adler = adler32(0, nullptr, 0);
    size_t total = sizeof kSignature + (12 + 13) + 12;  // signature, header, end
    const bool physical = source.dotsPerMeterX() > 0 && source.dotsPerMeterY() > 0;
    if (physical)
        total += 12 + 9;
    for (const Segment& s : segments) {
        adler = adler32_combine(adler, s.adler, z_off_t(s.rawBytes));
        total += 12 + s.deflated.size();
    }
    total += sizeof kZlibHeader + 4;
    if (total > size_t(std::numeric_limits<qsizetype>::max()))
        EncodeFailed(QT_TRANSLATE_NOOP("pf::Files", "the file would be too large"));

    QByteArray bytes;
    bytes.resize(qsizetype(total));
    uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
    std::memcpy(p, kSignature, sizeof kSignature);
    p += sizeof kSignature;
    uint8_t header[13];
    formats::Put32BigEndian(header, uint32_t(width));
    formats::Put32BigEndian(header + 4, uint32_t(height));
    header[8] = 8;   // bits per sample
    header[9] = 2;   // RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // the five filter types
    header[12] = 0;  // not interlaced
    p = PutChunk(p, "IHDR", header, sizeof header);
    if (physical) {
        uint8_t phys[9];
        formats::Put32BigEndian(phys, uint32_t(source.dotsPerMeterX()));
        formats::Put32BigEndian(phys + 4, uint32_t(source.dotsPerMeterY()));
        phys[8] = 1;  // pixels a metre
        p = PutChunk(p, "pHYs", phys, sizeof phys);
    }

    // Where each IDAT chunk goes: the first carries the zlib header too, the last the checksum.
    std::vector<uint8_t*> at(static_cast<size_t>(segmentCount));
    for (int s = 0; s < segmentCount; ++s) {
        at[size_t(s)] = p;
        p += 12 + segments[size_t(s)].deflated.size() + (s == 0 ? sizeof kZlibHeader : 0)
           + (s == segmentCount - 1 ? 4 : 0);
    }
    PutChunk(p, "IEND", nullptr, 0);
    ParallelRows(segmentCount, 4, [&](int begin, int end) {
        for (int s = begin; s < end; ++s) {
            const std::vector<uint8_t>& d = segments[size_t(s)].deflated;
            uint8_t* chunk = at[size_t(s)];
            uint8_t* data = chunk + 8;
            size_t size = 0;
            if (s == 0) {
                std::memcpy(data, kZlibHeader, sizeof kZlibHeader);
                size += sizeof kZlibHeader;
            }
            std::memcpy(data + size, d.data(), d.size());
            size += d.size();
            if (s == segmentCount - 1) {
                formats::Put32BigEndian(data + size, uint32_t(adler));
                size += 4;
            }
            PutChunk(chunk, "IDAT", data, size);   // the data is in place already
        }
    });
    return bytes;
}

}  // namespace pf
