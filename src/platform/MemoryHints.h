#pragma once
#include <cstddef>

// Asks the system to back the whole 2 MB pages inside a large block with
// huge pages, so that the block's first touch takes a few dozen page faults
// instead of tens of thousands. Only a hint: nothing changes when refused.
void adviseHugePages(void* block, size_t bytes);
