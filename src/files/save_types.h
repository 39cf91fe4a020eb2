// The types a picture can be saved as: one list for the save dialog and pullface-cli.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <span>

namespace pf {

struct SaveType {
    int filterIndex;               // the save dialog's filter index: kSaveJpeg, kSaveBitmap, ...
    const char* extension;         // what a saved file's name ends in, without the dot: "jpg"
    const char* otherExtension;    // another ending pullface-cli takes for it ("jpeg"), or null
    const char* filter;            // the save dialog's entry: "*.jpg (*.jpg)"
    QByteArray (*encode)(const QImage& picture);   // the file's bytes, at the defaults
};

// In the save dialog's order (filter indexes 1, 2, ...).
std::span<const SaveType> SaveTypes();
// The save dialog's filter text: the entries joined by ";;".
QString SaveDialogFilter();
// The type a file name's extension (any case) names; null when none.
const SaveType* SaveTypeOfName(const QString& fileName);
// The extensions, as ".jpg, .bmp, .wmf or .png".
QString SaveExtensionsText();

}  // namespace pf
