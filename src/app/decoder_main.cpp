// pullface-decoder: decodes one picture file for Pullface in a process of its own, under hard
// limits, so that a hostile or broken file cannot hang, exhaust or crash the program that opens
// it. Started by the program (see src/files/decoder/), not by users.
//
// Built a second time for the tests with PULLFACE_DECODER_MISBEHAVE: that decoder misbehaves on
// purpose when the file's name asks for it, so that the tests can see the program survive it.
#include "files/decoder/decoder_child.h"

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

int main(int argc, char** argv)
{
    // pullface-decoder --serve [BYTES]: BYTES of memory are made ready ahead for the picture.
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "--serve") != 0) {
        std::fputs("pullface-decoder: decodes pictures for Pullface, which starts it; not for use on its own\n", stderr);
        return 2;
    }
    const int64_t ahead = argc == 3 ? std::strtoll(argv[2], nullptr, 10) : 0;
#ifdef PULLFACE_DECODER_MISBEHAVE
    _exit(pf::decoder::RunDecoderChild(pf::decoder::kChildSocket, ahead, Misbehave));
#else
    _exit(pf::decoder::RunDecoderChild(pf::decoder::kChildSocket, ahead));
#endif
}
