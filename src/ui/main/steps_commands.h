// File → Save steps…: what was done to the picture since it was opened, written as a steps file
// of pullface-cli that, given the opened file, makes the picture as it is now.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

namespace pf {

class Document;
class Jobs;
class MainWindow;

class StepsCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's Save steps command; it waits while `jobs` runs a job.
    StepsCommands(Document* document, Jobs* jobs, MainWindow* window);

    // The save dialog, then the steps written.
    void saveSteps();
    // Writes the picture's steps to the file, through a temporary file renamed into place. A step
    // that can't be written (a paste) is named in a message and nothing is written: false.
    bool writeSteps(const QString& fileName);

    // The picture's steps as lines of pullface-cli, the first `zoom 100`; with a step no line can
    // say, none, and `problem` (when given) says which step it is.
    static std::vector<std::string> PictureSteps(const Document& doc, QString* problem = nullptr);

private:
    Document* doc_;
    Jobs* jobs_;
    MainWindow* window_;
};

}  // namespace pf
