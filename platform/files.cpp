#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

namespace {
FileLockCall lockCall = ::flock;

// Takes the lock that keeps other openers out. False only when another process holds the
// file: a file system that cannot lock (no locking at all, or NFS, where an exclusive lock
// needs write access) still lets the file be read, unlocked.
bool LockAgainstOthers(int fd)
{
    if (lockCall(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    if (errno == EBADF) {
        // A read-only descriptor on NFS: a shared lock still tells whether someone holds it.
        if (lockCall(fd, LOCK_SH | LOCK_NB) == 0) return true;
        if (errno == EWOULDBLOCK) return false;
    }
    return true;
}

// A shared lock beside other readers. False only when a process holds the file
// exclusively; a file system that cannot lock lets the file be read, unlocked.
bool ShareWithReaders(int fd)
{
    return lockCall(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// Opens a regular file read-only and takes a lock with `lock`; gives noFile and the problem
// when that fails.
FileHandle OpenLocked(const std::string& path, bool (*lock)(int fd), FileProblem* why)
{
    FileProblem problem;
    // Not blocking: a named pipe would otherwise keep the game waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        problem = FileProblemOfError(errno);
    } else {
        struct stat info;
        if (::fstat(fd, &info) != 0) problem = FileProblemOfError(errno);
        else if (!(problem = FileProblemOfMode(info.st_mode)) && !lock(fd))
            problem = {FileRefusal::HeldElsewhere, 0};
        if (!problem) {
            // Reads of a regular file never wait; the flag is dropped all the same.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        ::close(fd);
    }
    if (why) *why = problem;
    return noFile;
}
}  // namespace

void SetFileLockCall(FileLockCall call) { lockCall = call ? call : ::flock; }

FileProblem FileProblemOfError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return {FileRefusal::Missing, error};
    case EISDIR: return {FileRefusal::Folder, error};
    case EACCES:
    case EPERM: return {FileRefusal::NoPermission, error};
    default: return {FileRefusal::Other, error};
    }
}

FileProblem FileProblemOfMode(unsigned mode)
{
    if (S_ISDIR(mode)) return {FileRefusal::Folder, EISDIR};
    if (!S_ISREG(mode)) return {FileRefusal::NotRegular, 0};
    return {};
}

std::string FileProblemText(const FileProblem& problem)
{
    switch (problem.refusal) {
    case FileRefusal::None: return {};
    case FileRefusal::HeldElsewhere: return "in use by another program";
    case FileRefusal::NotRegular: return "not a regular file";
    case FileRefusal::Folder: return std::strerror(EISDIR);
    default: return std::strerror(problem.error != 0 ? problem.error : EIO);
    }
}

FileHandle OpenFileExclusive(const std::string& path, FileProblem* why) { return OpenLocked(path, LockAgainstOthers, why); }

FileHandle OpenFileShared(const std::string& path, FileProblem* why, const std::function<void()>& onHeld)
{
    using namespace std::chrono_literals;
    FileProblem problem;
    // The exclusive holder is the game drawing a puzzle, which lets go within milliseconds.
    constexpr auto pause = 50ms;
    constexpr int tries = 20;
    for (int attempt = 1;; ++attempt) {
        const FileHandle file = OpenLocked(path, ShareWithReaders, &problem);
        if (file != noFile || problem.refusal != FileRefusal::HeldElsewhere || attempt == tries) {
            if (file == noFile && why) *why = problem;
            return file;
        }
        if (attempt == 1 && onHeld) onHeld();
        std::this_thread::sleep_for(pause);
    }
}

FileRefusal WhyFileIsRefused(const std::string& path)
{
    FileProblem problem;
    CloseFile(OpenFileExclusive(path, &problem));
    return problem.refusal;
}

FileHandle OpenInputFile(const std::string& path, FileProblem& why)
{
    why = {};
    int fd;
    do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        why = FileProblemOfError(errno);
        return noFile;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0) why = FileProblemOfError(errno);
    else if (S_ISDIR(info.st_mode)) why = {FileRefusal::Folder, EISDIR};
    if (!why) return fd;
    ::close(fd);
    return noFile;
}

void CloseFile(FileHandle file)
{
    if (file != noFile) ::close(file);  // closing the last descriptor drops the lock
}

bool SeekFile(FileHandle file, int64_t offset)
{
    return offset >= 0 && ::lseek(file, static_cast<off_t>(offset), SEEK_SET) == offset;
}

int64_t ReadBlock(FileHandle file, void* buffer, int64_t size)
{
    int64_t total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < size) {
        const ssize_t n = ::read(file, bytes + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += n;
    }
    return total;
}

uint32_t ReadLittleEndian(FileHandle file, int width)
{
    unsigned char bytes[4] = {};
    if (width < 1 || width > 4) return 0;
    ReadBlock(file, bytes, width);
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

int64_t OpenFileSize(FileHandle file)
{
    struct stat info;
    if (::fstat(file, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

int64_t FileSizeAt(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buffer)) return {};
    return std::string(buffer, static_cast<size_t>(n));
}

int WriteFully(int fd, const char* bytes, size_t size, FileWriteCall write)
{
    if (!write) write = ::write;
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;  // a write that takes nothing makes no progress
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}
