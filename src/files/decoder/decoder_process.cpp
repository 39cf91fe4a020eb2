#include "files/decoder/decoder_process.h"

#include "files/decoder/decoder_child.h"
#include "files/decoder/decoder_protocol.h"
#include "files/formats_internal.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <algorithm>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

#ifndef PULLFACE_LIBEXEC_RELATIVE
#define PULLFACE_LIBEXEC_RELATIVE "../libexec/pullface"
#endif
#ifndef PULLFACE_LIBEXEC_DIR
#define PULLFACE_LIBEXEC_DIR "/usr/libexec/pullface"
#endif

namespace pf::decoder {

namespace {

constexpr char kProgramName[] = "pullface-decoder";
constexpr int kPollMilliseconds = 20;  // how often a cancel request is looked at
#ifdef PULLFACE_DECODER_ASAN
// The decoder's memory cap in sanitizer builds, where the address space cannot be limited.
constexpr char kSanitizerMemory[] = ":hard_rss_limit_mb=4096:allocator_may_return_null=1";
#endif

// The most memory a decoder started ahead prepares for the next picture (it holds it while it
// waits): enough for about 85 megapixels.
constexpr int64_t kMostAheadBytes = int64_t(256) << 20;
constexpr int64_t kAlignmentBytes = int64_t(2) << 20;  // the reader aligns large pictures on 2 MB

struct Child {
    pid_t pid = -1;
    int socket = -1;
    bool ready = false;  // it said it is ready
};

void Stop(Child& child)
{
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (child.socket >= 0)
        close(child.socket);
    child = Child();
}

// Collects decoders that were killed: with `wait`, all of them; otherwise those already gone.
void Reap(std::vector<pid_t>& dying, bool wait)
{
    std::erase_if(dying, [wait](pid_t pid) {
        pid_t done;
        do
            done = waitpid(pid, nullptr, wait ? 0 : WNOHANG);
        while (done < 0 && errno == EINTR);
        return done != 0;
    });
}

struct Pool {
    std::mutex mutex;
    Child warm;
    bool keepWarm = true;
    Limits limits;
    int64_t aheadBytes = 0;     // the memory the last picture took, made ready for the next
    std::vector<pid_t> dying;   // decoders killed after their answer, not yet collected
    ~Pool()
    {
        Stop(warm);
        Reap(dying, true);
    }
};

Pool& ThePool()
{
    static Pool pool;
    return pool;
}

// Kills a decoder that has answered without waiting for the system to take it down (which
// takes a while for a process that held a large picture): it is collected later.
void Dismiss(Child& child)
{
    if (child.pid > 0) {
        kill(child.pid, SIGKILL);
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        Reap(pool.dying, false);
        pool.dying.push_back(child.pid);
    }
    if (child.socket >= 0)
        close(child.socket);
    child = Child();
}

// The picture type's own word for errors that come before any reading: icons say they are icons.
PictureType ErrorType(PictureType type) { return type == PictureType::Icon ? PictureType::Icon : PictureType::Unknown; }

[[noreturn]] void Fail(PictureProblem problem, const QString& shownName, PictureType type, const QString& detail = {})
{
    try {
        formats::Fail(problem, shownName, QString(), detail);
    } catch (const PictureError& e) {
        throw PictureError(e.problem(), e.text(), ErrorType(type));
    }
}

[[noreturn]] void FailDecoder(const QString& shownName, PictureType type, const QString& why)
{
    throw PictureError(PictureProblem::ReadFailed,
                       QStringLiteral("Cannot open \"%1\": the program's picture decoder %2.").arg(shownName, why),
                       ErrorType(type));
}

[[noreturn]] void FailTooComplex(const QString& shownName, PictureType type, const QString& detail = {})
{
    const QString more = detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail);
    throw PictureError(PictureProblem::Corrupt,
                       QStringLiteral("Cannot open \"%1\": the file is too complex or damaged to be read%2.")
                           .arg(shownName, more),
                       ErrorType(type));
}

[[noreturn]] void FailCancelled(const QString& shownName)
{
    throw PictureError(PictureProblem::Cancelled, QStringLiteral("Opening \"%1\" was cancelled.").arg(shownName));
}

bool Executable(const QByteArray& path)
{
    struct stat st {};
    return stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && access(path.constData(), X_OK) == 0;
}

QByteArray ProgramBytes()
{
    const QByteArray chosen = qgetenv("PULLFACE_DECODER");
    if (!chosen.isEmpty())
        return chosen;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        QByteArray dir(self, n);
        dir.truncate(dir.lastIndexOf('/') + 1);
        for (const QByteArray& candidate : {dir + kProgramName, dir + PULLFACE_LIBEXEC_RELATIVE "/" + kProgramName})
            if (Executable(candidate))
                return candidate;
    }
    const QByteArray installed = QByteArray(PULLFACE_LIBEXEC_DIR "/") + kProgramName;
    return Executable(installed) ? installed : QByteArray();
}

