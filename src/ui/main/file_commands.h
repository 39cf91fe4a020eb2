// Opening and saving pictures: the open and save commands, files dropped on the main window or
// named on the command line, and the question about unsaved changes (before an open, and before
// the main window closes).
#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace pf {

class Document;
class Jobs;
class MainWindow;

class FileCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's open and save commands, its drops and its close check. Commands that
    // read or change the picture go through `jobs`: they wait while a job runs.
    FileCommands(Document* document, Jobs* jobs, MainWindow* window);

    // The open command: the question about unsaved changes, the open dialog, the file opened.
    void open();
    // Opens a file as the open command does, without the dialog (command line, drops).
    void openFile(const QString& fileName);
    // The save command: the save dialog, the picture saved.
    void save();
    // Runs the save dialog and saves the picture (as a job for a large picture); then(saved)
    // once it is over: false when cancelled or when the save failed (the user has been told why).
    void saveAs(std::function<void(bool saved)> then = {});
    // When the picture has unsaved changes, asks whether to save them; then(true) to go on (saved,
    // or not wanted), then(false) to stay as things are (cancelled, or the save did not happen).
    // then runs at once, or when the save asked for is over.
    void maybeSaveChanges(const std::function<void(bool go)>& then);

    // The folder last opened from or saved to (the user's settings).
    static QString RememberedFolder();
    static const char* const OpenFilter;

signals:
    void pictureOpened();   // a file's picture replaced the document's

private:
    // Runs the open dialog and opens the chosen file (nothing when cancelled).
    void openChosenFile();
    // Opens the file, as a job that Esc cancels: its picture replaces the document's, becomes
    // Restore's target, and the history starts again. A file that can't be read is reported and
    // changes nothing, as does a cancelled open.
    void load(const QString& fileName);
    // The file the picture was opened from or saved to: the title shows its name, and its folder
    // is remembered.
    void setFileName(const QString& fileName);

    Document* doc_;
    Jobs* jobs_;
    MainWindow* window_;
    int lastSaveFilter_ = 1;
};

}  // namespace pf
