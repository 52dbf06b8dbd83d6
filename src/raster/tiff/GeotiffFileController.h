#pragma once
// The object through which commands read TIFF and GeoTIFF files: each entry
// point reads the header and directory, the georeference, and the pixels
// through the decoder that fits the file's layout. All members are public;
// commands read the band arrays and several values directly. The controller
// never frees the band arrays it fills: the command or the session owns them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class AllocationManager;
class GET_GEOTIF_I8_DATA;
class TIFF_HEADER;
class graphicsProcessor;

class GEOTIFF_FILE_CONTROLLER {
 public:
  GEOTIFF_FILE_CONTROLLER();
  ~GEOTIFF_FILE_CONTROLLER();
  GEOTIFF_FILE_CONTROLLER(const GEOTIFF_FILE_CONTROLLER&) = delete;
  GEOTIFF_FILE_CONTROLLER& operator=(const GEOTIFF_FILE_CONTROLLER&) = delete;

  TIFF_HEADER* tiffHeader = nullptr;
  unsigned char** imageArray = nullptr;
  unsigned char** band1Array = nullptr;
  unsigned char** band2Array = nullptr;
  unsigned char** band3Array = nullptr;
  unsigned char** band4Array = nullptr;
  unsigned char** band5Array = nullptr;
  unsigned char** band6Array = nullptr;
  unsigned char** band7Array = nullptr;
  unsigned char** band8Array = nullptr;
  unsigned char** band9Array = nullptr;
  unsigned char** band10Array = nullptr;
  unsigned char** band11Array = nullptr;
  unsigned char** band12Array = nullptr;
  unsigned char** band13Array = nullptr;
  uint16_t** band1Array16 = nullptr;
  uint16_t** band2Array16 = nullptr;
  uint16_t** band3Array16 = nullptr;
  uint16_t** band4Array16 = nullptr;
  uint16_t** band5Array16 = nullptr;
  uint16_t** band6Array16 = nullptr;
  uint16_t** band7Array16 = nullptr;
  uint16_t** band8Array16 = nullptr;
  uint16_t** band9Array16 = nullptr;
  uint16_t** band10Array16 = nullptr;
  TIFF_HEADER* panTiffHeader = nullptr;
  double upperLeftX = 0.0, lowerRightX = 0.0, upperLeftY = 0.0, lowerRightY = 0.0;
  float spectralFactors[5] = {};
  graphicsProcessor* spectralProcessor = nullptr;
  int displayBits = 8;
  int stripIndex = 0;
  uint32_t ifdOffset = 0;
  GET_GEOTIF_I8_DATA* stripReader = nullptr;
  AllocationManager* allocator = nullptr;
  int byteOrder = 0;
  int rows = 0, columns = 0;
  int panRows = 0, panColumns = 0;
  int bitsPerSample = 0;
  int planarConfiguration = 0;
  int photometric = 0;
  uint16_t maxSampleValue = 0;
  int tileWidth = 0, tileLength = 0;
  int samplesPerPixel = 0;
  bool previewed = false;
  int initialConstant = 256000;
  int pixelCountLimit = 0;
  double pixelScaleX = 0.0, pixelScaleY = 0.0;
  // The header's arrays: valid only while the header of the entry point lives.
  double* tiepoints = nullptr;
  double* transformation = nullptr;
  unsigned char transformationPresent = 0;
  unsigned char bigEndian = 0;
  int projectedCsType = 0;
  double tiepointI = 0.0, tiepointJ = 0.0, tiepointX = 0.0, tiepointY = 0.0;
  unsigned char northernHemisphere = 0;
  int compression = 0;
  int bitsPerSampleCount = 0;
  std::string outputBaseName;
  unsigned char use8BitDisplayBitmaps = 0;
  int tiledRows = 0;
  int64_t bandFileSize = 0;
  int modelType = 0;
  int tiepointCount = 0;
  float** elevationArray = nullptr;
  unsigned char spectralModeFlag = 0;
  int transformationCount = 0;

  // ---- Entry points ------------------------------------------------------------
  // Full read: array flag 0 shows or splits the file, not 0 fills band arrays.
  void openTiffFile(const char* path, unsigned char arrayFlag);
  // Layout and georeference without pixels, read back through the getters.
  void previewTiffHeader(const char* path, int flag);

