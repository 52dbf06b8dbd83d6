// The band-slot loaders of GEOTIFF_FILE_CONTROLLER: one uncompressed,
// stripped, single-band file into a slot's arrays. Every slot is one row of
// the table below; the entries and their II and MM halves only pick it.
#include <climits>
#include <cstring>
#include <new>

#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "vcl/Application.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

// Which arrays a slot fills, and how it differs from the plain slots.
struct GEOTIFF_FILE_CONTROLLER::BandSlot {
  // The kind is read in two ways: arraysOf turns it into the arrays to fill, and the panchromatic
  // test picks the header, the size fields and the decoders.
  enum Kind {
    keepFlagOrDepth,  // 8-bit, 16-bit or both, by the session's keep-both flag and bit depth
    eightBitOnly,     // a 16-bit file is stored as 8 bits
    panchromatic,     // the pan header and size; 8 or 16 bits by bit depth only
  };
  // Not a unique key, since two rows carry 4. The loader tests it only for the extra steps of
  // slots 1 and 2.
  int number;
  Kind kind;
  // A pointer to the member rather than to the array, so the constant table needs no controller;
  // the array is looked up through this->* when it is assigned or decoded.
  unsigned char** GEOTIFF_FILE_CONTROLLER::*bytes;
  // A null here is never followed, because arraysOf asks for no 16-bit array for eightBitOnly. A
  // row of any other kind must name a real member.
  uint16_t** GEOTIFF_FILE_CONTROLLER::*words;  // null where the slot has none
  // Both halves return 1 when the slot was filled and 0 otherwise.
  int (GEOTIFF_FILE_CONTROLLER::*halfII)(const char*);
  int (GEOTIFF_FILE_CONTROLLER::*halfMM)(const char*);
};

using Controller = GEOTIFF_FILE_CONTROLLER;
using Slot = Controller::BandSlot;

