#pragma once
// What the calibration kernels read from the shared parameter dialog at the
// moment they run; the calling command has captioned, ranged and shown it.
#include <optional>

#include "app/GapForm.h"
#include "imageops/SensorConstants.h"

namespace imageops::calibration_dialog {

inline int sunElevation() { return gapForm->gapSearchExtentsTrackBar->Position(); }
inline int dayOfYear() { return gapForm->gapThresholdTrackBar->Position(); }
inline int bandNumber() { return gapForm->comparisonRadiusTrackBar->Position(); }
inline bool writesFloatFile() { return gapForm->OutputFloatToFileCheckBox->Checked(); }

inline std::optional<LandsatSensor> landsatSensor() {
  if (gapForm->LandsatETMRadioButton1->Checked()) return LandsatSensor::etmPlus;
  if (gapForm->LandsatTMRadioButton1->Checked()) return LandsatSensor::tm;
  return std::nullopt;
}

// The first checked of the four gain buttons.
inline std::optional<AsterGain> asterGain() {
  if (gapForm->highGainRadioButton->Checked()) return AsterGain::high;
  if (gapForm->normalGainRadioButton->Checked()) return AsterGain::normal;
  if (gapForm->lowGain1RadioButton->Checked()) return AsterGain::low1;
  if (gapForm->lowGain2RadioButton->Checked()) return AsterGain::low2;
  return std::nullopt;
}

}  // namespace imageops::calibration_dialog
