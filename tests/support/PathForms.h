#pragma once
// Names of one input file other than its own path, for saves that must
// never write onto an input whatever it is called.
#include <functional>
#include <string>
#include <vector>

struct PathForm {
  std::string form;    // how the name reaches the input
  std::string chosen;  // the name typed in the save dialog
};

// The names to type, each making a save write (by `derive`) onto `input` in
// `folder`: `direct` typed in the folder itself; the same through a link to
// the folder, through "sub/..", through a doubled slash, through "./"; and
// other names whose derived file is made here a symbolic link, or a hard
// link, to the input.
std::vector<PathForm> inputReachingNames(
    const std::string& folder, const std::string& direct, const std::string& input,
    const std::function<std::string(const std::string&)>& derive);
