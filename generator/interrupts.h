// Ctrl+C and kill (SIGINT, SIGTERM) as every writing command of the tool takes them. Until
// the files are being written, the command ends at once with status 130 and says that no
// file was changed: nothing has been touched yet, and a read or a wait in progress would
// not return. While the files are written, the interrupt waits until every one of them is
// complete; the command then ends with status 130 and says so.
#pragma once

#include <atomic>

// Installs the handlers; call before the command reads its input or starts its work.
void StopAtOnceOnInterrupt();

// Between these two, an interrupt is held until the files are complete. FilesWritten ends
// the process with status 130 when one came meanwhile.
void BeginWritingFiles();
void FilesWritten();

// True once an interrupt has come while the files were being written: a wait for another
// writer's lock ends early on it (nothing has been written yet then).
const std::atomic<bool>& InterruptWhileWriting();
