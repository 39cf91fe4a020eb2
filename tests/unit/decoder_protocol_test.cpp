// The decoder's replies: what the program believes of them. A reply is read only when it is one
// whole, well-formed record of this version, and a picture only from sealed shared memory that
// holds all its rows.
#include "files/decoder/decoder_protocol.h"
#include "picture/picture.h"

#include <QTemporaryFile>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

using namespace pf;
using namespace pf::decoder;

namespace {

// Parses the whole byte array as one reply; every case below feeds it exactly the bytes it builds.
std::optional<Reply> Parse(const QByteArray& bytes) { return ParseReply(bytes.constData(), size_t(bytes.size())); }

// The bytes with the field at `offset` replaced.
template <class T = uint32_t>
QByteArray With(QByteArray bytes, int offset, T value)
{
    // Writes the value's bytes in the machine's own order over the field; bytes is a copy, so the
    // encoded reply each case starts from stays intact.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}
// Pins the written width to four bytes whatever type the argument has, since With would otherwise
// deduce T from it.
QByteArray With32(const QByteArray& bytes, int offset, uint32_t value) { return With(bytes, offset, value); }

TEST(DecoderProtocol, RepliesComeBackAsSent)
{
    // A 37 by 23 picture with rows of 112 bytes, placed 3 << 20 bytes (a whole number of pages)
    // into the memory.
    const std::optional<Reply> picture = Parse(EncodePictureReply(37, 23, 112, 3 << 20));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind, ReplyKind::Picture);
    EXPECT_EQ(picture->width, 37);
    EXPECT_EQ(picture->height, 23);
    EXPECT_EQ(picture->offset, 3 << 20);
    EXPECT_EQ(Parse(EncodeReadyReply())->kind, ReplyKind::Ready);
    // Rows left in the decoder's own memory: the offset is their address there, anywhere.
    const std::optional<Reply> inPlace = Parse(EncodePictureInPlaceReply(37, 23, 112, uint64_t(0x7f12345f6000)));
    ASSERT_TRUE(inPlace);
    EXPECT_EQ(inPlace->kind, ReplyKind::PictureInPlace);
    EXPECT_EQ(inPlace->offset, int64_t(0x7f12345f6000));
    // A copy request is a record of its own: it is recognised as one and never taken for a job.
    const QByteArray copy = EncodeCopyRequest();
    EXPECT_TRUE(IsCopyRequest(copy.constData(), size_t(copy.size())));
    EXPECT_FALSE(ParseJob(copy.constData(), size_t(copy.size())));
    const QString message = QStringLiteral("Cannot open \"\u00e9t\u00e9.ico\": the file is truncated.");
    const std::optional<Reply> error =
        Parse(EncodeErrorReply(PictureError(PictureProblem::Truncated, message, PictureType::Icon)));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ReplyKind::Error);
    EXPECT_EQ(error->problem, PictureProblem::Truncated);
    EXPECT_EQ(error->fileType, PictureType::Icon);
    EXPECT_EQ(error->message, message);

