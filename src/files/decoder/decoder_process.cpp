#include "files/decoder/decoder_process.h"

#include "files/decoder/decoder_child.h"
#include "files/decoder/decoder_protocol.h"
#include "files/formats_internal.h"
#include "files/messages.h"
#include "picture/picture.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <algorithm>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>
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

// Kills a decoder and anything it might have left in its process group (which is its own, and
// stays taken until the decoder is collected).
void Kill(pid_t pid)
{
    if (kill(-pid, SIGKILL) != 0)
        kill(pid, SIGKILL);
}

void Stop(Child& child)
{
    if (child.pid > 0) {
        Kill(child.pid);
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
        // Decoders already killed are not waited for: at the program's end the system collects
        // them, and their going (a large picture's memory) may take a while.
        Stop(warm);
        Reap(dying, false);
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
        Kill(child.pid);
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
                       translate("pf::Files", "Cannot open \"%1\": the program's picture decoder %2.").arg(shownName, why),
                       ErrorType(type));
}

[[noreturn]] void FailTooComplex(const QString& shownName, PictureType type, const QString& detail = {})
{
    const QString more = detail.isEmpty() ? QString() : translate("pf::Files", " (%1)").arg(detail);
    throw PictureError(PictureProblem::Corrupt,
                       translate("pf::Files", "Cannot open \"%1\": the file is too complex or damaged to be read%2.")
                           .arg(shownName, more),
                       ErrorType(type));
}

[[noreturn]] void FailCancelled(const QString& shownName)
{
    throw PictureError(PictureProblem::Cancelled, translate("pf::Files", "Opening \"%1\" was cancelled.").arg(shownName));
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

// Decoders die with the thread that started them (PR_SET_PDEATHSIG follows the thread, not the
// process), and loads run on threads that come and go: every decoder is started by this one
// thread, which lives as long as the program.
class Starter {
public:
    static void Run(const std::function<void()>& work)
    {
        static Starter* starter = new Starter;  // never destroyed: its thread may be waiting at the end
        std::lock_guard one(starter->callers_);
        std::unique_lock lock(starter->mutex_);
        starter->work_ = &work;
        starter->changed_.notify_all();
        starter->changed_.wait(lock, [] { return !starter->work_; });
    }

private:
    Starter()
    {
        std::thread([this] {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr);
            std::unique_lock lock(mutex_);
            for (;;) {
                changed_.wait(lock, [this] { return work_ != nullptr; });
                (*work_)();
                work_ = nullptr;
                changed_.notify_all();
            }
        }).detach();
    }
    std::mutex callers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* work_ = nullptr;
};

