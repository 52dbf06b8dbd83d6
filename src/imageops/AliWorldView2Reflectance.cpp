// EO-1 ALI radiance and reflectance, and WorldView-2 reflectance with the
// per-band factor and bandwidth asked once per band through the dialog.
#include <string>

#include "imageops/CalibrationDialog.h"
#include "imageops/CalibrationRows.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"
#include "vcl/Application.h"

namespace {

using namespace imageops;
namespace dialog = imageops::calibration_dialog;

const char* const kBandError = "Unexpected band number error";

// kind 1: reflectance; kind 2: radiance; negatives become 0 when clipped.
template <class Sample>
float** aliReflectance(graphicsProcessor& processor, Sample** band, int rows, int columns,
                       int bandNumber, int kind, bool clipNegative) {
  // Allocated before the band is checked, so an unknown band or kind still gives the caller a full
  // table, filled with zeros.
  float** result = newFloatBand(rows, columns);
  const auto constants = aliBand(bandNumber);
  const bool known = constants && (kind == 1 || kind == 2);
  if (!known) ShowMessage(kBandError);
  // Day and sun elevation are read once, before the rows, so one distance and one angle hold for
  // the whole band.
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  return fillCalibratedRows(processor, result, rows, columns, {" ", "Computing TOA Reflectance"},
                            false, std::string(), [&](int r, int c) {
                              // Must stay ahead of the lines below, which dereference constants.
                              if (!known) return 0.0f;
                              // Gain and bias are applied in long double and rounded to float
                              // once, at the end.
                              const float l = float(band[r][c] * (long double)constants->gain +
                                                    constants->bias);
                              const float value =
                                  kind == 2 ? l
                                            : reflectanceFromRadiance(distance, l, *constants->esun,
                                                                      cosZenith);
                              return clipNegative && value < 0 ? 0.0f : value;
                            });
}

// The band's factor and bandwidth: asked through the dialog the first time
// the object meets the band, kept for every later call.
const WorldView2BandCalibration& worldView2Band(graphicsProcessor& processor, int band,
                                                bool showForm, bool loadRemembered,
                                                bool remember) {
  gapForm->takeWorldView2Calibration();
  // Runs for band 2 alone; the bands after it rely on the form keeping the two bars disabled.
  if (band == 2) {
    // The sun and the day are the scene's, set with band 1: shown for the
    // later bands with their titles, but fixed.
    gapForm->gapSearchExtentsTrackBar->setEnabled(false);
    gapForm->gapThresholdTrackBar->setEnabled(false);
  }
  gapForm->comparisonRadiusTrackBar->setPosition(band);
  // Bands count from 1, the arrays from 0. Both names are references into the processor, so what
  // is written here lasts beyond the call.
  WorldView2BandCalibration& record = processor.worldView2Calibration[band - 1];
  uint8_t& ask = processor.worldView2AskBand[band - 1];
  if (ask) {
    // Remembered positions go in before the form opens, so the user sees them and can still change
    // them.
    if (loadRemembered) {
      gapForm->absoluteGainTrackBar->setPosition(gapForm->getBandAbsoluteGain(band));
      gapForm->ScaleFactorTrackBar->setPosition(gapForm->getBandScaleFactor(band));
    }
    if (showForm) {
      gapForm->ShowModal();
      // Cleared only once the form has been shown. A call with showForm false leaves it set, so
      // the next call reads the track bars again and overwrites the record.
      ask = 0;
    }
    // Runs after the form closes, so the positions kept are those the user left, not those loaded
    // above.
    if (remember) {
      gapForm->setBandScaleFactor(gapForm->ScaleFactorTrackBar->Position(), band);
      gapForm->setBandAbsoluteGain(gapForm->absoluteGainTrackBar->Position(), band);
    }
    // The record takes the form's number for each bar, while the remembered values above are bare
    // positions.
    record.absoluteCalibrationFactor = float(gapForm->number(gapForm->absoluteGainTrackBar));
    record.effectiveBandwidth = float(gapForm->number(gapForm->ScaleFactorTrackBar));
  }
  return record;
}

// Reflectance of one DN; a zero bandwidth gives 0 rather than a division by it.
struct WorldView2Reflectance {
  // A copy, so the rows use fixed values even if the processor's record changes later.
  WorldView2BandCalibration calibration;
  float esun, distance, cosZenith;
  float operator()(float dn) const {
    if (calibration.effectiveBandwidth == 0) return 0;
    // Radiance is DN times factor over bandwidth: DN 200 with factor 0.01 and bandwidth 0.05 gives
    // 2 / 0.05 = 40.
    const float l = float(dn * (long double)calibration.absoluteCalibrationFactor /
                          calibration.effectiveBandwidth);
    return reflectanceFromRadiance(distance, l, esun, cosZenith);
  }
};

// The dialog's part and the constants; null when the band has no ESUN.
template <class Fill>
void runWorldView2(graphicsProcessor& processor, int band, bool showForm, bool load,
                   bool remember, Fill fill) {
  // Looked up first, so that a band without a constant leaves before the form opens and before
  // band - 1 is used as an index.
  const auto esun = worldView2Esun(band);
  if (!esun) {
    ShowMessage(kBandError);
    // A null reflectance tells the caller's fill to write zeros, so the output is defined on this
    // path too.
    fill(nullptr);
    return;
  }
  // Has to come before the day and sun elevation are read below, since the form it may show is
  // where the user sets them.
  const WorldView2BandCalibration& calibration =
      worldView2Band(processor, band, showForm, load, remember);
  const WorldView2Reflectance reflectance{calibration, *esun,
                                          earthSunDistance(dialog::dayOfYear()),
                                          cosSolarZenith(dialog::sunElevation())};
  fill(&reflectance);
}

}  // namespace

