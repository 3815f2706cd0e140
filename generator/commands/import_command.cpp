// `vakidogenerator import`: a player's own puzzles into the files of their levels.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>

#include "generator/commands.h"
#include "generator/interrupts.h"
#include "generator/output_folder.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/technique_codes.h"
#include "puzzles/levels.h"
#include "puzzles/puzzle_file_writer.h"

namespace {

struct LevelFile {
    std::string path;
    std::vector<PuzzleRecord> records;  // the file's own, then the imported ones
    int added = 0, duplicates = 0;
};

// Reads the level's file in the directory, when there is one, as `check` judges it: a file
// the game would not play in full, or that bears another level's header, is refused, since
// writing it anew would lose what it holds. Gives what is wrong with it.
std::string ReadLevelFile(LevelFile& file)
{
    if (::access(file.path.c_str(), F_OK) != 0 && errno == ENOENT) return {};  // a missing file is created
    JudgedPuzzleFile opened = JudgePuzzleFile(file.path);
    if (opened.file == noPuzzleFile) return opened.problem;
    std::string problem = !opened.levelProblem.empty() ? opened.levelProblem : opened.countProblem;
    for (int64_t i = 0; i < opened.whole && problem.empty(); ++i) {
        PuzzleRecord record;
        if (!ReadPuzzle(opened.file, i, record)) problem = "the file changed while it was read";
        else file.records.push_back(record);
    }
    ClosePuzzleFile(opened.file);
    return problem;
}

}  // namespace

int RunImport(const ImportOptions& options, std::istream& standardInput, std::ostream& out, std::ostream& err)
{
    if (const std::string problem = CheckOutputDirectory(options.outDirectory); !problem.empty()) {
        err << "vakidogenerator: " << problem << "\n";
        return 1;
    }
    // Every file named must be there to read before anything is imported.
    PuzzleReader reader(options.files, standardInput);
    if (!reader.Problems().empty()) {
        for (const std::string& problem : reader.Problems()) err << "vakidogenerator: " << problem << "\n";
        err << "vakidogenerator: nothing was imported\n";
        return 1;
    }

    StopAtOnceOnInterrupt();

    // From here until the files are replaced, no other writer touches them: what is read
    // now is what the new files extend.
    std::vector<std::string> levelPaths;
    for (int level = 1; level <= 4; ++level) levelPaths.push_back(options.outDirectory + "/" + LevelInfoOf(level).fileName);
    const auto lock = LockOutputFolder(options.outDirectory, levelPaths, err);
    if (!lock->Problem().empty()) {
        err << "vakidogenerator: " << lock->Problem() << "; nothing was imported\n";
        return 1;
    }
    LevelFile files[5];
    std::set<std::string> seen;
    for (int level = 1; level <= 4; ++level) {
        files[level].path = levelPaths[level - 1];
        if (const std::string problem = ReadLevelFile(files[level]); !problem.empty()) {
            err << "vakidogenerator: " << files[level].path << ": " << problem << "; nothing was imported\n";
            return 1;
        }
        for (const PuzzleRecord& record : files[level].records)
            seen.emplace(reinterpret_cast<const char*>(record.givens), 81);
    }

    int rejected = 0;
    for (PuzzleText puzzle; reader.Next(puzzle);) {
        auto reject = [&](const std::string& reason) {
            err << puzzle.Place() << ": " << reason << "\n";
            ++rejected;
        };
        PuzzleRecord record{};
        if (const std::string problem = puzzle.Parse(record.givens); !problem.empty()) {
            reject(problem);
            continue;
        }
        const PuzzleVerdict verdict = AssessPuzzle(record.givens);
        if (!verdict.problem.empty()) {
            reject(verdict.problem);
            continue;
        }
        std::copy(std::begin(verdict.solution), std::end(verdict.solution), record.solution);
        const TechniqueCode hardest = verdict.hardest;
        LevelFile& file = files[TechniqueLevel(hardest)];
        if (!seen.emplace(reinterpret_cast<const char*>(record.givens), 81).second) {
            ++file.duplicates;
            continue;
        }
        record.givenCount = static_cast<uint8_t>(CountGivens(record.givens));
        record.hardestTechnique = static_cast<uint8_t>(hardest);
        file.records.push_back(record);
        ++file.added;
    }
    if (!reader.ReadError().empty()) {
        err << "vakidogenerator: " << reader.ReadError() << "; nothing was imported\n";
        return 1;
    }

    BeginWritingFiles();
    std::vector<FileToWrite> changed;
    std::vector<int> changedLevels;
    for (int level = 1; level <= 4; ++level) {
        if (files[level].added == 0) continue;
        changed.push_back({files[level].path, EncodePuzzleFile(level, files[level].records)});
        changedLevels.push_back(level);
    }
    const ReplaceOutcome written = ReplaceFiles(changed);
    for (const std::string& problem : written.problems)
        if (!problem.empty()) err << "vakidogenerator: " << problem << "\n";
    for (int level = 1; level <= 4; ++level) {
        const LevelFile& file = files[level];
        out << LevelInfoOf(level).name << " (" << LevelInfoOf(level).fileName << "): ";
        std::string problem;
        for (size_t i = 0; i < changedLevels.size(); ++i)
            if (changedLevels[i] == level) problem = written.problems[i];
        if (!problem.empty()) {
            out << "FAILED: " << problem << "; its " << file.added << " new puzzle(s) were not added\n";
        } else if (file.added > 0 && !written.Succeeded() && written.changedNothing) {
            out << "not written, since another level failed; its " << file.added << " new puzzle(s) were not added\n";
        } else {
            out << file.added << " added, " << file.duplicates << " skipped as duplicates, " << file.records.size()
                << " in the file\n";
        }
    }
    out << rejected << " rejected\n";
    FilesWritten();
    return rejected > 0 || !written.Succeeded() ? 1 : 0;
}