  // ---- Band-slot loaders: one stripped gray band file into the slot's array --------
  // Each entry opens the header and runs the half of the file's byte order. It
  // returns whether the slot's arrays were filled; a file it cannot read is
  // reported in the log and leaves the arrays as they were. Slot 1 also reads
  // the georeference; slot 2 hands it to the windows again at its own size.
  bool loadBandSlot1(const char* path);
  int loadBandSlot1II(const char* path);
  int loadBandSlot1MM(const char* path);
  bool loadBandSlot2(const char* path);
  int loadBandSlot2II(const char* path);
  int loadBandSlot2MM(const char* path);
  bool loadBandSlot3(const char* path);
  int loadBandSlot3II(const char* path);
  int loadBandSlot3MM(const char* path);
  bool loadBandSlot5(const char* path);
  int loadBandSlot5II(const char* path);
  int loadBandSlot5MM(const char* path);
  bool loadBandSlot6(const char* path);
  int loadBandSlot6II(const char* path);
  int loadBandSlot6MM(const char* path);
  bool loadBandSlot7(const char* path);
  int loadBandSlot7II(const char* path);
  int loadBandSlot7MM(const char* path);
  bool loadBandSlot8(const char* path);
  int loadBandSlot8II(const char* path);
  int loadBandSlot8MM(const char* path);
  bool loadBandSlot9(const char* path);
  int loadBandSlot9II(const char* path);
  int loadBandSlot9MM(const char* path);
  bool loadBandSlot10(const char* path);
  int loadBandSlot10II(const char* path);
  int loadBandSlot10MM(const char* path);
  bool loadBandSlot11(const char* path);
  int loadBandSlot11II(const char* path);
  int loadBandSlot11MM(const char* path);
  bool loadBandSlot12(const char* path);
  int loadBandSlot12II(const char* path);
  int loadBandSlot12MM(const char* path);
  bool loadBandSlot13(const char* path);
  int loadBandSlot13II(const char* path);
  int loadBandSlot13MM(const char* path);
  // What one slot reads into (defined with the loaders).
  struct BandSlot;
  // Slot 4 as 8 bits, sized like the other slots.
  bool loadBandSlot4As8Bit(const char* path);
  int loadBandSlot4As8BitII(const char* path);
  int loadBandSlot4As8BitMM(const char* path);
  // Slot 4 through the pan header: sets panRows and panColumns only.
  bool loadBandSlot4(const char* path);
  int loadBandSlot4II(const char* path);
  int loadBandSlot4MM(const char* path);

  // ---- Sixteen-bit feed readers: a 16-bit band into the caller's array -----------
  // Each gives null when the file could not be read (the log says why); the
  // band is then the caller's still.
  float** readBand16AsFloat(const char* path, float** band, float gain, float offset, int mode);
  float** readBand16AsFloatBody(const char* path, float** band, float gain, float offset,
                                int mode);
  uint16_t** readBand16IntoRows(const char* path, uint16_t** band, float gain, float offset,
                                int mode);
  uint16_t** readBand16IntoRowsBody(const char* path, uint16_t** band, float gain, float offset,
                                    int mode);

  // ---- Release of band arrays (the caller clears its pointer) -------------------
  void releaseBandArray8(unsigned char** band, int bandRows);
  void releaseBandArray16(uint16_t** band, int bandRows);
  void releaseBandArrayFloat(float** band, int bandRows);
  // Every band array the controller still points at, for a command that
  // ends early on a failure; the pointers are cleared.
  void releaseHeldBands();

