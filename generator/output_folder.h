// The folder that `generate` and `import` write the level files into.
#pragma once

#include <string>

// What keeps a directory from taking new files (it does not exist, is no directory, or
// cannot be written to), or an empty string.
std::string CheckOutputDirectory(const std::string& directory);

// What a writer says while it waits for another writer of the same directory.
std::string WaitingForWriterMessage(const std::string& directory);
