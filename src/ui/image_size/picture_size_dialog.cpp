/*
 * Implements the translatable picture size dialog. Showing it fills the width and height boxes
 * from the document's picture. Typing in either box recomputes the other from the picture's
 * proportions when Keep aspect ratio is on, and + and − scale both boxes by 125 and 80 percent. OK
 * checks the numbers, closes the dialog and queues the resampling with Jobs; when it is done, the
 * document starts over from the result with a Resize step text. The dialog is modeless, so each
 * handler reads the document's current size.
 */
#include "ui/image_size/picture_size_dialog.h"

#include "editor/document.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "tools/tool_table.h"
#include "ui/jobs.h"
#include "ui/messages.h"

#include <QKeyEvent>
#include <stdexcept>

namespace pf {

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation under the pf::PictureSizeDialog context.
// It is translated where it is shown, through tr(kBadNumber) in okClick.
const char* const kBadNumber = QT_TRANSLATE_NOOP("pf::PictureSizeDialog", "Please input a valid integer value.");

// The whole number in an edit box; a text that is not one is an error for the user.
long long NumberOf(const QLineEdit* edit)
{
    bool ok = false;
    const long long v = edit->text().trimmed().toLongLong(&ok);
    // The message is translated before it is thrown and goes through UTF-8 both ways: toStdString
    // here and fromStdString in the click handlers.
    if (!ok)
        throw std::runtime_error(PictureSizeDialog::tr("'%1' is not a valid integer value.").arg(edit->text()).toStdString());
    return v;
}

}  // namespace

bool IsAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

PictureSizeDialog::PictureSizeDialog(Document* document, Jobs* jobs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), doc_(document), jobs_(jobs)
{
    setObjectName("Image_Size");
    setWindowTitle(tr("Picture size"));
    setModal(false);
    move(55, 181);
    setFixedSize(313, 195);
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    widthLabel = label(tr("Width:"), 16, 28);
    widthEdit = new QLineEdit(this);
    widthEdit->setGeometry(56, 24, 57, 21);
    widthUnitLabel = label(tr("pixels"), 120, 28);
    heightLabel = label(tr("Height:"), 16, 69);
    heightEdit = new QLineEdit(this);
    heightEdit->setGeometry(56, 65, 57, 21);
    heightUnitLabel = label(tr("pixels"), 120, 69);
    keepProportions = new QCheckBox(tr("Keep aspect ratio"), this);
    keepProportions->move(168, 26);
    keepProportions->adjustSize();
    keepProportions->setChecked(true);
    QFont big = font();
    big.setPixelSize(16);
    enlargeButton = new QPushButton("+", this);
    enlargeButton->setGeometry(168, 64, 23, 20);
    enlargeButton->setFont(big);
    reduceButton = new QPushButton("-", this);
    reduceButton->setGeometry(200, 64, 23, 20);
    reduceButton->setFont(big);
    okButton = new QPushButton(tr("OK"), this);
    okButton->setGeometry(16, 136, 73, 25);
    cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setGeometry(168, 136, 73, 25);
    // With autoDefault off, moving the focus between buttons never takes the default away from OK.
    for (QPushButton* b : {reduceButton, enlargeButton, okButton, cancelButton})
        b->setAutoDefault(false);
    // Enter presses OK wherever the focus is; Escape cancels (the dialog's reject).
    okButton->setDefault(true);
    connect(reduceButton, &QPushButton::clicked, this, Guarded(this, &PictureSizeDialog::reduceClick));
    connect(enlargeButton, &QPushButton::clicked, this, Guarded(this, &PictureSizeDialog::enlargeClick));
    connect(okButton, &QPushButton::clicked, this, Guarded(this, &PictureSizeDialog::okClick));
    connect(cancelButton, &QPushButton::clicked, this, Guarded(this, &PictureSizeDialog::cancelClick));
    widthEdit->installEventFilter(this);
    heightEdit->installEventFilter(this);
}

void PictureSizeDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    fillFromPicture();
}

bool PictureSizeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter pressed before the last digit's key came up: the other side follows first.
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    // The event is passed on in both cases. A Return in a box then reaches the dialog after the
    // other box has been updated, so okClick checks a matched pair.
    if (event->type() == QEvent::KeyRelease || enter) {
        if (watched == widthEdit)
            widthEdited();
        else if (watched == heightEdit)
            heightEdited();
    }
    return QDialog::eventFilter(watched, event);
}

