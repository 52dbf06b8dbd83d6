// The eight-bit decoders of GEOTIFF_FILE_CONTROLLER: each walks the strips
// or tiles of the file in order, hands each to one reader, and steps the
// progress bar and the message pump after each strip or tile row.
#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <utility>

#include "session/Feedback.h"
#include "session/Session.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "platform/SystemHooks.h"
#include "raster/tiff/ControllerProgress.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

namespace {

using tiff_progress::endProgress;
using tiff_progress::logDecoding;
using tiff_progress::startProgress;
using Reader = GET_GEOTIF_I8_DATA;

// A new, empty bitmap: 8-bit with the gray palette, or 24-bit.
TBitmap* emptyWindowBitmap(TImage* image, bool eightBit) {
  // The old picture is emptied before the format changes, so there are no earlier pixels to
  // convert. The result stays 0 x 0 until sizeWindowBitmap gives it a size.
  TBitmap* bitmap = image->Picture()->Bitmap();
  bitmap->setSize(0, 0);
  bitmap->setPixelFormat(eightBit ? pf8bit : pf24bit);
  return bitmap;
}

// Sizes the bitmap (ending the program when that fails), and the window's
// scroll ranges and client area (at most 500 x 500) for the image.
void sizeWindowBitmap(TForm* form, TImage* image, TBitmap* bitmap, int width, int height,
                      int imageWidth, int imageLength) {
  // The gray palette is set for indexed bitmaps alone; a 24-bit bitmap carries its colours in the
  // pixels.
  if (bitmap->PixelFormat() == pf8bit) bitmap->setGrayPalette();
  bitmap->setSize(width, height);
  // The size is read back as well as the failure flag, so a bitmap that came out smaller than
  // asked for also counts as a failure.
  if (bitmap->allocationFailed() || bitmap->Width() != width || bitmap->Height() != height) {
    ShowMessage(
        "Problem allocating memory resources. The program cannot progress further so shutting "
        "down.");
    // The decoders get no result from this function and draw straight after it, so it must not
    // return without a bitmap of the full size.
    exitProcess(0);
  }
  image->pictureChanged();
  // The scroll ranges follow the image and not the bitmap, which may be padded to whole tiles. An
  // image 300 wide and 1200 long gets a client area of 300 x 500 and a vertical range of 1200.
  form->HorzScrollBar()->setRange(imageWidth);
  form->VertScrollBar()->setRange(imageLength);
  form->setClientWidth(std::min(imageWidth, 500));
  form->setClientHeight(std::min(imageLength, 500));
}

// Tiles are drawn whole; the window's picture then keeps the image's own
// size, which the commands and the saves take for the image.
void cropToImage(TImage* image, int width, int height) {
  TBitmap* bitmap = image->Picture()->Bitmap();
  // A bitmap that already fits, as after a strip read, is left alone and causes no repaint.
  if (bitmap->Width() <= width && bitmap->Height() <= height) return;
  // Each side can only shrink: a 1024 x 768 bitmap for a 1000 x 700 image becomes 1000 x 700. This
  // relies on setSize keeping the pixels already drawn.
  bitmap->setSize(std::min(width, bitmap->Width()), std::min(height, bitmap->Height()));
  image->pictureChanged();
}

}  // namespace