namespace {

// The halves named in a row must pass that same row on to loadSlotHalf. If they differed, the
// entry would choose its header by one row and the half would fill the arrays of another.
const Slot slot1{1, Slot::keepFlagOrDepth, &Controller::band1Array, &Controller::band1Array16,
                 &Controller::loadBandSlot1II, &Controller::loadBandSlot1MM};
const Slot slot2{2, Slot::keepFlagOrDepth, &Controller::band2Array, &Controller::band2Array16,
                 &Controller::loadBandSlot2II, &Controller::loadBandSlot2MM};
const Slot slot3{3, Slot::keepFlagOrDepth, &Controller::band3Array, &Controller::band3Array16,
                 &Controller::loadBandSlot3II, &Controller::loadBandSlot3MM};
// Shares band4Array with the next row, so a later load through either one replaces the pointer.
// This row works with tiffHeader, the other with panTiffHeader.
const Slot slot4As8Bit{4, Slot::eightBitOnly, &Controller::band4Array, nullptr,
                       &Controller::loadBandSlot4As8BitII, &Controller::loadBandSlot4As8BitMM};
const Slot slot4Pan{4, Slot::panchromatic, &Controller::band4Array, &Controller::band4Array16,
                    &Controller::loadBandSlot4II, &Controller::loadBandSlot4MM};
const Slot slot5{5, Slot::keepFlagOrDepth, &Controller::band5Array, &Controller::band5Array16,
                 &Controller::loadBandSlot5II, &Controller::loadBandSlot5MM};
const Slot slot6{6, Slot::keepFlagOrDepth, &Controller::band6Array, &Controller::band6Array16,
                 &Controller::loadBandSlot6II, &Controller::loadBandSlot6MM};
const Slot slot7{7, Slot::keepFlagOrDepth, &Controller::band7Array, &Controller::band7Array16,
                 &Controller::loadBandSlot7II, &Controller::loadBandSlot7MM};
const Slot slot8{8, Slot::keepFlagOrDepth, &Controller::band8Array, &Controller::band8Array16,
                 &Controller::loadBandSlot8II, &Controller::loadBandSlot8MM};
const Slot slot9{9, Slot::keepFlagOrDepth, &Controller::band9Array, &Controller::band9Array16,
                 &Controller::loadBandSlot9II, &Controller::loadBandSlot9MM};
const Slot slot10{10, Slot::keepFlagOrDepth, &Controller::band10Array, &Controller::band10Array16,
                  &Controller::loadBandSlot10II, &Controller::loadBandSlot10MM};
const Slot slot11{11, Slot::eightBitOnly, &Controller::band11Array, nullptr,
                  &Controller::loadBandSlot11II, &Controller::loadBandSlot11MM};
const Slot slot12{12, Slot::eightBitOnly, &Controller::band12Array, nullptr,
                  &Controller::loadBandSlot12II, &Controller::loadBandSlot12MM};
const Slot slot13{13, Slot::eightBitOnly, &Controller::band13Array, nullptr,
                  &Controller::loadBandSlot13II, &Controller::loadBandSlot13MM};

const char* const notAcceptable = "Not an acceptabe .tiff file.";

bool keepsBoth() { return session().getKeepBoth8And16Bit(); }
bool deeperThan8Bits() { return session().getDataBitDepth() > 8; }

// Computed afresh from the session for the check, the allocation and the decoding, so the
// keep-both flag and bit depth must stay unchanged during one load. Otherwise a decoder could be
// handed an array that was not allocated.
struct SlotArrays {
  bool bytes, words;
};

// The arrays a slot fills: 8 bits, 16 bits or both, by the session's keep-both
// flag and bit depth. A 16-bit array is filled only from 16-bit samples.
SlotArrays arraysOf(Slot::Kind kind, int bitsPerSample) {
  const bool sixteenBitFile = bitsPerSample == 16;
  switch (kind) {
    case Slot::keepFlagOrDepth:
      // With keep-both off and a depth of 11, a 16-bit file gives words only, and an 8-bit file
      // gives neither, which slotFillable turns down. With keep-both on, a 16-bit file gives both
      // and an 8-bit file gives bytes only.
      return {keepsBoth() || !deeperThan8Bits(), (keepsBoth() || deeperThan8Bits()) && sixteenBitFile};
    case Slot::panchromatic:
      // The keep-both flag is not consulted, so at most one of the two arrays is filled.
      return {!deeperThan8Bits(), deeperThan8Bits() && sixteenBitFile};
    // Leaves the switch for the bytes-only result below. Having no default lets a compiler warn
    // when a new kind is not handled.
    case Slot::eightBitOnly:
      break;
  }
  return {true, false};
}

}  // namespace

// ---- Entries and halves ------------------------------------------------------------------

bool Controller::loadBandSlot1(const char* path) { return loadSlotEntry(path, slot1); }
bool Controller::loadBandSlot2(const char* path) { return loadSlotEntry(path, slot2); }
bool Controller::loadBandSlot3(const char* path) { return loadSlotEntry(path, slot3); }
bool Controller::loadBandSlot4As8Bit(const char* path) { return loadSlotEntry(path, slot4As8Bit); }
bool Controller::loadBandSlot4(const char* path) { return loadSlotEntry(path, slot4Pan); }
bool Controller::loadBandSlot5(const char* path) { return loadSlotEntry(path, slot5); }
bool Controller::loadBandSlot6(const char* path) { return loadSlotEntry(path, slot6); }
bool Controller::loadBandSlot7(const char* path) { return loadSlotEntry(path, slot7); }
bool Controller::loadBandSlot8(const char* path) { return loadSlotEntry(path, slot8); }
bool Controller::loadBandSlot9(const char* path) { return loadSlotEntry(path, slot9); }
bool Controller::loadBandSlot10(const char* path) { return loadSlotEntry(path, slot10); }
bool Controller::loadBandSlot11(const char* path) { return loadSlotEntry(path, slot11); }
bool Controller::loadBandSlot12(const char* path) { return loadSlotEntry(path, slot12); }
bool Controller::loadBandSlot13(const char* path) { return loadSlotEntry(path, slot13); }

