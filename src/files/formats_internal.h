// Shared pieces of the picture readers and writers; not for use outside src/files/.
#pragma once

#include "files/formats.h"

#include <QIODevice>
#include <sys/types.h>
#include <QRectF>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace pf::formats {

// What a name that is not a plain file names, for a message ("it is a folder"...); empty for a
// plain file.
QString NotAFile(mode_t mode);
// A system error number in the user's words.
QString SystemError(int error);

// Throws PictureError with a message naming the file, the kind of file and the problem.
// kind is the format's name as shown to the user ("JPEG", "BMP", ...); detail may be empty.
[[noreturn]] void Fail(PictureProblem problem, const QString& fileName, const QString& kind,
                       const QString& detail = QString());

// The pixel limit in force: kMaxPicturePixels, or a much smaller one in the fuzzing build, where
// pictures of hundreds of megapixels would only slow the search down.
constexpr int64_t MaxPicturePixels()
{
#ifdef PULLFACE_FUZZING
    return int64_t(4) * 1024 * 1024;
#else
    return kMaxPicturePixels;
#endif
}

// The largest file LoadPicture reads: no picture within the limits needs more, at 8 bytes a pixel
// (a 16-bit PNG with alpha, stored without compression, is the deepest any reader takes) and room
// for headers and metadata.
constexpr int64_t MaxFileBytes() { return MaxPicturePixels() * 8 + (int64_t(64) << 20); }

// A new picture for a reader to decode into, contents undefined: in the memory the caller of
// DecodePicture provides when it gives some, else AllocatePicture's. Throws std::bad_alloc.
QImage ReaderPicture(int width, int height);
// The memory the caller of DecodePicture provides, at least `bytes` of it, for a reader that lays
// out its rows itself; null when there is none (or it went to an earlier picture).
uchar* ProvidedMemory(size_t bytes);

// Refuses sizes of zero or less and sizes beyond the limits, before anything is allocated.
void CheckPictureSize(int64_t width, int64_t height, const QString& fileName, const QString& kind);

// Any Qt image to PictureFormat; pixels with alpha are composed over white.
QImage ComposeOnWhite(const QImage& image);

// Qt's readers refuse allocations beyond this many megabytes (enough for the largest allowed
// picture at 8 bytes a pixel).
void SetQtAllocationLimit();

// While one lives, Qt's messages on this thread (its image readers', the SVG renderer's) are
// dropped: the error thrown says what went wrong, in one line.
class QuietQtReaders {
public:
    QuietQtReaders();
    ~QuietQtReaders();
    QuietQtReaders(const QuietQtReaders&) = delete;
    QuietQtReaders& operator=(const QuietQtReaders&) = delete;
};

// A PNG stream: whole and within the limits (CheckPng), then decoded into a picture with alpha
// composed on white (ReadPng, which checks it first). kind names the enclosing file type.
bool IsPng(const uint8_t* data, size_t size);
void CheckPng(const uint8_t* data, size_t size, const QString& fileName, const QString& kind);
QImage ReadPng(const uint8_t* data, size_t size, const QString& fileName, const QString& kind);

QImage DecodeJpeg(const QByteArray& data, const QString& fileName);
QImage DecodeGif(const QByteArray& data, const QString& fileName);
QImage DecodeBitmap(const QByteArray& data, const QString& fileName);
QImage DecodeIcon(const QByteArray& data, const QString& fileName);
// Qt's icon reader, which DecodeIcon uses for the images that are no PNG streams, is a plugin: it
// is found and loaded on first use, which needs the plugin folder opened and read. A process that
// may not open files once it decodes (the decoder) loads it beforehand with this.
void LoadIconReader();
QImage DecodePng(const QByteArray& data, const QString& fileName);
QImage DecodeWmf(const QByteArray& data, const QString& fileName);
QImage DecodeEmf(const QByteArray& data, const QString& fileName);

// Checks a BMP file's headers and pixel data against the format's rules (Qt's reader is lenient
// with truncated data, bad run lengths and colour indices beyond the palette; throws PictureError)
// and gives back the picture's size in pictureSize; then decodes the pixels straight into a
// picture: run-length compressed (pixels no run reaches take colour 0), plain and with colour
// masks. A null image for the BMPs left to Qt's reader (colour tables running into the pixels).
QImage DecodeBitmapRows(const uint8_t* data, size_t size, const QString& fileName, QSize& pictureSize);

