#pragma once
#include <cstddef>

// Asks the system to back the whole 2 MB pages inside a band-sized block
// (8 MB or more; smaller ones are left alone) with huge pages, so that the
// block's first touch takes a few dozen page faults instead of tens of
// thousands. Only a hint: nothing changes when refused.
void adviseHugePages(void* block, size_t bytes);

// Writes a zero into every 4 KB page of a fresh band-sized block (8 MB or
// more) on all cores, so that the system's zeroing of new pages is shared
// among the cores instead of falling on the block's first writer alone. Only
// for blocks whose contents are not yet set.
void touchPagesOnAllCores(void* block, size_t bytes);
