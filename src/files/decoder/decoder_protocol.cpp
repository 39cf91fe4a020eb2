/*
 * Builds and checks the records the program and its decoder exchange, and moves them over a Unix
 * socket with descriptors attached. Each record is a 12-byte header (magic, version, kind, body
 * length) written by Header through Put, followed by a fixed body. The parsers read records back
 * through Reader, and ReadHeader refuses any record whose stated length is not exactly what
 * follows. ParseReply vets every number a decoder sends; MapPicture checks the sizes again, seals
 * the memory file and maps its rows privately.
 */
#include "files/decoder/decoder_protocol.h"

#include "picture/picture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::decoder {

namespace {

// Fields are in the machine's own byte order: both ends run on the same machine.
template <class T>
void Put(QByteArray& out, T value)
{
    // Appends the value's raw bytes, so a uint32_t adds four bytes and the widths used here must
    // match the Reader::get types on the other side.
    out.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

// Reads fields front to back; any read past the end marks the whole record bad.
class Reader {
public:
    Reader(const void* data, size_t size) : p_(static_cast<const unsigned char*>(data)), left_(size) {}

    template <class T>
    T get()
    {
        // A short read returns zero and sets left_ to 0, so every later get and take fails too,
        // and callers need check bad() only once, at the end.
        T value{};
        if (left_ < sizeof value) {
            bad_ = true;
            left_ = 0;
            return value;
        }
        std::memcpy(&value, p_, sizeof value);
        p_ += sizeof value;
        left_ -= sizeof value;
        return value;
    }
    // Returns a pointer into the given data, not a copy, or null when fewer than n bytes remain.
    const char* take(size_t n)
    {
        if (left_ < n) {
            bad_ = true;
            left_ = 0;
            return nullptr;
        }
        const char* at = reinterpret_cast<const char*>(p_);
        p_ += n;
        left_ -= n;
        return at;
    }
    size_t left() const { return left_; }
    bool bad() const { return bad_; }

private:
    const unsigned char* p_;
    size_t left_;
    bool bad_ = false;
};

QByteArray Header(uint16_t kind, size_t bodyBytes)
{
    QByteArray out;
    out.reserve(qsizetype(kHeaderBytes + bodyBytes));
    Put<uint32_t>(out, kMagic);
    Put<uint16_t>(out, kVersion);
    Put<uint16_t>(out, kind);
    Put<uint32_t>(out, uint32_t(bodyBytes));
    return out;
}

// The record's kind when its header is ours, of this version, and its length is the rest.
std::optional<uint16_t> ReadHeader(Reader& in)
{
    const uint32_t magic = in.get<uint32_t>();
    const uint16_t version = in.get<uint16_t>();
    const uint16_t kind = in.get<uint16_t>();
    const uint32_t body = in.get<uint32_t>();
    // The length test demands exactly one record: a header saying 25 followed by 26 bytes is
    // refused.
    if (in.bad() || magic != kMagic || version != kVersion || body != in.left())
        return std::nullopt;
    return kind;
}

// Mappings start on pages; every page size in use divides this one.
constexpr int64_t kPageBytes = 4096;

// Every value from zero up to Png's counts as a type, and up to Cancelled's as a problem; anything
// larger from the other end is refused.
bool KnownType(uint32_t t) { return t <= uint32_t(PictureType::Png); }
bool KnownProblem(uint32_t p) { return p <= uint32_t(PictureProblem::Cancelled); }

// Text cut to at most `limit` UTF-8 bytes, never inside a character.
QByteArray Utf8Within(const QString& text, size_t limit)
{
    QByteArray bytes = text.toUtf8();
    if (size_t(bytes.size()) <= limit)
        return bytes;
    // Backs up over continuation bytes (10xxxxxx) so the cut falls before a character's first
    // byte: with limit 3 and bytes 61 E2 82 AC, end steps from 3 to 1 and only 61 is kept.
    qsizetype end = qsizetype(limit);
    while (end > 0 && (uchar(bytes[end]) & 0xC0) == 0x80)
        --end;
    bytes.truncate(end);
    return bytes;
}

}  // namespace

bool SendMessage(int socket, const QByteArray& message, int fd)
{
    iovec iov{const_cast<char*>(message.constData()), size_t(message.size())};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    // The control buffer is attached only when there is a descriptor to pass, as one SCM_RIGHTS
    // entry.
    if (fd >= 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
    }
    ssize_t n;
    // MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE; interrupted calls are
    // retried, and a short send counts as failure.
    do
        n = sendmsg(socket, &msg, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n == message.size();
}

Message::~Message()
{
    // Every descriptor still held is closed, so a holder that keeps one must take it out of fds
    // first.
    for (int fd : fds)
        close(fd);
}

void ReceiveMessage(int socket, size_t maxBytes, bool wait, Message& message)
{
    // One byte more than allowed, so a longer message shows as n == maxBytes + 1 and is marked
    // incomplete instead of being cut silently.
    message.bytes.resize(qsizetype(maxBytes + 1));
    // Room for eight descriptors; more set MSG_CTRUNC, which also marks the message incomplete.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 8)];
    iovec iov{message.bytes.data(), size_t(message.bytes.size())};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do
        n = recvmsg(socket, &msg, MSG_CMSG_CLOEXEC | (wait ? 0 : MSG_DONTWAIT));
    while (n < 0 && errno == EINTR);
    // Descriptors are collected even from an incomplete message, so the destructor closes them.
    for (cmsghdr* c = n >= 0 ? CMSG_FIRSTHDR(&msg) : nullptr; c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            message.fds.push_back(fd);
        }
    }
    // n == 0 is the other end closing the socket and n < 0 an error; both leave empty bytes and
    // complete false.
    message.complete = n > 0 && size_t(n) <= maxBytes && !(msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
    message.bytes.truncate(n > 0 ? n : 0);
}

QByteArray EncodeJob(const Job& job)
{
    // The name is cut to kMaxNameBytes and the language to kLanguageBytes, then zero-padded, so
    // for a 5-byte name the body is 12 + 8 + 5 = 25 bytes.
    const QByteArray name = Utf8Within(job.fileName, kMaxNameBytes);
    QByteArray language = job.language.toLatin1().left(qsizetype(kLanguageBytes));
    language.append(QByteArray(qsizetype(kLanguageBytes) - language.size(), '\0'));
    QByteArray out = Header(0, 12 + kLanguageBytes + size_t(name.size()));
    Put<uint32_t>(out, uint32_t(job.type));
    Put<uint32_t>(out, job.cpuSeconds);
    Put<uint32_t>(out, job.wallSeconds);
    out.append(language);
    out.append(name);
    return out;
}

std::optional<Job> ParseJob(const void* data, size_t size)
{
    Reader in(data, size);
    const std::optional<uint16_t> kind = ReadHeader(in);
    if (!kind || *kind != 0)
        return std::nullopt;
    Job job;
    const uint32_t type = in.get<uint32_t>();
    job.cpuSeconds = in.get<uint32_t>();
    job.wallSeconds = in.get<uint32_t>();
    // take(left) cannot fail, so the name is everything after the language; an earlier short read
    // leaves language null, which is why bad() is checked before it is read.
    const char* language = in.take(kLanguageBytes);
    const size_t nameBytes = in.left();
    const char* name = in.take(nameBytes);
    if (in.bad() || !KnownType(type) || nameBytes > kMaxNameBytes)
        return std::nullopt;
    job.type = PictureType(type);
    // The language ends at its first zero byte and may hold only ASCII letters and underscores;
    // any other byte refuses the whole job.
    for (size_t i = 0; i < kLanguageBytes && language[i]; ++i) {
        const char c = language[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return std::nullopt;
        job.language += QLatin1Char(c);
    }
    job.fileName = QString::fromUtf8(name, qsizetype(nameBytes));
    return job;
}

QByteArray EncodePictureReply(int width, int height, int bytesPerLine, int64_t offset)
{
    QByteArray out = Header(uint16_t(ReplyKind::Picture), 20);
    Put<int32_t>(out, width);
    Put<int32_t>(out, height);
    Put<int32_t>(out, bytesPerLine);
    Put<int64_t>(out, offset);
    return out;
}

QByteArray EncodeReadyReply() { return Header(uint16_t(ReplyKind::Ready), 0); }

QByteArray EncodePictureInPlaceReply(int width, int height, int bytesPerLine, uint64_t address)
{
    QByteArray out = Header(uint16_t(ReplyKind::PictureInPlace), 20);
    Put<int32_t>(out, width);
    Put<int32_t>(out, height);
    Put<int32_t>(out, bytesPerLine);
    // The address travels in the offset field as a signed 64-bit number.
    Put<int64_t>(out, int64_t(address));
    return out;
}

// A job's header kind is 0; the copy request's 1, with nothing after the header.
QByteArray EncodeCopyRequest() { return Header(1, 0); }

// ReadHeader already matched the stated length to what follows; the left() test makes that length
// zero.
bool IsCopyRequest(const void* data, size_t size)
{
    Reader in(data, size);
    const std::optional<uint16_t> kind = ReadHeader(in);
    return kind && *kind == 1 && in.left() == 0;
}

QByteArray EncodeErrorReply(const PictureError& error)
{
    const QByteArray message = Utf8Within(error.text(), kMaxMessageBytes);
    QByteArray out = Header(uint16_t(ReplyKind::Error), 12 + size_t(message.size()));
    Put<uint32_t>(out, uint32_t(error.problem()));
    Put<uint32_t>(out, uint32_t(error.fileType()));
    Put<uint32_t>(out, uint32_t(message.size()));
    out.append(message);
    return out;
}

std::optional<Reply> ParseReply(const void* data, size_t size)
{
    Reader in(data, size);
    const std::optional<uint16_t> kind = ReadHeader(in);
    if (!kind)
        return std::nullopt;
    Reply reply;
    if (*kind == uint16_t(ReplyKind::Picture) || *kind == uint16_t(ReplyKind::PictureInPlace)) {
        const bool inPlace = *kind == uint16_t(ReplyKind::PictureInPlace);
        reply.kind = ReplyKind(*kind);
        reply.width = in.get<int32_t>();
        reply.height = in.get<int32_t>();
        reply.bytesPerLine = in.get<int32_t>();
        reply.offset = in.get<int64_t>();
        // Widened to 64 bits so w * h cannot overflow. A width of 10 must come with (30 + 3) & ~3
        // = 32 bytes per line. A file offset must lie on a page within kMaxPictureBytes; an
        // in-place address must be page-aligned and nonzero.
        const int64_t w = reply.width, h = reply.height;
        if (in.bad() || in.left() != 0 || w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
            w * h > kMaxPicturePixels || reply.bytesPerLine != RowBytes(w) || reply.offset < 0 ||
            reply.offset % kPageBytes != 0 || (!inPlace && reply.offset > kMaxPictureBytes) || (inPlace && reply.offset == 0))
            return std::nullopt;
        return reply;
    }
    if (*kind == uint16_t(ReplyKind::Ready)) {
        if (in.left() != 0)
            return std::nullopt;
        reply.kind = ReplyKind::Ready;
        return reply;
    }
    if (*kind == uint16_t(ReplyKind::Error)) {
        reply.kind = ReplyKind::Error;
        const uint32_t problem = in.get<uint32_t>();
        const uint32_t type = in.get<uint32_t>();
        const uint32_t length = in.get<uint32_t>();
        // The length must equal the rest of the record and be nonzero, so the take below cannot
        // fail.
        if (in.bad() || !KnownProblem(problem) || !KnownType(type) || length > kMaxMessageBytes ||
            length != in.left() || length == 0)
            return std::nullopt;
        const char* text = in.take(length);
        reply.problem = PictureProblem(problem);
        reply.fileType = PictureType(type);
        reply.message = QString::fromUtf8(text, qsizetype(length));
        return reply;
    }
    return std::nullopt;
}

QImage MapPicture(int fd, const Reply& reply)
{
    // The sizes are checked again here, and only the Picture kind is accepted, since its rows are
    // in a file.
    if (reply.kind != ReplyKind::Picture || reply.width <= 0 || reply.height <= 0 ||
        reply.bytesPerLine != RowBytes(reply.width))
        return QImage();
    // Width 10 and height 2 give 32 × 2 = 64 bytes, which the file must hold from the offset on;
    // for mmap, the offset must be a multiple of this system's page size.
    const int64_t bytes = int64_t(reply.bytesPerLine) * reply.height;
    if (bytes <= 0 || bytes > kMaxPictureBytes || reply.offset < 0 || reply.offset % sysconf(_SC_PAGESIZE) != 0 ||
        reply.offset > kMaxPictureBytes)
        return QImage();
    // Sealed, the file can no longer shrink under the mapping (which would make reading the
    // picture a fatal signal) nor be written (by a decoder, or anything it left behind, changing
    // the picture while the program uses it), whatever the other end does with its copy.
    const int seals = fcntl(fd, F_GET_SEALS);
    if (seals < 0)
        return QImage();
    // The shrink seal goes on before the size is read, so the file cannot shrink below the checked
    // size afterwards.
    if (!(seals & F_SEAL_SHRINK) && fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK) != 0)
        return QImage();
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < reply.offset + bytes)
        return QImage();
    // Sealing against writes fails while any writable shared mapping of the file exists, so the
    // picture is refused while someone can still change it.
    if (!(seals & F_SEAL_WRITE) && fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE) != 0)
        return QImage();
    // MAP_PRIVATE with PROT_WRITE lets the program change the pixels without writing to the file.
    void* start = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, off_t(reply.offset));
    if (start == MAP_FAILED)
        return QImage();
    return PictureOverMapping(start, size_t(bytes), static_cast<uchar*>(start), reply.width, reply.height,
                              reply.bytesPerLine);
}

}  // namespace pf::decoder
