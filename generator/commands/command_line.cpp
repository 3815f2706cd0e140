/*
 * Validators that the command-line parser applies to option text, and parsers that turn accepted
 * text into values. Each validator and its parser share one reader (WholeNumber, MinMax, SeTenths,
 * TechniqueOf), so whatever a check accepts is read the same way afterwards. A validator returns
 * an empty string to accept and a message quoting the bad text to refuse. A parser falls back to a
 * default or zero value when the text does not read. The help texts at the end are built from the
 * technique table, so they follow it.
 */
#include "generator/commands/command_line.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "generator/messages.h"
#include "grading/technique_codes.h"
#include "puzzles/levels.h"

std::optional<long long> WholeNumber(std::string_view text)
{
    // Digits only, so signs, spaces and empty text are refused. At most 18 digits keeps the value
    // below 10^18, well inside long long, so stoll can never throw out of range.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stoll(std::string(text));
}

CLI::Validator WholeNumberIn(long long min, long long max)
{
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            const std::optional<long long> value = WholeNumber(text);
            if (!value) return "expected a whole number from " + range + ", not '" + text + "'";
            // Text that is no number is quoted and an out-of-range number is not: with 1-256,
            // "300" gives "...not 300".
            if (*value < min || *value > max) return "expected a whole number from " + range + ", not " + text;
            return {};
        },
        "INT in [" + std::to_string(min) + " - " + std::to_string(max) + "]");
}

CLI::Option* AddJobsOption(CLI::App* command, int& jobs, const std::string& description)
{
    return command->add_option("-j,--jobs", jobs, description)->check(WholeNumberIn(1, 256));
}

CLI::Validator OneOf(std::initializer_list<std::string> choices)
{
    std::string listed;
    for (const std::string& choice : choices) listed += (listed.empty() ? "" : ", ") + choice;
    const std::vector<std::string> words(choices);
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            std::string lower = text;
            // Matching ignores the case of the input. On a match the text is replaced by the
            // choice itself, so a choice "json" turns "JSON" into "json" for the option.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (const std::string& word : words)
                if (lower == word) {
                    text = word;
                    return {};
                }
            return "expected one of " + listed + ", not '" + text + "'";
        },
        "{" + listed + "}");
}

std::optional<uint64_t> ParseSeed(const std::string& text)
{
    // The digit check comes first because strtoull itself would accept leading spaces and a sign.
    // errno is cleared because strtoull only sets ERANGE on overflow, as for 18446744073709551616.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    errno = 0;
    const uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return value;
}

CLI::Validator SeedNumber()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (ParseSeed(text)) return {};
            return "expected a whole number from 0 to 18446744073709551615, not '" + text + "'";
        },
        "UINT64");
}

namespace {

// "MIN-MAX" read into two numbers, each capped at `cap` so that a huge number reads as too
// large rather than overflowing; none when the text is no such pair.
std::optional<std::pair<int, int>> MinMax(const std::string& text, int cap)
{
    // Strips spaces only, not tabs. A part made only of spaces becomes empty and so reads as no
    // number.
    auto trimmed = [](std::string_view part) {
        const size_t start = part.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::string_view();
        return part.substr(start, part.find_last_not_of(' ') - start + 1);
    };
    // Splits at the first dash: " 22 - 30 " gives 22 and 30. "-5-10" leaves an empty low part, and
    // a second dash leaves a high part that WholeNumber refuses.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::optional<long long> low = WholeNumber(trimmed(std::string_view(text).substr(0, dash)));
    const std::optional<long long> high = WholeNumber(trimmed(std::string_view(text).substr(dash + 1)));
    if (!low || !high) return std::nullopt;
    // Capping before the int cast turns an 18-digit value into cap, which the range checks then
    // refuse, instead of letting it wrap as an int.
    return std::pair<int, int>(static_cast<int>(std::min<long long>(*low, cap)), static_cast<int>(std::min<long long>(*high, cap)));
}

std::string RangeText(int min, int max) { return std::to_string(min) + "-" + std::to_string(max); }

}  // namespace

CLI::Validator GivenRangeOf(int level)
{
    return CLI::Validator(
        [level](std::string& text) -> std::string {
            const GivenRange example = DefaultGivenRange(level);
            const auto range = MinMax(text, 1000);
            if (!range) return "expected MIN-MAX, for example " + RangeText(example.min, example.max) + ", not '" + text + "'";
            const auto [min, max] = *range;
            // With cap 1000, "17-99999" reads as 17-1000 and is refused here by max > 81.
            if (min < 17 || max > 81 || min > max)
                return "a range of given counts must lie within 17-81 with MIN <= MAX, not '" + text + "'";
            if (min == 81) return "a full grid needs no technique: MIN must be at most 80, not '" + text + "'";
            // A level's digging reaches only so many givens, so a MIN above that could never be
            // met.
            const int most = MostGivensReachable(level);
            if (min > most)
                return std::string("no ") + LevelInfoOf(level).name + " puzzle keeps more than " + std::to_string(most) +
                       " givens as the digging makes them: MIN must be at most " + std::to_string(most) + ", not '" +
                       text + "'";
            return {};
        },
        "MIN-MAX");
}

