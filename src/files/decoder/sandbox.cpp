#include "files/decoder/sandbox.h"

#include "files/decoder/decoder_protocol.h"

#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pf::decoder {

namespace {

unsigned gLayers = 0;
int gLandlockAbi = 0;

// Landlock's ruleset attribute as newer kernels take it: the headers of this system may know
// only its first field; the size passed says how much of it the kernel reads.
struct RulesetAttr {
    uint64_t handledAccessFs = 0;
    uint64_t handledAccessNet = 0;
    uint64_t scoped = 0;
};

// Rights and scopes of later ABI versions, by their values (they are fixed for good).
constexpr uint64_t kAccessFsRefer = uint64_t(1) << 13;     // ABI 2
constexpr uint64_t kAccessFsTruncate = uint64_t(1) << 14;  // ABI 3
constexpr uint64_t kAccessFsIoctlDev = uint64_t(1) << 15;  // ABI 5
constexpr uint64_t kAccessNetAll = 3;                      // ABI 4: binding and connecting TCP
constexpr uint64_t kScopeAll = 3;                          // ABI 6: abstract sockets, signals
constexpr uint64_t kAccessFsFirst = (uint64_t(1) << 13) - 1;  // every right of ABI 1
constexpr uint64_t kReadDir = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
constexpr uint64_t kReadFile = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_READ_FILE;

// What the readers may read: the libraries and Qt's plugins (dlopened for metafiles), the fonts
// and their configuration and cache; in sanitizer builds also the process's own /proc folder,
// which the runtime reads for its reports.
const char* const kReadable[] = {
    "/usr", "/lib", "/lib64", "/etc/ld.so.cache", "/etc/fonts", "/var/cache/fontconfig",
#ifdef PULLFACE_DECODER_ASAN
    "/proc/self",
#endif
};

#ifndef __NR_landlock_create_ruleset
#define __NR_landlock_create_ruleset 444
#define __NR_landlock_add_rule 445
#define __NR_landlock_restrict_self 446
#endif

bool AddCalls(scmp_filter_ctx filter, uint32_t action, std::initializer_list<int> calls)
{
    for (int call : calls)
        if (call >= 0 && seccomp_rule_add(filter, action, call, 0) != 0)
            return false;
    return true;
}

// Flags that make an opening one that writes or creates.
constexpr scmp_datum_t kWritingOpen = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;

}  // namespace

void EnterNamespaces()
{
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0)
        gLayers |= kLayerNamespaces;
}

void DieWithParent(pid_t parent)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    if (getppid() != parent)
        _exit(1);  // it ended before the signal was asked for
}

