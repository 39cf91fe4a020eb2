// The decoder process's confinement: what code running inside it (a reader taken over by a hostile
// file) can still do. Layered, each with the kernel's own tools, each taken when the kernel offers
// it and skipped when it refuses (an older kernel, a container without user namespaces):
//
//  - namespaces: new user and network namespaces, so no network exists at all;
//  - Landlock: the file system is read-only and limited to what the readers need (libraries,
//    fonts and Qt's plugins for metafiles); no other process can be traced or, from ABI 6 on,
//    signalled;
//  - seccomp: an allow-list of system calls (memory, the socket and the passed descriptor,
//    threads, exiting); no fork, execve, ptrace, kill of another process, socket, and for every
//    job but metafiles no opening of files at all.
//
// Besides: the decoder dies with the thread that started it (PR_SET_PDEATHSIG), in a process
// group of its own, and gets an environment of its own (see decoder_process.cpp).
#pragma once

#include <QString>
#include <sys/types.h>

namespace pf::decoder {

enum SandboxLayer : unsigned {
    kLayerNamespaces = 1,
    kLayerLandlock = 2,
    kLayerSeccomp = 4,
};

// The steps, in the order the decoder takes them.

// New user and network namespaces: first thing in main, while the process has one thread.
void EnterNamespaces();
// The process is killed when the thread that started it ends; it ends at once when that
// thread (`parent`) is gone already.
void DieWithParent(pid_t parent);
// Landlock: read-only access to the readers' files, nothing else (after the process's own
// preparation, before it says it is ready).
void RestrictFiles();
// seccomp: the allow-list of system calls. Opening files read-only is still allowed (Landlock
// decides where): metafiles need fonts and Qt's plugins.
void RestrictCalls();
// seccomp, a second filter on top: no files opened from now on (for every picture type the
// readers decode from the bytes alone).
void ForbidOpening();

// The layers taken so far in this process, and Landlock's ABI version (0 when not taken).
unsigned ActiveLayers();
int LandlockAbi();

// The layers in words: "namespaces, Landlock ABI 7, seccomp", or "none".
QString DescribeLayers(unsigned layers, int landlockAbi);

}  // namespace pf::decoder
