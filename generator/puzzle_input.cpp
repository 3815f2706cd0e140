#include "generator/puzzle_input.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "generator/grid_text.h"
#include "generator/messages.h"
#include "platform/files.h"

InputFileBuffer::~InputFileBuffer()
{
    if (owned_) ::close(fd_);
}

InputFileBuffer::int_type InputFileBuffer::underflow()
{
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (error_ != 0) return traits_type::eof();
    ssize_t n;
    do n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n < 0) error_ = errno;
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize InputFileBuffer::showmanyc()
{
    int waiting = 0;
    if (error_ != 0 || ::ioctl(fd_, FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the line's first character other than a space or a tab stands (its size when none).
size_t FirstNonBlank(std::string_view line)
{
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    return start;
}

}  // namespace

bool IsSkippedLine(std::string_view line) { return FirstNonBlank(line) == line.size() || line[0] == '#'; }

namespace {

// A byte that continues a UTF-8 character rather than starting one.
bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (char byte : text) count += !ContinuesCharacter(byte);
    return count;
}

// A row of a grid written over 9 lines: 9 digits or dots, nothing else.
bool IsGridRow(std::string_view field)
{
    if (field.size() != 9) return false;
    for (char c : field)
        if (CellValue(c) < 0) return false;
    return true;
}

// The puzzle of a line that `dump` prints, "#N GIVENS SOLUTION ...": its second field,
// with N in `number`. Empty for any other line.
std::string_view DumpRecordPuzzle(std::string_view line, int64_t& number)
{
    size_t at = 1;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    if (line.empty() || line[0] != '#' || at == 1 || at > 19 || at == line.size() || (line[at] != ' ' && line[at] != '\t'))
        return {};
    number = std::stoll(std::string(line.substr(1, at - 1)));
    return FirstField(line.substr(at));
}

enum class LineEnd { Line, End, TooLong };

// Reads a line without its end (LF, CRLF or CR alone) into `line`, holding at most
// `longest` bytes of it.
LineEnd ReadTextLine(std::streambuf& in, std::string& line, size_t longest)
{
    using traits = std::char_traits<char>;
    line.clear();
    if (auto* file = dynamic_cast<InputFileBuffer*>(&in)) {
        // A file's buffer is searched for the line's end and taken a piece at a time.
        while (!traits::eq_int_type(file->sgetc(), traits::eof())) {
            const std::string_view buffered = file->Buffered();
            size_t end = 0;
            while (end < buffered.size() && buffered[end] != '\n' && buffered[end] != '\r') ++end;
            if (line.size() + end > longest) return LineEnd::TooLong;
            line.append(buffered.data(), end);
            if (end == buffered.size()) {
                file->Take(end);
                continue;
            }
            file->Take(end + 1);
            if (buffered[end] == '\r' && traits::eq_int_type(file->sgetc(), '\n')) file->sbumpc();
            return LineEnd::Line;
        }
        return line.empty() ? LineEnd::End : LineEnd::Line;
    }
    for (;;) {
        const auto c = in.sbumpc();
        if (traits::eq_int_type(c, traits::eof())) return line.empty() ? LineEnd::End : LineEnd::Line;
        const char byte = traits::to_char_type(c);
        if (byte == '\n') return LineEnd::Line;
        if (byte == '\r') {
            if (traits::eq_int_type(in.sgetc(), '\n')) in.sbumpc();
            return LineEnd::Line;
        }
        if (line.size() == longest) return LineEnd::TooLong;
        line.push_back(byte);
    }
}

std::string CannotRead(const std::string& name, int error)
{
    return ::CannotRead(name, error != 0 ? std::strerror(error) : "read error");
}

}  // namespace

std::string ParsePuzzleLine(std::string_view line, uint8_t grid[81])
{
    size_t size = line.size();
    while (size > 0 && (line[size - 1] == ' ' || line[size - 1] == '\t')) --size;
    // Nearly every line is 81 digits and dots: read at once, with no copy. Anything else
    // takes the slower way below, which counts characters to say what is wrong.
    if (size == 81) {
        // Every character at once, with no branch per character, so that the compiler can
        // take many at a time: '0' to '9' are their digits, '.' is 0, anything else fails.
        unsigned bad = 0;
        for (int column = 0; column < 81; ++column) {
            const unsigned digit = static_cast<unsigned char>(line[column]) - '0';
            const unsigned dot = static_cast<unsigned char>(line[column]) == '.';
            bad |= static_cast<unsigned>(digit > 9) & (dot ^ 1);
            grid[column] = static_cast<uint8_t>(dot ? 0 : digit);
        }
        if (!bad) return {};
    }
    const std::string_view text = line.substr(0, size);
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

std::string PuzzleText::Place() const
{
    return IsRecord() ? source + ": " + RecordNumber(number - 1) : source + ":" + std::to_string(line);
}

bool IsLevelFileName(std::string_view name)
{
    if (name.size() < 4) return false;
    std::string end(name.substr(name.size() - 4));
    for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return end == ".vdb";
}

std::string LevelFileRefusal(const LevelFileContents& file)
{
    for (const std::string& problem : {NotPuzzleFileText(file), CountFaultText(file), LevelFaultText(file)})
        if (!problem.empty()) return problem;
    return {};
}

std::string_view FirstField(std::string_view line)
{
    // A plain scan: a search for either of two characters costs a library call per byte.
    // A puzzle's line starts with its 81 characters, which are looked at 16 at a time.
    const size_t start = FirstNonBlank(line);
    size_t end = start;
    // Eight bytes at a time: a byte equal to a blank becomes zero in one of the two words, and
    // a zero byte is found by the borrow it takes.
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    for (; end + 8 <= line.size(); end += 8) {
        uint64_t word;
        std::memcpy(&word, line.data() + end, 8);
        const uint64_t spaces = word ^ (ones * ' '), tabs = word ^ (ones * '\t');
        const uint64_t blank = ((spaces - ones) & ~spaces & highs) | ((tabs - ones) & ~tabs & highs);
        if (blank) break;
    }
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return line.substr(start, end - start);
}

PuzzleReader::PuzzleReader(const std::vector<std::string>& names, std::istream& standardInput, size_t longest,
                           std::ostream* notes)
    : standardInput_(standardInput), longest_(longest)
{
    for (const std::string& name : names.empty() ? std::vector<std::string>{"-"} : names) {
        Input input;
        input.name = name;
        if (name != "-" && IsLevelFileName(name)) {
            input.levelFile = true;
            input.contents = ReadLevelFile(name, [&] {
                if (notes) Say(*notes, WaitingForGame(name));
            });
            if (input.contents.why) {
                problems_.push_back(::CannotRead(name, FileProblemText(input.contents.why)));
                continue;
            }
            if (const std::string problem = LevelFileRefusal(input.contents); !problem.empty()) {
                problems_.push_back(name + ": " + problem);
                continue;
            }
        } else if (name != "-") {
            FileProblem why;
            const FileHandle fd = OpenInputFile(name, why);
            if (fd == noFile) {
                problems_.push_back(::CannotRead(name, FileProblemText(why)));
                continue;
            }
            input.file = std::make_unique<InputFileBuffer>(fd, true);
        }
        inputs_.push_back(std::move(input));
    }
}

PuzzleReader::~PuzzleReader() = default;

std::streambuf* PuzzleReader::Current()
{
    if (current_ >= inputs_.size()) return nullptr;
    const Input& input = inputs_[current_];
    return input.file ? input.file.get() : standardInput_.rdbuf();
}

bool PuzzleReader::NextRecord(PuzzleText& puzzle)
{
    Input& input = inputs_[current_];
    if (input.nextRecord == input.contents.records.size()) {
        ++current_;
        return false;
    }
    const size_t index = input.nextRecord++;
    puzzle.source = input.name;
    puzzle.line = 0;
    puzzle.number = static_cast<int64_t>(index) + 1;
    puzzle.record = input.contents.records[index];
    puzzle.level = input.contents.header.level;
    puzzle.text = GridText(puzzle.record.givens);
    puzzle.problem = RecordDigitsText(RecordDigitsFaultOf(puzzle.record));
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
    for (std::streambuf* in; readError_.empty() && current_ < inputs_.size() && !inputs_[current_].levelFile &&
                             (in = Current()) != nullptr;) {
        const std::string& name = inputs_[current_].name;
        const LineEnd end = ReadTextLine(*in, line, longest_);
        if (end == LineEnd::TooLong) {
            readError_ = name + ":" + std::to_string(lineNumber_ + 1) + ": a line longer than " +
                         std::to_string(longest_) + " bytes; no puzzle is that long";
            return false;
        }
        if (end == LineEnd::Line) {
            if (++lineNumber_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            number = lineNumber_;
            source = name;
            return true;
        }
        const auto* file = dynamic_cast<const InputFileBuffer*>(in);
        if (file && file->Error() != 0) {
            readError_ = CannotRead(name, file->Error());
            return false;
        }
        ++current_;
        lineNumber_ = 0;
    }
    return false;
}

bool PuzzleReader::Next(PuzzleText& puzzle)
{
    for (;;) {
        while (current_ < inputs_.size() && inputs_[current_].levelFile && !held_)
            if (NextRecord(puzzle)) return true;
        if (NextText(puzzle)) return true;
        // The text inputs end here, or a level file comes next.
        if (!readError_.empty() || current_ >= inputs_.size()) return false;
    }
}

bool PuzzleReader::NextText(PuzzleText& puzzle)
{
    std::string line, source;
    long number = 0;
    while (NextLine(line, number, source)) {
        int64_t dumpNumber = 0;
        std::string_view field = DumpRecordPuzzle(line, dumpNumber);
        if (field.empty()) {
            if (IsSkippedLine(line)) continue;
            field = FirstField(line);
        }
        puzzle.source = source;
        puzzle.line = number;
        puzzle.number = dumpNumber;
        puzzle.level = 0;
        puzzle.problem.clear();
        puzzle.text.assign(field);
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
            puzzle.problem = "a grid of 9 lines of 9 ends after " + Counted(rows, "line");
        return true;
    }
    return false;
}

bool PuzzleReader::ReadsTerminal() const
{
    for (const Input& input : inputs_)
        if (input.name == "-" && ::isatty(STDIN_FILENO)) return true;
    return false;
}

bool PuzzleReader::Ready()
{
    if (held_) return true;
    if (current_ < inputs_.size() && inputs_[current_].levelFile) return true;
    std::streambuf* in = Current();
    return in != nullptr && in->in_avail() > 0;
}