// Checks a device-independent bitmap: its header (BITMAPINFOHEADER or BITMAPCOREHEADER) and
// colour table within headerBytes, and its pixels within bitsBytes at bits; bits null means the
// pixels follow the colour table (a packed bitmap). kind names the enclosing file type.
struct DibCheck {
    bool paletteIndices = false;  // the colour table holds 16-bit indices into a metafile palette
    bool allowEmbedded = false;   // a JPEG or PNG stream may stand in for the pixels
    bool headerOnly = false;      // the pixels cover only part of the rows: check the header only
};
void ValidateDib(const uint8_t* header, size_t headerBytes, const uint8_t* bits, size_t bitsBytes,
                 const DibCheck& how, const QString& fileName, const QString& kind);

// Checks one image of an icon file stored as a bitmap: its header must agree with the directory's
// width and height, and the colour pixels and the transparency mask must be present. Returns the
// image's bits per pixel.
int ValidateIconDib(const uint8_t* dib, size_t size, int width, int height, const QString& fileName);

// The picture's rows (PictureFormat) as the pixels of a 24-bit bottom-up DIB: the last row first,
// each padded with zeros to a multiple of 4 bytes. Writes the DIB's rows first .. first + count - 1
// (row 0 being the picture's last) to dst, DibRowBytes(width) bytes each, in parallel.
inline size_t DibRowBytes(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }
void WriteDibRows(const QImage& picture, int first, int count, uint8_t* dst);

// A file that is a head, the picture as a 24-bit bottom-up DIB's rows, and a tail: BMP and WMF.
// A 24-bit bottom-up DIB's information header: its size (40), width, height, one plane, 24 bits,
// no compression, the pixels' bytes, the resolution in pixels a metre, no colour table.
void PutDibHeader(QByteArray& out, int width, int height, uint32_t imageBytes, uint32_t pixelsPerMetreX,
                  uint32_t pixelsPerMetreY);

struct DibFile {
    QByteArray head;
    QImage picture;   // in PictureFormat
    QByteArray tail;
};
// The picture in the 24-bit layout, checked to be one a DIB-based file (`what`: "bitmap file",
// "metafile") can hold; throws PictureError (EncodeFailed) otherwise.
QImage DibSource(const QImage& picture, const char* what);
DibFile BitmapFile(const QImage& picture);     // throws PictureError (EncodeFailed)
DibFile MetafileFile(const QImage& picture);   // the same
QByteArray Join(const DibFile& file);          // the file's bytes
// Writes the file as WriteFileSafely does, the rows converted a few at a time into a buffer that
// is written and reused: the whole file is never held in memory.
void WriteDibFile(const DibFile& file, const QString& fileName);

// Writes exactly fileName through a temporary file in the same folder, renamed into place when
// `write` returns true; when it returns false (a write failed) or throws, the temporary goes and
// any existing file stays untouched. Throws PictureError (WriteFailed) on failure, its message
// saying "the disk is full" and naming the folder when there is no room. In the program's cache
// folder (IsPrivateFolder) the folder is made 0700 and the file 0600, and a link at the name is
// replaced, never followed; elsewhere the file keeps the permissions of the one it replaces and a
// link at the name is written through, as the user made it.
void WriteThroughTemporary(const QString& fileName, const std::function<bool(QIODevice& file)>& write);

// For the tests: while not zero, every write of WriteThroughTemporary fails with this error number.
extern std::atomic<int> writeErrorForTests;

// Deflate-compressed data (RFC 1951) for size bytes at data, appended to out: literals, and runs of
// a byte repeated 3 to 258 times as copies at distance 1, in blocks of Huffman codes made for each
// block; nothing refers to bytes before data. When last, the final block ends the stream; else the
// pieces end on a byte boundary (with an empty stored block, as zlib's sync flush), so that pieces
// compressed one by one and joined in order make one stream. Fast, for filtered picture rows.
void DeflateRuns(const uint8_t* data, size_t size, bool last, std::vector<uint8_t>& out);

// Little-endian reads from a byte buffer; callers check bounds first.
inline uint16_t ReadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline int16_t ReadS16(const uint8_t* p) { return int16_t(ReadU16(p)); }
inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t ReadS32(const uint8_t* p) { return int32_t(ReadU32(p)); }
inline uint16_t ReadU16Big(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

inline void Put16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}
inline void Put32(QByteArray& out, uint32_t v)
{
    Put16(out, uint16_t(v & 0xFFFF));
    Put16(out, uint16_t(v >> 16));
}
inline void Put32BigEndian(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

}  // namespace pf::formats