// A nonzero arrayFlag fills the caller's array and returns before the image window is set up; zero
// draws into ImageForm instead. The array must already hold imageLength rows of imageWidth
// samples, as readGrayLayout allocates it.
void GEOTIFF_FILE_CONTROLLER::decodeGrayStrips(unsigned char** array, const char* path,
                                               unsigned char arrayFlag) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  const int length = h.imageLength, width = h.imageWidth, rowsPerStrip = h.rowsPerStrip;
  if (arrayFlag != 0) {
    logDecoding(false);
    startProgress(n);
    stripReader->resetRowCounter();
    if (bitsPerSample == 8) {
      // The last strip has its own reader because it may hold fewer rows: 100 rows at 8 per strip
      // make 12 full strips and one of 4.
      walkStripReaders(0, n, &Reader::readGray8Strip, &Reader::readGray8LastStrip, array,
                       h.stripOffsets, h.stripByteCounts, length, width, rowsPerStrip, path);
    } else if (bitsPerSample == 16) {
      decodeGray16To8Strips(array, path, false);
    } else {
      tiffLog("bitsPerSample error.");
    }
    endProgress();
    return;
  }

  tiffLog(" ");
  tiffLog(" Reading strip data and decoding.");
  startProgress(n - 1);
  TBitmap* bitmap = emptyWindowBitmap(ImageForm->Image1, use8BitDisplayBitmaps != 0);
  // The depth is tested before the bitmap is sized, so an unsupported depth leaves the window with
  // the empty bitmap and costs no image memory.
  if (bitsPerSample != 8 && bitsPerSample != 16) {
    tiffLog("bitsPerSample error.");
    endProgress();
    return;
  }
  sizeWindowBitmap(ImageForm, ImageForm->Image1, bitmap, width, length, width, length);
  startProgress(n);
  tiffLog("  ");
  feedback().setProgressPosition(0);
  tiffLog("  ");
  if (bitsPerSample == 8) {
    walkStripReaders(0, n, &Reader::showGray8Strip, &Reader::showGray8LastStrip, array,
                     h.stripOffsets, h.stripByteCounts, length, width, rowsPerStrip, path,
                     ImageForm);
  } else {
    // The last argument picks the destination: true here for the window, false above for the
    // array.
    decodeGray16To8Strips(array, path, true);
  }
  endProgress();
}

// Works like decodeGrayStrips, but a tile covers a block of the image and is handled whole,
// padding included. In array mode the array therefore needs the padded size that readGrayLayout
// gets from paddedTileSize.
void GEOTIFF_FILE_CONTROLLER::decodeGrayTiles(unsigned char** array, const char* path,
                                              unsigned char arrayFlag) {
  TIFF_HEADER& h = *tiffHeader;
  const int length = h.imageLength, width = h.imageWidth;
  const int tileRows = h.tileLength, tileColumns = h.tileWidth;
  // Both sizes are divisors below. Returning here leaves the window and the array untouched.
  if (tileRows <= 0 || tileColumns <= 0) return;
  // Rounds up, so a partly filled tile at the edge counts: width 1000 with tiles of 256 gives 1255
  // / 256 = 4 across. The sum is made in 64 bits because a width near the int limit would
  // overflow.
  const int across = int((int64_t(width) + tileColumns - 1) / tileColumns);
  const int down = int((int64_t(length) + tileRows - 1) / tileRows);
  // 16-bit tiles without a maximum: a first pass finds the largest sample,
  // in the file's own byte order.
  auto findTileMaximum = [&] {
    // A maximum that is already known saves the extra pass. Otherwise the tiles are read twice, as
    // the scale must be settled before the first sample is reduced to 8 bits.
    if (maxSampleValue != 0) return;
    walkTiles(0, [&](int index, int tileRow, int tileColumn) {
      maxSampleValue = std::max(
          maxSampleValue,
          stripReader->findTile16MaxMM(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                                       length, width, tileRows, tileColumns, path, maxSampleValue,
                                       bigEndian));
    });
    tiffLog("Max Value is:  " + std::to_string(maxSampleValue));
  };

  if (arrayFlag != 0) {
    logDecoding(true);
    if (bitsPerSample == 8) {
      walkTiles(0, [&](int index, int tileRow, int tileColumn) {
        stripReader->readTile8(index, tileRow, tileColumn, array, h.tileOffsets, h.tileByteCounts,
                               length, width, tileRows, tileColumns, path);
      });
    } else if (bitsPerSample == 16) {
      // The branch is already chosen, so the member can switch to the depth of the output. It
      // keeps the value 8 after the method returns, so code that needs the file's depth must read
      // it earlier.
      bitsPerSample = 8;
      findTileMaximum();
      walkTiles(0, [&](int index, int tileRow, int tileColumn) {
        stripReader->readTile16To8(index, tileRow, tileColumn, array, h.tileOffsets,
                                   h.tileByteCounts, length, width, tileRows, tileColumns, path,
                                   maxSampleValue, bigEndian);
      });
    } else {
      tiffLog("bitsPerSample error.");
    }
    endProgress();
    return;
  }

  tiffLog(" ");
  tiffLog(" Reading tile data and decoding.");
  TBitmap* bitmap = emptyWindowBitmap(ImageForm->Image1, use8BitDisplayBitmaps != 0);
  // The bitmap takes whole tiles while the scroll ranges take the image: 1000 x 700 with tiles of
  // 256 gives a 1024 x 768 bitmap.
  sizeWindowBitmap(ImageForm, ImageForm->Image1, bitmap, across * tileColumns, down * tileRows,
                   width, length);
  if (bitsPerSample == 8) {
    walkTiles(0, [&](int index, int tileRow, int tileColumn) {
      stripReader->showTile8(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                             tileRows, tileColumns, path, ImageForm);
    });
  } else if (bitsPerSample == 16) {
    bitsPerSample = 8;
    findTileMaximum();
    walkTiles(0, [&](int index, int tileRow, int tileColumn) {
      stripReader->showTile16(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                              tileRows, tileColumns, path, maxSampleValue, ImageForm, bigEndian);
    });
  }
  // Must follow the last tile, since the edge tiles are still drawn into the padding that this
  // removes.
  cropToImage(ImageForm->Image1, width, length);
  endProgress();
}

