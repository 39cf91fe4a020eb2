// For now the picture is decoded in this process; the cancel request is honoured before and after.
#include "picture/decoder/load_isolated.h"

#include "picture/formats/formats.h"

namespace pf {

namespace {

[[noreturn]] void Cancelled(const QString& fileName)
{
    throw PictureError(PictureProblem::Cancelled, QStringLiteral("Opening \"%1\" was cancelled.").arg(fileName));
}

}  // namespace

QImage LoadPictureIsolated(const QString& fileName, const LoadCancel* cancel)
{
    if (cancel && cancel->cancelled())
        Cancelled(fileName);
    QImage picture = LoadPicture(fileName);
    if (cancel && cancel->cancelled())
        Cancelled(fileName);
    return picture;
}

}  // namespace pf
