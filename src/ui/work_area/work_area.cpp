#include "ui/work_area/work_area.h"

#include "editor/document.h"
#include "picture/picture.h"
#include "platform/line_dda.h"
#include "tools/tool_settings.h"
#include "warps/warps.h"
#include "ui/glyphs.h"
#include "ui/jobs.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <climits>
#include <cmath>
#include <cstring>

namespace pf {

// Paints the band and the brush outline over the picture; never part of the picture and
// transparent to the mouse.
class Overlay : public QWidget {
public:
    explicit Overlay(WorkArea* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    bool bandShown = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (bandShown) {
            const auto& r = owner_->band;
            for (const AntsPixel& px : AntsWalk(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)), owner_->antsPhase)) {
                p.setPen(px.white ? Qt::white : Qt::black);
                p.drawPoint(px.p);
            }
        }
        if (owner_->strokeShown_) {
            p.setPen(QPen(QColor(255, 255, 255, 200), 3));
            const QPoint a = QPoint(owner_->pointer.downX, owner_->pointer.downY) + owner_->pictureView->pos();
            p.drawLine(a, owner_->strokeEnd_);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawLine(a, owner_->strokeEnd_);
        }
        if (owner_->brushShown) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(owner_->brushRect);
        }
    }

private:
    WorkArea* owner_;
};

