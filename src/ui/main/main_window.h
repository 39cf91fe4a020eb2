// The main window: the frame with its menu, toolbar, shortcuts and status bar, hosting the work
// area. Its commands act on the document: open, save, undo, redo, restore, zoom, crop, copy,
// paste, print, mail. What other windows must do in answer it announces with its signals.
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <functional>

class QButtonGroup;
class QProgressBar;

namespace pf {

class Document;
class Jobs;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Commands that read or change the picture go through `jobs`: they wait while a job runs.
    MainWindow(Document* document, Jobs* jobs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Menu.
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* ImageSize1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo1 = nullptr;
    QAction* Renew = nullptr;
    QAction* Caricature1 = nullptr;        // the one-click caricature
    QAction* ZoomFit1 = nullptr;           // fit to window (Ctrl+0)
    QAction* ZoomActual1 = nullptr;        // actual size (Ctrl+1)
    QAction* ShowTools1 = nullptr;         // brings back the tools panel (Ctrl+T)
    QMenu* Help1 = nullptr;
    QAction* Online1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* About1 = nullptr;

    // Toolbar.
    QToolBar* ToolBar1 = nullptr;
    QWidget* Panel3 = nullptr;
    QToolButton* SpeedButton3 = nullptr;   // open
    QToolButton* SpeedButton4 = nullptr;   // save
    QToolButton* SpeedButton5 = nullptr;   // undo
    QToolButton* SpeedButton10 = nullptr;  // redo
    QToolButton* SpeedButton6 = nullptr;   // restore
    QToolButton* SpeedButton8 = nullptr;   // zoom out
    QToolButton* SpeedButton9 = nullptr;   // zoom in
    QToolButton* ButtonFit = nullptr;      // fit to window
    QToolButton* ButtonActual = nullptr;   // actual size
    QToolButton* SpeedButton2 = nullptr;   // select the crop area
    QToolButton* SpeedButton11 = nullptr;  // crop
    QToolButton* SpeedButton16 = nullptr;  // print
    QToolButton* SpeedButton1 = nullptr;   // e-mail
    QToolButton* SpeedButton7 = nullptr;   // online
    QButtonGroup* toolbarGroup = nullptr;
    QLabel* Label1 = nullptr;              // zoom read-out
    QMdiArea* mdiArea = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The status bar while a long job runs: its name, its progress (a moving bar when the job
    // tells none) and, for an open, a button that stops it (Esc does too).
    QLabel* BusyLabel = nullptr;
    QProgressBar* BusyBar = nullptr;
    QToolButton* BusyCancel = nullptr;
    QAction* CancelJob = nullptr;          // Esc
    void JobStarted(const QString& name, bool cancellable);   // Esc stops it from the start
    void ShowBusy(const QString& name, bool cancellable);
    void ShowProgress(int done, int total);
    void HideBusy();

    // Keyboard shortcuts, bound to the handlers whatever the controls' state.
    std::array<QAction*, 18> Actions{};    // Action1..Action17 at their numbers
    QAction* action(int n) const { return Actions[size_t(n)]; }

    // History.
    void Undo1Click();
    void Redo1Click();
    void RenewClick();
    void SetUndoEnabled(bool on);          // undo button and menu item together
    void SetRedoEnabled(bool on);          // redo button and menu item together
    void SetCopyAvailable(bool on);        // the copy shortcut
    void SetCropAvailable(bool on);        // the crop button

    // Commands.
    void Open1Click();
    // Runs the open dialog and opens the chosen file (nothing when cancelled).
    void OpenPictureFile();
    // Opens the file, as a job that Esc cancels: its picture replaces the document's, becomes
    // Restore's target, and the history starts again. A file that can't be read is reported and
    // changes nothing, as does a cancelled open.
    void LoadIntoPicture(const QString& fileName);
    // The file the picture was opened from or saved to: the title shows its name.
    void SetFileName(const QString& fileName);
    // The folder last opened from or saved to (the user's settings).
    static QString RememberedFolder();
    // Opens a file as the open command does, without the dialog (command line, drops).
    void OpenFile(const QString& fileName);
    void Save1Click();
    // Runs the save dialog and saves the picture (as a job for a large picture); then(saved)
    // once it is over: false when cancelled or when the save failed (the user has been told why).
    void SaveAs(std::function<void(bool saved)> then = {});
    // When the picture has unsaved changes, asks whether to save them; then(true) to go on (saved,
    // or not wanted), then(false) to stay as things are (cancelled, or the save did not happen).
    // then runs at once, or when the save asked for is over.
    void MaybeSaveChanges(const std::function<void(bool go)>& then);
    static const char* const OpenFilter;
    void Exit1Click();
    void ImageSize1Click();
    void Online1Click();
    void Help2Click();
    void About1Click();
    void SpeedButton8Click();              // zoom out
    void SpeedButton9Click();              // zoom in
    // One zoom step by the factor (0.8 out, 1.25 in), kept within 1 % to 6400 %.
    void zoomStep(double factor);
    void ZoomFitClick();                   // the whole picture in the window
    void ZoomActualClick();                // 100 %
    // The zoom read-out follows the document's zoom.
    void ShowZoom(double zoomPercent);
    void SpeedButton2Click();              // select mode on/off
    void SpeedButton11Click();             // crop
    void Action6Execute();                 // copy
    void Action9Execute();                 // paste
    void SpeedButton16Click();             // print
    void SpeedButton1Click();              // e-mail
    // The one-click caricature on every face found, as one history step; no face: a message.
    void Caricature(int strength);
    void Caricature1Click();               // asks the tools panel for its strength
    void ShowTools1Click();                // the tools panel shown again

    // Start-up and shut-down steps.
    void startUp();
    void firstShow();
    void shutDown();

    static const char* HomePage;
    static const char* FaqPage;
    static const char* const DownloadPage;
    // Where the e-mail command writes mywork.jpg (without the extension).
    static QString MailAttachmentBase();

signals:
    void selectModeChanged(bool on);       // select mode switched on or off
    void selectionDropped();               // the selection band is gone
    void signCursorWanted();               // the chosen tool's pointer shape again
    void firstPageWanted();                // the tools panel back to its first page
    void aboutRequested();
    void sizeDialogRequested();
    void caricatureWanted();
    void fitWanted();                      // the work area fits the picture to itself
    void pictureOpened();                  // a file's picture replaced the document's
    void toolsPanelWanted();               // the tools panel shown and raised

protected:
    void showEvent(QShowEvent* e) override;
    // Closing the window ends the program, after the question about unsaved changes.
    void closeEvent(QCloseEvent* e) override;
    // A picture file dropped on the window (or the work area in it) is opened.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Crop, copy and paste themselves, once no job runs.
    void Crop();
    void Copy();
    void Paste();
    // Print and mail themselves, once no job runs.
    void Print();
    void Mail();
    // Opens a web page with the desktop's browser; `what` names it in the message if that fails.
    void OpenWebPage(const QString& what, const QString& url);

    Document* doc_;
    Jobs* jobs_;
    bool closeWaits_ = false;   // a close waits for the job under way
    bool shown_ = false;
    bool closed_ = false;
    int lastSaveFilter_ = 1;
};

}  // namespace pf