// The halves only fix the row and the byte order: false for II, true for MM.
int Controller::loadBandSlot1II(const char* path) { return loadSlotHalf(path, slot1, false); }
int Controller::loadBandSlot1MM(const char* path) { return loadSlotHalf(path, slot1, true); }
int Controller::loadBandSlot2II(const char* path) { return loadSlotHalf(path, slot2, false); }
int Controller::loadBandSlot2MM(const char* path) { return loadSlotHalf(path, slot2, true); }
int Controller::loadBandSlot3II(const char* path) { return loadSlotHalf(path, slot3, false); }
int Controller::loadBandSlot3MM(const char* path) { return loadSlotHalf(path, slot3, true); }
int Controller::loadBandSlot4As8BitII(const char* path) {
  return loadSlotHalf(path, slot4As8Bit, false);
}
int Controller::loadBandSlot4As8BitMM(const char* path) {
  return loadSlotHalf(path, slot4As8Bit, true);
}
int Controller::loadBandSlot4II(const char* path) { return loadSlotHalf(path, slot4Pan, false); }
int Controller::loadBandSlot4MM(const char* path) { return loadSlotHalf(path, slot4Pan, true); }
int Controller::loadBandSlot5II(const char* path) { return loadSlotHalf(path, slot5, false); }
int Controller::loadBandSlot5MM(const char* path) { return loadSlotHalf(path, slot5, true); }
int Controller::loadBandSlot6II(const char* path) { return loadSlotHalf(path, slot6, false); }
int Controller::loadBandSlot6MM(const char* path) { return loadSlotHalf(path, slot6, true); }
int Controller::loadBandSlot7II(const char* path) { return loadSlotHalf(path, slot7, false); }
int Controller::loadBandSlot7MM(const char* path) { return loadSlotHalf(path, slot7, true); }
int Controller::loadBandSlot8II(const char* path) { return loadSlotHalf(path, slot8, false); }
int Controller::loadBandSlot8MM(const char* path) { return loadSlotHalf(path, slot8, true); }
int Controller::loadBandSlot9II(const char* path) { return loadSlotHalf(path, slot9, false); }
int Controller::loadBandSlot9MM(const char* path) { return loadSlotHalf(path, slot9, true); }
int Controller::loadBandSlot10II(const char* path) { return loadSlotHalf(path, slot10, false); }
int Controller::loadBandSlot10MM(const char* path) { return loadSlotHalf(path, slot10, true); }
int Controller::loadBandSlot11II(const char* path) { return loadSlotHalf(path, slot11, false); }
int Controller::loadBandSlot11MM(const char* path) { return loadSlotHalf(path, slot11, true); }
int Controller::loadBandSlot12II(const char* path) { return loadSlotHalf(path, slot12, false); }
int Controller::loadBandSlot12MM(const char* path) { return loadSlotHalf(path, slot12, true); }
int Controller::loadBandSlot13II(const char* path) { return loadSlotHalf(path, slot13, false); }
int Controller::loadBandSlot13MM(const char* path) { return loadSlotHalf(path, slot13, true); }

// ---- The family ----------------------------------------------------------------------------

bool Controller::loadSlotEntry(const char* path, const BandSlot& slot) {
  const bool pan = slot.kind == BandSlot::panchromatic;
  // Stays false if the callback is not run, so a file that never reaches a half is reported as not
  // filled.
  bool filled = false;
  readWithNewHeader(path, pan, [&](bool mm) {
    // The byte order passed to the callback picks the half, and only a return of exactly 1 counts
    // as filled.
    filled = (this->*(mm ? slot.halfMM : slot.halfII))(path) == 1;
    (pan ? panTiffHeader : tiffHeader)->releaseStripArrays();
  });
  return filled;
}

