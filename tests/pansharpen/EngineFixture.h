/*
 * Builds small bands from literal levels or a level function for a PAN_SHARPEN object, and turns
 * what it produces back into integer tables that tests can compare. Results are read either from
 * the engine's row tables or, when it has written them out, from files in the scratch folder. A
 * band has one owner at a time: a stage that frees its input ends the test's use of it, otherwise
 * the test calls freeBand. Scratch files outlast a single test, so one that checks whether a file
 * exists calls clearScratch first.
 */
#pragma once
// Bands handed to the engine (allocated the program's way, so that a stage
// may free them), reading planes and scratch files back, and the one
// program instance the engine tests run under.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "support/FileBytes.h"
#include "support/Harness.h"

using Levels = std::vector<std::vector<int>>;

// Built on the first call and kept until the process ends. Its log therefore grows across tests,
// and a check for a new line must start from the length the log had before.
inline Harness& program() {
  static Harness harness;
  return harness;
}

// T is a one-byte type or a 16-bit word, and its size picks the allocator. The level function is
// called once per cell in reading order, which seeded noise generators rely on; values beyond T's
// range wrap.
template <class T = unsigned char>
T** engineBand(int rows, int columns, const std::function<int(int, int)>& level) {
  T** band;
  if constexpr (sizeof(T) == 1)
    band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  else
    band = AllocationManager().allocateUInt16Rows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) band[r][c] = static_cast<T>(level(r, c));
  return band;
}
// The first row sets the width, so there must be at least one row and none may be shorter.
inline unsigned char** engineBand(const Levels& levels) {
  return engineBand(int(levels.size()), int(levels[0].size()),
                    [&](int r, int c) { return levels[r][c]; });
}
inline unsigned char** constantBand(int rows, int columns, int level) {
  return engineBand(rows, columns, [level](int, int) { return level; });
}

// The copy stays valid after the engine or the test frees the band.
template <class T>
Levels levelsOf(T** band, int rows, int columns) {
  Levels out(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns)));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out[r][c] = band[r][c];
  return out;
}

// Frees a band the test kept.
inline void freeBand(unsigned char** band, int rows) {
  AllocationManager().freeByteRows(band, rows);
}

inline std::vector<unsigned char> scratchBytes(const std::string& name) { return readBytes(scratchPath(name)); }
inline bool scratchExists(const std::string& name) {
  return std::ifstream(scratchPath(name)).good();
}
// The folder is made first because opening a stream does not create it. Each level is written as
// one byte.
inline void writeScratch(const std::string& name, const Levels& levels) {
  createScratchFolder();
  std::ofstream out(scratchPath(name), std::ios::binary | std::ios::trunc);
  for (const auto& row : levels)
    for (int v : row) out.put(char(v));
}
// A scratch file of rows x columns bytes as levels.
inline Levels scratchLevels(const std::string& name, int rows, int columns) {
  const std::vector<unsigned char> bytes = scratchBytes(name);
  Levels out(static_cast<size_t>(rows), std::vector<int>(static_cast<size_t>(columns)));
  // at() throws if the file is too short, so the test fails instead of reading past the end;
  // surplus bytes go unnoticed.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) out[r][c] = bytes.at(size_t(r) * columns + c);
  return out;
}
// The Brovey order's red, green and blue stages, bicubic resampling.
inline void broveyBandStages(PAN_SHARPEN& e) {
  e.expandRedArray();
  e.resampleRedArray();
  e.expandGreenArray();
  e.resampleGreenArray();
  e.expandBlueArray();
  e.resampleBlueArray();
}

inline void clearScratch() {
  for (const char* name :
       {"rArrayScratchFile.bin", "gArrayScratchFile.bin", "bArrayScratchFile.bin",
        "hueArrayScratchFile.bin", "satArrayScratchFile.bin", "redArrayScratchFile.bin",
        "greenArrayScratchFile.bin", "blueArrayScratchFile.bin", "phi1ArrayScratchFile.bin",
        "phi2ArrayScratchFile.bin", "phi3ArrayScratchFile.bin"})
    deleteScratchFile(name);
}
