#include "generator/interrupts.h"

#include <signal.h>
#include <unistd.h>

namespace {

std::atomic<bool> writing{false};
std::atomic<bool> held{false};
// On a terminal the progress bar's line is still open: the message starts a line of its own.
bool startOnNewLine = false;

void SayAndExit(const char* message, size_t length)
{
    if (startOnNewLine) (void)!::write(STDERR_FILENO, "\n", 1);
    (void)!::write(STDERR_FILENO, message, length);
    ::_exit(130);
}

void OnInterrupt(int)
{
    if (writing) {
        held = true;
        return;
    }
    static const char message[] = "vakidogenerator: interrupted; no file was changed\n";
    SayAndExit(message, sizeof message - 1);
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

void BeginWritingFiles() { writing = true; }

void FilesWritten()
{
    writing = false;
    if (!held) return;
    static const char message[] = "vakidogenerator: interrupted; the files were written first\n";
    SayAndExit(message, sizeof message - 1);
}

const std::atomic<bool>& InterruptWhileWriting() { return held; }
