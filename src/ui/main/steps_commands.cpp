/*
 * Writes the document's recorded steps to a text file from the Save Steps command, which the
 * constructor binds to saveSteps. saveSteps waits until no job runs, then checks the steps with
 * PictureSteps before showing any dialog. It then suggests a file name beside the opened picture
 * and confirms any overwrite. writeSteps builds the lines again, puts a title line naming the
 * starting picture above them, writes everything through QSaveFile and reports the step count on
 * the status bar. Every failure ends in a warning box and saves nothing.
 */
#include "ui/main/steps_commands.h"

#include "batch/steps_file.h"
#include "editor/document.h"
#include "ui/dialogs.h"
#include "ui/jobs.h"
#include "ui/main/file_commands.h"
#include "ui/main/main_window.h"
#include "ui/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace pf {

StepsCommands::StepsCommands(Document* document, Jobs* jobs, MainWindow* window)
    : QObject(window), doc_(document), jobs_(jobs), window_(window)
{
    window->bind(Command::SaveSteps, [this] { saveSteps(); });
}

// Returns an empty list when FirstMarker finds a step that can't be written, and says which one in
// `problem` counting from 1: a marker at index 2 of 5 steps gives "Step 3 of 5". Otherwise the
// list holds at least the zoom line, so an empty result always means a marker was found.
std::vector<std::string> StepsCommands::PictureSteps(const Document& doc, QString* problem)
{
    const std::vector<RecordedStep> steps = doc.steps();
    const int marker = FirstMarker(steps);
    if (marker >= 0) {
        // `problem` may be null when only the lines are wanted.
        if (problem)
            *problem = tr("Step %1 of %2 (%3) can't be written as a step of pullface-cli.")
                           .arg(marker + 1)
                           .arg(steps.size())
                           .arg(tr(steps[size_t(marker)].text.c_str()));
        return {};
    }
    std::vector<std::string> lines{"zoom 100"};
    for (std::string& line : StepLines(steps))
        lines.push_back(std::move(line));
    return lines;
}

void StepsCommands::saveSteps()
{
    jobs_->whenIdle([this] {
        QString problem;
        // Checked before the dialog, so no file name is asked for steps that can't be written.
        if (PictureSteps(*doc_, &problem).empty()) {
            ShowMessage(problem + QLatin1Char(' ') + tr("No steps were saved."), QStringLiteral("Pullface"),
                        QMessageBox::Warning);
            return;
        }
        const QString& picture = doc_->openedFileName;
        // An opened picture /pics/face.jpg gives the suggestion /pics/face.steps.txt; with no
        // opened picture it is "steps.txt" in the remembered folder.
        const QString suggested = picture.isEmpty()
                                      ? QDir(FileCommands::RememberedFolder()).filePath(tr("steps") + ".txt")
                                      : QFileInfo(picture).dir().filePath(QFileInfo(picture).completeBaseName() + ".steps.txt");
        const QString filters = tr("Steps files (*.txt);;All files (*)");
        const FileDialogResult chosen = RunSaveDialog(window_, filters, 1, suggested);
        if (!chosen.accepted)
            return;
        QString target = chosen.fileName;
        // ".txt" is added only under the steps filter and only to a name with no suffix: "mine"
        // becomes "mine.txt", while "mine.v2" is kept as it is. Under All files the name is kept
        // as typed.
        if (chosen.filterIndex == 1 && QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".txt");
        if (QFileInfo::exists(target)
            && ShowMessage(tr("\"%1\" already exists. Do you want to replace it?").arg(QFileInfo(target).fileName()),
                           QStringLiteral("Pullface"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        writeSteps(target);
    });
}

bool StepsCommands::writeSteps(const QString& fileName)
{
    QString problem;
    // The check is repeated here, so writeSteps refuses a marker step whoever calls it.
    const std::vector<std::string> lines = PictureSteps(*doc_, &problem);
    if (lines.empty()) {
        ShowMessage(problem + QLatin1Char(' ') + tr("No steps were saved."), QStringLiteral("Pullface"), QMessageBox::Warning);
        return false;
    }
    // The first line names the picture the steps start from (a name on one line).
    QString name = !doc_->openedFileName.isEmpty() ? QFileInfo(doc_->openedFileName).fileName()
                   : doc_->fileName.isEmpty()      ? tr("the built-in picture")
                                                   : tr("the picture recovered for %1").arg(QFileInfo(doc_->fileName).fileName());
    // Line breaks become spaces so the title stays on one line: "a\nb" is written as "a b".
    name.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QByteArray text = QByteArray::fromStdString(batch::StepsFileText(lines, tr("Steps made in Pullface from %1").arg(name).toStdString()));
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        ShowMessage(tr("The steps could not be written to \"%1\": %2").arg(QFileInfo(fileName).fileName(), file.errorString()),
                    QStringLiteral("Pullface"), QMessageBox::Warning);
        return false;
    }
    // Counts the recorded steps, not the lines. Three steps are reported as "3 in all", although
    // the zoom line makes four step lines.
    window_->showPictureMessage(tr("Steps saved to %1 (%2 in all).").arg(QFileInfo(fileName).fileName()).arg(doc_->steps().size()), 5000);
    return true;
}

}  // namespace pf
