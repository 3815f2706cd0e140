// Writing puzzle files: the layout of puzzle_file.h, byte for byte. Used by the generator;
// the game only reads.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "puzzles/puzzle_file.h"

// The complete bytes of a file of `level` holding `records`, reserved bytes zero.
std::string EncodePuzzleFile(int level, const std::vector<PuzzleRecord>& records);

struct FileToWrite {
    std::string path;
    std::string bytes;
};

struct ReplaceOutcome {
    // One entry per file, in order: empty when the file was replaced, else what went wrong,
    // naming the file.
    std::vector<std::string> problems;
    // True when the failure came before the first rename: every old file stands as it was.
    bool changedNothing = true;
    bool Succeeded() const;
};

// Replaces a set of files so that each reader sees either the old file or the whole new
// one (a symbolic link stays: its final target is replaced, beside itself), and a failure while writing changes none of them: every new file is first written
// to a temporary file beside its target and flushed to disk, and only when all of them are
// ready are they renamed over the old ones. A new file gets the permissions 0666 less the
// umask; a replaced one keeps its old permissions.
ReplaceOutcome ReplaceFiles(const std::vector<FileToWrite>& files);

// Why ReplaceFiles could not replace `path` (a folder or a device stands where it belongs,
// or it cannot be looked at), so that a caller can find out before its work rather than
// after it; an empty string when it can, or when there is no file yet.
std::string ReplaceableProblem(const std::string& path);

// ReplaceFiles for one file. Gives an empty string on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::string& path, const std::string& bytes);

// The file a path finally names, following symbolic links (a relative link from its own
// folder); the path itself when it is no link.
std::string FinalPath(const std::string& path);

// The write call ReplaceFiles makes, write(2) unless replaced; nullptr restores it. A seam
// for tests, which stand in for a full disk.
void SetFileWriteCall(FileWriteCall call);

// The temporary files of ReplaceFiles are named ".vakido-part-PID-XXXXXXXX", PID the
// writer's process id: never like a puzzle file.
inline constexpr const char* temporaryFilePrefix = ".vakido-part-";

// Removes the temporary files in `directory` whose writer is no longer running (a killed
// run leaves them behind); returns how many went.
int RemoveStaleTemporaryFiles(const std::string& directory);

// Writers of one folder take turns: the lock is held from the moment a writer reads the
// old files until its renames are done, so that no writer replaces a file that another
// has read and is about to replace. It is an exclusive lock on the folder itself, so
// nothing is left behind. A second writer waits; `onWait` is called once before it does.
// The wait ends early, with a problem, when `stop` becomes true (a signal interrupts it).
class FolderWriteLock {
public:
    FolderWriteLock(const std::string& directory, const std::function<void()>& onWait,
                    const std::atomic<bool>* stop = nullptr);
    // Every folder named, each once, always in the same order.
    FolderWriteLock(std::vector<std::string> directories, const std::function<void()>& onWait,
                    const std::atomic<bool>* stop = nullptr);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;

    // Empty when the lock is held; otherwise why it is not.
    const std::string& Problem() const { return problem_; }

private:
    std::vector<int> fds_;
    std::string problem_;
};

// The folders a writer of `paths` in `directory` locks: the directory itself, and the
// folder of each file's final target where a link leads elsewhere.
std::vector<std::string> FoldersOfFiles(const std::string& directory, const std::vector<std::string>& paths);
