/*
 * Shows a modal About window with a product line, credits and a line naming the language, toolkit,
 * compiler and target, then runs its own event loop until the window closes. ToolLine builds the
 * tool line from compiler macros chosen at build time. ShowAboutDialog uses that line as visible
 * text and again inside the label's accessible name. The parent is disabled while the loop runs.
 * The decoded logo and the bold font are freed on each return path that created them.
 */
#include "ui/about_dialog.h"

#include <string>

namespace {
// Both Escape and Enter report this id, but the loop ends on any Shortcut event, so the value
// itself is never checked.
constexpr int closeShortcut = 1;
}

// Clang contributes major.minor and GCC major.minor.patch. The target names only the CPU family,
// with Linux in every branch.
std::string ToolLine()
{
    std::string compiler;
#if defined(__clang__)
    compiler = "Clang " + std::to_string(__clang_major__) + "." + std::to_string(__clang_minor__);
#elif defined(__GNUC__)
    compiler = "GCC " + std::to_string(__GNUC__) + "." + std::to_string(__GNUC_MINOR__) + "." +
               std::to_string(__GNUC_PATCHLEVEL__);
#else
    compiler = "a C++ compiler";
#endif
#if defined(__x86_64__)
    const char* target = "Linux x86-64";
#elif defined(__aarch64__)
    const char* target = "Linux ARM64";
#else
    const char* target = "Linux";
#endif
    return "C++20, " + ToolkitVersion() + ", " + compiler + ", " + target;
}

void ShowAboutDialog(WindowId parent, const std::string& productLine, const unsigned char* logoStart,
                     const unsigned char* logoEnd)
{
    // A decode is tried only on a non-empty byte range. Skipping it leaves 0, and every later use
    // tests for that.
    const ImageId logo = (logoStart && logoEnd > logoStart) ? DecodePngImage(logoStart, logoEnd) : 0;

    const WindowId dialog = CreateDialogWindow(parent, "About", 600, 300);
    // The logo is the only thing created so far, so it alone is freed.
    if (dialog == noWindow) {
        if (logo) FreeImage(logo);
        return;
    }
    if (logo) CreateImageControl(dialog, logo, 16, 16);

    const WindowId product = CreateTextLabel(dialog, productLine, 290, 24, 300, 46);
    // If the bold font can't be made, the label keeps its default font and nothing is freed at the
    // end.
    const FontId productFont = CreateFont("Segoe UI", 12, 700);
    if (productFont) SetControlFont(product, productFont);

    CreateTextLabel(dialog, "A Sudoku game for the desktop.", 290, 80, 300, 20);
    CreateTextLabel(dialog, "Puzzles rated by the Vakido grading engine.", 290, 120, 300, 20);
    CreateTextLabel(dialog, "PNG decoding by libpng, windows by Qt.", 290, 142, 300, 20);
    CreateTextLabel(dialog, "Created using:", 290, 182, 300, 20);
    const WindowId tools = CreateTextLabel(dialog, ToolLine(), 290, 204, 300, 20);
    // A screen reader speaks the dialog's text as it opens, but not a line of fewer than
    // three words: the product line says it is a version, and the tool line its heading.
    const size_t lastSpace = productLine.rfind(' ');
    // The text after the last space keeps its leading space, so "Name 2.5" is spoken as "Name,
    // version 2.5". A line with no space keeps its visible text as its name.
    if (lastSpace != std::string::npos)
        SetAccessibleName(product, productLine.substr(0, lastSpace) + ", version" + productLine.substr(lastSpace));
    // ToolLine is built a second time here, giving the same text the label shows.
    SetAccessibleName(tools, "Created using: " + ToolLine());
    const WindowId closeButton = CreatePushButton(dialog, "Close", 490, 256, 94, 28, true);

    AddShortcut(dialog, keyEscape, closeShortcut);
    AddShortcut(dialog, keyEnter, closeShortcut);
    // The parent takes no input while the dialog is up. It is enabled again before the dialog
    // closes and is then activated, so the focus goes back to it.
    EnableWindow(parent, false);

    // The dialog's own loop takes every event; those of other windows are dropped.
    for (;;) {
        const Event& event = WaitForEvent();
        if (event.window != dialog) continue;
        // Escape, Enter, the window's close request and the Close button all end the loop the same
        // way.
        if (event.kind == EventKind::CloseRequest || event.kind == EventKind::Shortcut) break;
        if (event.kind == EventKind::Control && event.control == closeButton) break;
    }

    EnableWindow(parent, true);
    CloseWindow(dialog);
    // The logo and font are freed only after the dialog that used them has closed.
    if (logo) FreeImage(logo);
    if (productFont) FreeFont(productFont);
    ActivateWindow(parent);
}
