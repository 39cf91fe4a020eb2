// Opening a picture file without trusting it: the file is decoded away from the caller, so a
// decoder that hangs, crashes or runs out of memory on a hostile file becomes a PictureError and
// leaves the caller untouched. Safe to call from any thread; the call blocks until the picture is
// decoded, refused or cancelled.
#pragma once

#include <QImage>
#include <QString>
#include <atomic>

namespace pf {

// Lets another thread stop a load under way.
class LoadCancel {
public:
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled_{false};
};

// Opens the picture file as LoadPicture does and throws the same PictureErrors; a load stopped
// through `cancel` throws PictureError (PictureProblem::Cancelled).
QImage LoadPictureIsolated(const QString& fileName, const LoadCancel* cancel = nullptr);

}  // namespace pf
