// The decoder's confinement, tried as an attacker would: code run inside the decoder where a
// reader's exploit would run (the attacking decoder built for the tests) can't read or change the
// user's files, reach the network, touch the program (tracing, memory, signals, the picture it
// mapped) or start anything; what it hands back can't change afterwards; untrusted bytes from
// memory (a pasted picture) are decoded in a decoder too.
#include "decoder_fixture.h"
#include "formats_support.h"
#include "files/decoder/decoder_process.h"
#include "files/decoder/decoder_protocol.h"
#include "files/decoder/load_isolated.h"
#include "files/decoder/pasted.h"

#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace pf;
using pf::test::EnsureGuiApplication;
using pf::test::SamePixels;
using pf::test::TestData;

namespace {

class DecoderSandbox : public pf::test::DecoderFixture {};

QString ErrorText(const QString& file)
{
    try {
        LoadPictureIsolated(file);
    } catch (const PictureError& e) {
        return e.text();
    }
    return QStringLiteral("no error");
}

// A listening socket on 127.0.0.1; its port.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    uint16_t port = 0;
    Listener()
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0)
            port = ntohs(at.sin_port);
    }
    ~Listener() { close(fd); }
    bool called() const
    {
        const int got = accept(fd, nullptr, nullptr);
        if (got >= 0)
            close(got);
        return got >= 0;
    }
};

// Each attack, tried in a decoder of a raster picture (which may open no file at all) and of a
// metafile (which reads fonts and Qt's plugins): none works, and nothing is left behind.
TEST_F(DecoderSandbox, EveryAttackFails)
{
    EnsureGuiApplication();
    Listener listener;
    ASSERT_NE(listener.port, 0);
    // The session the program runs in, which the decoder must not see.
    qputenv("DISPLAY", ":77");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    for (const char* sample : {"../photos/sample.bmp", "wmf/libwmf_Eg.wmf"}) {
        SCOPED_TRACE(sample);
        QFile::remove(Path(QStringLiteral("secret.txt")));
        QFile::remove(Path(QStringLiteral("victim.txt")));
        QFile secret(Path(QStringLiteral("secret.txt"))), victim(Path(QStringLiteral("victim.txt")));
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly) && secret.write("the user's own") > 0);
        ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
        secret.close();
        victim.close();
        const QString source = TestData(QString::fromLatin1(sample));
        const QString file =
            Path(QStringLiteral("attack-%1.%2").arg(listener.port).arg(source.section(QLatin1Char('.'), -1)));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(source, file));

        UseDecoder(PULLFACE_ATTACKING_DECODER);
        EXPECT_EQ(ErrorText(file), QStringLiteral("attacks that worked: none"));
        EXPECT_FALSE(listener.called());
        EXPECT_TRUE(QFile::exists(Path(QStringLiteral("victim.txt"))));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("created.txt"))));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("made"))));
        decoder::StopWarmDecoder();
        EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) << "a process was left behind";
    }
    qunsetenv("DISPLAY");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// A decoder that keeps writing into the memory it handed back: the picture the program gets, if
// any, never changes once the program has it (what the decoder wrote before it was stopped is
// what the picture shows).
TEST_F(DecoderSandbox, HandedBackPictureCannotChange)
{
    const QString file = Path(QStringLiteral("attack-memory.bmp"));
    ASSERT_TRUE(QFile::copy(TestData(QStringLiteral("../photos/sample.bmp")), file));
    UseDecoder(PULLFACE_ATTACKING_DECODER);
    for (int round = 0; round < 5; ++round) {
        QImage picture;
        try {
            picture = LoadPictureIsolated(file);
        } catch (const PictureError&) {
            continue;  // refused: the memory could not be sealed while the decoder held it
        }
        ASSERT_EQ(picture.size(), QSize(8, 8));
        const QImage first = picture.copy();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int y = 0; y < picture.height(); ++y)
            ASSERT_EQ(std::memcmp(picture.constScanLine(y), first.constScanLine(y), size_t(picture.width()) * 3), 0)
                << "row " << y << " changed";
    }
}

