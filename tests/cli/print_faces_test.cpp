// pullface-cli --print-faces: a JSON line per face, left to right; one line on standard error and
// status 2 when there is no face or nothing to search.
#include "files/formats.h"
#include "picture/picture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace pf;

namespace {

const QString kPhotos = PULLFACE_TEST_DATA "/photos/";

struct FacesRun {
    int status;
    QString out, err;
};

FacesRun PrintFaces(const QStringList& words, const QString& model = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!model.isEmpty())
        env.insert(QStringLiteral("PULLFACE_LANDMARK_MODEL"), model);
    p.setProcessEnvironment(env);
    p.start(PULLFACE_CLI, QStringList{QStringLiteral("--print-faces")} << words);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

// Two portraits side by side (the second mirrored): two lines, left to right, each a box and 68
// points in picture pixels, whole pixels for the box and at most one decimal for the points.
TEST(PrintFaces, GivesEveryFacesBoxAndPointsAsOneJsonLine)
{
    const QImage one = LoadPicture(kPhotos + QStringLiteral("astronaut-605x469.bmp"));
    QImage two = NewPicture(2 * one.width(), one.height());
    {
        QPainter p(&two);
        p.drawImage(0, 0, one);
        p.drawImage(one.width(), 0, one.mirrored(true, false));
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("two faces.png"));
    ASSERT_TRUE(two.save(file));
    const FacesRun r = PrintFaces({file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    ASSERT_TRUE(r.out.endsWith(QLatin1Char('\n')));
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    // The portrait's eyes as marked by hand, in each face: the mirror's left eye is the portrait's right.
    const QPointF eyes[2][2] = {{{261, 130}, {317, 132}}, {{2 * 605 - 1 - 317, 132}, {2 * 605 - 1 - 261, 130}}};
    const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d*)?"));
    for (int i = 0; i < 2; ++i) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(lines[i].toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << lines[i].toStdString();
        const QJsonObject face = doc.object();
        EXPECT_EQ(face.keys(), (QStringList{QStringLiteral("box"), QStringLiteral("landmarks")}));
        const QJsonArray box = face[QStringLiteral("box")].toArray();
        ASSERT_EQ(box.size(), 4);
        for (const QJsonValue& v : box)
            EXPECT_TRUE(v.isDouble() && v.toDouble() == std::floor(v.toDouble())) << lines[i].toStdString();
        const QRect r(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        EXPECT_TRUE(QRect(i * one.width(), 0, one.width(), one.height()).contains(r)) << lines[i].toStdString();
        const QJsonArray points = face[QStringLiteral("landmarks")].toArray();
        ASSERT_EQ(points.size(), 68);
        for (const QJsonValue& p : points)
            ASSERT_EQ(p.toArray().size(), 2);
        for (const QRegularExpressionMatch& m : number.globalMatch(lines[i]))
            EXPECT_TRUE(m.captured(1).isEmpty() || m.captured(1).size() == 2) << m.captured(0).toStdString();
        // The eyes: the means of points 36-41 and 42-47.
        for (int e = 0; e < 2; ++e) {
            QPointF sum;
            for (int k = 36 + 6 * e; k < 42 + 6 * e; ++k)
                sum += QPointF(points[k].toArray()[0].toDouble(), points[k].toArray()[1].toDouble());
            const QPointF d = sum / 6 - eyes[i][e];
            EXPECT_LE(std::hypot(d.x(), d.y()), 3) << "face " << i << ", eye " << e;
        }
    }
}

// No face, no picture, no model, bad words: status 2, one line on standard error, nothing printed.
TEST(PrintFaces, FailsWithOneLine)
{
    const struct {
        QStringList words;
        QString model;
        QString says;
    } cases[] = {
        {{kPhotos + QStringLiteral("cat.png")}, {}, QStringLiteral("pullface-cli: no face was found in ") + kPhotos + QStringLiteral("cat.png\n")},
        {{QStringLiteral("/nonexistent.jpg")}, {}, QStringLiteral("/nonexistent.jpg")},
        {{kPhotos + QStringLiteral("astronaut-605x469.bmp")}, QStringLiteral("/nonexistent"),
         QStringLiteral("pullface-cli: The face landmark model /nonexistent cannot be read (install the libdlib-data "
                        "package).\n")},
        {{}, {}, QStringLiteral("pullface-cli: missing INPUT after --print-faces (see --help)\n")},
        {{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, {}, QStringLiteral("not 'b.jpg'")},
        {{QStringLiteral("--zoom")}, {}, QStringLiteral("unknown option '--zoom'")},
    };
    for (const auto& c : cases) {
        const FacesRun r = PrintFaces(c.words, c.model);
        const std::string what = c.words.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("pullface-cli: ")) && r.err.count(QLatin1Char('\n')) == 1)
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}