  // ---- Band-file size checks (the files of one scene, in slot order) -----------
  // Three files pass when no two differ by 10 bytes or more; a difference only
  // warns, but a file that cannot be opened fails.
  bool checkBandFileSizes3(const char* path1, const char* path2, const char* path3);
  // Four to nine files pass only when every size is the same.
  bool checkBandFileSizes4(const char* path1, const char* path2, const char* path3,
                           const char* path4);
  bool checkBandFileSizes5(const char* path1, const char* path2, const char* path3,
                           const char* path4, const char* path5);
  bool checkBandFileSizes6(const char* path1, const char* path2, const char* path3,
                           const char* path4, const char* path5, const char* path6);
  bool checkBandFileSizes8(const char* path1, const char* path2, const char* path3,
                           const char* path4, const char* path5, const char* path6,
                           const char* path7, const char* path8);
  bool checkBandFileSizes9(const char* path1, const char* path2, const char* path3,
                           const char* path4, const char* path5, const char* path6,
                           const char* path7, const char* path8, const char* path9);
  // The four-file check with one log line and bandFileSize left as it is.
  bool checkBandFileSizes4Brief(const char* path1, const char* path2, const char* path3,
                                const char* path4);

  // ---- Steps ---------------------------------------------------------------------
  int checkByteOrder(const char* path);
  int checkPanByteOrder(const char* path);
  void readTiffII(const char* path, unsigned char arrayFlag);
  void readTiffMM(const char* path, unsigned char arrayFlag);
  void previewHeaderII(const char* path, int flag);
  void previewHeaderMM(const char* path, int flag);
  void processMessages();

  // ---- Georeference -----------------------------------------------------------------
  void computeCornerCoordinates(const double* tiepointArray, const double* transformationArray,
                                int pixelScaleCountValue);
  void showProjection(int epsgCode, double mapY, int flag);
  void propagateCornerCoordinates(double scaleX, double scaleY, double pointI, double pointJ,
                                  double pointX, double pointY, int columnCount, int rowCount,
                                  int unused1, int unused2);
  // The projection line for a code (empty when the code is not in the table).
  static std::string projectionText(int epsgCode, double mapY);

  // ---- Eight-bit decoders -------------------------------------------------------------
  // Gray strips into an array of rows x columns (flag not 0) or the band window.
  void decodeGrayStrips(unsigned char** array, const char* path, unsigned char arrayFlag);
  // Gray tiles into an array padded to whole tiles (flag not 0) or the band window.
  void decodeGrayTiles(unsigned char** array, const char* path, unsigned char arrayFlag);
  // A gray band through the pan header into an 8-bit array (16-bit scaled).
  void decodePanStrips(unsigned char** array, const char* path);
  void showChunkyRgb8(const char* path);
  void loadChunkyRgb8(unsigned char** blue, unsigned char** green, unsigned char** red,
                      const char* path);
  void showPlanarRgb8(const char* path);
  void loadPlanarRgb8(unsigned char** blue, unsigned char** green, unsigned char** red,
                      const char* path);
  // Fills the four arrays, writes them as four band files and frees them
  // (the four pointers are cleared).
  void splitChunky4Band8(unsigned char** first, unsigned char** second, unsigned char** third,
                         unsigned char** fourth, const char* path);

  // ---- Sixteen-bit, 32-bit and 16-bit colour decoders and the bundle splitters ---
  void decodeGray16Strips(uint16_t** array, const char* path);
  void decodePanGray16Strips(uint16_t** array, const char* path);
  float** readStrips16AsFloat(float** array, const char* path, unsigned char readFlag,
                              float gain, float offset, int mode);
  uint16_t** readStrips16IntoRows(uint16_t** array, const char* path, unsigned char readFlag,
                                  int unused1, int unused2, int unused3);
  void showPlanarRgb16(const char* path);
  void loadPlanarRgb16(unsigned char** blue, unsigned char** green, unsigned char** red,
                       const char* path);
  void readElevation32(float** array, const char* path, unsigned char arrayFlag);
  void splitTiled8Band16(unsigned char** array, const char* path);
  void splitTiled3Band8(unsigned char** array, const char* path);
  void splitChunky5Band8(unsigned char** array, const char* path, int bands);
  void splitChunky5Band16Keep16(unsigned char** array, const char* path, int bands);
  void splitChunky5Band16To8(unsigned char** array, const char* path, int bands);
  void splitChunky8Band16(unsigned char** array, const char* path, int bands);
  void splitPlanar4Band8(unsigned char** array, const char* path);
  void splitPlanar6Band8(unsigned char** array, const char* path);
  void splitPlanar8Band8(unsigned char** array, const char* path);
  void splitPlanar4Band16(unsigned char** array, const char* path);
  void splitPlanar8Band16(unsigned char** array, const char* path);
  void splitTiledMM4Band16(unsigned char** array, const char* path);
  void splitStripsMM4Band16(unsigned char** array, const char* path);

