// The eight-bit decoders of GEOTIFF_FILE_CONTROLLER: each walks the strips
// or tiles of the file in order, hands each to one reader, and steps the
// progress bar and the message pump after each strip or tile row.
#include <algorithm>
#include <array>
#include <utility>

#include "app/MainWindow.h"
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
using tiff_progress::startProgress;

// A new, empty bitmap: 8-bit with the gray palette, or 24-bit.
TBitmap* emptyWindowBitmap(TImage* image, bool eightBit) {
  TBitmap* bitmap = image->Picture()->Bitmap();
  bitmap->setSize(0, 0);
  bitmap->setPixelFormat(eightBit ? pf8bit : pf24bit);
  return bitmap;
}

// Sizes the bitmap (ending the program when that fails), and the window's
// scroll ranges and client area (at most 500 x 500) for the image.
void sizeWindowBitmap(TForm* form, TImage* image, TBitmap* bitmap, int width, int height,
                      int imageWidth, int imageLength) {
  if (bitmap->PixelFormat() == pf8bit) bitmap->setGrayPalette();
  bitmap->setSize(width, height);
  if (bitmap->allocationFailed() || bitmap->Width() != width || bitmap->Height() != height) {
    ShowMessage(
        "Problem allocating memory resources. The program cannot progress further so shutting "
        "down.");
    exitProcess(0);
  }
  image->pictureChanged();
  form->HorzScrollBar()->setRange(imageWidth);
  form->VertScrollBar()->setRange(imageLength);
  form->setClientWidth(std::min(imageWidth, 500));
  form->setClientHeight(std::min(imageLength, 500));
}

}  // namespace

