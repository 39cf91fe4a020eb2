// Select mode, crop, copy and paste: the commands on the document's selection and the clipboard.
#pragma once

#include <QObject>

namespace pf {

class Document;
class Jobs;
class MainWindow;

class SelectionCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's select, crop, copy and paste commands; crop, copy and paste wait while
    // `jobs` runs a job.
    SelectionCommands(Document* document, Jobs* jobs, MainWindow* window);

    void toggleSelectMode();
    // Crop: the picture becomes the selected part (clipped to the picture; a part with nothing
    // in it crops nothing); select mode ends and the history starts again.
    void crop();
    // Copy: the selected part to the clipboard, while copy is offered.
    void copy();
    // Paste: the clipboard's picture replaces the document's as a new picture; nothing changes
    // when the clipboard holds none (the status bar says so).
    void paste();

signals:
    // A picture was cropped from the selection or pasted: select mode is over.
    void pictureTaken();

private:
    void cropNow();
    void copyNow();
    void pasteNow();

    Document* doc_;
    Jobs* jobs_;
    MainWindow* window_;
};

}  // namespace pf
