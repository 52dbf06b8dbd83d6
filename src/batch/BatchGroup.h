#pragma once
#include <array>
#include <string>

class TForm11;

// One group of the batch list as the dispatcher hands it to a runner: the
// paths and extensions of slots 1..size, at index 0..size-1.
struct BatchGroup {
  int size = 0;
  int firstIndex = 0;  // index of the group's first file in the list
  std::array<std::string, 6> names;
  std::array<std::string, 6> extensions;
};

// A runner works one group through and says whether its output was written.
using BatchRunner = bool (*)(TForm11& form, const BatchGroup& group);