// Whether a variable of ours goes to the decoder: its environment is its own, without the
// display, the session bus or anything else of the user's session; only the locale and, in
// sanitizer builds, the sanitizers' options.
bool PassedOn(const char* variable)
{
    for (const char* name : {"LANG=", "LC_ALL=", "LC_CTYPE=", "ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
        if (std::strncmp(variable, name, std::strlen(name)) == 0)
            return true;
    return false;
}

// Starts the decoder program with `words` after its name, the socket end `socket` (unless -1)
// as its descriptor 3 and `output` (unless -1) as its standard output, in a process group of its
// own; its pid, or the error number.
pid_t StartProgram(const QByteArray& program, const std::vector<QByteArray>& words, int socket, int output, int& error)
{
    std::vector<std::string> environment;
    bool sawAsan = false;
    for (char** e = environ; *e; ++e) {
        if (!PassedOn(*e))
            continue;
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
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // Standard streams from /dev/null (decoder chatter goes nowhere), the socket as descriptor 3,
    // nothing else.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (socket >= 0)
        posix_spawn_file_actions_adddup2(&actions, socket, kChildSocket);
    posix_spawn_file_actions_addclosefrom_np(&actions, socket >= 0 ? kChildSocket + 1 : kChildSocket);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::vector<QByteArray> argvBytes{program};
    argvBytes.insert(argvBytes.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (QByteArray& word : argvBytes)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    Starter::Run([&] { error = posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), envp.data()); });
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

// Starts a decoder waiting for its job on the other end of the returned socket. Throws
// PictureError when the decoder program is missing or cannot be started.
Child Spawn(const QString& shownName, PictureType type, int64_t aheadBytes)
{
    const QByteArray program = ProgramBytes();
    if (program.isEmpty())
        FailDecoder(shownName, type, translate("pf::Files", "(%1) is not installed").arg(QLatin1String(kProgramName)));
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        FailDecoder(shownName, type, translate("pf::Files", "cannot be started (%1)").arg(QString::fromLocal8Bit(strerror(errno))));
    int error = 0;
    const pid_t pid = StartProgram(program, {"--serve", QByteArray::number(aheadBytes), QByteArray::number(getpid())},
                                   ends[1], -1, error);
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        FailDecoder(shownName, type,
                    translate("pf::Files", "(%1) cannot be started (%2)")
                        .arg(QFile::decodeName(program), QString::fromLocal8Bit(strerror(error))));
    }
    return Child{pid, ends[0]};
}

// The decoder's answer: the reply's bytes (empty when the decoder closed the socket without
// one) and the descriptors that came with it.
void Receive(const Child& child, Message& got) { ReceiveMessage(child.socket, kMaxReplyBytes, false, got); }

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
            return translate("pf::Files", "reading it took too long");
        return QString();
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kExitNoMemory)
        return translate("pf::Files", "reading it needs too much memory");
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

void StartNextDecoder(const QString& shownName, PictureType type, bool evenIfNotKeptWarm = false)
{
    Pool& pool = ThePool();
    {
        std::lock_guard lock(pool.mutex);
        if ((!pool.keepWarm && !evenIfNotKeptWarm) || pool.warm.pid > 0)
            return;
    }
    Child next;
    try {
        next = Spawn(shownName, type, AheadBytes());
    } catch (const PictureError&) {
        return;  // the next opening says so
    }
    std::lock_guard lock(pool.mutex);
    if ((pool.keepWarm || evenIfNotKeptWarm) && pool.warm.pid <= 0)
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

std::atomic<bool> gCopyFromDecoder{true};

// The picture whose rows lie at reply.offset in the process `pid`, copied into a picture of our
// own; null when that memory cannot be read (the system forbids it, or it is not there).
QImage CopyFromProcess(pid_t pid, const Reply& reply)
{
    if (!gCopyFromDecoder.load())
        return QImage();
    QImage picture;
    try {
        picture = AllocatePicture(reply.width, reply.height);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    if (picture.isNull() || picture.bytesPerLine() != reply.bytesPerLine)
        return QImage();
    const size_t bytes = size_t(reply.bytesPerLine) * size_t(reply.height);
    size_t done = 0;
    while (done < bytes) {
        iovec local{picture.bits() + done, bytes - done};
        iovec remote{reinterpret_cast<void*>(uintptr_t(reply.offset) + done), bytes - done};
        const ssize_t n = process_vm_readv(pid, &local, 1, &remote, 1, 0);
        if (n <= 0)
            return QImage();
        done += size_t(n);
    }
    return picture;
}

// Hands the opened file to a decoder and waits for its answer.
QImage Decode(int fd, const QString& shownName, PictureType type, const LoadCancel* cancel)
{
    const Limits limits = CurrentLimits();
    Job job;
    job.type = type;
    job.cpuSeconds = limits.cpuSeconds;
    job.wallSeconds = unsigned(limits.wallMilliseconds / 1000 + 1);
    job.language = MessageLanguage();
    job.fileName = shownName;
    const QByteArray jobBytes = EncodeJob(job);

    Child child = TakeDecoder(shownName, type);
    if (!SendMessage(child.socket, jobBytes, fd)) {
        // The decoder started ahead did not take its job (it was stopped meanwhile): a new one.
        Stop(child);
        child = Spawn(shownName, type, AheadBytes());
        if (!SendMessage(child.socket, jobBytes, fd)) {
            Stop(child);
            FailDecoder(shownName, type, translate("pf::Files", "cannot be started"));
        }
    }
    struct StopAtEnd {
        Child& child;
        ~StopAtEnd() { Stop(child); }
    } stopAtEnd{child};

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.wallMilliseconds);
    Message got;
    std::optional<Reply> reply;
    // The decoder's next answer but "ready".
    const auto answer = [&] {
        do {
            for (;;) {
                if (cancel && cancel->cancelled())
                    FailCancelled(shownName);
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
                if (left <= 0)
                    FailTooComplex(shownName, type, translate("pf::Files", "reading it took too long"));
                pollfd p{child.socket, POLLIN, 0};
                const int ready = poll(&p, 1, int(std::min<long long>(left, kPollMilliseconds)));
                if (ready > 0)
                    break;
                if (ready < 0 && errno != EINTR)
                    FailTooComplex(shownName, type);
            }
            for (int fd : got.fds)
                close(fd);
            got.fds.clear();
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
    };
    answer();
    if (reply->kind == ReplyKind::PictureInPlace) {
        if (!got.fds.empty())
            FailTooComplex(shownName, type);
        // The rows are copied out of the decoder's memory into the picture's own; when this
        // system does not let us read it, the decoder hands them over in its memory file.
        QImage picture = CopyFromProcess(child.pid, *reply);
        if (!picture.isNull()) {
            Dismiss(child);
            return picture;
        }
        if (!SendMessage(child.socket, EncodeCopyRequest(), -1))
            FailTooComplex(shownName, type);
        answer();
        if (reply->kind != ReplyKind::Picture)
            FailTooComplex(shownName, type);
    }
    if (got.fds.size() != 1)
        FailTooComplex(shownName, type);
    // The decoder is finished with the memory once it has answered; it is killed before the
    // picture is used.
    Dismiss(child);
    QImage picture = MapPicture(got.fds[0], *reply);
    if (picture.isNull())
        FailTooComplex(shownName, type);
    {
        // Later decoders make their memory file ready for a picture this large while they wait.
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        pool.aheadBytes = std::min(kMostAheadBytes, int64_t(picture.sizeInBytes()) + kAlignmentBytes);
    }
    return picture;
}

using formats::NotAFile;
using formats::SystemError;

// The error for a file that is not handed to a decoder, in LoadPicture's words, which refuses
// all these before reading anything: a missing file, an unknown type, a folder, a device, a
// pipe, a socket, a file it cannot open, a file too large. Nothing is read here, let alone
// decoded: a file that became readable meanwhile is refused as changed.
[[noreturn]] void RefuseUnread(const QByteArray& path, const QString& shownName, PictureType type)
{
    struct stat st {};
    if (stat(path.constData(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        Fail(PictureProblem::MissingFile, shownName, PictureType::Unknown);
    const int statError = errno;
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, shownName, type);
    if (st.st_mode == 0)
        Fail(PictureProblem::ReadFailed, shownName, type, SystemError(statError));
    if (!NotAFile(st.st_mode).isEmpty())
        Fail(PictureProblem::ReadFailed, shownName, type, NotAFile(st.st_mode));
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        Fail(PictureProblem::ReadFailed, shownName, type, SystemError(errno));
    const bool statted = fstat(fd, &st) == 0;
    close(fd);
    if (statted && !NotAFile(st.st_mode).isEmpty())
        Fail(PictureProblem::ReadFailed, shownName, type, NotAFile(st.st_mode));
    if (statted && st.st_size > formats::MaxFileBytes())
        Fail(PictureProblem::TooLarge, shownName, type, translate("pf::Files", "the file has %1 bytes").arg(qint64(st.st_size)));
    Fail(PictureProblem::ReadFailed, shownName, type, translate("pf::Files", "the file changed while it was opened"));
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
    Message got;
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

void SetCopyFromDecoderForTesting(bool copy) { gCopyFromDecoder.store(copy); }

void StartOneDecoderAhead() { StartNextDecoder(QString(), PictureType::Unknown, true); }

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

QImage DecodeBytesIsolated(const QByteArray& bytes, PictureType type, const QString& shownName)
{
    if (type == PictureType::Unknown)
        Fail(PictureProblem::UnknownType, shownName, type);
    if (bytes.size() > formats::MaxFileBytes())
        Fail(PictureProblem::TooLarge, shownName, type, translate("pf::Files", "the file has %1 bytes").arg(bytes.size()));
    // The bytes go as a sealed memory file, read from its start.
    FileDescriptor file{memfd_create("pullface-bytes", MFD_CLOEXEC | MFD_ALLOW_SEALING)};
    qsizetype done = 0;
    while (file.fd >= 0 && done < bytes.size()) {
        const ssize_t n = write(file.fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    if (file.fd < 0 || done != bytes.size() || lseek(file.fd, 0, SEEK_SET) != 0 ||
        fcntl(file.fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0)
        FailDecoder(shownName, type, translate("pf::Files", "cannot be given the picture (%1)").arg(SystemError(errno)));
    struct NextAtEnd {
        const QString& name;
        PictureType type;
        ~NextAtEnd() { StartNextDecoder(name, type); }
    } next{shownName, type};
    return Decode(file.fd, shownName, type, nullptr);
}

QString SandboxDescription()
{
    static std::mutex mutex;
    static QString known;
    std::lock_guard lock(mutex);
    if (!known.isEmpty())
        return known;
    const QByteArray program = ProgramBytes();
    if (program.isEmpty())
        return translate("pf::Files", "none (the decoder is not installed)");
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return translate("pf::Files", "unknown");
    int error = 0;
    const pid_t pid = StartProgram(program, {"--layers"}, -1, pipeEnds[1], error);
    close(pipeEnds[1]);
    QByteArray words;
    char buffer[256];
    for (;;) {
        pollfd p{pipeEnds[0], POLLIN, 0};
        if (pid < 0 || poll(&p, 1, 5000) <= 0)
            break;
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || words.size() > 1024)
            break;
        words.append(buffer, n);
    }
    close(pipeEnds[0]);
    if (pid > 0) {
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    words = words.trimmed();
    if (words.isEmpty() || words.contains('\n'))
        return translate("pf::Files", "unknown");
    known = QString::fromUtf8(words);
    return known;
}

}  // namespace pf::decoder
