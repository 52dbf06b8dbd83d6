// Spectral distance and angle maps against a reference spectrum. Every
// kernel is one band-rule table over the shared pixel loop: each band's
// samples become reflectance (or a normalised or thermal value) through a
// per-level table, the criteria form's "Include" boxes are read once per
// row, and the distance or angle comes from the shared measures.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "app/GapForm.h"
#include "imageops/CalibrationDialog.h"
#include "imageops/CalibrationRows.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"
#include "imageops/SpectralMeasures.h"
#include "session/DialogFeedback.h"
#include "vcl/Application.h"

namespace {

using namespace imageops;
using spectral::AngleRounding;
namespace dialog = imageops::calibration_dialog;

const char* const kUnrecognized = "Unrecognized analysisType";

// x_k of every level a sample of this type can hold (signed types offset).
using LevelTable = std::vector<float>;
// Subtracting the type's minimum makes every sample a valid index: an int16_t of -32768 lands at 0
// and 32767 at 65535, while unsigned samples index as themselves.
template <class Sample>
int levelIndex(Sample s) {
  return int(s) - int(std::numeric_limits<Sample>::min());
}
template <class Sample>
LevelTable sampleTable(const std::function<float(Sample)>& value) {
  LevelTable table(size_t(levelIndex(std::numeric_limits<Sample>::max())) + 1);
  // The counter is an int because a Sample counter could not pass its own maximum: an unsigned
  // char would wrap from 255 to 0 and the loop would not end.
  for (int s = std::numeric_limits<Sample>::min(); s <= std::numeric_limits<Sample>::max(); ++s)
    table[size_t(levelIndex(Sample(s)))] = value(Sample(s));
  return table;
}
// Has the full length of a sample table, so a band without constants can still be indexed by any
// sample. Such a band gives x_k = 0 but keeps its reference value in the measure.
template <class Sample>
LevelTable zeroTable() {
  return LevelTable(size_t(levelIndex(std::numeric_limits<Sample>::max())) + 1, 0.0f);
}

enum class Measure { distance, angle };

// How one kernel runs its rows.
struct Frame {
  // The two fields after this one matter to the angle alone; the distance runs over all bands and
  // has one fixed rounding.
  Measure measure = Measure::distance;
  AngleRounding rounding = AngleRounding::normProduct;
  int angleBands = 0;        // bands the angle runs over (0: all)
  bool blankLine = true;  // " " logged before the rows
};

// One map of rows x columns from n bands: x_k = table_k[sample] where band
// k's Include box (the first includeBoxes bands have one) is checked, else 0.
template <class Sample>
float** spectralMap(graphicsProcessor& processor, float** result, const std::vector<Sample**>& bands,
                    const std::vector<LevelTable>& tables, int includeBoxes,
                    const std::vector<float>& reference, int rows, int columns, const Frame& frame) {
  Feedback& shown = feedback();
  DialogFeedback& dialogs = dialogFeedback();
  shown.startProgress(rows);
  shown.setProgressPosition(0);
  if (frame.blankLine) shown.log(" ");
  const int n = int(bands.size());
  const int angleBands = frame.angleBands ? frame.angleBands : n;
  const size_t count = bands.size();
  std::vector<float> x(count, 0.0f);
  std::vector<const float*> used(count);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < n; ++k) {
      // Box k belongs to the k-th band passed, counted from 0, and bands from includeBoxes on are
      // used without asking; 0 therefore means that no box is consulted. The answer is taken
      // before the row's pixels, so a change applies from a row's start and not within a row.
      const bool included = k >= includeBoxes || dialogs.spectralBandIncluded(k);
      used[size_t(k)] = included ? tables[size_t(k)].data() : nullptr;
    }
    float* out = result[r];
    for (int c = 0; c < columns; ++c) {
      // An excluded band is not dropped from the measure: its x_k is 0 while its reference stays,
      // so a reference of 0.3 still adds 0.09 to the squared distance.
      for (int k = 0; k < n; ++k)
        x[size_t(k)] = used[size_t(k)] ? used[size_t(k)][levelIndex(bands[size_t(k)][r][c])] : 0.0f;
      // The distance covers all n bands, whereas the angle stops after the first angleBands of
      // them.
      out[c] = frame.measure == Measure::distance
                   ? spectral::euclideanDistance(x.data(), reference.data(), n)
                   : spectral::spectralAngle(x.data(), reference.data(), angleBands, frame.rounding);
    }
    shown.stepProgress();
    processor.processMessages();
  }
  shown.endProgress();
  return result;
}

