// Red, green and blue to the pan grid for the Brovey transform: one
// expansion and two resamplings over the table of the three bands.
#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"

using namespace pansharpen;

// Pointers to members let one set of functions serve all three bands: band is the source, expanded
// its pan-grid copy, and stream and file take that copy when it is too large to stay in memory.
struct PAN_SHARPEN::BandStage {
  unsigned char** PAN_SHARPEN::*band;
  unsigned char** PAN_SHARPEN::*expanded;
  std::fstream PAN_SHARPEN::*stream;
  const char* file;
  const char* colour;  // the expansion's log lines name it; null for none
  const char* writingLine;
  const char* failureLine;
};

// The only stage with a colour, so expandBand logs its lines for red alone; the green and blue
// expansions pass without them.
const PAN_SHARPEN::BandStage PAN_SHARPEN::redStage{&PAN_SHARPEN::redArray,
                                                   &PAN_SHARPEN::expandedRedArray,
                                                   &PAN_SHARPEN::redArrayScratchFile,
                                                   "redArrayScratchFile.bin",
                                                   "red",
                                                   "Writing redArray to disk",
                                                   "could not open red output file"};
const PAN_SHARPEN::BandStage PAN_SHARPEN::greenStage{&PAN_SHARPEN::greenArray,
                                                     &PAN_SHARPEN::expandedGreenArray,
                                                     &PAN_SHARPEN::greenArrayScratchFile,
                                                     "greenArrayScratchFile.bin",
                                                     nullptr,
                                                     "Writing greenArray to disk",
                                                     "could not open green output file"};
const PAN_SHARPEN::BandStage PAN_SHARPEN::blueStage{&PAN_SHARPEN::blueArray,
                                                    &PAN_SHARPEN::expandedBlueArray,
                                                    &PAN_SHARPEN::blueArrayScratchFile,
                                                    "blueArrayScratchFile.bin",
                                                    nullptr,
                                                    "Writing blueArray to disk",
                                                    "could not open blue output file"};

// Replaces a band by its copy on the pan grid. The source is released even when an earlier failure
// skips the expansion, so a failed run does not keep it.
void PAN_SHARPEN::expandBand(const BandStage& stage) {
  // A reference to the member itself, so that the release below acts on the member and not on a
  // copy of the pointer.
  unsigned char**& band = this->*stage.band;
  if (!failed) {
    if (stage.colour)
      feedback().logLines({" ", std::string("Initializing ") + stage.colour + " array", " ",
                           std::string("Expanding ") + stage.colour + " array"});
    // The factor 2 goes with OffGrid{2} in resampleBandLaplacian, which tells the source samples
    // from the cells to be filled; change both together.
    this->*stage.expanded = spread(band, rows, columns, panRows, panColumns, 2, 0, 0);
  }
  releaseMember(band, rows);
}

// Even R (C) also relaxes the grid cells of the left and right columns (top
// and bottom rows); the corners stay.
void PAN_SHARPEN::resampleBandLaplacian(const BandStage& stage, int iterations) {
  unsigned char** a = this->*stage.expanded;
  if (!failed && a) {
    // With R = 5 the row test accepts only rows 1 and 3, while R = 6 makes it accept every row.
    // The column test works the same way on C.
    const int R = panRows, C = panColumns;
    runPasses(iterations, [&] {
      relaxationSweep<1>(
          a, R, C, OffGrid{2}, fourNeighbourMean,
          [R](int r) { return R % 2 == 0 || r % 2 != 0; },
          [C](int c) { return C % 2 == 0 || c % 2 != 0; }, [] {});
    });
  }
  // Called outside the condition, because writeBand is also what releases the expanded array after
  // a failure.
  writeBand(stage);
}

void PAN_SHARPEN::resampleBandBicubic(const BandStage& stage) {
  if (!failed && this->*stage.expanded) fillBicubic(this->*stage.expanded, panRows, panColumns);
  writeBand(stage);
}

// Settles where the expanded band waits for the Brovey transform. A band within the limit stays in
// its member; a larger one is written to its scratch file and released. After a failure nothing is
// written and the array is released.
void PAN_SHARPEN::writeBand(const BandStage& stage) {
  unsigned char**& a = this->*stage.expanded;
  if (!failed && a) {
    // The early return leaves the member set, and computeBroveyTransform relies on that: a
    // non-null member is read from memory, a null one from the file. A count equal to the limit
    // still stays in memory. The product is widened because 50000 by 50000 pixels, 2.5 billion,
    // would overflow an int.
    if ((long long)panRows * panColumns <= inMemoryPixelLimit) return;
    createScratchFolder();
    std::fstream& stream = this->*stage.stream;
    if (openNew(stream, scratchPath(stage.file), stage.failureLine)) {
      feedback().logLines({" ", stage.writingLine});
      writeRows(stream, a, panRows, panColumns, stage.failureLine);
    }
  }
  releaseMember(a, panRows);
}

// These wrappers give the three bands member functions of equal signature, which the table in
// BroveyProcessor.cpp can point to without knowing about BandStage.
void PAN_SHARPEN::expandRedArray() { expandBand(redStage); }
void PAN_SHARPEN::expandGreenArray() { expandBand(greenStage); }
void PAN_SHARPEN::expandBlueArray() { expandBand(blueStage); }
void PAN_SHARPEN::resampleRedArrayLaplacian(int n) { resampleBandLaplacian(redStage, n); }
void PAN_SHARPEN::resampleGreenArrayLaplacian(int n) { resampleBandLaplacian(greenStage, n); }
void PAN_SHARPEN::resampleBlueArrayLaplacian(int n) { resampleBandLaplacian(blueStage, n); }
void PAN_SHARPEN::resampleRedArray() { resampleBandBicubic(redStage); }
void PAN_SHARPEN::resampleGreenArray() { resampleBandBicubic(greenStage); }
void PAN_SHARPEN::resampleBlueArray() { resampleBandBicubic(blueStage); }
