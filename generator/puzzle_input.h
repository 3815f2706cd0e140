// Reading puzzles as every command of the tool takes them, from files, named pipes or
// standard input: the one reader of the tool's text input.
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
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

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

// A grid as the tool prints it: 81 characters, '0' for an empty cell, and '?' for a byte
// that no cell can hold (a damaged record).
std::string GridText(const uint8_t cells[81]);

// The first field of a line: the characters before the first space or tab (a view into the
// line).
std::string_view FirstField(std::string_view line);

// One puzzle as read, where it was found, and its text: the 81 characters of its line or
// of its grid; or, for a grid cut short, what went wrong (`problem`).
struct PuzzleText {
    std::string source;  // the file's name, or "-" for standard input
    long line = 0;       // the line it starts on, from 1
    std::string text;
    std::string problem;
    // "FILE:LINE", as every message about an input names a place.
    std::string Place() const { return source + ":" + std::to_string(line); }
    // Reads the puzzle's digits into `grid`: an empty string, or what is wrong with it.
    std::string Parse(uint8_t grid[81]) const { return problem.empty() ? ParsePuzzleLine(text, grid) : problem; }
};

// The puzzles of the inputs named, in order; no names, or "-", read standard input. Each
// named input is opened once, at the start. `longest` bounds a line (longestLine but for
// the fuzz target, which reaches the bound sooner with a smaller one).
class PuzzleReader {
public:
    PuzzleReader(const std::vector<std::string>& names, std::istream& standardInput, size_t longest = longestLine);
    ~PuzzleReader();

    // What keeps a named input from being read, one message a file ("cannot read F:
    // REASON"); empty when every one can be. Known before anything is read.
    const std::vector<std::string>& Problems() const { return problems_; }

    // The next puzzle, waiting for input if need be; false at the end of the last input, or
    // when an input cannot be read on (then ReadError says why).
    bool Next(PuzzleText& puzzle);
    // Whether the next line is already there to read without waiting.
    bool Ready();
    // Why the reading stopped early ("cannot read NAME: REASON", or "NAME:LINE: a line
    // longer than 65536 bytes; no puzzle is that long"), else empty.
    const std::string& ReadError() const { return readError_; }

private:
    struct Input {
        std::string name;
        std::unique_ptr<InputFileBuffer> file;  // none for standard input
    };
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
