#include "puzzles/puzzle_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static void AppendLittleEndian(std::string& out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EncodePuzzleFile(int level, const std::vector<PuzzleRecord>& records)
{
    std::string bytes;
    bytes.reserve(puzzleHeaderSize + records.size() * puzzleRecordSize);
    AppendLittleEndian(bytes, puzzleFileMagic, 4);
    AppendLittleEndian(bytes, puzzleFileVersion, 1);
    AppendLittleEndian(bytes, static_cast<uint32_t>(level), 1);
    AppendLittleEndian(bytes, puzzleRecordSize, 2);
    AppendLittleEndian(bytes, static_cast<uint32_t>(records.size()), 4);
    AppendLittleEndian(bytes, 0, 4);
    for (const PuzzleRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(&record), puzzleRecordSize);
    return bytes;
}

namespace {

FileWriteCall writeCall = nullptr;  // write(2)

// The directory part of a path, with its trailing '/', or "./".
std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The writer's process id in a temporary file's name, or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name)
{
    if (name.rfind(temporaryFilePrefix, 0) != 0) return 0;
    const std::string rest = name.substr(std::strlen(temporaryFilePrefix));
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash) return 0;
    return static_cast<pid_t>(std::strtol(rest.substr(0, dash).c_str(), nullptr, 10));
}

std::string Reason(int error) { return std::strerror(error); }

// A new temporary file beside `path`, created with 0666 so that the umask applies as it
// does to any new file. Named so that nothing mistakes it for a puzzle file, and with our
// process id, so that a later run can tell a file left by a killed writer from one still
// being written.
int CreateTemporaryFile(const std::string& path, std::string& name)
{
    static uint64_t counter = 0;
    const uint64_t clock = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%08llx",
                      static_cast<unsigned long long>((clock * 0x9E3779B97F4A7C15ull + ++counter) >> 32));
        name = DirectoryOf(path) + temporaryFilePrefix + std::to_string(::getpid()) + "-" + suffix;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// ReplaceableProblem, and whether a file stands at `path` (then `old` holds its status, for
// the new file to keep its permissions).
std::string StatForReplacing(const std::string& path, struct stat* old, bool& exists)
{
    exists = false;
    if (::stat(path.c_str(), old) != 0) {
        if (errno == ENOENT) return "";
        return "cannot replace " + path + ": " + FileProblemText(FileProblemOfError(errno));
    }
    if (const FileProblem problem = FileProblemOfMode(old->st_mode))
        return "cannot replace " + path + ": " + FileProblemText(problem);
    exists = true;
    return {};
}

// Writes one file's new bytes to a temporary file beside it and flushes them to disk.
// Gives the temporary file's name through `temporary`, or what went wrong (naming the file
// itself: the temporary file is ours alone).
std::string Prepare(const FileToWrite& file, std::string& temporary)
{
    // A folder or a device where the file belongs cannot be replaced: find out now, before
    // anything is renamed.
    struct stat old;
    bool replacing = false;
    if (std::string problem = StatForReplacing(file.path, &old, replacing); !problem.empty()) return problem;
    const int fd = CreateTemporaryFile(file.path, temporary);
    if (fd < 0) {
        const int error = errno;
        temporary.clear();
        return "cannot write " + file.path + ": " + Reason(error);
    }
    std::string problem;
    if (const int error = WriteFully(fd, file.bytes.data(), file.bytes.size(), writeCall); error != 0)
        problem = "cannot write " + file.path + ": " + Reason(error);
    else if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        problem = "cannot give the new " + file.path + " the old one's permissions: " + Reason(errno);
    else if (::fsync(fd) != 0) problem = "cannot write " + file.path + ": " + Reason(errno);
    if (::close(fd) != 0 && problem.empty()) problem = "cannot write " + file.path + ": " + Reason(errno);
    if (!problem.empty()) {
        ::unlink(temporary.c_str());
        temporary.clear();
    }
    return problem;
}

// Makes the renames in a directory durable.
void FlushDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string ReplaceableProblem(const std::string& path)
{
    struct stat old;
    bool exists;
    return StatForReplacing(path, &old, exists);
}

void SetFileWriteCall(FileWriteCall call) { writeCall = call; }

bool ReplaceOutcome::Succeeded() const
{
    for (const std::string& problem : problems)
        if (!problem.empty()) return false;
    return true;
}