int Controller::loadSlotHalf(const char* path, const BandSlot& slot, bool mm) {
  const bool pan = slot.kind == BandSlot::panchromatic;
  TIFF_HEADER& h = pan ? *panTiffHeader : *tiffHeader;
  // Byte order and sample maximum are controller state shared by all slots, so both are set anew
  // before anything is read from this file.
  bigEndian = mm ? 1 : 0;
  maxSampleValue = 0;
  // Paired with deleteStripReader at the end. The steps between use flags and nested conditions
  // instead of early returns, so the reader and the header's arrays are released on refusal too.
  newStripReader();
  readDirectory(h, path, mm);
  bool filled = false;
  if (h.refused()) {
    tiffLog(h.refusal());
    tiffLog(notAcceptable);
  } else {
    // Must come before allocation and decoding, which take the bit depth from this member, while
    // slotFillable takes it from the header. The copy keeps the three in agreement.
    bitsPerSample = h.bitsPerSample;
    photometric = h.photometricInterpretation;
    if (!pan) {
      columns = h.imageWidth;
      rows = h.imageLength;
    } else if (!mm) {
      panColumns = h.imageWidth;
      panRows = h.imageLength;
    }
    // In this function only slot 1 reads a georeference. The flag is cleared first so that a file
    // without a geokey directory does not inherit the previous file's state.
    if (slot.number == 1) {
      // Keeps the low 16 bits: 65535 stays as it is, while 65536 would become 0.
      maxSampleValue = uint16_t(h.maxSampleValue & 0xFFFF);
      session().sourceGeoreferenced = false;
      if (h.geoKeyDirectoryPresent == 1) readGeoreference(path, false);
    }
    // Nothing is allocated for a file the decoders cannot read, so the
    // command is told instead of working on unfilled arrays.
    if (slotImageUsable(h) && slotFillable(slot, h) && readSlotStripTables(h, path) &&
        allocateSlotArrays(slot, h.imageLength, h.imageWidth)) {
      // Slot 2 reads no georeference here; it passes on the scale and tiepoint the controller
      // already holds, so the result depends on what was loaded earlier.
      if (slot.number == 2)
        propagateCornerCoordinates(pixelScaleX, pixelScaleY, tiepointI, tiepointJ, tiepointX,
                                   tiepointY, h.imageWidth, h.imageLength, 0, 1);
      decodeSlot(slot, path);
      // Reached only when every check and the allocation succeeded. decodeSlot returns nothing, so
      // it has no influence on this result.
      filled = true;
    }
    // Runs even when the checks turned the file down, so the size fields follow the last accepted
    // header and do not prove that arrays were filled. For a panchromatic MM file this is the only
    // place here that sets them.
    if (pan) {
      panColumns = h.imageWidth;
      panRows = h.imageLength;
    } else {
      columns = h.imageWidth;
      rows = h.imageLength;
    }
  }
  // The release comes after the last use of h, including the size fields above.
  if (slot.number == 1) {
    h.releaseAll(transformationPresent);
  } else {
    h.releaseEntriesAndStrips();
  }
  deleteStripReader();
  return filled ? 1 : 0;
}

// Runs first in the chain of checks, because the later steps rely on it: positive dimensions,
// strip tables that exist, and a pixel count that fits an int.
bool Controller::slotImageUsable(const TIFF_HEADER& h) {
  if (h.compression != 1 || h.isTiled() || h.stripOffsetsCount <= 0 ||
      h.stripOffsets == nullptr || h.stripByteCounts == nullptr || h.imageWidth <= 0 ||
      h.imageLength <= 0 || h.samplesPerPixel > 1) {
    tiffLog(notAcceptable);
    return false;
  }
  if (h.bitsPerSample != 8 && h.bitsPerSample != 16) {
    tiffLog("bitsPerSample error.");
    return false;
  }
  // Widened before multiplying, since the product can exceed 32 bits: 50000 x 50000 is
  // 2,500,000,000, above the INT_MAX of 2,147,483,647.
  const int64_t pixels = int64_t(h.imageWidth) * h.imageLength;
  if (pixels > INT_MAX) {
    // Beyond what a band array can index: refused, and the session goes on.
    tiffLog("The image of " + std::to_string(h.imageWidth) + " x " +
            std::to_string(h.imageLength) + " pixels is too large to load.");
    Refuse("Processing error.  Memory resources may have been exceeded.");
    return false;
  }
  // Uncompressed samples take their full size in the file, so a header promising more is refused
  // before memory is allocated. 10000 x 10000 pixels at 16 bits need 200,000,000 bytes; a file of
  // exactly that size still passes.
  if (pixels * (h.bitsPerSample / 8) > h.fileSize) {
    tiffLog("The image needs more bytes than the file holds.");
    tiffLog(notAcceptable);
    return false;
  }
  return true;
}

