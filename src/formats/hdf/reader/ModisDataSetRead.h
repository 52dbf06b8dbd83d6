#pragma once
// The HDF4 library's side of a MODIS band read, run by the reader program in
// a process of its own (and by the fuzz target in its process): the data
// set of that name where the file names one so ("" for none), else the data
// sets before the one asked for by its place read and passed over; then its
// dimensions and, when it is expectedSize x expectedSize int16, its samples.
#include <string>

#include "formats/hdf/reader/HdfReaderReply.h"

void readModisDataSet(const std::string& fileName, int setIndex, int expectedSize, const std::string& setName,
                      hdfreply::Writer& reply);
