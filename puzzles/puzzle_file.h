// The puzzle file format, its reader and its encoder: the one place that knows the file's
// layout. The game and every command of the tool read a file through what is declared here.
//
// A puzzle file is a 16-byte header followed by recordCount records of 164 bytes, packed
// without gaps; record i starts at byte 16 + 164 * i. Integers are little-endian.
//
//   header  0  magic        "VKDO"
//           4  version      u8, 1
//           5  level        u8, 1..4
//           6  recordSize   i16, 164
//           8  recordCount  i32 (0 or less: no puzzle)
//          12  reserved     4 bytes, never read
//   record  0  givens       81 bytes, row-major, 0 = empty, 1..9 = given digit
//          81  solution     81 bytes, the solved grid in the same order
//         162  givenCount   u8
//         163  hardestTechnique  u8, a TechniqueCode
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

struct PuzzleFileHeader {
    uint32_t magic;
    uint8_t version;
    uint8_t level;
    int16_t recordSize;
    int32_t recordCount;
    uint8_t reserved[4];
};

struct PuzzleRecord {
    uint8_t givens[81];
    uint8_t solution[81];
    uint8_t givenCount;
    uint8_t hardestTechnique;
};
static_assert(sizeof(PuzzleRecord) == 164, "a record is 164 packed bytes");

// How many of the 81 cells are given (not 0): what a record's givenCount holds.
int CountGivens(const uint8_t givens[81]);

constexpr uint32_t puzzleFileMagic = 'V' | ('K' << 8) | ('D' << 16) | (uint32_t{'O'} << 24);
constexpr uint8_t puzzleFileVersion = 1;
constexpr int puzzleHeaderSize = 16;
constexpr int puzzleRecordSize = 164;
// Where the header's fields lie.
constexpr int headerMagicOffset = 0;
constexpr int headerVersionOffset = 4;
constexpr int headerLevelOffset = 5;
constexpr int headerRecordSizeOffset = 6;
constexpr int headerCountOffset = 8;

// An open, read-only puzzle file; the caller closes it with ClosePuzzleFile.
using PuzzleFile = FileHandle;
constexpr PuzzleFile noPuzzleFile = noFile;

// Opens the file read-only and without sharing, then checks its header (any level 1..4).
// Gives noPuzzleFile when the file cannot be opened or its header is invalid.
PuzzleFile OpenPuzzleFile(const std::string& path);
// The same, saying why it gave none: `why` is the file's problem, or none when the file
// opened but its header was refused.
PuzzleFile OpenPuzzleFile(const std::string& path, FileProblem& why);
void ClosePuzzleFile(PuzzleFile file);

// Reads the header from offset 0; bytes past the end of the file read as zero. Gives how
// many of its 16 bytes the file holds.
int ReadPuzzleFileHeader(PuzzleFile file, PuzzleFileHeader& header);

// What the reader refuses in a header, tested in the order magic, version, level 1..4 (and
// equal to expectedLevel unless that is 0), record size 164.
enum class HeaderFault { None, Magic, Version, Level, OtherLevel, RecordSize };
HeaderFault HeaderFaultOf(const PuzzleFileHeader& header, int expectedLevel);

// Magic, version 1, level 1..4 (and equal to expectedLevel unless that is 0), record size
// 164, read in that order from offset 0.
bool ValidatePuzzleHeader(PuzzleFile file, int expectedLevel);

// recordCount, read afresh; may be 0 or negative.
int64_t PuzzleCount(PuzzleFile file);

// The records the file holds whole: recordCount, but no more than its bytes hold, and 0
// when recordCount is 0 or less.
int64_t WholePuzzleCount(PuzzleFile file);

// Reads record `index` (from 0) into `record`. True only when the index is within
// 0..PuzzleCount-1 and all 164 bytes arrived; after a false the record's content is
// unspecified.
bool ReadPuzzle(PuzzleFile file, int64_t index, PuzzleRecord& record);

// What keeps a record from being a puzzle at all: the first given that is not 0 to 9, else
// the first solution byte that is not a digit 1 to 9. A given that disagrees with the
// solution, a wrong givenCount or an unknown technique code still make a puzzle: those are
// for the tool's check to find.
struct RecordDigitsFault {
    enum class Kind { None, Given, Solution } kind = Kind::None;
    int cell = 0;   // 0..80
    int value = 0;  // the byte found there
};
RecordDigitsFault RecordDigitsFaultOf(const PuzzleRecord& record);
bool IsPlayableRecord(const PuzzleRecord& record);

// Draws one record uniformly at random and returns its index, or -1 when none could be
// read. `record` changes only when the whole record was read.
int64_t ReadRandomPuzzle(PuzzleFile file, PuzzleRecord& record);

// Draws again, uniformly among the records the file holds whole and that are puzzles
// (IsPlayableRecord), after a draw that landed on a record cut short or not a puzzle. Over
// both draws every such record is equally likely. -1 when the file holds none.
int64_t ReadRandomPlayablePuzzle(PuzzleFile file, PuzzleRecord& record);

// The complete bytes of a file of `level` holding `records`, reserved bytes zero.
std::string EncodePuzzleFile(int level, const std::vector<PuzzleRecord>& records);

// A puzzle file read whole, as the tool reads one: opened beside other readers
// (OpenFileShared), every record read, and closed again before anything is done with them,
// so that no reader holds the file while its output waits. Facts only: the tool says what
// they mean.
struct LevelFileContents {
    FileProblem why;                // what kept the path from being read; then nothing else is known
    int headerBytes = 0;            // how many of the header's 16 bytes the file holds
    PuzzleFileHeader header{};
    HeaderFault headerFault = HeaderFault::None;
    int64_t count = 0;              // recordCount, when the header is accepted
    std::vector<PuzzleRecord> records;  // the whole records, at most recordCount of them
    int namedLevel = 0;             // the level whose file name the path bears, or 0

    // Opened, with a header the game's reader accepts.
    bool IsPuzzleFile() const { return !why && headerFault == HeaderFault::None; }
};
// `onHeld` is called once when the game holds the file and the reading waits for it.
LevelFileContents ReadLevelFile(const std::string& path, const std::function<void()>& onHeld = nullptr);
