// The picture is decoded by a process of its own: see decoder_process.h.
#include "files/decoder/load_isolated.h"

#include "files/decoder/decoder_process.h"

#include <QFile>

namespace pf {

QImage LoadPictureIsolated(const QString& fileName, const LoadCancel* cancel)
{
    return decoder::LoadIsolated(QFile::encodeName(fileName), fileName, cancel);
}

}  // namespace pf
