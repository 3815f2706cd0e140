// Reading puzzles as every command of the tool takes them, from files, named pipes,
// standard input and level files: the one reader of the tool's input.
//
// Lines end with a line feed, a carriage return and a line feed, or a carriage return
// alone. One puzzle a line: its first field (up to the first space or tab) is 81
// characters, row by row, digits with '0' or '.' for an empty cell; the rest of the line is
// ignored, so that what `rate` and `solve` print can be read again. A line of `dump`
// ("#N GIVENS ...") gives the puzzle of its second field. A puzzle may also be written as a
// grid of 9 lines of 9 such characters: a line of 9 is never a puzzle by itself, so 9 of
// them in a row are read as one. Blank lines, other lines starting with '#' and a UTF-8
// byte-order mark at the start of an input are skipped. A line longer than longestLine
// bytes ends the reading: no puzzle line or grid row comes near it, and reading on would
// hold an endless input (/dev/zero) whole.
//
// A name ending in ".vdb" is a level file: each of its records is a puzzle, numbered as the
// game numbers it. Such a file is read whole, beside other readers, before anything else
// is done, so that no reader holds it while its output waits.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/puzzle_file.h"

inline constexpr size_t longestLine = 65536;

// Text read through read(2) from a file descriptor: a file, a pipe or a terminal. Error()
// is the system's error number of a read that failed, or of a descriptor known to be closed
// from the start; the stream ends there.
class InputFileBuffer : public std::streambuf {
public:
    InputFileBuffer(int fd, bool owned, int error = 0) : fd_(fd), owned_(owned), error_(error) {}
    ~InputFileBuffer() override;
    InputFileBuffer(const InputFileBuffer&) = delete;
    InputFileBuffer& operator=(const InputFileBuffer&) = delete;
    int Error() const { return error_; }
    // What is read in and not taken yet, and taking `count` bytes of it: a line is taken in
    // pieces rather than byte by byte.
    std::string_view Buffered() const { return {gptr(), static_cast<size_t>(egptr() - gptr())}; }
    void Take(size_t count) { gbump(static_cast<int>(count)); }

protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;  // what a read would give at once, without waiting

private:
    int fd_;
    bool owned_;
    int error_;
    char buffer_[1 << 16];
};

// Blank lines and lines starting with '#' hold no puzzle (but see DumpRecordPuzzle).
bool IsSkippedLine(std::string_view line);

// The value of a cell written as `c`: 0 for '.', the digit for '0' to '9', -1 for anything else.
inline int CellValue(char c) { return c == '.' ? 0 : c >= '0' && c <= '9' ? c - '0' : -1; }

// Reads one puzzle's 81 characters (a first field, with nothing after it). Gives an empty
// string, or what is wrong with it. Lengths and columns count characters, not bytes.
std::string ParsePuzzleLine(std::string_view text, uint8_t grid[81]);

// The first field of a line: the characters before the first space or tab (a view into the
// line).
std::string_view FirstField(std::string_view line);

// One puzzle as read, where it was found, and its text: the 81 characters of its line, of
// its grid or of its record; or, for a grid cut short or a record whose bytes no cell can
// hold, what went wrong (`problem`).
struct PuzzleText {
    std::string source;  // the file's name, or "-" for standard input
    long line = 0;       // the line it starts on, from 1; 0 for a record of a level file
    int64_t number = 0;  // the #N it bears: a record's number in its level file, or a line of dump's
    std::string text;
    std::string problem;
    // A record of a level file, whole, with the level of the file's header (0 for text).
    PuzzleRecord record{};
    int level = 0;
    bool IsRecord() const { return line == 0; }
    // "FILE:LINE", as every message about an input names a place; "FILE: #N" for a record,
    // as check names it.
    std::string Place() const;
    // Reads the puzzle's digits into `grid`: an empty string, or what is wrong with it.
    std::string Parse(uint8_t grid[81]) const { return problem.empty() ? ParsePuzzleLine(text, grid) : problem; }
};

// Whether a name is that of a level file (it ends in ".vdb", in any case).
bool IsLevelFileName(std::string_view name);

// Why a command that uses a level file's puzzles does not take the file: the first of the
// problems that check finds in a file as a whole (no puzzle file at all, records missing,
// another level's header); empty when there are none. The one rule for every command but
// check and dump, which are there to show what is wrong and read on.
std::string LevelFileRefusal(const LevelFileContents& file);

// The puzzles of the inputs named, in order; no names, or "-", read standard input. Each
// named input is opened once, at the start, and a level file read whole then; a wait for a
// level file the game holds is said on `notes`. `longest` bounds a line (longestLine but for
// the fuzz target, which reaches the bound sooner with a smaller one).
class PuzzleReader {
public:
    PuzzleReader(const std::vector<std::string>& names, std::istream& standardInput, size_t longest = longestLine,
                 std::ostream* notes = nullptr);
    ~PuzzleReader();

    // What keeps a named input from being read, one message a file ("cannot read F:
    // REASON", or "F: REASON" for a level file the rule above refuses); empty when every one
    // can be. Known before anything is read.
    const std::vector<std::string>& Problems() const { return problems_; }

    // The next puzzle, waiting for input if need be; false at the end of the last input, or
    // when an input cannot be read on (then ReadError says why).
    bool Next(PuzzleText& puzzle);
    // Whether the next line is already there to read without waiting.
    bool Ready();
    // Whether standard input is among the inputs and is a terminal: a command that reads
    // it to the end says so first, or it would seem to hang.
    bool ReadsTerminal() const;
    // Why the reading stopped early ("cannot read NAME: REASON", or "NAME:LINE: a line
    // longer than 65536 bytes; no puzzle is that long"), else empty.
    const std::string& ReadError() const { return readError_; }

private:
    struct Input {
        std::string name;
        std::unique_ptr<InputFileBuffer> file;  // none for standard input and level files
        bool levelFile = false;
        LevelFileContents contents;  // a level file's, read whole
        size_t nextRecord = 0;
    };
    bool NextRecord(PuzzleText& puzzle);
    bool NextText(PuzzleText& puzzle);
    bool NextLine(std::string& line, long& number, std::string& source);
    std::streambuf* Current();

    std::vector<Input> inputs_;
    size_t current_ = 0;
    std::istream& standardInput_;
    size_t longest_;
    long lineNumber_ = 0;
    bool held_ = false;  // a line read ahead and given back
    std::string heldLine_;
    long heldNumber_ = 0;
    std::string heldSource_;
    std::vector<std::string> problems_;
    std::string readError_;
};
