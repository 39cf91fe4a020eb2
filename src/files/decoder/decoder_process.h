// The program's side of the picture decoder process (see load_isolated.h for the contract).
//
// Each picture is decoded by a fresh process of our own decoder program: it gets the opened file
// (only regular files are passed on), decodes it under hard limits and hands the rows back through
// shared memory. One decoder is kept started ahead, waiting for its job, so that opening a picture
// does not wait for a program to start; it is replaced after every use. It also prepares, while it
// waits, the shared memory for a picture as large as the last one opened, which the reader then
// decodes into directly. Every decoder is confined (see sandbox.h), dies with the program and is
// started with an environment of its own.
#pragma once

#include "files/decoder/load_isolated.h"
#include "files/formats.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pf::decoder {

// The limits a decoding runs under; the defaults are the program's.
struct Limits {
    unsigned cpuSeconds = 8;    // processor time
    int wallMilliseconds = 30000;  // time until the program gives up on the decoder, whatever it does
};
Limits CurrentLimits();
void SetLimits(const Limits& limits);

// Whether a decoder is started ahead for the next picture (on by default; a program that opens
// one picture and ends turns it off).
void KeepDecoderWarm(bool warm);

// Starts a decoder ahead now, if none is waiting (and starting ahead is on): a program can call
// this at its start so that even its first picture finds one ready. Errors are left for the
// opening to report.
void StartWarmDecoder();

// Starts one decoder ahead now even when starting ahead is off (it is not replaced after use): a
// program that opens one picture calls this first thing, so that the decoder gets ready while
// the program itself starts.
void StartOneDecoderAhead();

// Waits at most this long for the decoder started ahead to be ready for its job; false when
// there is none or it is not ready in time.
bool WaitForWarmDecoder(int milliseconds);

// Stops the decoder started ahead, if any, and collects every decoder that has ended (the
// program's end does so too).
void StopWarmDecoder();

// Whether the program copies a picture out of the decoder's memory (the default) or, as on a
// system that forbids reading another process's memory, asks for it in the memory file. For
// tests of both ways.
void SetCopyFromDecoderForTesting(bool copy);

// The decoder program: $PULLFACE_DECODER when set, else pullface-decoder next to the running
// program, then in the installed libexec folder. Empty when none is found.
QString DecoderProgram();

// LoadPictureIsolated for a file named by bytes (`path`, as the system takes it) and shown as
// `shownName` in messages; the picture type comes from shownName.
QImage LoadIsolated(const QByteArray& path, const QString& shownName, const LoadCancel* cancel);

// Decodes picture bytes held in memory (a pasted picture, say) the way LoadIsolated decodes a
// file: in a decoder, shown as `shownName` in messages. Throws PictureError.
QImage DecodeBytesIsolated(const QByteArray& bytes, PictureType type, const QString& shownName);

// The layers of the decoder's confinement in force on this system, in words (see sandbox.h):
// "namespaces, Landlock ABI 7, seccomp", or "none". Asks a decoder once, then remembers.
QString SandboxDescription();

}  // namespace pf::decoder