std::string FinalPath(const std::string& path)
{
    std::string resolved = path;
    for (int hop = 0; hop < 40; ++hop) {
        char target[4096];
        const ssize_t n = ::readlink(resolved.c_str(), target, sizeof target);
        if (n < 0 || n >= static_cast<ssize_t>(sizeof target)) return resolved;  // not a link: the file itself
        // A relative link names its target from the link's own folder.
        if (target[0] != '/') resolved = DirectoryOf(resolved);
        else resolved.clear();
        resolved.append(target, static_cast<size_t>(n));
    }
    return resolved;  // a loop of links: the replacing says so
}

ReplaceOutcome ReplaceFiles(const std::vector<FileToWrite>& linked)
{
    // A link stays a link: its target takes the new bytes, written and renamed beside it.
    std::vector<FileToWrite> files = linked;
    for (FileToWrite& file : files) file.path = FinalPath(file.path);
    ReplaceOutcome outcome;
    outcome.problems.resize(files.size());
    std::vector<std::string> temporaries(files.size());
    bool ready = true;
    for (size_t i = 0; i < files.size() && ready; ++i) {
        outcome.problems[i] = Prepare(files[i], temporaries[i]);
        ready = outcome.problems[i].empty();
    }
    if (!ready) {
        for (const std::string& temporary : temporaries)
            if (!temporary.empty()) ::unlink(temporary.c_str());
        return outcome;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(temporaries[i].c_str(), files[i].path.c_str()) == 0) {
            outcome.changedNothing = false;
            continue;
        }
        outcome.problems[i] = "cannot replace " + linked[i].path + ": " + Reason(errno);
        ::unlink(temporaries[i].c_str());
    }
    std::string flushed;
    for (const FileToWrite& file : files) {
        if (DirectoryOf(file.path) == flushed) continue;
        flushed = DirectoryOf(file.path);
        FlushDirectory(flushed);
    }
    return outcome;
}

std::string WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    return ReplaceFiles({{path, bytes}}).problems[0];
}

int RemoveStaleTemporaryFiles(const std::string& directory)
{
    std::string folder = directory.empty() ? std::string(".") : directory;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return 0;
    if (folder.back() != '/') folder += '/';
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t writer = WriterOf(entry->d_name);
        // Its writer is gone (killed, or the machine went down): nobody will finish it.
        if (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH)
            removed += ::unlink((folder + entry->d_name).c_str()) == 0;
    }
    ::closedir(listing);
    return removed;
}

FolderWriteLock::FolderWriteLock(const std::string& directory, const std::function<void()>& onWait,
                                 const std::atomic<bool>* stop)
    : FolderWriteLock(std::vector<std::string>{directory}, onWait, stop)
{
}

FolderWriteLock::FolderWriteLock(std::vector<std::string> directories, const std::function<void()>& onWait,
                                 const std::atomic<bool>* stop)
{
    // Always in the same order, so that two writers of the same folders never wait on each other.
    std::sort(directories.begin(), directories.end());
    directories.erase(std::unique(directories.begin(), directories.end()), directories.end());
    bool waited = false;
    std::vector<std::pair<dev_t, ino_t>> locked;
    for (const std::string& directory : directories) {
        const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            problem_ = "cannot lock " + directory + ": " + Reason(errno);
            return;
        }
        // One folder under two names ("d" and "d/") is locked once: a second lock of it
        // would wait for the first for ever.
        struct stat info;
        if (::fstat(fd, &info) == 0) {
            const std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
            if (std::find(locked.begin(), locked.end(), identity) != locked.end()) {
                ::close(fd);
                continue;
            }
            locked.push_back(identity);
        }
        fds_.push_back(fd);
        int error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (error == EWOULDBLOCK) {
            if (onWait && !waited) onWait();
            waited = true;
            do {
                error = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
            } while (error == EINTR && !(stop && *stop));
        }
        // A file system that cannot lock at all still takes the files, unguarded.
        if (error == 0 || error == ENOLCK || error == EOPNOTSUPP || error == EBADF || error == EINVAL) continue;
        problem_ = error == EINTR ? "interrupted while waiting for another writer of " + directory
                                  : "cannot lock " + directory + ": " + Reason(error);
        return;
    }
}

FolderWriteLock::~FolderWriteLock()
{
    for (const int fd : fds_) ::close(fd);  // closing a descriptor releases its lock
}

std::vector<std::string> FoldersOfFiles(const std::string& directory, const std::vector<std::string>& paths)
{
    std::vector<std::string> folders{directory};
    for (const std::string& path : paths) folders.push_back(DirectoryOf(FinalPath(path)));
    return folders;
}
