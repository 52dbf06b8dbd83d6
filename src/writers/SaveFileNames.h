#pragma once
#include <string>
#include <vector>

// The name of one of several files saved from one chosen name: the last four
// characters of the chosen name (normally the extension with its dot) become
// "band", then `suffix` follows: scene.tif with "2.tif" gives sceneband2.tif.
// Only the file-name part changes; a shorter name is replaced whole, so the
// file always lands in the folder the person chose.
std::string bandFileName(const std::string& chosen, const std::string& suffix);
std::vector<std::string> bandFileNames(const std::string& chosen,
                                       const std::vector<std::string>& suffixes);

// The file of band `source` of batch subset run `run`: "band", the digit,
// " run-" and the run number: scene.tif gives sceneband2 run-1.tif.
std::string subsetRunFileName(const std::string& chosen, int source, int run);