void RestrictFiles()
{
    const long abi = syscall(__NR_landlock_create_ruleset, nullptr, size_t(0), uint32_t(LANDLOCK_CREATE_RULESET_VERSION));
    if (abi < 1)
        return;
    RulesetAttr attr;
    attr.handledAccessFs = kAccessFsFirst | (abi >= 2 ? kAccessFsRefer : 0) | (abi >= 3 ? kAccessFsTruncate : 0) |
                           (abi >= 5 ? kAccessFsIoctlDev : 0);
    size_t attrBytes = sizeof attr.handledAccessFs;
    if (abi >= 4) {
        attr.handledAccessNet = kAccessNetAll;
        attrBytes += sizeof attr.handledAccessNet;
    }
    if (abi >= 6) {
        attr.scoped = kScopeAll;
        attrBytes += sizeof attr.scoped;
    }
    const int ruleset = int(syscall(__NR_landlock_create_ruleset, &attr, attrBytes, uint32_t(0)));
    if (ruleset < 0)
        return;
    for (const char* path : kReadable) {
        const int fd = open(path, O_PATH | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        landlock_path_beneath_attr rule{};
        rule.parent_fd = fd;
        rule.allowed_access = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? kReadDir : kReadFile;
        syscall(__NR_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, uint32_t(0));
        close(fd);
    }
    if (syscall(__NR_landlock_restrict_self, ruleset, uint32_t(0)) == 0) {
        gLayers |= kLayerLandlock;
        gLandlockAbi = int(abi);
    }
    close(ruleset);
}

void RestrictCalls()
{
    // Whatever is not allowed fails with EPERM rather than killing the process: the readers and
    // Qt take a refused call as an error, and the program gets a clear answer.
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter)
        return;
    const scmp_datum_t self = scmp_datum_t(getpid());
    bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    ok = ok && AddCalls(filter, SCMP_ACT_ALLOW, {
        // The socket, the passed descriptor and the standard streams.
        SCMP_SYS(read), SCMP_SYS(write), SCMP_SYS(readv), SCMP_SYS(writev), SCMP_SYS(pread64), SCMP_SYS(lseek),
        SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(newfstatat), SCMP_SYS(statx), SCMP_SYS(fstatfs), SCMP_SYS(fcntl),
        SCMP_SYS(recvmsg), SCMP_SYS(sendmsg), SCMP_SYS(recvfrom), SCMP_SYS(sendto),
        SCMP_SYS(poll), SCMP_SYS(ppoll), SCMP_SYS(epoll_create1), SCMP_SYS(epoll_ctl), SCMP_SYS(epoll_wait),
        SCMP_SYS(epoll_pwait), SCMP_SYS(eventfd2), SCMP_SYS(pipe2),
        // Memory.
        SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mprotect), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(brk),
        // Threads (created through clone, below), their locks, signals within the process.
        SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(set_tid_address), SCMP_SYS(membarrier),
        SCMP_SYS(sched_yield), SCMP_SYS(sched_getaffinity), SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask),
        SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(restart_syscall),
        // Questions about the process and the clock; its own limits and timers.
        SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(getppid), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid),
        SCMP_SYS(getegid), SCMP_SYS(getrusage), SCMP_SYS(getrlimit), SCMP_SYS(setrlimit), SCMP_SYS(uname),
        SCMP_SYS(sysinfo), SCMP_SYS(getcwd), SCMP_SYS(getrandom), SCMP_SYS(clock_gettime), SCMP_SYS(clock_getres),
        SCMP_SYS(gettimeofday), SCMP_SYS(clock_nanosleep), SCMP_SYS(nanosleep), SCMP_SYS(alarm), SCMP_SYS(pause),
        // Reading files where Landlock allows (the opening itself is checked below).
        SCMP_SYS(readlink), SCMP_SYS(readlinkat), SCMP_SYS(getdents64), SCMP_SYS(access), SCMP_SYS(faccessat),
        SCMP_SYS(faccessat2),
        // Filters on top of this one (see ForbidOpening).
        SCMP_SYS(seccomp),
        SCMP_SYS(exit), SCMP_SYS(exit_group),
    });
    // A new thread, never a new process; clone3 (which hides its flags from the filter) is
    // said not to exist, so that the C library falls back to clone.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(clone), 1,
                                SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    // Signals and limits: the process's own only.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(kill), 1, SCMP_A0(SCMP_CMP_EQ, self)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(tgkill), 1, SCMP_A0(SCMP_CMP_EQ, self)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prlimit64), 1, SCMP_A0(SCMP_CMP_EQ, 0)) == 0;
    // Naming its threads.
    for (scmp_datum_t option : {scmp_datum_t(PR_SET_NAME), scmp_datum_t(PR_GET_NAME)})
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(prctl), 1, SCMP_A0(SCMP_CMP_EQ, option)) == 0;
    // Opening files for reading only.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(openat), 1,
                                SCMP_A2(SCMP_CMP_MASKED_EQ, kWritingOpen, 0)) == 0;
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, SCMP_SYS(open), 1,
                                SCMP_A1(SCMP_CMP_MASKED_EQ, kWritingOpen, 0)) == 0;
    if (ok && seccomp_load(filter) == 0)
        gLayers |= kLayerSeccomp;
    seccomp_release(filter);
}

void ForbidOpening()
{
    if (!(gLayers & kLayerSeccomp))
        return;
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return;
    // (No new privileges was asked for already; the first filter refuses asking again.)
    bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0 &&
              seccomp_attr_set(filter, SCMP_FLTATR_CTL_NNP, 0) == 0;
    ok = ok && AddCalls(filter, SCMP_ACT_ERRNO(EPERM), {
        SCMP_SYS(readlink), SCMP_SYS(readlinkat), SCMP_SYS(getdents64), SCMP_SYS(access), SCMP_SYS(faccessat),
        SCMP_SYS(faccessat2),
    });
    // (The sanitizer runtime opens /proc/self/maps for its reports: see kDecoderMayOpenFiles.)
    if (!kDecoderMayOpenFiles)
        ok = ok && AddCalls(filter, SCMP_ACT_ERRNO(EPERM), {SCMP_SYS(open), SCMP_SYS(openat)});
    if (ok)
        seccomp_load(filter);
    seccomp_release(filter);
}

unsigned ActiveLayers() { return gLayers; }
int LandlockAbi() { return gLandlockAbi; }

QString DescribeLayers(unsigned layers, int landlockAbi)
{
    QStringList words;
    if (layers & kLayerNamespaces)
        words << QStringLiteral("namespaces");
    if (layers & kLayerLandlock)
        words << QStringLiteral("Landlock ABI %1").arg(landlockAbi);
    if (layers & kLayerSeccomp)
        words << QStringLiteral("seccomp");
    return words.isEmpty() ? QStringLiteral("none") : words.join(QStringLiteral(", "));
}

}  // namespace pf::decoder
