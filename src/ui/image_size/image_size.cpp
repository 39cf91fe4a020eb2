/*
 * Implements the picture size dialog. Showing it fills the width and height boxes from the
 * document's picture. A key released in either box recomputes the other from the picture's
 * proportions when the check box is on. The + and − buttons scale both boxes by 125 and 80
 * percent, and OK checks the numbers, closes the dialog and queues the resampling with Jobs. The
 * dialog is modeless and stays on top, so each handler reads the document's current size instead
 * of a stored one.
 */
#include "ui/image_size/image_size.h"

#include "editor/document.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "ui/jobs.h"
#include "ui/messages.h"

#include <QKeyEvent>
#include <stdexcept>

namespace pf {

namespace {

const char* const kBadNumber = "Please input a valid integer value.";

// The whole number in an edit box; a text that is not one is an error for the user.
long long NumberOf(const QLineEdit* edit)
{
    bool ok = false;
    // A leading sign and surrounding spaces are accepted here, so "-5" can be scaled; OK still
    // refuses it through IsAllDigits.
    const long long v = edit->text().trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error("'" + edit->text().toStdString() + "' is not a valid integer value.");
    return v;
}

}  // namespace

bool IsAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    // Only ASCII digits count: a space, sign or decimal point fails. "0" passes here and is
    // refused later in Button1Click.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

TImage_Size::TImage_Size(Document* document, Jobs* jobs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), doc_(document), jobs_(jobs)
{
    setObjectName("Image_Size");
    setWindowTitle(QStringLiteral("图片大小"));
    setModal(false);
    move(55, 181);
    setFixedSize(313, 195);
    auto label = [this](const QString& text, int x, int y) {
        auto* l = new QLabel(text, this);
        l->move(x, y);
        l->adjustSize();
        return l;
    };
    Label1 = label(QStringLiteral("宽度:"), 16, 28);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(56, 24, 57, 21);
    Label3 = label(QStringLiteral("像素"), 120, 28);
    Label2 = label(QStringLiteral("高度:"), 16, 69);
    Edit2 = new QLineEdit(this);
    Edit2->setGeometry(56, 65, 57, 21);
    Label4 = label(QStringLiteral("像素"), 120, 69);
    CheckBox1 = new QCheckBox(QStringLiteral("保持高宽比"), this);
    CheckBox1->move(168, 26);
    CheckBox1->adjustSize();
    CheckBox1->setChecked(true);
    QFont big = font();
    big.setPixelSize(16);
    SpeedButton2 = new QPushButton("+", this);
    SpeedButton2->setGeometry(168, 64, 23, 20);
    SpeedButton2->setFont(big);
    SpeedButton1 = new QPushButton("-", this);
    SpeedButton1->setGeometry(200, 64, 23, 20);
    SpeedButton1->setFont(big);
    Button1 = new QPushButton("OK", this);
    Button1->setGeometry(16, 136, 73, 25);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button2->setGeometry(168, 136, 73, 25);
    // With autoDefault off and no default button, Enter in a box presses none of these buttons.
    for (QPushButton* b : {SpeedButton1, SpeedButton2, Button1, Button2})
        b->setAutoDefault(false);
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded(this, &TImage_Size::SpeedButton1Click));
    connect(SpeedButton2, &QPushButton::clicked, this, Guarded(this, &TImage_Size::SpeedButton2Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TImage_Size::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TImage_Size::Button2Click));
    // Each key released in a box reaches eventFilter, so the other box follows after every typed
    // character.
    Edit1->installEventFilter(this);
    Edit2->installEventFilter(this);
}

void TImage_Size::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The boxes are refilled on every show, so text left from an earlier opening is replaced by
    // the picture's current size.
    FormShow();
}

