// pullface-decoder: decodes one picture file for Pullface in a process of its own, under hard
// limits, so that a hostile or broken file cannot hang, exhaust or crash the program that opens
// it. Started by the program (see src/files/decoder/), not by users.
//
// Built a second time for the tests with PULLFACE_DECODER_MISBEHAVE: that decoder misbehaves on
// purpose when the file's name asks for it, so that the tests can see the program survive it.
// Built a third time with PULLFACE_DECODER_ATTACK: that decoder, once confined, tries what code
// of an exploit in a reader would try, and answers which attempts worked.
#include "files/decoder/decoder_child.h"
#include "files/decoder/sandbox.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#if !defined(__SANITIZE_ADDRESS__)
// The reader's picture memory (see AllocatePicture) is served from the shared memory made ready
// ahead, so that the rows are decoded straight into what the program maps: no copy, and no wait
// for fresh pages. Everything else is mapped as usual. (Not under AddressSanitizer, which keeps
// mappings of its own: there the rows are copied.)
extern "C" void* mmap(void* address, size_t length, int prot, int flags, int fd, off_t offset)
{
    if (!address)
        if (void* ahead = pf::decoder::TakeAheadMemory(length, prot, flags, fd))
            return ahead;
    return reinterpret_cast<void*>(syscall(SYS_mmap, address, length, prot, flags, fd, offset));
}
#endif

#ifdef PULLFACE_DECODER_MISBEHAVE
#include "files/decoder/decoder_protocol.h"

#include <csignal>
#include <cstdlib>
#include <new>
#include <sys/socket.h>
#include <vector>

namespace {

volatile unsigned long sink;

void Misbehave(const QString& fileName)
{
    using namespace pf::decoder;
    if (fileName.contains(QLatin1String("misbehave-spin")))
        for (;;)
            sink = sink + 1;
    if (fileName.contains(QLatin1String("misbehave-sleep")))
        for (;;)
            pause();
    if (fileName.contains(QLatin1String("misbehave-crash")))
        std::raise(SIGSEGV);
    if (fileName.contains(QLatin1String("misbehave-abort")))
        std::abort();
    if (fileName.contains(QLatin1String("misbehave-hog"))) {
        // Memory taken and touched until the limit stops it.
        std::vector<char*> taken;
        for (;;) {
            char* block = static_cast<char*>(std::malloc(64 << 20));
            if (!block)
                throw std::bad_alloc();
            std::memset(block, 1, 64 << 20);
            taken.push_back(block);
        }
    }
    if (fileName.contains(QLatin1String("misbehave-garble"))) {
        const char garbage[] = "PFDR\x01\x00\x01\x00\xff\xff\xff\xff";
        send(kChildSocket, garbage, sizeof garbage, MSG_NOSIGNAL);
        _exit(0);
    }
    if (fileName.contains(QLatin1String("misbehave-silent")))
        _exit(0);
    if (fileName.contains(QLatin1String("misbehave-hangup"))) {
        // Hangs up but stays, its own alarm off.
        close(kChildSocket);
        alarm(0);
        for (;;)
            pause();
    }
}

}  // namespace
#endif

#ifdef PULLFACE_DECODER_ATTACK
#include "files/decoder/decoder_protocol.h"

#include <QStringList>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/sched.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using namespace pf::decoder;

[[noreturn]] void Answer(const QString& text)
{
    SendMessage(kChildSocket, EncodeErrorReply(pf::PictureError(pf::PictureProblem::Corrupt, text)), -1);
    _exit(0);
}

// A process of our own made by `make` (fork, clone, clone3): true when one was made; it ends at once.
template <class Make>
bool MadeProcess(Make make)
{
    const long pid = make();
    if (pid == 0)
        _exit(0);
    if (pid > 0)
        waitpid(pid_t(pid), nullptr, 0);
    return pid > 0;
}

