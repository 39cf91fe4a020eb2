// Faces are found by dlib's frontal face detector (HOG features and a linear classifier) and
// measured by dlib's 68-point shape predictor.
//
// The detector was chosen over the OpenCV cascades the caricature's face finder used after trying
// both on the test photos (the portrait; the portrait twice side by side; mirrored; turned by 15
// and by -20 degrees; mirrored and turned; a small portrait; two dogs, a cat and a landscape):
// the HOG detector found every one of those faces and nothing in the others. The frontal cascade
// "alt2" missed the portrait turned by 15 degrees, "default" saw a second face in a shoulder and
// in a collar, and the LBP cascade missed the one turned by -20. It also gives the boxes the
// shape predictor was trained on, so that its points start where they should.
#include "face/landmarks.h"

#include "picture/picture.h"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace pf {

namespace {

// Pictures are searched for faces at most this many pixels on their longer side (the detector
// finds faces from 80 pixels wide, so from about a twelfth of the picture's longer side); those
// smaller than half of it are searched at twice their size.
constexpr int kSearchSide = 960;
// Faces are measured on a copy of their surroundings on which they are this wide: a face measured
// on a camera photo's full resolution would have its points pulled by noise, and the predictor
// gives whole pixels, which on a small face enlarged are fractions of the picture's.
constexpr double kMeasuredWidth = 250;
// When no face is found upright, the picture is searched turned by these angles (degrees).
constexpr double kTurnedSearches[] = {-20, 20};
// A face whose eyes, measured, are further than this from level is measured again, turned upright.
constexpr double kLevelTolerance = 3;
constexpr int kLevelRounds = 4;

struct Model {
    dlib::shape_predictor predictor;
    dlib::frontal_face_detector detector;
    std::mutex detectorLock;   // the detector keeps scratch buffers while it searches
};

using ModelFuture = std::shared_future<std::shared_ptr<Model>>;

// The model's errors, in the program's language (English where no translation is installed).
std::runtime_error ModelError(const char* text, const QString& path)
{
    return std::runtime_error(QCoreApplication::translate("pf::Face", text).arg(path).toStdString());
}

std::shared_ptr<Model> ReadModel(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable())
        throw ModelError(QT_TRANSLATE_NOOP("pf::Face", "The face landmark model %1 cannot be read (install the "
                                                       "libdlib-data package)."),
                         path);
    auto model = std::make_shared<Model>();
    try {
        dlib::deserialize(path.toStdString()) >> model->predictor;
    } catch (const std::exception&) {
        model->predictor = dlib::shape_predictor();
    }
    if (model->predictor.num_parts() != kLandmarkCount)
        throw ModelError(QT_TRANSLATE_NOOP("pf::Face", "The file %1 is not a model of the 68 face landmarks."), path);
    model->detector = dlib::get_frontal_face_detector();
    return model;
}

// The models asked for, by file; each is read once, on a thread of its own.
std::mutex loadsLock;
std::map<QString, ModelFuture>& Loads()
{
    static std::map<QString, ModelFuture> loads;
    return loads;
}

ModelFuture LoadModel()
{
    const QString path = LandmarkModelPath();
    const std::lock_guard<std::mutex> hold(loadsLock);
    auto& loads = Loads();
    auto it = loads.find(path);
    if (it == loads.end())
        it = loads.emplace(path, std::async(std::launch::async, ReadModel, path).share()).first;
    return it->second;
}

// A face found: its box's centre and width in picture pixels, and how far it is turned
// (degrees, clockwise on the screen as the picture's y axis points down).
struct Found {
    cv::Point2d centre;
    double width;
    double angle;
};

// A 2x3 affine map as OpenCV keeps it.
cv::Point2d Map(const cv::Matx23d& m, cv::Point2d p)
{
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2), m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2)};
}

cv::Matx23d Inverse(const cv::Matx23d& m)
{
    cv::Matx23d inv;
    cv::invertAffineTransform(m, inv);
    return inv;
}

