#pragma once
#include <string>

// One of several files named after one chosen name: text goes before the
// chosen name's last four characters (normally its extension), taken only
// from the file-name part, so that the file stays in the chosen folder:
// /data/scene.tif with "-1" gives /data/scene-1.tif.
std::string insertBeforeLastFour(const std::string& chosen, const std::string& text);
