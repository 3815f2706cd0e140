/*
 * Turns the ladder's step records and SE's hardest step into sentences. Small helpers build word
 * lists, digits from a candidate mask, cell names and row or column numbers. The pattern helpers
 * put these into shared phrases, so PatternText, which chooses by the ladder's technique code, and
 * SeRatingText, which chooses by SE's technique, read alike. StepText joins a technique's name,
 * its pattern and EffectsText's placements and removals.
 */
#include "generator/step_text.h"

#include <vector>

namespace {

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items)
{
    // For {"1","2","3"} the second item gets ", " and the last " and ", giving "1, 2 and 3". One
    // item stands alone, and none gives an empty string.
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::vector<std::string> DigitsOf(CandidateMask mask)
{
    std::vector<std::string> digits;
    // Bit d stands for digit d and bit 0 is never read: a mask with bits 3 and 7 set gives
    // {"3","7"}.
    for (int d = 1; d <= 9; ++d)
        if (mask & (1 << d)) digits.push_back(std::to_string(d));
    return digits;
}

std::string Cells(const std::vector<CellIndex>& cells)
{
    std::vector<std::string> names;
    for (CellIndex cell : cells) names.push_back(CellName(cell));
    return Listed(names);
}

// "rows 2 and 7", from units of one kind.
std::string Lines(std::vector<Unit>::const_iterator first, std::vector<Unit>::const_iterator last)
{
    std::vector<std::string> numbers;
    // Units 0..8 are rows and 9..17 columns, so unit 10 gives the number 2.
    for (auto it = first; it != last; ++it) numbers.push_back(std::to_string(*it % 9 + 1));
    // The kind is taken from the first unit alone and it is dereferenced, so the range must be
    // non-empty and hold a single kind.
    const char* kind = *first < 9 ? "row" : "column";
    return std::string(kind) + (numbers.size() > 1 ? "s " : " ") + Listed(numbers);
}

// "r1c1 (12)": a cell with its candidates.
std::string WithCandidates(CellIndex cell, CandidateMask candidates)
{
    std::string digits;
    for (const std::string& d : DigitsOf(candidates)) digits += d;
    return CellName(cell) + " (" + digits + ")";
}

// The words of each pattern, for the ladder's steps and SE's alike.

// "5 can go only in r4c7 within box 6".
std::string OnlyPlaceText(const std::string& digits, CellIndex cell, Unit unit)
{
    return digits + " can go only in " + CellName(cell) + " within " + UnitName(unit);
}

// "5 in box 4 lies only in row 5".
std::string LiesOnlyInText(const std::string& digits, const std::string& where, const std::string& within)
{
    return digits + " in " + where + " lies only in " + within;
}

// "r1c1 and r1c5 hold only 3 and 7 within row 1".
std::string NakedSubsetText(const std::string& cells, const std::string& digits, Unit unit)
{
    return cells + " hold only " + digits + " within " + UnitName(unit);
}

// "3 and 7 go only in r1c1 and r1c5 within row 1".
std::string HiddenSubsetText(const std::string& digits, const std::string& cells, Unit unit)
{
    return digits + " go only in " + cells + " within " + UnitName(unit);
}

// "pivot r6c1 (46) with pincers r4c2 (67) and r6c7 (47): 7 leaves every cell that sees
// both pincers" (the XYZ-Wing's: "the pivot and both pincers").
std::string WingText(const std::string& pivot, const std::string& pincer1, const std::string& pincer2,
                     const std::string& digits, bool xyz)
{
    return "pivot " + pivot + " with pincers " + pincer1 + " and " + pincer2 + ": " + digits +
           " leaves every cell that sees " + (xyz ? "the pivot and both pincers" : "both pincers");
}

}  // namespace

std::string UnitName(Unit unit)
{
    // unit / 9 picks the kind: 0..8 rows, 9..17 columns and 18..26 boxes, so unit 23 is "box 6".
    static const char* kinds[] = {"row ", "column ", "box "};
    return kinds[unit / 9] + std::to_string(unit % 9 + 1);
}

std::string PatternText(const StepRecord& step)
{
    const std::string digits = Listed(DigitsOf(static_cast<CandidateMask>(step.digits)));
    switch (step.technique) {
    case 1:
        // One single step can fill several cells, hence "each have".
        return Cells(step.cells) + (step.cells.size() == 1 ? " has" : " each have") + " one candidate left";
    case 2:
        return OnlyPlaceText(digits, step.cells[0], step.units[0]);
    case 3: {
        // With boxLine, units[0] and units[1] name the two units. Otherwise units[0] is where the
        // digit lies and every later unit is listed as a place it lies only in.
        if (step.boxLine) return LiesOnlyInText(digits, UnitName(step.units[0]), UnitName(step.units[1]));
        std::vector<std::string> lines;
        for (size_t i = 1; i < step.units.size(); ++i) lines.push_back(UnitName(step.units[i]));
        return LiesOnlyInText(digits, UnitName(step.units[0]), Listed(lines));
    }
    case 4:
    case 6:
        return NakedSubsetText(Cells(step.cells), digits, step.units[0]);
    case 5:
    case 7:
        return HiddenSubsetText(digits, Cells(step.cells), step.units[0]);
    case 8:
    case 9: {
        // The first baseLines units are base lines and the rest cover lines. For baseLines 2 and
        // units {1, 6, 10, 15}, the text reads "rows 2 and 7" then "columns 2 and 7".
        const auto cover = step.units.begin() + step.baseLines;
        return LiesOnlyInText(digits, Lines(step.units.begin(), cover), Lines(cover, step.units.end()));
    }
    case 10:
    case 11:
        // cells[0] is the pivot and cells[1] and cells[2] are the pincers; code 11 takes the
        // XYZ-Wing's wording.
        return WingText(WithCandidates(step.cells[0], step.cellCandidates[0]),
                        WithCandidates(step.cells[1], step.cellCandidates[1]),
                        WithCandidates(step.cells[2], step.cellCandidates[2]), digits, step.technique == 11);
    // Any other code gives an empty pattern, and StepText still prints the name and the effects.
    default:
        return "";
    }
}

