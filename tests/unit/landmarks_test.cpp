#include "case_names.h"
#include "face/landmarks.h"
#include "formats_support.h"
#include "picture/picture.h"

#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace pf;
using namespace pf::test;

namespace {

QImage Photo(const char* name) { return LoadPicture(DataDir() + QStringLiteral("/photos/") + QLatin1String(name)); }

QImage Portrait() { return Photo("astronaut-605x469.bmp"); }

// Points of the portrait marked by hand on an enlarged copy: the middle of each eye's opening,
// the tip of the nose, the corners of the mouth, the bottom of the chin.
struct Mark {
    const char* what;
    int first, last;   // the landmarks whose mean it is
    int mirrored;      // the mark it becomes in the mirror image
    QPointF at;
};
const Mark kMarks[] = {
    {"left eye", 36, 41, 1, {261, 130}},
    {"right eye", 42, 47, 0, {317, 132}},
    {"nose tip", 30, 30, 2, {287, 164}},
    {"mouth's left corner", 48, 48, 4, {262, 181}},
    {"mouth's right corner", 54, 54, 3, {314, 181}},
    {"chin", 8, 8, 5, {287, 228}},
};
constexpr double kTolerance = 5;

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

// The portrait turned clockwise by `degrees` about its centre on a grey canvas holding all of it;
// pixel centres are mapped as the painter maps them.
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

Variant Mirrored(const QImage& portrait)
{
    const int w = portrait.width();
    return {portrait.mirrored(true, false), [w](QPointF q) { return QPointF(w - 1 - q.x(), q.y()); }};
}

struct PortraitCase {
    std::string what;
    bool mirrored;
    double degrees;
};

class PortraitLandmarks : public ::testing::TestWithParam<PortraitCase> {};

}  // namespace

// The marked points are found within a few pixels on the portrait as it is, mirrored (the
// picture's left eye is then the portrait's right one) and turned both ways.
TEST_P(PortraitLandmarks, AreWhereAPersonMarksThem)
{
    EnsureGuiApplication();
    const PortraitCase& c = GetParam();
    Variant v{Portrait(), [](QPointF q) { return q; }};
    if (c.mirrored)
        v = Mirrored(v.picture);
    if (c.degrees != 0) {
        const auto before = v.map;
        Variant t = Turned(v.picture, c.degrees);
        v = {t.picture, [before, after = t.map](QPointF q) { return after(before(q)); }};
    }
    const std::vector<FaceLandmarks> faces = FindFaceLandmarks(v.picture);
    ASSERT_EQ(faces.size(), 1u);
    const FaceLandmarks& face = faces[0];
    for (const Mark& m : kMarks) {
        const Mark& source = c.mirrored ? kMarks[m.mirrored] : m;
        const QPointF expected = v.map(source.at);
        const QPointF found = Mean(face, m.first, m.last);
        EXPECT_LE(std::hypot(found.x() - expected.x(), found.y() - expected.y()), kTolerance)
            << m.what << ": found " << found.x() << ", " << found.y() << "; marked " << expected.x() << ", "
            << expected.y();
    }
    EXPECT_TRUE(face.box.contains(Mean(face, 36, 41).toPoint()) && face.box.contains(Mean(face, 42, 47).toPoint()));
}

INSTANTIATE_TEST_SUITE_P(Landmarks, PortraitLandmarks,
                         ::testing::Values(PortraitCase{"upright", false, 0}, PortraitCase{"mirrored", true, 0},
                                           PortraitCase{"turned 15 degrees", false, 15},
                                           PortraitCase{"turned -15 degrees", false, -15},
                                           PortraitCase{"mirrored and turned 15 degrees", true, 15},
                                           PortraitCase{"turned 20 degrees", false, 20}),
                         NameBy<&PortraitCase::what>());

// Two portraits side by side: two faces, left to right, each with its own points.
TEST(Landmarks, TwoFacesSideBySideComeLeftToRight)
{
    EnsureGuiApplication();
    const QImage one = Portrait();
    QImage two = NewPicture(2 * one.width(), one.height());
    {
        QPainter p(&two);
        p.drawImage(0, 0, one);
        p.drawImage(one.width(), 0, one);
    }
    const std::vector<FaceLandmarks> faces = FindFaceLandmarks(two);
    ASSERT_EQ(faces.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const QPointF shift(double(i) * one.width(), 0);
        for (const Mark& m : kMarks) {
            const QPointF d = Mean(faces[i], m.first, m.last) - (m.at + shift);
            EXPECT_LE(std::hypot(d.x(), d.y()), kTolerance) << "face " << i << ", " << m.what;
        }
    }
    EXPECT_LT(faces[0].box.right(), one.width());
    EXPECT_GE(faces[1].box.left(), one.width());
}

TEST(Landmarks, NoFaceInDogsCatsOrLandscapes)
{
    EnsureGuiApplication();
    for (const char* name : {"sample.bmp", "cat.png", "large.jpg"})
        EXPECT_TRUE(FindFaceLandmarks(Photo(name)).empty()) << name;
    EXPECT_TRUE(FindFaceLandmarks(QImage()).empty());
    EXPECT_TRUE(LandmarkModelReady());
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
        {DataDir() + QStringLiteral("/photos/cat.png"), "it is not a shape predictor's model"},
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
    EXPECT_EQ(FindFaceLandmarks(portrait).size(), 1u);
}
