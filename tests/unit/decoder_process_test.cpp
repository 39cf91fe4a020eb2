// Pictures opened through the decoder process: the same pictures and the same errors as the
// in-process reader, and a decoder that hangs, crashes or runs out of memory costs the caller
// nothing but a clear error (no hang, no left-over process or descriptor).
#include "case_names.h"
#include "decoder_fixture.h"
#include "formats_support.h"
#include "files/decoder/decoder_process.h"
#include "files/decoder/load_isolated.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pf;
using pf::test::EnsureGuiApplication;
using pf::test::SamePixels;
using pf::test::TestData;

namespace {

class DecoderProcess : public pf::test::DecoderFixture {};

// The error a load throws; a PictureError with problem WriteFailed (never thrown by a load) when
// it throws none.
template <class Load>
PictureError ErrorOf(Load&& load)
{
    try {
        load();
    } catch (const PictureError& e) {
        return e;
    }
    return PictureError(PictureProblem::WriteFailed, QStringLiteral("no error"));
}

int OpenDescriptors()
{
    int count = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++count;
        closedir(d);
    }
    return count;
}

bool NoChildren()
{
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

const char* const kGoodFiles[] = {
    "../photos/sample.bmp",
    "../photos/cat.png",
    "../photos/face-small.jpg",
    "jpeg/cmyk.jpg",
    "jpeg/progressive.jpg",
    "gif/interlaced.gif",
    "gif/transparent.gif",
    "ico/icon_16_32_48_256.ico",
    "bmp/shira_bird8.bmp",
    "wmf/composite_placeable.wmf",
    "wmf/libwmf_Eg.wmf",
    "emf/composite.emf",
    "emf/libemf2svg_test-000.emf",
};

class DecoderSamePicture : public DecoderProcess, public ::testing::WithParamInterface<const char*> {};

TEST_P(DecoderSamePicture, AsTheInProcessReader)
{
    EnsureGuiApplication();
    const QString file = TestData(QString::fromLatin1(GetParam()));
    const QImage expected = LoadPicture(file);
    const QImage picture = LoadPictureIsolated(file);
    EXPECT_TRUE(SamePixels(picture, expected));
    // The picture is the caller's to change, like any other.
    QImage changed = picture;
    changed.scanLine(0)[0] ^= 0xFF;
    EXPECT_NE(changed.constScanLine(0)[0], expected.constScanLine(0)[0]);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecoderSamePicture, ::testing::ValuesIn(kGoodFiles),
                         [](const auto& info) { return pf::test::CaseName(info.param, info.index, false); });

// Every icon of the corpus comes back as the in-process reader reads it, also those whose chosen
// image is a bitmap (read by Qt's icon plugin, which the decoder loads before it is confined).
TEST_F(DecoderProcess, EveryIconAsTheInProcessReader)
{
    EnsureGuiApplication();
    QStringList files;
    for (QDirIterator it(TestData(QStringLiteral("ico")), QDir::Files); it.hasNext();)
        files << it.next();
    ASSERT_GE(files.size(), 6);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QImage expected = LoadPicture(file);
        try {
            EXPECT_TRUE(SamePixels(LoadPictureIsolated(file), expected));
        } catch (const PictureError& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

// A large photo opened twice, both ways the rows come back: copied out of the decoder's memory,
// or, when the program cannot read it, in the memory file; the decoder after that one has its
// memory file made ready for a picture of that size and decodes into it (outside sanitizer
// builds). Every time the picture comes back as the reader decodes it.
TEST_F(DecoderProcess, LargePictureOpensTheSameAgain)
{
    const QString file = QStringLiteral(PULLFACE_TEST_DATA "/photos/large.jpg");
    const QImage expected = LoadPicture(file);
    for (const bool copy : {true, false}) {
        decoder::SetCopyFromDecoderForTesting(copy);
        const QImage first = LoadPictureIsolated(file);
        EXPECT_TRUE(decoder::WaitForWarmDecoder(30000));
        const QImage second = LoadPictureIsolated(file);
        EXPECT_TRUE(SamePixels(first, expected)) << "copied: " << copy;
        EXPECT_TRUE(SamePixels(second, expected)) << "copied: " << copy;
    }
    decoder::SetCopyFromDecoderForTesting(true);
}

// Every damaged file of the corpus, a missing file, an unknown type and a folder: the error the
// in-process reader throws, problem, type and words.
TEST_F(DecoderProcess, SameErrorsAsTheInProcessReader)
{
    EnsureGuiApplication();
    QStringList files;
    for (QDirIterator it(TestData(QStringLiteral("bad")), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    ASSERT_GT(files.size(), 70);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
    files << Path(QStringLiteral("missing.jpg")) << Path(QStringLiteral("missing.icon")) << Path(QStringLiteral("folder.png"))
          << TestData(QStringLiteral("../LICENSES.md"));
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const PictureError expected = ErrorOf([&] { LoadPicture(file); });
        if (expected.problem() == PictureProblem::WriteFailed) {
            EXPECT_TRUE(SamePixels(LoadPictureIsolated(file), LoadPicture(file)));
            continue;
        }
        const PictureError e = ErrorOf([&] { LoadPictureIsolated(file); });
        EXPECT_EQ(e.problem(), expected.problem());
        EXPECT_EQ(e.fileType(), expected.fileType());
        EXPECT_EQ(e.text().toStdString(), expected.text().toStdString());
    }
}

// Devices, pipes and sockets are refused before anything is read (/dev/zero would never end, a
// pipe without a writer would wait for ever), with the in-process reader's own words.
TEST_F(DecoderProcess, RefusesFilesThatAreNotRegular)
{
    ASSERT_EQ(symlink("/dev/zero", Path(QStringLiteral("z.bmp")).toLocal8Bit().constData()), 0);
    ASSERT_EQ(symlink("/dev/zero", Path(QStringLiteral("z.ico")).toLocal8Bit().constData()), 0);
    ASSERT_EQ(mkfifo(Path(QStringLiteral("pipe.gif")).toLocal8Bit().constData(), 0600), 0);
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = Path(QStringLiteral("s.png")).toLocal8Bit();
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"z.bmp", "z.ico", "pipe.gif", "s.png"}) {
        SCOPED_TRACE(name);
        const QString file = Path(QString::fromLatin1(name));
        const PictureError expected = ErrorOf([&] { LoadPicture(file); });
        const PictureError e = ErrorOf([&] { LoadPictureIsolated(file); });
        EXPECT_EQ(e.problem(), PictureProblem::ReadFailed);
        EXPECT_EQ(e.problem(), expected.problem());
        EXPECT_EQ(e.fileType(), expected.fileType());
        EXPECT_EQ(e.text().toStdString(), expected.text().toStdString());
    }
    close(server);
}

struct Misbehaviour {
    const char* name;     // the file's name, which tells the test decoder what to do
    const char* because;  // the reason the message gives, if any
};

const Misbehaviour kMisbehaviours[] = {
    {"misbehave-spin.bmp", " (reading it took too long)"},     // processor time limit
    {"misbehave-sleep.bmp", " (reading it took too long)"},    // the program's own clock
    {"misbehave-crash.bmp", ""},
    {"misbehave-abort.ico", ""},
    {"misbehave-hog.bmp", ""},                                   // memory limit
    {"misbehave-garble.png", ""},                                // a reply that is no reply
    {"misbehave-silent.jpg", ""},                                // no reply at all
    {"misbehave-hangup.gif", ""},                                // no reply, and it stays
};

class DecoderMisbehaving : public DecoderProcess, public ::testing::WithParamInterface<Misbehaviour> {};

TEST_P(DecoderMisbehaving, EndsInAClearError)
{
#if defined(__SANITIZE_ADDRESS__)
    if (std::strstr(GetParam().name, "hog"))
        GTEST_SKIP() << "under AddressSanitizer the decoder's memory is capped by the sanitizer at 4 GB, "
                        "too much to take in a test";
#endif
    UseDecoder(PULLFACE_MISBEHAVING_DECODER);
    decoder::SetLimits({1, 1500});
    const QString file = Path(QString::fromLatin1(GetParam().name));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PULLFACE_TEST_DATA "/photos/sample.bmp"), file));
    const PictureError e = ErrorOf([&] { LoadPictureIsolated(file); });
    EXPECT_EQ(e.problem(), PictureProblem::Corrupt);
    EXPECT_EQ(e.text().toStdString(), QStringLiteral("Cannot open \"%1\": the file is too complex or damaged to be read%2.")
                                          .arg(file, QString::fromLatin1(GetParam().because))
                                          .toStdString());
    EXPECT_EQ(e.fileType() == PictureType::Icon, file.endsWith(QLatin1String(".ico")));
}

