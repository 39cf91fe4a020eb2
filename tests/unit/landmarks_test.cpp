#include "face/landmarks.h"
#include "formats_support.h"
#include "picture/picture.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

using namespace pf;
using namespace pf::test;

namespace {

QImage Photo(const char* name) { return LoadPicture(DataDir() + QStringLiteral("/photos/") + QLatin1String(name)); }

QImage Portrait() { return Photo("astronaut-605x469.bmp"); }

// Points of the portrait marked by hand on an enlarged copy: the middle of each eye's opening,
// the tip of the nose, the corners of the mouth, the bottom of the chin.
struct Mark {
    const char* what;
    int first, last;    // the landmarks whose mean it is
    int mirrored;       // the mark it becomes in the mirror image
    QPointF at;
    double tolerance;   // pixels: the eyes' middles are the means of six points each
};
const Mark kMarks[] = {
    {"left eye", 36, 41, 1, {261, 130}, 3},
    {"right eye", 42, 47, 0, {317, 132}, 3},
    {"nose tip", 30, 30, 2, {287, 164}, 4},
    {"mouth's left corner", 48, 48, 4, {262, 181}, 6},
    {"mouth's right corner", 54, 54, 3, {314, 181}, 6},
    {"chin", 8, 8, 5, {287, 228}, 6},
};

QPointF Mean(const FaceLandmarks& f, int first, int last)
{
    QPointF sum;
    for (int i = first; i <= last; ++i)
        sum += f.points[size_t(i)];
    return sum / (last - first + 1);
}

// A picture made from the portrait, and where a point of the portrait is in it.
struct Variant {
    QImage picture;
    std::function<QPointF(QPointF)> map;
};

Variant Same(const QImage& portrait) { return {portrait, [](QPointF q) { return q; }}; }

Variant Mirrored(const QImage& portrait)
{
    const int w = portrait.width();
    return {portrait.mirrored(true, false), [w](QPointF q) { return QPointF(w - 1 - q.x(), q.y()); }};
}

// The portrait turned clockwise on the screen by `degrees` about its centre, on a grey canvas
// holding all of it; pixel centres are mapped as the painter maps them.
Variant Turned(const QImage& portrait, double degrees)
{
    QTransform turn;
    turn.rotate(degrees);
    const QRectF bounds = turn.mapRect(QRectF(portrait.rect()));
    turn *= QTransform::fromTranslate(-bounds.left(), -bounds.top());
    QImage canvas = NewPicture(int(std::ceil(bounds.width())), int(std::ceil(bounds.height())));
    canvas.fill(QColor(128, 128, 128));
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(turn);
        p.drawImage(0, 0, portrait);
    }
    return {canvas, [turn](QPointF q) { return turn.map(q + QPointF(0.5, 0.5)) - QPointF(0.5, 0.5); }};
}

Variant Scaled(const QImage& portrait, int width)
{
    const QImage scaled = ToPictureFormat(portrait.scaledToWidth(width, Qt::SmoothTransformation));
    const double k = double(scaled.width()) / portrait.width();
    return {scaled, [k](QPointF q) { return (q + QPointF(0.5, 0.5)) * k - QPointF(0.5, 0.5); }};
}

// A picture and the portraits in it, left to right.
struct Scene {
    QImage picture;
    struct Face {
        std::function<QPointF(QPointF)> map;
        bool mirrored;      // the picture's left eye is the portrait's right one
        double tolerance;   // times the marks' own
    };
    std::vector<Scene::Face> faces;
};

Scene OnePortrait(const Variant& v, bool mirrored = false, double tolerance = 1) { return {v.picture, {{v.map, mirrored, tolerance}}}; }

Scene MirroredAndTurned(double degrees)
{
    const Variant m = Mirrored(Portrait());
    const Variant t = Turned(m.picture, degrees);
    return OnePortrait({t.picture, [m, t](QPointF q) { return t.map(m.map(q)); }}, true);
}

Scene TwoPortraits()
{
    const QImage one = Portrait();
    QImage two = NewPicture(2 * one.width(), one.height());
    {
        QPainter p(&two);
        p.drawImage(0, 0, one);
        p.drawImage(one.width(), 0, one);
    }
    const double w = one.width();
    return {two, {{[](QPointF q) { return q; }, false, 1}, {[w](QPointF q) { return q + QPointF(w, 0); }, false, 1}}};
}

struct SceneCase {
    std::string what;
    std::function<Scene()> make;
};

