// Fuzz target over `import`'s input: any bytes, imported into an empty folder, give a status
// of 0 or 1, a summary of all four levels, and level files that `check` accepts; every
// reject names its place. Nothing crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "generator/commands/commands.h"
#include "grading/grid_geometry.h"
#include "puzzles/puzzle_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool geometry = (BuildGridGeometry(), true);
    (void)geometry;
    // A folder in memory of its own, emptied before each run.
    static const std::string folder = [] {
        std::string pattern = "/dev/shm/vakido-import-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const int status = RunImport(ImportOptions{folder, {}}, in, out, err);
    Require(status == 0 || status == 1);
    for (const char* level : {"Easy (", "Medium (", "Hard (", "Expert ("}) Require(out.str().find(level) != std::string::npos);
    std::istringstream rejects(err.str());
    for (std::string line; std::getline(rejects, line);) Require(line.rfind("-:", 0) == 0);
    for (int level = 1; level <= 4; ++level) {
        const std::string path = folder + "/" + PuzzleFileName(level);
        if (!std::filesystem::exists(path)) continue;
        std::ostringstream checked, problems;
        Require(RunCheck({path}, checked, problems) == 0);
    }
    return 0;
}
