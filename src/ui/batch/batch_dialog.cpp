/*
 * Applies a list of steps to many picture files. The dialog gathers the steps (the current
 * picture's own, fetched through the ownSteps_ callback, or a steps file), the pictures, and an
 * output folder, type and overwrite choice. start parses every step, then starts one worker thread
 * that calls batch::RunBatch. The Observer is called from the batch's threads and only posts
 * queued calls to the dialog, where finishedOne counts pictures and moves the progress dialog.
 * When the worker ends it posts its results to ended, which joins it, removes the progress dialog
 * and shows a summary; closing or destroying the dialog while a batch runs first cancels it.
 */
#include "ui/batch/batch_dialog.h"

#include "batch/steps.h"
#include "batch/steps_file.h"
#include "files/save_types.h"
#include "ui/dialogs.h"
#include "ui/messages.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <sstream>

namespace pf {

namespace {

// Bytes and Shown convert between Qt file names and the byte strings the batch code takes, through
// QFile's file-name encoding.
std::string Bytes(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString Shown(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

// The most failures the summary lists one by one.
constexpr int kListedFailures = 15;

}  // namespace

// Hands what the batch's threads report to the window's thread.
struct BatchDialog::Observer : batch::BatchObserver {
    BatchDialog* dialog;
    std::vector<char> began;     // by input; each written by the one thread running it
    // began holds one flag per input, all clear at first, so that ended can tell inputs never
    // started apart from ones that failed.
    explicit Observer(BatchDialog* d, size_t n) : dialog(d), began(n, 0) {}
    void started(int index, const std::string& input) override
    {
        // ended reads this flag only after joining the worker, so the plain write needs no lock.
        began[size_t(index)] = 1;
        // The name is converted here on the batch's thread and captured by value; the label
        // changes only if the progress dialog still exists when the queued call runs.
        QMetaObject::invokeMethod(dialog, [d = dialog, name = Shown(input)] {
            if (d->progress)
                d->progress->setLabelText(tr("Applying the steps to %1").arg(QFileInfo(name).fileName()));
        }, Qt::QueuedConnection);
    }
    void finished(int index, const batch::BatchResult& result) override
    {
        // The result is read here on the batch's thread; only copies of its index, flag and name
        // cross to the window's thread.
        QMetaObject::invokeMethod(dialog, [d = dialog, index, ok = result.ok, name = Shown(result.input)] {
            d->finishedOne(index, ok, name);
        }, Qt::QueuedConnection);
    }
};

// start calls ownSteps_ for the current picture's steps as text lines; an empty list means there
// are none, and problem then holds the reason shown to the user.
BatchDialog::BatchDialog(std::function<std::vector<std::string>(QString* problem)> ownSteps, QWidget* parent)
    : QDialog(parent), ownSteps_(std::move(ownSteps))
{
    setObjectName("BatchDialog");
    setWindowTitle(tr("Apply steps to pictures"));

    auto* stepsBox = new QGroupBox(tr("Steps"));
    ownStepsButton = new QRadioButton(tr("What I did to this picture"));
    ownStepsButton->setObjectName("OwnSteps");
    ownStepsButton->setChecked(true);
    fileStepsButton = new QRadioButton(tr("A steps file:"));
    fileStepsButton->setObjectName("FileSteps");
    stepsFileEdit = new QLineEdit;
    stepsFileEdit->setObjectName("StepsFile");
    stepsFileButton = new QPushButton(tr("Choose…"));
    stepsFileButton->setObjectName("ChooseStepsFile");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileStepsButton);
    fileRow->addWidget(stepsFileEdit, 1);
    fileRow->addWidget(stepsFileButton);
    auto* stepsLayout = new QVBoxLayout(stepsBox);
    stepsLayout->addWidget(ownStepsButton);
    stepsLayout->addLayout(fileRow);

    auto* picturesBox = new QGroupBox(tr("Pictures"));
    pictureList = new QListWidget;
    pictureList->setObjectName("Pictures");
    pictureList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    addPicturesButton = new QPushButton(tr("Add pictures…"));
    addPicturesButton->setObjectName("AddPictures");
    removePicturesButton = new QPushButton(tr("Remove"));
    removePicturesButton->setObjectName("RemovePictures");
    auto* pictureButtons = new QVBoxLayout;
    pictureButtons->addWidget(addPicturesButton);
    pictureButtons->addWidget(removePicturesButton);
    pictureButtons->addStretch();
    auto* picturesLayout = new QHBoxLayout(picturesBox);
    picturesLayout->addWidget(pictureList, 1);
    picturesLayout->addLayout(pictureButtons);

    auto* outputBox = new QGroupBox(tr("Results"));
    folderEdit = new QLineEdit;
    folderEdit->setObjectName("OutputFolder");
    folderButton = new QPushButton(tr("Choose…"));
    folderButton->setObjectName("ChooseFolder");
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderEdit, 1);
    folderRow->addWidget(folderButton);
    typeBox = new QComboBox;
    typeBox->setObjectName("OutputType");
    // Empty data stands for keeping each picture's own type; the other items carry an extension
    // without its dot, which start hands on as options.type.
    typeBox->addItem(tr("Each picture's own type (PNG when it can't be written)"), QString());
    for (const SaveType& t : SaveTypes())
        typeBox->addItem(QStringLiteral(".%1").arg(QString::fromLatin1(t.extension)), QString::fromLatin1(t.extension));
    overwriteBox = new QCheckBox(tr("Replace files that are already there"));
    overwriteBox->setObjectName("Overwrite");
    auto* outputLayout = new QFormLayout(outputBox);
    outputLayout->addRow(tr("Folder:"), folderRow);
    outputLayout->addRow(tr("Type:"), typeBox);
    outputLayout->addRow(overwriteBox);

