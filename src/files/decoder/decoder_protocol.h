// What the program and its picture decoder process say to each other over their socket.
//
// A decoder started ahead first says it is ready (it has prepared its memory). The program sends
// one job: the file's type, the limits, the language and the name for messages, with the open file itself
// attached. The decoder answers with one reply: either the picture's size and where its rows
// start, with a shared memory file holding them attached, or the PictureError the reader threw. Both are
// small, fixed-layout, versioned records whose lengths are checked before anything is believed;
// the program trusts nothing the decoder sends back (ParseReply and MapPicture refuse anything
// out of place).
#pragma once

#include "files/formats.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Defined in builds with AddressSanitizer, whose shadow memory rules out limiting the decoder's
// address space.
#if defined(__SANITIZE_ADDRESS__)
#define PULLFACE_DECODER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PULLFACE_DECODER_ASAN 1
#endif
#endif

namespace pf::decoder {

// The sanitizer runtime opens files of its own after start-up (/proc/self/maps for a report):
// in those builds the decoder may go on opening files read-only while it decodes, within what
// Landlock lets it read (see sandbox.h); in every other build it opens nothing once its job came.
#ifdef PULLFACE_DECODER_ASAN
constexpr bool kDecoderMayOpenFiles = true;
#else
constexpr bool kDecoderMayOpenFiles = false;
#endif

constexpr uint32_t kMagic = 0x52444650;  // "PFDR"
constexpr uint16_t kVersion = 2;
constexpr size_t kHeaderBytes = 12;      // magic, version, kind, body length
constexpr size_t kMaxNameBytes = 16384;  // a file name for messages, in UTF-8
constexpr size_t kMaxMessageBytes = 4096;
constexpr size_t kLanguageBytes = 8;     // a language code such as "zh_CN", padded with zeros
constexpr size_t kMaxJobBytes = kHeaderBytes + 12 + kLanguageBytes + kMaxNameBytes;
constexpr size_t kMaxReplyBytes = kHeaderBytes + 20 + kMaxMessageBytes;

// The most bytes a picture's rows can take: QImage pads each row to a multiple of 4 bytes.
constexpr int64_t kMaxPictureBytes = kMaxPicturePixels * 3 + int64_t(3) * kMaxPictureSide;

// The bytes of one row of a picture of the given width, as QImage lays PictureFormat out.
constexpr int64_t RowBytes(int64_t width) { return (width * 3 + 3) & ~int64_t(3); }

struct Job {
    PictureType type = PictureType::Unknown;
    uint32_t cpuSeconds = 0;   // processor time allowed for the decoding
    uint32_t wallSeconds = 0;  // time after which the decoder gives up by itself
    QString language;          // the messages' language code ("zh_CN"); empty: English
    QString fileName;          // for messages only; the file comes attached
};

// PictureInPlace: the rows lie in the decoder's own memory, at the address given as the offset,
// for the program to copy (process_vm_readv); the decoder waits, and hands them over in a memory
// file as a Picture reply when the program sends a copy request instead.
enum class ReplyKind : uint16_t { Picture = 1, Error = 2, Ready = 3, PictureInPlace = 4 };

struct Reply {
    ReplyKind kind = ReplyKind::Error;
    // A picture: its size and the bytes of each row in the attached memory file.
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int64_t offset = 0;  // where the rows start in the memory file: a multiple of the page size
    // An error, as the reader threw it.
    PictureProblem problem = PictureProblem::Corrupt;
    PictureType fileType = PictureType::Unknown;
    QString message;
};

// Sends one message over the socket, with the descriptor fd when it is not negative; true when
// the whole message went.
bool SendMessage(int socket, const QByteArray& message, int fd);

// One message received whole: its bytes and the descriptors that came with it, all of which the
// holder closes. Empty bytes when the other end closed the socket (or on an error); incomplete
// when the message or its descriptors were cut short.
struct Message {
    QByteArray bytes;
    std::vector<int> fds;
    bool complete = false;
    Message() = default;
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;
    ~Message();
};

// Receives one message of at most maxBytes bytes; with `wait` false it does not wait for one.
void ReceiveMessage(int socket, size_t maxBytes, bool wait, Message& message);

QByteArray EncodeJob(const Job& job);
std::optional<Job> ParseJob(const void* data, size_t size);

QByteArray EncodePictureReply(int width, int height, int bytesPerLine, int64_t offset = 0);
QByteArray EncodeReadyReply();
QByteArray EncodePictureInPlaceReply(int width, int height, int bytesPerLine, uint64_t address);
// The program's request to a decoder that answered PictureInPlace: the rows in the memory file.
QByteArray EncodeCopyRequest();
bool IsCopyRequest(const void* data, size_t size);
QByteArray EncodeErrorReply(const PictureError& error);

// The reply in these bytes, or nothing when they are not exactly one well-formed reply of this
// version: a picture within the limits with QImage's row layout, starting on a page within
// kMaxPictureBytes, or an error of a known problem and type with a message of at most
// kMaxMessageBytes, or a decoder's word that it is ready.
std::optional<Reply> ParseReply(const void* data, size_t size);

// The picture of a parsed picture reply, its rows in the memory file `fd` (which stays open and
// remains the caller's). The file must hold all the rows and be sealed against shrinking and
// writing (or allow those seals, which are then added: impossible while anyone still has it
// mapped for writing); the rows are mapped privately, not copied, so that nobody else can change
// them afterwards. A null picture when the file does not qualify.
QImage MapPicture(int fd, const Reply& reply);

}  // namespace pf::decoder
