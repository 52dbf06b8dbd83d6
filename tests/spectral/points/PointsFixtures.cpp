#include "PointsFixtures.h"

#include "app/MainWindow.h"
#include "spectral/points/Form37.h"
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
  h.onModal("Form37", [singleBand, composite](TForm*) {
    if (singleBand > 0) {
      Form37->grayscaleRadioButton->Click();
      Form37->RadioButton[singleBand - 1]->setChecked(true);
    } else {
      Form37->colorRadioButton->Click();
      for (int number : composite) Form37->CheckBox[number - 1]->Click();
    }
    Form37->Button1->Click();
    return mrNone;
  });
}

std::vector<std::string> messageTexts(const Harness& h, size_t from) {
  std::vector<std::string> texts;
  for (size_t i = from; i < h.messages.size(); ++i) texts.push_back(h.messages[i].text);
  return texts;
}
