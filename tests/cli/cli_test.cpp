#include "cli_run.h"
#include "files/formats.h"
#include "picture/picture.h"
#include "picture/zoom.h"
#include "tools/tool_table.h"
#include "sketch/sketch.h"
#include "warps/warps.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

using namespace pf;

namespace {

const QString kSample = PULLFACE_TEST_DATA "/photos/sample.bmp";

QImage Sample() { return ToPictureFormat(QImage(kSample)); }

QImage Warped(const QImage& s, WarpKind kind, int X, int Y, int r, int d)
{
    QImage out = s.copy();
    WarpProgress none;
    ApplyWarp(kind, s, out, QPoint(0, 0), X, Y, r, d, none);
    return out;
}

QImage Warped(WarpKind kind, int X, int Y, int r, int d) { return Warped(Sample(), kind, X, Y, r, d); }

// The one-pixel picture of the exact mean colour, each channel's sum over the picture divided by
// its pixel count and rounded half to even.
QImage MeanPixel(const QImage& p)
{
    uint64_t sum[3] = {0, 0, 0};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < 3 * p.width(); ++x)
            sum[x % 3] += p.constScanLine(y)[x];
    const uint64_t n = uint64_t(p.width()) * uint64_t(p.height());
    QImage out = NewPicture(1, 1);
    for (int c = 0; c < 3; ++c) {
        uint64_t q = sum[c] / n;
        const uint64_t r2 = 2 * (sum[c] % n);
        q += r2 > n || (r2 == n && q % 2 == 1);
        out.scanLine(0)[c] = uchar(q);
    }
    return out;
}

