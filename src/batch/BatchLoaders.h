#pragma once
#include <memory>
#include <string>

class TForm11;
class GEOTIFF_FILE_CONTROLLER;
class L1G_READER;

// The readers one group works with: made by the runner as the group starts,
// gone when the group ends (releaseBatchGroup).
extern std::unique_ptr<GEOTIFF_FILE_CONTROLLER> batchGeotiffFileController;
extern std::unique_ptr<L1G_READER> batchL1gReader;

// ---- TIFF band loaders, through batchGeotiffFileController: the band moves
// from the controller into bandArrays[slot] (the controller keeps none), its
// size into slotRows/slotColumns. False when the file could not be read as a band.
bool loadTiffSlot1(TForm11& form, const std::string& path);  // also the first file name
bool loadTiffSlot2(TForm11& form, const std::string& path);
bool loadTiffSlot3(TForm11& form, const std::string& path);
bool loadTiffPan(TForm11& form, const std::string& path);       // slot 4, pan header
bool loadTiffPanShown(TForm11& form, const std::string& path);  // slot 4, no chain, drawn
bool loadTiffSlot4As8Bit(TForm11& form, const std::string& path);
bool loadTiffSlot5(TForm11& form, const std::string& path);
bool loadTiffSlot6(TForm11& form, const std::string& path);

// ---- L1G band loaders into bandArrays (l1gRows x l1gColumns; the pan at
// panLines x panSamples). False when the file could not be read.
bool loadL1gSlot1(TForm11& form, const std::string& path);
bool loadL1gSlot2(TForm11& form, const std::string& path);
bool loadL1gSlot3(TForm11& form, const std::string& path);
bool loadL1gSlot5(TForm11& form, const std::string& path);
bool loadL1gPan(TForm11& form, const std::string& path);

// ---- checks ----------------------------------------------------------------
bool checkBandFileSizes3(TForm11& form, const std::string& path1, const std::string& path2,
                         const std::string& path3);
bool checkBandFileSizes4(TForm11& form, const std::string& path1, const std::string& path2,
                         const std::string& path3, const std::string& path5);
// The first file's header into the form's probe fields; false when the file
// is no TIFF that can be read.
bool probeTiffHeader(TForm11& form, const std::string& path);
// Photometric 1, no compression, 8 or 16 bits, one bits value, chunky or one plane.
bool batchBandFormatAccepted(const TForm11& form);

// The image-processing options chain on one band; the result replaces it.
unsigned char** applyImageProcessing(TForm11& form, unsigned char** array, int rows,
                                     int desaturation, int clippingLevel, double sharpness,
                                     double contrast, double brightness, int columns);

// Frees whatever a group left: the readers and the form's band arrays.
void releaseBatchGroup(TForm11& form);
