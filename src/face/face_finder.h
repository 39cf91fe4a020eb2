// Finding faces in a picture: each frontal face with its two eyes, in picture pixels. Detection
// runs on a reduced grey copy of large pictures and the results are mapped back.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

namespace pf {

struct Face {
    QRect box;          // the face, picture pixels
    QPointF leftEye;    // the eye on the picture's left
    QPointF rightEye;
    double eyeDistance() const;
};

// The frontal faces of the picture, left to right, with both eyes found inside each. Faces too
// small to work on (eyes closer than kMinEyeDistance pixels), turned (eyes far from level or
// off the face's middle), or reaching the picture's edge are left out. Throws std::runtime_error
// when the detector's models can't be loaded.
std::vector<Face> FindFaces(const QImage& picture);

constexpr double kMinEyeDistance = 12.0;

// Where the detector's models are looked for (the cascades of the opencv-data package).
QString FaceModelFolder();

}  // namespace pf