class CliTool : public ::testing::Test {
protected:
    QString out(const QString& name = "out.png") { return dir.filePath(name); }
    QImage result(const QStringList& steps, const QStringList& options = {})
    {
        CliRun r = RunCli(QStringList(options) << kSample << out() << steps);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        return LoadPicture(out());
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(CliTool, StepsEqualTheCoreFunctions)
{
    struct Case { QStringList steps; QImage want; };
    const QImage s = Sample();
    WarpProgress none;
    QImage smeared = s.copy();
    ApplySmear(s, smeared, QPoint(0, 0), 200, 150, 240, 170, 100, none);
    QImage erased = s.copy();
    EraseDisc(erased, EraserSpot{100, 120, 25});
    QImage pushed = s.copy();
    ApplySoftPush(s, pushed, QPoint(0, 0), 200, 150, 240, 170, 50, none);
    const Case cases[] = {
        {{"expand", "300", "200"}, Warped(WarpKind::SphericalExpand, 300, 200, 50, 15)},
        {{"shrink", "300", "200", "90"}, Warped(WarpKind::SphericalShrink, 300, 200, 90, 30)},
        {{"vexpand", "300", "200", "60", "7"}, Warped(WarpKind::VerticalExpand, 300, 200, 60, 7)},
        {{"vshrink", "300", "200"}, Warped(WarpKind::VerticalShrink, 300, 200, 50, 15)},
        {{"hexpand", "10", "10", "100"}, Warped(WarpKind::HorizontalExpand, 10, 10, 100, 33)},
        {{"hshrink", "300", "200"}, Warped(WarpKind::HorizontalShrink, 300, 200, 50, 15)},
        {{"twist-right", "300", "200"}, Warped(WarpKind::TwistRight, 300, 200, 100, 10)},
        {{"twist-left", "300", "200", "125"}, Warped(WarpKind::TwistLeft, 300, 200, 125, 12)},
        {{"smear", "200", "150", "240", "170"}, smeared},
        {{"soft-expand", "300", "200"}, Warped(WarpKind::SoftExpand, 300, 200, 50, 15)},
        {{"soft-shrink", "300", "200", "90", "40"}, Warped(WarpKind::SoftShrink, 300, 200, 90, 40)},
        {{"soft-push", "200", "150", "240", "170"}, pushed},
        {{"pen"}, PenDrawing(EdgeMap(s), 150)},
        {{"pencil", "60"}, PencilDrawing(EdgeMap(s), 60)},
        {{"redeye"}, MedianFilter3x3(s)},
        {{"erase", "100", "120"}, erased},
        {{"crop", "10", "20", "30", "40"}, CopySelection(s, 11, 21, 40, 60)},
        {{"crop", "590", "460", "30", "40"}, CopySelection(s, 591, 461, 605, 469)},   // clipped at the edge
        {{"resize", "300", "200"}, ZoomInOut(s, 300, 200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(result(c.steps), c.want) << c.steps.join(' ').toStdString();
    // Every tool of the table is among the cases.
    for (const ToolRow& t : AllTools())
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases), [&](const Case& c) { return c.steps.first() == t.cliName; }))
            << t.cliName;
}

TEST_F(CliTool, StepsChainAndTheZoomScalesTheSliders)
{
    // 25 at 200 % is 12.5 -> 12; its default depth Round(25 / 3) = 8 -> 4.
    EXPECT_EQ(result({"expand", "300", "200", "25"}, {"--zoom", "200"}), Warped(WarpKind::SphericalExpand, 300, 200, 12, 4));
    // 15 at 200 % is 7.5 -> 8 (halves to even).
    EXPECT_EQ(result({"expand", "300", "200", "50", "15"}, {"--zoom", "200"}),
              Warped(WarpKind::SphericalExpand, 300, 200, 25, 8));
    // A depth that rounds to 0 changes nothing.
    EXPECT_EQ(result({"expand", "300", "200", "50", "1"}, {"--zoom", "400"}), Sample());
    // The soft push's radius follows the zoom: 100 at 200 % is 50.
    QImage pushed = Sample();
    WarpProgress none;
    ApplySoftPush(Sample(), pushed, QPoint(0, 0), 300, 200, 330, 180, 50, none);
    EXPECT_EQ(result({"soft-push", "300", "200", "330", "180", "100"}, {"--zoom", "200"}), pushed);
    QImage chained = ZoomInOut(MedianFilter3x3(Sample()), 100, 80);
    EXPECT_EQ(result({"redeye", "resize", "100", "80"}), chained);

    // Overlapping warps, a smear and an eraser spot, each working on what the one before left.
    QImage want = Warped(Sample(), WarpKind::SphericalExpand, 300, 200, 120, 40);
    want = Warped(want, WarpKind::TwistLeft, 340, 230, 100, 10);
    want = Warped(want, WarpKind::HorizontalShrink, 600, 460, 90, 30);   // partly outside the picture
    QImage smeared = want.copy();
    WarpProgress progress;
    ApplySmear(want, smeared, QPoint(0, 0), 280, 180, 330, 250, 60, progress);
    EraseDisc(smeared, EraserSpot{320, 210, 25});
    EXPECT_EQ(result({"expand", "300", "200", "120", "40", "twist-left", "340", "230", "hshrink", "600", "460", "90",
                      "smear", "280", "180", "330", "250", "60", "erase", "320", "210"}),
              smeared);
}

// Every value the tools panel's sliders can take is accepted, the ends of their ranges included:
// radius 10 to 500; the distort page's depth Round(R / 10) to Round(R / 1.5), the spiral page's
// Round(R / 50) to Round(R / 3), which is 0 for radii up to 25; pen 1 to 255, pencil 0 to 89,
// eraser 1 to 50.
TEST_F(CliTool, EverySliderValueIsAccepted)
{
    struct Case { QStringList steps; QImage want; };
    const QImage s = Sample();
    QImage erased1 = s.copy(), erased50 = s.copy();
    EraseDisc(erased1, EraserSpot{100, 120, 1});
    EraseDisc(erased50, EraserSpot{100, 120, 50});
    const Case cases[] = {
        {{"twist-right", "100", "100", "20", "0"}, s},   // depth 0 changes nothing
        {{"twist-left", "300", "200", "10", "0"}, s},
        {{"expand", "300", "200", "50", "0"}, s},
        {{"twist-right", "300", "200", "500", "167"}, Warped(WarpKind::TwistRight, 300, 200, 500, 167)},
        {{"twist-left", "300", "200", "26", "1"}, Warped(WarpKind::TwistLeft, 300, 200, 26, 1)},
        {{"expand", "300", "200", "10", "1"}, Warped(WarpKind::SphericalExpand, 300, 200, 10, 1)},
        {{"vshrink", "300", "200", "500", "333"}, Warped(WarpKind::VerticalShrink, 300, 200, 500, 333)},
        {{"pen", "1"}, PenDrawing(EdgeMap(s), 1)},
        {{"pen", "255"}, PenDrawing(EdgeMap(s), 255)},
        {{"pencil", "0"}, PencilDrawing(EdgeMap(s), 0)},
        {{"pencil", "89"}, PencilDrawing(EdgeMap(s), 89)},
        {{"erase", "100", "120", "1"}, erased1},
        {{"erase", "100", "120", "50"}, erased50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(result(c.steps), c.want) << c.steps.join(' ').toStdString();
    // At 400 % the smallest radius is 2.5 -> 2 picture pixels and its depth 0.25 -> 0.
    EXPECT_EQ(result({"expand", "300", "200", "10", "1"}, {"--zoom", "400"}), s);
}

// Resizing gives the exact mean of what each new pixel covers, however strong the reduction.
TEST_F(CliTool, ResizeIsTheExactMean)
{
    const QImage s = Sample();
    EXPECT_EQ(result({"resize", "1", "1"}), MeanPixel(s));
    const QImage pixel = CopySelection(s, 301, 201, 301, 201);
    EXPECT_EQ(result({"crop", "300", "200", "1", "1", "resize", "6000", "2", "resize", "1", "1"}), pixel);
    // Three times larger, then three times smaller: every pixel comes back.
    EXPECT_EQ(result({"resize", "1815", "1407", "resize", "605", "469"}), s);
}

TEST_F(CliTool, BadArgumentsExitTwoWithOneLineAndNoOutput)
{
    const QStringList bad[] = {
        {kSample, out(), "bulge", "1", "2"},
        {kSample, out(), "expand", "1"},
        {kSample, out(), "expand", "x", "2"},
        {kSample, out(), "expand", "1", "2", "-5"},
        {kSample, out(), "twist-right", "1", "2", "20", "-1"},
        {kSample, out(), "crop", "700", "700", "10", "10"},
        {kSample, out(), "crop", "1", "1", "0", "10"},
        {kSample, out(), "resize", "40000", "10"},
        {kSample, out(), "pen", "300"},
        {kSample, out(), "pencil", "90"},
        {PULLFACE_TEST_DATA "/corpus/bad/jpeg_truncated_half.jpg", out()},
        {PULLFACE_TEST_DATA "/photos/missing.jpg", out()},
        {kSample, out("out.tif")},
        {kSample, dir.filePath("no/such/folder/out.png")},
        {"--zoom", "0", kSample, out()},
        {"--zoom", "abc", kSample, out()},
        {kSample},
        {},
    };
    for (const QStringList& args : bad) {
        CliRun r = RunCli(args);
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("pullface-cli: ")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out())) << args.join(' ').toStdString();
    }
    // An existing output stays as it was when a later step fails.
    ASSERT_EQ(RunCli({kSample, out()}).status, 0);
    QFile f(out());
    f.open(QIODevice::ReadOnly);
    const QByteArray before = f.readAll();
    f.close();
    EXPECT_EQ(RunCli({kSample, out(), "expand", "1", "2", "pen", "0"}).status, 2);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

// The batch tool speaks English under any locale: the reader's message for a damaged file, made in
// the decoder process, is the English one under a Chinese locale too.
TEST_F(CliTool, MessagesStayEnglishUnderAChineseLocale)
{
    const QString damaged = PULLFACE_TEST_DATA "/corpus/bad/gif_frame_outside_screen.gif";
    const QString english = "pullface-cli: Cannot open \"" + damaged + "\": the file is damaged or is not a GIF file "
                            "(the first frame (50 x 30 at 90, 50) lies outside the 100 x 60 screen).\n";
    for (const QStringList& locale : {QStringList{"LANG=en_US.UTF-8", "LANGUAGE=en"},
                                      QStringList{"LANG=zh_CN.UTF-8", "LANGUAGE=zh_CN"}}) {
        const CliRun r = RunCli({damaged, out()}, nullptr, locale);
        EXPECT_EQ(r.status, 2) << locale.join(' ').toStdString();
        EXPECT_EQ(r.err, english) << locale.join(' ').toStdString();
    }
}

// The caricature's printed steps, given back on the same input, give the same picture; other
// steps print themselves with every value written out.
TEST_F(CliTool, PrintedStepsReplayExactly)
{
    const QString portrait = PULLFACE_TEST_DATA "/photos/astronaut-605x469.bmp";
    for (const QStringList& zoom : {QStringList(), QStringList{"--zoom", "80"}}) {
        CliRun r = RunCli(QStringList(zoom) << "--print-steps" << portrait << out("a.png") << "caricature" << "60"
                                            << "face" << "eye-size=40" << "smile=-30" << "face=1"
                                            << "twist-left" << "100" << "100");
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines.filter(QRegularExpression("^soft-(push|expand|shrink) ")).size() >= 2) << r.out.toStdString();
        EXPECT_TRUE(lines.last().startsWith("twist-left 100 100 ")) << r.out.toStdString();
        QStringList replay = QStringList(zoom) << portrait << out("b.png");
        for (const QString& line : lines)
            replay << line.split(' ');
        CliRun again = RunCli(replay);
        ASSERT_EQ(again.status, 0) << again.err.toStdString();
        EXPECT_EQ(LoadPicture(out("a.png")), LoadPicture(out("b.png"))) << zoom.join(' ').toStdString();
        EXPECT_NE(LoadPicture(out("a.png")), LoadPicture(portrait));
    }
}

TEST_F(CliTool, CaricatureWithoutAFaceFailsAndWritesNothing)
{
    for (const QStringList& steps : {QStringList{"caricature"}, QStringList{"expand", "10", "10", "caricature", "30"},
                                     QStringList{"face", "smile=20"}}) {
        CliRun r = RunCli(QStringList{"--print-steps", kSample, out()} << steps);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("no face")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_FALSE(QFile::exists(out()));
    }
    CliRun bad = RunCli({kSample, out(), "caricature", "101"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains("1 to 100")) << bad.err.toStdString();
}

// The face step's words: a bad name or value is a usage error naming it, and nothing is written.
TEST_F(CliTool, FaceStepNamesItsBadWords)
{
    const QString portrait = PULLFACE_TEST_DATA "/photos/astronaut-605x469.bmp";
    struct Case { QStringList step; const char* says; };
    const Case cases[] = {
        {{"face"}, "face: missing NAME=VALUE"},
        {{"face", "nose=10"}, "unknown name 'nose'"},
        {{"face", "smile=101"}, "smile must be a whole number from -100 to 100, not '101'"},
        {{"face", "caricature=-1"}, "caricature must be a whole number from 0 to 100, not '-1'"},
        {{"face", "eye-size=big"}, "eye-size must be a whole number"},
        {{"face", "smile=1", "smile=2"}, "smile is given twice"},
        {{"face", "face=0", "smile=2"}, "face must be 'all' or a face's number"},
        {{"face", "face=2", "smile=2"}, "face=2 but the picture has 1 face"},
    };
    for (const Case& c : cases) {
        CliRun r = RunCli(QStringList{portrait, out()} << c.step);
        EXPECT_EQ(r.status, 2) << c.step.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out()));
    }
    CliRun ok = RunCli({portrait, out(), "face", "face=all", "jaw-width=-50"});
    EXPECT_EQ(ok.status, 0) << ok.err.toStdString();
    EXPECT_NE(LoadPicture(out()), LoadPicture(portrait));
}

// The command line is the tool's alone: Qt's options are unknown options here, help and version
// only as the sole argument, numbers of any length are numbers, and messages give the values as
// typed, never internal names.
TEST_F(CliTool, OptionsAndNumbersAreTheToolsOwn)
{
    struct Case { QStringList args; int status; const char* says; };
    const Case cases[] = {
        {{"-platform", "xyz", kSample, out()}, 2, "unknown option '-platform'"},
        {{kSample, out(), "-style", "fusion"}, 2, "unknown option '-style'"},
        {{kSample, out(), "expand", "1", "2", "-reverse"}, 2, "unknown option '-reverse'"},
        {{kSample, out(), "expand", "1", "2", "-h"}, 2, "unknown option '-h'"},
        {{kSample, out(), "expand", "99999999999", "2"}, 2, "X 99999999999 is out of range"},
        {{kSample, out(), "expand", "1", "2", "123456789012345678901234567890"}, 2,
         "radius 123456789012345678901234567890 is out of range"},
        {{"--zoom", "1", kSample, out(), "expand", "10", "10", "1048576"}, 2, "radius 1048576 is too large at 1 % zoom"},
        {{"--version"}, 0, "pullface-cli 5.95"},
        {{"-h"}, 0, "Usage: pullface-cli"},
    };
    for (const Case& c : cases) {
        CliRun r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE((r.err + r.out).contains(QLatin1String(c.says))) << (r.err + r.out).toStdString();
        EXPECT_FALSE(r.err.contains("Spherical")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out())) << c.args.join(' ').toStdString();
    }
}

