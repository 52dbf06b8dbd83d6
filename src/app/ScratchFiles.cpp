#include "app/ScratchFiles.h"

#include "platform/ScratchFolder.h"

const std::vector<std::string>& programScratchFiles() {
  static const std::vector<std::string> names = {
      // The RGB result planes handed to the save commands.
      "bArrayScratchFile.bin", "gArrayScratchFile.bin", "rArrayScratchFile.bin",
      // Pan sharpening: the bands and the hue and saturation planes.
      "blueArrayScratchFile.bin", "greenArrayScratchFile.bin", "redArrayScratchFile.bin",
      "hueArrayScratchFile.bin", "satArrayScratchFile.bin",
      // The hyperspherical angles of the AJISANE transform.
      "phi1ArrayScratchFile.bin", "phi2ArrayScratchFile.bin", "phi3ArrayScratchFile.bin",
      // Spectral unmixing outputs.
      "outfile1ScratchFile.bin", "outfile2ScratchFile.bin", "outfile3ScratchFile.bin",
      "outfile4ScratchFile.bin", "outfile5ScratchFile.bin",
      // A large band copied aside for display.
      "band80ScratchFile.bin"};
  return names;
}

void deleteProgramScratchFiles() {
  for (const std::string& name : programScratchFiles()) deleteScratchFile(name);
  removeScratchFolder();
}
