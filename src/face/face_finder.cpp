#include "face/face_finder.h"

#include "picture/picture.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace pf {

namespace {

// Pictures are searched at most this many pixels on their longer side: faces worth a caricature
// stay large enough, and a camera photo is searched in a few tens of milliseconds.
constexpr int kSearchSide = 960;

struct Models {
    cv::CascadeClassifier face;
    cv::CascadeClassifier eye;
};

// The models, loaded once; the classifiers are used under a lock (they keep state while detecting).
Models& LoadedModels()
{
    static Models models;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString folder = FaceModelFolder();
        const auto load = [&](cv::CascadeClassifier& c, const char* name) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            if (!QFileInfo::exists(path) || !c.load(path.toStdString()))
                throw std::runtime_error("The face finder's model " + path.toStdString()
                                         + " cannot be read (install the opencv-data package).");
        };
        load(models.face, "haarcascade_frontalface_alt2.xml");
        load(models.eye, "haarcascade_eye.xml");
    });
    return models;
}

// The picture as an 8-bit grey image, reduced by `scale` (<= 1) with area averaging.
cv::Mat GreyCopy(const QImage& picture, double scale)
{
    const QImage p = ToPictureFormat(picture);
    cv::Mat bgr(p.height(), p.width(), CV_8UC3, const_cast<uchar*>(p.constBits()), size_t(p.bytesPerLine()));
    cv::Mat small;
    if (scale < 1.0)
        cv::resize(bgr, small, cv::Size(), scale, scale, cv::INTER_AREA);
    else
        small = bgr;
    cv::Mat grey;
    cv::cvtColor(small, grey, cv::COLOR_BGR2GRAY);
    cv::equalizeHist(grey, grey);
    return grey;
}

cv::Point2d Centre(const cv::Rect& r) { return {r.x + r.width / 2.0, r.y + r.height / 2.0}; }

}  // namespace

double Face::eyeDistance() const { return std::hypot(rightEye.x() - leftEye.x(), rightEye.y() - leftEye.y()); }

QString FaceModelFolder()
{
    const QByteArray env = qgetenv("PULLFACE_FACE_MODELS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/usr/share/opencv4/haarcascades");
}

std::vector<Face> FindFaces(const QImage& picture)
{
    std::vector<Face> faces;
    if (picture.isNull() || picture.width() < 24 || picture.height() < 24)
        return faces;
    Models& models = LoadedModels();
    static std::mutex lock;
    const std::lock_guard<std::mutex> hold(lock);

    const double scale = std::min(1.0, double(kSearchSide) / std::max(picture.width(), picture.height()));
    const cv::Mat grey = GreyCopy(picture, scale);
    const int minFace = std::max(24, std::min(grey.cols, grey.rows) / 12);
    std::vector<cv::Rect> found;
    models.face.detectMultiScale(grey, found, 1.1, 4, 0, cv::Size(minFace, minFace));

    for (const cv::Rect& f : found) {
        // A face touching the picture's edge is partly outside it: left alone.
        const int margin = std::max(2, f.width / 20);
        if (f.x < margin || f.y < margin || f.x + f.width > grey.cols - margin || f.y + f.height > grey.rows - margin)
            continue;
        // The eyes in the upper part of the face, one in each half.
        const cv::Rect upper(f.x, f.y + f.height / 6, f.width, f.height / 2);
        std::vector<cv::Rect> eyes;
        const int minEye = std::max(6, f.width / 10);
        models.eye.detectMultiScale(grey(upper), eyes, 1.1, 3, 0, cv::Size(minEye, minEye),
                                    cv::Size(f.width / 2, f.width / 2));
        const double mid = upper.width / 2.0;
        const cv::Rect* left = nullptr;
        const cv::Rect* right = nullptr;
        for (const cv::Rect& e : eyes) {
            const double cx = e.x + e.width / 2.0;
            const cv::Rect*& side = cx < mid ? left : right;
            if (!side || e.area() > side->area())
                side = &e;
        }
        if (!left || !right)
            continue;   // turned, covered or closed: not both eyes
        cv::Point2d l = Centre(*left) + cv::Point2d(upper.x, upper.y);
        cv::Point2d r = Centre(*right) + cv::Point2d(upper.x, upper.y);
        const double d = std::hypot(r.x - l.x, r.y - l.y);
        // Eyes level within about 15 degrees, a plausible distance apart, around the face's middle.
        const double faceMid = f.x + f.width / 2.0;
        if (std::abs(r.y - l.y) > 0.27 * d || d < 0.25 * f.width || d > 0.65 * f.width
            || std::abs((l.x + r.x) / 2 - faceMid) > 0.15 * f.width)
            continue;
        Face face;
        face.box = QRect(int(std::lround(f.x / scale)), int(std::lround(f.y / scale)), int(std::lround(f.width / scale)),
                         int(std::lround(f.height / scale)))
                       .intersected(picture.rect());
        face.leftEye = QPointF(l.x / scale, l.y / scale);
        face.rightEye = QPointF(r.x / scale, r.y / scale);
        if (face.eyeDistance() < kMinEyeDistance)
            continue;
        faces.push_back(face);
    }
    std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.box.x() < b.box.x(); });
    return faces;
}

}  // namespace pf