bool TImage_Size::eventFilter(QObject* watched, QEvent* event)
{
    // Key releases are used because by then the box's text already holds the typed character. The
    // event is passed on in every case.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == Edit1)
            Edit1KeyUp();
        else if (watched == Edit2)
            Edit2KeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

void TImage_Size::FormShow()
{
    const QSize s = doc_->picture().size();
    Edit1->setText(QString::number(s.width()));
    Edit2->setText(QString::number(s.height()));
}

void TImage_Size::scaleEdits(int percent)
{
    // Check both texts first, so a bad one changes neither.
    const long long w = NumberOf(Edit1), h = NumberOf(Edit2);
    // For a 640 x 480 entry, 125 percent gives 800 x 600 and 80 percent gives 512 x 384. Each box
    // is scaled on its own, whatever the check box says.
    Edit1->setText(QString::number(Round(double(w) * percent / 100)));
    Edit2->setText(QString::number(Round(double(h) * percent / 100)));
}

void TImage_Size::SpeedButton1Click()
{
    try {
        scaleEdits(80);
    } catch (const std::exception& e) {
        // A box that holds no number shows its text in a message and leaves both boxes as they
        // were.
        ShowMessage(QString::fromStdString(e.what()));
    }
}

void TImage_Size::SpeedButton2Click()
{
    try {
        scaleEdits(125);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()));
    }
}

void TImage_Size::Edit1KeyUp()
{
    const QSize s = doc_->picture().size();
    // For a picture of 800 x 600, typing 400 as the width sets the height to 400·600/800 = 300.
    // The width test keeps an empty picture from dividing by zero.
    if (CheckBox1->isChecked() && IsAllDigits(Edit1->text()) && s.width() > 0)
        Edit2->setText(QString::number(Round(Edit1->text().toDouble() * s.height() / s.width())));
}

void TImage_Size::Edit2KeyUp()
{
    const QSize s = doc_->picture().size();
    if (CheckBox1->isChecked() && IsAllDigits(Edit2->text()) && s.height() > 0)
        Edit1->setText(QString::number(Round(Edit2->text().toDouble() * s.width() / s.height())));
}

void TImage_Size::Button1Click()
{
    if (!IsAllDigits(Edit1->text()) || !IsAllDigits(Edit2->text())) {
        ShowMessage(kBadNumber);
        return;
    }
    const QSize s = doc_->picture().size();
    const double w = Edit1->text().toDouble(), h = Edit2->text().toDouble();
    // An empty picture is refused first. A typed 0 gives 0 / width = 0, which fails the > 0 test.
    if (s.isEmpty() || !(w / s.width() > 0) || !(h / s.height() > 0)) {
        ShowMessage(kBadNumber);
        return;
    }
    if (!PictureSizeAllowed(static_cast<long long>(w), static_cast<long long>(h))) {
        ShowMessage(QString("A picture of %1 x %2 pixels is too large: at most 32767 pixels a side and "
                            "256 megapixels.").arg(Edit1->text(), Edit2->text()));
        return;
    }
    // The picture gets exactly the typed size; the display follows at the current zoom.
    close();
    // The dialog is already closed here; only plain copies of the size and pointers go into the
    // deferred work, not `this`.
    const int width = int(w), height = int(h);
    Document* doc = doc_;
    Jobs* jobs = jobs_;
    // whenIdle runs this once no job is under way, and it reads the picture as it is at that
    // moment.
    jobs_->whenIdle([doc, jobs, width, height] {
        const QImage picture = doc->picture();
        // The work and done functions share this image: work writes the result and done hands it
        // to the document, then empties it to release its pixels.
        auto resized = std::make_shared<QImage>();
        Jobs::Job job;
        job.name = QStringLiteral("Resizing to %1 x %2").arg(width).arg(height);
        // The larger of the old and new pixel counts decides, in 64-bit products. For example,
        // 1000 x 1000 grown to 4000 x 3000 compares 12,000,000 with QuickPixels.
        job.quick = std::max(qint64(picture.width()) * picture.height(), qint64(width) * height) <= Jobs::QuickPixels;
        job.work = [picture, width, height, resized](JobContext&) { *resized = ZoomInOut(picture, width, height); };
        job.done = [doc, resized] {
            doc->startOver(*resized);
            *resized = QImage();
        };
        jobs->start(std::move(job));
    });
}

void TImage_Size::Button2Click() { close(); }

}  // namespace pf
