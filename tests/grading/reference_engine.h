// A plain transcription of the techniques' search orders, on a grid of its own, kept as
// the reference that the engine's faster techniques must match step for step.
#pragma once

#include <cstdint>

struct ReferenceGrid {
    uint8_t placed[81] = {};       // 0 = empty, else the digit placed
    uint16_t candidates[81] = {};  // bit d for a digit d still possible; 0 once placed

    // One step of the ladder with the techniques of level bands up to maxLevel; returns the
    // code of the technique that made progress, or 0.
    int TechniqueStep(int maxLevel);

    int NakedSingles();
    int HiddenSingle();
    int PointingBoxLine();
    int NakedSubset(int n);
    int HiddenSubset(int n);
    int Fish(int n);
    int XYWing();
    int XYZWing();

private:
    void Place(int x, int digit);
    int Remove(int x, uint16_t mask);
};