// Starts a decoder waiting for its job on the other end of the returned socket. Throws
// PictureError when the decoder program is missing or cannot be started.
Child Spawn(const QString& shownName, PictureType type, int64_t aheadBytes)
{
    const QByteArray program = ProgramBytes();
    if (program.isEmpty())
        FailDecoder(shownName, type, QStringLiteral("(%1) is not installed").arg(QLatin1String(kProgramName)));
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        FailDecoder(shownName, type, QStringLiteral("cannot be started (%1)").arg(QString::fromLocal8Bit(strerror(errno))));

    // Its environment is ours; in sanitizer builds with the sanitizer's memory cap added.
    std::vector<std::string> environment;
    bool sawAsan = false;
    for (char** e = environ; *e; ++e) {
        environment.emplace_back(*e);
#ifdef PULLFACE_DECODER_ASAN
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) {
            environment.back() += kSanitizerMemory;
            sawAsan = true;
        }
#endif
    }
#ifdef PULLFACE_DECODER_ASAN
    if (!sawAsan)
        environment.emplace_back(std::string("ASAN_OPTIONS=") + (kSanitizerMemory + 1));
#endif
    (void)sawAsan;
    std::vector<char*> envp;
    for (std::string& s : environment)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    // Standard streams from /dev/null (decoder chatter goes nowhere), the socket as descriptor 3,
    // nothing else.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], kChildSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions, kChildSocket + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char serve[] = "--serve";
    QByteArray ahead = QByteArray::number(aheadBytes);
    char* argv[] = {const_cast<char*>(program.constData()), serve, ahead.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.constData(), &actions, &attributes, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        FailDecoder(shownName, type,
                    QStringLiteral("(%1) cannot be started (%2)")
                        .arg(QFile::decodeName(program), QString::fromLocal8Bit(strerror(error))));
    }
    return Child{pid, ends[0]};
}

// The decoder's answer: the reply's bytes (empty when the decoder closed the socket without
// one) and the descriptors that came with it, which the caller closes.
struct Received {
    QByteArray bytes;
    std::vector<int> fds;
    bool complete = true;
    ~Received()
    {
        for (int fd : fds)
            close(fd);
    }
};

void Receive(const Child& child, Received& got)
{
    got.bytes.resize(qsizetype(kMaxReplyBytes + 1));
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 8)];
    iovec iov{got.bytes.data(), size_t(got.bytes.size())};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n;
    do
        n = recvmsg(child.socket, &msg, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (size_t i = 0; i < count; ++i) {
            int fd;
            std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
            got.fds.push_back(fd);
        }
    }
    got.complete = n >= 0 && !(msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
    got.bytes.truncate(n > 0 ? n : 0);
}

