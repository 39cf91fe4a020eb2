/*
 * Lets a person reshape faces in the document's picture with sliders and see the result before
 * applying it. start() shows the picture, then finds faces on a one-thread pool and posts them
 * back to the dialog's thread. Each slider or face-choice change renders a preview on the same
 * pool by applying caricature steps to a reduced copy in a throwaway Document. run_ numbers each
 * session: start, ok and destruction bump it, and any posted result carrying an older number is
 * dropped. OK emits changeRequested with the chosen faces and settings in full-picture
 * coordinates.
 */
#include "ui/face/face_dialog.h"

#include "editor/document.h"
#include "face/caricature.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

namespace pf {

namespace {

// The sliders' captions, in the order of FaceSettingList().
constexpr const char* kCaptions[] = {
    QT_TRANSLATE_NOOP("pf::FaceDialog", "Eye size"),     QT_TRANSLATE_NOOP("pf::FaceDialog", "Eye distance"),
    QT_TRANSLATE_NOOP("pf::FaceDialog", "Eye tilt"),     QT_TRANSLATE_NOOP("pf::FaceDialog", "Nose width"),
    QT_TRANSLATE_NOOP("pf::FaceDialog", "Nose length"),  QT_TRANSLATE_NOOP("pf::FaceDialog", "Mouth width"),
    QT_TRANSLATE_NOOP("pf::FaceDialog", "Smile"),        QT_TRANSLATE_NOOP("pf::FaceDialog", "Jaw width"),
    QT_TRANSLATE_NOOP("pf::FaceDialog", "Chin length"),  QT_TRANSLATE_NOOP("pf::FaceDialog", "Forehead height"),
    QT_TRANSLATE_NOOP("pf::FaceDialog", "Caricature"),
};

// The preview is at most this big: the picture at the size it is shown, reduced further to fit.
constexpr int kPreviewWidth = 720;
constexpr int kPreviewHeight = 540;

}  // namespace

FaceDialog::FaceDialog(Document* document, QWidget* parent) : QDialog(parent), doc_(document)
{
    setObjectName(QStringLiteral("FaceDialog"));
    setWindowModality(Qt::ApplicationModal);
    // With one thread, face finding and previews run one after another in the order they were
    // started.
    pool_.setMaxThreadCount(1);
    makeWidgets();
    retranslate();
}

FaceDialog::~FaceDialog()
{
    // Stale results are ignored after the bump; waiting is needed because the pool's tasks capture
    // this.
    ++run_;
    pool_.waitForDone();
}

void FaceDialog::makeWidgets()
{
    auto* layout = new QHBoxLayout(this);
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("FacePreview"));
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    preview_->setMinimumSize(240, 180);
    preview_->installEventFilter(this);
    preview_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(preview_, 1);

    auto* side = new QVBoxLayout;
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("FaceStatus"));
    status_->setWordWrap(true);
    side->addWidget(status_);
    auto* grid = new QGridLayout;
    faceLabel_ = new QLabel(this);
    faceChoice_ = new QComboBox(this);
    faceChoice_->setObjectName(QStringLiteral("FaceChoice"));
    grid->addWidget(faceLabel_, 0, 0);
    grid->addWidget(faceChoice_, 0, 1, 1, 2);
    connect(faceChoice_, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { settingChanged(); }); });
    const auto list = FaceSettingList();
    // retranslate indexes kCaptions by slider position, so FaceSettingList() must give no more
    // entries than this.
    static_assert(std::size(kCaptions) == 11);
    for (size_t i = 0; i < list.size(); ++i) {
        auto* caption = new QLabel(this);
        caption->setObjectName(QStringLiteral("Label_") + QString::fromUtf8(list[i].name));
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString::fromUtf8(list[i].name));
        s->setRange(list[i].min, list[i].max);
        s->setValue(0);
        s->setPageStep(10);
        s->setMinimumWidth(160);
        auto* number = new QLabel(QStringLiteral("0"), this);
        number->setMinimumWidth(32);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(s);
        // Row 0 holds the face choice, so setting i goes in row i+1.
        const int row = int(i) + 1;
        grid->addWidget(caption, row, 0);
        grid->addWidget(s, row, 1);
        grid->addWidget(number, row, 2);
        connect(s, &QSlider::valueChanged, this, [this, number](int v) {
            number->setNum(v);
            Guard([this] { settingChanged(); });
        });
        sliders_.push_back(s);
        captions_.push_back(caption);
        numbers_.push_back(number);
    }
    side->addLayout(grid);
    side->addStretch(1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
    connect(buttons_->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, [this] { Guard([this] { ok(); }); });
    connect(buttons_->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, [this] { Guard([this] { reset(); }); });
    side->addWidget(buttons_);
    layout->addLayout(side);
}

