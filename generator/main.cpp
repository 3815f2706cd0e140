// vakidogenerator: writes, rates, checks, dumps and prints the game's puzzle files.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iostream>
#include <new>

#include "generator/commands/command_table.h"
#include "generator/messages.h"
#include "generator/puzzle_input.h"
#include "generator/standard_output.h"
#include "grading/grid_geometry.h"

namespace {

// Standard input, output and error that the caller closed are held open on /dev/null, so
// that no file the tool opens later takes their numbers: an output file would otherwise
// receive what is printed, and a folder would be read as standard input. Gives, for each
// of the three, EBADF when it was closed, else 0.
std::array<int, 3> HoldClosedStandardStreams()
{
    std::array<int, 3> closed{};
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        closed[fd] = EBADF;
        const int held = ::open("/dev/null", O_RDWR);
        if (held >= 0 && held != fd) {
            ::dup2(held, fd);
            ::close(held);
        }
    }
    return closed;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::array<int, 3> closedStreams = HoldClosedStandardStreams();
    // The commands read and write through the streams alone: no need to keep them in step
    // with C stdio, which costs as much as rating on a long list of puzzles.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    // Every command reads standard input through this buffer, which knows why a read failed,
    // and prints through this stream, which knows when a write has failed.
    InputFileBuffer standardInputBuffer(0, false, closedStreams[0]);
    std::istream standardInput(&standardInputBuffer);
    StandardOutputBuffer standardOutput(1, closedStreams[1]);
    std::ostream out(&standardOutput);
    CommandStreams streams{standardInput, out, std::cerr};

    int status;
    try {
        BuildGridGeometry();
        status = RunCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), streams);
    } catch (const std::bad_alloc&) {
        Say(std::cerr, outOfMemory);
        status = 1;
    }
    // The command's own status, or 1 when its output could not be written.
    out.flush();
    if (const int error = standardOutput.Error(); error != 0 && error != EPIPE) {
        Say(std::cerr, CannotWriteStandardOutput(error));
        return 1;
    }
    return status;
}