// Any state other than the first button being checked counts as TM, so there is no "nothing
// chosen" result.
LandsatSensor checkedLandsatSensor() {
  return gapForm->LandsatETMRadioButton1->Checked() ? LandsatSensor::etmPlus : LandsatSensor::tm;
}

// Turns a position in the band list into a Landsat band number: position 5 is band 7. Band 6 is
// left out because it is thermal and has no reflectance; the seven-band kernel turns it into a
// temperature instead.
constexpr int kLandsatReflectiveBands[6] = {1, 2, 3, 4, 5, 7};

// Reflectance of one Landsat band at this geometry; DN 0 gives 0 when zeroAtZero.
LevelTable landsatTable(int band, float distance, float cosZenith, bool zeroAtZero) {
  const auto constants = landsatBand(checkedLandsatSensor(), band);
  if (!constants || !constants->esun) return zeroTable<unsigned char>();
  return sampleTable<unsigned char>([&](unsigned char dn) {
    // Without this exit DN 0 would still carry the bias into a reflectance. With it, a pixel that
    // is 0 in every band has a zero norm, for which the angle is defined as 0.
    if (zeroAtZero && dn == 0) return 0.0f;
    const float l = float(dn * (long double)constants->gain + constants->bias);
    return reflectanceFromRadiance(distance, l, *constants->esun, cosZenith);
  });
}

// ASTER band 1..9, L = (DN - 1) x UCC of the first checked gain button.
LevelTable asterTable(int band, float distance, float cosZenith, bool zeroAtZero) {
  // With no gain button checked, or no constants for the band, the table is all zeros. Otherwise
  // DN 1 is zero radiance, and DN 0 gives a radiance of minus one UCC unless zeroAtZero turns it
  // into 0.
  const auto gain = dialog::asterGain();
  const auto constants = gain ? asterBand(band, *gain) : std::nullopt;
  if (!constants) return zeroTable<unsigned char>();
  return sampleTable<unsigned char>([&](unsigned char dn) {
    if (zeroAtZero && dn == 0) return 0.0f;
    const float l = float((dn - 1) * (long double)constants->ucc);
    return reflectanceFromRadiance(distance, l, constants->esun, cosZenith);
  });
}

// SPOT band b: the parameter form asked for its absolute gain A_b, L = DN / A_b.
LevelTable spotTable(int band, float distance, float cosZenith, bool zeroAtZero) {
  // The track bar carries the band number to the form, so it is set before the form opens. The
  // gain is read only after the modal form has closed, in hundredths: position 150 is a gain of
  // 1.5, and DN 90 then gives L = 60. The caller must check whether the form was accepted before
  // using the table.
  gapForm->comparisonRadiusTrackBar->setPosition(band);
  gapForm->ShowModal();
  const float gain = float(gapForm->absoluteGainTrackBar->Position()) * 0.01f;
  const auto esun = spotEsun(band);
  // A zero gain has no radiance to give.
  if (!esun || gain == 0) return zeroTable<unsigned char>();
  return sampleTable<unsigned char>([&](unsigned char dn) {
    if (zeroAtZero && dn == 0) return 0.0f;
    return reflectanceFromRadiance(distance, float(dn / (long double)gain), *esun, cosZenith);
  });
}

// (DN - min) / (max - min); a flat band has nothing to normalise and gives 0.
LevelTable naipTable(graphicsProcessor& processor, unsigned char** band, int rows, int columns,
                     bool zeroAtZero) {
  // The range is the band's own, so the same DN can normalise differently in two bands. With low
  // 20 and high 220, DN 120 becomes 100 / 200 = 0.5.
  const float high = processor.maxValue8(band, rows, columns);
  const float low = processor.minValue8(band, rows, columns);
  const float span = high - low;
  return sampleTable<unsigned char>([&](unsigned char dn) {
    if ((zeroAtZero && dn == 0) || span == 0) return 0.0f;
    return (float(dn) - low) / span * 1.0f;
  });
}

}  // namespace

