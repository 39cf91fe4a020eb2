#include "editor/document.h"
#include "face/caricature.h"
#include "face/face_finder.h"
#include "formats_support.h"
#include "picture/picture.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace pf;
using namespace pf::test;

namespace {

QImage Photo(const char* name) { return LoadPicture(DataDir() + QStringLiteral("/photos/") + QLatin1String(name)); }

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(a.width()) * a.height() * 3);
}

QImage Caricature(const QImage& picture, int strength)
{
    Document doc;
    doc.replace(picture);
    WarpProgress none;
    ApplyCaricatureSteps(doc, PlanCaricature(FindFaces(picture), strength, 100), 100, none);
    return doc.picture();
}

}  // namespace

// The eyes as marked by hand on the portrait (pupil centres).
TEST(FaceFinder, FindsThePortraitsEyesWhereAPersonSeesThem)
{
    EnsureGuiApplication();
    const std::vector<Face> faces = FindFaces(Photo("astronaut-605x469.bmp"));
    ASSERT_EQ(faces.size(), 1u);
    const Face& f = faces[0];
    EXPECT_LE(std::hypot(f.leftEye.x() - 261, f.leftEye.y() - 130), 5.0);
    EXPECT_LE(std::hypot(f.rightEye.x() - 318, f.rightEye.y() - 132), 5.0);
    EXPECT_TRUE(f.box.contains(f.leftEye.toPoint()) && f.box.contains(f.rightEye.toPoint()));
}

TEST(FaceFinder, FindsNoFaceInDogsLandscapesOrCats)
{
    EnsureGuiApplication();
    for (const char* name : {"sample.bmp", "large.jpg", "cat.png"})
        EXPECT_TRUE(FindFaces(Photo(name)).empty()) << name;
}

// Two portraits side by side: two faces, each with its own steps; a face cut by the picture's edge
// is left alone.
TEST(FaceFinder, TwoPortraitsGetTwoCaricaturesAndAHalfFaceNone)
{
    EnsureGuiApplication();
    const QImage one = Photo("astronaut-605x469.bmp").copy(140, 20, 300, 300);
    QImage two = NewPicture(600, 300);
    {
        QPainter p(&two);
        p.drawImage(0, 0, one);
        p.drawImage(300, 0, one.mirrored(true, false));
    }
    const std::vector<Face> faces = FindFaces(two);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_LT(faces[0].box.right(), 300);
    EXPECT_GE(faces[1].box.left(), 300);
    EXPECT_EQ(PlanCaricature(faces, 50, 100).size(), 2 * PlanCaricature({faces[0]}, 50, 100).size());

    const QImage half = one.copy(one.width() / 2 - 20, 0, one.width() / 2 + 20, one.height());   // the face's right half
    EXPECT_TRUE(FindFaces(half).empty());
}

TEST(Caricature, StrengthOneChangesLittleAndAHundredALot)
{
    EnsureGuiApplication();
    const QImage photo = Photo("astronaut-605x469.bmp");
    const double weak = MeanDifference(photo, Caricature(photo, 1));
    const double middle = MeanDifference(photo, Caricature(photo, 50));
    const double strong = MeanDifference(photo, Caricature(photo, 100));
    EXPECT_LT(weak, 0.2);
    EXPECT_GT(middle, 5 * weak);
    EXPECT_GT(strong, 1.5 * middle);
    EXPECT_THROW(PlanCaricature({}, 0, 100), std::invalid_argument);
    EXPECT_THROW(PlanCaricature({}, 101, 100), std::invalid_argument);
}

// The plan's slider values give the same picture pixels at any zoom, as clicks at that zoom would.
TEST(Caricature, StepsIncludeBothEyesAndFollowTheZoom)
{
    EnsureGuiApplication();
    const std::vector<Face> faces = FindFaces(Photo("astronaut-605x469.bmp"));
    ASSERT_EQ(faces.size(), 1u);
    const std::vector<CaricatureStep> at100 = PlanCaricature(faces, 50, 100);
    int eyes = 0;
    for (const CaricatureStep& s : at100)
        if (s.tool == ToolId::Expand && (std::hypot(s.at.x() - faces[0].leftEye.x(), s.at.y() - faces[0].leftEye.y()) < 1
                                         || std::hypot(s.at.x() - faces[0].rightEye.x(), s.at.y() - faces[0].rightEye.y()) < 1))
            ++eyes;
    EXPECT_EQ(eyes, 2);
    const std::vector<CaricatureStep> at50 = PlanCaricature(faces, 50, 50);
    ASSERT_EQ(at50.size(), at100.size());
    for (size_t i = 0; i < at50.size(); ++i)
        EXPECT_NEAR(at50[i].values[0] * 2, at100[i].values[0], 1) << at50[i].cliText();
}
