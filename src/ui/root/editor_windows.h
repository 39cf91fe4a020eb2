// The composition root: makes the document, the tool settings, the program's five windows and the
// main window's command classes, gives each what it needs and wires their signals together; it
// starts the document's history at start-up and lets it go when the main window closes. Nothing
// else knows more than one window.
#pragma once

#include <QApplication>
#include <memory>

namespace pf {

class Document;
class Jobs;
class Recovery;
class ToolSettings;
class MainWindow;
class FileCommands;
class ViewCommands;
class EditCommands;
class SelectionCommands;
class PrintMailCommands;
class JobStatus;
class WorkArea;
class ToolsPanel;
class AboutBox;
class PictureSizeDialog;
class StepsCommands;
class BatchDialog;
class FaceDialog;
struct ProgressDisplay;

// The application object. An exception escaping any handler is shown in a message box with its
// message, and the program goes on with the state it had (handlers commit their result last).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The editor as made at start-up.
struct Editor {
    Document* document = nullptr;
    ToolSettings* tools = nullptr;
    Jobs* jobs = nullptr;             // long work away from the windows; commands wait for it
    MainWindow* mainWindow = nullptr;       // the main window: frame, menus, toolbar, shortcuts
    // The main window's commands, by concern (owned by the main window).
    FileCommands* fileCommands = nullptr;           // open, save, drops, the unsaved-changes question
    ViewCommands* viewCommands = nullptr;            // zoom, fit
    EditCommands* editCommands = nullptr;           // undo, redo, restore, caricature
    SelectionCommands* selectionCommands = nullptr;   // select mode, crop, copy, paste
    PrintMailCommands* printMailCommands = nullptr;  // print, mail, web pages
    StepsCommands* stepsCommands = nullptr;          // save steps
    JobStatus* jobStatus = nullptr;          // the long work on the status bar
    WorkArea* workArea = nullptr;  // the picture window
    ToolsPanel* toolsPanel = nullptr;          // the tools panel
    AboutBox* aboutBox = nullptr;
    PictureSizeDialog* sizeDialog = nullptr;
    BatchDialog* batchDialog = nullptr;   // apply steps to pictures
    FaceDialog* faceDialog = nullptr;     // the face sliders
    Recovery* recovery = nullptr;     // keeps unsaved work on disk
    std::unique_ptr<ProgressDisplay> progress;
};

// Start-up: the document with the built-in picture, then the five windows in order (main window,
// work area, tools panel, about box, size dialog); shows the main window, then starts the
// document's history from the built-in picture, which becomes Restore's target. Returns the
// editor, which lives until DestroyForms.
Editor& CreateForms();
// At start, once the windows are up: offers the work an editor left behind when it ended without
// a clean exit (recover or discard).
void OfferLeftWork();
// Shut-down: destroys the windows and the document; the unsaved work kept on disk goes too. The
// document's history is let go as soon as the main window closes.
void DestroyForms();

// The windows' sizes and places and the tools panel's page, as the user left them (kept in the
// user's settings); on the first start, the usual sizes where they fit the screen.
void RestoreLayout(Editor& editor);
void SaveLayout(const Editor& editor);

}  // namespace pf
