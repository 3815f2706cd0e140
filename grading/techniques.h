// The eleven solving techniques. Each works on the thread's candidateGrid, changes it only
// through PlaceDigit and RemoveCandidates, applies at most one pattern (naked singles: one
// pass), and returns 1 exactly when it changed the grid. The order in which each one
// searches decides which pattern a step applies, and with it the whole path of a rating.
// With a record, a technique describes there the pattern it applied, and PlaceDigit and
// RemoveCandidates append its effects in the order they happen.
#pragma once

struct StepRecord;

int ApplyNakedSingles(StepRecord* record = nullptr);              // code 1
int ApplyHiddenSingle(StepRecord* record = nullptr);              // code 2
int ApplyPointingBoxLine(StepRecord* record = nullptr);           // code 3
int ApplyNakedSubset(int size, StepRecord* record = nullptr);     // codes 4 (pair) and 6 (triple)
int ApplyHiddenSubset(int size, StepRecord* record = nullptr);    // codes 5 (pair) and 7 (triple)
int ApplyFish(int size, StepRecord* record = nullptr);            // codes 8 (X-Wing) and 9 (Swordfish)
int ApplyXYWing(StepRecord* record = nullptr);                    // code 10
int ApplyXYZWing(StepRecord* record = nullptr);                   // code 11
