#pragma once
// The files a menu command takes, written small: a spec names kinds with
// counts, "gray8*6" or "gray8*3+gray8x2", and gives their paths in the
// order File | Open is to select them.
#include <cstddef>
#include <string>
#include <vector>

class Harness;

// The size of the files, the step of the TIFF samples from row to row
// (0: every row alike), and how each band differs from the one before it
// (0: every file and every band of a bundle alike; else each band's ramp
// and texture differ, so that a band read in the place of another shows).
struct ReachPicture {
  int width = 8, height = 8;
  int rowStep = 0;
  int bandStep = 0;
};

// Kinds: gray8, gray16, float32 (one-band TIFFs of width x height), gray8x2
// (twice that a side, a pan band), rgb, rgbTiled (twice a side),
// planar4/6/8, chunky4, chunky4x16, chunky4Tiled (twice a side), chunky5x16,
// gray5x16 (a five-sample gray bundle), chunky8 (multi-band TIFFs), text (a
// spectral library), hdf, aster and modis (an ASTER L1B band and a MODIS
// 500 m band file, at their own sizes), l1g (Landsat 7 band files with their
// metadata file), l1gBare (an L1G band of 29,999 bytes without one), bmp,
// jpg, png and n34w120 (a DTED cell named by its origin).
std::vector<std::string> reachFiles(Harness& h, const std::string& spec,
                                    const ReachPicture& picture = {});
// How many files the file list names.
size_t reachFileCount(const std::string& spec);