// The type picks both the calibration and the measure: 5 is Landsat, 6 ASTER, 9 SPOT and 44 a
// min-max normalisation, each as a distance, while 500, 600, 900 and 440 are the same calibrations
// as an angle. One table per band is built first, and spectralMap then runs the pixels.
float** graphicsProcessor::spectralDistance6Band8(
    unsigned char** band1, unsigned char** band2, unsigned char** band3, unsigned char** band4,
    unsigned char** band5, unsigned char** band6, float r1, float r2, float r3, float r4, float r5,
    float r6, int rows, int columns, int analysisType) {
  float** result = newFloatBand(rows, columns);
  std::vector<unsigned char**> bands{band1, band2, band3, band4, band5, band6};
  std::vector<float> reference{r1, r2, r3, r4, r5, r6};
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  const int t = analysisType;
  const bool angle = t == 500 || t == 600 || t == 900 || t == 440;
  const bool fourBands = t == 9 || t == 900 || t == 44 || t == 440;
  std::vector<LevelTable> tables;
  // Four-band types ignore the fifth and sixth bands and references. Cutting both lists before the
  // tables are built keeps bands, references and tables the same length, which spectralMap relies
  // on.
  if (fourBands) {
    bands.resize(4);
    reference.resize(4);
  }
  Frame frame;
  frame.measure = angle ? Measure::angle : Measure::distance;
  for (int k = 0; k < int(bands.size()); ++k) {
    if (t == 5 || t == 500) tables.push_back(landsatTable(kLandsatReflectiveBands[k], distance, cosZenith, angle));
    // The six bands passed for ASTER are its bands 4 to 9, so position 0 asks for band 4.
    if (t == 6 || t == 600) tables.push_back(asterTable(k + 4, distance, cosZenith, angle));
    if (t == 9 || t == 900) {
      // Each pass shows the form for one band, so the acceptance check that follows must stay
      // inside the loop: it concerns the band just asked for, and a later form would replace its
      // answer.
      tables.push_back(spotTable(k + 1, distance, cosZenith, angle));
      // A band's form closed without OK ends the map: the caller drops it.
      if (!gapForm->getAccepted()) return result;
    }
  }
  if (t == 44 || t == 440) {
    // The blank line is logged before the band extremes are searched, so the frame's own is
    // switched off to avoid logging it twice.
    feedback().log(" ");
    frame.blankLine = false;
    for (int k = 0; k < 4; ++k) tables.push_back(naipTable(*this, bands[size_t(k)], rows, columns, angle));
  }
  // Every recognised type has filled its tables by now, so an empty list means an unknown type.
  // The map is still made from zero spectra, and each pixel then holds the length of the reference
  // spectrum.
  if (tables.empty()) {
    ShowMessage(kUnrecognized);
    tables.assign(bands.size(), zeroTable<unsigned char>());
  }
  return spectralMap(*this, result, bands, tables, 0, reference, rows, columns, frame);
}

// Measures change between two Landsat scenes: at each pixel the second scene's reflectances take
// the place of the fixed reference. Each scene has its own day and sun elevation, while both use
// the sensor checked on the form.
float** graphicsProcessor::spectralChangeDistance12Band8(
    unsigned char** scene1Band1, unsigned char** scene1Band2, unsigned char** scene1Band3,
    unsigned char** scene1Band4, unsigned char** scene1Band5, unsigned char** scene1Band7,
    unsigned char** scene2Band1, unsigned char** scene2Band2, unsigned char** scene2Band3,
    unsigned char** scene2Band4, unsigned char** scene2Band5, unsigned char** scene2Band7,
    float sunElevation1, float sunElevation2, int day1, int day2, int rows, int columns,
    int type) {
  float** result = newFloatBand(rows, columns);
  // Any other type is reported but the loops still run; both scenes then read zero tables and
  // every distance is 0.
  if (type != 200) ShowMessage(kUnrecognized);
  const float d1 = earthSunDistance(day1), d2 = earthSunDistance(day2);
  // The cosine takes whole degrees, so the cast drops the fraction: an elevation of 45.9 counts as
  // 45.
  const float c1 = cosSolarZenith(int(sunElevation1)), c2 = cosSolarZenith(int(sunElevation2));
  const std::vector<unsigned char**> scene1{scene1Band1, scene1Band2, scene1Band3,
                                            scene1Band4, scene1Band5, scene1Band7};
  const std::vector<unsigned char**> scene2{scene2Band1, scene2Band2, scene2Band3,
                                            scene2Band4, scene2Band5, scene2Band7};
  std::vector<LevelTable> tables1, tables2;
  for (int band : kLandsatReflectiveBands) {
    // DN 0 is not forced to 0 here and keeps the reflectance its bias gives. As the geometry
    // enters each scene's table separately, equal DN in both scenes can still lie some distance
    // apart when the days or elevations differ.
    tables1.push_back(type == 200 ? landsatTable(band, d1, c1, false) : zeroTable<unsigned char>());
    tables2.push_back(type == 200 ? landsatTable(band, d2, c2, false) : zeroTable<unsigned char>());
  }
  Feedback& shown = feedback();
  shown.startProgress(rows);
  shown.setProgressPosition(0);
  shown.log(" ");
  // spectralMap takes one reference for the whole map, so this kernel needs its own loop to refill
  // the reference at every pixel.
  float x[6], reference[6];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int k = 0; k < 6; ++k) {
        x[k] = tables1[size_t(k)][scene1[size_t(k)][r][c]];
        reference[k] = tables2[size_t(k)][scene2[size_t(k)][r][c]];
      }
      result[r][c] = spectral::euclideanDistance(x, reference, 6);
    }
    shown.stepProgress();
    processMessages();
  }
  shown.endProgress();
  return result;
}

