/*
 * Builds the input band files for the point-spectrum tests, queues scripted answers to the dialogs
 * a run opens, and computes the expected reflectance separately from the application. The answer
 * helpers only register a handler, so a test calls them before the click that opens the dialog. A
 * test notes the message count before acting and passes it to messageTexts to see just what the
 * action added.
 */
#include "PointsFixtures.h"

#include <cmath>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

std::vector<std::string> writePointBands(Harness& h, const std::string& stem, int count, int rows, int columns,
                                         int bits, const std::function<unsigned(int, int, int)>& sample) {
  std::vector<std::string> paths;
  for (int band = 1; band <= count; ++band) {
    const std::string path = h.tempPath(stem + std::to_string(band) + ".tif");
    writeLibtiffFile(path, {.width = columns, .height = rows, .bits = bits},
                     LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [&](int r, int c, int) { return sample(band, r, c); });
    paths.push_back(path);
  }
  return paths;
}

void freshPointSession(Harness& h) {
  h.menuItem("Close1")->setEnabled(true);
  h.click("Close1");
  MainWindow->informationMessagesOn = false;
}

void answerBandDialog(Harness& h, int singleBand, const std::vector<int>& composite) {
  // Captured by value, since the handler runs after this function has returned.
  h.onModal("Form37", [singleBand, composite](TForm*) {
    if (singleBand > 0) {
      Form37->grayscaleRadioButton->Click();
      Form37->RadioButton[singleBand - 1]->setChecked(true);
    } else {
      Form37->colorRadioButton->Click();
      // Click order matters: {9, 6, 4} puts band 9 in blue, 6 in green and 4 in red.
      for (int number : composite) Form37->CheckBox[number - 1]->Click();
    }
    Form37->Button1->Click();
    // The button click above sets the modal result itself, so the handler adds none.
    return mrNone;
  });
}

void answerLandsatSunAndDay(Harness& h, int sunElevation, int day) {
  h.onModal("gapForm", [sunElevation, day](TForm*) {
    // Despite their names, these two bars carry the sun elevation in degrees and the day of the
    // year.
    gapForm->gapSearchExtentsTrackBar->setPosition(sunElevation);
    gapForm->gapThresholdTrackBar->setPosition(day);
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->Button1->Click();
    return mrNone;
  });
}

std::vector<std::string> messageTexts(const Harness& h, size_t from) {
  std::vector<std::string> texts;
  for (size_t i = from; i < h.messages.size(); ++i) texts.push_back(h.messages[i].text);
  return texts;
}

// rho = d^2 pi L / (ESUN cos z), with the constants as published.
float etmReflectance(unsigned dn, int bandNumber, int sunElevation, int day) {
  struct Row { float gain, bias, esun; };
  const Row rows[6] = {{0.775683f, -6.199997f, 1997.0f}, {0.79569f, -6.4f, 1812.0f}, {0.6192157f, -5.0f, 1533.0f},
                       {0.6372549f, -5.100006f, 1039.0f}, {0.1257255f, -0.999999f, 230.8f},
                       {0.04373f, -0.35f, 84.9f}};
  const int bandNumbers[6] = {1, 2, 3, 4, 5, 7};
  int k = 0;
  while (bandNumbers[k] != bandNumber) ++k;
  const float d = day <= 15 ? 0.98331f : day <= 32 ? 0.98365f : day <= 182 ? 1.01577f : 0.98426f;
  const float zenith = (90.0f - float(sunElevation)) * 6.28318f / 360.0f;
  const float c = std::cos(zenith);
  // DN 72 in band 1 gives radiance 49.65; with sun elevation 50 and day 20 the reflectance is
  // about 0.0987.
  const float radiance = float(dn) * rows[k].gain + rows[k].bias;
  return d * d * (3.14159f * radiance) / (rows[k].esun * c);
}

