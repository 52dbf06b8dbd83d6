#pragma once
// The frame the pan-sharpening commands share: dialogs prepared and put
// back, the band set read by file type, the ratio checked, the transform
// run and its result recorded for the save commands.
#include <cstdint>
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
// ELIN needs the local optimization of the gap processor, which this version
// does not have: a run that asks for it is refused (the bands freed). True
// when refused.
bool elinRefused(BandSet& bands);

// The options dialog's XIONG scale factor controls.
void showXiongControls(bool shown);
// The XIONG Input Form shown; its track bar position times scale.
float askXiongFactor(float scale);

struct BandSetSizes;
BandSetSizes sizesOf(const BandSet& bands);

// The result's ratio flag for the GeoTIFF saves; the others cleared.
void recordPanRatio(TMainWindow& window, int ratio);
// The "Stretch" step: the three colour bands by the dialog's histogram stretch.
void stretchColourBands(BandSet& bands);