  // ---- Five-band 16-bit files and the 16-bit stretch -------------------------------
  // A pixel-interleaved five-sample 16-bit file into band1Array16..band5Array16.
  void loadFiveBandFile16(const char* path);
  void readFiveBandStrips16(const char* path, int samples);
  // A linear stretch from the smallest non-zero to the largest sample, into a
  // new band1Array (the previous one is not freed).
  unsigned char** stretchBand16ToSlot1(uint16_t** band, int bandRows, int bandColumns);
  uint16_t findMax16(uint16_t** band, int bandRows, int bandColumns);
  // 65535 when every sample is 0.
  uint16_t findMinNonZero16(uint16_t** band, int bandRows, int bandColumns);

  // ---- Strip distance readers: 16-bit reflectance band files, strip by strip, to
  // the distance or spectral angle of each pixel in the caller's float rows
  // (at least the first file's rows x columns). Each file is read through its
  // own directory; a file whose size, bits, compression or strips differ from
  // the first file's is refused. The output is cleared first; the result is
  // the output, or null when a file is refused or the reading is cancelled.
  // 7 distance, 700 angle: Landsat bands 1, 2, 3, 4, 5, 7.
  float** computeDistanceArray6(const std::array<const char*, 6>& paths,
                                const std::array<float, 6>& targets, float** output, float gain,
                                float offset, int analysisType);
  // 12 distance, 1200 angle: bands 1 to 7.
  float** computeDistanceArray7(const std::array<const char*, 7>& paths,
                                const std::array<float, 7>& targets, float** output, float gain,
                                float offset, int analysisType);
  // Scene 1 (bands 1, 2, 3, 4, 5, 7) against scene 2 (the same bands).
  float** computeChangeDistanceArray12(const std::array<const char*, 12>& paths, float** output,
                                       float gain, float offset);
  // By sensor, each strip to reflectance first: 8 ALI, 10 WorldView-2, 301/303
  // Landsat 8, 1302/1303 Sequoia, 2303/2305 RedEdge (the camera coefficients
  // of the "Sequoia Input Form"). A mode uses the first paths and targets.
  float** computeDistanceArray9(const std::array<const char*, 9>& paths,
                                const std::array<float, 9>& targets, float** output, float gain,
                                float offset, int analysisType);
  struct StripDistanceRequest;

  // ---- Getters and setters ---------------------------------------------------------------
  int getColumns() const { return columns; }
  int getRows() const { return rows; }
  int getTiledRows() const { return tiledRows; }
  int getPanColumns() const { return panColumns; }
  int getPanRows() const { return panRows; }
  int getBitsPerSample() const { return bitsPerSample; }
  int getBitsPerSampleCount() const { return bitsPerSampleCount; }
  int getPlanarConfiguration() const { return planarConfiguration; }
  int getSamplesPerPixel() const { return samplesPerPixel; }
  // Whether the last header preview read a directory it accepts.
  bool headerPreviewed() const { return previewed; }
  int getTileWidth() const { return tileWidth; }
  int getCompression() const { return compression; }
  int getPhotometric() const { return photometric; }
  int getMaxSampleValue() const { return maxSampleValue; }
  unsigned char isBigEndian() const { return bigEndian; }
  int64_t getBandFileSize() const { return bandFileSize; }
  int getModelType() const { return modelType; }
  int getTransformationCount() const { return transformationCount; }
  int getInitialConstant() const { return initialConstant; }
  float** getElevationArray() const { return elevationArray; }
  void setPixelCountLimit(int limit) { pixelCountLimit = limit; }
  void setBandSlot2Array(unsigned char** array) { band2Array = array; }
  void setBandSlot4Array(unsigned char** array) { band4Array = array; }
  void setOutputBaseName(const std::string& name) { outputBaseName = name; }
  unsigned char setUse8BitDisplayBitmaps(unsigned char flag) { return use8BitDisplayBitmaps = flag; }
  unsigned char setSpectralModeFlag(unsigned char flag) { return spectralModeFlag = flag; }
  void setDisplayBits(int bits) { displayBits = bits; }

