/*
 * Reads and writes level files: a header (magic, version, level, record size, record count, four
 * reserved bytes, all little-endian) followed by fixed-size puzzle records laid end to end.
 * Opening a file checks its header before handing the file out. Record i is read at the header
 * size plus i times the record size. Random picks and whole-file reads are built on these
 * single-record reads.
 */
#include "puzzles/puzzle_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/random.h"
#include "puzzles/levels.h"

PuzzleFile OpenPuzzleFile(const std::string& path, FileProblem& why)
{
    // why is cleared first; if the header fails the check for every level, the file is closed and
    // why keeps whatever the open left in it.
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
    // Bytes past the end of a short file stay zero, so the fields below decode from zeros; held
    // reports how many bytes really arrived.
    const int held = SeekFile(file, 0) ? static_cast<int>(ReadBlock(file, bytes, puzzleHeaderSize)) : 0;
    auto littleEndian = [&](int offset, int width) {
        uint32_t value = 0;
        // The highest byte goes in first, so bytes 0x34 0x12 at the offset, with width 2, give
        // 0x1234.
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

HeaderFault HeaderFaultOf(const PuzzleFileHeader& header, int expectedLevel)
{
    // The checks run in this order and report the first that fails; expectedLevel 0 accepts any
    // level from 1 to 4.
    if (header.magic != puzzleFileMagic) return HeaderFault::Magic;
    if (header.version != puzzleFileVersion) return HeaderFault::Version;
    if (header.level < 1 || header.level > 4) return HeaderFault::Level;
    if (expectedLevel != 0 && header.level != expectedLevel) return HeaderFault::OtherLevel;
    if (header.recordSize != puzzleRecordSize) return HeaderFault::RecordSize;
    return HeaderFault::None;
}

bool ValidatePuzzleHeader(PuzzleFile file, int expectedLevel)
{
    PuzzleFileHeader header;
    ReadPuzzleFileHeader(file, header);
    return HeaderFaultOf(header, expectedLevel) == HeaderFault::None;
}

int64_t PuzzleCount(PuzzleFile file)
{
    if (!SeekFile(file, headerCountOffset)) return 0;
    // The count is the header's signed 32-bit field, so a stored value with its top bit set comes
    // back negative.
    return static_cast<int32_t>(ReadLittleEndian(file, 4));
}

int64_t WholePuzzleCount(PuzzleFile file)
{
    const int64_t size = OpenFileSize(file);
    // A file holding the header plus 2.5 records has 2 whole ones; that number is then capped by
    // the header's count, and a negative count gives 0.
    const int64_t held = size < puzzleHeaderSize ? 0 : (size - puzzleHeaderSize) / puzzleRecordSize;
    return std::clamp<int64_t>(held, 0, std::max<int64_t>(PuzzleCount(file), 0));
}

bool ReadPuzzle(PuzzleFile file, int64_t index, PuzzleRecord& record)
{
    // The bound is the header's count, not the file size: an index past the file's end fails at
    // the read instead.
    if (index < 0 || index >= PuzzleCount(file)) return false;
    // index < 2^31, so the offset cannot overflow 64 bits.
    if (!SeekFile(file, puzzleHeaderSize + index * puzzleRecordSize)) return false;
    return ReadBlock(file, &record, puzzleRecordSize) == puzzleRecordSize;
}

RecordDigitsFault RecordDigitsFaultOf(const PuzzleRecord& record)
{
    using Kind = RecordDigitsFault::Kind;
    // Givens may be 0 (empty) to 9, but solution cells only 1 to 9; the first bad cell is
    // reported, givens before solution.
    for (int cell = 0; cell < 81; ++cell)
        if (record.givens[cell] > 9) return {Kind::Given, cell, record.givens[cell]};
    for (int cell = 0; cell < 81; ++cell)
        if (record.solution[cell] < 1 || record.solution[cell] > 9) return {Kind::Solution, cell, record.solution[cell]};
    return {};
}

int CountGivens(const uint8_t givens[81])
{
    int count = 0;
    for (int cell = 0; cell < 81; ++cell) count += givens[cell] != 0;
    return count;
}

bool IsPlayableRecord(const PuzzleRecord& record) { return RecordDigitsFaultOf(record).kind == RecordDigitsFault::Kind::None; }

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
    // Every whole record is read and checked, so the cost grows with the file; only the indexes of
    // playable records become candidates.
    for (int64_t i = 0; i < whole; ++i)
        if (ReadPuzzle(file, i, scratch) && IsPlayableRecord(scratch)) playable.push_back(i);
    if (playable.empty()) return -1;
    const int64_t index = playable[static_cast<size_t>(RandomInteger(static_cast<int64_t>(playable.size()) - 1))];
    // The chosen record is read again because scratch holds the last record scanned.
    if (!ReadPuzzle(file, index, scratch)) return -1;
    record = scratch;
    return index;
}

static void AppendLittleEndian(std::string& out, uint32_t value, int width)
{
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EncodePuzzleFile(int level, const std::vector<PuzzleRecord>& records)
{
    std::string bytes;
    bytes.reserve(puzzleHeaderSize + records.size() * puzzleRecordSize);
    AppendLittleEndian(bytes, puzzleFileMagic, 4);
    AppendLittleEndian(bytes, puzzleFileVersion, 1);
    AppendLittleEndian(bytes, static_cast<uint32_t>(level), 1);
    AppendLittleEndian(bytes, puzzleRecordSize, 2);
    AppendLittleEndian(bytes, static_cast<uint32_t>(records.size()), 4);
    AppendLittleEndian(bytes, 0, 4);
    for (const PuzzleRecord& record : records)
        bytes.append(reinterpret_cast<const char*>(&record), puzzleRecordSize);
    return bytes;
}

LevelFileContents ReadLevelFile(const std::string& path, const std::function<void()>& onHeld)
{
    LevelFileContents contents;
    const size_t slash = path.rfind('/');
    // Only the part after the last '/' is matched: "levels/moeilijk.vdb" gives 3.
    contents.namedLevel = LevelOfFileName(slash == std::string::npos ? path : path.substr(slash + 1));
    const PuzzleFile file = OpenFileShared(path, &contents.why, onHeld);
    if (file == noPuzzleFile) return contents;
    contents.headerBytes = ReadPuzzleFileHeader(file, contents.header);
    // Level 0 accepts whatever level the header holds; comparing it with namedLevel is left to the
    // caller.
    contents.headerFault = HeaderFaultOf(contents.header, 0);
    if (contents.headerFault == HeaderFault::None) {
        // count keeps the header's claim while records keeps what was read, so a file cut short
        // shows fewer records than count.
        contents.count = contents.header.recordCount;
        const int64_t whole = WholePuzzleCount(file);
        contents.records.resize(static_cast<size_t>(whole));
        // The records lie one after another: one read takes them all.
        const int64_t bytes = whole * puzzleRecordSize;
        const int64_t read = SeekFile(file, puzzleHeaderSize) ? ReadBlock(file, contents.records.data(), bytes) : 0;
        // A trailing partial record is dropped because the division rounds down, and a failed seek
        // leaves no records.
        contents.records.resize(static_cast<size_t>(read / puzzleRecordSize));
    }
    ClosePuzzleFile(file);
    return contents;
}
