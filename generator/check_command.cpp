// `vakidogenerator check` and `dump`: read files with the game's own reader.
#include <algorithm>
#include <ostream>
#include <unordered_map>

#include "generator/commands.h"
#include "generator/puzzle_input.h"
#include "generator/record_check.h"
#include "grading/technique_codes.h"

namespace {

struct OpenedFile {
    PuzzleFile file = noPuzzleFile;
    int level = 0;
    int64_t count = 0;   // recordCount, as the header says
    int64_t whole = 0;   // the records the file really holds whole, at most count
    std::string problem;
};

// Opening runs in order: a readable-file test, an exclusive open, a header test with level 0, and
// then levels 1 to 4 in turn, keeping the first that validates. The level stays 0 if none of 1 to
// 4 validates. Each failure before the level probe closes any open handle, leaves `file` as
// noPuzzleFile and sets `problem`, which is how callers tell a failed open.
OpenedFile Open(const std::string& path)
{
    OpenedFile opened;
    if (const std::string reason = ReadableFileProblem(path); !reason.empty()) {
        opened.problem = reason;
        return opened;
    }
    opened.file = OpenFileExclusive(path);
    if (opened.file == noPuzzleFile) {
        opened.problem = "in use by another program";
        return opened;
    }
    if (!ValidatePuzzleHeader(opened.file, 0)) {
        ClosePuzzleFile(opened.file);
        opened.file = noPuzzleFile;
        opened.problem = "not a puzzle file (bad header)";
        return opened;
    }
    for (int level = 1; level <= 4 && opened.level == 0; ++level)
        if (ValidatePuzzleHeader(opened.file, level)) opened.level = level;
    opened.count = PuzzleCount(opened.file);
    // A damaged count may claim two billion records: only those the bytes hold are read.
    const int64_t held = (FileSizeAt(path) - puzzleHeaderSize) / puzzleRecordSize;
    // For example, a file holding the header, 3 records of 164 bytes and 100 more bytes gives held
    // 3. A file shorter than its header gives a negative held, clamped to 0, and a negative count
    // also caps `whole` at 0.
    opened.whole = std::clamp<int64_t>(held, 0, std::max<int64_t>(opened.count, 0));
    return opened;
}

// A record as a person counts it, and as the game's title shows it: the first is #1.
std::string Number(int64_t index) { return std::to_string(index + 1).insert(0, 1, '#'); }

std::string Digits(const uint8_t* cells)
{
    std::string text(81, '0');
    for (int i = 0; i < 81; ++i) text[i] = static_cast<char>('0' + cells[i]);
    return text;
}

}  // namespace

// Every file gets one OK or FAILED line on `out`, or one FAILED line on `err` if it cannot be
// opened. Any failed file makes the status 1. Records are only checked up to `whole`, so a count
// the bytes cannot back costs no reads.
int RunCheck(const std::vector<std::string>& files, std::ostream& out, std::ostream& err)
{
    int status = 0;
    for (const std::string& path : files) {
        OpenedFile opened = Open(path);
        if (opened.file == noPuzzleFile) {
            err << path << ": FAILED: " << opened.problem << "\n";
            status = 1;
            continue;
        }
        int64_t bad = 0;
        std::string firstProblem;
        // With a count of 0 or less, `whole` is 0 and the loop below does nothing, so this is the
        // only problem reported.
        if (opened.count <= 0) firstProblem = "the file holds no puzzle (recordCount " + std::to_string(opened.count) + ")";
        // Where each puzzle was first seen: a file never holds the same puzzle twice.
        std::unordered_map<std::string, int64_t> firstSeen;
        for (int64_t i = 0; i < opened.whole; ++i) {
            PuzzleRecord record;
            std::string problem;
            if (!ReadPuzzle(opened.file, i, record)) {
                problem = "cannot be read";
            } else if (problem = CheckRecord(record, opened.level); problem.empty()) {
                // Only records that pass CheckRecord are looked up, keyed by their 81 given bytes.
                // A later copy names the index where the puzzle first appeared.
                const auto [first, isNew] = firstSeen.emplace(std::string(reinterpret_cast<const char*>(record.givens), 81), i);
                if (!isNew) problem = "the same puzzle as " + Number(first->second);
            }
            if (problem.empty()) continue;
            // Every bad record is counted, but only the first 10 are written to `err`, so a badly
            // damaged file cannot flood the output.
            if (bad++ < 10) err << path << ": " << Number(i) << ": " << problem << "\n";
            if (firstProblem.empty()) firstProblem = Number(i) + ": " + problem;
        }
        // A short file is reported after its whole records. It counts as the first problem only if
        // no record failed.
        if (opened.whole < opened.count) {
            const std::string problem = "recordCount " + std::to_string(opened.count) + " but the file ends after " +
                                        std::to_string(opened.whole) + " whole record(s)";
            err << path << ": " << problem << "\n";
            if (firstProblem.empty()) firstProblem = problem;
        }
        ClosePuzzleFile(opened.file);
        if (firstProblem.empty()) {
            out << path << ": OK: level " << opened.level << ", " << opened.count << " puzzles\n";
        } else {
            out << path << ": FAILED: " << (bad > 0 ? std::to_string(bad) + " bad record(s), first " : "") << firstProblem << "\n";
            status = 1;
        }
    }
    return status;
}

// Prints the header line first, then one line per record: number, givens, solution, given count,
// technique code and technique name. Nothing is checked beyond whether each record can be read.
int RunDump(const std::string& path, std::ostream& out, std::ostream& err)
{
    OpenedFile opened = Open(path);
    if (opened.file == noPuzzleFile) {
        err << path << ": " << opened.problem << "\n";
        return 1;
    }
    out << "magic VKDO version 1 level " << opened.level << " recordSize 164 recordCount " << opened.count << "\n";
    int status = 0;
    // The loop runs to the header's count, not to `whole`, so a short file prints its whole
    // records and then reports the first missing one before stopping with status 1.
    for (int64_t i = 0; i < opened.count; ++i) {
        PuzzleRecord record;
        if (i >= opened.whole || !ReadPuzzle(opened.file, i, record)) {
            err << path << ": " << Number(i) << " is missing or cut short\n";
            status = 1;
            break;
        }
        out << Number(i) << ' ' << Digits(record.givens) << ' ' << Digits(record.solution) << ' ' << int(record.givenCount)
            << ' ' << int(record.hardestTechnique) << ' ' << TechniqueName(record.hardestTechnique) << "\n";
    }
    ClosePuzzleFile(opened.file);
    return status;
}