  // ---- Bundle splitting: one GeoTIFF file per band of a multi-band bundle -------
  // Band k's file: the output base name with "-k" before the last four
  // characters of its file-name part (never its folder).
  static std::string splitBandFileName(const std::string& baseName, int k);
  // One band file through GeoTiffWriter with the bundle's georeference.
  void writeBandGeoTiff(const std::string& fileName, unsigned char** band, int rowCount,
                        int columnCount, double scaleX, double scaleY, double leftX,
                        double topY, const unsigned char* geoKeys, int geoKeyByteCount,
                        int bits);
  void writeBandGeoTiff(const std::string& fileName, uint16_t** band, int rowCount,
                        int columnCount, double scaleX, double scaleY, double leftX,
                        double topY, const unsigned char* geoKeys, int geoKeyByteCount,
                        int bits);
  // The band output step: band k's file at the controller's bits per sample
  // and its "Saving " line.
  void writeBundleBand(int k, unsigned char** band);
  void writeBundleBand(int k, uint16_t** band);
  // The eight-band "Save as 16-Bit" entry for stripped little-endian RGB bundles.
  void saveBundleAs16Bit(const char* path);
  void splitPlanar8Band16Keep16(unsigned char** array, const char* path);
  void splitChunky5Band16ForSave(unsigned char** array, const char* path);
  // The four arrays of splitChunky4Band8 as band files, then freed.
  void writeFourBands(unsigned char** first, unsigned char** second, unsigned char** third,
                      unsigned char** fourth);
  // What one splitter logs and writes.
  struct SplitPlan;
  // For each band of the plan: fill(band, array) reads it, then the band
  // output step writes it; one array of arrayRows x arrayColumns serves all.
  // A bundle that cannot be opened writes nothing and says so once.
  template <class Sample, class Fill>
  void splitEachBand(const char* path, const SplitPlan& plan, int arrayRows, int arrayColumns,
                     Fill fill);
  // Band by band through read(strip, last, band, array): over the band's
  // strips of a planar bundle of bands bands, or (bands 0) over every strip.
  template <class Sample, class ReadStrip>
  void splitStrips(const char* path, const SplitPlan& plan, int bands, ReadStrip read);
  // Band by band through read(tile, tileRow, tileColumn, band, array) into
  // an array padded to whole tiles.
  template <class Sample, class ReadTile>
  void splitTiles(const char* path, const SplitPlan& plan, ReadTile read);
  // The largest 16-bit sample of every tile (the running maximum when a
  // tile cannot be read).
  uint16_t largestTileSample(const char* path, uint16_t running);

 private:
  // A new header for the file (panTiffHeader for the pan slot, else
  // tiffHeader): read(mm) runs for a II or MM file, any other is logged as
  // no TIFF. The header is deleted afterwards. False for no TIFF.
  bool readWithNewHeader(const char* path, bool pan, const std::function<void(bool mm)>& read);
  // Header offset, directory and tags, in the byte order (ifdOffset set).
  void readDirectory(TIFF_HEADER& h, const char* path, bool mm);
  // The layout members every read takes from the header.
  void copyLayout(const TIFF_HEADER& h);
  // The full read's layout, subset-form size, byte order and georeference.
  void takeLayout(const char* path, bool mm);
  void newStripReader();
  void deleteStripReader();
  void readTiff(const char* path, unsigned char arrayFlag, bool mm);
  void previewHeader(const char* path, bool mm);
  // The layout dispatch: gray, colour and 32-bit files by the tables of
  // the file's byte order.
  void dispatchLayout(const char* path, unsigned char arrayFlag);
  void readGrayLayout(const char* path, unsigned char arrayFlag);
  void readColourLayout(const char* path, unsigned char arrayFlag);
  void readElevationBranch(const char* path, unsigned char arrayFlag);
  // True (with the file refused) when band arrays are asked of an 8-bit
  // colour file of fewer than three samples.
  bool tooFewColourSamples(unsigned char arrayFlag);
  void readGeoreference(const char* path, bool preview);
  void handOverCorners();
  void deleteHeader();

