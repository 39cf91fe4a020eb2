// The face dialog: a slider for each feature of the face (eye size, eye distance, eye tilt, nose
// width and length, mouth width, smile, jaw width, chin length, forehead height) and the overall
// caricature, with a live preview of the picture at the size it is shown. The face to change is
// chosen by a click on it in the preview, or all faces. OK hands the settings on, to be applied
// to the whole picture as one change; Cancel leaves the picture as it was; Reset puts every
// slider back to 0.
//
// The faces are found, and every preview made, away from the windows' thread: the dialog never
// blocks, and while the sliders move only the newest settings are previewed.
#pragma once

#include "face/face_plan.h"
#include "face/landmarks.h"

#include <QDialog>
#include <QImage>
#include <QThreadPool>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSlider;

namespace pf {

class Document;

class FaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FaceDialog(Document* document, QWidget* parent = nullptr);
    ~FaceDialog() override;

    // Shows the dialog for the document's picture as it is now, every slider at 0, and starts
    // finding its faces.
    void start();

    // The slider of the setting (in the order of FaceSettingList()).
    QSlider* slider(size_t setting) const { return sliders_.at(setting); }
    QComboBox* faceChoice() const { return faceChoice_; }
    QPushButton* resetButton() const;
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;
    QLabel* previewLabel() const { return preview_; }
    QLabel* statusLabel() const { return status_; }

    FaceSettings settings() const;
    // The faces found (picture pixels), once found.
    const std::vector<FaceLandmarks>& faces() const { return faces_; }
    // The preview shown last (the picture reduced to the size it is shown, the settings applied).
    const QImage& shownPreview() const { return shown_; }
    // Faces are being found or a preview is being made.
    bool busy() const { return finding_ || previewing_; }
    // Chooses the face under the point of the preview (none there: all faces).
    void chooseFaceAt(QPoint previewPoint);

signals:
    // OK with settings that change something: the faces chosen and the settings.
    void changeRequested(const std::vector<FaceLandmarks>& faces, const FaceSettings& settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeWidgets();
    void retranslate();
    void facesFound(quint64 run, std::vector<FaceLandmarks> faces, QImage reduced, QString error);
    void settingChanged();
    void requestPreview();
    void previewMade(quint64 run, QImage image, FaceSettings settings);
    void showPreview(const QImage& image);
    std::vector<FaceLandmarks> chosenFaces() const;
    // Every slider and its number back to 0, without a preview.
    void zeroSliders();
    void reset();
    void ok();

    Document* doc_;
    std::vector<QSlider*> sliders_;
    std::vector<QLabel*> captions_;
    std::vector<QLabel*> numbers_;
    QComboBox* faceChoice_ = nullptr;
    QLabel* faceLabel_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* status_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;

    QThreadPool pool_;              // one thread: finding the faces, then the previews in turn
    quint64 run_ = 0;               // which opening of the dialog a result belongs to
    bool finding_ = false;
    bool previewing_ = false;
    bool again_ = false;            // the settings changed while a preview was being made
    QImage reduced_;                // the picture at the size it is shown (at most the preview's box)
    double sx_ = 1, sy_ = 1;        // reduced_ to the picture
    std::vector<FaceLandmarks> faces_;
    QImage shown_;
};

}  // namespace pf
