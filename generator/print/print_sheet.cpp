/*
 * Renders puzzle sheets with cairo as one PDF, or as one SVG or PNG per page, and streams the
 * bytes to a SheetSink. RenderSheet takes the page count from SheetPages. For each page it scales
 * a surface to millimetres and calls DrawPage, which lays out the puzzle pages before the solution
 * pages using the places from print_layout. A guarded copy of the sink's Write records the first
 * refusal and turns down every write after it. The page loop checks for that and for the sink's
 * Stop before each page, and it also ends at the first problem from cairo or the PNG encoder.
 */
#include "generator/print/print_sheet.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <memory>

#include "generator/messages.h"
#include "generator/print/png_writer.h"

namespace {

// A point is 1/72 inch, about 0.353 mm. Multiplying a size in points by this gives millimetres,
// the context's unit.
constexpr double millimetresPerPoint = 25.4 / 72;
constexpr const char* fontFamily = "DejaVu Sans";

// Line widths in millimetres: thin between cells, thick between boxes and round the grid,
// as the game's board draws them.
constexpr double cellLine = 0.25, boxLine = 0.6, borderLine = 0.8;

// cairo's stream writer: the bytes go to the sink, and a refusal stops cairo.
cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length)
{
    // closure is the guarded sink that RenderSheet gives cairo; a false from its Write becomes
    // CAIRO_STATUS_WRITE_ERROR.
    const auto* sink = static_cast<const SheetSink*>(closure);
    return sink->Write(std::string_view(reinterpret_cast<const char*>(data), length)) ? CAIRO_STATUS_SUCCESS
                                                                                       : CAIRO_STATUS_WRITE_ERROR;
}

// Text whose ink is centred on (x, y).
void ShowCentred(cairo_t* cr, const std::string& text, double x, double y)
{
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    // cairo_move_to sets the baseline origin. Subtracting the bearings and half the ink size puts
    // the centre of the ink box on (x, y), so each digit sits centred in its cell whatever its
    // shape.
    cairo_move_to(cr, x - ink.x_bearing - ink.width / 2, y - ink.y_bearing - ink.height / 2);
    cairo_show_text(cr, text.c_str());
}

// One grid: a white square a cell, thin cell lines, thick box lines and border, and the
// digits of `digits` (0: none), bold where `given` holds one, regular elsewhere.
void DrawGrid(cairo_t* cr, const GridPlace& place, const uint8_t digits[81], const uint8_t given[81])
{
    const double cell = place.size / 9;
    // Each cell its own square, so that a reader of the drawing finds 81 of them a grid.
    cairo_set_source_rgb(cr, 1, 1, 1);
    for (int index = 0; index < 81; ++index) {
        cairo_rectangle(cr, place.x + index % 9 * cell, place.y + index / 9 * cell, cell, cell);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    auto lines = [&](bool boxes, double width) {
        for (int i = 1; i < 9; ++i) {
            if ((i % 3 == 0) != boxes) continue;
            cairo_move_to(cr, place.x + i * cell, place.y);
            cairo_line_to(cr, place.x + i * cell, place.y + place.size);
            cairo_move_to(cr, place.x, place.y + i * cell);
            cairo_line_to(cr, place.x + place.size, place.y + i * cell);
        }
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    // Thin lines go first, so the thick box lines are drawn over them where they cross.
    lines(false, cellLine);
    lines(true, boxLine);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(cr, place.x, place.y, place.size, place.size);
    cairo_set_line_width(cr, borderLine);
    cairo_stroke(cr);

    cairo_set_font_size(cr, cell * 0.62);
    // Bold and regular digits are drawn in two passes, so the font face is chosen twice rather
    // than once per cell.
    for (const bool bold : {true, false}) {
        cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL,
                               bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        for (int index = 0; index < 81; ++index) {
            // A cell is skipped when it is empty, or when it belongs to the other pass: givens go
            // in the bold pass, all other digits in the regular one.
            if (digits[index] == 0 || (given[index] != 0) != bold) continue;
            ShowCentred(cr, std::string(1, static_cast<char>('0' + digits[index])),
                        place.x + (index % 9 + 0.5) * cell, place.y + (index / 9 + 0.5) * cell);
        }
    }
}

// The caption centred under the grid, in `points`, smaller when it would be wider.
void DrawCaption(cairo_t* cr, const GridPlace& place, const std::string& caption, double points)
{
    cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double size = points * millimetresPerPoint;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, caption.c_str(), &extents);
    // For example, a 40 mm caption under a 30 mm grid has its font scaled by 0.75. The extents are
    // measured again so the centring below uses the new width.
    if (extents.x_advance > place.size) {
        size *= place.size / extents.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, caption.c_str(), &extents);
    }
    // The caption is centred by its advance width; captionY is its baseline.
    cairo_move_to(cr, place.x + (place.size - extents.x_advance) / 2, place.captionY);
    cairo_show_text(cr, caption.c_str());
}