INSTANTIATE_TEST_SUITE_P(Decoder, DecoderMisbehaving, ::testing::ValuesIn(kMisbehaviours),
                         pf::test::NameBy<&Misbehaviour::name>());

// A cancel from another thread stops a decoder that would otherwise run into its limits.
TEST_F(DecoderProcess, CancelFromAnotherThreadEndsTheLoad)
{
    UseDecoder(PULLFACE_MISBEHAVING_DECODER);
    decoder::SetLimits({60, 120000});
    const QString file = Path(QStringLiteral("misbehave-sleep.bmp"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PULLFACE_TEST_DATA "/photos/sample.bmp"), file));
    LoadCancel cancel;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel.cancel();
    });
    const auto start = std::chrono::steady_clock::now();
    const PictureError e = ErrorOf([&] { LoadPictureIsolated(file, &cancel); });
    const auto waited = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_EQ(e.problem(), PictureProblem::Cancelled);
    EXPECT_EQ(e.text(), QStringLiteral("Opening \"%1\" was cancelled.").arg(file));
    EXPECT_LT(waited, std::chrono::seconds(60)) << "the load waited for the decoder's limit, not for the cancel";
    // A load cancelled before it starts starts nothing.
    EXPECT_EQ(ErrorOf([&] { LoadPictureIsolated(file, &cancel); }).problem(), PictureProblem::Cancelled);
}

