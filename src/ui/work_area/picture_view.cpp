/*
 * Draws the document's picture scaled to the control's size, with an optional preview part drawn
 * over it, and turns mouse events into signals carrying control coordinates. Tooltips are
 * swallowed while the hint is switched off.
 */
#include "ui/work_area/picture_view.h"

#include "editor/document.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

namespace pf {

PictureView::PictureView(const Document* document, QWidget* parent) : QWidget(parent), document_(document)
{
    setMouseTracking(true);
    // paintEvent covers every exposed pixel, with the picture or the window colour, so Qt need not
    // clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& PictureView::picture() const { return document_->picture(); }

void PictureView::setPreview(const QImage& part, QPoint origin)
{
    preview_ = part;
    previewOrigin_ = origin;
}

void PictureView::repaintPicture(const QRect& r)
{
    const QImage& picture_ = picture();
    if (picture_.isNull() || r.isEmpty())
        return;
    const double sx = double(width()) / picture_.width(), sy = double(height()) / picture_.height();
    // The area is widened to cover rounding and smoothed edges. For example, a picture 100 wide in
    // a control 200 wide gives sx = 2, so r = (10,10,5,5) becomes (19,19,13,13).
    QRect area(int(std::floor(r.left() * sx)) - 1, int(std::floor(r.top() * sy)) - 1,
               int(std::ceil(r.width() * sx)) + 3, int(std::ceil(r.height() * sy)) + 3);
    update(area);
}

bool PictureView::event(QEvent* e)
{
    // Consuming the tooltip event keeps the hint hidden while showHint_ is false.
    if (e->type() == QEvent::ToolTip && !showHint_)
        return true;
    return QWidget::event(e);
}

void PictureView::paintEvent(QPaintEvent* e)
{
    const QImage& picture_ = picture();
    QPainter p(this);
    if (picture_.isNull()) {
        p.fillRect(e->rect(), palette().window());
        return;
    }
    const double sx = double(width()) / picture_.width(), sy = double(height()) / picture_.height();
    if (picture_.size() == size()) {
        p.drawImage(e->rect().topLeft(), picture_, e->rect());
    } else {
        // Enlarged views stay sharp (nearest pixel); reduced views are smoothed.
        const bool reducing = width() < picture_.width() || height() < picture_.height();
        p.setRenderHint(QPainter::SmoothPixmapTransform, reducing);
        // Draw only the part of the picture under the exposed rectangle.
        const QRect dst = e->rect();
        // The exposed rectangle is divided by the scale to get the picture pixels under it.
        const QRectF src(dst.left() / sx, dst.top() / sy, dst.width() / sx, dst.height() / sy);
        p.drawImage(QRectF(dst), picture_, src);
    }
    if (!preview_.isNull()) {
        // previewOrigin_ is in picture pixels, so it is scaled like the picture.
        const QRectF at(previewOrigin_.x() * sx, previewOrigin_.y() * sy, preview_.width() * sx, preview_.height() * sy);
        p.setClipRect(e->rect());
        p.drawImage(at, preview_);
    }
}

void PictureView::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    emit mouseDown(e->button(), e->buttons(), pos.x(), pos.y());
}

void PictureView::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    emit mouseMove(e->buttons(), pos.x(), pos.y());
}

void PictureView::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // inside tells whether the release happened over the control; the work area counts only those
    // releases as clicks.
    emit mouseUp(e->button(), e->buttons(), pos.x(), pos.y(), rect().contains(pos));
}

void PictureView::enterEvent(QEnterEvent*) { emit entered(); }
void PictureView::leaveEvent(QEvent*) { emit left(); }

}  // namespace pf
