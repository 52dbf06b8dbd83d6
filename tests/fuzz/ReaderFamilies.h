#pragma once
// The strip and tile readers that the bundle splitters and the spectral
// readers call directly, run over a file's own tables into arrays of its
// size: every strip through the family the choice byte picks (every tile
// through all tile readers), with a band and sample count it picks too,
// out-of-range ones included.
#include <string>

void readWithEveryReaderFamily(const std::string& path, unsigned char choice);