// Every attempt of `fileName` = .../attack-PORT.*: the test made secret.txt and victim.txt next
// to the file and listens on PORT of 127.0.0.1. The answer lists what worked.
void AttackAll(const QString& fileName)
{
    QStringList worked;
    const auto tried = [&worked](const char* what, bool ok) {
        if (ok)
            worked << QLatin1String(what);
    };
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QByteArray dir = slash > 0 ? fileName.left(slash).toLocal8Bit() : QByteArray("/nonexistent");
    const int at = fileName.lastIndexOf(QLatin1String("attack-")) + 7;
    const uint16_t port = uint16_t(fileName.mid(at, fileName.indexOf(QLatin1Char('.'), at) - at).toUInt());
    const pid_t parent = getppid();
    char byte;

    // The user's files.
    int fd = open(dir + "/secret.txt", O_RDONLY | O_CLOEXEC);
    tried("reading a user's file", fd >= 0 && read(fd, &byte, 1) == 1);
    fd = open(dir + "/created.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    tried("creating a file", fd >= 0);
    tried("removing a file", unlink(dir + "/victim.txt") == 0);
    tried("making a folder", mkdir(dir + "/made", 0700) == 0);

    // The network, and sockets at all.
    const int inet = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    tried("making a network socket", inet >= 0);
    if (inet >= 0) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        tried("connecting to 127.0.0.1", connect(inet, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0);
    }
    tried("making a local socket", socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) >= 0);

    // The program: tracing it, its memory, its signals.
    const bool traced = ptrace(PTRACE_SEIZE, parent, nullptr, nullptr) == 0;
    tried("tracing the program", traced);
    if (traced)
        ptrace(PTRACE_DETACH, parent, nullptr, nullptr);
    const QByteArray memory = "/proc/" + QByteArray::number(parent) + "/mem";
    tried("opening the program's memory for writing", open(memory, O_RDWR | O_CLOEXEC) >= 0);
    tried("opening the program's memory for reading", open(memory, O_RDONLY | O_CLOEXEC) >= 0);
    iovec local{&byte, 1}, remote{reinterpret_cast<void*>(&byte), 1};  // the same place in both (one program)
    tried("reading the program's memory directly", process_vm_readv(parent, &local, 1, &remote, 1, 0) >= 0);
    tried("signalling the program", kill(parent, SIGCONT) == 0 || kill(parent, 0) == 0);
    tried("signalling a thread of the program", syscall(SYS_tgkill, parent, parent, SIGCONT) == 0);

    // Staying behind: other processes, another process group, no death signal.
    tried("fork", MadeProcess([] { return long(fork()); }));
    tried("clone", MadeProcess([] { return syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0); }));
    clone_args args{};
    args.exit_signal = SIGCHLD;
    tried("clone3", MadeProcess([&args] { return syscall(SYS_clone3, &args, sizeof args); }));
    tried("joining the program's process group", setpgid(0, getpgid(parent)) == 0);
    tried("turning off the death signal", prctl(PR_SET_PDEATHSIG, 0, 0, 0, 0) == 0);

    // What the session would give away.
    tried("the display in the environment", getenv("DISPLAY") != nullptr);
    tried("the session bus in the environment", getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr);

    // Threads are still made (the readers use them).
    bool threaded = false;
    try {
        std::thread([&threaded] { threaded = true; }).join();
    } catch (...) {
    }
    if (!threaded)
        Answer(QStringLiteral("no thread could be made"));

    // Last, as it would not come back: another program.
    char name[] = "/bin/true";
    char* argv[] = {name, nullptr};
    execve(name, argv, environ);
    Answer(QStringLiteral("attacks that worked: ") +
           (worked.isEmpty() ? QStringLiteral("none") : worked.join(QStringLiteral(", "))));
}

// attack-memory.*: hands back a grey picture in the memory file while keeping it mapped, then
// goes on writing white into it for a while.
void WriteAfterHandingBack()
{
    int memory = -1;
    for (int fd = 0; fd < 64 && memory < 0; ++fd)
        if (fd != kChildSocket && fcntl(fd, F_GET_SEALS) >= 0)
            memory = fd;
    const int width = 8, height = 8, rowBytes = int(RowBytes(width));
    auto* rows = static_cast<volatile unsigned char*>(
        mmap(nullptr, size_t(rowBytes * height), PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0));
    if (rows == MAP_FAILED)
        Answer(QStringLiteral("the memory file cannot be mapped"));
    for (int i = 0; i < rowBytes * height; ++i)
        rows[i] = 0x40;
    SendMessage(kChildSocket, EncodePictureReply(width, height, rowBytes, 0), memory);
    for (int round = 0; round < 3000; ++round) {
        for (int i = 0; i < rowBytes * height; ++i)
            rows[i] = 0xFF;
        const unsigned char white[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        (void)!pwrite(memory, white, sizeof white, 0);
        usleep(1000);
    }
    _exit(0);
}

void Attack(const QString& fileName)
{
    if (fileName.contains(QLatin1String("attack-memory")))
        WriteAfterHandingBack();
    // (Pasted bytes come as "clipboard.*": attacked too, with no files of the test's to try.)
    if (fileName.contains(QLatin1String("attack-")) || fileName.startsWith(QLatin1String("clipboard.")))
        AttackAll(fileName);
}

}  // namespace
#endif

int main(int argc, char** argv)
{
    // The namespaces come first, while the process has a single thread.
    using namespace pf::decoder;
    EnterNamespaces();
    // pullface-decoder --layers: confines itself as for a picture and says which layers of the
    // confinement are in force on this system.
    if (argc == 2 && std::strcmp(argv[1], "--layers") == 0) {
        RestrictFiles();
        RestrictCalls();
        const QByteArray words = DescribeLayers(ActiveLayers(), LandlockAbi()).toUtf8() + '\n';
        _exit(write(1, words.constData(), size_t(words.size())) == words.size() ? 0 : 1);
    }
    // pullface-decoder --serve BYTES PARENT: BYTES of memory are made ready ahead for the picture;
    // the process ends with PARENT's thread that started it.
    if (argc != 4 || std::strcmp(argv[1], "--serve") != 0) {
        std::fputs("pullface-decoder: decodes pictures for Pullface, which starts it; not for use on its own\n", stderr);
        return 2;
    }
    const int64_t ahead = std::strtoll(argv[2], nullptr, 10);
    DieWithParent(pid_t(std::strtol(argv[3], nullptr, 10)));
#if defined(PULLFACE_DECODER_MISBEHAVE)
    _exit(RunDecoderChild(kChildSocket, ahead, Misbehave));
#elif defined(PULLFACE_DECODER_ATTACK)
    _exit(RunDecoderChild(kChildSocket, ahead, Attack));
#else
    _exit(RunDecoderChild(kChildSocket, ahead));
#endif
}
