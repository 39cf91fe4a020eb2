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
class TOverlay : public QWidget {
public:
    explicit TOverlay(TWork_area* owner, QWidget* parent) : QWidget(parent), owner_(owner)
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
            const auto& r = owner_->Rect1;
            for (const AntsPixel& px : AntsWalk(QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)), owner_->AntsPhase)) {
                p.setPen(px.white ? Qt::white : Qt::black);
                p.drawPoint(px.p);
            }
        }
        if (owner_->strokeShown_) {
            p.setPen(QPen(QColor(255, 255, 255, 200), 3));
            const QPoint a = QPoint(owner_->pointer.downX, owner_->pointer.downY) + owner_->Image1->pos();
            p.drawLine(a, owner_->strokeEnd_);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            p.drawLine(a, owner_->strokeEnd_);
        }
        if (owner_->brushShown) {
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(owner_->BrushRect);
        }
    }

private:
    TWork_area* owner_;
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

TWork_area::TWork_area(Document* document, ToolSettings* tools, ProgressDisplay* progress, Jobs* jobs, QWidget* parent)
    : QMdiSubWindow(parent), doc_(document), tools_(tools), progress_(progress), jobs_(jobs)
{
    setObjectName("Work_area");
    setWindowTitle("Make funny photo");
    setAttribute(Qt::WA_DeleteOnClose, false);
    scroll = new QScrollArea;
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setFrameShape(QFrame::NoFrame);
    Image1 = new TImage(doc_);
    Image1->setObjectName("Image1");
    Image1->resize(DisplaySize(doc_->picture().size(), doc_->zoomPercent()));
    Image1->setHintText("Click or Keep Down");
    scroll->setWidget(Image1);
    setWidget(scroll);
    overlay_ = new TOverlay(this, scroll->viewport());
    overlay_->setGeometry(scroll->viewport()->rect());
    overlay_->raise();
    scroll->viewport()->installEventFilter(this);
    resize(615, 506);
    setWindowIcon(AppIcon());

    connect(Image1, &TImage::mouseDown, this, [this](Qt::MouseButton b, Qt::MouseButtons s, int x, int y) {
        Guard([&] { Image1MouseDown(b, s, x, y); });
    });
    connect(Image1, &TImage::mouseMove, this, [this](Qt::MouseButtons s, int x, int y) {
        if (confinement.active()) {
            // Keep the pointer, and the band's corner, on the picture while selecting.
            QPoint g = confinement.keepInside(Image1->mapToGlobal(QPoint(x, y)));
            QPoint c = Image1->mapFromGlobal(g);
            x = c.x();
            y = c.y();
        }
        Guard([&] { Image1MouseMove(s, x, y); });
    });
    connect(Image1, &TImage::mouseUp, this, [this](Qt::MouseButton b, Qt::MouseButtons s, int x, int y, bool inside) {
        // The click comes before the button-up, and only for a release over the picture.
        if (b == Qt::LeftButton && inside)
            Guard([&] { Image1Click(); });
        Guard([&] { Image1MouseUp(b, s, x, y); });
    });
    connect(Image1, &TImage::entered, this, [this] { pointer.mouseInside = true; });
    connect(Image1, &TImage::left, this, [this] {
        pointer.mouseInside = false;
        RemoveTheBrush();   // the circle belongs to the pointer over the picture
    });
    // The picture shown follows the document: written parts are repainted, a new picture or
    // zoom resizes the control to the picture's display size (the brush circle, drawn for the
    // old picture or scale, goes).
    connect(doc_, &Document::pictureChanged, Image1, &TImage::repaintPicture);
    connect(doc_, &Document::pictureReplaced, this, [this] {
        RemoveTheBrush();
        Image1->resize(DisplaySize(doc_->picture().size(), doc_->zoomPercent()));
        Image1->update();
    });
    connect(doc_, &Document::zoomChanged, this, &TWork_area::FollowZoom);
    connect(tools_, &ToolSettings::toolChosen, this, &TWork_area::ToolChosen);
    // The held button repeats the warp; a repeat falling while a job runs is left out, so that
    // repeats never pile up behind a long warp.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        if (!jobs_->busy())
            Guard([this] { Timer1Timer(); });
    });
    connect(&Timer2, &QTimer::timeout, this, &TWork_area::Timer2Timer);
    // Only actions of the user reach here; scrolling set by the program does not.
    connect(HorzScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { UserScrolled(); });
    connect(VertScrollBar(), &QScrollBar::actionTriggered, this, [this](int) { UserScrolled(); });
    Timer1.setInterval(1000);
    FormCreate();
}

