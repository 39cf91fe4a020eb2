// Opening and saving pictures: JPEG, BMP, GIF, ICO, WMF, EMF and PNG in, JPEG, BMP, WMF and PNG out.
//
// Every picture that comes out of here is in PictureFormat (24 bits, bytes blue, green, red).
// Every failure is a PictureError whose message names the file and the problem in plain words;
// nothing is half-done: a failed open returns nothing, a failed save leaves the old file as it was.
#pragma once

#include "picture/zoom.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace pf {

// What went wrong, for callers that react to the kind of failure.
enum class PictureProblem {
    MissingFile,   // no file of that name
    UnknownType,   // the name's ending names no type this program opens
    ReadFailed,    // the file exists but could not be read
    Empty,         // the file has no bytes
    Truncated,     // the file ends before the picture does
    Corrupt,       // the contents break the format's rules
    Unsupported,   // a valid file using a feature this program does not read
    TooLarge,      // the picture exceeds kMaxPictureSide or kMaxPicturePixels
    NoApplication, // metafiles need the running application (its fonts) to be drawn
    WriteFailed,   // saving failed; any earlier file of that name is untouched
    EncodeFailed,  // an encoder could not make the file's bytes (no file is named yet)
    Cancelled,     // the user stopped the opening
};

// The picture types, as chosen by the last four characters of a file name, upper-cased:
// ".JPG" and "JPEG" JPEG, ".BMP", ".GIF", ".ICO", ".WMF", ".EMF", ".PNG"; anything else Unknown.
enum class PictureType { Unknown, Jpeg, Bitmap, Gif, Icon, Metafile, EnhancedMetafile, Png };

// A picture that could not be read or written: what went wrong, the type of the file it was
// (Unknown where the type doesn't matter or isn't known), and a message for the user.
class PictureError : public std::runtime_error {
public:
    PictureError(PictureProblem problem, const QString& message, PictureType fileType = PictureType::Unknown);
    PictureProblem problem() const { return problem_; }
    PictureType fileType() const { return fileType_; }
    QString text() const { return QString::fromUtf8(what()); }

private:
    PictureProblem problem_;
    PictureType fileType_;
};
PictureType PictureTypeOf(const QString& fileName);

// Opens the picture file: the reader is chosen by PictureTypeOf(fileName). Throws PictureError
// (with fileType() Icon for icon files) when the file is missing, of an unknown type, unreadable, truncated,
// corrupt, unsupported or too large. Metafiles (WMF, EMF) need a QGuiApplication for their fonts.
QImage LoadPicture(const QString& fileName);

// Memory for the rows of the picture a reader makes, provided by the caller of DecodePicture: at
// least `bytes` bytes, page-aligned, valid as long as the picture is used; null when it has none
// that large (the reader then takes memory of its own). Asked at most once for each decoding; the
// picture comes back with its rows at the start of it, padded as QImage pads 24-bit rows.
using PictureMemory = std::function<uchar*(size_t bytes)>;

// Decodes a picture held in memory; fileName only names the picture in error messages. With
// `memory`, the picture is decoded straight into the memory it provides.
QImage DecodePicture(const QByteArray& data, PictureType type, const QString& fileName,
                     const PictureMemory& memory = {});

// How many bytes of the open file `fd` (fileBytes long, as fstat says) to read, judged from its
// first bytes before the rest is read: all of them when its header allows that many; fewer when the
// reader needs no more (a GIF's later frames), or only the first bytes when they show no picture of
// the type (the reader then says so). Throws PictureError (TooLarge) when the header describes a
// picture no file of that size holds, so that a huge file (a sparse one) is refused unread.
int64_t FileBytesToRead(int fd, int64_t fileBytes, PictureType type, const QString& fileName);

// The save dialog's file types: 1 JPEG, 2 BMP, 3 WMF, 4 PNG.
constexpr int kJpegQualityDefault = 75;   // libjpeg's own default
constexpr int kSaveJpeg = 1;
constexpr int kSaveBitmap = 2;
constexpr int kSaveMetafile = 3;
constexpr int kSavePng = 4;

// The name a save with the given file type writes: the text from the last dot of the name part is
// replaced by the type's extension (".jpg", ".bmp", ".wmf", ".png"), or the extension is appended
// when the name part has no dot. Any other filter index leaves the name as it is.
QString ForceExtension(const QString& fileName, int filterIndex);

// Saves the picture under ForceExtension(fileName, filterIndex) in the chosen type. Any other
// filter index does nothing. The file is written through a temporary file in the same folder and
// renamed into place only when complete. Throws PictureError (WriteFailed) on failure.
// JPEG files are written at `jpegQuality` (1 to 100).
void SavePicture(const QImage& picture, const QString& fileName, int filterIndex, int jpegQuality = kJpegQualityDefault);

// Writes the picture as a Windows metafile under the name with its extension replaced by ".wmf".
void SaveMetafile(const QImage& picture, const QString& fileName);

// The encoders behind SavePicture, for callers that need the bytes (mail, clipboard, tests).
QByteArray EncodeJpeg(const QImage& picture, int quality = kJpegQualityDefault);   // libjpeg, its defaults at 75
QByteArray EncodeBitmap(const QImage& picture);    // 24-bit BMP, as Qt's writer lays it out
QByteArray EncodeMetafile(const QImage& picture);  // placeable WMF holding one 24-bit STRETCHDIB
QByteArray EncodePng(const QImage& picture);       // 8-bit RGB, Up filter, literals and runs

// Writes bytes to exactly fileName through a temporary file in the same folder; throws
// PictureError (WriteFailed) when that fails, leaving any existing file untouched. A full disk is
// said as "the disk is full" with the folder's name. Files in the program's cache folder (the
// mail attachment, recovery copies) are the user's alone, as SavePicture's are.
void WriteFileSafely(const QByteArray& bytes, const QString& fileName);

// Whether the folder is the program's cache folder, whose files only the user may read: there the
// folder is kept 0700 and files are made 0600, created anew (a link planted at a name is replaced,
// never written through).
bool IsPrivateFolder(const QString& folder);
// Makes the folder (and those above it) when missing and gives it mode 0700; false when it can't
// be made, is not a folder of the user's own or its mode can't be set.
bool MakePrivateFolder(const QString& folder);

}  // namespace pf
