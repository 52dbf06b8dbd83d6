#pragma once
// The message log of the TIFF reading code (through feedback()).
#include <cstddef>
#include <string>

// Appends one line to the message log.
void tiffLog(const std::string& line);
// The label followed by blanks up to width characters (never shortened).
std::string padLabel(const std::string& label, std::size_t width = 47);
