#pragma once
#include <cstdint>
#include <functional>

class OutputFile;

// Compresses an interleaved image (rows x columns x components bytes, top
// row first, components 1 gray or 3 red-green-blue) with libjpeg into an open
// file: default parameters, then `quality` with baseline forcing, one scan
// line a call. Logs "Compressing and writing JPEG file" and advances the
// progress bar a scan line at a time. The file is closed; on any failure it
// is removed, the failure reported, and false returned.
bool compressJpeg(OutputFile& file, const uint8_t* image, int columns, int rows, int components,
                  int quality);

// The same with the rows handed over one at a time (null when a row cannot
// be read, which fails the file), so that no whole image is held.
using JpegRowSource = std::function<const uint8_t*(int row)>;
bool compressJpegRows(OutputFile& file, const JpegRowSource& rowAt, int columns, int rows,
                      int components, int quality);