float** graphicsProcessor::toaReflectanceAli16(uint16_t** band, int rows, int columns,
                                               int bandNumber, int kind) {
  // Clips: a pixel whose bias pulls it below zero comes out as 0.
  return aliReflectance(*this, band, rows, columns, bandNumber, kind, true);
}

float** graphicsProcessor::toaReflectanceAliFloat(float** band, int rows, int columns,
                                                  int bandNumber, int kind) {
  // No clipping here, so negative results stay in the table.
  return aliReflectance(*this, band, rows, columns, bandNumber, kind, false);
}

float** graphicsProcessor::toaReflectanceWorldView2Float(float** band, int rows, int columns,
                                                         int bandNumber, int analysisType) {
  // Types 301 and 302 run without the form and take the values the track bars already hold, unless
  // the band was asked before. The choice is also left in the processor's member.
  worldView2ShowForm = (analysisType == 301 || analysisType == 302) ? 0 : 1;
  // Loading (9, 10) and remembering (6) apply to whichever band is passed, unlike the 8-bit
  // version below, which treats band 1 apart.
  runWorldView2(*this, bandNumber, worldView2ShowForm != 0,
                analysisType == 9 || analysisType == 10, analysisType == 6,
                [&](const WorldView2Reflectance* reflectance) {
                  for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < columns; ++c)
                      band[r][c] = reflectance ? (*reflectance)(band[r][c]) : 0.0f;
                });
  // The input table itself, overwritten in place: the DNs are gone, and a second call would
  // convert reflectances as if they were DNs.
  return band;
}

float** graphicsProcessor::toaReflectanceWorldView2From8(float** result, unsigned char** band,
                                                         int rows, int columns, int bandNumber,
                                                         int analysisType) {
  const bool firstBand = bandNumber == 1;
  // Band 1 is remembered under type 6 and later bands under 61, so band 3 with type 6 stores
  // nothing.
  const bool remember = (firstBand && analysisType == 6) || (!firstBand && analysisType == 61);
  const bool load = firstBand && (analysisType == 9 || analysisType == 10);
  // The form is always permitted here, but it opens only while the band's ask flag is set.
  runWorldView2(*this, bandNumber, true, load, remember,
                [&](const WorldView2Reflectance* reflectance) {
                  for (int r = 0; r < rows; ++r)
                    for (int c = 0; c < columns; ++c)
                      result[r][c] = reflectance ? (*reflectance)(float(band[r][c])) : 0.0f;
                });
  // The caller's own table, filled here; the 8-bit band is only read.
  return result;
}
