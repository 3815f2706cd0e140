// A progress bar on stderr, drawn only when stderr is a terminal.
#pragma once

#include <chrono>
#include <string>

class ProgressBar {
public:
    // `hiddenFor`: work done within it shows no bar at all, so that only long work has one.
    ProgressBar(std::string label, int target, bool enabled,
                std::chrono::milliseconds hiddenFor = std::chrono::milliseconds(0));
    // Redraws at most ten times a second, and always when done reaches the target.
    void Update(int done);
    // Ends the bar's line, when it was drawn.
    void Finish();

private:
    std::string label_;
    int target_;
    bool enabled_;
    bool drawn_ = false;
    std::chrono::milliseconds hiddenFor_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
};
