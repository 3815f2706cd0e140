// Fuzz target over the text reader itself: any bytes, read through a real file descriptor
// as a file or a pipe is read, and through a stream as the tests read them, give the same
// puzzles at the same places, lines counting up whatever their ends (a line feed, a
// carriage return and a line feed, or a carriage return alone); and only a line longer than
// the reader holds ends the reading, with its place named. The bound is set to 200 bytes
// here, so that lines past it come at every length without inputs of 64 KiB.
#include <algorithm>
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
    constexpr size_t longest = 200;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    PuzzleReader fromStream({}, in, longest);
    const Read streamed = ReadAll(fromStream);

    const MemoryFile file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!file.ok()) return 0;
    std::istringstream unused;
    PuzzleReader fromFile({file.path()}, unused, longest);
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
    // The reading stops early exactly when a line is longer than the bound, and says so.
    size_t start = 0, longestSeen = 0;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\n' || bytes[i] == '\r') {
            longestSeen = std::max(longestSeen, i - start);
            start = i + 1;
        }
    }
    Require(streamed.error.empty() == (longestSeen <= longest));
    Require(streamed.error.empty() || streamed.error.find("-:") == 0);
    Require(streamed.error.empty() || streamed.error.find(": a line longer than 200 bytes") != std::string::npos);
    return 0;
}
