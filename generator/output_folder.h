// The folder that `generate` and `import` write the level files into.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "puzzles/puzzle_file_writer.h"

// What keeps a directory from taking new files (it does not exist, is no directory, or
// cannot be written to), or an empty string.
std::string CheckOutputDirectory(const std::string& directory);

// Takes the writers' lock of the directory and of every folder that a link among `paths`
// leads to, waiting while another writer holds one and saying so on `err`; then removes
// what killed writers left in the directory. The lock's Problem() says why it could not be
// taken. Held until the files are replaced, so that no other writer replaces a file that
// this one has read.
std::unique_ptr<FolderWriteLock> LockOutputFolder(const std::string& directory, const std::vector<std::string>& paths,
                                                  std::ostream& err);
