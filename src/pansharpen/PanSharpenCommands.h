#pragma once
// The frame the pan-sharpening commands share: dialogs prepared and put
// back, the band set read by file type, the ratio checked, the transform
// run and its result recorded for the save commands.
#include <cstdint>
#include <functional>
#include <vector>

#include "app/ControlSettings.h"

class TMainWindow;

// One pan-sharpening command of the four-file frame.
struct FourFileCommand {
  enum class Method { standardHsi, fastHsi, hsi16, brovey };
  Method method;
  const char* hint;
};

void runFourFileCommand(TMainWindow& window, const FourFileCommand& command);
// Two GeoTIFF files: a colour composite and a pan band of twice its resolution.
void panSharpenFromRgbComposite(TMainWindow& window);

// The band set a path read: blue, green, red and pan (8-bit, or 16-bit for
// the 16-bit transform), owned by the frame until a transform consumes them.
struct BandSet {
  unsigned char** bytes[4] = {};
  uint16_t** words[4] = {};
  int rows[4] = {}, columns[4] = {};
  bool complete8() const { return bytes[0] && bytes[1] && bytes[2] && bytes[3]; }
  bool complete16() const { return words[0] && words[1] && words[2] && words[3]; }
  // Frees whatever is still held.
  void release();
};

// Sharpness, contrast and post levels as the options dialog starts with them.
extern const std::vector<ControlSetting> processingDefaults;

// The HSI commands' preparation: hints, the gap form's radius, the options
// dialog reset or kept, and the pan-sharpen form shown.
void prepareHsiDialogs(TMainWindow& window, const char* hint, bool sixteenBit);
// ELIN, when its box is checked: the pan band replaced by its local
// regression on the spread intensity of the colour bands (ratio 2 only).
// Sets read through the GeoTIFF controller also choose "No Histogram Adjust".
void runElin(BandSet& bands, bool controllerPath);
// The L1G loaders with down-sampling off: the commands size their arrays
// from the metadata, which a reduced band would no longer match.
void withL1gResamplingOff(TMainWindow& window, const std::function<void()>& loads);

// An L1G path's objects: the input drawer and the reader, made once the
// scene's metadata is read (l1gMetadataOk), deleted when the path ends.
class L1gRun {
 public:
  explicit L1gRun(TMainWindow& window);
  ~L1gRun();
  L1gRun(const L1gRun&) = delete;
  L1gRun& operator=(const L1gRun&) = delete;
  // The metadata was read and every listed slot's file holds the band size
  // (the reader logs why not).
  bool bandFilesSized(std::initializer_list<int> slots) const;
  // The metadata's pan size against its band size: the ratio-2 rule of the
  // GeoTIFF sets, which the engine's expansion needs.
  bool panSizeAccepted(bool exactOneWay) const;
  // One slot through its L1G loader, taken from the session with its size.
  bool take(bool (TMainWindow::*load)(), unsigned char** TMainWindow::*slot, bool pan,
            unsigned char**& band, int& rows, int& columns);

 private:
  TMainWindow& w_;
};

// The options dialog's XIONG scale factor controls.
void showXiongControls(bool shown);
// The XIONG Input Form shown, its value label the position over divisor;
// returns the position times scale (the same factor).
float askXiongFactor(float scale, float divisor);

struct BandSetSizes;
BandSetSizes sizesOf(const BandSet& bands);

// The result's ratio flag for the GeoTIFF saves; the others cleared.
void recordPanRatio(TMainWindow& window, int ratio);
// The "Stretch" step: the three colour bands by the dialog's histogram stretch.
void stretchColourBands(BandSet& bands);
