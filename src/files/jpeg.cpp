// JPEG through libjpeg, called directly. Every error and every warning about damaged data ends the
// decoding with a PictureError; the library's own message is kept in ours.
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace pf::formats {

namespace {

const QString kKind = QStringLiteral("JPEG");

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int code = 0;
    char message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void StopOnError(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = err->pub.msg_code;
    (*err->pub.format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) report damaged or suspicious data: they stop the decoding too, except the
// harmless note about a newer JFIF revision. Trace messages (levels 0 and up) are ignored.
void OnMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0 || cinfo->err->msg_code == JWRN_JFIF_MAJOR)
        return;
    StopOnError(cinfo);
}

// Nothing the library says goes to stderr: its messages end up in the PictureError.
void Silent(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = StopOnError;
    err.pub.emit_message = OnMessage;
    err.pub.output_message = Silent;
}

PictureProblem ProblemOf(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
    case JERR_FILE_READ:
        return PictureProblem::Truncated;
    case JERR_INPUT_EMPTY:
        return PictureProblem::Empty;
    case JERR_BAD_PRECISION:
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_ARITH_NOTIMPL:
    case JERR_CCIR601_NOTIMPL:
        return PictureProblem::Unsupported;
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
    case JERR_WIDTH_OVERFLOW:
    case JERR_IMAGE_TOO_BIG:
        return PictureProblem::TooLarge;
    default:
        return PictureProblem::Corrupt;
    }
}

// A progressive file may hold this many scans. Each scan goes over every block of its components
// again, so a file of a few thousand small scans keeps the decoder busy for seconds while its
// bytes are few; the encoders' own scripts use at most a few dozen.
constexpr int kMostScans = 256;
// Every scan goes over the whole picture, so the work grows with the scans times the pixels: a
// large picture may hold fewer scans, for at most about a second of decoding. (Encoders' scripts
// of ten or so scans stay far below it at every allowed size.)
constexpr int64_t kMostScanPixels = int64_t(kMostScans) * 4096 * 4096;

// The scans of the file, counted by walking its markers: the segments with their lengths, and
// after each start of scan the entropy-coded data up to the next marker (a 0xFF there is followed
// by a stuffed zero or a restart marker). Stops at the end of the image or of the bytes, and once
// the count passes `most`: nothing is decoded.
int CountScans(const uint8_t* p, size_t n, int most)
{
    int scans = 0;
    size_t i = 2;  // past the start-of-image marker
    while (i + 1 < n && scans <= most) {
        if (p[i] != 0xFF) {
            ++i;  // inside entropy-coded data, or damaged bytes the library will report
            continue;
        }
        const uint8_t marker = p[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            i += 2;  // stuffed zero, restart marker, TEM: no segment follows
            continue;
        }
        if (marker == 0xD9)
            break;  // end of image
        if (i + 3 >= n)
            break;
        if (marker == 0xDA)
            ++scans;
        i += 2 + ReadU16Big(p + i + 2);
    }
    return scans;
}

// libjpeg's working memory is capped: progressive files keep every coefficient of the picture,
// 2 bytes for each sample, which for the largest allowed CMYK picture is 8 bytes a pixel.
long MemoryCap() { return long(std::min<int64_t>(MaxPicturePixels() * 8 + (64 << 20), LONG_MAX)); }

struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    QImage image;
    std::vector<uint8_t> cmyk;
    int scans = 0;   // the file's scans, counted before decoding

    Decoder()
    {
        cinfo.err = &err.pub;
        InstallErrorManager(err);
        jpeg_create_decompress(&cinfo);
    }
    ~Decoder() { jpeg_destroy_decompress(&cinfo); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

// CMYK rows (Adobe files store them inverted) to blue, green, red.
void CmykToPicture(const uint8_t* src, uint8_t* dst, int width, bool inverted)
{
    for (int x = 0; x < width; ++x, src += 4, dst += 3) {
        int c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Now each value is the amount of light let through: colour = c * k / 255, the whole part
        // (as ImageMagick's CMYK to sRGB gives it).
        dst[0] = uint8_t(y * k / 255);
        dst[1] = uint8_t(m * k / 255);
        dst[2] = uint8_t(c * k / 255);
    }
}

// Runs libjpeg; returns false when it reported an error (the message is in d.err). Only
// trivially destructible objects live in this frame, so the library's longjmp skips nothing.
bool RunDecoder(Decoder& d, const QByteArray& data, const QString& fileName)
{
    if (setjmp(d.err.jump))
        return false;
    jpeg_decompress_struct& cinfo = d.cinfo;
    cinfo.mem->max_memory_to_use = MemoryCap();
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    CheckPictureSize(cinfo.image_width, cinfo.image_height, fileName, kKind);
    if (cinfo.progressive_mode && int64_t(d.scans) * cinfo.image_width * cinfo.image_height > kMostScanPixels)
        Fail(PictureProblem::Unsupported, fileName, kKind,
             translate("pf::Files", "%1 scans of %2 x %3 pixels; a progressive picture this large may have at most %4")
                 .arg(d.scans)
                 .arg(cinfo.image_width)
                 .arg(cinfo.image_height)
                 .arg(std::max<int64_t>(1, kMostScanPixels / (int64_t(cinfo.image_width) * cinfo.image_height))));

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    CheckPictureSize(width, height, fileName, kKind);
    // Straight into the picture's rows (see ReaderPicture).
    try {
        d.image = ReaderPicture(width, height);
    } catch (const std::bad_alloc&) {
        Fail(PictureProblem::TooLarge, fileName, kKind, translate("pf::Files", "not enough memory"));
    }
    uchar* const bits = d.image.bits();
    const qsizetype stride = d.image.bytesPerLine();
    const int batch = std::max(1, std::min(16, cinfo.rec_outbuf_height));
    if (cmyk)
        d.cmyk.resize(size_t(width) * 4 * size_t(batch));

    JSAMPROW rows[16];
    while (cinfo.output_scanline < cinfo.output_height) {
        const int first = int(cinfo.output_scanline);
        const int count = std::min(batch, height - first);
        for (int i = 0; i < count; ++i)
            rows[i] = cmyk ? d.cmyk.data() + size_t(i) * width * 4 : bits + (first + i) * stride;
        const int got = int(jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count)));
        if (cmyk) {
            for (int i = 0; i < got; ++i)
                CmykToPicture(rows[i], bits + (first + i) * stride, width, cinfo.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

}  // namespace

QImage DecodeJpeg(const QByteArray& data, const QString& fileName)
{
    const int scans = CountScans(reinterpret_cast<const uint8_t*>(data.constData()), size_t(data.size()), kMostScans);
    if (scans > kMostScans)
        Fail(PictureProblem::Unsupported, fileName, kKind,
             translate("pf::Files", "more than %1 scans; a progressive picture may have at most %1").arg(kMostScans));
    Decoder d;
    d.scans = scans;
    if (!RunDecoder(d, data, fileName)) {
        const QString detail = QString::fromLocal8Bit(d.err.message);
        Fail(ProblemOf(d.err.code), fileName, kKind, detail);
    }
    return d.image;
}

namespace {

struct Encoder {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Encoder()
    {
        cinfo.err = &err.pub;
        InstallErrorManager(err);
        jpeg_create_compress(&cinfo);
    }
    ~Encoder()
    {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

bool RunEncoder(Encoder& e, const QImage& picture, int quality)
{
    if (setjmp(e.err.jump))
        return false;
    jpeg_compress_struct& cinfo = e.cinfo;
    jpeg_mem_dest(&cinfo, &e.buffer, &e.size);
    cinfo.image_width = JDIMENSION(picture.width());
    cinfo.image_height = JDIMENSION(picture.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    if (quality != kJpegQualityDefault)
        jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

}  // namespace pf::formats

namespace pf {

QByteArray EncodeJpeg(const QImage& picture, int quality)
{
    if (quality < 1 || quality > 100)
        throw PictureError(PictureProblem::EncodeFailed, translate("pf::Files", "the JPEG quality %1 is not 1 to 100").arg(quality));
    const QImage source = ToPictureFormat(picture);
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        throw PictureError(PictureProblem::EncodeFailed, translate("pf::Files", "the picture is empty"));
    formats::Encoder e;
    if (!formats::RunEncoder(e, source, quality))
        throw PictureError(PictureProblem::EncodeFailed,
                           translate("pf::Files", "the picture cannot be encoded as JPEG (%1)")
                               .arg(QString::fromLocal8Bit(e.err.message)));
    return QByteArray(reinterpret_cast<const char*>(e.buffer), qsizetype(e.size));
}

}  // namespace pf
