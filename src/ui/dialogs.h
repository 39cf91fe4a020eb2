// The standard dialogs the commands run: open, save and print. Each goes through here so that
// the answer can be given without a person in front of the screen (tests install an answerer).
#pragma once

#include <QString>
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
bool RunPrintDialog(QWidget* parent, QPrinter& printer);
// The JPEG quality (1 to 100) to save with, starting at `quality`; false when cancelled.
bool RunQualityDialog(QWidget* parent, int& quality);

struct DialogAnswerers {
    std::function<FileDialogResult(const QString& filters, const QString& start)> open;
    std::function<FileDialogResult(const QString& filters, int initialFilter, const QString& start)> save;
    std::function<bool(QPrinter& printer)> print;
    std::function<bool(int& quality)> quality;
};
void SetDialogAnswerers(DialogAnswerers answerers);

}  // namespace pf