// The pages that `puzzles` grids fill, `perPage` to a page.
int PagesFor(int puzzles, int perPage) { return (puzzles + perPage - 1) / perPage; }

// Draws page `page` (from 0) of the sheet: puzzle pages first, then solution pages.
void DrawPage(cairo_t* cr, const std::vector<PrintedPuzzle>& puzzles, const SheetOptions& options, int page)
{
    // Puzzle pages are counted first, so any page at or past puzzlePages is a solution page. With
    // 7 puzzles at 6 a page, pages 0 and 1 hold puzzles and page 2 the first solutions.
    const int puzzlePages = PagesFor(static_cast<int>(puzzles.size()), options.perPage);
    if (page < puzzlePages) {
        const std::vector<GridPlace> places = PuzzlePlaces(options.paper, options.perPage);
        for (size_t slot = 0; slot < places.size(); ++slot) {
            // The index is page times places per page plus slot; the last page stops early when
            // the puzzles run out.
            const size_t index = static_cast<size_t>(page) * places.size() + slot;
            if (index >= puzzles.size()) break;
            // The givens serve as both the digits and the mask, so every digit on a puzzle page is
            // bold.
            DrawGrid(cr, places[slot], puzzles[index].givens, puzzles[index].givens);
            // 7.5 points under a grid of 90 mm, larger under a larger grid, up to 11.
            DrawCaption(cr, places[slot], puzzles[index].caption, std::min(11.0, 7.5 * places[slot].size / 90));
        }
        return;
    }
    // Solution pages count from 0 after the puzzle pages, twelve grids each.
    const std::vector<GridPlace> places = SolutionPlaces(options.paper);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, fontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12 * millimetresPerPoint);
    // The heading's baseline sits at the left margin, 70% of the way down the heading band.
    cairo_move_to(cr, bindingMargin, topMargin + headingBand * 0.7);
    cairo_show_text(cr, "Solutions");
    for (size_t slot = 0; slot < places.size(); ++slot) {
        const size_t index = static_cast<size_t>(page - puzzlePages) * places.size() + slot;
        if (index >= puzzles.size()) break;
        // The whole solution is drawn with the givens as the mask, so the clues stand out in bold
        // among the solved digits.
        DrawGrid(cr, places[slot], puzzles[index].solution, puzzles[index].givens);
        // A fixed 6.5 points, shrunk by DrawCaption only when the caption is wider than the grid.
        DrawCaption(cr, places[slot], puzzles[index].caption, 6.5);
    }
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// What went wrong on the surface or the context, or empty.
std::string ProblemOf(cairo_surface_t* surface, cairo_t* cr = nullptr)
{
    // The surface's status comes first, and the context's is read only when the surface has none.
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS && cr) status = cairo_status(cr);
    return status == CAIRO_STATUS_SUCCESS ? std::string() : std::string("cairo: ") + cairo_status_to_string(status);
}

}  // namespace

int SheetPages(int puzzles, const SheetOptions& options)
{
    // Every format gets the same count: the puzzle pages, plus solution pages when asked. For
    // example, 13 puzzles at 6 a page with solutions give 3 + 2 = 5.
    return PagesFor(puzzles, options.perPage) + (options.solutions ? PagesFor(puzzles, solutionsPerPage) : 0);
}