TWork_area::~TWork_area()
{
    qApp->removeEventFilter(this);
}

QScrollBar* TWork_area::HorzScrollBar() const { return scroll->horizontalScrollBar(); }
QScrollBar* TWork_area::VertScrollBar() const { return scroll->verticalScrollBar(); }

void TWork_area::FormCreate()
{
    Rect1 = {};
    AntsPhase = 128;
    Timer2.setInterval(100);
    Timer2.start();
}

void TWork_area::FormShow()
{
    BrushRect = QRect(QPoint(-200, -200), QPoint(-200, -200));
    qApp->installEventFilter(this);   // the wheel over the picture zooms, whoever has the focus
}

void TWork_area::showEvent(QShowEvent* e)
{
    QMdiSubWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TWork_area::closeEvent(QCloseEvent* e)
{
    // Closing the picture window only minimises it: the picture is never thrown away.
    e->ignore();
    showMinimized();
}

bool TWork_area::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll->viewport() && event->type() == QEvent::Resize) {
        overlay_->setGeometry(scroll->viewport()->rect());
        overlay_->raise();
        return false;
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = wheel->angleDelta().y();
        if (pointer.mouseInside) {
            // The picture point under the pointer stays under it.
            zoomAnchor_ = scroll->viewport()->mapFromGlobal(wheel->globalPosition()).toPoint();
            WheelMessageHook(delta);
            zoomAnchor_.reset();
            return true;
        }
        auto* w = static_cast<QWidget*>(watched);
        if (w == this || isAncestorOf(w)) {
            FormMouseWheel(delta);
            return true;
        }
    }
    return QMdiSubWindow::eventFilter(watched, event);
}

void TWork_area::FollowZoom(double zoomPercent)
{
    RemoveTheBrush();
    // The picture point at the anchor (the pointer for the wheel, else the middle of the view)
    // stays where it is on the screen.
    const QPoint anchor = zoomAnchor_.value_or(scroll->viewport()->rect().center());
    const QPointF offset(anchor.x() - Image1->x(), anchor.y() - Image1->y());   // on the shown picture
    const double ratio = zoomPercent / shownZoom_;
    shownZoom_ = zoomPercent;
    Image1->resize(DisplaySize(doc_->picture().size(), zoomPercent));
    Image1->update();
    HorzScrollBar()->setValue(int(std::lround(offset.x() * ratio - anchor.x())));
    VertScrollBar()->setValue(int(std::lround(offset.y() * ratio - anchor.y())));
}

void TWork_area::FitToWindow(bool onlyIfLarger)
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

void TWork_area::WheelMessageHook(int delta)
{
    if (delta != 0)
        emit zoomStepRequested(delta > 0 ? 0.8 : 1.25);
}

void TWork_area::FormMouseWheel(int delta)
{
    if (delta != 0)
        emit zoomStepRequested(delta > 0 ? 0.8 : 1.25);
}

void TWork_area::UserScrolled()
{
    RemoveTheRect2();
    emit cropAvailable(false);
    emit copyAvailable(false);
}

void TWork_area::Image1MouseDown(Qt::MouseButton, Qt::MouseButtons shift, int X, int Y)
{
    emit copyAvailable(false);
    if ((shift & Qt::LeftButton) && doc_->selectMode) {
        emit cropAvailable(false);
        X += Image1->x();
        Y += Image1->y();
        RemoveTheRect1();
        Rect1 = {X, Y, X, Y};
        ConfineCursorToImage();
        return;
    }
    if (shift & Qt::RightButton) {
        RemoveTheRect1();
        Rect1 = {};
        emit cropAvailable(false);
    }
    pointer.clickX = ToPicture(X, doc_->zoomPercent());
    pointer.clickY = ToPicture(Y, doc_->zoomPercent());
    if ((shift & Qt::LeftButton) && tools_->currentRow().pointer != PointerProtocol::Drag)
        Timer1.start();
    pointer.buttonHeld = true;
    pointer.downX = X;
    pointer.downY = Y;
}

