// The point spectra: each band of the armed set converted to reflectance
// (or the set's other normalised value), read at the picks of both groups.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/SpectralForm.h"

namespace {

// Selects the branch of computePointSpectra. toa8, thermal8, spot, naip and worldView8 start from
// the form's 8-bit arrays, rapidEye and modis from its 16-bit arrays, and the others read a band
// file into float rows.
enum class Source { toa8, thermal8, floatScaled, landsat8, camera, rapidEye, modis, spot, naip, ali, worldView16, worldView8 };

// What band k of a set is and how it is converted.
struct SpectrumBand {
  Source source;
  // Used with 1 taken off, both as an array index and as the slot given to the file readers. Sets
  // read from files skip 4: the fourth band of mode 300 has 5 here and so reads slot index 4.
  int array;       // 8-bit sets: the form's band array (1-based); 16-bit sets: the band slot
  // Zero where the conversion takes no band number. For toa8, thermal8 and spot it travels through
  // the gap form's comparisonRadiusTrackBar instead of an argument.
  int bandNumber;  // handed to the conversion
};

struct SpectrumSet {
  int mode;
  int toaKind;         // the 8-bit conversion's kind
  // May be smaller than the number of bands: mode 22 has nine bands and 6 here, so its bands 7 to
  // 9 get group 1 samples only.
  int secondSpectrum;  // bands with group-2 samples, the second spectrum's length
  std::vector<SpectrumBand> bands;
};

// In the seven-file Landsat sets the sixth file is band 7 and the seventh
// the thermal band 6.
const std::vector<SpectrumSet>& spectrumSets() {
  using S = Source;
  // The order of the bands is the order of the spectrum: entry k fills group1[k - 1] and the
  // matching criteria bar. Mode 21 therefore takes array 7, the thermal band, sixth and array 6
  // seventh. A set may have at most nine bands, the size of group 1, and a second spectrum of at
  // most eight, the size of group 2.
  static const std::vector<SpectrumSet> sets = {
      {1, 1, 6, {{S::toa8, 1, 1}, {S::toa8, 2, 2}, {S::toa8, 3, 3}, {S::toa8, 4, 4}, {S::toa8, 5, 5},
                 {S::toa8, 6, 7}}},
      {21, 1, 7, {{S::toa8, 1, 1}, {S::toa8, 2, 2}, {S::toa8, 3, 3}, {S::toa8, 4, 4}, {S::toa8, 5, 5},
                  {S::thermal8, 7, 6}, {S::toa8, 6, 7}}},
      {2, 6, 6, {{S::toa8, 1, 4}, {S::toa8, 2, 5}, {S::toa8, 3, 6}, {S::toa8, 4, 7}, {S::toa8, 5, 8},
                 {S::toa8, 6, 9}}},
      {22, 8, 6, {{S::toa8, 1, 1}, {S::toa8, 2, 2}, {S::toa8, 3, 3}, {S::toa8, 4, 4}, {S::toa8, 5, 5},
                  {S::toa8, 6, 6}, {S::toa8, 7, 7}, {S::toa8, 8, 8}, {S::toa8, 9, 9}}},
      {3, 0, 6, {{S::floatScaled, 1, 0}, {S::floatScaled, 2, 0}, {S::floatScaled, 3, 0}, {S::floatScaled, 5, 0},
                 {S::floatScaled, 6, 0}, {S::floatScaled, 7, 0}}},
      {20, 0, 7, {{S::floatScaled, 1, 0}, {S::floatScaled, 2, 0}, {S::floatScaled, 3, 0}, {S::floatScaled, 5, 0},
                  {S::floatScaled, 6, 0}, {S::floatScaled, 8, 0}, {S::floatScaled, 7, 0}}},
      {300, 0, 8, {{S::landsat8, 1, 1}, {S::landsat8, 2, 2}, {S::landsat8, 3, 3}, {S::landsat8, 5, 4},
                   {S::landsat8, 6, 5}, {S::landsat8, 7, 6}, {S::landsat8, 8, 7}, {S::landsat8, 9, 8}}},
      {301, 0, 4, {{S::camera, 1, 1}, {S::camera, 2, 2}, {S::camera, 3, 3}, {S::camera, 5, 4}}},
      {2301, 0, 5, {{S::camera, 1, 1}, {S::camera, 2, 2}, {S::camera, 3, 3}, {S::camera, 5, 4},
                    {S::camera, 6, 5}}},
      {4, 4, 4, {{S::spot, 1, 1}, {S::spot, 2, 2}, {S::spot, 3, 3}, {S::spot, 4, 4}}},
      {44, 44, 4, {{S::naip, 1, 0}, {S::naip, 2, 0}, {S::naip, 3, 0}, {S::naip, 4, 0}}},
      {5, 0, 6, {{S::ali, 1, 2}, {S::ali, 2, 3}, {S::ali, 3, 4}, {S::ali, 5, 5}, {S::ali, 6, 6}, {S::ali, 7, 7},
                 {S::ali, 8, 8}, {S::ali, 9, 9}, {S::ali, 10, 10}}},
      {6, 0, 8, {{S::worldView16, 1, 1}, {S::worldView16, 2, 2}, {S::worldView16, 3, 3}, {S::worldView16, 5, 4},
                 {S::worldView16, 6, 5}, {S::worldView16, 7, 6}, {S::worldView16, 8, 7}, {S::worldView16, 9, 8}}},
      {61, 0, 6, {{S::worldView8, 1, 1}, {S::worldView8, 2, 2}, {S::worldView8, 3, 3}, {S::worldView8, 4, 4},
                  {S::worldView8, 5, 5}, {S::worldView8, 6, 6}, {S::worldView8, 7, 7}, {S::worldView8, 8, 8}}},
      {224, 224, 5, {{S::rapidEye, 1, 1}, {S::rapidEye, 2, 2}, {S::rapidEye, 3, 3}, {S::rapidEye, 4, 4},
                     {S::rapidEye, 5, 5}}},
      {1000, 0, 6, {{S::modis, 1, 0}, {S::modis, 2, 0}, {S::modis, 3, 0}, {S::modis, 4, 0}, {S::modis, 5, 0},
                    {S::modis, 6, 0}, {S::modis, 7, 0}}},
  };
  return sets;
}

// The returned pointer stays valid because the table is static. Null means an unknown mode, which
// the caller treats as nothing to compute.
const SpectrumSet* spectrumSet(int mode) {
  for (const SpectrumSet& set : spectrumSets())
    if (set.mode == mode) return &set;
  return nullptr;
}

// The criteria dialog's group of band k: it has no group 6.
int criteriaGroup(int band) { return band <= 5 ? band : band + 1; }

// The track bars are stored without a gap for group 6, while the targets go by group number. Band
// 6 becomes group 7, bar index 5; a value of 0.25 sets position 2500, with further decimals cut
// off by the cast.
void sendTarget(int band, float value) {
  const int group = criteriaGroup(band);
  spectralCriteriaForm->bandTrackBars[group <= 5 ? group - 1 : group - 2]->setPosition(
      static_cast<int>(value * 10000.0f));
  spectralCriteriaForm->setTargetReflectance(group, value);
}

// Camera band (blue 0, green 1, NIR 2, red 3, red edge 4) of band k, with its
// panel reflectance and coefficient track bars.
struct CameraBand {
  // Also the index into cameraFactors and cameraCoefficients, so its order must stay the same in
  // all three.
  int index;
  TTrackBar* TForm52::*panel;
  TTrackBar* TForm52::*coefficient;
};
CameraBand cameraBand(int mode, int band) {
  static const CameraBand bands[5] = {{0, &TForm52::TrackBar10, &TForm52::TrackBar9},
                                      {1, &TForm52::TrackBar1, &TForm52::TrackBar4},
                                      {2, &TForm52::TrackBar2, &TForm52::TrackBar5},
                                      {3, &TForm52::TrackBar3, &TForm52::TrackBar6},
                                      {4, &TForm52::TrackBar8, &TForm52::TrackBar7}};
  // Mode 301 has no blue band, so its band 1 is green at index 1, while band 1 of the five-band
  // set is blue at index 0. The band is not checked: it must be 1 to 4 for mode 301 and 1 to 5
  // otherwise.
  return bands[mode == 301 ? band : band - 1];
}

void recomputeRange(BandSamples& band, float maximum, float minimum) {
  band.maximum = maximum;
  band.minimum = minimum;
  for (float v : band.samples) {
    if (v > band.maximum) band.maximum = v;
    // Written as a negation so that a NaN minimum is replaced by the next sample; a plain
    // less-than would keep it to the end.
    if (!(v >= band.minimum)) band.minimum = v;
  }
}

// A RapidEye band is used up by its conversion; the session forgets it too.
void releaseRapidEyeBand(TMainWindow& w, uint16_t**& words, int rows) {
  // Slots sharing these rows are cleared before the free, so the main window keeps no pointer to
  // freed memory. The parameter is a reference to the form's own array entry, so that entry
  // becomes null too.
  for (uint16_t** TMainWindow::*slot : {&TMainWindow::bandSlot1Words, &TMainWindow::bandSlot2Words,
                                        &TMainWindow::bandSlot3Words, &TMainWindow::bandSlot4Words,
                                        &TMainWindow::bandSlot5Words})
    if (w.*slot == words) w.*slot = nullptr;
  AllocationManager().freeUInt16Rows(words, rows);
  words = nullptr;
}

}  // namespace