// However loads end, nothing is left behind: no descriptor, no process (but the one decoder
// started ahead, which goes when asked).
TEST_F(DecoderProcess, LeavesNoDescriptorOrProcessBehind)
{
    const QString good = TestData(QStringLiteral("../photos/cat.png"));
    LoadPictureIsolated(good);
    decoder::StopWarmDecoder();
    ASSERT_TRUE(NoChildren());
    const int before = OpenDescriptors();

    QImage kept = LoadPictureIsolated(good);
    ErrorOf([&] { LoadPictureIsolated(TestData(QStringLiteral("bad/jpeg_garbage.jpg"))); });
    UseDecoder(PULLFACE_MISBEHAVING_DECODER);
    decoder::SetLimits({1, 1500});
    for (const char* name : {"misbehave-crash.bmp", "misbehave-garble.bmp", "misbehave-sleep.bmp"}) {
        const QString file = Path(QString::fromLatin1(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PULLFACE_TEST_DATA "/photos/sample.bmp"), file));
        ErrorOf([&] { LoadPictureIsolated(file); });
    }
    LoadCancel cancel;
    cancel.cancel();
    ErrorOf([&] { LoadPictureIsolated(good, &cancel); });
    decoder::StopWarmDecoder();
    EXPECT_TRUE(NoChildren());
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(kept.size(), QSize(LoadPicture(good).size()));
}

// Without its decoder the program says so, and decodes nothing itself.
TEST_F(DecoderProcess, MissingDecoderIsAnError)
{
    UseDecoder("/nonexistent/pullface-decoder");
    const PictureError e = ErrorOf([&] { LoadPictureIsolated(TestData(QStringLiteral("../photos/cat.png"))); });
    EXPECT_EQ(e.problem(), PictureProblem::ReadFailed);
    EXPECT_TRUE(e.text().contains(QLatin1String("picture decoder"))) << e.text().toStdString();
}

}  // namespace
