#include "generator/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

ProgressBar::ProgressBar(std::string label, int target, bool enabled, std::chrono::milliseconds hiddenFor)
    : label_(std::move(label)), target_(target), enabled_(enabled), hiddenFor_(hiddenFor),
      start_(std::chrono::steady_clock::now()), lastDraw_(start_ - std::chrono::seconds(1))
{
    Update(0);
}

void ProgressBar::Update(int done)
{
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!drawn_ && now - start_ < hiddenFor_) return;
    if (done < target_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    drawn_ = true;
    lastDraw_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? done / seconds : 0;
    char eta[32] = "--";
    if (rate > 0 && done < target_) std::snprintf(eta, sizeof eta, "%.0fs", (target_ - done) / rate);
    else if (done >= target_) std::snprintf(eta, sizeof eta, "done in %.1fs", seconds);
    // The line fits the terminal, less one column so that it never wraps and the carriage
    // return redraws it in place: the bar gives up its room first, then the line is cut.
    struct winsize size {};
    const int columns = ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    const char* format = "%-8s [%s] %d/%d  %.0f/s  %s";
    const int rest = std::snprintf(nullptr, 0, format, label_.c_str(), "", done, target_, rate, eta);
    const int width = std::clamp(columns - 1 - rest, 0, 30);
    const int filled = target_ > 0 ? static_cast<int>(static_cast<int64_t>(width) * done / target_) : width;
    std::string bar(static_cast<size_t>(filled), '#');
    bar.resize(static_cast<size_t>(width), '-');
    char line[256];
    std::snprintf(line, sizeof line, format, label_.c_str(), bar.c_str(), done, target_, rate, eta);
    std::string shown(line);
    shown.resize(static_cast<size_t>(std::max(columns - 1, 0)), ' ');  // cut, or padded over a longer line
    std::fprintf(stderr, "\r%s", shown.c_str());
    std::fflush(stderr);
}

void ProgressBar::Finish()
{
    if (!drawn_) return;
    std::fputc('\n', stderr);
}