SheetOutcome RenderSheet(const std::vector<PrintedPuzzle>& puzzles, const SheetOptions& options, const SheetSink& sink)
{
    SheetOutcome outcome;
    const int pages = SheetPages(static_cast<int>(puzzles.size()), options);
    const PaperSize paper = SizeOf(options.paper);
    // Points per millimetre, about 2.835. The PDF and SVG surfaces measure in points, so this
    // scale makes the millimetre the drawing unit.
    const double points = 1 / millimetresPerPoint;
    bool refused = false;
    // guarded copies the sink but wraps Write. Once a write fails, refused stays set and each
    // later write is turned down without reaching the sink.
    SheetSink guarded = sink;
    guarded.Write = [&](std::string_view bytes) {
        if (!refused && !sink.Write(bytes)) refused = true;
        return !refused;
    };
    // Draws one page on a context whose unit is the millimetre, then says what went wrong.
    auto draw = [&](cairo_surface_t* surface, double scale, int page, bool white) {
        Context cr(cairo_create(surface), cairo_destroy);
        // An image surface starts with all pixels zero, which is black in RGB24, so PNG pages are
        // painted white first. The PDF and SVG pages are not painted.
        if (white) {
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
        }
        cairo_scale(cr.get(), scale, scale);
        DrawPage(cr.get(), puzzles, options, page);
        cairo_show_page(cr.get());
        return ProblemOf(surface, cr.get());
    };
    // Checked before each page: a refusal already met, or the sink's optional Stop asking the run
    // to end.
    auto stop = [&] { return refused || (sink.Stop && sink.Stop()); };

    if (options.format == SheetFormat::Pdf) {
        // A PDF is one stream, so Begin is called once, with page 0, and every page goes into it.
        sink.Begin(0);
        Surface surface(cairo_pdf_surface_create_for_stream(ToSink, &guarded, paper.width * points, paper.height * points),
                        cairo_surface_destroy);
        // Fixed dates, so that the same puzzles give the same bytes.
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Vakido puzzles");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, programName.data());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_MOD_DATE, "2000-01-01T00:00:00Z");
        // The condition stores stop() in outcome.stopped on each pass, so the flag tells why the
        // loop ended; a problem also ends it.
        for (int page = 0; page < pages && outcome.problem.empty() && !(outcome.stopped = stop()); ++page) {
            outcome.problem = draw(surface.get(), points, page, false);
            // Page is told of each page drawn, including one whose drawing reported a problem.
            if (sink.Page) sink.Page(page);
        }
        // Finishing writes the rest of the PDF through the sink; a failure there shows in the
        // surface status read below, unless the run stopped.
        cairo_surface_finish(surface.get());
        outcome.stopped = outcome.stopped || refused;
        if (outcome.problem.empty() && !outcome.stopped) outcome.problem = ProblemOf(surface.get());
        return outcome;
    }
    // SVG and PNG make one stream per page, each opened with Begin before anything is drawn.
    for (int page = 0; page < pages && outcome.problem.empty() && !(outcome.stopped = stop()); ++page) {
        sink.Begin(page);
        if (options.format == SheetFormat::Svg) {
            Surface surface(cairo_svg_surface_create_for_stream(ToSink, &guarded, paper.width * points, paper.height * points),
                            cairo_surface_destroy);
            outcome.problem = draw(surface.get(), points, page, false);
            cairo_surface_finish(surface.get());
            // The surface status is read after the finish, which sends the last of the SVG's
            // bytes; after a refusal the problem stays empty.
            if (outcome.problem.empty() && !refused) outcome.problem = ProblemOf(surface.get());
        } else {
            // Pixels per millimetre: 300 dpi gives about 11.81, so A4's 210 by 297 mm becomes 2480
            // by 3508 pixels after rounding.
            const double pixels = options.dpi / 25.4;
            Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(paper.width * pixels + 0.5),
                                                       static_cast<int>(paper.height * pixels + 0.5)),
                            cairo_surface_destroy);
            outcome.problem = draw(surface.get(), pixels, page, true);
            if (outcome.problem.empty()) {
                // The flush makes sure cairo's drawing is in the pixel data before WritePng reads
                // that data directly.
                cairo_surface_flush(surface.get());
                // The PNG goes through guarded.Write, so a refusal sets refused and WritePng
                // returns an empty string.
                outcome.problem = WritePng(cairo_image_surface_get_data(surface.get()),
                                           cairo_image_surface_get_width(surface.get()),
                                           cairo_image_surface_get_height(surface.get()),
                                           cairo_image_surface_get_stride(surface.get()), options.dpi, guarded.Write);
            }
        }
        if (sink.Page) sink.Page(page);
    }
    // A refusal counts as a stop even when it came while the last page was being written, after
    // the loop's final check.
    outcome.stopped = outcome.stopped || refused;
    if (outcome.stopped) outcome.problem.clear();  // the sink knows why it refused
    return outcome;
}