void FaceDialog::retranslate()
{
    setWindowTitle(tr("Face"));
    faceLabel_->setText(tr("Face:"));
    for (size_t i = 0; i < captions_.size(); ++i)
        captions_[i]->setText(tr(kCaptions[i]));
    buttons_->button(QDialogButtonBox::Ok)->setText(tr("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    buttons_->button(QDialogButtonBox::Reset)->setText(tr("Reset"));
    // The list is rebuilt with signals blocked so it triggers no preview. currentIndex is -1
    // before the first fill, hence the max.
    const int chosen = faceChoice_->currentIndex();
    faceChoice_->blockSignals(true);
    faceChoice_->clear();
    faceChoice_->addItem(tr("All faces"));
    for (size_t i = 0; i < faces_.size(); ++i)
        faceChoice_->addItem(tr("Face %1").arg(i + 1));
    faceChoice_->setCurrentIndex(std::max(0, chosen));
    faceChoice_->blockSignals(false);
    // After a failed search reduced_ stays null, so no branch matches and facesFound's error text
    // is kept.
    if (finding_)
        status_->setText(tr("Finding faces…"));
    else if (faces_.empty() && !reduced_.isNull())
        status_->setText(tr("No face was found in the picture. The face sliders need a face looking at the camera, "
                            "whole and not too small."));
    else if (!faces_.empty())
        status_->setText(tr("Click a face in the picture to change only that one."));
}

void FaceDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

QPushButton* FaceDialog::resetButton() const { return buttons_->button(QDialogButtonBox::Reset); }
QPushButton* FaceDialog::okButton() const { return buttons_->button(QDialogButtonBox::Ok); }
QPushButton* FaceDialog::cancelButton() const { return buttons_->button(QDialogButtonBox::Cancel); }

FaceSettings FaceDialog::settings() const
{
    FaceSettings s;
    const auto list = FaceSettingList();
    // Slider i writes the member named by entry i, so slider order must match the list's order.
    for (size_t i = 0; i < list.size(); ++i)
        s.*(list[i].member) = sliders_[i]->value();
    return s;
}

void FaceDialog::start()
{
    // A new run number makes results of earlier tasks be ignored when they arrive.
    const quint64 run = ++run_;
    finding_ = true;
    previewing_ = again_ = false;
    faces_.clear();
    reduced_ = QImage();
    shown_ = QImage();
    zeroSliders();
    for (QSlider* s : sliders_)
        s->setEnabled(false);
    faceChoice_->setEnabled(false);
    okButton()->setEnabled(false);
    resetButton()->setEnabled(false);
    retranslate();
    // Until the faces are found, the picture as it is shown.
    const QImage picture = doc_->picture();
    const QSize shownSize = DisplaySize(picture.size(), doc_->zoomPercent());
    // Never enlarges. For example, 2000×1500 shown at 1000×750 gives min(1, 0.5, 0.36, 0.36) =
    // 0.36, a 720×540 preview.
    const double scale = std::min({1.0, double(shownSize.width()) / picture.width(), double(kPreviewWidth) / picture.width(),
                                   double(kPreviewHeight) / picture.height()});
    // At least 1 pixel, so a very thin picture does not round to zero.
    const QSize size(std::max(1, int(std::lround(picture.width() * scale))), std::max(1, int(std::lround(picture.height() * scale))));
    preview_->setPixmap(QPixmap::fromImage(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    preview_->setFixedSize(size.expandedTo(QSize(240, 180)));
    StartLoadingLandmarkModel();
    show();
    raise();
    activateWindow();
    // Faces are found on the full picture; the reduced copy is only for previews. An exception
    // becomes the error text instead.
    pool_.start([this, run, picture, size] {
        std::vector<FaceLandmarks> faces;
        QImage reduced;
        QString error;
        try {
            reduced = size == picture.size() ? picture : ZoomInOut(picture, size.width(), size.height());
            faces = FindFaceLandmarks(picture);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Queued with the dialog as context, so facesFound runs on the dialog's thread.
        QMetaObject::invokeMethod(this, [this, run, faces = std::move(faces), reduced, error]() mutable {
            Guard([&] { facesFound(run, std::move(faces), reduced, error); });
        }, Qt::QueuedConnection);
    });
}

void FaceDialog::facesFound(quint64 run, std::vector<FaceLandmarks> faces, QImage reduced, QString error)
{
    if (run != run_)
        return;
    finding_ = false;
    // On failure the sliders, face choice and OK stay disabled from start().
    if (!error.isEmpty()) {
        status_->setText(error);
        return;
    }
    const QImage picture = doc_->picture();
    reduced_ = reduced;
    // Factors from full-picture to preview coordinates, e.g. 2000 wide shown at 720 gives 0.36.
    sx_ = double(reduced.width()) / picture.width();
    sy_ = double(reduced.height()) / picture.height();
    faces_ = std::move(faces);
    faceChoice_->setCurrentIndex(0);
    retranslate();
    const bool any = !faces_.empty();
    for (QSlider* s : sliders_)
        s->setEnabled(any);
    faceChoice_->setEnabled(faces_.size() > 1);
    resetButton()->setEnabled(any);
    // OK is allowed even with no face; ok() then requests no change.
    okButton()->setEnabled(true);
    showPreview(reduced_);
    if (any && !(settings() == FaceSettings{}))
        requestPreview();
}

std::vector<FaceLandmarks> FaceDialog::chosenFaces() const
{
    const int i = faceChoice_->currentIndex();
    // Index 0 ("All faces") or any index past the list gives every face; index i gives face i-1.
    if (i <= 0 || size_t(i) > faces_.size())
        return faces_;
    return {faces_[size_t(i) - 1]};
}

void FaceDialog::chooseFaceAt(QPoint previewPoint)
{
    int chosen = 0;
    // Overlapping boxes resolve to the last one; a click outside every box selects all faces.
    for (size_t i = 0; i < faces_.size(); ++i)
        if (ScaledFace(faces_[i], sx_, sy_).box.contains(previewPoint))
            chosen = int(i) + 1;
    faceChoice_->setCurrentIndex(chosen);
}

bool FaceDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == preview_ && event->type() == QEvent::MouseButtonPress && !faces_.empty()) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            Guard([&] { chooseFaceAt(e->position().toPoint()); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FaceDialog::settingChanged()
{
    // Changes while faces are being found, or with none found, make no preview.
    if (finding_ || faces_.empty())
        return;
    requestPreview();
}

// One preview at a time on the dialog's thread; settings that change meanwhile are previewed
// when it is done, the newest only.
void FaceDialog::requestPreview()
{
    // Only one preview task is out at a time; again_ records that settings changed meanwhile.
    // Settings are read when the next request starts, so only the newest are previewed.
    if (previewing_) {
        again_ = true;
        return;
    }
    previewing_ = true;
    again_ = false;
    const FaceSettings settings = this->settings();
    std::vector<FaceLandmarks> faces;
    // Faces are scaled into the reduced picture's coordinates, since the preview warps that
    // picture.
    for (const FaceLandmarks& f : chosenFaces())
        faces.push_back(ScaledFace(f, sx_, sy_));
    // Captured so a preview finished after start, ok or destruction is dropped.
    const quint64 run = run_;
    const QImage reduced = reduced_;
    pool_.start([this, run, reduced, faces, settings] {
        QImage image = reduced;
        try {
            Document d;
            d.replace(reduced);
            WarpProgress none;
            ApplyCaricatureSteps(d, PlanFaces(faces, settings, 100), 100, none);
            image = d.picture();
        } catch (const std::exception&) {
            // The preview stays as it was; OK reports what goes wrong on the picture itself.
        }
        QMetaObject::invokeMethod(this, [this, run, image, settings] { Guard([&] { previewMade(run, image, settings); }); },
                                  Qt::QueuedConnection);
    });
}

void FaceDialog::previewMade(quint64 run, QImage image, FaceSettings)
{
    if (run != run_)
        return;
    // Cleared before any new request, otherwise requestPreview would only set again_ again.
    previewing_ = false;
    showPreview(image);
    if (again_)
        requestPreview();
}

void FaceDialog::showPreview(const QImage& image)
{
    shown_ = image;
    QPixmap pixmap = QPixmap::fromImage(image);
    // The faces found, the chosen ones outlined.
    QPainter painter(&pixmap);
    const int chosen = faceChoice_->currentIndex();
    for (size_t i = 0; i < faces_.size(); ++i) {
        // Choice 0 outlines every face as chosen.
        const bool on = chosen == 0 || size_t(chosen) == i + 1;
        painter.setPen(QPen(on ? QColor(255, 200, 0) : QColor(160, 160, 160), 1, on ? Qt::SolidLine : Qt::DashLine));
        painter.drawRect(ScaledFace(faces_[i], sx_, sy_).box);
    }
    // The painter must be ended before the pixmap is handed to the label.
    painter.end();
    preview_->setPixmap(pixmap);
}

// Signals are blocked so zeroing does not start a preview per slider; the numbers are set here
// because valueChanged is not emitted.
void FaceDialog::zeroSliders()
{
    for (QSlider* s : sliders_) {
        s->blockSignals(true);
        s->setValue(0);
        s->blockSignals(false);
    }
    for (QLabel* n : numbers_)
        n->setNum(0);
}

void FaceDialog::reset()
{
    zeroSliders();
    // One preview for all the zeroed sliders together.
    settingChanged();
}

void FaceDialog::ok()
{
    const FaceSettings s = settings();
    const std::vector<FaceLandmarks> faces = chosenFaces();
    ++run_;   // previews still under way are dropped
    previewing_ = again_ = false;
    // No change is requested when no face is chosen or the settings equal FaceSettings{}.
    accept();
    if (!faces.empty() && !(s == FaceSettings{}))
        emit changeRequested(faces, s);
}

}  // namespace pf
