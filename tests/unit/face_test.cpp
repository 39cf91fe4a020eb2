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

// Two portraits side by side: two faces; a face cut by the picture's edge
// is left alone.
TEST(FaceFinder, TwoPortraitsAreTwoFacesAndAHalfFaceNone)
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

    const QImage half = one.copy(one.width() / 2 - 20, 0, one.width() / 2 + 20, one.height());   // the face's right half
    EXPECT_TRUE(FindFaces(half).empty());
}
