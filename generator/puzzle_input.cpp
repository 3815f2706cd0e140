#include "generator/puzzle_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool IsSkippedLine(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#';
}

namespace {

// A byte that continues a UTF-8 character rather than starting one.
bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

size_t CharacterCount(const std::string& text)
{
    size_t count = 0;
    for (char byte : text) count += !ContinuesCharacter(byte);
    return count;
}

}  // namespace

std::string ParsePuzzleLine(const std::string& line, uint8_t grid[81])
{
    std::string text = line;
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (CharacterCount(text) != 81) return "expected 81 characters, found " + std::to_string(CharacterCount(text));
    size_t at = 0;
    for (int column = 0; column < 81; ++column) {
        const char c = text[at];
        size_t length = 1;
        while (at + length < text.size() && ContinuesCharacter(text[at + length])) ++length;
        if (length == 1 && c == '.') grid[column] = 0;
        else if (length == 1 && c >= '0' && c <= '9') grid[column] = static_cast<uint8_t>(c - '0');
        else return "unexpected character '" + text.substr(at, length) + "' at column " + std::to_string(column + 1);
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