  // The band-slot loader family.
  bool loadSlotEntry(const char* path, const BandSlot& slot);
  int loadSlotHalf(const char* path, const BandSlot& slot, bool mm);
  bool slotImageUsable(const TIFF_HEADER& header);
  bool slotFillable(const BandSlot& slot, const TIFF_HEADER& header);
  bool readSlotStripTables(TIFF_HEADER& header, const char* path);
  bool allocateSlotArrays(const BandSlot& slot, int bandRows, int bandColumns);
  void decodeSlot(const BandSlot& slot, const char* path);
  // The strip distance readers' walk; openDistanceBand reads one band file's
  // directory and strip tables, refused when it does not match first.
  float** computeStripDistances(const StripDistanceRequest& request);
  bool openDistanceBand(TIFF_HEADER& h, const char* path, const TIFF_HEADER* first);
  // The body of both 16-bit feed readers, up to the strip walk.
  // False when the file was refused or its strips could not be located.
  template <class ReadStrips>
  bool readBand16(const char* path, ReadStrips readStrips);

  // The location tables of the file, checked against the file; false (with
  // the file refused) when they point beyond its end or, for tiles, hold
  // fewer than planes planes of tiles.
  bool readStripTables(const char* path);
  bool readTileTables(const char* path, int planes = 1);
  // The strip tables of a header's file, in the byte order; false (with the
  // reason logged) when a strip lies beyond the end of the file.
  bool readStripTablesOf(TIFF_HEADER& h, const char* path);
  // False (with the file refused) when the pixels the layout needs are more
  // than the file holds.
  bool imageFitsFile();
  // An 8-bit band array; cleared when the readers may leave rows unwritten
  // (a colour strip shorter than its rows), so that they read as 0.
  unsigned char** allocateBand(int bandRows, int bandColumns, bool cleared = true);
  // Whole tiles: sets tiledRows and the padded columns.
  void paddedTileSize(int& paddedRows, int& paddedColumns);
  // The RGB window's bitmap made anew and sized to the image (padded to
  // whole tiles for a tiled file), its window sized to the image.
  void setUpRgbWindow();

  // "Not an acceptable .tiff file." with the reason in the log.
  void refuseFile(const std::string& reason);
  void showNotAcceptable();

  // Gray readers of one strip walk, in strip order, with progress and pump.
  template <class ReadStrip>
  void walkStrips(int firstStrip, int endStrip, ReadStrip read);
  // walkStrips with a strip reader of stripReader and its last-strip twin,
  // both given the strip index and then the same arguments.
  template <class Reader, class... Args>
  void walkStripReaders(int firstStrip, int endStrip, Reader full, Reader last, Args... args);
  // The tiles of one plane, read(index, tileRow, tileColumn), with progress and pump.
  template <class ReadTile>
  void walkTiles(int firstTile, ReadTile read);
  // The three planes of a planar file, in strips or tiles: drawn into the
  // RGB window, or plane p into targets[p - 1] (the window is set up all the
  // same, and drawn into as well by the 16-bit load).
  void readPlanarRgb8Planes(const char* path, bool show,
                            const std::array<const char*, 3>& planeLines,
                            const std::array<unsigned char**, 3>& targets,
                            bool sixteenBit = false);
  // The 16-bit halves of decodeGrayStrips: maximum pass when the file has no
  // maximum, then scaling into the array or the band window.
  void decodeGray16To8Strips(unsigned char** array, const char* path, bool display);
  // The maximum pass (when maxSampleValue is 0) and its log lines.
  void findGray16StripsMaximum(unsigned char** array, const char* path, bool display);
  // The progress and row counter of the 16-bit copy and float decoders;
  // read(strip count) walks the strips when readStrips is set and the file
  // is 16-bit.
  template <class Read>
  void walkStrips16(bool readStrips, Read read);

  // The last georeference step placed the image; the lower-right corner
  // came from a tie point rather than from the pixel scale.
  bool cornersKnown = false;
  bool lowerRightFromTiepoints = false;
};

// The controller of the command that is running (null between commands).
extern GEOTIFF_FILE_CONTROLLER* geotiffFileController;