CLI::Validator ScoreRangeOf(int level)
{
    return CLI::Validator(
        [level](std::string& text) -> std::string {
            const ScoreRange example = DefaultScoreRange(level);
            // Capping at mostPathScore + 1 keeps any oversized value just above the limit, so the
            // check below refuses it. No MIN below 0 can get here, because WholeNumber takes no
            // sign.
            const auto range = MinMax(text, mostPathScore + 1);
            if (!range) return "expected MIN-MAX, for example " + RangeText(example.min, example.max) + ", not '" + text + "'";
            if (range->second > mostPathScore || range->first > range->second)
                return "a range of path scores must lie within 0-" + std::to_string(mostPathScore) +
                       " with MIN <= MAX, not '" + text + "'";
            return {};
        },
        "MIN-MAX");
}

GivenRange ParseGivenRange(const std::string& text)
{
    const auto range = MinMax(text, 1000);
    // Text that is no pair gives a default GivenRange; bounds are checked only by GivenRangeOf,
    // not here.
    return range ? GivenRange{range->first, range->second} : GivenRange{};
}

ScoreRange ParseScoreRange(const std::string& text)
{
    const auto range = MinMax(text, mostPathScore + 1);
    return range ? ScoreRange{range->first, range->second} : ScoreRange{};
}

namespace {

// A technique's name as --technique compares it: lower case, without spaces, hyphens or
// underscores.
std::string Folded(std::string_view text)
{
    std::string folded;
    for (const char c : text)
        if (c != ' ' && c != '-' && c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::optional<TechniqueCode> TechniqueOf(const std::string& text)
{
    // A code from 1 to 11 is tried first. "0" or "12" fall through to the name search, where they
    // match only a name that folds to them.
    if (const std::optional<long long> code = WholeNumber(text); code && *code >= 1 && *code <= 11)
        return static_cast<TechniqueCode>(*code);
    const std::string folded = Folded(text);
    for (const TechniqueInfo& technique : Techniques()) {
        const std::string name = Folded(technique.name);
        // A name holding a slash also matches either half: "Pointing / box-line" folds to
        // "pointing/boxline", so "pointing" or "box line" find it.
        const size_t slash = name.find('/');
        if (folded == name || (slash != std::string::npos && (folded == name.substr(0, slash) || folded == name.substr(slash + 1))))
            return technique.code;
    }
    return std::nullopt;
}

// One SE rating, "3.4", "4" or "4.0", in tenths; none for anything else.
std::optional<int> SeTenths(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const size_t dot = text.find('.');
    const std::optional<long long> whole = WholeNumber(text.substr(0, dot));
    // The text before the dot must be a whole number up to 99: ".5" leaves nothing before the dot
    // and is refused.
    if (!whole || *whole > 99) return std::nullopt;
    if (dot == std::string_view::npos) return static_cast<int>(*whole * 10);
    const std::string_view tenth = text.substr(dot + 1);
    if (tenth.size() != 1 || !std::isdigit(static_cast<unsigned char>(tenth[0]))) return std::nullopt;
    // "3.4" gives 34 tenths and "4" gives 40; "3.45" and "3." fail the one-digit check.
    return static_cast<int>(*whole * 10 + (tenth[0] - '0'));
}

std::optional<SeRange> SeRangeOf(const std::string& text)
{
    const size_t dash = text.find('-');
    const std::optional<int> low = SeTenths(std::string_view(text).substr(0, dash));
    // Without a dash the one rating is both ends: "4.2" gives {42, 42} and "3.2-3.8" gives {32,
    // 38}; "3.8-3.2" is refused.
    const std::optional<int> high = dash == std::string::npos ? low : SeTenths(std::string_view(text).substr(dash + 1));
    if (!low || !high || *low > *high) return std::nullopt;
    return SeRange{*low, *high};
}

}  // namespace

CLI::Validator TechniqueNamed()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (TechniqueOf(text)) return {};
            std::string names;
            for (const TechniqueInfo& technique : Techniques())
                names += (names.empty() ? "" : ", ") + std::string(technique.name);
            return "expected a technique of the ladder (" + names + ") or its code 1-11, not '" + text + "'";
        },
        "NAME");
}

// Gives zero, the code GenerateOptions takes as any technique, when the text names none.
TechniqueCode ParseTechnique(const std::string& text) { return TechniqueOf(text).value_or(0); }

CLI::Validator SeRangeText()
{
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (SeRangeOf(text)) return {};
            return "expected SE ratings MIN-MAX or one rating, for example 3.2-3.8 or 4.2, with MIN <= MAX, not '" +
                   text + "'";
        },
        "MIN-MAX");
}

SeRange ParseSeRange(const std::string& text) { return SeRangeOf(text).value_or(SeRange{0, 0}); }

std::string PathScoreHelp()
{
    std::string text = "The path score weighs every step the ladder takes: ";
    for (const TechniqueInfo& technique : Techniques()) {
        const std::string name = NameInSentence(technique.name);
        // A comma goes before every technique except code 1, so the sentence reads right only
        // while code 1 comes first in the table.
        text += (technique.code > 1 ? ", " : "") + name + " " + std::to_string(technique.weight);
        if (technique.code == 1) text += " for each digit placed";
    }
    return text + ".";
}

const char* const puzzleLinesHelp =
    "A puzzle is the first field of a line (anything after a space or tab is ignored): 81 characters, digits with 0 "
    "or . for an empty cell; or a grid of 9 lines of 9; or a #N line of dump, whose second field is the puzzle; or "
    "every record of a level file (a name ending in .vdb). Blank lines and other lines starting with # are skipped. "
    "Lines end with LF, CRLF or CR; a line longer than 65536 bytes ends the reading with status 1.";
