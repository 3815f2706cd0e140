#include "generator/puzzle_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

bool IsSkippedLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#';
}

namespace {

// A byte that continues a UTF-8 character rather than starting one.
bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The value of a cell written as `c`: 0 for '.', the digit for '0' to '9', -1 for anything else.
int CellValue(char c) { return c == '.' ? 0 : c >= '0' && c <= '9' ? c - '0' : -1; }

size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (char byte : text) count += !ContinuesCharacter(byte);
    return count;
}

}  // namespace

std::string ParsePuzzleLine(const std::string& line, uint8_t grid[81])
{
    size_t size = line.size();
    while (size > 0 && (line[size - 1] == '\r' || line[size - 1] == ' ' || line[size - 1] == '\t')) --size;
    // Nearly every line is 81 digits and dots: read at once, with no copy. Anything else
    // takes the slower way below, which counts characters to say what is wrong.
    if (size == 81) {
        int column = 0;
        for (int value; column < 81 && (value = CellValue(line[column])) >= 0; ++column)
            grid[column] = static_cast<uint8_t>(value);
        if (column == 81) return {};
    }
    const std::string_view text(line.data(), size);
    if (const size_t characters = CharacterCount(text); characters != 81)
        return "expected 81 characters, found " + std::to_string(characters);
    size_t at = 0;
    for (int column = 0; column < 81; ++column) {
        const char c = text[at];
        size_t length = 1;
        while (at + length < text.size() && ContinuesCharacter(text[at + length])) ++length;
        const int value = length == 1 ? CellValue(c) : -1;
        if (value < 0)
            return "unexpected character '" + std::string(text.substr(at, length)) + "' at column " + std::to_string(column + 1);
        grid[column] = static_cast<uint8_t>(value);
        at += length;
    }
    return {};
}

void StripByteOrderMark(std::string& firstLine)
{
    if (firstLine.rfind("\xEF\xBB\xBF", 0) == 0) firstLine.erase(0, 3);
}

std::string ReadableFileProblem(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    struct stat info;
    std::string problem;
    if (::fstat(fd, &info) != 0) problem = std::strerror(errno);
    else if (S_ISDIR(info.st_mode)) problem = std::strerror(EISDIR);
    ::close(fd);
    return problem;
}

std::string_view FirstField(std::string_view line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    const size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

namespace {

// A row of a grid written over 9 lines: 9 digits or dots, nothing else.
bool IsGridRow(std::string_view field)
{
    return field.size() == 9 && field.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::string CannotRead(const std::string& name, int error)
{
    return "cannot read " + (name == "-" ? std::string("standard input") : name) + ": " +
           (error != 0 ? std::strerror(error) : "read error");
}

}  // namespace

PuzzleReader::PuzzleReader(const std::vector<std::string>& names, std::istream& standardInput)
    : names_(names.empty() ? std::vector<std::string>{"-"} : names), standardInput_(standardInput)
{
    for (const std::string& name : names_)
        if (name != "-")
            if (const std::string reason = ReadableFileProblem(name); !reason.empty())
                problems_.push_back("cannot read " + name + ": " + reason);
}

bool PuzzleReader::OpenNext()
{
    if (nextName_ >= names_.size()) return false;
    currentName_ = names_[nextName_++];
    lineNumber_ = 0;
    if (currentName_ == "-") {
        current_ = &standardInput_;
        return true;
    }
    errno = 0;
    file_ = std::make_unique<std::ifstream>(currentName_, std::ios::binary);
    if (!*file_) {
        readError_ = CannotRead(currentName_, errno);
        return false;
    }
    current_ = file_.get();
    return true;
}

bool PuzzleReader::NextLine(std::string& line, long& number, std::string& source)
{
    if (held_) {
        held_ = false;
        line = std::move(heldLine_);
        number = heldNumber_;
        source = heldSource_;
        return true;
    }
    for (;;) {
        if (!current_ && !OpenNext()) return false;
        errno = 0;
        if (std::getline(*current_, line)) {
            if (++lineNumber_ == 1) StripByteOrderMark(line);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            number = lineNumber_;
            source = currentName_;
            return true;
        }
        if (current_->bad()) {
            readError_ = CannotRead(currentName_, errno);
            return false;
        }
        current_ = nullptr;
        file_.reset();
    }
}

bool PuzzleReader::Next(PuzzleText& puzzle)
{
    std::string line, source;
    long number = 0;
    while (NextLine(line, number, source)) {
        if (IsSkippedLine(line)) continue;
        puzzle.source = source;
        puzzle.line = number;
        puzzle.problem.clear();
        puzzle.text.assign(FirstField(line));
        if (!IsGridRow(puzzle.text)) return true;
        // A grid: this row and the 8 below it, in the same input.
        int rows = 1;
        std::string next, nextSource;
        long nextNumber = 0;
        while (rows < 9 && NextLine(next, nextNumber, nextSource)) {
            const std::string_view row = FirstField(next);
            if (nextSource != source || !IsGridRow(row)) {
                held_ = true;
                heldLine_ = std::move(next);
                heldNumber_ = nextNumber;
                heldSource_ = nextSource;
                break;
            }
            puzzle.text += row;
            ++rows;
        }
        if (rows < 9)
            puzzle.problem = "a grid of 9 lines of 9 ends after " + std::to_string(rows) + " line(s)";
        return true;
    }
    return false;
}

bool PuzzleReader::Ready()
{
    if (held_) return true;
    if (!current_) return nextName_ < names_.size() && names_[nextName_] != "-";
    // Files never keep a reader waiting; standard input may, unless its lines are already in.
    return current_ != &standardInput_ || current_->rdbuf()->in_avail() > 0;
}
