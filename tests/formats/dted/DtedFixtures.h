#pragma once
// DTED cells built byte by byte: header, then each longitude profile's posts
// from south to north as big-endian signed-magnitude values.
#include <cstdint>
#include <functional>
#include <string>

// post(profile, k) with k = 0 the southernmost post; countChar at byte 47.
void writeDtedCell(const std::string& path, char countChar, int n,
                   const std::function<int(int profile, int post)>& post);

// A 1201 cell at whole degrees (west edge, south edge) written by
// gdal_translate from an ASCII grid of height(row from north, column).
void writeIndependentDtedCell(const std::string& cell, const std::string& grid, int west,
                              int south, const std::function<int(int row, int column)>& height);
// The posts of the size x size window at (origin, origin) that differ from
// what gdal_translate's XYZ output gives for it; count gets the posts read.
int xyzMismatches(const std::string& cell, int origin, int size, int32_t** northUp, int& count);