    Job job;
    job.type = PictureType::EnhancedMetafile;
    job.cpuSeconds = 8;
    job.wallSeconds = 31;
    job.language = QStringLiteral("zh_CN");
    job.fileName = QStringLiteral("a/\u00fc.emf");
    const QByteArray jobBytes = EncodeJob(job);
    const std::optional<Job> back = ParseJob(jobBytes.constData(), size_t(jobBytes.size()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, job.type);
    EXPECT_EQ(back->cpuSeconds, 8u);
    EXPECT_EQ(back->wallSeconds, 31u);
    EXPECT_EQ(back->language, job.language);
    EXPECT_EQ(back->fileName, job.fileName);
    // The same bytes are a valid job and an invalid reply, so the two kinds of record cannot be
    // confused.
    EXPECT_FALSE(ParseReply(jobBytes.constData(), size_t(jobBytes.size())));  // a job is no reply
    // No language: the messages stay English. A language code is letters and "_" only: it names
    // a translation built into the decoder, never a path.
    job.language.clear();
    QByteArray bytes = EncodeJob(job);
    ASSERT_TRUE(ParseJob(bytes.constData(), size_t(bytes.size())));
    EXPECT_TRUE(ParseJob(bytes.constData(), size_t(bytes.size()))->language.isEmpty());
    // A code with dots and a slash is refused outright rather than cleaned up.
    job.language = QStringLiteral("../x");
    bytes = EncodeJob(job);
    EXPECT_FALSE(ParseJob(bytes.constData(), size_t(bytes.size())));
}

TEST(DecoderProtocol, RefusesRepliesOutOfPlace)
{
    const QByteArray picture = EncodePictureReply(37, 23, 112);
    const QByteArray error = EncodeErrorReply(PictureError(PictureProblem::Corrupt, QStringLiteral("x")));
    // Field offsets used here: magic at 0, version in the low 16 bits and kind in the high 16 bits
    // at 4, body length at 8, then width and height at 12 and 16 for a picture, or problem, type
    // and message length at 12, 16 and 20 for an error.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"nothing", QByteArray()},
        {"cut short", picture.left(picture.size() - 1)},
        {"a byte too many", picture + '\0'},
        {"another magic", With32(picture, 0, 0x12345678)},
        {"another version", With32(picture, 4, uint32_t(kVersion + 1) | uint32_t(ReplyKind::Picture) << 16)},
        {"an unknown kind", With32(picture, 4, kVersion | uint32_t(7) << 16)},
        {"a body length that is not the rest", With32(picture, 8, 11)},
        {"no width", With32(picture, 12, 0)},
        {"a negative height", With32(picture, 16, uint32_t(-23))},
        {"a side beyond the limit", With32(EncodePictureReply(40000, 1, int(RowBytes(40000))), 12, 40000)},
        {"more pixels than allowed", EncodePictureReply(32767, 32767, int(RowBytes(32767)))},
        {"rows of another length", EncodePictureReply(37, 23, 111)},
        {"rows off a page", EncodePictureReply(37, 23, 112, 100)},
        {"rows before the memory", EncodePictureReply(37, 23, 112, -4096)},
        {"rows beyond any picture's memory", EncodePictureReply(37, 23, 112, (kMaxPictureBytes + 4096) & ~int64_t(4095))},
        {"rows in place at no address", EncodePictureInPlaceReply(37, 23, 112, 0)},
        {"rows in place off a page", EncodePictureInPlaceReply(37, 23, 112, 0x7f1234500100)},
        {"a ready word with a body", With32(EncodeReadyReply() + "abcd", 8, 4)},
        {"an unknown problem", With32(error, 12, 99)},
        {"an unknown type", With32(error, 16, 99)},
        {"a message longer than the record", With32(error, 20, 2)},
        {"no message", With32(With32(error, 20, 0), 8, 12).left(24)},
    };
    // Each case must be refused. "no message" sets the message length to 0 and the body length to
    // 12, then cuts the record to 24 bytes, leaving the header and three error fields but no text;
    // "rows beyond any picture's memory" rounds kMaxPictureBytes + 4096 down to a page, so only
    // its range is wrong.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Parse(c.bytes));
    }
}

TEST(DecoderProtocol, MapsOnlySealedMemoryHoldingAllRows)
{
    const Reply reply = *Parse(EncodePictureReply(37, 23, 112));
    const int memory = memfd_create("test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    ASSERT_GE(memory, 0);
    // 112 * 23 = 2576 bytes hold all the rows; one byte fewer must be refused.
    ASSERT_EQ(ftruncate(memory, 112 * 23 - 1), 0);
    EXPECT_TRUE(MapPicture(memory, reply).isNull());  // a byte short
    ASSERT_EQ(ftruncate(memory, 112 * 23), 0);
    {
        // Writes through a mapping of its own, so reading the byte back from the picture shows
        // that MapPicture maps this very memory; 112 * 22 + 110 is byte 110 of the last row.
        uchar* rows = static_cast<uchar*>(mmap(nullptr, 112 * 23, PROT_WRITE, MAP_SHARED, memory, 0));
        ASSERT_NE(rows, MAP_FAILED);
        rows[112 * 22 + 110] = 42;
        munmap(rows, 112 * 23);
    }
    QImage picture = MapPicture(memory, reply);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.format(), PictureFormat);
    EXPECT_EQ(picture.constScanLine(22)[110], 42);
    // Rows further in must lie within the memory too.
    EXPECT_TRUE(MapPicture(memory, *Parse(EncodePictureReply(37, 23, 112, 4096))).isNull());
    EXPECT_NE(ftruncate(memory, 0), 0) << "the memory can no longer shrink under the picture";
    close(memory);
    picture.scanLine(0)[0] = 1;  // still mapped and writable after the descriptor is gone

    // Memory that cannot be sealed, and an ordinary file, are refused.
    const int unsealable = memfd_create("test", MFD_CLOEXEC);
    ASSERT_EQ(ftruncate(unsealable, 112 * 23), 0);
    EXPECT_TRUE(MapPicture(unsealable, reply).isNull());
    close(unsealable);
    // An ordinary temporary file of the right size, refused even though it holds all the rows.
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.resize(112 * 23));
    EXPECT_TRUE(MapPicture(file.handle(), reply).isNull());
}

}  // namespace