// The detector finds a face as it is up to about 30 degrees; beyond, in the picture turned back.
// A large picture is searched on a reduced copy, its faces measured on reduced copies of their
// own; a small one is searched at twice its size.
const SceneCase kScenes[] = {
    {"the portrait", [] { return OnePortrait(Same(Portrait())); }},
    {"mirrored", [] { return OnePortrait(Mirrored(Portrait()), true); }},
    {"turned clockwise 15 degrees", [] { return OnePortrait(Turned(Portrait(), 15)); }},
    {"turned anticlockwise 15 degrees", [] { return OnePortrait(Turned(Portrait(), -15)); }},
    {"mirrored and turned clockwise 15 degrees", [] { return MirroredAndTurned(15); }},
    {"turned clockwise 20 degrees", [] { return OnePortrait(Turned(Portrait(), 20)); }},
    {"turned anticlockwise 30 degrees", [] { return OnePortrait(Turned(Portrait(), -30)); }},
    {"turned clockwise 45 degrees", [] { return OnePortrait(Turned(Portrait(), 45)); }},
    {"turned anticlockwise 50 degrees", [] { return OnePortrait(Turned(Portrait(), -50)); }},
    {"four times as large", [] { return OnePortrait(Scaled(Portrait(), 4 * 605), false, 4); }},
    {"half as large", [] { return OnePortrait(Scaled(Portrait(), 605 / 2)); }},
    {"two portraits side by side", TwoPortraits},
    {"two dogs", [] { return Scene{Photo("sample.bmp"), {}}; }},
    {"a cat", [] { return Scene{Photo("cat.png"), {}}; }},
    {"a landscape of 24 megapixels", [] { return Scene{Photo("large.jpg"), {}}; }},
    {"no picture", [] { return Scene{QImage(), {}}; }},
};

}  // namespace

// The marked points are found within a few pixels in every picture made of the portrait, and no
// face where there is none; pictures searched at once (the detector is shared) give what each
// gives alone. One test for all, as the model is read once a process.
TEST(Landmarks, AreWhereAPersonMarksThem)
{
    EnsureGuiApplication();
    std::vector<QImage> pictures;
    std::vector<std::vector<FaceLandmarks>> alone;
    for (const SceneCase& c : kScenes) {
        SCOPED_TRACE(c.what);
        const Scene scene = c.make();
        const std::vector<FaceLandmarks> faces = FindFaceLandmarks(scene.picture);
        if (pictures.size() < 4) {
            pictures.push_back(scene.picture);
            alone.push_back(faces);
        }
        ASSERT_EQ(faces.size(), scene.faces.size());
        for (size_t i = 0; i < faces.size(); ++i) {
            const Scene::Face& portrait = scene.faces[i];
            const FaceLandmarks& face = faces[i];
            for (const Mark& m : kMarks) {
                const QPointF expected = portrait.map((portrait.mirrored ? kMarks[m.mirrored] : m).at);
                const QPointF found = Mean(face, m.first, m.last);
                EXPECT_LE(std::hypot(found.x() - expected.x(), found.y() - expected.y()), m.tolerance * portrait.tolerance)
                    << "face " << i << ", " << m.what << ": found " << found.x() << ", " << found.y() << "; marked "
                    << expected.x() << ", " << expected.y();
            }
            EXPECT_TRUE(face.box.contains(Mean(face, 36, 41).toPoint()) && face.box.contains(Mean(face, 42, 47).toPoint()));
        }
        if (faces.size() == 2) {
            EXPECT_LT(faces[0].box.right(), faces[1].box.left());
        }
    }
    EXPECT_TRUE(LandmarkModelReady());

    std::vector<std::vector<FaceLandmarks>> together(pictures.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < pictures.size(); ++i)
        threads.emplace_back([&, i] { together[i] = FindFaceLandmarks(pictures[i]); });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_EQ(together[i].size(), alone[i].size());
        for (size_t k = 0; k < alone[i].size(); ++k) {
            EXPECT_EQ(together[i][k].box, alone[i][k].box) << kScenes[i].what;
            EXPECT_EQ(together[i][k].points, alone[i][k].points) << kScenes[i].what;
        }
    }
}

// A model that is missing or is no model at all: a one-line message naming it, and what to do.
TEST(Landmarks, AModelThatCannotBeReadIsAClearError)
{
    EnsureGuiApplication();
    const QImage portrait = Portrait();
    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {QStringLiteral("/nonexistent"), "(install the libdlib-data package)"},
        {DataDir() + QStringLiteral("/photos/cat.png"), "is not a model of the 68 face landmarks"},
    };
    for (const auto& c : cases) {
        qputenv("PULLFACE_LANDMARK_MODEL", c.path.toLocal8Bit());
        try {
            FindFaceLandmarks(portrait);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.path.toStdString()), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
        EXPECT_TRUE(LandmarkModelReady());   // failed, and says so without waiting
    }
    qunsetenv("PULLFACE_LANDMARK_MODEL");
    EXPECT_EQ(LandmarkModelPath(), QStringLiteral("/usr/share/dlib/shape_predictor_68_face_landmarks.dat"));
}
