#include "generator/file_transaction.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "generator/interrupts.h"
#include "generator/messages.h"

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
// does to any new file. Named so that nothing mistakes it for a file the tool writes, and
// with our process id, so that a later run can tell a file left by a killed writer from
// one still being written.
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
    if (::access(path.c_str(), W_OK) != 0) return "cannot replace " + path + ": " + Reason(errno);
    exists = true;
    return {};
}

// Makes the renames in a directory durable.
void FlushDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the temporary files in `directory` whose writer is no longer running (a killed
// run leaves them behind).
void RemoveStaleTemporaryFiles(const std::string& directory)
{
    std::string folder = directory.empty() ? std::string(".") : directory;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    if (folder.back() != '/') folder += '/';
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t writer = WriterOf(entry->d_name);
        // Its writer is gone (killed, or the machine went down): nobody will finish it.
        if (writer > 0 && ::kill(writer, 0) != 0 && errno == ESRCH) ::unlink((folder + entry->d_name).c_str());
    }
    ::closedir(listing);
}

}  // namespace

std::string OutputFolderProblem(const std::string& directory)
{
    struct stat info;
    if (::stat(directory.c_str(), &info) != 0)
        return "output directory " + directory + ": " + FileProblemText(FileProblemOfError(errno));
    if (!S_ISDIR(info.st_mode)) return "output directory " + directory + ": " + std::strerror(ENOTDIR);
    if (::access(directory.c_str(), W_OK | X_OK) != 0)
        return "output directory " + directory + ": " + FileProblemText(FileProblemOfError(errno));
    return {};
}

std::string ReplaceableProblem(const std::string& path)
{
    struct stat old;
    bool exists;
    return StatForReplacing(FinalPath(path), &old, exists);
}

void SetFileWriteCall(FileWriteCall call) { writeCall = call; }

bool ReplaceOutcome::Succeeded() const
{
    return std::all_of(problems.begin(), problems.end(), [](const std::string& problem) { return problem.empty(); });
}

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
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

FileTransaction::FileTransaction(const std::string& directory, const std::vector<std::string>& paths, std::ostream& err)
{
    // The directory itself, and the folder of each file's final target where a link leads
    // elsewhere; always in the same order, so that two writers of the same folders never
    // wait on each other.
    std::vector<std::string> folders{directory};
    for (const std::string& path : paths) folders.push_back(DirectoryOf(FinalPath(path)));
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    bool waited = false;
    std::vector<std::pair<dev_t, ino_t>> locked;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            problem_ = "cannot lock " + folder + ": " + Reason(errno);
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
        lockFds_.push_back(fd);
        int error = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (error == EWOULDBLOCK) {
            if (!waited) Say(err, WaitingForWriter(directory));
            waited = true;
            // An interrupt ends the process from its handler: the wait needs no way out.
            do error = ::flock(fd, LOCK_EX) == 0 ? 0 : errno;
            while (error == EINTR);
        }
        // A file system that cannot lock at all still takes the files, unguarded.
        if (error == 0 || error == ENOLCK || error == EOPNOTSUPP || error == EBADF || error == EINVAL) continue;
        problem_ = "cannot lock " + folder + ": " + Reason(error);
        return;
    }
    RemoveStaleTemporaryFiles(directory);
}

FileTransaction::~FileTransaction()
{
    for (Staged& file : files_) {
        if (file.fd >= 0) ::close(file.fd);
        if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
    }
    for (const int fd : lockFds_) ::close(fd);  // closing a descriptor releases its lock
}

size_t FileTransaction::Begin(const std::string& path)
{
    Staged& file = files_.emplace_back();
    file.path = path;
    file.target = FinalPath(path);
    // A folder or a device where the file belongs cannot be replaced: found out now,
    // before anything is renamed.
    file.problem = StatForReplacing(file.target, &file.old, file.replacing);
    if (file.problem.empty()) {
        file.fd = CreateTemporaryFile(file.target, file.temporary);
        if (file.fd < 0) {
            file.problem = "cannot write " + file.target + ": " + Reason(errno);
            file.temporary.clear();
        }
    }
    return files_.size() - 1;
}

bool FileTransaction::Write(size_t index, std::string_view bytes)
{
    Staged& file = files_[index];
    if (!file.problem.empty()) return false;
    // The temporary file is ours alone: a failure names the file itself.
    if (const int error = WriteFully(file.fd, bytes.data(), bytes.size(), writeCall); error != 0)
        file.problem = "cannot write " + file.target + ": " + Reason(error);
    return file.problem.empty();
}

bool FileTransaction::Finish(size_t index)
{
    Staged& file = files_[index];
    if (file.fd < 0) return file.problem.empty();
    if (file.problem.empty() && file.replacing && ::fchmod(file.fd, file.old.st_mode & 07777) != 0)
        file.problem = "cannot give the new " + file.target + " the old one's permissions: " + Reason(errno);
    if (file.problem.empty() && ::fsync(file.fd) != 0) file.problem = "cannot write " + file.target + ": " + Reason(errno);
    if (::close(file.fd) != 0 && file.problem.empty()) file.problem = "cannot write " + file.target + ": " + Reason(errno);
    file.fd = -1;
    return file.problem.empty();
}

ReplaceOutcome FileTransaction::Commit()
{
    ReplaceOutcome outcome;
    for (Staged& file : files_) {
        if (file.fd >= 0) Finish(static_cast<size_t>(&file - files_.data()));
        outcome.problems.push_back(file.problem);
    }
    if (!outcome.Succeeded()) return outcome;  // the destructor removes the temporary files
    BeginWritingFiles();
    for (size_t i = 0; i < files_.size(); ++i) {
        Staged& file = files_[i];
        if (::rename(file.temporary.c_str(), file.target.c_str()) == 0) {
            outcome.changedNothing = false;
            file.temporary.clear();
            continue;
        }
        outcome.problems[i] = "cannot replace " + file.path + ": " + Reason(errno);
    }
    std::string flushed;
    for (const Staged& file : files_) {
        if (DirectoryOf(file.target) == flushed) continue;
        flushed = DirectoryOf(file.target);
        FlushDirectory(flushed);
    }
    return outcome;
}

ReplaceOutcome FileTransaction::Replace(const std::vector<std::pair<std::string, std::string>>& files)
{
    for (const auto& [path, bytes] : files) {
        const size_t file = Begin(path);
        if (!Write(file, bytes) || !Finish(file)) break;  // nothing will be renamed: no need to write the rest
    }
    ReplaceOutcome outcome = Commit();
    outcome.problems.resize(files.size());  // the files after a failure were not tried
    return outcome;
}