// The memory of a picture reply is mapped only once nobody can write it any more: refused while
// someone still has it mapped for writing; sealed afterwards, so that neither a new writable
// mapping nor a write gets through, and the program's own changes stay its own.
TEST(DecoderMemory, MappedOnlyWhenNobodyCanWriteIt)
{
    const decoder::Reply reply = *decoder::ParseReply(decoder::EncodePictureReply(37, 23, 112).constData(),
                                                      size_t(decoder::EncodePictureReply(37, 23, 112).size()));
    const int memory = memfd_create("test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    ASSERT_GE(memory, 0);
    ASSERT_EQ(ftruncate(memory, 112 * 23), 0);
    auto* writer = static_cast<uchar*>(mmap(nullptr, 112 * 23, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0));
    ASSERT_NE(writer, MAP_FAILED);
    writer[0] = 7;
    EXPECT_TRUE(decoder::MapPicture(memory, reply).isNull()) << "mapped while another mapping can write it";
    munmap(writer, 112 * 23);

    QImage picture = decoder::MapPicture(memory, reply);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.constScanLine(0)[0], 7);
    EXPECT_EQ(mmap(nullptr, 112 * 23, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0), MAP_FAILED);
    const char byte = 9;
    EXPECT_LT(pwrite(memory, &byte, 1, 0), 0);
    picture.scanLine(0)[0] = 8;  // the program's copy
    char stored = 0;
    ASSERT_EQ(pread(memory, &stored, 1, 0), 1);
    EXPECT_EQ(stored, 7);
    close(memory);
}

// The layers in force are said in words; on this system's kernel all three are taken.
TEST_F(DecoderSandbox, SaysWhichLayersAreInForce)
{
    const QString layers = decoder::SandboxDescription();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(none|(namespaces)?(, )?(Landlock ABI \\d+)?(, )?(seccomp)?)$"))
                    .match(layers)
                    .hasMatch())
        << layers.toStdString();
    EXPECT_TRUE(layers.contains(QLatin1String("seccomp"))) << layers.toStdString();
}

// Pictures another program put on the clipboard are decoded in a decoder: the same picture as
// from the file, a damaged one a clear error; one Qt already decoded is taken as it is; types we
// do not decode, and no picture, paste nothing.
TEST_F(DecoderSandbox, PastedBytesAreDecodedInADecoder)
{
    EnsureGuiApplication();
    const QString png = TestData(QStringLiteral("../photos/cat.png"));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    {
        QMimeData data;
        data.setData(QStringLiteral("image/png"), bytes);
        EXPECT_TRUE(SamePixels(ToPictureFormat(decoder::PastedPicture(&data)), LoadPicture(png)));
    }
    {
        QMimeData data;
        data.setData(QStringLiteral("image/png"), bytes.left(100));
        try {
            decoder::PastedPicture(&data);
            ADD_FAILURE() << "a damaged picture was pasted";
        } catch (const PictureError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String("clipboard.png"))) << e.text().toStdString();
        }
    }
    // The attacking decoder shows the bytes went to a decoder, and that its attempts fail there too.
    {
        UseDecoder(PULLFACE_ATTACKING_DECODER);
        QMimeData data;
        data.setData(QStringLiteral("image/bmp"), bytes);
        try {
            decoder::PastedPicture(&data);
            ADD_FAILURE() << "the attacking decoder was not asked";
        } catch (const PictureError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("attacks that worked: none"));
        }
        UseDecoder(PULLFACE_DECODER_PATH);
    }
    {
        QMimeData data;
        QImage own(5, 4, QImage::Format_RGB32);
        own.fill(Qt::red);
        data.setImageData(own);
        EXPECT_EQ(decoder::PastedPicture(&data).size(), QSize(5, 4));
    }
    {
        QMimeData data;
        data.setData(QStringLiteral("image/tiff"), bytes);
        EXPECT_TRUE(decoder::PastedPicture(&data).isNull());
        data.setText(QStringLiteral("text"));
        QMimeData text;
        text.setText(QStringLiteral("just text"));
        EXPECT_TRUE(decoder::PastedPicture(&text).isNull());
    }
}

}  // namespace
