#pragma once
// DTED cells built byte by byte: header, then each longitude profile's posts
// from south to north as big-endian signed-magnitude values.
#include <cstdint>
#include <functional>
#include <string>

// post(profile, k) with k = 0 the southernmost post; countChar at byte 47.
void writeDtedCell(const std::string& path, char countChar, int n,
                   const std::function<int(int profile, int post)>& post);