static void Pan(TWork_area* w, int X, int Y)
{
    w->HorzScrollBar()->setValue(w->HorzScrollBar()->value() + (w->pointer.downX - X));
    w->VertScrollBar()->setValue(w->VertScrollBar()->value() + (w->pointer.downY - Y));
}

void TWork_area::Image1MouseMove(Qt::MouseButtons shift, int X, int Y)
{
    if (doc_->selectMode) {
        if (shift & Qt::LeftButton) {
            const int x = X + Image1->x(), y = Y + Image1->y();
            RemoveTheRect1();
            Rect1.Right = x;
            Rect1.Bottom = y;
            DrawTheRect1();
            const int H = HorzScrollBar()->value(), V = VertScrollBar()->value();
            const double z = doc_->zoomPercent();
            doc_->selTop = ToPicture(std::min(Rect1.Top, Rect1.Bottom) + V, z) + 1;
            doc_->selLeft = ToPicture(std::min(Rect1.Left, Rect1.Right) + H, z) + 1;
            doc_->selRight = ToPicture(std::max(Rect1.Left, Rect1.Right) + H, z) - 1;
            doc_->selBottom = ToPicture(std::max(Rect1.Top, Rect1.Bottom) + V, z) - 1;
            // Crop and copy are offered while the band is more than one point; a band dragged
            // back onto its anchor takes them away again.
            const bool band = Rect1.Right != Rect1.Left || Rect1.Bottom != Rect1.Top;
            emit copyAvailable(band);
            emit cropAvailable(band);
        }
        if ((shift & Qt::RightButton) && pointer.buttonHeld) {
            RemoveTheRect1();
            Pan(this, X, Y);
        }
        return;
    }
    RemoveTheBrush();
    if ((shift & Qt::RightButton) && pointer.buttonHeld)
        Pan(this, X, Y);
    const PointerProtocol protocol = tools_->currentRow().pointer;
    if (protocol != PointerProtocol::Command && X >= 3 && X <= Image1->width() - 3 && Y >= 3
        && Y <= Image1->height() - 3) {
        const int r = cursorRadius();
        const int x = X + Image1->x(), y = Y + Image1->y();
        BrushRect = QRect(QPoint(x - r, y - r), QPoint(x + r, y + r));
        DrawTheBrush();
    }
    if (protocol == PointerProtocol::Drag && (shift & Qt::LeftButton) && pointer.buttonHeld)
        PreviewStroke(X, Y);
    if (protocol == PointerProtocol::Paint && (shift & Qt::LeftButton)) {
        const double z = doc_->zoomPercent();
        ApplyTool(QPoint(ToPicture(X, z), ToPicture(Y, z)));
    }
}

