#pragma once
// What the windows other than the main window hold, to tell whether a
// command drew a result.
#include <cstdint>
#include <map>
#include <set>
#include <string>

// Per window: whether it is on screen, its pictures' sizes and a checksum of
// their pixels (a result drawn into a window not shown counts).
using Pictures = std::map<std::string, uint64_t>;

Pictures windowPictures();

// The windows whose pictures are not the same in both.
std::set<std::string> differingPictures(const Pictures& a, const Pictures& b);

// The names of the windows on screen, the main window left out.
std::set<std::string> windowsOnScreen();
