#pragma once
// The batch pan-sharpening runners: one procedure over the steps every
// group goes through (start, first-group dialogs, path, admission, loads,
// ratio, stretch, pan step, transform, output, end), driven by one row per
// runner. The batch form hands each group over through PanSharpenBatchHost.
#include <initializer_list>
#include <string>
#include <vector>

class graphicsProcessor;

// A band as a loader handed it over: the group owns it until a transform
// consumes it.
struct BatchBand {
  unsigned char** bytes = nullptr;
  int rows = 0, columns = 0;
};

// Sizes of one group's bands, rows first, slots 1 to 5 (4 the pan band,
// 5 the near infrared); 0 where a band is not loaded.
struct BatchBandSizes {
  int rows[6] = {}, columns[6] = {};
};

// How a runner decides the pan-to-multispectral ratio of a GeoTIFF group:
// from the colour bands (the four-file runner) or from the near infrared.
enum class BatchRatioTest { colourBands, nearInfrared, nearInfraredExact };
// What a runner does to the pan band before the transform.
enum class BatchPanStep { none, localOptimization, nearInfraredSubtraction };
enum class BatchTransform { standardHsi, ajisane };

struct PanSharpenRunner {
  int groupSize;
  // Coordinate read-outs and the "Landsat Color Enhancement" box and presets.
  bool landsatEnhancement;
  bool xiongControlsShown;
  // The first group's dialogs check the main window's "image processing" box too.
  bool checksMainProcessing;
  // The GeoTIFF slots whose file sizes must agree.
  std::initializer_list<int> sizeCheckSlots;
  BatchRatioTest ratioTest;
  std::initializer_list<int> ratios;  // tried in this order
  const char* ratioMessage;           // when no ratio fits
  // The slots loaded before the ratio is decided, and the rest after it.
  std::initializer_list<int> firstLoads, laterLoads;
  unsigned char** (graphicsProcessor::*stretch)(unsigned char**, int, int);  // or null
  std::initializer_list<int> stretchSlots;
  BatchPanStep panStep;
  BatchTransform transform;
  // A failed band check at these ratios ends the batch after the group.
  std::initializer_list<int> ratiosEndingBatch;
  bool histogramCleanUp;
  // The four-file runner closes the windows and resets the gap form per group.
  bool windowCleanUp;
  // Where "Elapsed processing time: " goes on the L1G path; how often.
  bool l1gElapsedInBatchLog;
  int l1gElapsedLines;
};

extern const PanSharpenRunner fourFileHsiRunner, xiongFiveFileRunner, ajisaneFiveFileRunner;

// The ratio of a GeoTIFF group, 0 when none fits. A ratio fits only where the
// pan band is no larger than ratio x the bands it is computed from in both
// rows and columns, so the transform never reads past them.
int batchRatio(const PanSharpenRunner& runner, const BatchBandSizes& sizes);
// The colour bands (and near infrared) against the pan band at the ratio;
// the four-file runner's ratio test already covers them.
bool batchBandsFit(const PanSharpenRunner& runner, const BatchBandSizes& sizes, int ratio);

// The batch form as the runners use it.
class PanSharpenBatchHost {
 public:
  virtual ~PanSharpenBatchHost() = default;
  // The group's files and their extensions as listed, blue, green, red, pan
  // and near infrared.
  virtual std::vector<std::string> groupPaths() const = 0;
  virtual std::vector<std::string> groupExtensions() const = 0;
  virtual bool firstGroup() const = 0;
  // Group start and end: the metadata and extension cursors move by the group size.
  virtual void advanceMetadataCursor(int by) = 0;
  virtual void advanceExtensionCursor(int by) = 0;
  // The scratch-plane writers take the pan size for the next output.
  virtual void usePanSizeForOutput() = 0;
  virtual void setSlotSize(int slot, int rows, int columns) = 0;
  // The batch form's log and check boxes. A failed group gets one line
  // naming the run and the reason.
  virtual void logBatch(const std::string& line) = 0;
  virtual void logGroupFailed(const std::string& reason) = 0;
  virtual bool imageProcessingChecked() const = 0;
  virtual void checkImageProcessing() = 0;
  // No further group of this run is dispatched; the log names the files left.
  virtual void endBatchAfterThisGroup() = 0;

  // The group's reader (the GeoTIFF controller or the L1G reader) made and
  // deleted; closing twice is harmless.
  virtual void openGroupFiles(bool l1g) = 0;
  virtual void closeGroupFiles() = 0;
  // GeoTIFF admission and loads (with the form's processing chain).
  virtual bool tiffHeaderAccepted(const std::string& path) = 0;
  virtual bool tiffSizesAgree(const std::vector<std::string>& paths) = 0;
  virtual bool loadTiff(int slot, const std::string& path, BatchBand& band) = 0;
  // L1G: the metadata's band and pan sizes, the files' sizes, the loads.
  virtual bool readL1gMetadata(int& rows, int& columns, int& panRows, int& panColumns) = 0;
  virtual bool l1gHasBandSize(const std::string& path, int rows, int columns) = 0;
  virtual bool l1gSizesAgree(const std::vector<std::string>& paths) = 0;
  virtual bool loadL1g(int slot, const std::string& path, BatchBand& band) = 0;

  // The output of the group by the output name's extension; false when the
  // writer failed (it has logged the group).
  virtual std::string outputSuffix() const = 0;
  virtual bool saveRgbGeoTiffRun() = 0;
  virtual bool saveRgbJpegFromScratch() = 0;
  virtual bool saveRgbPngFromScratch() = 0;
};

// One group of the runner's mode, start to end; true when its output was written.
bool runPanSharpenBatchGroup(const PanSharpenRunner& runner, PanSharpenBatchHost& host);
