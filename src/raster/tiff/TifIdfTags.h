#pragma once
// One 12-byte image file directory entry, held in little-endian order:
// tag (0-1), field type (2-3), count (4-7), value or offset (8-11).
class TIF_IDF_TAGS {
 public:
  unsigned char bytes[12];
};
