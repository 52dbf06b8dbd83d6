#pragma once
// The elements the HDF4 library reads on its way to a data set's samples:
// number types, dimension records and the other members of data groups,
// the headers of compressed, chunked and linked-block elements, and vdata
// and vgroup headers. The library trusts their sizes and fields; these
// checks refuse a file before it reaches the library when one of them would
// make it read or write outside its buffers.
#include <span>
#include <vector>

#include "formats/hdf/HdfDd.h"

// The descriptors of every block of the file, each element already known to
// lie within the file; file is the whole file's bytes. Each element is
// checked once and its answer kept for every descriptor or member naming
// it. A file whose elements would have the check look at more than a few
// times its bytes in all (elements laid over one another) is refused.
bool libraryElementsAreSound(std::span<const unsigned char> file,
                             const std::vector<HDF_DD>& descriptors);
