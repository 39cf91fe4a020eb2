// pullface-decoder: decodes one picture file for Pullface in a process of its own, under hard
// limits, so that a hostile or broken file cannot hang, exhaust or crash the program that opens
// it. Started by the program (see src/picture/decoder/), not by users.
//
// Built a second time for the tests with PULLFACE_DECODER_MISBEHAVE: that decoder misbehaves on
// purpose when the file's name asks for it, so that the tests can see the program survive it.
#include "picture/decoder/decoder_child.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#ifdef PULLFACE_DECODER_MISBEHAVE
#include "picture/decoder/decoder_protocol.h"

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
}

}  // namespace
#endif

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--serve") != 0) {
        std::fputs("pullface-decoder: decodes pictures for Pullface, which starts it; not for use on its own\n", stderr);
        return 2;
    }
#ifdef PULLFACE_DECODER_MISBEHAVE
    _exit(pf::decoder::RunDecoderChild(pf::decoder::kChildSocket, Misbehave));
#else
    _exit(pf::decoder::RunDecoderChild(pf::decoder::kChildSocket));
#endif
}