// Prepares RGBForm with a 24-bit bitmap. It must run before a reader draws there, because it
// discards the picture the window held.
void GEOTIFF_FILE_CONTROLLER::setUpRgbWindow() {
  const TIFF_HEADER& h = *tiffHeader;
  int64_t width = h.imageWidth, height = h.imageLength;
  if (h.isTiled() && h.tileWidth > 0 && h.tileLength > 0) {
    // Rounds up to a multiple of the tile size: 1000 with tiles of 256 becomes 4 * 256 = 1024. The
    // 64-bit type holds a result beyond the int range.
    width = (width + h.tileWidth - 1) / h.tileWidth * h.tileWidth;
    height = (height + h.tileLength - 1) / h.tileLength * h.tileLength;
  }
  TBitmap* bitmap = emptyWindowBitmap(RGBForm->Image1, false);
  // A padded size beyond int is capped rather than wrapped to a negative number, so the size check
  // in sizeWindowBitmap still compares meaningful values.
  sizeWindowBitmap(RGBForm, RGBForm->Image1, bitmap, int(std::min<int64_t>(width, INT32_MAX)),
                   int(std::min<int64_t>(height, INT32_MAX)), h.imageWidth, h.imageLength);
}

// Draws interleaved 8-bit colour into RGBForm. The layout table sends it files of three samples
// per pixel, so the strip readers are given no sample count, unlike those of loadChunkyRgb8.
void GEOTIFF_FILE_CONTROLLER::showChunkyRgb8(const char* path) {
  TIFF_HEADER& h = *tiffHeader;
  const bool tiled = h.isTiled();
  const int n = h.stripOffsetsCount;
  logDecoding(tiled);
  startProgress(tiled ? 0 : n - 1);
  setUpRgbWindow();
  feedback().setProgressShown(true);
  tiffLog("  ");
  tiffLog("Writing image data to the bitmap display object");
  tiffLog("  ");
  if (tiled) {
    walkTiles(0, [&](int index, int tileRow, int tileColumn) {
      stripReader->showTiledChunkyRgb8(index, tileRow, tileColumn, h.tileOffsets,
                                       h.tileByteCounts, h.tileLength, h.tileWidth, path, RGBForm,
                                       bitsPerSampleCount);
    });
  } else {
    walkStripReaders(0, n, &Reader::showChunkyRgb8Strip, &Reader::showChunkyRgb8LastStrip,
                     band1Array, band2Array, band3Array, h.stripOffsets, h.stripByteCounts,
                     h.imageLength, h.imageWidth, h.rowsPerStrip, path, RGBForm);
  }
  cropToImage(RGBForm->Image1, h.imageWidth, h.imageLength);
  endProgress();
}