// Names that aren't text in the locale name their files exactly, in and out.
TEST_F(CliTool, FileNamesAreBytes)
{
    const QByteArray in = QFile::encodeName(dir.path()) + "/caf\xe9.bmp";
    const QByteArray outName = QFile::encodeName(dir.path()) + "/r\xe9sultat.png";
    QFile sample(kSample);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    {
        std::FILE* f = std::fopen(in.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
        std::fclose(f);
    }
    // QProcess can't pass such bytes: run the tool through a shell that reads them from files.
    QFile script(dir.filePath("run.sh"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("exec \"" PULLFACE_CLI "\" \"$(cat \"$1\")\" \"$(cat \"$2\")\" redeye\n");
    script.close();
    QFile inFile(dir.filePath("in.txt")), outFile(dir.filePath("out.txt"));
    ASSERT_TRUE(inFile.open(QIODevice::WriteOnly) && outFile.open(QIODevice::WriteOnly));
    inFile.write(in);
    outFile.write(outName);
    inFile.close();
    outFile.close();
    QProcess p;
    p.start("sh", {script.fileName(), inFile.fileName(), outFile.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(outName.constData(), &st), 0) << "the output is not under its own name";
    std::FILE* f = std::fopen(outName.constData(), "rb");
    ASSERT_NE(f, nullptr);
    QByteArray png(qsizetype(st.st_size), 0);
    ASSERT_EQ(std::fread(png.data(), 1, size_t(png.size()), f), size_t(png.size()));
    std::fclose(f);
    EXPECT_EQ(QImage::fromData(png).convertToFormat(PictureFormat), MedianFilter3x3(Sample()));
}

TEST_F(CliTool, HelpPrintsTheTable)
{
    CliRun r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("twist-right X Y [R [D]]"));
    EXPECT_TRUE(r.out.contains("soft-expand X Y [R [D]]"));
    EXPECT_TRUE(r.out.contains("soft-push X1 Y1 X2 Y2 [R]"));
    EXPECT_TRUE(r.out.contains("resize W H"));
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

// The number of threads (PULLFACE_THREADS) changes no byte of the files written; a value that is
// not a number of threads is passed over (every core is used).
TEST_F(CliTool, ThreadCountChangesNoByte)
{
    const QStringList steps = {"redeye", "pencil", "60", "resize", "701", "333"};
    for (const char* name : {"out.png", "out.bmp", "out.wmf"}) {
        QByteArray first;
        for (const char* threads : {"1", "2", "3", "many"}) {
            const CliRun r = RunCli(QStringList{kSample, out(name)} << steps, threads);
            EXPECT_EQ(r.status, 0) << r.err.toStdString();
            QFile file(out(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (first.isEmpty())
                first = bytes;
            EXPECT_TRUE(bytes == first) << name << " with PULLFACE_THREADS=" << threads;
        }
    }
}