QRect OrderRect(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

std::vector<AntsPixel> AntsWalk(const QRect& band, unsigned char phase)
{
    // band holds the anchor as topLeft and the moving corner as bottomRight, unnormalised.
    const int L = band.left(), T = band.top(), R = band.right(), B = band.bottom();
    std::vector<AntsPixel> out;
    if (L == R && T == B)
        return out;
    unsigned char mask = phase;
    auto proc = [&](int x, int y) {
        mask = static_cast<unsigned char>(mask << 1);
        if (mask == 0)
            mask = 1;
        out.push_back({QPoint(x, y), (mask & 0xE0) != 0});
    };
    LineDDA(L, T, R, T, proc);
    LineDDA(R, T, R, B, proc);
    LineDDA(R, B, L, B, proc);
    LineDDA(L, B, L, T, proc);
    return out;
}

WorkArea::WorkArea(Document* document, ToolSettings* tools, ProgressDisplay* progress, Jobs* jobs, QWidget* parent)
    : QMdiSubWindow(parent), doc_(document), tools_(tools), progress_(progress), jobs_(jobs)
{
    setObjectName("Work_area");
    setWindowTitle(tr("Make funny photo"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    scroll = new QScrollArea;
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setFrameShape(QFrame::NoFrame);
    pictureView = new PictureView(doc_);
    pictureView->setObjectName("Image1");
    pictureView->resize(DisplaySize(doc_->picture().size(), doc_->zoomPercent()));
    pictureView->setHintText(tr("Click or Keep Down"));
    scroll->setWidget(pictureView);
    setWidget(scroll);
    overlay_ = new Overlay(this, scroll->viewport());
    overlay_->setGeometry(scroll->viewport()->rect());
    overlay_->raise();
    scroll->viewport()->installEventFilter(this);
    resize(615, 506);
    setWindowIcon(AppIcon());

    connect(pictureView, &PictureView::mouseDown, this, [this](Qt::MouseButton b, Qt::MouseButtons s, int x, int y) {
        Guard([&] { pictureMouseDown(b, s, x, y); });
    });
    connect(pictureView, &PictureView::mouseMove, this, [this](Qt::MouseButtons s, int x, int y) {
        if (confinement.active()) {
            // Keep the pointer, and the band's corner, on the picture while selecting.
            QPoint g = confinement.keepInside(pictureView->mapToGlobal(QPoint(x, y)));
            QPoint c = pictureView->mapFromGlobal(g);
            x = c.x();
            y = c.y();
        }
        Guard([&] { pictureMouseMove(s, x, y); });
    });
    connect(pictureView, &PictureView::mouseUp, this, [this](Qt::MouseButton b, Qt::MouseButtons s, int x, int y, bool inside) {
        // The click comes before the button-up, and only for a release over the picture.
        if (b == Qt::LeftButton && inside)
            Guard([&] { pictureClick(); });
        Guard([&] { pictureMouseUp(b, s, x, y); });
    });
    connect(pictureView, &PictureView::entered, this, [this] { pointer.mouseInside = true; });
    connect(pictureView, &PictureView::left, this, [this] {
        pointer.mouseInside = false;
        eraseBrush();   // the circle belongs to the pointer over the picture
    });
    // The picture shown follows the document: written parts are repainted, a new picture or
    // zoom resizes the control to the picture's display size (the brush circle, drawn for the
    // old picture or scale, goes).
    connect(doc_, &Document::pictureChanged, pictureView, &PictureView::repaintPicture);
    connect(doc_, &Document::pictureReplaced, this, [this] {
        eraseBrush();
        pictureView->resize(DisplaySize(doc_->picture().size(), doc_->zoomPercent()));
        pictureView->update();
    });
    connect(doc_, &Document::zoomChanged, this, &WorkArea::FollowZoom);
    // The selection's band goes when the selection is cleared (a zoom step, crop, paste).
    connect(&doc_->selection, &Selection::cleared, this, [this] {
        dropBand();
        pictureView->update();
    });
    // Undoing a crop brings its band back, over the picture as it is shown now (the bounds
    // the band gives are its inverse, see pictureMouseMove).
    connect(&doc_->selection, &Selection::broughtBack, this, [this] {
        const Selection& s = doc_->selection;
        const double z = doc_->zoomPercent() / 100;
        const int H = HorzScrollBar()->value(), V = VertScrollBar()->value();
        eraseBand();
        band = {int(std::lround((s.left() - 1) * z)) - H, int(std::lround((s.top() - 1) * z)) - V,
                int(std::lround((s.right() + 1) * z)) - H, int(std::lround((s.bottom() + 1) * z)) - V};
        drawBand();
        const bool dragged = band.Right != band.Left || band.Bottom != band.Top;
        emit copyAvailable(dragged);
        emit cropAvailable(dragged);
    });
    connect(tools_, &ToolSettings::toolChosen, this, &WorkArea::ToolChosen);
    // The held button repeats the warp; a repeat falling while a job runs is left out, so that
    // repeats never pile up behind a long warp.
    connect(&repeatTimer, &QTimer::timeout, this, [this] {
        if (!jobs_->busy())
            Guard([this] { repeatWarp(); });
    });
    connect(&antsTimer, &QTimer::timeout, this, &WorkArea::crawlAnts);
    // Only actions of the user reach here; scrolling set by the program does not.
    connect(HorzScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { UserScrolled(); });
    connect(VertScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { UserScrolled(); });
    repeatTimer.setInterval(1000);
    startUp();
}

WorkArea::~WorkArea()
{
    qApp->removeEventFilter(this);
}

QScrollBar* WorkArea::HorzScrollBar() const { return scroll->horizontalScrollBar(); }
QScrollBar* WorkArea::VertScrollBar() const { return scroll->verticalScrollBar(); }

void WorkArea::startUp()
{
    band = {};
    antsPhase = 128;
    antsTimer.setInterval(100);
    antsTimer.start();
}

void WorkArea::firstShow()
{
    brushRect = QRect(QPoint(-200, -200), QPoint(-200, -200));
    qApp->installEventFilter(this);   // the wheel over the picture zooms, whoever has the focus
}

void WorkArea::showEvent(QShowEvent* e)
{
    QMdiSubWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        firstShow();
    }
}

void WorkArea::closeEvent(QCloseEvent* e)
{
    // Closing the picture window only minimises it: the picture is never thrown away.
    e->ignore();
    showMinimized();
}

bool WorkArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll->viewport() && event->type() == QEvent::Resize) {
        overlay_->setGeometry(scroll->viewport()->rect());
        overlay_->raise();
        return false;
    }
    if (fills_ && watched == parentWidget() && event->type() == QEvent::Resize) {
        FillWorkSpace();
        return false;
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (pointer.mouseInside) {
            // The picture point under the pointer stays under it.
            zoomAnchor_ = scroll->viewport()->mapFromGlobal(wheel->globalPosition()).toPoint();
            wheelOverPicture(delta);
            zoomAnchor_.reset();
            return true;
        }
        auto* w = static_cast<QWidget*>(watched);
        if (w == this || isAncestorOf(w)) {
            wheelTurned(delta);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void WorkArea::FollowZoom(double zoomPercent)
{
    eraseBrush();
    // The picture point at the anchor (the pointer for the wheel, else the middle of the view)
    // stays where it is on the screen.
    const QPoint anchor = zoomAnchor_.value_or(scroll->viewport()->rect().center());
    const QPointF offset(anchor.x() - pictureView->x(), anchor.y() - pictureView->y());   // on the shown picture
    const double ratio = zoomPercent / shownZoom_;
    shownZoom_ = zoomPercent;
    pictureView->resize(DisplaySize(doc_->picture().size(), zoomPercent));
    pictureView->update();
    HorzScrollBar()->setValue(int(std::lround(offset.x() * ratio - anchor.x())));
    VertScrollBar()->setValue(int(std::lround(offset.y() * ratio - anchor.y())));
}

void WorkArea::FitToWindow(bool onlyIfLarger)
{
    const QSize view = scroll->maximumViewportSize();
    const QSize picture = doc_->picture().size();
    if (picture.isEmpty() || view.isEmpty())
        return;
    if (onlyIfLarger && DisplaySize(picture, doc_->zoomPercent()).width() <= view.width()
        && DisplaySize(picture, doc_->zoomPercent()).height() <= view.height())
        return;
    // The largest zoom (to a tenth of a percent) at which the whole picture fits.
    double z = std::floor(std::min(100.0 * view.width() / picture.width(), 100.0 * view.height() / picture.height()) * 10) / 10;
    z = std::clamp(z, 1.0, 6400.0);
    while (z > 1.0 && (DisplaySize(picture, z).width() > view.width() || DisplaySize(picture, z).height() > view.height()))
        z -= 0.1;
    zoomAnchor_ = QPoint(0, 0);
    doc_->setZoomPercent(z);
    zoomAnchor_.reset();
}

void WorkArea::ShowNewPicture()
{
    const QSize view = scroll->maximumViewportSize();
    const QSize actual = DisplaySize(doc_->picture().size(), 100.0);
    if (actual.width() <= view.width() && actual.height() <= view.height()) {
        if (doc_->zoomPercent() == 100.0)
            return;
        zoomAnchor_ = QPoint(0, 0);
        doc_->setZoomPercent(100.0);
        zoomAnchor_.reset();
        return;
    }
    FitToWindow(false);
}

void WorkArea::FillWorkSpace()
{
    QWidget* space = parentWidget();
    if (!space)
        return;
    if (!fills_)
        space->installEventFilter(this);
    fills_ = true;
    if (isMaximized() || isMinimized())
        return;
    filling_ = true;
    setGeometry(space->rect());
    filling_ = false;
}

void WorkArea::noteOwnGeometry()
{
    // Moved or sized by the user (or the window system) to anything but the whole work space:
    // the window keeps that place from now on.
    if (fills_ && !filling_ && parentWidget() && geometry() != parentWidget()->rect() && !isMaximized() && !isMinimized())
        fills_ = false;
}

void WorkArea::moveEvent(QMoveEvent* e)
{
    QMdiSubWindow::moveEvent(e);
    noteOwnGeometry();
}

void WorkArea::resizeEvent(QResizeEvent* e)
{
    QMdiSubWindow::resizeEvent(e);
    noteOwnGeometry();
}

void WorkArea::wheelOverPicture(int delta)
{
    if (delta != 0)
        emit zoomStepRequested(delta > 0 ? 0.8 : 1.25);
}

void WorkArea::wheelTurned(int delta)
{
    if (delta != 0)
        emit zoomStepRequested(delta > 0 ? 0.8 : 1.25);
}

void WorkArea::UserScrolled()
{
    dropBand();
    emit cropAvailable(false);
    emit copyAvailable(false);
}

void WorkArea::pictureMouseDown(Qt::MouseButton, Qt::MouseButtons shift, int X, int Y)
{
    emit copyAvailable(false);
    if ((shift & Qt::LeftButton) && doc_->selection.isOn()) {
        emit cropAvailable(false);
        X += pictureView->x();
        Y += pictureView->y();
        eraseBand();
        band = {X, Y, X, Y};
        ConfineCursorToImage();
        return;
    }
    if (shift & Qt::RightButton) {
        eraseBand();
        band = {};
        emit cropAvailable(false);
    }
    pointer.clickX = ToPicture(X, doc_->zoomPercent());
    pointer.clickY = ToPicture(Y, doc_->zoomPercent());
    if ((shift & Qt::LeftButton) && tools_->currentRow().pointer != PointerProtocol::Drag)
        repeatTimer.start();
    pointer.buttonHeld = true;
    pointer.downX = X;
    pointer.downY = Y;
}

static void Pan(WorkArea* w, int X, int Y)
{
    w->HorzScrollBar()->setValue(w->HorzScrollBar()->value() + (w->pointer.downX - X));
    w->VertScrollBar()->setValue(w->VertScrollBar()->value() + (w->pointer.downY - Y));
}

void WorkArea::pictureMouseMove(Qt::MouseButtons shift, int X, int Y)
{
    if (doc_->selection.isOn()) {
        if (shift & Qt::LeftButton) {
            const int x = X + pictureView->x(), y = Y + pictureView->y();
            eraseBand();
            band.Right = x;
            band.Bottom = y;
            drawBand();
            const int H = HorzScrollBar()->value(), V = VertScrollBar()->value();
            const double z = doc_->zoomPercent();
            doc_->selection.setBounds(ToPicture(std::min(band.Left, band.Right) + H, z) + 1,
                                      ToPicture(std::min(band.Top, band.Bottom) + V, z) + 1,
                                      ToPicture(std::max(band.Left, band.Right) + H, z) - 1,
                                      ToPicture(std::max(band.Top, band.Bottom) + V, z) - 1);
            // Crop and copy are offered while the band is more than one point; a band dragged
            // back onto its anchor takes them away again.
            const bool dragged = band.Right != band.Left || band.Bottom != band.Top;
            emit copyAvailable(dragged);
            emit cropAvailable(dragged);
        }
        if ((shift & Qt::RightButton) && pointer.buttonHeld) {
            eraseBand();
            Pan(this, X, Y);
        }
        return;
    }
    eraseBrush();
    if ((shift & Qt::RightButton) && pointer.buttonHeld)
        Pan(this, X, Y);
    const PointerProtocol protocol = tools_->currentRow().pointer;
    if (protocol != PointerProtocol::Command && X >= 3 && X <= pictureView->width() - 3 && Y >= 3
        && Y <= pictureView->height() - 3) {
        const int r = cursorRadius();
        const int x = X + pictureView->x(), y = Y + pictureView->y();
        brushRect = QRect(QPoint(x - r, y - r), QPoint(x + r, y + r));
        drawBrush();
    }
    if (protocol == PointerProtocol::Drag && (shift & Qt::LeftButton) && pointer.buttonHeld)
        PreviewStroke(X, Y);
    if (protocol == PointerProtocol::Paint && (shift & Qt::LeftButton)) {
        const double z = doc_->zoomPercent();
        ApplyTool(QPoint(ToPicture(X, z), ToPicture(Y, z)));
    }
}

void WorkArea::pictureMouseUp(Qt::MouseButton button, Qt::MouseButtons, int X, int Y)
{
    repeatTimer.stop();
    pointer.buttonHeld = false;
    if (button == Qt::LeftButton && doc_->selection.isOn()) {
        FreeCursorClip();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // Every press of the button on the picture with a pointer tool is one history step.
    const PointerProtocol protocol = tools_->currentRow().pointer;
    if (protocol == PointerProtocol::Drag) {
        EndPreview();
        const double z = doc_->zoomPercent();
        ApplyTool(QPoint(pointer.clickX, pointer.clickY), QPoint(ToPicture(X, z), ToPicture(Y, z)));
    }
    // After the job the press started, if any: nothing the user asked for waits there.
    if (protocol != PointerProtocol::Command)
        jobs_->afterJobs([this] { doc_->backup(); });
    if (protocol == PointerProtocol::Paint)
        eraseBrush();
}

void WorkArea::PreviewStroke(int X, int Y)
{
    // The stroke so far, drawn as a line from the press point, and what the drag tool would make now,
    // computed on its square only and shown over the picture. The picture itself is untouched
    // until the release applies the stroke.
    strokeEnd_ = QPoint(X, Y) + pictureView->pos();
    strokeShown_ = true;
    const double z = doc_->zoomPercent();
    const QPoint to(ToPicture(X, z), ToPicture(Y, z));
    if (to == previewTo_ && !preview_.isNull())
        return;
    previewTo_ = to;
    const ToolCall call = tools_->call(QPoint(pointer.clickX, pointer.clickY), to, z);
    const ToolRow& row = tools_->currentRow();
    const QRect box = row.bounds(call, doc_->picture().size());
    const QRect old = previewBox_;
    if (box.isEmpty()) {
        preview_ = QImage();
        previewBox_ = QRect();
    } else {
        preview_ = doc_->picture().copy(box);
        row.preview(doc_->picture(), preview_, box.topLeft(), call);
        previewBox_ = box;
    }
    pictureView->setPreview(preview_, previewBox_.topLeft());
    pictureView->repaintPicture(old | previewBox_);
    overlay_->update();
}

void WorkArea::EndPreview()
{
    if (!strokeShown_ && preview_.isNull())
        return;
    strokeShown_ = false;
    const QRect old = previewBox_;
    preview_ = QImage();
    previewBox_ = QRect();
    previewTo_ = QPoint(INT_MIN, INT_MIN);
    pictureView->setPreview(QImage(), QPoint());
    pictureView->repaintPicture(old);
    overlay_->update();
}

void WorkArea::pictureClick()
{
    if (doc_->selection.isOn())
        return;
    repeatWarp();
}

void WorkArea::repeatWarp()
{
    if (tools_->currentRow().pointer == PointerProtocol::Click)
        ApplyTool(QPoint(pointer.clickX, pointer.clickY));
}

void WorkArea::crawlAnts()
{
    antsPhase = static_cast<unsigned char>(antsPhase >> 2);
    if (antsPhase == 0)
        antsPhase = 128;
    drawBand();
}

static QRegion BandStrip(const WorkArea::Band& r)
{
    QRect outer = OrderRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).adjusted(-1, -1, 1, 1);
    QRect inner = outer.adjusted(2, 2, -2, -2);
    QRegion strip(outer);
    if (inner.isValid())
        strip -= QRegion(inner);
    return strip;
}

void WorkArea::drawBand()
{
    const bool empty = band.Left == band.Right && band.Top == band.Bottom;
    overlay_->bandShown = !empty;
    if (!empty)
        overlay_->update(BandStrip(band));
}

void WorkArea::eraseBand()
{
    overlay_->bandShown = false;
    overlay_->update(BandStrip(band));
}

void WorkArea::dropBand()
{
    eraseBand();
    band = {};
}

bool WorkArea::selectionBandShown() const { return overlay_->bandShown; }

void WorkArea::drawBrush()
{
    brushShown = true;
    overlay_->update(brushRect.adjusted(-1, -1, 1, 1));
}

void WorkArea::eraseBrush()
{
    brushShown = false;
    overlay_->update(brushRect.adjusted(-1, -1, 1, 1));
}

void WorkArea::showToolCursor()
{
    // The stretches keep whatever pointer shape there was; every other tool shows the arrow.
    const ToolRow& row = tools_->currentRow();
    if (!(row.page == ToolPage::Distort && row.shape != 0))
        pictureView->setCursor(Qt::ArrowCursor);
}

int WorkArea::cursorRadius() const
{
    const std::optional<ParamId> brush = BrushParam(tools_->current());
    return brush ? tools_->value(*brush) : 0;
}

void WorkArea::ToolChosen(ToolId id)
{
    const ToolRow& row = Tool(id);
    if (row.page == ToolPage::Sketch) {
        if (row.pointer == PointerProtocol::Command)
            pictureView->setHintText(QString());
    } else {
        pictureView->setHintText(row.pointer == PointerProtocol::Drag ? tr("Keep Down and move") : tr("Click or Keep Down"));
    }
    showToolCursor();
}

void WorkArea::SelectModeChanged(bool on)
{
    if (on) {
        eraseBrush();
        pictureView->setShowHint(false);
    } else {
        dropBand();
        pictureView->setShowHint(true);
    }
    pictureView->setCursor(Qt::CrossCursor);
}

void WorkArea::ConfineCursorToImage() { confinement.confine(pictureView); }
void WorkArea::FreeCursorClip() { confinement.release(); }

void WorkArea::ApplyTool(QPoint at, QPoint to)
{
    const ToolRow& row = tools_->currentRow();
    const ToolCall call = tools_->call(at, to, doc_->zoomPercent());
    const bool warp = row.pointer == PointerProtocol::Click;
    ProgressDisplay* progress = progress_;
    ApplyToolWhenIdle(*jobs_, *doc_, row, call, *progress_,
                      [&row, warp, progress] {
                          if (warp && row.progressFirst)
                              progress->finish();
                      },
                      [&row, warp, progress] {
                          if (warp && !row.progressFirst)
                              progress->finish();
                      });
}

}  // namespace pf