// Fails only when arraysOf asks for neither array; eightBitOnly slots always pass.
bool Controller::slotFillable(const BandSlot& slot, const TIFF_HEADER& h) {
  const SlotArrays arrays = arraysOf(slot.kind, h.bitsPerSample);
  if (arrays.bytes || arrays.words) return true;
  // A 16-bit session cannot take its band from 8-bit samples.
  tiffLog("bitsPerSample error.");
  tiffLog(notAcceptable);
  return false;
}

// Called only after slotImageUsable has accepted the header, as the order of the && chain ensures.
bool Controller::readSlotStripTables(TIFF_HEADER& h, const char* path) {
  if (readStripTablesOf(h, path)) return true;
  tiffLog(notAcceptable);
  return false;
}

bool Controller::allocateSlotArrays(const BandSlot& slot, int bandRows, int bandColumns) {
  const auto [bytes, words] = arraysOf(slot.kind, bitsPerSample);
  // What no decoder fills (a 16-bit array at 8-bit depth, the samples of a
  // decoder still to come) reads as 0 rather than as old memory.
  const bool sixteenBitFile = bitsPerSample == 16;
  const size_t pixels = size_t(bandRows) * size_t(bandColumns);
  // Lives only for this call and is deleted on success and on failure. The arrays are used after
  // that, so deleting the allocator must not free them.
  allocator = new AllocationManager;
  bool allocated = true;
  try {
    if (words) {
      uint16_t** band = allocator->allocateUInt16Rows(nullptr, bandRows, bandColumns);
      // Clears the whole band in one call, which relies on the rows lying in one contiguous block
      // that starts at band[0].
      std::memset(band[0], 0, pixels * sizeof(uint16_t));
      // Assigned only after the allocation succeeded; if it throws, the member keeps its former
      // value.
      this->*slot.words = band;
    }
    if (bytes) {
      unsigned char** band = allocator->allocateByteRows(nullptr, bandRows, bandColumns);
      // For an 8-bit file the array is left as allocated, so its contents come from the decoder
      // alone.
      if (sixteenBitFile) std::memset(band[0], 0, pixels);
      this->*slot.bytes = band;
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory becomes a false return, so the caller skips decoding, still does its
    // cleanup and reports 0.
    tiffLog("Not enough memory for the band.");
    Refuse("Processing error.  Memory resources may have been exceeded.");
    allocated = false;
  }
  delete allocator;
  allocator = nullptr;
  return allocated;
}

// Expects the arrays to have been allocated under the same session settings. When both are wanted,
// the file is decoded twice from its path, first into 16 bits and then into 8.
void Controller::decodeSlot(const BandSlot& slot, const char* path) {
  const SlotArrays arrays = arraysOf(slot.kind, bitsPerSample);
  const bool pan = slot.kind == BandSlot::panchromatic;
  if (arrays.words) {
    if (pan) {
      decodePanGray16Strips(this->*slot.words, path);
    } else {
      decodeGray16Strips(this->*slot.words, path);
    }
  }
  if (arrays.bytes) {
    if (pan) {
      decodePanStrips(this->*slot.bytes, path);
    } else {
      decodeGrayStrips(this->*slot.bytes, path, 1);
    }
  }
}
