// `vakidogenerator check`: level files judged as the game's reader judges them, and each
// record as `generate` and `import` judge puzzles.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <unordered_map>

#include "generator/commands/commands.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"

namespace {

// The problems of one file, in order, and how many of its records are bad.
struct FileFindings {
    // Each entry is a whole line ready for standard error, prefixed with the file's path. Record
    // lines stop after the tenth bad record, while file-level faults are always appended.
    std::vector<std::string> said;  // to standard error, each naming the file
    int64_t badRecords = 0;
    std::string first;              // the first problem, for the verdict line
};

FileFindings CheckLevelFile(const std::string& path, const LevelFileContents& file)
{
    FileFindings findings;
    // Seeded with the header's fault, so the verdict names a bad header ahead of any record
    // problem. The same fault is still listed after the record lines below.
    findings.first = LevelFaultText(file);
    // Where each puzzle was first seen: a file never holds the same puzzle twice.
    std::unordered_map<std::string, int64_t> firstSeen;
    for (size_t i = 0; i < file.records.size(); ++i) {
        const PuzzleRecord& record = file.records[i];
        std::string problem = CheckRecord(record, file.header.level);
        if (problem.empty()) {
            // Only records that pass CheckRecord are keyed, by their 81 given bytes. emplace keeps
            // the earliest index, so every later copy is reported against that first record.
            const auto [first, isNew] =
                firstSeen.emplace(std::string(reinterpret_cast<const char*>(record.givens), 81), static_cast<int64_t>(i));
            if (!isNew) problem = "the same puzzle as " + RecordNumber(first->second);
        }
        if (problem.empty()) continue;
        const std::string where = RecordNumber(static_cast<int64_t>(i)) + ": " + problem;
        // The post-increment counts every bad record but lets only ten lines through: with 25 bad
        // records, err gets ten lines and the verdict counts 25.
        if (findings.badRecords++ < 10) findings.said.push_back(path + ": " + where);
        if (findings.first.empty()) findings.first = where;
    }
    // File-level faults follow the record lines, and become the verdict only when no earlier
    // problem was found.
    for (const std::string& problem : {LevelFaultText(file), CountFaultText(file)}) {
        if (problem.empty()) continue;
        findings.said.push_back(path + ": " + problem);
        if (findings.first.empty()) findings.first = problem;
    }
    return findings;
}

}  // namespace

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (const std::string& path : files) {
        const LevelFileContents file = ReadLevelFile(path, [&] { Say(err, WaitingForGame(path)); });
        // A file that is no puzzle file at all gets one FAILED line on err and no record checks;
        // the loop still goes on to the next file.
        if (const std::string problem = NotPuzzleFileText(file); !problem.empty()) {
            err << path << ": FAILED: " << problem << "\n";
            status = 1;
            continue;
        }
        const FileFindings findings = CheckLevelFile(path, file);
        for (const std::string& said : findings.said) err << said << "\n";
        // The one-line verdict for each file goes to out and the details above go to err. One
        // failed file makes the whole run return 1.
        if (findings.first.empty()) {
            out << path << ": OK: level " << int(file.header.level) << ", " << PuzzlesText(file.count) << "\n";
        } else {
            out << path << ": FAILED: "
                << (findings.badRecords > 0 ? Counted(findings.badRecords, "bad record") + ", first " : "") << findings.first
                << "\n";
            status = 1;
        }
    }
    return status;
}

CommandRun DeclareCheck(CLI::App& tool)
{
    // Held by shared_ptr because the parser fills it after DeclareCheck returns, and the run
    // closure reads it later.
    auto files = std::make_shared<std::vector<std::string>>();
    CLI::App* command = tool.add_subcommand(
        "check", "Verify puzzle files: header, every counted record present, and for each record a valid complete "
                 "solution, givens that agree with it, the given count, a unique solution, a rating and level that "
                 "match a fresh rating, and a puzzle no earlier record holds. Records are numbered #1 onwards, as the "
                 "game's title numbers them; cells r1c1 to r9c9.");
    command->add_option("files", *files, "Puzzle files")->required();
    return [files](CommandStreams& streams) { return RunCheck(*files, streams.out, streams.err); };
}