    startButton = new QPushButton(tr("Start"));
    startButton->setObjectName("Start");
    startButton->setDefault(true);
    closeButton = new QPushButton(tr("Close"));
    closeButton->setObjectName("Close");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stepsBox);
    layout->addWidget(picturesBox, 1);
    layout->addWidget(outputBox);
    layout->addLayout(buttons);
    resize(560, 480);

    connect(stepsFileButton, &QPushButton::clicked, this, Guarded(this, &BatchDialog::chooseStepsFile));
    // Typing a file name selects the steps-file choice, as choosing a file does.
    connect(stepsFileEdit, &QLineEdit::textEdited, this, [this] { fileStepsButton->setChecked(true); });
    connect(addPicturesButton, &QPushButton::clicked, this, Guarded(this, &BatchDialog::addPictures));
    connect(removePicturesButton, &QPushButton::clicked, this, Guarded(this, &BatchDialog::removePictures));
    connect(folderButton, &QPushButton::clicked, this, Guarded(this, &BatchDialog::chooseFolder));
    connect(startButton, &QPushButton::clicked, this, Guarded(this, &BatchDialog::start));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

BatchDialog::~BatchDialog()
{
    // The worker's lambda uses this dialog and observer_, so the destructor asks it to stop and
    // waits for it before those members go.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void BatchDialog::chooseStepsFile()
{
    const FileDialogResult chosen =
        RunOpenDialog(this, tr("Steps files (*.txt);;All files (*)"), QFileInfo(stepsFileEdit->text()).absolutePath());
    if (!chosen.accepted)
        return;
    stepsFileEdit->setText(chosen.fileName);
    fileStepsButton->setChecked(true);
}

void BatchDialog::addPictures()
{
    // The files dialog starts in the folder of the last listed picture, or with no start folder
    // when the list is empty.
    const QString start = pictureList->count() ? QFileInfo(pictureList->item(pictureList->count() - 1)->text()).absolutePath()
                                               : QString();
    const QStringList names = RunOpenFilesDialog(
        this, tr("All pictures (*.jpg *.jpeg *.bmp *.wmf *.emf *.gif *.png *.ico);;All files (*)"), start);
    // A name already in the list is skipped, so each file is listed once.
    for (const QString& name : names)
        if (pictureList->findItems(name, Qt::MatchExactly).isEmpty())
            pictureList->addItem(name);
}

void BatchDialog::removePictures()
{
    for (QListWidgetItem* item : pictureList->selectedItems())
        delete item;
}

void BatchDialog::chooseFolder()
{
    const QString folder = RunFolderDialog(this, folderEdit->text());
    // An empty result (the dialog cancelled) leaves the field as it was.
    if (!folder.isEmpty())
        folderEdit->setText(folder);
}

void BatchDialog::start()
{
    // Only one batch runs at a time; a second Start does nothing.
    if (running())
        return;
    batch::BatchOptions options;
    if (ownStepsButton->isChecked()) {
        QString problem;
        const std::vector<std::string> lines = ownSteps_(&problem);
        if (lines.empty()) {
            ShowMessage(problem + QLatin1Char(' ') + tr("Nothing was started."), QStringLiteral("Pullface"), QMessageBox::Warning);
            return;
        }
        // Read as a steps file is: every step checked before any picture is touched.
        double zoom = options.zoom;
        // zoom starts at the options' default and is passed to every ReadStep call; each line is
        // split on whitespace into the words ReadStep reads.
        for (const std::string& line : lines) {
            std::istringstream in(line);
            std::vector<std::string> words;
            for (std::string w; in >> w;)
                words.push_back(w);
            batch::Args args(std::move(words));
            options.steps.push_back(batch::ReadStep(args, zoom));
        }
    } else {
        const QString file = stepsFileEdit->text().trimmed();
        if (file.isEmpty()) {
            ShowMessage(tr("Choose the steps file, or the steps done to this picture."), QStringLiteral("Pullface"), QMessageBox::Warning);
            return;
        }
        try {
            // A file that can't be read or parsed ends here with its message, before any picture
            // is touched.
            options.steps = batch::ReadStepsFile(Bytes(file), options.zoom);
        } catch (const std::exception& e) {
            ShowMessage(tr("The steps file can't be used: %1").arg(QString::fromUtf8(e.what())), QStringLiteral("Pullface"),
                        QMessageBox::Warning);
            return;
        }
    }
    std::vector<std::string> inputs;
    // Inputs keep the list's order; ended pairs results_[i] with the observer's began[i] by this
    // order.
    for (int i = 0; i < pictureList->count(); ++i)
        inputs.push_back(Bytes(pictureList->item(i)->text()));
    if (inputs.empty()) {
        ShowMessage(tr("Add the pictures to apply the steps to."), QStringLiteral("Pullface"), QMessageBox::Warning);
        return;
    }
    const QString folder = folderEdit->text().trimmed();
    if (folder.isEmpty()) {
        ShowMessage(tr("Choose the folder the results go to."), QStringLiteral("Pullface"), QMessageBox::Warning);
        return;
    }
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        ShowMessage(tr("The folder \"%1\" can't be made.").arg(folder), QStringLiteral("Pullface"), QMessageBox::Warning);
        return;
    }
    options.outDir = Bytes(folder);
    options.type = typeBox->currentData().toString().toStdString();
    options.overwrite = overwriteBox->isChecked();

    // The previous batch's counts are reset before the worker starts, since queued calls update
    // them from then on.
    results_.clear();
    done_ = 0;
    total_ = int(inputs.size());
    cancel_ = false;
    // A new observer for every batch, with one flag per input; it stays after the worker ends
    // because ended reads its flags.
    observer_ = std::make_unique<Observer>(this, inputs.size());
    progress = new QProgressDialog(tr("Applying the steps…"), tr("Cancel"), 0, total_, this);
    progress->setObjectName("BatchProgress");
    progress->setWindowTitle(tr("Apply steps to pictures"));
    progress->setWindowModality(Qt::WindowModal);   // the editor's own windows stay usable
    // With auto close and reset off, the progress dialog stays at its last value until ended hides
    // and deletes it.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    connect(progress, &QProgressDialog::canceled, this, &BatchDialog::cancel);
    // Start stays disabled until ended enables it again.
    startButton->setEnabled(false);
    // The inputs and options are moved into the worker, so that thread reads no widget.
    worker_ = std::thread([this, inputs = std::move(inputs), options = std::move(options)] {
        std::vector<batch::BatchResult> results;
        try {
            results = batch::RunBatch(inputs, options, *observer_, &cancel_);
        } catch (const std::exception& e) {
            // When RunBatch throws, every input is reported failed with the same message, so the
            // summary still accounts for each picture.
            for (const std::string& input : inputs)
                results.push_back({input, {}, false, Shown(input).toStdString() + ": " + e.what()});
        }
        // The results reach the window's thread in a queued call, and ended runs there.
        QMetaObject::invokeMethod(this, [this, results = std::move(results)]() mutable {
            results_ = std::move(results);
            ended();
        }, Qt::QueuedConnection);
    });
}

void BatchDialog::cancel()
{
    // Sets the flag RunBatch was given; the progress dialog stays until ended removes it.
    cancel_ = true;
    if (progress)
        progress->setLabelText(tr("Cancelling: the pictures under way are finished, no other is started…"));
}

void BatchDialog::finishedOne(int index, bool ok, const QString&)
{
    // done_ counts every finished picture, written or failed; for example the title reads 3 of 10
    // after three have finished.
    ++done_;
    emit fileFinished(index, ok);
    if (progress) {
        progress->setWindowTitle(tr("Apply steps to pictures: %1 of %2").arg(done_).arg(total_));
        // Last: a window-modal progress dialog runs the events here, the batch's end among them.
        progress->setValue(done_);
    }
}

void BatchDialog::ended()
{
    // Posting ended is the worker's last act, so this join only waits for its lambda to return.
    if (worker_.joinable())
        worker_.join();
    if (progress) {
        progress->hide();
        // ended can run inside setValue's event handling, so the dialog is deleted later rather
        // than at once.
        progress->deleteLater();
        progress = nullptr;
    }
    startButton->setEnabled(true);
    int written = 0, notStarted = 0;
    QStringList failures;
    for (size_t i = 0; i < results_.size(); ++i) {
        const batch::BatchResult& r = results_[i];
        // A failure counts as not started only when cancelling was asked, its picture never
        // reported starting, and its error ends with "cancelled"; every other failure is listed.
        if (r.ok)
            ++written;
        else if (cancel_ && !observer_->began[i] && r.error.ends_with("cancelled"))
            ++notStarted;
        else
            failures << QString::fromUtf8(r.error.c_str());
    }
    QString text = tr("%1 of %2 pictures written to %3.").arg(written).arg(results_.size()).arg(folderEdit->text());
    if (notStarted)
        text += QLatin1Char('\n') + tr("Cancelled: %1 not started.").arg(notStarted);
    if (!failures.isEmpty()) {
        text += QLatin1String("\n\n") + tr("%1 failed:").arg(failures.size());
        // At most kListedFailures are listed: with 20 failures, 15 lines follow, then "and 5
        // more."
        for (int i = 0; i < failures.size() && i < kListedFailures; ++i)
            text += QLatin1Char('\n') + failures[i];
        if (failures.size() > kListedFailures)
            text += QLatin1Char('\n') + tr("and %1 more.").arg(failures.size() - kListedFailures);
    }
    // The message shows a warning icon when any picture failed, else an information icon.
    ShowMessage(text, QStringLiteral("Pullface"), failures.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    emit batchEnded();
}

void BatchDialog::closeEvent(QCloseEvent* e)
{
    if (running()) {
        // The batch is stopped first; the window stays until it has ended.
        cancel();
        // Ignoring the close keeps the window open; ended doesn't close it, so the user closes it
        // again after the summary.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

}  // namespace pf
