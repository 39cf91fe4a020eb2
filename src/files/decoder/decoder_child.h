// The decoder process's side: waits for one job on its socket, decodes the attached file with the
// program's readers under hard limits and answers (see decoder_protocol.h).
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

namespace pf::decoder {

// The socket the program hands the decoder, as its file descriptor 3.
constexpr int kChildSocket = 3;

// Called once the file is read and the limits are in force, just before decoding (test builds
// use it to make a decoder misbehave); may be null.
using BeforeDecode = void (*)(const QString& fileName);

// Runs one job on `socket` and returns the process's exit status. Meant to be the whole life of
// the decoder process: it closes every other descriptor and lowers its own limits for good.
// aheadBytes of shared memory are made ready before the job comes (the size of the picture the
// program expects), so that the decoding does not wait for the system to provide its pages.
int RunDecoderChild(int socket, int64_t aheadBytes, BeforeDecode beforeDecode = nullptr);

// The memory made ready ahead, for the reader's one large allocation during the decoding: the
// decoder program routes its anonymous mappings through here. Returns the memory (once) when
// the decoding is under way and the request is one it can serve, otherwise null.
void* TakeAheadMemory(size_t length, int prot, int flags, int fd);

// Exit statuses other than 0 that the program tells apart.
constexpr int kExitBadJob = 3;      // the job was not understood, or the socket closed first
constexpr int kExitNoMemory = 4;    // memory ran out outside the reader's own checks
constexpr int kExitNoReply = 5;     // the answer could not be sent

}  // namespace pf::decoder
