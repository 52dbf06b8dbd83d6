// One Tasseled Cap component of six 8-bit Landsat bands (1, 2, 3, 4, 5, 7).
// The component is computed afresh in each pass (extremes, float file,
// scaled output) from per-level tables, so no float table of it is held.
#include <array>
#include <cmath>
#include <vector>

#include "app/GapForm.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "imageops/SensorConstants.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"
#include "writers/SaveFileNames.h"

namespace {

constexpr int bandCount = 6;

// The Landsat TM bands the components combine.
constexpr int tmBands[bandCount] = {1, 2, 3, 4, 5, 7};

// Rows are indexed by component - 1 and columns by position in tmBands, not by band number: the
// last column belongs to band 7.
constexpr float coefficients[3][bandCount] = {
    {0.3561f, 0.3972f, 0.3904f, 0.6966f, 0.2286f, 0.1596f},       // brightness
    {-0.3344f, -0.3544f, -0.4556f, 0.6966f, -0.0242f, -0.2630f},  // greenness
    {0.2626f, 0.2141f, 0.0926f, 0.0656f, -0.7629f, -0.5388f},     // wetness
};

struct Settings {
  bool fromDigitalNumbers = true;
  // These values hold when there is no form. In that case the component comes from raw DN, so the
  // geometry has no effect, and no float file is written.
  int elevation = 45, day = 175;
  bool write[3] = {false, false, false};
};

Settings readSettings() {
  Settings settings;
  if (!gapForm) return settings;
  settings.fromDigitalNumbers = gapForm->LandsatETMRadioButton1->Checked();
  settings.elevation = gapForm->gapSearchExtentsTrackBar->Position();
  settings.day = gapForm->gapThresholdTrackBar->Position();
  settings.write[0] = gapForm->writeBand1CheckBox1->Checked();
  settings.write[1] = gapForm->writeBand2CheckBox->Checked();
  settings.write[2] = gapForm->writeBand3CheckBox->Checked();
  return settings;
}

// Each band's share of the component at each level: coefficient x DN, or
// coefficient x reflectance (rounded to float as a kernel stores it).
using Terms = std::array<std::array<double, 256>, bandCount>;

// Needs a component from 1 to 3, which the caller checks. A pixel's component is then six loads
// and a sum. From raw DN, component 1 of band 1 at DN 100 has the term 0.3561 x 100 = 35.61.
Terms componentTerms(const Settings& settings, int component) {
  const float cosZenith = imageops::cosSolarZenith(settings.elevation);
  const float distance = imageops::earthSunDistance(settings.day);
  Terms terms;
  for (int band = 0; band < bandCount; ++band) {
    // Both this dereference and the one of ESUN below rely on tmBands listing only reflective TM
    // bands, which have constants. The TM calibration is used whatever the form says.
    const imageops::BandCalibration calibration =
        *imageops::landsatBand(imageops::LandsatSensor::tm, tmBands[band]);
    for (int level = 0; level < 256; ++level) {
      double value = level;
      if (!settings.fromDigitalNumbers) {
        const long double radiance = level * static_cast<long double>(calibration.gain) + calibration.bias;
        value = static_cast<float>(static_cast<long double>(distance) * distance * (radiance * 3.14159L) /
                                   (static_cast<long double>(*calibration.esun) * cosZenith));
      }
      terms[size_t(band)][size_t(level)] = static_cast<double>(coefficients[component - 1][band]) * value;
    }
  }
  return terms;
}

}  // namespace

unsigned char** graphicsProcessor::tasseledCap(unsigned char** b1, unsigned char** b2,
                                               unsigned char** b3, unsigned char** b4,
                                               unsigned char** b5, unsigned char** b7,
                                               unsigned char** out, int rows, int columns,
                                               int component, std::string path) {
  Feedback& progress = feedback();
  progress.startProgress(rows);
  progress.setProgressPosition(0);
  imageops::logLines({" ", "Computing Tasseled Cap Transformation for band " + IntToStr(component)});
  // The coefficient row and the write flag are both indexed by component - 1, so other numbers
  // must leave before either is touched; out is returned unchanged.
  if (component < 1 || component > 3) return out;
  const Settings settings = readSettings();
  const Terms terms = componentTerms(settings, component);
  unsigned char** const bands[bandCount] = {b1, b2, b3, b4, b5, b7};
  // Every pass calls this same sum, rounded to float in the same way, so no value in the scaling
  // pass can fall outside the extremes found in the first.
  auto valueAt = [&](int r, int c) {
    double sum = 0;
    for (int k = 0; k < bandCount; ++k) sum += terms[size_t(k)][bands[k][r][c]];
    return static_cast<float>(sum);
  };
  // A pixel counts as data when at least one of its six bands is not 0; only a pixel that is 0 in
  // all of them is skipped.
  auto holdsData = [&](int r, int c) {
    for (unsigned char** band : bands)
      if (band[r][c] != 0) return true;
    return false;
  };

  // The start values lie far outside any component. If no pixel holds data they remain, the range
  // becomes -2000000, and the range test below writes 0 everywhere.
  float hi = -1000000, lo = 1000000;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (!holdsData(r, c)) continue;
      const float value = valueAt(r, c);
      if (value > hi) hi = value;
      if (value < lo) lo = value;
    }
    progress.stepProgress();
  }
  progress.setProgressPosition(0);

  // The file takes the unscaled component of every pixel, including those without data that the
  // extremes skip.
  if (settings.write[component - 1]) {
    // The float file beside path: "band" and the component's digit.
    beginFloatBandFile(bandFileName(path, std::to_string(component) + ".bin"), rows, columns);
    std::vector<float> row(static_cast<size_t>(std::max(columns, 0)));
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) row[size_t(c)] = valueAt(r, c);
      progress.stepProgress();
      writeFloatBandRow(row.data(), columns);
      processMessages();
    }
  }
  endFloatBandFile();
  progress.setProgressPosition(0);

  // One value everywhere has no range to scale: 0.
  const float range = hi - lo;
  // Stretches lo..hi to 0..255 and drops the fraction: with lo -50 and hi 150, a value of 50 gives
  // 100 / 200 x 255 = 127.5, stored as 127. The lowest data value is 0, the same as a pixel
  // without data.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c)
      out[r][c] = holdsData(r, c) && range > 0
                      ? static_cast<unsigned char>(std::trunc((valueAt(r, c) - lo) / range * 255))
                      : 0;
    progress.stepProgress();
  }
  progress.setProgressPosition(0);
  // The bar stays visible after components 1 and 2 and is hidden only after the third.
  if (component == 3) progress.setProgressShown(false);
  return out;
}
