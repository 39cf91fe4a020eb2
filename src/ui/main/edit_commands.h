// The commands that change the picture from the main window: undo, redo, restore (back to the
// picture as opened), the one-click caricature and the face dialog's result.
#pragma once

#include "face/face_plan.h"

#include <QObject>
#include <optional>
#include <vector>

namespace pf {

class Document;
class Jobs;
class MainWindow;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // Binds the window's undo, redo and restore commands; they wait while `jobs` runs a job.
    EditCommands(Document* document, Jobs* jobs, MainWindow* window);

    void undo();
    void redo();
    void restore();
    // The one-click caricature on every face found, as one history step; no face: a message.
    void caricature(int strength);
    // The settings on the faces given (found on the picture as it is), as one history step, by the
    // same path as the caricature.
    void changeFaces(const std::vector<FaceLandmarks>& faces, const FaceSettings& settings);

private:
    // The faces' steps (faces found first when none are given; strength > 0: the one-click
    // caricature's plan) applied to a copy of the picture in a job, committed as one step.
    void run(std::optional<std::vector<FaceLandmarks>> faces, const FaceSettings& settings, int strength);

    Document* doc_;
    Jobs* jobs_;
    MainWindow* window_;
};

}  // namespace pf
