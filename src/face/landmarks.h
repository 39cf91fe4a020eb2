// Face landmarks: every face of a picture with the 68 points of the usual layout (jaw 0-16,
// brows 17-26, nose 27-35, eyes 36-47, mouth 48-67), found by a trained shape predictor whose
// model (about 100 MB) is read once per process, on a worker thread.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

namespace pf {

constexpr int kLandmarkCount = 68;

struct FaceLandmarks {
    QRect box;                                     // the face as found, picture pixels
    std::array<QPointF, kLandmarkCount> points;    // picture pixels: pixel (i, j)'s centre is (i, j)
};

// Starts reading the model on a worker thread and returns at once; calling it again does nothing
// (unless LandmarkModelPath() has changed since: then that model is read too).
void StartLoadingLandmarkModel();

// Whether the model has been read (or has failed to be), without waiting.
bool LandmarkModelReady();

// Every face's 68 points, faces left to right; faces turned in the picture's plane by up to
// about 20 degrees included. Starts reading the model if nobody has, and waits for it if it is
// still being read. Throws std::runtime_error (a one-line message) when the model can't be read.
// Safe to call from several threads at once.
std::vector<FaceLandmarks> FindFaceLandmarks(const QImage& picture);

// Reads the model file on the calling thread, and lets it go: whether it is a model of the 68
// points (std::runtime_error as above when not), and how long reading takes.
void ReadLandmarkModel(const QString& path);

// The model file: /usr/share/dlib/shape_predictor_68_face_landmarks.dat of the libdlib-data
// package, or the file named by PULLFACE_LANDMARK_MODEL.
QString LandmarkModelPath();

}  // namespace pf
