// `vakidogenerator import`: a player's own puzzles into the files of their levels.
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <ostream>
#include <set>

#include "generator/commands/commands.h"
#include "generator/file_transaction.h"
#include "generator/interrupts.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/technique_codes.h"
#include "puzzles/levels.h"

namespace {

struct LevelFile {
    std::string path;
    std::vector<PuzzleRecord> records;  // the file's own, then the imported ones
    int added = 0, duplicates = 0;
};

// Reads the level's file in the directory, when there is one, as every command that uses a
// level file's puzzles reads it: a file the game would not play in full, or that bears
// another level's header, is refused, since writing it anew would lose what it holds.
// Gives what is wrong with it.
std::string ReadImportedInto(LevelFile& file, std::ostream& err)
{
    if (::access(file.path.c_str(), F_OK) != 0 && errno == ENOENT) return {};  // a missing file is created
    LevelFileContents contents = ReadLevelFile(file.path, [&] { Say(err, WaitingForGame(file.path)); });
    if (std::string problem = LevelFileRefusal(contents); !problem.empty()) return problem;
    file.records = std::move(contents.records);
    return {};
}

// The summary line of one level: what was added, or why nothing was.
std::string SummaryOf(int level, const LevelFile& file, const std::string& problem, bool anotherFailed)
{
    std::string line = std::string(LevelInfoOf(level).name) + " (" + LevelInfoOf(level).fileName + "): ";
    const std::string notAdded = "its " + Counted(file.added, "new puzzle") + (file.added == 1 ? " was" : " were") + " not added";
    if (!problem.empty()) return line + "FAILED: " + problem + "; " + notAdded;
    if (file.added > 0 && anotherFailed) return line + "not written, since another level failed; " + notAdded;
    return line + std::to_string(file.added) + " added, " + std::to_string(file.duplicates) + " skipped as duplicates, " +
           std::to_string(file.records.size()) + " in the file";
}

}  // namespace

int RunImport(const ImportOptions& options, std::istream& standardInput, std::ostream& out, std::ostream& err)
{
    if (const std::string problem = OutputFolderProblem(options.outDirectory); !problem.empty()) {
        Say(err, problem);
        return 1;
    }
    // Every file named must be there to read before anything is imported.
    PuzzleReader reader(options.files, standardInput, longestLine, &err);
    if (reader.ReadsTerminal()) Say(err, readingTerminal);
    if (!reader.Problems().empty()) {
        for (const std::string& problem : reader.Problems()) Say(err, problem);
        Say(err, nothingChanged);
        return 1;
    }

    StopAtOnceOnInterrupt();

    // From here until the files are replaced, no other writer touches them: what is read
    // now is what the new files extend.
    std::vector<std::string> levelPaths;
    for (int level = 1; level <= 4; ++level) levelPaths.push_back(options.outDirectory + "/" + LevelInfoOf(level).fileName);
    FileTransaction transaction(options.outDirectory, levelPaths, err);
    if (!transaction.Problem().empty()) {
        Say(err, AndNothingChanged(transaction.Problem()));
        return 1;
    }
    LevelFile files[5];
    std::set<std::string> seen;
    for (int level = 1; level <= 4; ++level) {
        files[level].path = levelPaths[level - 1];
        if (const std::string problem = ReadImportedInto(files[level], err); !problem.empty()) {
            Say(err, AndNothingChanged(files[level].path + ": " + problem));
            return 1;
        }
        for (const PuzzleRecord& record : files[level].records)
            seen.emplace(reinterpret_cast<const char*>(record.givens), 81);
    }

    int rejected = 0;
    for (PuzzleText puzzle; reader.Next(puzzle);) {
        PuzzleRecord record{};
        std::string problem = puzzle.Parse(record.givens);
        PuzzleVerdict verdict;
        if (problem.empty()) problem = (verdict = AssessPuzzle(record.givens)).Problem();
        if (!problem.empty()) {
            err << puzzle.Place() << ": " << problem << "\n";
            ++rejected;
            continue;
        }
        std::copy(std::begin(verdict.solution), std::end(verdict.solution), record.solution);
        LevelFile& file = files[TechniqueLevel(verdict.hardest)];
        if (!seen.emplace(reinterpret_cast<const char*>(record.givens), 81).second) {
            ++file.duplicates;
            continue;
        }
        record.givenCount = static_cast<uint8_t>(CountGivens(record.givens));
        record.hardestTechnique = static_cast<uint8_t>(verdict.hardest);
        file.records.push_back(record);
        ++file.added;
    }
    if (!reader.ReadError().empty()) {
        Say(err, AndNothingChanged(reader.ReadError()));
        return 1;
    }

    BeginWritingFiles();
    std::vector<std::pair<std::string, std::string>> changed;
    std::vector<int> changedLevels;
    for (int level = 1; level <= 4; ++level) {
        if (files[level].added == 0) continue;
        changed.emplace_back(files[level].path, EncodePuzzleFile(level, files[level].records));
        changedLevels.push_back(level);
    }
    const ReplaceOutcome written = transaction.Replace(changed);
    for (const std::string& problem : written.problems)
        if (!problem.empty()) Say(err, problem);
    for (int level = 1; level <= 4; ++level) {
        std::string problem;
        for (size_t i = 0; i < changedLevels.size(); ++i)
            if (changedLevels[i] == level) problem = written.problems[i];
        out << SummaryOf(level, files[level], problem, !written.Succeeded() && written.changedNothing) << "\n";
    }
    out << rejected << " rejected\n";
    FilesWritten();
    return rejected > 0 || !written.Succeeded() ? 1 : 0;
}

CommandRun DeclareImport(CLI::App& tool)
{
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = tool.add_subcommand(
        "import", "Add your own puzzles to the game's files, read as rate reads them. Each is solved and rated and added "
                  "to the file of its level; rejects are listed as FILE:LINE: reason. Exit status 0 when nothing was "
                  "rejected, 1 when something was.");
    command->add_option("-o,--out", options->outDirectory, "Directory of the level files (must exist)")->capture_default_str();
    command->add_option("files", options->files, "Files to read (default: standard input; - names it)");
    return [options](CommandStreams& streams) { return RunImport(*options, streams.in, streams.out, streams.err); };
}
