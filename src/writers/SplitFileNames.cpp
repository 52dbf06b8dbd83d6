/*
 * Finds where the file name starts, then splices the text in without touching the folder.
 */
#include "writers/SplitFileNames.h"

std::string insertBeforeLastFour(const std::string& chosen, const std::string& text) {
  const size_t slash = chosen.find_last_of("/\\");
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // A name under four characters gets the text in front: /data/ab with "-1" gives /data/-1ab.
  const size_t at = chosen.size() - nameStart >= 4 ? chosen.size() - 4 : nameStart;
  return chosen.substr(0, at) + text + chosen.substr(at);
}
