// `vakidogenerator check` and `dump`: files opened and judged as the game's reader judges
// them (puzzles/puzzle_file.h), records as `generate` and `import` judge puzzles.
#include <ostream>
#include <unordered_map>

#include "generator/commands.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/ladder.h"
#include "grading/technique_codes.h"

namespace {

// A record as a person counts it, and as the game's title shows it: the first is #1.
std::string Number(int64_t index) { return std::to_string(index + 1).insert(0, 1, '#'); }

}  // namespace

std::string PuzzlesText(int64_t count) { return std::to_string(count) + (count == 1 ? " puzzle" : " puzzles"); }

int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (const std::string& path : files) {
        JudgedPuzzleFile opened = JudgePuzzleFile(path);
        if (opened.file == noPuzzleFile) {
            err << path << ": FAILED: " << opened.problem << "\n";
            status = 1;
            continue;
        }
        const int level = opened.header.level;
        int64_t bad = 0;
        std::string firstProblem = opened.levelProblem;
        // Where each puzzle was first seen: a file never holds the same puzzle twice.
        std::unordered_map<std::string, int64_t> firstSeen;
        for (int64_t i = 0; i < opened.whole; ++i) {
            PuzzleRecord record;
            std::string problem;
            if (!ReadPuzzle(opened.file, i, record)) {
                problem = "cannot be read";
            } else if (problem = CheckRecord(record, level); problem.empty()) {
                const auto [first, isNew] = firstSeen.emplace(std::string(reinterpret_cast<const char*>(record.givens), 81), i);
                if (!isNew) problem = "the same puzzle as " + Number(first->second);
            }
            if (problem.empty()) continue;
            if (bad++ < 10) err << path << ": " << Number(i) << ": " << problem << "\n";
            if (firstProblem.empty()) firstProblem = Number(i) + ": " + problem;
        }
        for (const std::string* problem : {&opened.levelProblem, &opened.countProblem}) {
            if (problem->empty()) continue;
            err << path << ": " << *problem << "\n";
            if (firstProblem.empty()) firstProblem = *problem;
        }
        ClosePuzzleFile(opened.file);
        if (firstProblem.empty()) {
            out << path << ": OK: level " << level << ", " << PuzzlesText(opened.count) << "\n";
        } else {
            out << path << ": FAILED: " << (bad > 0 ? std::to_string(bad) + " bad record(s), first " : "") << firstProblem << "\n";
            status = 1;
        }
    }
    return status;
}

int RunDump(const std::string& path, std::ostream& out, std::ostream& err)
{
    JudgedPuzzleFile opened = JudgePuzzleFile(path);
    if (opened.file == noPuzzleFile) {
        err << path << ": " << opened.problem << "\n";
        return 1;
    }
    // The header as a comment line, so that rate, solve and import read dump's output as it is.
    out << "# magic VKDO version 1 level " << int(opened.header.level) << " recordSize 164 recordCount " << opened.count << "\n";
    int status = 0;
    for (int64_t i = 0; i < opened.whole; ++i) {
        PuzzleRecord record;
        if (!ReadPuzzle(opened.file, i, record)) break;
        if (const std::string problem = RecordDigitsProblem(record); !problem.empty()) {
            err << path << ": " << Number(i) << ": " << problem << " (shown as ?)\n";
            status = 1;
        }
        // The path score, as the ladder rates the givens now; "-" when it cannot finish them.
        const PuzzleRating rating = RatePuzzle(record.givens);
        out << Number(i) << ' ' << GridText(record.givens) << ' ' << GridText(record.solution) << ' '
            << int(record.givenCount) << ' ' << int(record.hardestTechnique) << ' '
            << (rating.hardest == 0 ? std::string("-") : std::to_string(rating.score)) << ' '
            << TechniqueName(record.hardestTechnique) << "\n";
    }
    if (!opened.countProblem.empty()) {
        err << path << ": " << opened.countProblem << "\n";
        status = 1;
    }
    ClosePuzzleFile(opened.file);
    return status;
}
