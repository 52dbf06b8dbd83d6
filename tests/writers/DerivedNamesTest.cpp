// Saves that write files named after the name chosen in the save dialog
// ("band1", "band2" ...): an earlier result is replaced only when the person
// agrees, and an opened file is never written over, whatever name leads to it.
#include <gtest/gtest.h>

#include <filesystem>

#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetDialog.h"
#include "support/AskedBeforeReplacing.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/ParamNames.h"
#include "support/PathForms.h"
#include "writers/SaveFileNames.h"
#include "writers/ShownImages.h"

namespace {

constexpr int kRows = 12, kColumns = 14;

unsigned sampleOf(int band, int r, int c) { return unsigned(band * 40 + r * 7 + c * 3) % 256; }

std::string writeGray(const std::string& path, int band) {
  writeLibtiffFile(path, {.width = kColumns, .height = kRows},
                   LibtiffGeoreference{300000, 5000000, 30, 32633},
                   [band](int r, int c, int) { return sampleOf(band, r, c); });
  return path;
}

// Slot 1 closed, then these files opened.
void reopen(Harness& h, const std::vector<std::string>& files) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open(files));
}

// A colour GeoTIFF shown as its three band windows.
void showColourBands(Harness& h) {
  const std::string path = h.tempPath("colour.tif");
  writeLibtiffFile(path, {.width = kColumns, .height = kRows, .samples = 3},
                   LibtiffGeoreference{300000, 5000000, 30, 32633},
                   [](int r, int c, int k) { return sampleOf(k, r, c); });
  reopen(h, {path});
  h.main()->generateBandImages->setChecked(true);
  h.main()->rgbCheck->setChecked(false);
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
}

// Three band windows with no session size, as the JPEG save's small model
// takes them (a shown file sets a size, which picks the large model).
void showThreeBandPictures(Harness& h) {
  for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(ImageForm2),
                        static_cast<TForm*>(ImageForm3)})
    paintPicture(pictureBitmap(window), kRows, kColumns, true);
  h.main()->grayscaleCheck->setChecked(true);
}

// Three gray bands cut by Subset Three Bands at columns 2 .. 9, rows 1 .. 7;
// BMP bands for the BMP save, GeoTIFF bands for the others.
void cutThreeBands(Harness& h, const std::string& extension) {
  std::vector<std::string> files;
  for (int b = 1; b <= 3; ++b) {
    files.push_back(h.tempPath("cut" + std::to_string(b) + extension));
    if (extension == ".bmp")
      writeBmp24(files.back(), kColumns, kRows,
                 [b](int r, int c, int) { return sampleOf(b, r, c); });
    else
      writeGray(files.back(), b);
  }
  reopen(h, files);
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  typePixelBox(2, 1, 10, 8);
  Form10->EnterButtonClick(nullptr);
}

// Six gray bands through Haze Reduction | Six Band: six band windows to save.
void hazeSixBands(Harness& h) {
  std::vector<std::string> files;
  for (int b = 1; b <= 6; ++b)
    files.push_back(writeGray(h.tempPath("haze" + std::to_string(b) + ".tif"), b));
  reopen(h, files);
  ASSERT_TRUE(h.click("sixBand"));
}

// What a registration or a decomposed GeoCover mosaic leaves on screen.
void showRegisteredPair(Harness& h) {
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->dataBitDepth = 8;
  w->bandSlot1Rows = w->bandSlot2Rows = kRows;
  w->bandSlot1Columns = w->bandSlot2Columns = kColumns;
  paintPicture(pictureBitmap(ImageForm), kRows, kColumns, true);
  paintPicture(pictureBitmap(ImageForm2), kRows, kColumns, true);
  w->registrationResultShown = true;
}
void showGeocoverMosaic(Harness& h) {
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->dataBitDepth = 8;
  w->bandSlot1Rows = kRows;
  w->bandSlot1Columns = kColumns;
  w->geocoverDecomposed = true;
  paintPicture(pictureBitmap(RGBForm), kRows, kColumns, false);
}

struct SaveCase {
  const char* name;
  void (*show)(Harness&);  // the command whose result is saved, run before each save
  const char* item;
  const char* chosen;
  std::vector<const char*> written;  // beside the chosen name
};

