#include "puzzles/puzzle_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/random.h"
#include "puzzles/levels.h"

PuzzleFile OpenPuzzleFile(const std::string& path, FileProblem& why)
{
    why = {};
    const PuzzleFile file = OpenFileExclusive(path, &why);
    if (file == noPuzzleFile) return noPuzzleFile;
    if (!ValidatePuzzleHeader(file, 0)) {
        CloseFile(file);
        return noPuzzleFile;
    }
    return file;
}

PuzzleFile OpenPuzzleFile(const std::string& path)
{
    FileProblem ignored;
    return OpenPuzzleFile(path, ignored);
}

void ClosePuzzleFile(PuzzleFile file) { CloseFile(file); }

int ReadPuzzleFileHeader(PuzzleFile file, PuzzleFileHeader& header)
{
    unsigned char bytes[puzzleHeaderSize] = {};
    const int held = SeekFile(file, 0) ? static_cast<int>(ReadBlock(file, bytes, puzzleHeaderSize)) : 0;
    auto littleEndian = [&](int offset, int width) {
        uint32_t value = 0;
        for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[offset + i];
        return value;
    };
    header.magic = littleEndian(headerMagicOffset, 4);
    header.version = bytes[headerVersionOffset];
    header.level = bytes[headerLevelOffset];
    header.recordSize = static_cast<int16_t>(littleEndian(headerRecordSizeOffset, 2));
    header.recordCount = static_cast<int32_t>(littleEndian(headerCountOffset, 4));
    std::memcpy(header.reserved, bytes + 12, 4);
    return held;
}

std::string PuzzleHeaderProblem(const PuzzleFileHeader& header, int expectedLevel)
{
    if (header.magic != puzzleFileMagic) return "not a puzzle file (it does not start with VKDO)";
    if (header.version != puzzleFileVersion) return "version " + std::to_string(header.version) + ", not 1";
    if (header.level < 1 || header.level > 4) return "level " + std::to_string(header.level) + ", not 1 to 4";
    if (expectedLevel != 0 && header.level != expectedLevel)
        return "the header names level " + std::to_string(header.level) + ", not " + std::to_string(expectedLevel);
    if (header.recordSize != puzzleRecordSize)
        return "recordSize " + std::to_string(header.recordSize) + ", not " + std::to_string(puzzleRecordSize);
    return {};
}

bool ValidatePuzzleHeader(PuzzleFile file, int expectedLevel)
{
    PuzzleFileHeader header;
    ReadPuzzleFileHeader(file, header);
    return PuzzleHeaderProblem(header, expectedLevel).empty();
}

int64_t PuzzleCount(PuzzleFile file)
{
    if (!SeekFile(file, headerCountOffset)) return 0;
    return static_cast<int32_t>(ReadLittleEndian(file, 4));
}

int64_t WholePuzzleCount(PuzzleFile file)
{
    const int64_t size = OpenFileSize(file);
    const int64_t held = size < puzzleHeaderSize ? 0 : (size - puzzleHeaderSize) / puzzleRecordSize;
    return std::clamp<int64_t>(held, 0, std::max<int64_t>(PuzzleCount(file), 0));
}

bool ReadPuzzle(PuzzleFile file, int64_t index, PuzzleRecord& record)
{
    if (index < 0 || index >= PuzzleCount(file)) return false;
    // index < 2^31, so the offset cannot overflow 64 bits.
    if (!SeekFile(file, puzzleHeaderSize + index * puzzleRecordSize)) return false;
    return ReadBlock(file, &record, puzzleRecordSize) == puzzleRecordSize;
}

std::string CellName(int cell)
{
    return {'r', static_cast<char>('1' + cell / 9), 'c', static_cast<char>('1' + cell % 9)};
}

std::string RecordDigitsProblem(const PuzzleRecord& record)
{
    for (int cell = 0; cell < 81; ++cell)
        if (record.givens[cell] > 9)
            return "given " + std::to_string(record.givens[cell]) + " at " + CellName(cell) + " is not a digit";
    for (int cell = 0; cell < 81; ++cell)
        if (record.solution[cell] < 1 || record.solution[cell] > 9)
            return "solution " + std::to_string(record.solution[cell]) + " at " + CellName(cell) + " is not a digit 1 to 9";
    return {};
}

int CountGivens(const uint8_t givens[81])
{
    int count = 0;
    for (int cell = 0; cell < 81; ++cell) count += givens[cell] != 0;
    return count;
}

bool IsPlayableRecord(const PuzzleRecord& record) { return RecordDigitsProblem(record).empty(); }

int64_t ReadRandomPuzzle(PuzzleFile file, PuzzleRecord& record)
{
    const int64_t count = PuzzleCount(file);
    if (count <= 0) return -1;
    const int64_t index = RandomInteger(count - 1);
    // A record cut short would leave the caller's record half overwritten: it is read into
    // a scratch record and handed over only when it is whole.
    PuzzleRecord scratch;
    if (!ReadPuzzle(file, index, scratch)) return -1;
    record = scratch;
    return index;
}

int64_t ReadRandomPlayablePuzzle(PuzzleFile file, PuzzleRecord& record)
{
    std::vector<int64_t> playable;
    const int64_t whole = WholePuzzleCount(file);
    PuzzleRecord scratch;
    for (int64_t i = 0; i < whole; ++i)
        if (ReadPuzzle(file, i, scratch) && IsPlayableRecord(scratch)) playable.push_back(i);
    if (playable.empty()) return -1;
    const int64_t index = playable[static_cast<size_t>(RandomInteger(static_cast<int64_t>(playable.size()) - 1))];
    if (!ReadPuzzle(file, index, scratch)) return -1;
    record = scratch;
    return index;
}

JudgedPuzzleFile JudgePuzzleFile(const std::string& path)
{
    JudgedPuzzleFile judged;
    FileProblem why;
    judged.file = OpenFileExclusive(path, &why);
    if (judged.file == noPuzzleFile) {
        judged.problem = FileProblemText(why);
        return judged;
    }
    const int held = ReadPuzzleFileHeader(judged.file, judged.header);
    judged.problem = PuzzleHeaderProblem(judged.header, 0);
    if (!judged.problem.empty()) {
        ClosePuzzleFile(judged.file);
        judged.file = noPuzzleFile;
        return judged;
    }
    judged.count = judged.header.recordCount;
    judged.whole = WholePuzzleCount(judged.file);
    if (held < puzzleHeaderSize)
        judged.countProblem = "the file ends inside its header, after " + std::to_string(held) + " of 16 bytes";
    else if (judged.count <= 0)
        judged.countProblem = "the file holds no puzzle (recordCount " + std::to_string(judged.count) + ")";
    else if (judged.whole < judged.count)
        judged.countProblem = "recordCount " + std::to_string(judged.count) + " but the file ends after " +
                              std::to_string(judged.whole) + " whole record(s)";
    const size_t slash = path.rfind('/');
    const int named = LevelOfFileName(slash == std::string::npos ? path : path.substr(slash + 1));
    if (named != 0 && named != judged.header.level)
        judged.levelProblem = "the header says level " + std::to_string(judged.header.level) + " (" +
                              LevelInfoOf(judged.header.level).name + "), but " + LevelInfoOf(named).fileName +
                              " is the file of level " + std::to_string(named) + " (" + LevelInfoOf(named).name + ")";
    return judged;
}