std::string PlacementText(const Placement& placement) { return CellName(placement.cell) + "=" + std::to_string(placement.digit); }

std::string RemovalText(const Removal& removal) { return CellName(removal.cell) + "<>" + std::to_string(removal.digit); }

std::string EffectsText(const StepRecord& step)
{
    std::string text;
    // Puts a space before every effect but the first: placements first, then removals.
    auto add = [&](const std::string& effect) {
        if (!text.empty()) text += ' ';
        text += effect;
    };
    for (const Placement& placement : step.placements) add(PlacementText(placement));
    for (const Removal& removal : step.removals) add(RemovalText(removal));
    return text;
}

std::string StepText(const StepRecord& step)
{
    return std::string(TechniqueName(step.technique)) + ": " + PatternText(step) + " => " + EffectsText(step);
}

namespace {

std::vector<CellIndex> CellsOf(const scale::SeStep& step)
{
    std::vector<CellIndex> cells;
    // A negative entry marks an unused cell slot and is dropped.
    for (const int cell : step.cells)
        if (cell >= 0) cells.push_back(cell);
    return cells;
}

// A fish's base lines, then its cover lines, each "rows 2 and 7".
std::pair<std::string, std::string> FishLines(const scale::SeStep& step, size_t size)
{
    // The first 2 * size units are the base lines followed by the cover lines: six for a
    // Swordfish, four for an X-Wing.
    const std::vector<Unit> units(step.units, step.units + 2 * size);
    return {Lines(units.begin(), units.begin() + static_cast<long>(size)),
            Lines(units.begin() + static_cast<long>(size), units.end())};
}

}  // namespace

std::string SeRatingText(const scale::SeRating& rating)
{
    // A puzzle beyond SE's techniques has no hardest step to describe, only its rating text.
    if (rating.Beyond()) return "SE " + rating.Text() + ", beyond XYZ-Wing";
    using scale::SeTechnique;
    const scale::SeStep& step = rating.hardest;
    const std::string digits = Listed(DigitsOf(static_cast<CandidateMask>(step.digits)));
    const std::string cells = Cells(CellsOf(step));
    std::string pattern;
    switch (step.technique) {
    case SeTechnique::FullHouse:
        pattern = CellName(step.placedCell) + " is the last empty cell of " + UnitName(step.units[0]);
        break;
    case SeTechnique::HiddenSingleInBox:
    case SeTechnique::HiddenSingleInLine:
        pattern = OnlyPlaceText(digits, step.placedCell, step.units[0]);
        break;
    case SeTechnique::DirectPointing:
    case SeTechnique::DirectClaiming:
        // The digit's confinement to a line or box leaves it one place in units[2], which the step
        // fills.
        pattern = LiesOnlyInText(digits, UnitName(step.units[0]), UnitName(step.units[1])) + ", so it can go only in " +
                  CellName(step.placedCell) + " within " + UnitName(step.units[2]);
        break;
    case SeTechnique::DirectHiddenPair:
    case SeTechnique::DirectHiddenTriple:
        // The hidden subset confines its digits to its cells, which leaves placedDigit a single
        // cell.
        pattern = HiddenSubsetText(digits, cells, step.units[0]) + ", so " + std::to_string(step.placedDigit) +
                  " can go only in " + CellName(step.placedCell);
        break;
    case SeTechnique::NakedSingle: pattern = CellName(step.placedCell) + " has one candidate left"; break;
    case SeTechnique::Pointing:
    case SeTechnique::Claiming: pattern = LiesOnlyInText(digits, UnitName(step.units[0]), UnitName(step.units[1])); break;
    case SeTechnique::NakedPair:
    case SeTechnique::NakedTriple: pattern = NakedSubsetText(cells, digits, step.units[0]); break;
    case SeTechnique::HiddenPair:
    case SeTechnique::HiddenTriple: pattern = HiddenSubsetText(digits, cells, step.units[0]); break;
    case SeTechnique::XWing:
    case SeTechnique::Swordfish: {
        const auto [bases, covers] = FishLines(step, step.technique == SeTechnique::XWing ? 2 : 3);
        pattern = LiesOnlyInText(digits, bases, covers);
        break;
    }
    case SeTechnique::XYWing:
    case SeTechnique::XYZWing: {
        auto cell = [&](int k) { return WithCandidates(step.cells[k], static_cast<CandidateMask>(step.cellCandidates[k])); };
        pattern = WingText(cell(0), cell(1), cell(2), digits, step.technique == SeTechnique::XYZWing);
        break;
    }
    }
    // The name is looked up by the technique's position in SeTechniques().
    const std::string name(scale::SeTechniques()[static_cast<size_t>(step.technique)].name);
    std::string text = "SE " + rating.Text() + ", " + name + ": " + pattern;
    // A negative placedCell means a step that only removes candidates, so the text ends with its
    // pattern.
    if (step.placedCell >= 0) text += " => " + CellName(step.placedCell) + "=" + std::to_string(step.placedDigit);
    return text;
}
