// The standard dialogs the commands run: open, save and print. Each goes through here so that
// the answer can be given without a person in front of the screen (tests install an answerer).
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace pf {

struct FileDialogResult {
    bool accepted = false;
    QString fileName;
    int filterIndex = 1;   // 1-based, as the filter list is written
};

// filters: the entries separated by ";;". initialFilter: 1-based. start: the folder the dialog
// opens in, or (saving) the file name it suggests.
FileDialogResult RunOpenDialog(QWidget* parent, const QString& filters, const QString& start = QString());
FileDialogResult RunSaveDialog(QWidget* parent, const QString& filters, int initialFilter,
                               const QString& start = QString());
// Several files to open at once (none when cancelled); a folder (empty when cancelled).
QStringList RunOpenFilesDialog(QWidget* parent, const QString& filters, const QString& start = QString());
QString RunFolderDialog(QWidget* parent, const QString& start = QString());
bool RunPrintDialog(QWidget* parent, QPrinter& printer);
// The JPEG quality (1 to 100) to save with, starting at `quality`; false when cancelled.
bool RunQualityDialog(QWidget* parent, int& quality);

struct DialogAnswerers {
    std::function<FileDialogResult(const QString& filters, const QString& start)> open;
    std::function<FileDialogResult(const QString& filters, int initialFilter, const QString& start)> save;
    std::function<bool(QPrinter& printer)> print;
    std::function<bool(int& quality)> quality;
    std::function<QStringList(const QString& filters, const QString& start)> openFiles;
    std::function<QString(const QString& start)> folder;
};
void SetDialogAnswerers(DialogAnswerers answerers);

}  // namespace pf
