// The picture size dialog: type a new width and height in pixels, optionally keeping the
// picture's proportions, and resample the picture to that size.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pf {

class Document;
class Jobs;

// True when the text has at least one character and all are the digits 0 to 9.
bool IsAllDigits(const QString& text);

class PictureSizeDialog : public QDialog {
    Q_OBJECT
public:
    // OK resizes the picture through `jobs` (a large one as a job).
    PictureSizeDialog(Document* document, Jobs* jobs, QWidget* parent = nullptr);

    QLabel* widthLabel = nullptr;
    QLineEdit* widthEdit = nullptr;     // width
    QLabel* widthUnitLabel = nullptr;
    QLabel* heightLabel = nullptr;
    QLineEdit* heightEdit = nullptr;     // height
    QLabel* heightUnitLabel = nullptr;
    QCheckBox* keepProportions = nullptr; // keep the aspect ratio
    QPushButton* enlargeButton = nullptr;   // "+"
    QPushButton* reduceButton = nullptr;   // "-"
    QPushButton* okButton = nullptr;        // OK
    QPushButton* cancelButton = nullptr;        // Cancel

    void fillFromPicture();
    void reduceClick();
    void enlargeClick();
    void widthEdited();
    void heightEdited();
    void okClick();
    void cancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scaleEdits(int percent);
    Document* doc_;
    Jobs* jobs_;
};

}  // namespace pf
