/*
 * Holds one table of save types, kept in the save dialog's order, and derives the dialog's filter
 * text, the type a file name names, and a readable list of extensions from it, so they stay in
 * step.
 */
#include "files/save_types.h"

#include "files/formats.h"
#include "files/messages.h"

#include <QFileInfo>
#include <QStringList>

namespace pf {

namespace {

const SaveType kTypes[] = {
    {kSaveJpeg, "jpg", "jpeg", "*.jpg (*.jpg)", [](const QImage& p) { return EncodeJpeg(p); }},
    {kSaveBitmap, "bmp", nullptr, "*.bmp (*.bmp)", EncodeBitmap},
    {kSaveMetafile, "wmf", nullptr, "*.wmf (*.wmf)", EncodeMetafile},
    {kSavePng, "png", nullptr, "*.png (*.png)", EncodePng},
};

}  // namespace

std::span<const SaveType> SaveTypes() { return kTypes; }

QString SaveDialogFilter()
{
    QStringList entries;
    for (const SaveType& t : kTypes)
        entries << QString::fromUtf8(t.filter);
    return entries.join(QStringLiteral(";;"));
}

const SaveType* SaveTypeOfName(const QString& fileName)
{
    // suffix() takes the text after the last dot, so "a.b.JPEG" gives "jpeg" and matches the JPEG
    // entry; a name with no dot gives "" and returns null.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    for (const SaveType& t : kTypes)
        if (ext == QLatin1String(t.extension) || (t.otherExtension && ext == QLatin1String(t.otherExtension)))
            return &t;
    return nullptr;
}

QString SaveExtensionsText()
{
    QString text;
    const int n = int(std::size(kTypes));
    for (int i = 0; i < n; ++i) {
        // With four types, i = 1 and 2 get ", " and i = 3 gets " or ", giving ".jpg, .bmp, .wmf or
        // .png".
        if (i > 0)
            text += i == n - 1 ? translate("pf::Files", " or ") : translate("pf::Files", ", ");
        text += QStringLiteral(".") + QString::fromUtf8(kTypes[i].extension);
    }
    return text;
}

}  // namespace pf
