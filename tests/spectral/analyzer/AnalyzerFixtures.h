#pragma once
// Band files written by libtiff and the answers to the analyzers' forms.
#include <functional>
#include <string>
#include <vector>

class Harness;

// The sample of band k (1-based) at (row, column) in the fixtures.
unsigned bandSample(int band, int row, int column);
// count one-band GeoTIFFs "<stem>k.tif", rows x columns, bits deep.
std::vector<std::string> writeBands(Harness& h, const std::string& stem, int count, int rows, int columns,
                                    int bits = 8);
// The form (spectralCriteriaForm or gapForm) answered with set(), then the button.
void answer(Harness& h, const std::string& form, const std::function<void()>& set = {},
            const char* button = "Button1");