void TspectralForm::clearSamples() {
  for (BandSamples* group : {group1, group2})
    for (int k = 0; k < (group == group1 ? 9 : 8); ++k) group[k] = BandSamples{};
}

// Takes the bands one at a time: convert, sample the picks, calibrate or send targets, then free.
// False means a cancelled dialog or an unreadable file, with all samples dropped; an unknown mode
// returns true with empty samples. Modes 1, 21, 61, 224 and 1000 use up their input arrays, so
// these must be loaded again before another run can give samples.
bool TspectralForm::computePointSpectra() {
  const SpectrumSet* set = spectrumSet(spectrumMode);
  clearSamples();
  if (!set) return true;
  const bool withGroup2 = group2PickIndex_ > 0;
  const bool enter = enterSpectrumCheckBox->Checked();
  // Starts the second spectrum at count 0, so the appends in the loop begin with band 1.
  if (withGroup2) spectralCriteriaForm->allocateSecondSpectrum(set->secondSpectrum);
  if (spectrumMode == 1 || spectrumMode == 21) gapForm->setThermalHighGain(gapForm->highGainRadioButton->Checked());
  TMainWindow& w = *MainWindow;
  // The band files are those the set was armed with, in the slots for this
  // computation only.
  struct ArmedFiles {
    TMainWindow& w;
    std::vector<std::string> now;
    // Saves all slots before overwriting the first ones. A list longer than the slots is cut off,
    // and a shorter one leaves the remaining slots as they were.
    ArmedFiles(TMainWindow& w, const std::vector<std::string>& armed)
        : w(w), now(w.fileNameSlots, w.fileNameSlots + TMainWindow::slotCount) {
      std::copy(armed.begin(), armed.begin() + std::min<ptrdiff_t>(ptrdiff_t(armed.size()), TMainWindow::slotCount),
                w.fileNameSlots);
    }
    // Being a destructor, this restores the names on each way out, including the early returns for
    // a cancel or a failed read.
    ~ArmedFiles() { std::copy(now.begin(), now.end(), w.fileNameSlots); }
  } files(w, armedFiles);
  graphicsProcessor processor;
  AllocationManager memory;
  const bool measured = Form52->RadioButton1->Checked();
  const bool cameraSet = spectrumMode == 301 || spectrumMode == 2301;

  for (int k = 1; k <= static_cast<int>(set->bands.size()); ++k) {
    const SpectrumBand& band = set->bands[k - 1];
    // Stays null when the input array is missing or the allocation fails. The band then gets no
    // samples and the loop goes on with the next one.
    float** reflectance = nullptr;
    switch (band.source) {
      case Source::spot:
      case Source::naip:
        if (band.source == Source::spot) {
          // toaReflectance8 gets no band number, so it is set on the form before the dialog opens.
          // A cancel here passes null on, as no rows have been allocated yet; NAIP bands skip the
          // dialog.
          gapForm->comparisonRadiusTrackBar->setPosition(band.bandNumber);
          if (gapForm->ShowModal() != mrOk) return dropSpectra(nullptr);
        }
        if (unsigned char** dn = bandArrays8[band.array - 1])
          reflectance = processor.toaReflectance8(dn, rows, columns, "dummy", set->toaKind);
        break;
      case Source::worldView8:
        gapForm->comparisonRadiusTrackBar->setPosition(band.bandNumber);
        if (unsigned char** dn = bandArrays8[band.array - 1]) {
          reflectance = memory.allocateFloatRowsWithProgress(nullptr, rows, columns);
          if (reflectance)
            processor.toaReflectanceWorldView2From8(reflectance, dn, rows, columns, band.bandNumber, 61);
        }
        break;
      case Source::ali:
      case Source::worldView16:
        reflectance = memory.allocateFloatRowsWithProgress(nullptr, rows, columns);
        if (!reflectance) break;
        if (!w.readFloatBandUnscaled(reflectance, band.array - 1, 0, rows, columns))
          return stopOnUnreadBand(reflectance);
        // The WorldView-2 branch writes into the rows it is given, so there is no second band to
        // free there.
        if (band.source == Source::ali) {
          // The conversion gives a new band; the DN band it was made from goes.
          float** converted = processor.toaReflectanceAliFloat(reflectance, rows, columns, band.bandNumber, 1);
          memory.freeFloatRows(reflectance, rows);
          reflectance = converted;
        } else
          processor.toaReflectanceWorldView2Float(reflectance, rows, columns, band.bandNumber, 6);
        break;
      case Source::toa8:
      case Source::thermal8:
        gapForm->comparisonRadiusTrackBar->setPosition(band.bandNumber);
        if (unsigned char** dn = bandArrays8[band.array - 1])
          reflectance = band.source == Source::toa8
                            ? processor.toaReflectance8(dn, rows, columns, "dummy", set->toaKind)
                            : processor.surfaceTemperatureLandsat7(dn, rows, columns, "dummy");
        break;
      case Source::floatScaled:
      case Source::landsat8:
      case Source::camera:
        reflectance = memory.allocateFloatRowsWithProgress(nullptr, rows, columns);
        if (!reflectance) break;
        // readFloatBand delivers values ready to sample. Landsat 8 and camera bands are read
        // unscaled and converted in place below, the camera ones with the factor of their camera
        // index.
        if (!(band.source == Source::floatScaled
                  ? w.readFloatBand(reflectance, band.array - 1, 0, rows, columns)
                  : w.readFloatBandUnscaled(reflectance, band.array - 1, 0, rows, columns)))
          return stopOnUnreadBand(reflectance);
        if (band.source == Source::landsat8)
          processor.rescaleLandsat8Reflectance(reflectance, rows, columns, band.bandNumber, 300);
        else if (band.source == Source::camera)
          processor.scaleFloatByFactor(reflectance, rows, columns, band.bandNumber,
                                       cameraFactors[cameraBand(spectrumMode, band.bandNumber).index]);
        break;
      case Source::rapidEye:
        // The position is 1 for each RapidEye band because the real band number goes in as an
        // argument.
        gapForm->comparisonRadiusTrackBar->setPosition(1);
        if (uint16_t**& words = rapidEyeBandArrays[band.array - 1]) {
          reflectance = processor.toaReflectanceRapidEye16(words, rows, columns, "dummy", set->toaKind,
                                                           band.bandNumber);
          releaseRapidEyeBand(w, words, rows);
        }
        break;
      case Source::modis:
        // A stored 2500 becomes 0.25. The source rows are kept until the band has been sampled and
        // are freed further down.
        if (int16_t** values = modisBandArrays[band.array - 1]) {
          reflectance = memory.allocateFloatRowsWithProgress(nullptr, rows, columns);
          for (int r = 0; reflectance && r < rows; ++r)
            for (int c = 0; c < columns; ++c) reflectance[r][c] = float(values[r][c]) * 0.0001f;
        }
        break;
    }
    // The WorldView-2 conversions ask each band's calibration.
    if (!gapForm->getAccepted()) return dropSpectra(reflectance);
    // Brings thermal values into the range of the reflectances: 300 is sampled as 0.3, inside the
    // 2.0 limit of the criteria track bars.
    const float scale = band.source == Source::thermal8 ? 0.001f : 1.0f;
    // Picks outside the band are left out of the samples.
    auto sample = [&](const std::array<std::optional<PickedPixel>, pickSlots>& picks, int last, BandSamples& out,
                      bool logged) {
      float sum = 0;
      // The last index is included, so it must stay below pickSlots.
      for (int i = 0; i <= last; ++i) {
        const std::optional<PickedPixel>& pick = picks[i];
        // The bounds are tested before the rows are indexed, and missing rows skip each pick.
        if (!reflectance || !pick || pick->x < 0 || pick->y < 0 || pick->x >= columns || pick->y >= rows) continue;
        const float v = reflectance[pick->y][pick->x] * scale;
        out.samples.push_back(v);
        if (v > out.maximum) out.maximum = v;
        if (!(v >= out.minimum)) out.minimum = v;
        sum += v;
        if (logged) feedback().log(FloatToStr(v));
      }
      // Without samples the mean keeps its initial value, which also avoids a division by zero.
      if (!out.samples.empty()) out.mean = sum / static_cast<float>(out.samples.size());
    };
    BandSamples& g1 = group1[k - 1];
    // Group 1 values are logged for the first band, and for the seventh only in modes 5, 6 and 61.
    const bool logsBand7 = k == 7 && (spectrumMode == 5 || spectrumMode == 6 || spectrumMode == 61);
    sample(group1Picks, group1PickIndex_, g1, k == 1 || logsBand7);

    // Camera bands are calibrated against the panel only when Form52's RadioButton1 is checked.
    // The fifth band is calibrated even if the spectrum is not being entered in the criteria form.
    const bool calibrate = measured && cameraSet && k <= 5 && (enter || k == 5);
    if (calibrate) {
      const CameraBand camera = cameraBand(spectrumMode, k);
      const float panel = static_cast<float>((Form52->*camera.panel)->Position()) * 0.001f;
      panelReflectance = panel;
      if (spectrumMode == 2301 && k == 1) feedback().log(FloatToStr(panel));
      // No coefficient can be formed from a zero mean, so the samples stay unscaled and no target
      // is sent.
      if (g1.mean == 0) {
        feedback().log("Band " + std::to_string(k) + " not calibrated: its group 1 mean is 0.");
      } else {
        // A panel bar at 500 means 0.5. With a group 1 mean of 0.25 the coefficient is 2, each
        // sample doubles, the mean becomes 0.5 and the coefficient bar moves to 2000.
        const float coefficient = panel / g1.mean;
        cameraCoefficients[camera.index] = coefficient;
        g1.mean = panel;
        for (float& v : g1.samples) v *= coefficient;
        // The old range was measured before scaling, so it is rebuilt from the scaled samples.
        recomputeRange(g1, 0, 2.0f);
        sendTarget(k, panel);
        (Form52->*camera.coefficient)->setPosition(static_cast<int>(coefficient * 1000.0f));
      }
    } else if (enter && !(measured && k <= 5)) {
      // Reached when RadioButton1 is not checked, or for bands after the fifth.
      sendTarget(k, g1.mean);
    }

    if (withGroup2 && k <= set->secondSpectrum) {
      sample(group2Picks, group2PickIndex_, group2[k - 1], false);
      // Appended even when no pick gave a sample, so that value n still belongs to band n.
      if (enter) spectralCriteriaForm->appendSecondSpectrumValue(group2[k - 1].mean);
      if (k >= 6) group1RadioButton->setChecked(true);
    }
    // Freed within the loop, so only one converted band is held at a time.
    if (reflectance) memory.freeFloatRows(reflectance, rows);
    if (band.source == Source::modis && modisBandArrays[band.array - 1]) {
      memory.freeInt16Rows(modisBandArrays[band.array - 1], rows);
      modisBandArrays[band.array - 1] = nullptr;
    }
    // The DN arrays of the Landsat DN and 8-bit WorldView-2 sets are used up here.
    if (spectrumMode == 1 || spectrumMode == 21 || spectrumMode == 61) {
      // A reference, so the null assigned below lands in the form's own array. Modes 2, 22, 4 and
      // 44 keep their 8-bit arrays.
      unsigned char**& dn = bandArrays8[band.array - 1];
      if (dn) {
        // The main window may hold the same rows; its slots are cleared first so that none is left
        // pointing at freed memory.
        for (unsigned char** TMainWindow::*slot :
             {&TMainWindow::bandSlot1Bytes, &TMainWindow::bandSlot2Bytes, &TMainWindow::bandSlot3Bytes,
              &TMainWindow::bandSlot5Bytes, &TMainWindow::bandSlot6Bytes, &TMainWindow::bandSlot7Bytes,
              &TMainWindow::bandSlot8Bytes, &TMainWindow::bandSlot9Bytes})
          if (w.*slot == dn) w.*slot = nullptr;
        memory.freeByteRows(dn, rows);
        dn = nullptr;
      }
    }
  }
  feedback().log("  ");
  return true;
}

// Returns false so that callers can clean up and leave in one statement. The rows can be null,
// after a SPOT cancel for example, so the free has to accept that. Input arrays used up by earlier
// bands are not brought back.
bool TspectralForm::dropSpectra(float** reflectance) {
  AllocationManager().freeFloatRows(reflectance, rows);
  clearSamples();
  return false;
}

// Frees the rows and clears the samples before the message, so no partial spectrum remains once it
// is reported.
bool TspectralForm::stopOnUnreadBand(float** reflectance) {
  dropSpectra(reflectance);
  Refuse("Unable to read a 16-bit band file.  Check your input files.");
  return false;
}
