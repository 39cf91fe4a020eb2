// File names as the command line gives them: bytes. A name that is not valid text in the locale
// (say Latin-1 bytes on a UTF-8 system) still names its file exactly, for reading and writing.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

namespace pf::batch {

// The name for messages (bytes that aren't text shown as replacement characters).
QString ShownName(const std::string& name);

// Opens the picture file named by the bytes, as the editor's Open does.
QImage LoadPictureNamed(const std::string& name);

// Writes the bytes to the file named by the bytes, through a temporary file in the same folder
// renamed into place: an error leaves any earlier file of that name untouched.
void WriteFileNamed(const QByteArray& bytes, const std::string& name);

}  // namespace pf::batch
