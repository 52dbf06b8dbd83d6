#pragma once
// Log lines of the HDF readers: a label, its tabs and a number on one line.
#include <cstdint>
#include <string>

#include "session/Feedback.h"

inline void hdfLog(const std::string& line) { feedback().log(line); }
inline void hdfLog(const std::string& label, int tabs, int64_t value) {
  feedback().log(label + std::string(tabs, '\t') + std::to_string(value));
}