// The arrays come in the order blue, green, red, so through intoBands blue lands in band1Array and
// red in band3Array. For a tiled file they must have the padded size, since edge tiles reach past
// the image.
void GEOTIFF_FILE_CONTROLLER::loadChunkyRgb8(unsigned char** blue, unsigned char** green,
                                             unsigned char** red, const char* path) {
  TIFF_HEADER& h = *tiffHeader;
  const bool tiled = h.isTiled();
  const int n = h.stripOffsetsCount;
  // Pixels of more than three samples: the first three are read.
  const int samples = bitsPerSampleCount;
  logDecoding(tiled);
  startProgress(tiled ? 0 : n - 1);
  if (tiled) {
    walkTiles(0, [&](int index, int tileRow, int tileColumn) {
      stripReader->readTiledChunkyRgb8(index, tileRow, tileColumn, blue, green, red,
                                       h.tileOffsets, h.tileByteCounts, h.imageLength,
                                       h.imageWidth, h.tileLength, h.tileWidth, path, samples);
    });
  } else {
    walkStripReaders(0, n, &Reader::readChunkyRgb8Strip, &Reader::readChunkyRgb8LastStrip, blue,
                     green, red, h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                     h.rowsPerStrip, path, samples);
  }
  endProgress();
}

// Walks strips and has no tile path; dispatchLayout lets a little-endian colour file through only
// with a tileWidth of 0. The caller's fourth array is band5Array.
void GEOTIFF_FILE_CONTROLLER::splitChunky4Band8(unsigned char** first, unsigned char** second,
                                                unsigned char** third, unsigned char** fourth,
                                                const char* path) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  startProgress(n - 1);
  walkStripReaders(0, n, &Reader::readChunky4Band8Strip, &Reader::readChunky4Band8LastStrip,
                   first, second, third, fourth, h.stripOffsets, h.stripByteCounts, h.imageLength,
                   h.imageWidth, h.rowsPerStrip, path);
  // The bands are written once the walk has finished, as each strip adds rows to all four arrays.
  writeFourBands(first, second, third, fourth);
}

namespace {

// Strips [first, end) of plane p (1..3) of n strips in all: as the colour
// decoders divide them for three planes, n / bands a plane for more.
std::pair<int, int> planeStrips(int plane, int n, int bands) {
  // With 4 bands and 12 strips each plane has 3, so planes 1 to 3 are strips 0-2, 3-5 and 6-8, and
  // strips 9-11 are not read.
  if (bands > 3) return {(plane - 1) * (n / bands), plane * (n / bands)};
  switch (plane) {
    case 1: return {0, n / 3};
    case 2: return {n / 3, 2 * n / 3};
    default: return {(n / 3) * 2, n};
  }
}

}  // namespace

// The empty target list gives three null arrays, so the planes go to the window alone.
void GEOTIFF_FILE_CONTROLLER::showPlanarRgb8(const char* path) {
  readPlanarRgb8Planes(path, true, {"Reading blue band.", "Reading green band.", "Reading red band."},
                       {});
}

// The targets are listed in plane order, the reverse of the parameters: plane 1 goes to red, which
// through intoBands is band3Array.
void GEOTIFF_FILE_CONTROLLER::loadPlanarRgb8(unsigned char** blue, unsigned char** green,
                                             unsigned char** red, const char* path) {
  readPlanarRgb8Planes(path, false, {"Reading red band.", "Reading green band.", "Reading blue band."},
                       {red, green, blue});
}

