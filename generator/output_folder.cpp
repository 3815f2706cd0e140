/*
 * Prepares the output directory for writing. CheckOutputDirectory tests the directory up front.
 * LockOutputFolder takes the writers' lock and, once it holds it, clears what earlier writers left
 * behind.
 */
#include "generator/output_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "platform/files.h"

std::string CheckOutputDirectory(const std::string& directory)
{
    struct stat info;
    // errno is read straight after the call that failed, before anything else can change it.
    if (::stat(directory.c_str(), &info) != 0)
        return "output directory " + directory + ": " + FileProblemText(FileProblemOfError(errno));
    if (!S_ISDIR(info.st_mode)) return "output directory " + directory + ": " + std::strerror(ENOTDIR);
    if (::access(directory.c_str(), W_OK | X_OK) != 0)
        return "output directory " + directory + ": " + FileProblemText(FileProblemOfError(errno));
    return {};
}

std::unique_ptr<FolderWriteLock> LockOutputFolder(const std::string& directory, const std::vector<std::string>& paths,
                                                  std::ostream& err)
{
    auto lock = std::make_unique<FolderWriteLock>(FoldersOfFiles(directory, paths), [&] {
        err << "vakidogenerator: another vakidogenerator is writing to " << directory << "; waiting for it to finish...\n"
            << std::flush;
    });
    // Leftovers are removed only when the lock was taken; without it, another writer's temporary
    // files could still be in use.
    if (lock->Problem().empty()) RemoveStaleTemporaryFiles(directory);
    return lock;
}
