/*
 * Builds every message the commands write to standard error. Say, Warn and SayUsage write a whole
 * line that begins with programName. The other functions only assemble strings for a caller to
 * hand to them. The texts about level files read a LevelFileContents and give an empty string when
 * there is nothing to report, so a caller can test empty() before speaking.
 */
#include "generator/messages.h"

#include <cctype>
#include <cstring>
#include <ostream>

#include "puzzles/levels.h"

// The flush sends the line out at once, before any long work the caller starts next.
void Say(std::ostream& err, std::string_view text) { err << programName << ": " << text << "\n" << std::flush; }

void Warn(std::ostream& err, std::string_view text) { err << programName << ": warning: " << text << "\n" << std::flush; }

int SayUsage(std::ostream& err, std::string_view command, std::string_view text)
{
    err << programName << ": " << command << ": " << text << "\nRun '" << programName << " " << command
        << " --help' for usage.\n";
    // Returning the status lets a command end with `return SayUsage(...)`.
    return 2;
}

std::string AndNothingChanged(std::string_view problem) { return std::string(problem) + "; " + std::string(nothingChanged); }

std::string Counted(int64_t count, std::string_view noun)
{
    // Only a count of exactly 1 stays singular: Counted(0, "puzzle") gives "0 puzzles".
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string RecordNumber(int64_t index)
{
    // The number is one more than the index, with '#' put in front, so index 0 becomes "#1".
    std::string number = std::to_string(index + 1);
    return number.insert(0, 1, '#');
}

std::string CellName(int cell)
{
    // The row is cell / 9 and the column cell % 9, each shifted to 1..9: cell 33 gives "r4c7".
    // Both characters are digits only for cells 0..80.
    return {'r', static_cast<char>('1' + cell / 9), 'c', static_cast<char>('1' + cell % 9)};
}

std::string NameInSentence(std::string_view name)
{
    std::string text(name);
    // Only a name with a space has its first letter lowered: "Naked single" becomes "naked
    // single", while "X-Wing" stays as it is. Later letters are never changed. An empty name has
    // no space, so text[0] is never touched then.
    if (text.find(' ') != std::string::npos) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string CannotRead(std::string_view name, std::string_view reason)
{
    // A name of "-" reads as "standard input"; any other name is quoted as given.
    return "cannot read " + (name == "-" ? std::string("standard input") : std::string(name)) + ": " + std::string(reason);
}

std::string SeedText(uint64_t seed) { return "seed " + std::to_string(seed); }

std::string RemovedOldPage(std::string_view path)
{
    return "removed " + std::string(path) + ", a page of an earlier sheet that this one no longer has";
}

std::string WaitingForWriter(std::string_view directory)
{
    return "another " + std::string(programName) + " is writing to " + std::string(directory) +
           "; waiting for it to finish...";
}

std::string WaitingForGame(std::string_view path)
{
    return std::string(path) + " is in use by another program; waiting for it a moment...";
}

// Each ends with its own newline, unlike the texts given to Say, which adds one itself.
const char interruptedBeforeWriting[] = "vakidogenerator: interrupted; no file was changed\n";
const char interruptedAfterWriting[] = "vakidogenerator: interrupted; the files were written first\n";

// std::strerror gives the system's wording of the errno value.
std::string CannotWriteStandardOutput(int error) { return std::string("cannot write standard output: ") + std::strerror(error); }

std::string NotPuzzleFileText(const LevelFileContents& file)
{
    // A problem found with the path itself (file.why) is reported before any look at the header.
    if (file.why) return FileProblemText(file.why);
    const PuzzleFileHeader& header = file.header;
    switch (file.headerFault) {
    case HeaderFault::None: return {};
    case HeaderFault::Magic:
        // A headerBytes of 0 means nothing was read at all, so the file is called empty rather
        // than said to have the wrong start.
        return file.headerBytes == 0 ? "the file is empty" : "not a puzzle file (it does not start with VKDO)";
    case HeaderFault::Version: return "version " + std::to_string(header.version) + ", not 1";
    case HeaderFault::Level:
    // Both level faults share one wording.
    case HeaderFault::OtherLevel: return "level " + std::to_string(header.level) + ", not 1 to 4";
    case HeaderFault::RecordSize:
        return "recordSize " + std::to_string(header.recordSize) + ", not " + std::to_string(puzzleRecordSize);
    }
    // Reached only for a value outside the listed cases, so every path still returns.
    return {};
}

std::string CountFaultText(const LevelFileContents& file)
{
    // A file that is no puzzle file is left to NotPuzzleFileText; this function speaks only of
    // puzzle files.
    if (!file.IsPuzzleFile()) return {};
    const int64_t whole = static_cast<int64_t>(file.records.size());
    // A header cut short is reported before any count it could not hold. For example, 10 bytes
    // gives "...after 10 of 16 bytes".
    if (file.headerBytes < puzzleHeaderSize)
        return "the file ends inside its header, after " + std::to_string(file.headerBytes) + " of 16 bytes";
    if (file.count <= 0) return "the file holds no puzzle (recordCount " + std::to_string(file.count) + ")";
    // For example, recordCount 5 with 3 whole records gives "recordCount 5 but the file ends after
    // 3 whole records". Having more records than counted is no fault here.
    if (whole < file.count)
        return "recordCount " + std::to_string(file.count) + " but the file ends after " + Counted(whole, "whole record");
    return {};
}

std::string LevelFaultText(const LevelFileContents& file)
{
    const int level = file.header.level, named = file.namedLevel;
    // Nothing is reported when namedLevel is 0 or when the file's name and its header agree.
    if (!file.IsPuzzleFile() || named == 0 || named == level) return {};
    return "the header says level " + std::to_string(level) + " (" + LevelInfoOf(level).name + "), but " +
           LevelInfoOf(named).fileName + " is the file of level " + std::to_string(named) + " (" + LevelInfoOf(named).name +
           ")";
}

std::string RecordDigitsText(const RecordDigitsFault& fault)
{
    switch (fault.kind) {
    case RecordDigitsFault::Kind::None: return {};
    case RecordDigitsFault::Kind::Given:
        return "given " + std::to_string(fault.value) + " at " + CellName(fault.cell) + " is not a digit";
    case RecordDigitsFault::Kind::Solution:
        return "solution " + std::to_string(fault.value) + " at " + CellName(fault.cell) + " is not a digit 1 to 9";
    }
    return {};
}
