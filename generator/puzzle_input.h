// Reading puzzles as every command of the tool takes them, from files or standard input.
//
// One puzzle a line: its first field (up to the first space or tab) is 81 characters, row
// by row, digits with '0' or '.' for an empty cell; the rest of the line is ignored, so that
// what `rate` and `solve` print can be read again. A puzzle may also be written as a grid of
// 9 lines of 9 such characters: a line of 9 is never a puzzle by itself, so 9 of them in a
// row are read as one. Blank lines, lines starting with '#' and a UTF-8 byte-order mark at
// the start of an input are skipped.
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Blank lines and lines starting with '#' hold no puzzle.
bool IsSkippedLine(const std::string& line);

// Reads one puzzle's 81 characters (a first field, with nothing after it). Gives an empty
// string, or what is wrong with it. Lengths and columns count characters, not bytes.
std::string ParsePuzzleLine(const std::string& text, uint8_t grid[81]);

// The first field of a line: the characters before the first space, tab or carriage return
// (a view into the line).
std::string_view FirstField(std::string_view line);

// Removes a UTF-8 byte-order mark from the start of a line, as editors on other systems
// write one at the start of a file.
void StripByteOrderMark(std::string& firstLine);

// Why the file at `path` cannot be read: the system's reason ("No such file or directory",
// "Is a directory", "Permission denied"), or an empty string when it can.
std::string ReadableFileProblem(const std::string& path);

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

// The puzzles of the inputs named, in order; no names, or "-", read standard input.
class PuzzleReader {
public:
    PuzzleReader(const std::vector<std::string>& names, std::istream& standardInput);

    // What keeps a named input from being read, one message a file ("cannot read F:
    // REASON"); empty when every one can be. Checked before anything is read.
    const std::vector<std::string>& Problems() const { return problems_; }

    // The next puzzle, waiting for input if need be; false at the end of the last input, or
    // when an input cannot be read on (then ReadError says why).
    bool Next(PuzzleText& puzzle);
    // Whether the next line is already there to read without waiting.
    bool Ready();
    // "cannot read NAME: REASON" after a read failed part-way, else empty.
    const std::string& ReadError() const { return readError_; }

private:
    bool NextLine(std::string& line, long& number, std::string& source);
    bool OpenNext();

    std::vector<std::string> names_;
    size_t nextName_ = 0;
    std::istream& standardInput_;
    std::unique_ptr<std::istream> file_;
    std::istream* current_ = nullptr;
    std::string currentName_;
    long lineNumber_ = 0;
    bool held_ = false;  // a line read ahead and given back
    std::string heldLine_;
    long heldNumber_ = 0;
    std::string heldSource_;
    std::vector<std::string> problems_;
    std::string readError_;
};
