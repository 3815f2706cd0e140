/*
 * Keeps one mode shared by the signal handler and the command: in AtOnce an interrupt exits at
 * once with status 130, while in Noting and Writing it only sets a flag that InterruptNoted reads
 * or FilesWritten acts on.
 */
#include "generator/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "generator/messages.h"

namespace {

enum Mode { AtOnce, Noting, Writing };
std::atomic<int> mode{AtOnce};
std::atomic<bool> noted{false};
// On a terminal the progress bar's line is still open: the message starts a line of its own.
bool startOnNewLine = false;

[[noreturn]] void SayAndExit(const char* message)
{
    if (startOnNewLine) (void)!::write(STDERR_FILENO, "\n", 1);
    (void)!::write(STDERR_FILENO, message, std::strlen(message));
    ::_exit(130);
}

void OnInterrupt(int)
{
    // Only AtOnce exits inside the handler; write and _exit may be called from a handler, unlike
    // exit or stream output.
    if (mode == AtOnce) SayAndExit(interruptedBeforeWriting);
    noted = true;
}

}  // namespace

void StopAtOnceOnInterrupt()
{
    startOnNewLine = ::isatty(STDERR_FILENO) != 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void NoteInterrupts() { mode = Noting; }

bool InterruptNoted() { return noted; }

void EndInterrupted() { SayAndExit(interruptedBeforeWriting); }

void BeginWritingFiles() { mode = Writing; }

void FilesWritten()
{
    // The mode goes back to AtOnce before the check, so an interrupt arriving just after it exits
    // at once rather than being noted and lost.
    mode = AtOnce;
    if (noted) SayAndExit(interruptedAfterWriting);
}
