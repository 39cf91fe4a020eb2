// libFuzzer target for what the program reads from its decoder process: whatever bytes come back
// on the socket (a decoder taken over by a hostile file could send anything), the program either
// takes them as a reply of the protocol or refuses them; a picture is mapped only from memory
// that holds all its rows. The first input byte says what the attached memory file is like.
#include "files/decoder/decoder_protocol.h"
#include "picture/picture.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pf::decoder;
    if (size == 0)
        return 0;
    const uint8_t memoryKind = data[0];
    ++data;
    --size;
    (void)ParseJob(data, size);  // the decoder's side of the same records
    const std::optional<Reply> reply = ParseReply(data, size);
    if (!reply)
        return 0;
    if (reply->kind == ReplyKind::Ready)
        return 0;
    if (reply->kind == ReplyKind::Error) {
        if (reply->message.isEmpty() || reply->message.toUtf8().size() > qsizetype(kMaxMessageBytes))
            std::abort();
        return 0;
    }
    if (reply->width <= 0 || reply->height <= 0 || reply->bytesPerLine != RowBytes(reply->width) ||
        reply->offset < 0 || reply->offset % 4096 != 0)
        std::abort();
    // The memory file: sealable or not, the rows' size or a page less (never touched: the pages
    // stay unallocated).
    const int memory = memfd_create("fuzz", MFD_CLOEXEC | ((memoryKind & 1) ? MFD_ALLOW_SEALING : 0));
    if (memory < 0)
        return 0;
    const int64_t bytes =
        reply->offset + int64_t(reply->bytesPerLine) * reply->height - ((memoryKind & 2) ? 4096 : 0);
    if (bytes > 0 && ftruncate(memory, bytes) == 0) {
        const QImage picture = MapPicture(memory, *reply);
        const bool fits = (memoryKind & 3) == 1;
        if (picture.isNull() == fits)
            std::abort();
        if (!picture.isNull() && (picture.format() != pf::PictureFormat || picture.width() != reply->width ||
                                  picture.height() != reply->height))
            std::abort();
    }
    close(memory);
    return 0;
}
