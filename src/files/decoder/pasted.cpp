/*
 * Turns clipboard data into a picture. The first encoded type in kEncoded's order that the data
 * offers goes to DecodeBytesIsolated, under a shown name matching its type. Any other image/ type
 * yields a null picture, and Qt's already decoded image is taken only when no image/ format is
 * offered at all.
 */
#include "files/decoder/pasted.h"

#include "files/decoder/decoder_process.h"

#include <QMimeData>
#include <QStringList>

namespace pf::decoder {

QImage PastedPicture(const QMimeData* data)
{
    if (!data)
        return QImage();
    struct Encoded {
        const char* mime;
        PictureType type;
        const char* shownName;
    };
    static const Encoded kEncoded[] = {
        {"image/png", PictureType::Png, "clipboard.png"},
        {"image/bmp", PictureType::Bitmap, "clipboard.bmp"},
        {"image/x-bmp", PictureType::Bitmap, "clipboard.bmp"},
        {"image/x-ms-bmp", PictureType::Bitmap, "clipboard.bmp"},
        {"image/jpeg", PictureType::Jpeg, "clipboard.jpg"},
        {"image/gif", PictureType::Gif, "clipboard.gif"},
    };
    const QStringList formats = data->formats();
    // When several types are offered, table order decides: PNG wins over BMP, JPEG and GIF.
    for (const Encoded& e : kEncoded)
        if (formats.contains(QLatin1String(e.mime)))
            return DecodeBytesIsolated(data->data(QLatin1String(e.mime)), e.type, QLatin1String(e.shownName));
    // Other encoded types would be decoded by Qt inside the program: not taken.
    for (const QString& format : formats)
        if (format.startsWith(QLatin1String("image/")))
            return QImage();
    return data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

}  // namespace pf::decoder
