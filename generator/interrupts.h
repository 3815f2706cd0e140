// Ctrl+C and kill (SIGINT, SIGTERM) as every writing command of the tool takes them. Until
// the files are being written, the command ends at once with status 130 and says that no
// file was changed: nothing has been touched yet, and a read or a wait in progress would
// not return. While a command draws what it streams into its temporary files, the interrupt
// is noted, and the command stops at the next page, removes them and ends the same way.
// While the files are renamed, the interrupt waits until every one of them is complete; the
// command then ends with status 130 and says so.
#pragma once

// Installs the handlers; call before the command reads its input or starts its work.
void StopAtOnceOnInterrupt();

// From here an interrupt is only noted, for a command that polls InterruptNoted() between
// steps of long work whose temporary files it must remove itself.
void NoteInterrupts();
bool InterruptNoted();
// Ends the process as an interrupt before the files were written: the message, status 130.
[[noreturn]] void EndInterrupted();

// Between these two, an interrupt is held until the files are complete. FilesWritten ends
// the process with status 130 when one came meanwhile.
void BeginWritingFiles();
void FilesWritten();
