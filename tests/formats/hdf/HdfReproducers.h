#pragma once
// The files that once broke the HDF readers, kept below
// tests/formats/hdf/reproducers, one folder each.
#include <string>

// The one file of a reproducer folder copied into toFolder under its
// product name, which the readers choose by, and unpacked when it is kept
// xz-compressed; its new path.
std::string copyReproducer(const std::string& folder, const std::string& toFolder);
