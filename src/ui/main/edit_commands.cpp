#include "ui/main/edit_commands.h"

#include "editor/document.h"
#include "face/caricature.h"
#include "face/landmarks.h"
#include "ui/jobs.h"
#include "ui/main/main_window.h"
#include "ui/messages.h"

#include <QStatusBar>
#include <memory>

namespace pf {

EditCommands::EditCommands(Document* document, Jobs* jobs, MainWindow* window)
    : QObject(window), doc_(document), jobs_(jobs), window_(window)
{
    window->bind(Command::Undo, [this] { undo(); });
    window->bind(Command::Redo, [this] { redo(); });
    window->bind(Command::Restore, [this] { restore(); });
}

void EditCommands::undo() { jobs_->whenIdle([this] { doc_->undo(); }); }
void EditCommands::redo() { jobs_->whenIdle([this] { doc_->redo(); }); }

// One history step; only the tiles that differ from the picture as opened are copied.
void EditCommands::restore() { jobs_->whenIdle([this] { doc_->restore(); }); }

void EditCommands::caricature(int strength)
{
    FaceSettings settings;
    settings.caricature = strength;
    run(std::nullopt, settings, strength);
}

void EditCommands::changeFaces(const std::vector<FaceLandmarks>& faces, const FaceSettings& settings)
{
    run(faces, settings, 0);
}

void EditCommands::run(std::optional<std::vector<FaceLandmarks>> given, const FaceSettings& settings, int strength)
{
    jobs_->whenIdle([this, given = std::move(given), settings, strength] {
        // Found (unless given) and warped on a copy of the picture, taken by the document as one
        // history step.
        struct Result { size_t faces = 0; bool changed = false; PictureEdit edit; std::vector<CaricatureStep> steps; };
        auto result = std::make_shared<Result>();
        QImage picture = doc_->picture();
        const double zoom = doc_->zoomPercent();
        Jobs::Job job;
        job.name = given ? tr("Changing the faces") : tr("Finding the faces");
        job.quick = qint64(picture.width()) * picture.height() <= Jobs::QuickPixels;
        job.work = [picture, zoom, given, settings, strength, result](JobContext& context) mutable {
            const std::vector<FaceLandmarks> faces = given ? *given : FindFaceLandmarks(picture);
            result->faces = faces.size();
            if (faces.empty())
                return;
            result->steps = strength ? PlanCaricature(faces, strength, zoom) : PlanFaces(faces, settings, zoom);
            result->edit = Document::EditCopy(std::move(picture), QImage(), [&](Document& d) {
                result->changed = !ApplyCaricatureSteps(d, result->steps, zoom, context.progress()).isEmpty();
            });
        };
        job.done = [this, result, zoom] {
            if (result->faces == 0) {
                ShowMessage(tr("No face was found in the picture. The one-click caricature needs a face looking at "
                               "the camera, whole and not too small."));
                return;
            }
            if (!result->changed) {
                // Nothing to undo and nothing to save: the picture stays as it was, unmarked.
                window_->showPictureMessage(tr("The caricature changed no pixel: the face is too small for this strength."));
                return;
            }
            doc_->commit(std::move(result->edit));
            // Kept as the ordinary steps it is made of: at another zoom it would plan others.
            for (const CaricatureStep& s : result->steps)
                RecordStep(*doc_, Tool(s.tool), s.call(zoom));
            doc_->backup();
            window_->showPictureMessage(result->faces == 1 ? tr("1 face changed.")
                                                           : tr("%1 faces changed.").arg(result->faces));
        };
        jobs_->start(std::move(job));
    });
}

}  // namespace pf
