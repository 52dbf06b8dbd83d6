#pragma once
// What a person does in the Point Spectrum Form of a generator: pixels
// picked in both groups on the windows that take picks, then OK.
#include <string>
#include <vector>

class Harness;

// The pixels of the fixture pictures (sightPicture) picked, corners among them.
extern const int group1Picks[5][2];
extern const int group2Picks[3][2];

// Presses at a pixel on every window that takes spectral picks.
void pick(const int (&at)[2]);

// Both groups picked, group 1 chosen again, and the form's OK pressed.
void pickBothGroupsAndOk();

// A five-band 16-bit bundle, as the RapidEye set takes it (the menu reach
// table's bundle is an RGB picture with extra samples, which it refuses).
std::vector<std::string> rapidEyeBundle(Harness& h);
