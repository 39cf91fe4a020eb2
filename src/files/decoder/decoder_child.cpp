#include "files/decoder/decoder_child.h"

#include "files/decoder/decoder_protocol.h"
#include "files/decoder/sandbox.h"
#include "files/formats.h"
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::decoder {

namespace {

constexpr rlim_t kMostDescriptors = 64;  // Qt's fonts and plugins open a few files while drawing metafiles
#ifndef PULLFACE_DECODER_ASAN
constexpr int64_t kMemoryMargin = int64_t(256) << 20;
constexpr int64_t kBytesPerPixel = 8 + 3;  // a reader's working copy (Qt's limit) plus the rows handed back
#endif

void SetLimit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit limit{soft, hard};
    setrlimit(resource, &limit);
}

#ifndef PULLFACE_DECODER_ASAN
uint32_t Read32Big(const uchar* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Read16Big(const uchar* p) { return uint32_t(p[0]) << 8 | p[1]; }
uint32_t Read16(const uchar* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
int32_t Read32(const uchar* p) { return int32_t(uint32_t(Read16(p)) | uint32_t(Read16(p + 2)) << 16); }

// The picture's size as the file's header gives it, for the raster types whose header is at a
// fixed place; nothing for the others (and for anything unexpected). Only a budget: the reader
// checks everything again.
std::optional<int64_t> SniffPixels(const QByteArray& data, PictureType type)
{
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const size_t n = size_t(data.size());
    switch (type) {
    case PictureType::Png:
        if (n >= 24 && std::memcmp(p + 12, "IHDR", 4) == 0)
            return int64_t(Read32Big(p + 16)) * Read32Big(p + 20);
        break;
    case PictureType::Gif:
        if (n >= 10)
            return int64_t(Read16(p + 6)) * Read16(p + 8);
        break;
    case PictureType::Bitmap:
        if (n >= 26 && Read32(p + 14) == 12)
            return int64_t(Read16(p + 18)) * Read16(p + 20);
        if (n >= 26 && Read32(p + 14) >= 40 && n >= 26)
            return int64_t(std::abs(int64_t(Read32(p + 18)))) * std::abs(int64_t(Read32(p + 22)));
        break;
    case PictureType::Jpeg: {
        // The first start-of-frame marker's size.
        size_t i = 2;
        while (i + 9 <= n) {
            if (p[i] != 0xFF)
                return std::nullopt;
            const uchar marker = p[i + 1];
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
                return int64_t(Read16Big(p + i + 5)) * Read16Big(p + i + 7);
            i += 2 + Read16Big(p + i + 2);
        }
        break;
    }
    default: break;
    }
    return std::nullopt;
}

// The address space the process holds now, from its /proc/self/statm opened before the process
// was confined (`statm`); 0 when unknown.
int64_t AddressSpaceNow(int statm)
{
    char text[64] = {};
    if (statm < 0 || pread(statm, text, sizeof text - 1, 0) <= 0)
        return 0;
    return std::strtoll(text, nullptr, 10) * sysconf(_SC_PAGESIZE);
}

// The address space the decoding may take: what the process held before reading, the file, and
// what a picture of `pixels` needs, with a margin.
rlim_t AddressSpaceFor(int64_t before, int64_t fileBytes, int64_t pixels)
{
    return rlim_t(before + 2 * fileBytes + pixels * kBytesPerPixel + kMemoryMargin);
}

// The picture's size in pixels as far as the file's header tells it, else the largest allowed.
int64_t PixelsFor(const QByteArray& data, PictureType type)
{
    if (const std::optional<int64_t> sniffed = SniffPixels(data, type))
        return std::clamp<int64_t>(*sniffed, 1, kMaxPicturePixels);
    return kMaxPicturePixels;
}
#endif

// Receives the job and its file; -1 as the descriptor when none came with it.
std::optional<Job> ReceiveJob(int socket, int& fd)
{
    Message message;
    ReceiveMessage(socket, kMaxJobBytes, true, message);
    fd = -1;
    if (!message.fds.empty()) {
        fd = message.fds.front();
        message.fds.erase(message.fds.begin());
    }
    if (!message.complete)
        return std::nullopt;
    return ParseJob(message.bytes.constData(), size_t(message.bytes.size()));
}

// The file's size as the system gives it; -1 when it is no plain file.
int64_t FileBytes(int fd)
{
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

// The file up to the size the system gave before (what comes beyond it is not read: a file that
// grows meanwhile is read as it was); false when it cannot be read. Throws PictureError when the
// size is more than any allowed picture needs.
bool ReadAll(int fd, int64_t size, QByteArray& data, const QString& fileName, PictureType type)
{
    const int64_t cap = formats::MaxFileBytes();
    if (size > cap) {
        try {
            formats::Fail(PictureProblem::TooLarge, fileName, QString(),
                          translate("pf::Files", "the file has %1 bytes").arg(size));
        } catch (const PictureError& e) {
            throw PictureError(e.problem(), e.text(),
                               type == PictureType::Icon ? PictureType::Icon : PictureType::Unknown);
        }
    }
    // Only what the header allows is read: a huge file claiming a small picture stops early.
    const int64_t limit = std::min(size, FileBytesToRead(fd, size, type, fileName));
    data.resize(qsizetype(limit));
    int64_t done = 0;
    while (done < limit) {
        const ssize_t n = read(fd, data.data() + done, size_t(limit - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += n;
    }
    data.resize(qsizetype(done));
    return true;
}

// The memory made ready ahead: the start of the memory file, mapped with all its pages present.
struct Ahead {
    uchar* start = nullptr;
    size_t bytes = 0;
    std::atomic<bool> armed{false};
} gAhead;

// Where the picture's rows lie in the memory made ready ahead, or -1 when they lie elsewhere.
int64_t OffsetInAhead(const QImage& picture)
{
    const uchar* bits = picture.constBits();
    const size_t bytes = size_t(picture.bytesPerLine()) * size_t(picture.height());
    if (!gAhead.start || bits < gAhead.start || bits + bytes > gAhead.start + gAhead.bytes ||
        picture.bytesPerLine() != RowBytes(picture.width()))
        return -1;
    const int64_t offset = bits - gAhead.start;
    return offset % sysconf(_SC_PAGESIZE) == 0 ? offset : -1;
}

// The picture's rows into the memory file, which was sized before writing was forbidden.
bool CopyRows(const QImage& picture, int memory)
{
    const size_t rowBytes = size_t(RowBytes(picture.width()));
    const size_t bytes = rowBytes * size_t(picture.height());
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, memory, 0);
    if (start == MAP_FAILED)
        return false;
    auto* out = static_cast<uchar*>(start);
    if (size_t(picture.bytesPerLine()) == rowBytes) {
        std::memcpy(out, picture.constBits(), bytes);
    } else {
        const size_t used = size_t(picture.width()) * 3;
        for (int y = 0; y < picture.height(); ++y) {
            std::memcpy(out + size_t(y) * rowBytes, picture.constScanLine(y), used);
            std::memset(out + size_t(y) * rowBytes + used, 0, rowBytes - used);
        }
    }
    munmap(start, bytes);
    return true;
}

}  // namespace

void* TakeAheadMemory(size_t length, int prot, int flags, int fd)
{
    if (fd != -1 || prot != (PROT_READ | PROT_WRITE) || flags != (MAP_PRIVATE | MAP_ANONYMOUS) ||
        length > gAhead.bytes || length < gAhead.bytes / 2 || !gAhead.armed.exchange(false))
        return nullptr;
    return gAhead.start;
}

int RunDecoderChild(int socket, int64_t aheadBytes, BeforeDecode beforeDecode)
{
    // Nothing but the standard streams and the socket stays open; no privileges can be gained,
    // no core is dumped, no file written (writes fail instead of killing the process).
    close_range(unsigned(std::max(socket, 2)) + 1, ~0U, 0);
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    SetLimit(RLIMIT_CORE, 0, 0);
    SetLimit(RLIMIT_NOFILE, kMostDescriptors, kMostDescriptors);
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // One malloc arena: each further one reserves 64 MB of address space.
    mallopt(M_ARENA_MAX, 1);

    // The memory file for the picture's rows gets its largest size now (no pages are used until
    // rows are written): from here on no file may grow.
    const int memory = memfd_create("pullface-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memory < 0 || ftruncate(memory, off_t(kMaxPictureBytes)) != 0)
        return kExitNoReply;
    fcntl(memory, F_ADD_SEALS, F_SEAL_GROW);
    SetLimit(RLIMIT_FSIZE, 0, 0);
    // The pages for the expected picture are provided now, while nobody waits.
    if (aheadBytes > 0 && aheadBytes <= kMaxPictureBytes) {
        void* start = mmap(nullptr, size_t(aheadBytes), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, memory, 0);
        if (start != MAP_FAILED) {
            gAhead.start = static_cast<uchar*>(start);
            gAhead.bytes = size_t(aheadBytes);
        }
    }
    // Qt's icon reader is a plugin, loaded from its folder on first use: loaded now, as the
    // decoding of an icon may open no file.
    formats::LoadIconReader();
    // The process's own size stays readable; then the confinement (see sandbox.h).
    const int statm = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    RestrictFiles();
    RestrictCalls();
    if (!SendMessage(socket, EncodeReadyReply(), -1))
        return kExitNoReply;

    int fd = -1;
    const std::optional<Job> job = ReceiveJob(socket, fd);
    if (!job || fd < 0)
        return kExitBadJob;
    // The messages in the program's language, from the translation built into this program.
    UseMessageTranslation(job->language);
    const bool metafile = job->type == PictureType::Metafile || job->type == PictureType::EnhancedMetafile;
    if (!metafile)
        ForbidOpening();
    // Whatever happens now, the process ends by itself: processor time counts from here, and
    // the alarm covers waiting on anything.
    rusage used {};
    getrusage(RUSAGE_SELF, &used);
    const rlim_t cpu = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1) + job->cpuSeconds;
    SetLimit(RLIMIT_CPU, cpu, cpu + 1);
    alarm(job->wallSeconds + 1);

    const int64_t fileBytes = FileBytes(fd);
    if (fileBytes < 0)
        return kExitBadJob;
#ifndef PULLFACE_DECODER_ASAN
    // The address space is limited before the file is read, for the largest picture a file of
    // this size may hold, and lowered to what the picture's header announces once it is read.
    // (AddressSanitizer reserves terabytes of address space; there the program caps the
    // decoder's memory through the sanitizer's own limit instead.)
    const int64_t before = AddressSpaceNow(statm);
    const rlim_t most = AddressSpaceFor(before, std::min(fileBytes, formats::MaxFileBytes()), kMaxPicturePixels);
    SetLimit(RLIMIT_AS, most, most);
#endif
    QByteArray data;
    bool read = false;
    try {
        read = ReadAll(fd, fileBytes, data, job->fileName, job->type);
    } catch (const PictureError& e) {
        return SendMessage(socket, EncodeErrorReply(e), -1) ? 0 : kExitNoReply;
    } catch (const std::bad_alloc&) {
        return kExitNoMemory;
    }
    close(fd);
    if (!read)
        return kExitBadJob;
#ifndef PULLFACE_DECODER_ASAN
    const rlim_t space = AddressSpaceFor(before, data.size(), PixelsFor(data, job->type));
    SetLimit(RLIMIT_AS, std::min(space, most), std::min(space, most));
#endif
    if (statm >= 0)
        close(statm);
    if (metafile) {
        // Metafiles draw text, which needs the application's fonts; nothing is shown.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "pullface-decoder";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    if (beforeDecode)
        beforeDecode(job->fileName);

    QByteArray reply;
    bool sent = false;
    try {
        // The reader decodes straight into the memory file's part made ready ahead when the
        // picture fits there; else into memory of this process's own, in huge pages, from which
        // the program copies the rows (fresh memory page by page, a memory file's above all,
        // costs more than the decoding). The picture is held once.
        uchar* provided = nullptr;
        void* ownStart = nullptr;   // the memory of its own, when taken
        size_t ownBytes = 0;
        const PictureMemory memoryFile = [&](size_t bytes) -> uchar* {
            if (bytes > size_t(kMaxPictureBytes))
                return nullptr;
            if (gAhead.start && bytes <= gAhead.bytes && gAhead.armed.exchange(false))
                return provided = gAhead.start;
            gAhead.armed = false;
            constexpr size_t kHugePage = size_t(2) << 20;
            const size_t length = bytes + kHugePage;
            void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (start == MAP_FAILED)
                return nullptr;
            ownStart = start;
            ownBytes = length;
            auto* aligned = reinterpret_cast<uchar*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
#ifdef MADV_HUGEPAGE
            madvise(aligned, bytes, MADV_HUGEPAGE);
#endif
            return provided = aligned;
        };
        gAhead.armed = true;
        QImage picture = DecodePicture(data, job->type, job->fileName, memoryFile);
        gAhead.armed = false;
        data = QByteArray();
        if (picture.format() != PictureFormat)
            picture = ToPictureFormat(picture);
        if (picture.isNull())
            return kExitNoMemory;
        const bool whole = picture.bytesPerLine() == RowBytes(picture.width());
        if (ownStart && provided && picture.constBits() == provided && whole) {
            // The rows in this process's memory: the program copies them, then ends the process;
            // or, when it cannot read another process's memory, asks for them in the memory file.
            if (!SendMessage(socket,
                             EncodePictureInPlaceReply(picture.width(), picture.height(), picture.bytesPerLine(),
                                                       uint64_t(reinterpret_cast<uintptr_t>(provided))),
                             -1))
                return kExitNoReply;
            Message request;
            ReceiveMessage(socket, kMaxJobBytes, true, request);
            if (!request.complete || !IsCopyRequest(request.bytes.constData(), size_t(request.bytes.size())))
                return 0;
        }
        // Rows decoded straight into the shared memory go as they are; others are copied there.
        int64_t offset = !ownStart && provided && picture.constBits() == provided && whole ? 0 : OffsetInAhead(picture);
        if (offset < 0) {
            if (!CopyRows(picture, memory))
                return kExitNoMemory;
            offset = 0;
        }
        reply = EncodePictureReply(picture.width(), picture.height(), int(RowBytes(picture.width())), offset);
        // No writable mapping of the memory is left when it is sealed against writing: the
        // picture the program maps cannot change afterwards.
        picture = QImage();
        if (ownStart)
            munmap(ownStart, ownBytes);
        if (gAhead.start)
            munmap(gAhead.start, gAhead.bytes);
        gAhead.start = nullptr;
        if (fcntl(memory, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
            return kExitNoMemory;
        sent = true;
    } catch (const PictureError& e) {
        reply = EncodeErrorReply(e);
    } catch (const std::bad_alloc&) {
        return kExitNoMemory;
    }
    return SendMessage(socket, reply, sent ? memory : -1) ? 0 : kExitNoReply;
}

}  // namespace pf::decoder
