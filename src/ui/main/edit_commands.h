// The commands that change the picture from the main window: undo, redo, restore (back to the
// picture as opened) and the one-click caricature.
#pragma once

#include <QObject>

namespace pf {

class Document;
class Jobs;
class MainWindow;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's undo, redo and restore commands; they wait while `jobs` runs a job.
    EditCommands(Document* document, Jobs* jobs, MainWindow* window);

    void undo();
    void redo();
    void restore();
    // The one-click caricature on every face found, as one history step; no face: a message.
    void caricature(int strength);

private:
    Document* doc_;
    Jobs* jobs_;
    MainWindow* window_;
};

}  // namespace pf