const SaveCase saveCases[] = {
    {"gray GeoTIFF of three band windows", showColourBands, "GeoTiff1", "c.tif",
     {"cband2.tif", "cband3.tif", "cband1.tif"}},
    {"gray JPEG of three band windows", showThreeBandPictures, "jpg1", "c.jpg",
     {"cband1.jpg", "cband2.jpg", "cband3.jpg"}},
    {"gray BMP of three band windows", showColourBands, "bmp3", "c.bmp",
     {"cband1.bmp", "cband2.bmp", "cband3.bmp"}},
    {"gray GeoTIFF of a registered pair", showRegisteredPair, "GeoTiff1", "r.tif",
     {"rband2.tif", "rband1.tif"}},
    {"gray GeoTIFF of a GeoCover mosaic", showGeocoverMosaic, "GeoTiff1", "g.tif",
     {"gband4.tif", "gband7.tif", "gband2.tif"}},
    {"subset BMP", [](Harness& h) { cutThreeBands(h, ".bmp"); }, "bmp2", "s.bmp",
     {"sband1.bmp", "sband2.bmp", "sband3.bmp"}},
    {"subset JPEG", [](Harness& h) { cutThreeBands(h, ".tif"); }, "jpg31", "s.jpg",
     {"sband1.jpg", "sband2.jpg", "sband3.jpg"}},
    {"subset GeoTIFF", [](Harness& h) { cutThreeBands(h, ".tif"); }, "GeoTiff3", "s.tif",
     {"sband1.tif", "sband2.tif", "sband3.tif"}},
    {"haze bands GeoTIFF", hazeSixBands, "GeoTiff3", "h.tif",
     {"hband1.tif", "hband2.tif", "hband3.tif", "hband4.tif", "hband5.tif", "hband6.tif"}},
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class DerivedNames : public testing::TestWithParam<SaveCase> {};

TEST_P(DerivedNames, AnEarlierResultIsReplacedOnlyWhenThePersonAgrees) {
  const SaveCase& c = GetParam();
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string folder = h.tempPath("out");
  std::filesystem::create_directory(folder);
  std::vector<std::string> outputs;
  for (const char* name : c.written) outputs.push_back(folder + "/" + name);
  expectAskedBeforeReplacing(h, folder, outputs, [&] {
    c.show(h);
    ASSERT_TRUE(save(h, c.item, folder + "/" + c.chosen));
  });
}

INSTANTIATE_TEST_SUITE_P(Saves, DerivedNames, testing::ValuesIn(saveCases),
                         [](const testing::TestParamInfo<SaveCase>& info) {
                           return testNameOf(info.param.name);
                         });

// The subset saves refuse a name whose band files are opened files however
// it reaches them, with the message the plain name gets; nothing is written.
class SubsetOverAnInput : public testing::TestWithParam<const char*> {};

TEST_P(SubsetOverAnInput, IsRefusedWhateverTheName) {
  const std::string item = GetParam();
  const std::string extension = item == "bmp2" ? ".bmp" : ".tif";
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string folder = h.tempPath("bdata");
  std::filesystem::create_directory(folder);
  std::vector<std::string> inputs;
  for (int b = 1; b <= 3; ++b) {
    inputs.push_back(folder + "/inband" + std::to_string(b) + extension);
    if (extension == ".bmp")
      writeBmp24(inputs.back(), kColumns, kRows,
                 [b](int r, int c, int) { return sampleOf(b, r, c); });
    else
      writeGray(inputs.back(), b);
  }
  const auto derive = [&](const std::string& chosen) {
    return bandFileName(chosen, "1" + extension);
  };
  for (const PathForm& name : inputReachingNames(folder, "in" + extension, inputs[0], derive)) {
    SCOPED_TRACE(name.form);
    const auto before = folderFiles(folder);
    reopen(h, inputs);
    ASSERT_TRUE(h.click("SubsetThreeBands1"));
    typePixelBox(2, 1, 10, 8);
    Form10->EnterButtonClick(nullptr);
    h.messages.clear();
    ASSERT_TRUE(save(h, item, name.chosen));
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages.front().text, "The output file " + derive(name.chosen) +
                                           " is one of the input files.  Choose another output name.");
    EXPECT_TRUE(folderFiles(folder) == before) << "a file of the input folder was written";
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, SubsetOverAnInput, testing::Values("bmp2", "GeoTiff3"));
