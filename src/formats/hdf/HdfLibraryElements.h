#pragma once
// The elements the HDF4 library reads on its way to a data set's samples:
// number types, dimension records and the other members of data groups,
// the headers of compressed, chunked and linked-block elements, and vdata
// and vgroup headers. The library trusts their sizes and fields; these
// checks refuse a file before it reaches the library when one of them would
// make it read or write outside its buffers.
#include <istream>
#include <vector>

#include "formats/hdf/HdfDd.h"

// The descriptors of every block of the file, each element already known to
// lie within the file; the stream is the open file.
bool libraryElementsAreSound(std::istream& file, const std::vector<HDF_DD>& descriptors);