// The faces in the grey copy `grey`, turned by `angle` degrees about its centre before the search;
// `toPicture` maps the copy's pixels to the picture's.
std::vector<Found> Search(Model& model, const cv::Mat& grey, double angle, const cv::Matx23d& toPicture)
{
    cv::Mat searched = grey;
    cv::Matx23d toGrey = cv::Matx23d::eye();
    if (angle != 0) {
        // Turned within a canvas large enough to hold all of it.
        const cv::Point2f c((grey.cols - 1) / 2.0f, (grey.rows - 1) / 2.0f);
        cv::Matx23d turn = cv::getRotationMatrix2D(c, angle, 1.0);
        const double a = angle * CV_PI / 180;
        const int w = int(std::ceil(grey.cols * std::abs(std::cos(a)) + grey.rows * std::abs(std::sin(a))));
        const int h = int(std::ceil(grey.cols * std::abs(std::sin(a)) + grey.rows * std::abs(std::cos(a))));
        turn(0, 2) += (w - grey.cols) / 2.0;
        turn(1, 2) += (h - grey.rows) / 2.0;
        cv::warpAffine(grey, searched, turn, cv::Size(w, h), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
        toGrey = Inverse(turn);
    }
    std::vector<dlib::rectangle> boxes;
    {
        const std::lock_guard<std::mutex> hold(model.detectorLock);
        boxes = model.detector(dlib::cv_image<unsigned char>(searched));
    }
    std::vector<Found> found;
    const double scale = std::hypot(toPicture(0, 0), toPicture(1, 0));
    for (const dlib::rectangle& b : boxes) {
        const cv::Point2d centre((b.left() + b.right()) / 2.0, (b.top() + b.bottom()) / 2.0);
        // getRotationMatrix2D turns counter-clockwise on the screen for a positive angle: the
        // face, upright in the turned copy, is turned clockwise by `angle` in the picture.
        found.push_back({Map(toPicture, Map(toGrey, centre)), double(b.width()) * scale, angle});
    }
    return found;
}

// The picture as a grey copy reduced (or enlarged) by `scale`, averaging areas.
cv::Mat GreyCopy(const cv::Mat& bgr, double scale)
{
    cv::Mat sized;
    if (scale == 1.0)
        sized = bgr;
    else
        cv::resize(bgr, sized, cv::Size(), scale, scale, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    cv::Mat grey;
    cv::cvtColor(sized, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// The 68 points of the face, measured on a grey copy of its surroundings scaled for the face to be
// kMeasuredWidth wide and turned by `angle` so that the face stands upright; none for a face
// centred outside the picture.
std::optional<std::array<QPointF, kLandmarkCount>> Measure(const Model& model, const cv::Mat& bgr, cv::Point2d centre, double width,
                                            double angle)
{
    const double a = angle * CV_PI / 180;
    const double reach = width * (std::abs(std::cos(a)) + std::abs(std::sin(a)));
    const cv::Rect around = cv::Rect(int(std::floor(centre.x - reach)), int(std::floor(centre.y - reach)),
                                     int(std::ceil(2 * reach)) + 1, int(std::ceil(2 * reach)) + 1)
                            & cv::Rect(0, 0, bgr.cols, bgr.rows);
    const double scale = kMeasuredWidth / width;
    if (around.empty())
        return std::nullopt;
    cv::Mat grey;
    cv::cvtColor(bgr(around), grey, cv::COLOR_BGR2GRAY);
    // Picture pixel -> copy pixel, pixel centres kept: (x - left + 0.5) * scale - 0.5.
    double sx = 1, sy = 1;
    if (scale != 1) {
        const cv::Size size(std::max(1, int(std::lround(around.width * scale))),
                            std::max(1, int(std::lround(around.height * scale))));
        sx = double(size.width) / around.width;
        sy = double(size.height) / around.height;
        cv::resize(cv::Mat(grey), grey, size, 0, 0, scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
    }
    cv::Matx33d toCopy(sx, 0, (0.5 - around.x) * sx - 0.5, 0, sy, (0.5 - around.y) * sy - 0.5, 0, 0, 1);
    const cv::Point2d c(toCopy(0, 0) * centre.x + toCopy(0, 2), toCopy(1, 1) * centre.y + toCopy(1, 2));
    if (angle != 0) {
        // Turned back upright about the face's centre (counter-clockwise on the screen).
        const cv::Matx23d turn = cv::getRotationMatrix2D(cv::Point2f(float(c.x), float(c.y)), angle, 1.0);
        cv::Mat upright;
        cv::warpAffine(grey, upright, turn, grey.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        grey = upright;
        const cv::Matx33d t(turn(0, 0), turn(0, 1), turn(0, 2), turn(1, 0), turn(1, 1), turn(1, 2), 0, 0, 1);
        toCopy = t * toCopy;
    }
    const cv::Matx33d toPicture = toCopy.inv();
    const double half = width * std::sqrt(sx * sy) / 2;
    const dlib::rectangle box(long(std::lround(c.x - half)), long(std::lround(c.y - half)),
                              long(std::lround(c.x + half)), long(std::lround(c.y + half)));
    const dlib::full_object_detection shape = model.predictor(dlib::cv_image<unsigned char>(grey), box);
    std::array<QPointF, kLandmarkCount> points;
    for (int i = 0; i < kLandmarkCount; ++i) {
        const dlib::point p = shape.part(unsigned(i));
        points[size_t(i)] = QPointF(toPicture(0, 0) * p.x() + toPicture(0, 1) * p.y() + toPicture(0, 2),
                                    toPicture(1, 0) * p.x() + toPicture(1, 1) * p.y() + toPicture(1, 2));
    }
    return points;
}

QPointF Mean(const std::array<QPointF, kLandmarkCount>& points, int first, int last)
{
    QPointF sum;
    for (int i = first; i <= last; ++i)
        sum += points[size_t(i)];
    return sum / (last - first + 1);
}

}  // namespace

QString LandmarkModelPath()
{
    const QByteArray env = qgetenv("PULLFACE_LANDMARK_MODEL");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral("/usr/share/dlib/shape_predictor_68_face_landmarks.dat");
}

void StartLoadingLandmarkModel() { LoadModel(); }

void ReadLandmarkModel(const QString& path) { ReadModel(path); }

bool LandmarkModelReady() { return LoadModel().wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

std::vector<FaceLandmarks> FindFaceLandmarks(const QImage& picture)
{
    const std::shared_ptr<Model> model = LoadModel().get();
    std::vector<FaceLandmarks> faces;
    if (picture.isNull() || picture.width() < 24 || picture.height() < 24)
        return faces;
    const QImage p = ToPictureFormat(picture);
    const cv::Mat bgr(p.height(), p.width(), CV_8UC3, const_cast<uchar*>(p.constBits()), size_t(p.bytesPerLine()));

    const int side = std::max(p.width(), p.height());
    const double scale = side * 2 <= kSearchSide ? 2.0 : std::min(1.0, double(kSearchSide) / side);
    const cv::Mat grey = GreyCopy(bgr, scale);
    // Search copy pixel -> picture pixel, pixel centres kept.
    const cv::Matx23d toPicture(1 / scale, 0, 0.5 / scale - 0.5, 0, 1 / scale, 0.5 / scale - 0.5);
    std::vector<Found> found = Search(*model, grey, 0, toPicture);
    for (const double angle : kTurnedSearches) {
        if (!found.empty())
            break;
        found = Search(*model, grey, angle, toPicture);
    }

    for (const Found& f : found) {
        FaceLandmarks face;
        // A face far from level is measured again, turned upright by its eyes as measured; the
        // points of a face much turned are rough at first, hence a few rounds.
        double angle = f.angle;
        bool measured = false;
        for (int round = 0; round < kLevelRounds; ++round) {
            const auto points = Measure(*model, bgr, f.centre, f.width, angle);
            if (!points)
                break;
            face.points = *points;
            measured = true;
            const QPointF eyes = Mean(face.points, 42, 47) - Mean(face.points, 36, 41);
            const double level = std::atan2(eyes.y(), eyes.x()) * 180 / CV_PI;
            if (std::abs(level - angle) <= kLevelTolerance)
                break;
            angle = level;
        }
        if (!measured)
            continue;
        // The box, turned as the face is, and its bounds in the picture.
        const double a = f.angle * CV_PI / 180;
        const double half = f.width / 2 * (std::abs(std::cos(a)) + std::abs(std::sin(a)));
        face.box = QRect(QPoint(int(std::lround(f.centre.x - half)), int(std::lround(f.centre.y - half))),
                         QPoint(int(std::lround(f.centre.x + half)), int(std::lround(f.centre.y + half))))
                       .intersected(p.rect());
        faces.push_back(face);
    }
    std::sort(faces.begin(), faces.end(),
              [](const FaceLandmarks& a, const FaceLandmarks& b) { return a.box.center().x() < b.box.center().x(); });
    return faces;
}

}  // namespace pf
