// Fuzz target over the text reader itself: any bytes, read through a real file descriptor
// as a file or a pipe is read, and through a stream as the tests read them, give the same
// puzzles at the same places, lines counting up whatever their ends (a line feed, a
// carriage return and a line feed, or a carriage return alone); and a line longer than
// the reader holds ends the reading with its place named. An input that starts with 0xFF
// has the rest repeated past that length, so that the longest lines are reached too.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "generator/puzzle_input.h"
#include "platform/files.h"

namespace {

struct Read {
    std::vector<std::string> places, texts;
    std::string error;
};

Read ReadAll(PuzzleReader& reader)
{
    Read read;
    for (PuzzleText puzzle; reader.Next(puzzle);) {
        read.places.push_back(std::to_string(puzzle.line));
        read.texts.push_back(puzzle.text + "|" + puzzle.problem);
    }
    read.error = reader.ReadError();
    return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && static_cast<uint8_t>(bytes[0]) == 0xFF) {
        const std::string unit = bytes.substr(1);
        bytes.clear();
        while (!unit.empty() && bytes.size() <= longestLine + 1) bytes += unit;
    }

    std::istringstream in(bytes);
    PuzzleReader fromStream({}, in);
    const Read streamed = ReadAll(fromStream);

    const MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!file.ok()) return 0;
    std::istringstream unused;
    PuzzleReader fromFile({file.path()}, unused);
    Require(fromFile.Problems().empty());
    const Read filed = ReadAll(fromFile);

    Require(streamed.places == filed.places && streamed.texts == filed.texts);
    Require(streamed.error.empty() == filed.error.empty());
    long last = 0;
    for (const std::string& place : streamed.places) {
        const long line = std::stol(place);
        Require(line > last);
        last = line;
    }
    if (!streamed.error.empty()) {
        Require(streamed.error.find(": a line longer than 65536 bytes") != std::string::npos);
        // Only a line that long stops the reading, and it is named by where it starts.
        size_t start = 0, longest = 0;
        for (size_t i = 0; i <= bytes.size(); ++i) {
            if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
                if (i - start > longest) longest = i - start;
                start = i + 1;
            }
        }
        Require(longest > longestLine);
    }
    return 0;
}