void TWork_area::Image1MouseUp(Qt::MouseButton button, Qt::MouseButtons, int X, int Y)
{
    Timer1.stop();
    pointer.buttonHeld = false;
    if (button == Qt::LeftButton && doc_->selectMode) {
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
    if (protocol != PointerProtocol::Command)
        jobs_->whenIdle([this] { doc_->backup(); });
    if (protocol == PointerProtocol::Paint)
        RemoveTheBrush();
}

void TWork_area::PreviewStroke(int X, int Y)
{
    // The stroke so far, drawn as a line from the press point, and the smear it would make now,
    // computed on its square only and shown over the picture. The picture itself is untouched
    // until the release applies the stroke.
    strokeEnd_ = QPoint(X, Y) + Image1->pos();
    strokeShown_ = true;
    const double z = doc_->zoomPercent();
    const QPoint to(ToPicture(X, z), ToPicture(Y, z));
    if (to == previewTo_ && !preview_.isNull())
        return;
    previewTo_ = to;
    const ToolCall call = tools_->call(QPoint(pointer.clickX, pointer.clickY), to, z);
    const QRect box = SmearBounds(call.at.x(), call.at.y(), call.to.x(), call.to.y(), call.values[0], doc_->picture().size());
    const QRect old = previewBox_;
    if (box.isEmpty()) {
        preview_ = QImage();
        previewBox_ = QRect();
    } else {
        preview_ = doc_->picture().copy(box);
        WarpProgress none;
        ApplySmear(doc_->picture(), preview_, box.topLeft(), call.at.x(), call.at.y(), call.to.x(), call.to.y(),
                   call.values[0], none);
        previewBox_ = box;
    }
    Image1->setPreview(preview_, previewBox_.topLeft());
    Image1->repaintPicture(old | previewBox_);
    overlay_->update();
}

void TWork_area::EndPreview()
{
    if (!strokeShown_ && preview_.isNull())
        return;
    strokeShown_ = false;
    const QRect old = previewBox_;
    preview_ = QImage();
    previewBox_ = QRect();
    previewTo_ = QPoint(INT_MIN, INT_MIN);
    Image1->setPreview(QImage(), QPoint());
    Image1->repaintPicture(old);
    overlay_->update();
}

void TWork_area::Image1Click()
{
    if (doc_->selectMode)
        return;
    Timer1Timer();
}

void TWork_area::Timer1Timer()
{
    if (tools_->currentRow().pointer == PointerProtocol::Click)
        ApplyTool(QPoint(pointer.clickX, pointer.clickY));
}

void TWork_area::Timer2Timer()
{
    AntsPhase = static_cast<unsigned char>(AntsPhase >> 2);
    if (AntsPhase == 0)
        AntsPhase = 128;
    DrawTheRect1();
}

static QRegion BandStrip(const TWork_area::Band& r)
{
    QRect outer = OrderRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).adjusted(-1, -1, 1, 1);
    QRect inner = outer.adjusted(2, 2, -2, -2);
    QRegion strip(outer);
    if (inner.isValid())
        strip -= QRegion(inner);
    return strip;
}

void TWork_area::DrawTheRect1()
{
    const bool empty = Rect1.Left == Rect1.Right && Rect1.Top == Rect1.Bottom;
    overlay_->bandShown = !empty;
    if (!empty)
        overlay_->update(BandStrip(Rect1));
}

void TWork_area::RemoveTheRect1()
{
    overlay_->bandShown = false;
    overlay_->update(BandStrip(Rect1));
}

void TWork_area::RemoveTheRect2()
{
    RemoveTheRect1();
    Rect1 = {};
}

bool TWork_area::selectionBandShown() const { return overlay_->bandShown; }

void TWork_area::DrawTheBrush()
{
    brushShown = true;
    overlay_->update(BrushRect.adjusted(-1, -1, 1, 1));
}

void TWork_area::RemoveTheBrush()
{
    brushShown = false;
    overlay_->update(BrushRect.adjusted(-1, -1, 1, 1));
}

void TWork_area::setsigncursor()
{
    // The stretches keep whatever pointer shape there was; every other tool shows the arrow.
    const ToolRow& row = tools_->currentRow();
    if (!(row.page == ToolPage::Distort && row.shape != 0))
        Image1->setCursor(Qt::ArrowCursor);
}

int TWork_area::cursorRadius() const
{
    const std::optional<ParamId> brush = BrushParam(tools_->current());
    return brush ? tools_->value(*brush) : 0;
}

void TWork_area::ToolChosen(ToolId id)
{
    const ToolRow& row = Tool(id);
    if (row.page == ToolPage::Sketch) {
        if (row.pointer == PointerProtocol::Command)
            Image1->setHintText(QString());
    } else {
        Image1->setHintText(row.pointer == PointerProtocol::Drag ? "Keep Down and move" : "Click or Keep Down");
    }
    setsigncursor();
}

void TWork_area::SelectModeChanged(bool on)
{
    if (on) {
        RemoveTheBrush();
        Image1->setShowHint(false);
    } else {
        RemoveTheRect2();
        Image1->setShowHint(true);
    }
    Image1->setCursor(Qt::CrossCursor);
}

void TWork_area::ConfineCursorToImage() { confinement.confine(Image1); }
void TWork_area::FreeCursorClip() { confinement.release(); }

void TWork_area::ApplyTool(QPoint at, QPoint to)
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