// How the decoder ended, in words for the message; the process is gone afterwards. A decoder
// that closed its socket but goes on is given a moment, then stopped.
QString Ending(Child& child)
{
    int status = 0;
    pid_t done = 0;
    for (int waited = 0; done == 0 && waited < 1000; waited += 5) {
        done = waitpid(child.pid, &status, WNOHANG);
        if (done < 0 && errno == EINTR)
            done = 0;
        if (done == 0)
            usleep(5000);
    }
    if (done > 0)
        child.pid = -1;
    Stop(child);
    if (done <= 0)
        return QString();
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGALRM)
            return QStringLiteral("reading it took too long");
        return QString();
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitNoMemory)
        return QStringLiteral("reading it needs too much memory");
    return QString();
}

int64_t AheadBytes()
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.aheadBytes;
}

// Takes the decoder started ahead, or starts one.
Child TakeDecoder(const QString& shownName, PictureType type)
{
    Pool& pool = ThePool();
    Child child;
    int64_t ahead;
    {
        std::lock_guard lock(pool.mutex);
        child = pool.warm;
        pool.warm = Child();
        ahead = pool.aheadBytes;
    }
    if (child.pid > 0 && waitpid(child.pid, nullptr, WNOHANG) != 0) {
        child.pid = -1;  // it ended by itself (and is reaped now)
        Stop(child);
    }
    return child.pid > 0 ? child : Spawn(shownName, type, ahead);
}

void StartNextDecoder(const QString& shownName, PictureType type)
{
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if (!pool.keepWarm || pool.warm.pid > 0)
            return;
    }
    Child next;
    try {
        next = Spawn(shownName, type, AheadBytes());
    } catch (const PictureError&) {
        return;  // the next opening says so
    }
    std::lock_guard lock(pool.mutex);
    if (pool.keepWarm && pool.warm.pid <= 0)
        std::swap(pool.warm, next);
    Stop(next);
}

// Closes the descriptor when it goes.
struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
};

// Hands the opened file to a decoder and waits for its answer.
QImage Decode(int fd, const QString& shownName, PictureType type, const LoadCancel* cancel)
{
    const Limits limits = CurrentLimits();
    Job job;
    job.type = type;
    job.cpuSeconds = limits.cpuSeconds;
    job.wallSeconds = unsigned(limits.wallMilliseconds / 1000 + 1);
    job.fileName = shownName;
    const QByteArray jobBytes = EncodeJob(job);

    Child child = TakeDecoder(shownName, type);
    if (!SendMessage(child.socket, jobBytes, fd)) {
        // The decoder started ahead did not take its job (it was stopped meanwhile): a new one.
        Stop(child);
        child = Spawn(shownName, type, AheadBytes());
        if (!SendMessage(child.socket, jobBytes, fd)) {
            Stop(child);
            FailDecoder(shownName, type, QStringLiteral("cannot be started"));
        }
    }
    struct StopAtEnd {
        Child& child;
        ~StopAtEnd() { Stop(child); }
    } stopAtEnd{child};

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
    Received got;
    std::optional<Reply> reply;
    do {
        for (;;) {
            if (cancel && cancel->cancelled())
                FailCancelled(shownName);
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                FailTooComplex(shownName, type, QStringLiteral("reading it took too long"));
            pollfd p{child.socket, POLLIN, 0};
            const int ready = poll(&p, 1, int(std::min<long long>(left, kPollMilliseconds)));
            if (ready > 0)
                break;
            if (ready < 0 && errno != EINTR)
                FailTooComplex(shownName, type);
        }
        Receive(child, got);
        if (got.bytes.isEmpty()) {
            const QString why = Ending(child);
            FailTooComplex(shownName, type, why);
        }
        reply = got.complete ? ParseReply(got.bytes.constData(), size_t(got.bytes.size())) : std::nullopt;
        if (!reply)
            FailTooComplex(shownName, type);
        // A decoder says once that it is ready (before its job, so only once in all).
        if (reply->kind == ReplyKind::Ready && (child.ready || !got.fds.empty()))
            FailTooComplex(shownName, type);
        child.ready = true;
    } while (reply->kind == ReplyKind::Ready);
    if (reply->kind == ReplyKind::Error)
        throw PictureError(reply->problem, reply->message, reply->fileType);
    if (got.fds.size() != 1)
        FailTooComplex(shownName, type);
    // The decoder is finished with the memory once it has answered; it is killed before the
    // picture is used.
    Dismiss(child);
    QImage picture = MapPicture(got.fds[0], *reply);
    if (picture.isNull())
        FailTooComplex(shownName, type);
    {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        pool.aheadBytes = std::min(kMostAheadBytes, int64_t(picture.sizeInBytes()) + kAlignmentBytes);
    }
    return picture;
}

