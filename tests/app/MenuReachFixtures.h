#pragma once
// The files a menu command takes, written small: a spec names kinds with
// counts, "gray8*6" or "gray8*3+gray8x2", and gives their paths in the
// order File | Open is to select them.
#include <string>
#include <vector>

class Harness;

// Kinds: gray8, gray16, float32 (one-band TIFFs of 8 x 8), gray8x2 (16 x 16,
// a pan band), rgb, rgbTiled, planar4/6/8, chunky4, chunky4x16, chunky4Tiled,
// chunky5x16, chunky8 (multi-band TIFFs), text (a spectral library), hdf,
// l1g (Landsat 7 band files with their metadata file), bmp, jpg, png and
// n34w120 (a DTED cell named by its origin).
std::vector<std::string> reachFiles(Harness& h, const std::string& spec);
