// The window of File → Apply steps to pictures…: the steps (a steps file, or what was done to the
// picture in the editor), the pictures and the folder the results go to, in which type and whether
// files already there may be replaced. The batch runs on a thread of its own beside the windows,
// with a progress dialog that can cancel it (the files finished stay, the others are not started,
// nothing half-written remains), and ends with a summary of what was written and what failed.
#pragma once

#include "batch/batch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pf {

class BatchDialog : public QDialog {
    Q_OBJECT
public:
    // `ownSteps` gives the steps done to the picture in the editor as lines of a steps file; when
    // one can't be written it gives none and says why in its argument.
    BatchDialog(std::function<std::vector<std::string>(QString* problem)> ownSteps, QWidget* parent = nullptr);
    // A batch under way is cancelled and waited for (the file being written is finished).
    ~BatchDialog() override;

    QRadioButton* ownStepsButton = nullptr;     // what I did to this picture
    QRadioButton* fileStepsButton = nullptr;    // a steps file
    QLineEdit* stepsFileEdit = nullptr;
    QPushButton* stepsFileButton = nullptr;     // choose the steps file
    QListWidget* pictureList = nullptr;         // the pictures, full names
    QPushButton* addPicturesButton = nullptr;
    QPushButton* removePicturesButton = nullptr;
    QLineEdit* folderEdit = nullptr;            // the output folder
    QPushButton* folderButton = nullptr;
    QComboBox* typeBox = nullptr;               // each picture's own type, or one for all
    QCheckBox* overwriteBox = nullptr;          // replace files already there
    QPushButton* startButton = nullptr;
    QPushButton* closeButton = nullptr;
    QProgressDialog* progress = nullptr;        // while a batch runs

    void chooseStepsFile();
    void addPictures();
    void removePictures();
    void chooseFolder();
    // Checks the choices and starts the batch (a message and nothing started when one is wrong).
    void start();
    // Stops the batch under way: the files being written are finished, no other is started.
    void cancel();
    bool running() const { return worker_.joinable(); }
    // The results of the last batch, in the pictures' order (when it has ended).
    const std::vector<batch::BatchResult>& results() const { return results_; }

signals:
    void fileFinished(int index, bool ok);   // on the windows' thread
    void batchEnded();                       // after the summary

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Observer;
    void finishedOne(int index, bool ok, const QString& input);
    void ended();
    std::function<std::vector<std::string>(QString*)> ownSteps_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<Observer> observer_;
    std::vector<batch::BatchResult> results_;
    int done_ = 0, total_ = 0;
};

}  // namespace pf
