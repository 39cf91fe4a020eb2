// The image control: shows the document's picture stretched to the control's size and hands
// pointer events to the work area as control coordinates.
#pragma once

#include <QImage>
#include <QWidget>

namespace pf {

class Document;

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(const Document* document, QWidget* parent = nullptr);

    const QImage& picture() const;
    // Repaints the part of the control showing the given picture rectangle.
    void repaintPicture(const QRect& pictureRect);
    // A part shown over the picture at `origin` (picture pixels) without being in it: a tool's
    // result while it is still being made. A null part shows the picture alone.
    void setPreview(const QImage& part, QPoint origin);

    void setHintText(const QString& hint) { setToolTip(hint); }
    QString hintText() const { return toolTip(); }
    // Whether the hint shows as a tooltip when the pointer rests on the picture.
    void setShowHint(bool on) { showHint_ = on; }
    bool showHint() const { return showHint_; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);
    void mouseMove(Qt::MouseButtons buttons, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y, bool inside);
    void entered();
    void left();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    const Document* document_;
    QImage preview_;
    QPoint previewOrigin_;
    bool showHint_ = true;
};

}  // namespace pf