// Combines six reflective Landsat bands with the thermal band 6, as a distance for type 14 and an
// angle for type 1400. DN 0 gives 0 for both types, unlike the six-band kernel, which does so only
// for the angle. An unknown type maps zero spectra.
float** graphicsProcessor::spectralDistance7Band8(
    unsigned char** band1, unsigned char** band2, unsigned char** band3, unsigned char** band4,
    unsigned char** band5, unsigned char** band6, unsigned char** band7, float r1, float r2,
    float r3, float r4, float r5, float r6, float r7, int rows, int columns, int analysisType) {
  float** result = newFloatBand(rows, columns);
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  const bool known = analysisType == 14 || analysisType == 1400;
  if (!known) ShowMessage(kUnrecognized);
  // Read once before the tables are built, so all levels of band 6 share one calibration. The
  // factor 0.001 applied below turns 300 K into 0.3; left in kelvin, band 6 would swamp the other
  // six in the sum of squares.
  const ThermalCalibration thermal = landsatThermal(checkedLandsatSensor(), gapForm->getThermalHighGain());
  std::vector<LevelTable> tables;
  // The tables must be added in the order of the bands passed below, because spectralMap pairs
  // them by position. Band 6 therefore keeps its place between 5 and 7.
  for (int band : {1, 2, 3, 4, 5, 6, 7}) {
    if (!known)
      tables.push_back(zeroTable<unsigned char>());
    else if (band == 6)
      // Thousands of kelvin, comparable in size with the reflectances.
      tables.push_back(sampleTable<unsigned char>(
          [&](unsigned char dn) { return brightnessTemperature(thermal, float(dn), 0.95) * 0.001f; }));
    else
      tables.push_back(landsatTable(band, distance, cosZenith, true));
  }
  Frame frame;
  frame.measure = analysisType == 1400 ? Measure::angle : Measure::distance;
  return spectralMap<unsigned char>(*this, result, {band1, band2, band3, band4, band5, band6, band7}, tables,
                     7, {r1, r2, r3, r4, r5, r6, r7}, rows, columns, frame);
}

// Takes no analysis type: the default frame makes it a plain distance over all nine ASTER bands,
// each with its own Include box. DN 0 keeps its slightly negative reflectance.
float** graphicsProcessor::spectralDistance9Band8(
    unsigned char** band1, unsigned char** band2, unsigned char** band3, unsigned char** band4,
    unsigned char** band5, unsigned char** band6, unsigned char** band7, unsigned char** band8,
    unsigned char** band9, float r1, float r2, float r3, float r4, float r5, float r6, float r7,
    float r8, float r9, int rows, int columns) {
  float** result = newFloatBand(rows, columns);
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  std::vector<LevelTable> tables;
  for (int band = 1; band <= 9; ++band) tables.push_back(asterTable(band, distance, cosZenith, false));
  return spectralMap<unsigned char>(*this, result, {band1, band2, band3, band4, band5, band6, band7, band8, band9},
                     tables, 9, {r1, r2, r3, r4, r5, r6, r7, r8, r9}, rows, columns,
                     Frame{});
}