// Shared body of the four planar entry points. It settles the 16-bit scale, sets up RGBForm, then
// reads planes 1 to 3 in turn, each into the window, its target array or both. The caller fixes by
// the order of targets which plane fills which array; planeLines only feeds the log.
void GEOTIFF_FILE_CONTROLLER::readPlanarRgb8Planes(const char* path, bool show,
                                                   const std::array<const char*, 3>& planeLines,
                                                   const std::array<unsigned char**, 3>& targets,
                                                   bool sixteenBit) {
  TIFF_HEADER& h = *tiffHeader;
  const bool tiled = h.isTiled();
  const int bands = bitsPerSampleCount;
  // The planes come out as 8-bit samples even from a 16-bit file; the sixteenBit argument, not
  // this member, tells the readers below what the file holds.
  bitsPerSample = 8;
  // Without MaxSampleValue the divisor is the largest sample, as for gray files.
  if (sixteenBit && maxSampleValue == 0) {
    // The scan covers the blocks of the whole file, not of one plane, so the three colours share
    // one divisor and keep their balance.
    maxSampleValue = tiled ? stripReader->findBlocks16Max(0, h.tileOffsetsCount, h.tileOffsets,
                                                          h.tileByteCounts, path, bigEndian)
                           : stripReader->findBlocks16Max(0, h.stripOffsetsCount, h.stripOffsets,
                                                          h.stripByteCounts, path, bigEndian);
    tiffLog("Max Value is:  " + std::to_string(maxSampleValue));
  }
  logDecoding(tiled);
  tiffLog("Writing image data to the bitmap display object");
  // This runs for the load calls too, whose strip readers are also handed RGBForm.
  setUpRgbWindow();
  // The strip readers place a strip by its plane's share of the strips.
  const int n = h.stripOffsetsCount;
  // Strips belonging to the three planes that are read: 12 strips in 4 bands give 12 / 4 * 3 = 9,
  // so a third of the count is one plane's share of 3.
  const int count = bands > 3 ? n / bands * 3 : n;
  // Tiles across times tiles down, both rounded up: 1000 x 700 with tiles of 256 gives 4 * 3 = 12,
  // so the planes start at tiles 0, 12 and 24.
  const int tilesPerPlane =
      tiled ? int((int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth *
                  ((int64_t(h.imageLength) + h.tileLength - 1) / h.tileLength))
            : 0;
  for (int plane = 1; plane <= 3; ++plane) {
    tiffLog(" ");
    tiffLog(planeLines[size_t(plane - 1)]);
    // Closes the progress run of the plane before; the last plane's run is closed after the loop.
    if (plane > 1) endProgress();
    unsigned char** target = targets[size_t(plane - 1)];
    // The window is null only when 8-bit planes are loaded into arrays; 16-bit tiles get the
    // window in both modes.
    TRGBForm* window = show || sixteenBit ? RGBForm : nullptr;
    if (tiled) {
      walkTiles((plane - 1) * tilesPerPlane, [&](int index, int tileRow, int tileColumn) {
        // One tile reader serves the four cases: the bytes per sample, the window and the target,
        // either of which may be null, tell it what to do.
        stripReader->readTiledPlane(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                                    h.imageLength, h.imageWidth, h.tileLength, h.tileWidth, path,
                                    plane, sixteenBit ? 2 : 1, bigEndian, maxSampleValue, window,
                                    target);
      });
      continue;
    }
    startProgress(n / 3);
    const auto [first, end] = planeStrips(plane, n, bands);
    // The strip readers take different arguments, so each mix of depth and destination has its own
    // pair. The test for both flags must come first, or 16-bit showing would fall into the load
    // branch with a null target.
    if (sixteenBit && show) {
      walkStripReaders(first, end, &Reader::showPlanarRgb16Strip, &Reader::showPlanarRgb16LastStrip,
                       h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                       h.rowsPerStrip, path, RGBForm, plane, count, bigEndian, maxSampleValue);
    } else if (sixteenBit) {
      walkStripReaders(first, end, &Reader::loadPlanarRgb16Strip, &Reader::loadPlanarRgb16LastStrip,
                       h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                       h.rowsPerStrip, path, RGBForm, plane, count, bigEndian, target,
                       maxSampleValue);
    } else if (show) {
      walkStripReaders(first, end, &Reader::showPlanarRgb8Strip, &Reader::showPlanarRgb8LastStrip,
                       h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                       h.rowsPerStrip, path, RGBForm, plane, count);
    } else {
      walkStripReaders(first, end, &Reader::loadPlanarRgb8Strip, &Reader::loadPlanarRgb8LastStrip,
                       h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                       h.rowsPerStrip, path, RGBForm, plane, count, target);
    }
  }
  // Trims the tile padding once the three planes are drawn; a strip bitmap already has the image's
  // size.
  cropToImage(RGBForm->Image1, h.imageWidth, h.imageLength);
  endProgress();
}

// The final argument selects 16-bit reading, with samples scaled down by the maximum found or
// given.
void GEOTIFF_FILE_CONTROLLER::showPlanarRgb16(const char* path) {
  readPlanarRgb8Planes(path, true, {"Reading red band.", "Reading green band.", "Reading blue band."},
                       {}, true);
}

// Uses the same plane order as loadPlanarRgb8, so red again ends in the third parameter.
void GEOTIFF_FILE_CONTROLLER::loadPlanarRgb16(unsigned char** blue, unsigned char** green,
                                              unsigned char** red, const char* path) {
  readPlanarRgb8Planes(path, false, {"Reading red band.", "Reading green band.", "Reading blue band."},
                       {red, green, blue}, true);
}
