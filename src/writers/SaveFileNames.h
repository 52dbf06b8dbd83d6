#pragma once
#include <string>

// The name of one of several files saved from one chosen name: the last four
// characters of the chosen name (normally the extension with its dot) become
// "band", then `suffix` follows: scene.tif with "2.tif" gives sceneband2.tif.
// Only the file-name part changes; a shorter name is replaced whole, so the
// file always lands in the folder the person chose.
std::string bandFileName(const std::string& chosen, const std::string& suffix);
