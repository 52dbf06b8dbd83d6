#pragma once
// The commands of the menu that arm the Point Spectrum Form for picks.
#include <string>
#include <vector>

extern const std::vector<std::string> spectrumPlotGenerators;
