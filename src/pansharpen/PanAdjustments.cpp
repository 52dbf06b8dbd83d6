// The pan band matched to the multispectral intensity before a transform,
// so that substituting it for the intensity keeps the colours' brightness.
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpen.h"

namespace {
// Selects which graphicsProcessor routine matchToIntensity calls; everything around that call is
// the same for both.
enum class Match { histogram, meanAndSigma };
}

// The intensity is made, the band matched to it in place, the intensity freed.
static unsigned char** matchToIntensity(PAN_SHARPEN& engine, unsigned char** band, int bandRows,
                                        int bandColumns, unsigned char** intensity, int rows,
                                        int columns, Match match) {
  // A processor already attached to the engine is borrowed and left in place. Otherwise one is
  // made for this call only.
  const bool own = engine.processor == nullptr;
  if (own) engine.processor = new graphicsProcessor;
  // Band and intensity go in with separate sizes, since the band is on the pan grid and the
  // intensity on the coarser multispectral one. Callers must carry on with the returned pointer.
  unsigned char** matched =
      match == Match::histogram
          ? engine.processor->matchHistogram8(band, intensity, bandRows, bandColumns, rows, columns)
          : engine.processor->matchMeanAndSigma8(band, intensity, bandRows, bandColumns, rows,
                                                  columns);
  if (own) {
    delete engine.processor;
    // Null is what marks the engine as having no processor, so a stale pointer here would make the
    // next match borrow a deleted object.
    engine.processor = nullptr;
  }
  // Released by the multispectral row count, not the band's. The member is cleared with it, so no
  // later stage can pick up a freed plane.
  engine.releaseByteArray(intensity, rows);
  engine.intensityArray = nullptr;
  return matched;
}

// The engine's pan band matched to the three-band intensity.
static unsigned char** matchPan(PAN_SHARPEN& e, unsigned char** red, unsigned char** green,
                                unsigned char** blue, int rows, int columns, Match match) {
  unsigned char** intensity = e.computeIntensityArray(red, green, blue, rows, columns);
  // The old pan pointer goes in and the result replaces it, so pointers to the pan band taken
  // before this call should be read again from the engine.
  e.panArray = matchToIntensity(e, e.panArray, e.panRows, e.panColumns, intensity, rows, columns,
                                match);
  return e.panArray;
}

// Bands come in red, green, blue order here, but blue, green, red in the near-infrared form. The
// types are identical, so the compiler will not catch a swap.
unsigned char** PAN_SHARPEN::matchPanHistogram(unsigned char** red, unsigned char** green,
                                               unsigned char** blue, int rows_, int columns_) {
  return matchPan(*this, red, green, blue, rows_, columns_, Match::histogram);
}
// Another name for the histogram match; it does not use mean and sigma.
unsigned char** PAN_SHARPEN::matchPanToIntensity(unsigned char** red, unsigned char** green,
                                                 unsigned char** blue, int rows_, int columns_) {
  return matchPanHistogram(red, green, blue, rows_, columns_);
}

unsigned char** PAN_SHARPEN::matchPanHistogramWithNir(unsigned char** blue, unsigned char** green,
                                                      unsigned char** red, unsigned char** nir,
                                                      int rows_, int columns_) {
  unsigned char** intensity = computeIntensityArrayWithNir(blue, green, red, nir, rows_, columns_);
  // A reference to the member, so the assignment below updates whichever band was chosen. When
  // sphericalPanArray is set it is the one matched, and panArray stays as it was.
  unsigned char**& pan = sphericalPanArray ? sphericalPanArray : panArray;
  pan = matchToIntensity(*this, pan, panRows, panColumns, intensity, rows_, columns_,
                         Match::histogram);
  return pan;
}
unsigned char** PAN_SHARPEN::matchPanToIntensity4(unsigned char** blue, unsigned char** green,
                                                  unsigned char** red, unsigned char** nir,
                                                  int rows_, int columns_) {
  return matchPanHistogramWithNir(blue, green, red, nir, rows_, columns_);
}

// The one entry point here that matches by mean and sigma; it still replaces panArray like the
// histogram form.
unsigned char** PAN_SHARPEN::matchPanMeanAndSigma(unsigned char** red, unsigned char** green,
                                                  unsigned char** blue, int rows_, int columns_) {
  return matchPan(*this, red, green, blue, rows_, columns_, Match::meanAndSigma);
}

// Works on the caller's band with the caller's sizes, not the engine's panRows and panColumns. The
// caller must store the returned pointer itself. The engine's intensityArray is still cleared on
// the way.
unsigned char** PAN_SHARPEN::matchBroveyPanHistogram(unsigned char** pan, int panRows_,
                                                     int panColumns_, unsigned char** red,
                                                     unsigned char** green, unsigned char** blue,
                                                     int rows_, int columns_) {
  unsigned char** intensity = computeIntensityArray(red, green, blue, rows_, columns_);
  return matchToIntensity(*this, pan, panRows_, panColumns_, intensity, rows_, columns_,
                          Match::histogram);
}
// Forwards unchanged to the Brovey form, so the same rule on keeping the returned pointer holds.
unsigned char** PAN_SHARPEN::matchArrayToIntensity(unsigned char** pan, int panRows_,
                                                   int panColumns_, unsigned char** red,
                                                   unsigned char** green, unsigned char** blue,
                                                   int rows_, int columns_) {
  return matchBroveyPanHistogram(pan, panRows_, panColumns_, red, green, blue, rows_, columns_);
}