// The error for a file that is not handed to a decoder: LoadPicture's own, which refuses all
// these before reading anything (a missing file, an unknown type, a folder, a device, a pipe, a
// socket, a file it cannot open, a file too large). Names the system takes as other bytes than
// Qt would (possible from the command line) get the same words from here.
[[noreturn]] void RefuseUnread(const QByteArray& path, const QString& shownName, PictureType type)
{
    if (QFile::encodeName(shownName) == path) {
        LoadPicture(shownName);
        // Changed into a readable file in the meantime, and read in process after all.
        Fail(PictureProblem::ReadFailed, shownName, type, QStringLiteral("the file changed while it was opened"));
    }
    struct stat st {};
    if (stat(path.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        Fail(PictureProblem::MissingFile, shownName, PictureType::Unknown);
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, shownName, type);
    if (S_ISDIR(st.st_mode))
        Fail(PictureProblem::ReadFailed, shownName, type, QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        Fail(PictureProblem::ReadFailed, shownName, type, QStringLiteral("it is not a file"));
    if (st.st_size > formats::MaxFileBytes())
        Fail(PictureProblem::TooLarge, shownName, type, QStringLiteral("the file has %1 bytes").arg(qint64(st.st_size)));
    Fail(PictureProblem::ReadFailed, shownName, type, QString::fromLocal8Bit(strerror(errno)));
}

}  // namespace

Limits CurrentLimits()
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return pool.limits;
}

void SetLimits(const Limits& limits)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    pool.limits = limits;
}

void KeepDecoderWarm(bool warm)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    pool.keepWarm = warm;
    if (!warm)
        Stop(pool.warm);
}

bool WaitForWarmDecoder(int milliseconds)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (pool.warm.pid <= 0)
        return false;
    if (pool.warm.ready)
        return true;
    pollfd p{pool.warm.socket, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0)
        return false;
    Received got;
    Receive(pool.warm, got);
    const std::optional<Reply> reply =
        got.complete ? ParseReply(got.bytes.constData(), size_t(got.bytes.size())) : std::nullopt;
    if (!reply || reply->kind != ReplyKind::Ready || !got.fds.empty()) {
        Stop(pool.warm);
        return false;
    }
    pool.warm.ready = true;
    return true;
}

void StartWarmDecoder() { StartNextDecoder(QString(), PictureType::Unknown); }

void StopWarmDecoder()
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    Stop(pool.warm);
    Reap(pool.dying, true);
}

QString DecoderProgram() { return QFile::decodeName(ProgramBytes()); }

QImage LoadIsolated(const QByteArray& path, const QString& shownName, const LoadCancel* cancel)
{
    if (cancel && cancel->cancelled())
        FailCancelled(shownName);
    // Only a regular file of a known type, within the size any allowed picture needs, goes to a
    // decoder (a device or a pipe could be read for ever).
    const PictureType type = PictureTypeOf(shownName);
    struct stat st {};
    FileDescriptor file{-1};
    bool fit = type != PictureType::Unknown && stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (fit) {
        file.fd = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        fit = file.fd >= 0 && fstat(file.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= formats::MaxFileBytes();
    }
    if (!fit)
        RefuseUnread(path, shownName, type);

    struct NextAtEnd {
        const QString& name;
        PictureType type;
        ~NextAtEnd() { StartNextDecoder(name, type); }
    } next{shownName, type};
    return Decode(file.fd, shownName, type, cancel);
}

}  // namespace pf::decoder
