// How the tool writes files: a set of files is replaced all or none, under the writers'
// lock of the folder. generate, import and print each open one transaction on their output
// folder; nothing else of the tool writes a file.
//
// Each new file is written to a temporary file beside its target and flushed to disk; only
// when every one is ready are they renamed over the old ones, so that a reader sees either
// the old file or the whole new one, and a failure or a kill before the renames changes
// none of them. A symbolic link stays a link: its final target takes the new bytes, written
// and renamed beside it. A new file gets the permissions 0666 less the umask; a replaced one
// keeps its old permissions.
#pragma once

#include <sys/stat.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The folder that holds the file a path names: "." for a bare name.
std::string FolderOf(const std::string& path);

// What keeps a directory from taking new files (it does not exist, is no directory, or
// cannot be written to), or an empty string.
std::string OutputFolderProblem(const std::string& directory);

// Why `path` could not be replaced (a folder or a device stands where it belongs, it cannot
// be looked at, or the user may not write it, as a shell's redirection would refuse it), so
// that a caller finds out before its work rather than after it; an empty string when it
// can, or when there is no file yet.
std::string ReplaceableProblem(const std::string& path);

// The file a path finally names, following symbolic links (a relative link from its own
// folder); the path itself when it is no link.
std::string FinalPath(const std::string& path);

// The temporary files are named ".vakido-part-PID-XXXXXXXX", PID the writer's process id:
// never like a file the tool writes.
inline constexpr const char* temporaryFilePrefix = ".vakido-part-";

// The write call the transactions make, write(2) unless replaced; nullptr restores it. A
// seam for tests, which stand in for a full disk.
void SetFileWriteCall(FileWriteCall call);

struct ReplaceOutcome {
    // One entry per file, in order: empty when the file was replaced, else what went wrong,
    // naming the file.
    std::vector<std::string> problems;
    // True when the failure came before the first rename: every old file stands as it was.
    bool changedNothing = true;
    bool Succeeded() const;
};

class FileTransaction {
public:
    // Takes the writers' lock of `directory` and of every folder that a link among `paths`
    // leads to, waiting while another writer holds one and saying so on `err`; then removes
    // what killed writers left in the directory. Writers of one folder take turns: the lock
    // is held from the moment a writer reads the old files until its renames are done, so
    // that no writer replaces a file that another has read and is about to replace. It is a
    // lock on the folder itself, so nothing is left behind; it goes with the transaction.
    FileTransaction(const std::string& directory, const std::vector<std::string>& paths, std::ostream& err);
    ~FileTransaction();
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;

    // Empty when the lock is held; otherwise why it is not (then nothing may be written).
    const std::string& Problem() const { return problem_; }

    // Starts the new content of `path` in a temporary file; gives its number for Write and
    // Finish. A file that cannot be started says why through ProblemOf.
    size_t Begin(const std::string& path);
    // Appends bytes to a started file; false once the file has failed.
    bool Write(size_t file, std::string_view bytes);
    // Gives the file its permissions and flushes it to disk; false when that or a write failed.
    bool Finish(size_t file);
    // What went wrong with a file, naming the file itself, or empty.
    const std::string& ProblemOf(size_t file) const { return files_[file].problem; }

    // Renames every finished file over its target, when all of them are ready; otherwise
    // renames none (their temporary files go with the transaction). From its first rename,
    // an interrupt waits for the command's FilesWritten (interrupts.h).
    ReplaceOutcome Commit();

    // Begin, Write and Finish for each file, then Commit; a problem for each file named.
    ReplaceOutcome Replace(const std::vector<std::pair<std::string, std::string>>& files);

private:
    struct Staged {
        std::string path;       // as the caller named it
        std::string target;     // its final path, links followed
        std::string temporary;  // empty once removed or renamed
        int fd = -1;
        bool replacing = false;
        struct stat old {};
        std::string problem;
    };
    std::vector<int> lockFds_;
    std::string problem_;
    std::vector<Staged> files_;
};
