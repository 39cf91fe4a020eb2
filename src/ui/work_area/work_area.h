// The work area: the picture window. Turns pointer actions on the picture into tool actions
// (the tool and its protocol come from the table of tools), pans the view, asks for zoom steps
// with the wheel, and shows the brush outline and the selection band over the picture.
#pragma once

#include "platform/pointer_confine.h"
#include "tools/tool_table.h"
#include "ui/work_area/picture_view.h"

#include <QMdiSubWindow>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <climits>
#include <optional>
#include <vector>

class QScrollArea;
class QScrollBar;

namespace pf {

class Document;
class Jobs;
class ToolSettings;
class Overlay;

// Shows a tool's progress: stepped while the tool works, finish() at its end.
struct ProgressDisplay : WarpProgress {
    virtual void finish() = 0;   // to the maximum and straight back to 0
};

// One pixel of the marching-ants band and whether it is painted white.
struct AntsPixel {
    QPoint p;
    bool white;
    bool operator==(const AntsPixel&) const = default;
};
// The band's walk from the anchor (Left, Top) round the four legs, starting from `phase`.
std::vector<AntsPixel> AntsWalk(const QRect& band, unsigned char phase);
// The normalised rectangle of two corners.
QRect OrderRect(QPoint a, QPoint b);

class WorkArea : public QMdiSubWindow {
    Q_OBJECT
public:
    // The tools are applied through `jobs`: they wait while a job runs, and large ones run as jobs.
    WorkArea(Document* document, ToolSettings* tools, ProgressDisplay* progress, Jobs* jobs,
               QWidget* parent = nullptr);
    ~WorkArea() override;

    // Where the pointer is and what its buttons did, in pictureView's control coordinates (down)
    // and picture pixels (click).
    struct PointerState {
        bool mouseInside = false;  // the pointer is over pictureView
        bool buttonHeld = false;   // a mouse button is held on the picture
        int downX = 0, downY = 0;  // button-down point, control coordinates
        int clickX = 0, clickY = 0;  // button-down point, picture pixels
    } pointer;

    PictureView* pictureView = nullptr;
    QScrollArea* scroll = nullptr;
    QScrollBar* HorzScrollBar() const;
    QScrollBar* VertScrollBar() const;
    QTimer repeatTimer;                      // held-warp repeat, 1000 ms
    QTimer antsTimer;                      // marching ants, 100 ms

    // Selection band in form (viewport) coordinates: (Left, Top) anchor, (Right, Bottom) the
    // corner following the pointer; all zero = no band.
    struct Band { int Left = 0, Top = 0, Right = 0, Bottom = 0; } band;
    QRect brushRect{-200, -200, 0, 0};  // stored as (left, top, right, bottom) via coords
    unsigned char antsPhase = 128;
    bool brushShown = false;

    // Pointer handling (control coordinates of pictureView).
    void pictureMouseDown(Qt::MouseButton button, Qt::MouseButtons shift, int X, int Y);
    void pictureMouseMove(Qt::MouseButtons shift, int X, int Y);
    void pictureMouseUp(Qt::MouseButton button, Qt::MouseButtons shift, int X, int Y);
    void pictureClick();
    void repeatWarp();
    void crawlAnts();
    void wheelTurned(int delta);
    void wheelOverPicture(int delta);   // a wheel turn while the pointer is over pictureView
    void UserScrolled();                // the user worked a scroll bar

    // Applies the chosen tool at picture point `at` (a drag: from `at` to `to`) with its
    // parameters at the current zoom, showing its progress: at once, or (a job running) once
    // the jobs and commands before it are done.
    void ApplyTool(QPoint at, QPoint to = QPoint());
    // The radius of the brush outline in screen pixels: the chosen tool's radius (or thickness)
    // slider; 0 for the tools that have none.
    int cursorRadius() const;

    // Overlays.
    void drawBand();
    void eraseBand();
    void dropBand();
    void drawBrush();
    void eraseBrush();
    void showToolCursor();
    void ConfineCursorToImage();
    void FreeCursorClip();
    bool selectionBandShown() const;
    PointerConfinement confinement;

    // The zoom at which the whole picture fits the view (within 1 % to 6400 %); onlyIfLarger: only
    // when the picture at the current zoom doesn't fit.
    void FitToWindow(bool onlyIfLarger);
    // A new picture (opened, recovered, the built-in one at start) is shown whole: at 100 % when it
    // fits the view there, else fitted to the view.
    void ShowNewPicture();
    // The picture window fills the main window's work space (the area it lives in) and follows it
    // when that is resized, as long as the user doesn't move or size it otherwise.
    void FillWorkSpace();
    bool fillsWorkSpace() const { return fills_; }
    // The zoom changed: the picture is shown at the new scale around the zoom's anchor.
    void FollowZoom(double zoomPercent);
    // A drag tool's stroke while the button is held: its line and its result so far, shown only.
    void PreviewStroke(int X, int Y);
    void EndPreview();

    // Select mode switched on or off.
    void SelectModeChanged(bool on);
    // The tool chosen in the tools panel: the pointer's hint and shape follow it.
    void ToolChosen(ToolId id);

    void startUp();
    void firstShow();

signals:
    void zoomStepRequested(double factor);   // the wheel over the picture or the window
    void copyAvailable(bool on);             // a selection to copy exists (or not)
    void cropAvailable(bool on);             // ... and can be cropped to

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Overlay;
    Document* doc_;
    ToolSettings* tools_;
    ProgressDisplay* progress_;
    Jobs* jobs_;
    double shownZoom_ = 100.0;
    std::optional<QPoint> zoomAnchor_;   // viewport point kept in place by the next zoom step
    // The drag tool's stroke being dragged: its end (viewport coordinates) and what it would
    // make now (picture pixels of previewBox_).
    bool strokeShown_ = false;
    QPoint strokeEnd_;
    QPoint previewTo_{INT_MIN, INT_MIN};
    QImage preview_;
    QRect previewBox_;
    Overlay* overlay_ = nullptr;
    bool shown_ = false;
    bool fills_ = false;     // sized to the work space, following it
    bool filling_ = false;   // being sized to it now
    void noteOwnGeometry();
};

}  // namespace pf
