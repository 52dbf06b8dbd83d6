#pragma once
// A spectral pick clicked in an image window: shown in the Spectral Form and
// stored in group 1 under the window's count, which stops at the form's 50
// (a pick beyond them is not stored).
void pickIntoGroup1(int x, int y, int& count);
void pickIntoGroup2(int x, int y, int& count);