void PictureSizeDialog::fillFromPicture()
{
    const QSize s = doc_->picture().size();
    widthEdit->setText(QString::number(s.width()));
    heightEdit->setText(QString::number(s.height()));
}

void PictureSizeDialog::scaleEdits(int percent)
{
    // Check both texts first, so a bad one changes neither.
    const long long w = NumberOf(widthEdit), h = NumberOf(heightEdit);
    // For a 1000 x 750 entry, 80 percent gives 800 x 600 and 125 percent gives 1250 x 938, each
    // box rounded by Round.
    widthEdit->setText(QString::number(Round(double(w) * percent / 100)));
    heightEdit->setText(QString::number(Round(double(h) * percent / 100)));
}

void PictureSizeDialog::reduceClick()
{
    try {
        // A box without a whole number shows the thrown, translated message, and both boxes keep
        // their text.
        scaleEdits(80);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
    }
}

void PictureSizeDialog::enlargeClick()
{
    try {
        scaleEdits(125);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
    }
}

void PictureSizeDialog::widthEdited()
{
    const QSize s = doc_->picture().size();
    // For a 1920 x 1080 picture, typing 960 as the width sets the height to 960·1080/1920 = 540.
    if (keepProportions->isChecked() && IsAllDigits(widthEdit->text()) && s.width() > 0)
        heightEdit->setText(QString::number(Round(widthEdit->text().toDouble() * s.height() / s.width())));
}

void PictureSizeDialog::heightEdited()
{
    const QSize s = doc_->picture().size();
    if (keepProportions->isChecked() && IsAllDigits(heightEdit->text()) && s.height() > 0)
        widthEdit->setText(QString::number(Round(heightEdit->text().toDouble() * s.width() / s.height())));
}

void PictureSizeDialog::okClick()
{
    if (!IsAllDigits(widthEdit->text()) || !IsAllDigits(heightEdit->text())) {
        ShowMessage(tr(kBadNumber));
        return;
    }
    const QSize s = doc_->picture().size();
    const double w = widthEdit->text().toDouble(), h = heightEdit->text().toDouble();
    // An empty picture is refused. A typed 0 gives a quotient of 0 and fails the > 0 test.
    if (s.isEmpty() || !(w / s.width() > 0) || !(h / s.height() > 0)) {
        ShowMessage(tr(kBadNumber));
        return;
    }
    if (!PictureSizeAllowed(static_cast<long long>(w), static_cast<long long>(h))) {
        ShowMessage(tr("A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and "
                       "256 megapixels.").arg(widthEdit->text(), heightEdit->text()));
        return;
    }
    // The picture gets exactly the typed size; the display follows at the current zoom.
    close();
    // From here on only copies of the size and the two pointers are used; `this` is not captured.
    const int width = int(w), height = int(h);
    Document* doc = doc_;
    Jobs* jobs = jobs_;
    jobs_->whenIdle([doc, jobs, width, height] {
        const QImage picture = doc->picture();
        // The work writes into this shared image, and done hands it to startOver, then empties it
        // to release its pixels.
        auto resized = std::make_shared<QImage>();
        Jobs::Job job;
        job.name = tr("Resizing to %1 x %2").arg(width).arg(height);
        // The larger of the old and new pixel counts, as 64-bit products, decides whether the
        // resize counts as quick.
        job.quick = std::max(qint64(picture.width()) * picture.height(), qint64(width) * height) <= Jobs::QuickPixels;
        job.work = [picture, width, height, resized](JobContext&) { *resized = ZoomInOut(picture, width, height); };
        job.done = [doc, resized, width, height] {
            const int args[] = {width, height};
            // CommandStepText is given the new width and height as the arguments of
            // CommandId::Resize. The text it returns goes to startOver together with the picture.
            doc->startOver(*resized, {CommandStepText(CommandId::Resize, args)});
            *resized = QImage();
        };
        jobs->start(std::move(job));
    });
}

void PictureSizeDialog::cancelClick() { close(); }

}  // namespace pf
