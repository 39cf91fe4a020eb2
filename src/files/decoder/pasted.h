// The picture on the clipboard, read without trusting it.
#pragma once

#include <QImage>

class QMimeData;

namespace pf::decoder {

// The clipboard's picture: encoded bytes another program put there (PNG, BMP, JPEG, GIF) are
// decoded in a decoder process, like a file; a picture already decoded (our own copy) is taken as
// it is. A null image when the clipboard holds no picture, or only one in a type we do not
// decode; throws PictureError when the picture is damaged or the decoder fails.
QImage PastedPicture(const QMimeData* data);

}  // namespace pf::decoder