float** graphicsProcessor::spectralDistance5Band16(uint16_t** band1, uint16_t** band2,
                                                   uint16_t** band3, uint16_t** band4,
                                                   uint16_t** band5, float r1, float r2, float r3,
                                                   float r4, float r5, int rows, int columns,
                                                   int analysisType) {
  float** result = newFloatBand(rows, columns);
  const float distance = earthSunDistance(dialog::dayOfYear());
  const float cosZenith = cosSolarZenith(dialog::sunElevation());
  const bool known = analysisType == 227 || analysisType == 228;
  std::vector<LevelTable> tables;
  for (int band = 1; band <= 5; ++band) {
    const auto esun = rapidEyeEsun(band);
    // An unknown type or DN 0 returns before ESUN is read. The dereference after that relies on
    // the loop staying within bands 1 to 5, the ones that have a value. A DN of 5000 is a radiance
    // of 50.
    tables.push_back(sampleTable<uint16_t>([&](uint16_t dn) {
      if (!known || dn == 0) return 0.0f;
      return reflectanceFromRadiance(distance, float(dn) * 0.01f, *esun, cosZenith);
    }));
  }
  Frame frame;
  frame.measure = analysisType == 228 ? Measure::angle : Measure::distance;
  // Leaves the angle's pieces in double, which also narrows the band around a cosine of 1 that
  // counts as angle 0 from about 1.2e-7 to 1e-15.
  frame.rounding = AngleRounding::none;
  frame.blankLine = false;
  return spectralMap<uint16_t>(*this, result, {band1, band2, band3, band4, band5}, tables, 5,
                     {r1, r2, r3, r4, r5}, rows, columns, frame);
}

namespace {
// A surface reflectance sample scaled by 10000; no value is special.
float modisReflectance(int16_t v) { return float(v) * 0.0001f; }
}  // namespace

// Type 1001 is a distance over all seven bands; type 1003 is an angle over the first five, so
// bands 6 and 7 do not affect it. No form geometry is needed because the samples are already
// reflectances, only scaled.
float** graphicsProcessor::spectralDistance7Band16(int16_t** band1, int16_t** band2,
                                                   int16_t** band3, int16_t** band4,
                                                   int16_t** band5, int16_t** band6,
                                                   int16_t** band7, float r1, float r2, float r3,
                                                   float r4, float r5, float r6, float r7, int rows,
                                                   int columns, int analysisType) {
  float** result = newFloatBand(rows, columns);
  const bool known = analysisType == 1001 || analysisType == 1003;
  // One table serves all seven bands because they share the scale: 2500 becomes 0.25. It has 65536
  // entries, with sample 0 at index 32768.
  const LevelTable table = known ? sampleTable<int16_t>(modisReflectance) : zeroTable<int16_t>();
  Frame frame;
  frame.measure = analysisType == 1003 ? Measure::angle : Measure::distance;
  frame.rounding = AngleRounding::everyPiece;
  frame.angleBands = 5;
  frame.blankLine = false;
  return spectralMap<int16_t>(*this, result, {band1, band2, band3, band4, band5, band6, band7},
                     std::vector<LevelTable>(7, table), 0, {r1, r2, r3, r4, r5, r6, r7}, rows,
                     columns, frame);
}

// Uses the same scaling as the seven-band map, so values from either agree. Negative samples stay
// negative: -100 gives -0.01.
float** graphicsProcessor::reflectance16ToFloat(int16_t** band, int rows, int columns) {
  float** result = newFloatBand(rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) result[r][c] = modisReflectance(band[r][c]);
  return result;
}

// Fills the caller's output instead of allocating a map, and applies no calibration, so bands and
// reference must already share one scale. All eight samples of a pixel are read before its result
// is written, so output may be one of the input bands.
float** graphicsProcessor::spectralDistance8BandFloat(float** band1, float** band2, float** band3,
                                                      float** band4, float** band5, float** band6,
                                                      float** band7, float** band8, float r1,
                                                      float r2, float r3, float r4, float r5,
                                                      float r6, float r7, float r8, int rows,
                                                      int columns, float** output) {
  float** const bands[8] = {band1, band2, band3, band4, band5, band6, band7, band8};
  const float reference[8] = {r1, r2, r3, r4, r5, r6, r7, r8};
  Feedback& shown = feedback();
  float x[8];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      for (int k = 0; k < 8; ++k) x[k] = bands[k][r][c];
      output[r][c] = spectral::euclideanDistance(x, reference, 8);
    }
    // Progress is only stepped here, never started, so the bar's range is whatever was set before
    // the call; it is hidden once the last row is done.
    shown.stepProgress();
    processMessages();
  }
  shown.setProgressShown(false);
  return output;
}
