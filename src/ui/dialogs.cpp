/*
 * Wraps the standard file, folder, JPEG-quality and print dialogs behind one set of functions that
 * first look for an answerer installed with SetDialogAnswerers and call it instead when present.
 * Answerers are kept in one file-level value, so installing them affects every later call until it
 * is replaced. Filter choices travel as 1-based positions in the ";;"-separated filter list,
 * converted back from the dialog's chosen text by FilterIndex.
 */
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace pf {

namespace {
DialogAnswerers g_answerers;

// Turns the chosen filter text back into its 1-based position, e.g. "A (*.a);;B (*.b)" with "B
// (*.b)" gives 2; text not in the list gives 1.
int FilterIndex(const QString& filters, const QString& chosen)
{
    const QStringList list = filters.split(";;");
    const int i = int(list.indexOf(chosen));
    return i < 0 ? 1 : i + 1;
}
}  // namespace

void SetDialogAnswerers(DialogAnswerers answerers) { g_answerers = std::move(answerers); }

FileDialogResult RunOpenDialog(QWidget* parent, const QString& filters, const QString& start)
{
    if (g_answerers.open)
        return g_answerers.open(filters, start);
    // Preselects the first filter; an empty filter string gives an empty selection.
    QString selected = filters.split(";;").value(0);
    const QString name = QFileDialog::getOpenFileName(parent, QString(), start, filters, &selected);
    return {!name.isEmpty(), name, FilterIndex(filters, selected)};
}

FileDialogResult RunSaveDialog(QWidget* parent, const QString& filters, int initialFilter, const QString& start)
{
    if (g_answerers.save)
        return g_answerers.save(filters, initialFilter, start);
    // initialFilter is 1-based, so subtract one; a position outside the list gives an empty
    // selection, as QStringList::value does.
    QString selected = filters.split(";;").value(initialFilter - 1);
    // The program adds the extension of the chosen type itself, so the dialog must not.
    const QString name = QFileDialog::getSaveFileName(parent, QString(), start, filters, &selected,
                                                      QFileDialog::DontConfirmOverwrite);
    return {!name.isEmpty(), name, FilterIndex(filters, selected)};
}

QStringList RunOpenFilesDialog(QWidget* parent, const QString& filters, const QString& start)
{
    if (g_answerers.openFiles)
        return g_answerers.openFiles(filters, start);
    return QFileDialog::getOpenFileNames(parent, QString(), start, filters);
}

QString RunFolderDialog(QWidget* parent, const QString& start)
{
    if (g_answerers.folder)
        return g_answerers.folder(start);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

bool RunQualityDialog(QWidget* parent, int& quality)
{
    if (g_answerers.quality)
        return g_answerers.quality(quality);
    if (g_answerers.save)
        return true;   // an answered save dialog takes the quality offered
    bool ok = false;
    // The spin box is held to 1–100 and steps by 5; quality is changed only when the person
    // accepts.
    const int q = QInputDialog::getInt(parent, QStringLiteral("JPEG"), QCoreApplication::translate("pf::Dialogs", "JPEG quality (1 to 100):"), quality,
                                       1, 100, 5, &ok);
    if (ok)
        quality = q;
    return ok;
}

bool RunPrintDialog(QWidget* parent, QPrinter& printer)
{
    if (g_answerers.print)
        return g_answerers.print(printer);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace pf
