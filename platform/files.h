// Files, as the puzzle reader and the tool need them, and why a path cannot be used. POSIX
// underneath; no Qt.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// An open file; noFile when there is none.
using FileHandle = int;
constexpr FileHandle noFile = -1;

// Why a path cannot be used. Every door of the game and the tool names a fault through
// this one classification and FileProblemText, so that the same fault reads the same
// everywhere.
enum class FileRefusal {
    None,           // it can be used
    Missing,        // no such file (or a part of the path is not a folder)
    Folder,         // a folder stands there
    NoPermission,   // no permission to read it
    HeldElsewhere,  // another program holds it locked
    NotRegular,     // a named pipe, a device or a socket, where a file is wanted
    Other,          // any other reason, in `error`
};
struct FileProblem {
    FileRefusal refusal = FileRefusal::None;
    int error = 0;  // the system's error number behind it, where there is one
    explicit operator bool() const { return refusal != FileRefusal::None; }
};

// The problem that the system's error number stands for (ENOENT is Missing, EISDIR a
// Folder, EACCES NoPermission, ...).
FileProblem FileProblemOfError(int error);
// The problem of a path whose status (st_mode) is `mode`, where a regular file is wanted.
FileProblem FileProblemOfMode(unsigned mode);
// The reason in words: the system's own where there is one ("No such file or directory",
// "Is a directory", "Permission denied"), else "in use by another program" or "not a
// regular file".
std::string FileProblemText(const FileProblem& problem);

// Opens an existing regular file read-only and without sharing: an exclusive, non-blocking
// lock is taken on it, so a file another process holds locked is refused, and while it is
// open here other lockers are refused. Directories and other non-regular files are refused
// without waiting (a named pipe is never read from here). On a file system that cannot lock
// (NFS with a read-only descriptor takes a shared lock instead) the file opens without the
// lock. When it gives noFile, `why` (if given) says why, from this very attempt.
FileHandle OpenFileExclusive(const std::string& path, FileProblem* why = nullptr);

// Opens an existing regular file read-only, sharing it with other readers: a shared,
// non-blocking lock is taken, so that readers never refuse each other, while the game's
// exclusive open is refused for as long as the file stays open here. A file that another
// process holds exclusively (the game, for the moment it draws a puzzle) is tried again
// for about a second, `onHeld` called once before the first wait, and then refused as
// HeldElsewhere. Other refusals are OpenFileExclusive's.
FileHandle OpenFileShared(const std::string& path, FileProblem* why, const std::function<void()>& onHeld = nullptr);

// Why OpenFileExclusive refuses a path, asked afresh (it opens the path and closes it).
FileRefusal WhyFileIsRefused(const std::string& path);

// Opens a file, a named pipe or a device to read text from, once: a named pipe waits here
// for its writer. Folders are refused. When it gives noFile, `why` says why.
FileHandle OpenInputFile(const std::string& path, FileProblem& why);

// The lock call OpenFileExclusive makes, flock(2) unless replaced; nullptr restores it.
// A seam for tests, which stand in for file systems that lock differently.
using FileLockCall = int (*)(int fd, int operation);
void SetFileLockCall(FileLockCall call);

// Closes the file and releases its lock. noFile is ignored.
void CloseFile(FileHandle file);

// Positions the file at an absolute offset from its start. False when that fails.
bool SeekFile(FileHandle file, int64_t offset);

// Reads up to `size` bytes at the current position; returns how many arrived (0 at the end
// of the file or on an error).
int64_t ReadBlock(FileHandle file, void* buffer, int64_t size);

// Reads an unsigned little-endian integer of 1, 2 or 4 bytes. Bytes missing at the end of
// the file count as zero high-order bytes; nothing read at all gives 0.
uint32_t ReadLittleEndian(FileHandle file, int width);

// The size of an open file, or -1 when it cannot be told.
int64_t OpenFileSize(FileHandle file);

// The size of the regular file at the path, or -1 when there is none (missing, a directory,
// not accessible).
int64_t FileSizeAt(const std::string& path);

// The full path of the program's own executable file; empty when it cannot be told.
std::string ExecutablePath();

// Writes all `size` bytes with `write` (write(2) when null), going on after a signal or a
// short write. Gives 0, or the error number of the write that failed; a write that takes
// nothing counts as a full disk (ENOSPC). Every writer of the tool writes through this.
using FileWriteCall = ssize_t (*)(int fd, const void* bytes, size_t size);
int WriteFully(int fd, const char* bytes, size_t size, FileWriteCall write = nullptr);