void GEOTIFF_FILE_CONTROLLER::decodeGrayStrips(unsigned char** array, const char* path,
                                               unsigned char arrayFlag) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  const int length = h.imageLength, width = h.imageWidth, rowsPerStrip = h.rowsPerStrip;
  if (arrayFlag != 0) {
    tiffLog(" ");
    tiffLog("Reading strip data and decoding.");
    tiffLog("  ");
    startProgress(n);
    stripReader->resetRowCounter();
    if (bitsPerSample == 8) {
      walkStrips(0, n, [&](int i, bool last) {
        if (last) {
          stripReader->readGray8LastStrip(i, array, h.stripOffsets, h.stripByteCounts, length,
                                          width, rowsPerStrip, path);
        } else {
          stripReader->readGray8Strip(i, array, h.stripOffsets, h.stripByteCounts, length, width,
                                      rowsPerStrip, path);
        }
      });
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
  if (bitsPerSample != 8 && bitsPerSample != 16) {
    tiffLog("bitsPerSample error.");
    endProgress();
    return;
  }
  sizeWindowBitmap(ImageForm, ImageForm->Image1, bitmap, width, length, width, length);
  startProgress(n);
  tiffLog("  ");
  MainWindow->ProgressBar1->setPosition(0);
  tiffLog("  ");
  if (bitsPerSample == 8) {
    walkStrips(0, n, [&](int i, bool last) {
      if (last) {
        stripReader->showGray8LastStrip(i, array, h.stripOffsets, h.stripByteCounts, length, width,
                                        rowsPerStrip, path, ImageForm);
      } else {
        stripReader->showGray8Strip(i, array, h.stripOffsets, h.stripByteCounts, length, width,
                                    rowsPerStrip, path, ImageForm);
      }
    });
  } else {
    decodeGray16To8Strips(array, path, true);
  }
  endProgress();
}

void GEOTIFF_FILE_CONTROLLER::decodeGrayTiles(unsigned char** array, const char* path,
                                              unsigned char arrayFlag) {
  TIFF_HEADER& h = *tiffHeader;
  const int length = h.imageLength, width = h.imageWidth;
  const int tileRows = h.tileLength, tileColumns = h.tileWidth;
  if (tileRows <= 0 || tileColumns <= 0) return;
  const int across = int((int64_t(width) + tileColumns - 1) / tileColumns);
  const int down = int((int64_t(length) + tileRows - 1) / tileRows);
  // Tiles row by row, one progress step and pump per tile row.
  auto walkTiles = [&](auto readTile) {
    tiffLog(" Tiles across is: " + std::to_string(across));
    tiffLog(" Tiles down is: " + std::to_string(down));
    startProgress(down);
    int index = 0;
    for (int tileRow = 0; tileRow < down; ++tileRow) {
      for (int tileColumn = 0; tileColumn < across && index < h.tileOffsetsCount; ++tileColumn)
        readTile(index++, tileRow, tileColumn);
      MainWindow->ProgressBar1->StepBy(1);
      processMessages();
    }
  };
  // 16-bit tiles without a maximum: a first pass finds the largest sample,
  // in the file's own byte order.
  auto findTileMaximum = [&] {
    if (maxSampleValue != 0) return;
    walkTiles([&](int index, int tileRow, int tileColumn) {
      maxSampleValue = std::max(
          maxSampleValue,
          stripReader->findTile16MaxMM(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                                       length, width, tileRows, tileColumns, path, maxSampleValue,
                                       bigEndian));
    });
    tiffLog("Max Value is:  " + std::to_string(maxSampleValue));
  };

  if (arrayFlag != 0) {
    tiffLog(" ");
    tiffLog("Reading tile data and decoding.");
    tiffLog("  ");
    if (bitsPerSample == 8) {
      walkTiles([&](int index, int tileRow, int tileColumn) {
        stripReader->readTile8(index, tileRow, tileColumn, array, h.tileOffsets, h.tileByteCounts,
                               length, width, tileRows, tileColumns, path);
      });
    } else if (bitsPerSample == 16) {
      bitsPerSample = 8;
      findTileMaximum();
      walkTiles([&](int index, int tileRow, int tileColumn) {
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
  sizeWindowBitmap(ImageForm, ImageForm->Image1, bitmap, across * tileColumns, down * tileRows,
                   width, length);
  if (bitsPerSample == 8) {
    walkTiles([&](int index, int tileRow, int tileColumn) {
      stripReader->showTile8(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                             tileRows, tileColumns, path, ImageForm);
    });
  } else if (bitsPerSample == 16) {
    bitsPerSample = 8;
    findTileMaximum();
    walkTiles([&](int index, int tileRow, int tileColumn) {
      stripReader->showTile16(index, tileRow, tileColumn, h.tileOffsets, h.tileByteCounts,
                              tileRows, tileColumns, path, maxSampleValue, ImageForm, bigEndian);
    });
  }
  endProgress();
}

void GEOTIFF_FILE_CONTROLLER::showChunkyRgb8(const char* path) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  tiffLog(" ");
  tiffLog("Reading strip data and decoding.");
  tiffLog("  ");
  startProgress(n - 1);
  TBitmap* bitmap = emptyWindowBitmap(RGBForm->Image1, false);
  sizeWindowBitmap(RGBForm, RGBForm->Image1, bitmap, h.imageWidth, h.imageLength, h.imageWidth,
                   h.imageLength);
  MainWindow->ProgressBar1->Show();
  tiffLog("  ");
  tiffLog("Writing image data to the bitmap display object");
  tiffLog("  ");
  walkStrips(0, n, [&](int i, bool last) {
    if (last) {
      stripReader->showChunkyRgb8LastStrip(i, band1Array, band2Array, band3Array, h.stripOffsets,
                                           h.stripByteCounts, h.imageLength, h.imageWidth,
                                           h.rowsPerStrip, path, RGBForm);
    } else {
      stripReader->showChunkyRgb8Strip(i, band1Array, band2Array, band3Array, h.stripOffsets,
                                       h.stripByteCounts, h.imageLength, h.imageWidth,
                                       h.rowsPerStrip, path, RGBForm);
    }
  });
  endProgress();
}

void GEOTIFF_FILE_CONTROLLER::loadChunkyRgb8(unsigned char** blue, unsigned char** green,
                                             unsigned char** red, const char* path) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  tiffLog(" ");
  tiffLog("Reading strip data and decoding.");
  tiffLog("  ");
  startProgress(n - 1);
  walkStrips(0, n, [&](int i, bool last) {
    if (last) {
      stripReader->readChunkyRgb8LastStrip(i, blue, green, red, h.stripOffsets, h.stripByteCounts,
                                           h.imageLength, h.imageWidth, h.rowsPerStrip, path);
    } else {
      stripReader->readChunkyRgb8Strip(i, blue, green, red, h.stripOffsets, h.stripByteCounts,
                                       h.imageLength, h.imageWidth, h.rowsPerStrip, path);
    }
  });
  endProgress();
}

void GEOTIFF_FILE_CONTROLLER::splitChunky4Band8(unsigned char** first, unsigned char** second,
                                                unsigned char** third, unsigned char** fourth,
                                                const char* path) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  startProgress(n - 1);
  walkStrips(0, n, [&](int i, bool last) {
    if (last) {
      stripReader->readChunky4Band8LastStrip(i, first, second, third, fourth, h.stripOffsets,
                                             h.stripByteCounts, h.imageLength, h.imageWidth,
                                             h.rowsPerStrip, path);
    } else {
      stripReader->readChunky4Band8Strip(i, first, second, third, fourth, h.stripOffsets,
                                         h.stripByteCounts, h.imageLength, h.imageWidth,
                                         h.rowsPerStrip, path);
    }
  });
  endProgress();
  refusePending("Writing the four band files");
}

namespace {

// Strips of plane p (1..3) of n strips, as the planar decoders divide them.
std::pair<int, int> planeStrips(int plane, int n) {
  switch (plane) {
    case 1: return {0, n / 3};
    case 2: return {n / 3, 2 * n / 3};
    default: return {(n / 3) * 2, n};
  }
}

}  // namespace

void GEOTIFF_FILE_CONTROLLER::showPlanarRgb8(const char* path) {
  readPlanarRgb8Planes(path, true, {"Reading blue band.", "Reading green band.", "Reading red band."},
                       {});
}

void GEOTIFF_FILE_CONTROLLER::loadPlanarRgb8(unsigned char** blue, unsigned char** green,
                                             unsigned char** red, const char* path) {
  readPlanarRgb8Planes(path, false, {"Reading red band.", "Reading green band.", "Reading blue band."},
                       {red, green, blue});
}

void GEOTIFF_FILE_CONTROLLER::readPlanarRgb8Planes(const char* path, bool show,
                                                   const std::array<const char*, 3>& planeLines,
                                                   const std::array<unsigned char**, 3>& targets,
                                                   bool sixteenBit) {
  TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  bitsPerSample = 8;
  tiffLog(" ");
  tiffLog("Reading strip data and decoding.");
  tiffLog("  ");
  tiffLog("Writing image data to the bitmap display object");
  TBitmap* bitmap = emptyWindowBitmap(RGBForm->Image1, false);
  sizeWindowBitmap(RGBForm, RGBForm->Image1, bitmap, h.imageWidth, h.imageLength, h.imageWidth,
                   h.imageLength);
  for (int plane = 1; plane <= 3; ++plane) {
    tiffLog(" ");
    tiffLog(planeLines[size_t(plane - 1)]);
    if (plane > 1) endProgress();
    startProgress(n / 3);
    const auto [first, end] = planeStrips(plane, n);
    unsigned char** target = targets[size_t(plane - 1)];
    walkStrips(first, end, [&](int i, bool last) {
      if (sixteenBit && show && last) {
        stripReader->showPlanarRgb16LastStrip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                              h.imageWidth, h.rowsPerStrip, path, RGBForm, plane,
                                              n, bigEndian, maxSampleValue);
      } else if (sixteenBit && show) {
        stripReader->showPlanarRgb16Strip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                          h.imageWidth, h.rowsPerStrip, path, RGBForm, plane, n,
                                          bigEndian, maxSampleValue);
      } else if (sixteenBit && last) {
        stripReader->loadPlanarRgb16LastStrip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                              h.imageWidth, h.rowsPerStrip, path, RGBForm, plane,
                                              n, bigEndian, target, maxSampleValue);
      } else if (sixteenBit) {
        stripReader->loadPlanarRgb16Strip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                          h.imageWidth, h.rowsPerStrip, path, RGBForm, plane, n,
                                          bigEndian, target, maxSampleValue);
      } else if (show && last) {        stripReader->showPlanarRgb8LastStrip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                             h.imageWidth, h.rowsPerStrip, path, RGBForm, plane, n);
      } else if (show) {
        stripReader->showPlanarRgb8Strip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                         h.imageWidth, h.rowsPerStrip, path, RGBForm, plane, n);
      } else if (last) {
        stripReader->loadPlanarRgb8LastStrip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                             h.imageWidth, h.rowsPerStrip, path, RGBForm, plane,
                                             n, target);
      } else {
        stripReader->loadPlanarRgb8Strip(i, h.stripOffsets, h.stripByteCounts, h.imageLength,
                                         h.imageWidth, h.rowsPerStrip, path, RGBForm, plane, n,
                                         target);
      }
    });
  }
  endProgress();
}

void GEOTIFF_FILE_CONTROLLER::showPlanarRgb16(const char* path) {
  readPlanarRgb8Planes(path, true, {"Reading red band.", "Reading green band.", "Reading blue band."},
                       {}, true);
}

void GEOTIFF_FILE_CONTROLLER::loadPlanarRgb16(unsigned char** blue, unsigned char** green,
                                              unsigned char** red, const char* path) {
  readPlanarRgb8Planes(path, false, {"Reading red band.", "Reading green band.", "Reading blue band."},
                       {red, green, blue}, true);
}
