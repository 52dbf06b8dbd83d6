// Subset Utilities through the menu and the subset dialog: the cut bands
// against the sources' boxes, and the saved subset against gdal_translate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "BundleFixture.h"
#include "SubsetDialog.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/Keyboard.h"
#include "support/ResampleFactor.h"
#include "support/TestFolders.h"

namespace {

unsigned band(int k, int r, int c) { return unsigned(r * 3 + c * 7 + k * 50) % 256; }

std::string writeBand(Harness& h, int k, int rows, int columns, int bits = 8) {
  return writeGrayBand(h.tempPath("band" + std::to_string(k) + ".tif"), rows, columns, bits,
                       [k, bits](int r, int c) { return band(k, r, c) * (bits == 16 ? 13 : 1); });
}

// Three 30 x 40 bands of 16 bits cut by Subset Three Bands at columns 3 ..
// 22 and rows 4 .. 18.
bool cutThreeSixteenBitBands(Harness& h) {
  if (!h.open({writeBand(h, 0, 30, 40, 16), writeBand(h, 1, 30, 40, 16), writeBand(h, 2, 30, 40, 16)}) ||
      !h.click("SubsetThreeBands2"))
    return false;
  typePixelBox(3, 4, 23, 19);
  Form10->EnterButtonClick(nullptr);
  return true;
}

// File | Save Grayscale Image | GeoTiff: the file is the gdal_translate
// window of source from (column, row), of columns x rows, with the same
// samples in the same place. The file's name is returned.
std::string expectGeoTiffSaveIsSourceWindow(Harness& h, const std::string& source, int column,
                                            int row, int columns, int rows) {
  const std::string saved = h.tempPath("subset.tif"), oracle = h.tempPath("oracle.tif");
  h.nextSaveDialog(saved);
  EXPECT_TRUE(h.click("GeoTiff1"));
  runCommand("gdal_translate -q -srcwin " + std::to_string(column) + " " + std::to_string(row) +
             " " + std::to_string(columns) + " " + std::to_string(rows) + " '" + source + "' '" +
             oracle + "'");
  EXPECT_EQ(readLibTiffSamples(saved).v, readLibTiffSamples(oracle).v) << saved;
  EXPECT_EQ(jsonItem(gdalJson(saved), "geoTransform"), jsonItem(gdalJson(oracle), "geoTransform"));
  return saved;
}

}  // namespace

// The box typed from lower right to upper left; the saved subset is the
// gdal_translate window of the band, its origin moved by the offset.
TEST(Subset, OneBandByPixelsIsTheSourceWindow) {
  Harness h;
  TMainWindow* w = h.main();
  const std::string source = writeBand(h, 0, 60, 80);
  ASSERT_TRUE(h.open({source}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  typePixelBox(50, 40, 10, 5);
  Form10->EnterButtonClick(nullptr);
  TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(shown->Height(), 35);
  ASSERT_EQ(shown->Width(), 40);
  EXPECT_EQ(grayMismatches(shown, [](int r, int c) { return band(0, r + 5, c + 10); }), 0);
  ImageForm->Show();
  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/subset-band-window.bmp"));
  EXPECT_DOUBLE_EQ(w->upperLeftX, 300000 + 10 * 30);
  EXPECT_DOUBLE_EQ(w->upperLeftY, 5000000 - 5 * 30);

  expectGeoTiffSaveIsSourceWindow(h, source, 10, 5, 40, 35);
}

// Three bands by map corners: every band cut by the same box, the report
// lines written, each source cut once.
TEST(Subset, ThreeBandsByCoordinates) {
  Harness h;
  ASSERT_TRUE(h.open({writeBand(h, 0, 60, 80), writeBand(h, 1, 60, 80), writeBand(h, 2, 60, 80)}));
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  Form10->coordinatesRadioButtonClick(nullptr);
  // Columns 10 .. 50 and rows 5 .. 40 of 30 m pixels from (300000, 5000000).
  Form10->UL_CORNER_MAPX_Data->setText("300300.7");
  Form10->UL_CORNER_MAPY_Data->setText("4999850");
  Form10->LR_CORNER_MAPX_Data->setText("301500");
  Form10->LR_CORNER_MAPY_Data->setText("4998800");
  Form10->EnterButtonClick(nullptr);
  EXPECT_EQ(Form10->ulX->Text(), "10");
  EXPECT_EQ(Form10->lrY->Text(), "40");
  const std::pair<TImage*, int> windows[] = {
      {ImageForm->Image1, 0}, {ImageForm2->Image1, 1}, {ImageForm3->Image1, 2}};
  for (const auto& [image, k] : windows) {
    SCOPED_TRACE(k);
    TBitmap* shown = image->Picture()->Bitmap();
    ASSERT_EQ(shown->Height(), 35);
    ASSERT_EQ(shown->Width(), 40);
    EXPECT_EQ(grayMismatches(shown, [k = k](int r, int c) { return band(k, r + 5, c + 10); }), 0);
  }
  EXPECT_EQ(ImageForm->subsetBand2, nullptr);
  EXPECT_EQ(h.main()->bandSlot3Bytes, nullptr);
  EXPECT_FALSE(h.main()->threeBandSubsetShown);
  const std::vector<std::string> report = Form20->Memo1->Lines->lines();
  ASSERT_GE(report.size(), 9u);
  EXPECT_EQ(report[report.size() - 9], " UL longitude 300300.7");
  EXPECT_EQ(report[report.size() - 2], " LL latitude  4998800");

  // Each saved band is the gdal_translate window of its input.
  const std::string chosen = h.tempPath("sub.tif");
  h.nextSaveDialog(chosen);
  ASSERT_TRUE(h.click("GeoTiff3"));
  for (int k = 0; k < 3; ++k) {
    const std::string saved = h.tempPath("subband" + std::to_string(k + 1) + ".tif");
    const std::string oracle = h.tempPath("oracle" + std::to_string(k) + ".tif");
    runCommand("gdal_translate -q -srcwin 10 5 40 35 '" + h.tempPath("band" + std::to_string(k) + ".tif") +
               "' '" + oracle + "'");
    EXPECT_EQ(readLibTiffSamples(saved).v, readLibTiffSamples(oracle).v) << saved;
    EXPECT_EQ(jsonItem(gdalJson(saved), "geoTransform"), jsonItem(gdalJson(oracle), "geoTransform"));
    EXPECT_TRUE(h.logContains(saved));
  }
  ASSERT_TRUE(h.click("Close1"));
}

// The dialog as the subset command shows it, beside its report and not
// under it, takes the keyboard: digits typed straight away replace the
// upper-left X, the first time and when it is shown again after its buttons
// were clicked.
TEST(Subset, DigitsTypedAsTheDialogOpensGoToTheFirstCorner) {
  Harness h;
  const std::string band = writeBand(h, 0, 60, 80);
  ASSERT_TRUE(h.open({band}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  ASSERT_TRUE(Form10->Visible());
  ASSERT_TRUE(Form20->Visible());
  EXPECT_TRUE(Form20->Left() + Form20->Width() <= Form10->Left() ||
              Form20->Left() >= Form10->Left() + Form10->Width())
      << "report at " << Form20->Left() << ", dialog at " << Form10->Left();
  typeKeys("12");
  EXPECT_EQ(Form10->ulX->Text(), "12");
  EXPECT_EQ(Form10->ulY->Text(), "0");
  for (const char* corner : {"5", "50", "40"}) {
    pressKey(Qt::Key_Tab);
    typeKeys(corner);
  }
  clickWithMouse(Form10->updateCoordinateButton1->widget());
  clickWithMouse(Form10->EnterButton->widget());
  ASSERT_FALSE(Form10->Visible());
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), 38);

  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({band}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  typeKeys("20");
  EXPECT_EQ(Form10->ulX->Text(), "20");
  EXPECT_EQ(Form10->ulY->Text(), "5");
}

TEST(Subset, DialogRefusalsAndTwoX) {
  Harness h;
  ASSERT_TRUE(h.open({writeBand(h, 0, 500, 600)}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  Form10->ulX->setText("100");
  Form10->ulY->setText("50");
  Form10->lrX->setText("300");
  Form10->lrY->setText("250");
  Form10->multiplierButtonClick(nullptr);
  EXPECT_EQ(Form10->ulX->Text(), "200");
  EXPECT_EQ(Form10->lrY->Text(), "500");
  Form10->coordinatesRadioButtonClick(nullptr);
  for (TEdit* e : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                   Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
    e->setText("0");
  Form10->EnterButtonClick(nullptr);
  EXPECT_EQ(h.messages.back().text, "All numerical values are not valid");
  EXPECT_TRUE(Form10->EnterButton->Enabled());
  Form10->UL_CORNER_MAPX_Data->setText("");
  Form10->EnterButtonClick(nullptr);
  EXPECT_EQ(h.messages.back().text, "All numerical values are not valid");
}

// Pixel entries that are no whole number are refused, and Enter stays off
// until the entries shown are accepted: it never cuts the box accepted
// before. A corner left of the image is taken; the cut keeps to the image.
TEST(Subset, RefusedPixelEntriesCutNothing) {
  Harness h;
  ASSERT_TRUE(h.open({writeBand(h, 0, 60, 80)}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  typePixelBox(10, 5, 50, 40);
  ASSERT_TRUE(Form10->EnterButton->Enabled());
  for (const char* text : {"abc", "", "1.5", "99999999999"}) {
    SCOPED_TRACE(text);
    h.messages.clear();
    Form10->pixelsRadioButton1Click(nullptr);
    Form10->ulX->typeText(text);
    Form10->updateCoordinateButton1Click(nullptr);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, "All numerical values are not valid");
    EXPECT_FALSE(Form10->EnterButton->Enabled());
    EXPECT_TRUE(Form10->updateCoordinateButton1->Enabled());
  }
  Form10->pixelsRadioButton1Click(nullptr);
  Form10->ulX->typeText("-3");
  Form10->updateCoordinateButton1Click(nullptr);
  ASSERT_TRUE(Form10->EnterButton->Enabled());
  Form10->EnterButtonClick(nullptr);
  TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(shown->Height(), 35);
  ASSERT_EQ(shown->Width(), 50);
  EXPECT_EQ(grayMismatches(shown, [](int r, int c) { return band(0, r + 5, c); }), 0);
}

// Sixteen-bit output: the saved bands hold the 16-bit samples of the box.
TEST(Subset, ThreeBandsOf16BitsKeepTheirSamples) {
  Harness h;
  ASSERT_TRUE(cutThreeSixteenBitBands(h));
  h.nextSaveDialog(h.tempPath("sub.tif"));
  ASSERT_TRUE(h.click("GeoTiff3"));
  for (int k = 0; k < 3; ++k) {
    const std::string saved = h.tempPath("subband" + std::to_string(k + 1) + ".tif");
    const std::string oracle = h.tempPath("oracle" + std::to_string(k) + ".tif");
    runCommand("gdal_translate -q -srcwin 3 4 20 15 '" + h.tempPath("band" + std::to_string(k) + ".tif") +
               "' '" + oracle + "'");
    const LibTiffSamples ours = readLibTiffSamples(saved);
    EXPECT_EQ(ours.v, readLibTiffSamples(oracle).v) << saved;
    EXPECT_EQ(ours.width, 20);
  }
  ASSERT_TRUE(h.click("Close1"));
}

// A picture save of a 16-bit subset forgets the box, not the 16-bit cuts
// it holds: Close gives them back.
TEST(Subset, SixteenBitCutsAreFreedAfterAPictureSave) {
  Harness h;
  ASSERT_TRUE(cutThreeSixteenBitBands(h));
  ASSERT_NE(ImageForm->getSubset16Band2(), nullptr);
  h.nextSaveDialog(h.tempPath("sub.bmp"));
  ASSERT_TRUE(h.click("bmp2"));
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(ImageForm->getSubset16Band1(), nullptr);
  EXPECT_EQ(ImageForm->getSubset16Band2(), nullptr);
  EXPECT_EQ(ImageForm->getSubset16Band3(), nullptr);
}

// "Resample Grayscale Image" ticked, factor 2: the box drawn on the reduced
// band cuts the 16-bit samples of that band (every second row and column),
// for one band and for three.
TEST(Subset, ResampledSixteenBitBandsAreCutFromTheShownGrid) {
  Harness h;
  TMainWindow* w = h.main();
  answerResampleFactor(h, 0);  // "2"
  for (int bands : {1, 3}) {
    SCOPED_TRACE(bands);
    std::vector<std::string> files;
    for (int k = 0; k < bands; ++k) files.push_back(writeBand(h, k, 31, 41, 16));
    ASSERT_TRUE(h.open(files));
    w->resamplingCheckBox->setChecked(true);
    ASSERT_TRUE(h.click(bands == 1 ? "N16Bitto16BitBandFile" : "SubsetThreeBands2"));
    EXPECT_EQ(w->bandSlot1Rows, 15);
    EXPECT_EQ(w->bandSlot1Columns, 20);
    typePixelBox(3, 2, 13, 10);
    Form10->EnterButtonClick(nullptr);
    h.nextSaveDialog(h.tempPath("sub.tif"));
    ASSERT_TRUE(h.click(bands == 1 ? "GeoTiff1" : "GeoTiff3"));
    for (int k = 0; k < bands; ++k) {
      const LibTiffSamples saved = readLibTiffSamples(
          h.tempPath(bands == 1 ? "sub.tif" : "subband" + std::to_string(k + 1) + ".tif"));
      ASSERT_EQ(saved.width, 10);
      ASSERT_EQ(saved.height, 8);
      std::vector<uint32_t> expected;
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c) expected.push_back(band(k, 2 * (r + 2), 2 * (c + 3)) * 13);
      EXPECT_EQ(saved.v, expected) << k;
    }
    ASSERT_TRUE(h.click("Close1"));
  }
}

// BMP bands: one band and three bands by pixels, the map corners not offered;
// the three saved as BMP files read back through gdal_translate.
TEST(Subset, PictureBandsByPixels) {
  Harness h;
  std::vector<std::string> inputs;
  for (int k = 0; k < 3; ++k) {
    inputs.push_back(h.tempPath("inband" + std::to_string(k + 1) + ".bmp"));
    writeBmp24(inputs.back(), 30, 20, [k](int r, int c, int) { return band(k, r, c); });
  }
  ASSERT_TRUE(h.open({inputs[0]}));
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  ASSERT_TRUE(h.main()->oneBandSubsetActive);
  EXPECT_FALSE(Form10->LR_CORNER_MAPY_Data->Enabled());
  typePixelBox(2, 1, 12, 11);
  Form10->EnterButtonClick(nullptr);
  TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(shown->Width(), 10);
  EXPECT_EQ(grayMismatches(shown, [](int r, int c) { return band(0, r + 1, c + 2); }), 0);
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open(inputs));
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  ASSERT_TRUE(h.main()->threeBandSubsetShown);
  typePixelBox(2, 1, 12, 11);
  Form10->EnterButtonClick(nullptr);
  // A name whose band files are the inputs is refused; nothing is cut.
  h.nextSaveDialog(h.tempPath("in.bmp"));
  ASSERT_TRUE(h.click("bmp2"));
  EXPECT_EQ(h.messages.back().text, "The output file " + inputs[0] +
                                        " is one of the input files.  Choose another output name.");
  EXPECT_EQ(readBytes(inputs[1]).size(), readBytes(inputs[0]).size());
  h.nextSaveDialog(h.tempPath("sub.bmp"));
  ASSERT_TRUE(h.click("bmp2"));
  for (int k = 0; k < 3; ++k) {
    const std::string asTiff = h.tempPath("bmp.tif");
    runCommand("gdal_translate -q -b 1 -of GTiff '" +
               h.tempPath("subband" + std::to_string(k + 1) + ".bmp") + "' '" + asTiff + "'");
    const LibTiffSamples saved = readLibTiffSamples(asTiff);
    ASSERT_EQ(saved.width, 10);
    ASSERT_EQ(saved.height, 10);
    int mismatches = 0;
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) mismatches += saved.at(r, c, 0) != band(k, r + 1, c + 2);
    EXPECT_EQ(mismatches, 0) << k;
  }
}

// Close before the box is entered frees the bands waiting for it; the band
// window keeps no pointer to them for a later save.
TEST(Subset, CloseBeforeTheBoxLeavesNoInputsBehind) {
  Harness h;
  ASSERT_TRUE(h.open({writeBand(h, 0, 20, 30), writeBand(h, 1, 20, 30), writeBand(h, 2, 20, 30)}));
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  ASSERT_NE(ImageForm->subsetBand2, nullptr);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(h.main()->bandSlot2Bytes, nullptr);
  EXPECT_EQ(ImageForm->subsetBand2, nullptr);
  EXPECT_EQ(ImageForm->subsetBand3, nullptr);
}

namespace {

// The shown picture's gray values, row by row.
std::vector<uint8_t> grayPixels(const TBitmap* picture) {
  const int step = picture->PixelFormat() == pf8bit ? 1 : 3;
  std::vector<uint8_t> values;
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c) values.push_back(picture->ScanLine(r)[step * c]);
  return values;
}

// The session closed, source opened afresh and the one-band subset begun.
void startOneBandSubset(Harness& h, const std::string& source,
                        const char* item = "N8Bitor16Bitto8Bit") {
  if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({source}));
  ASSERT_TRUE(h.click(item));
}

// A press and release at one point of the band window.
void clickBand(int x, int y) {
  TImage* picture = ImageForm->Image1;
  picture->mouseMove(x, y);
  picture->mouseDown(x, y);
  picture->mouseUp(x, y);
}

}  // namespace

// The box drawn with the rubber band as a user draws it: press, moves,
// release (inside the picture, and past its right and bottom edges), then
// Enter straight away, the pointer never back over the band; also with the
// drawn box's map corners, "Select by Coordinates" chosen after the release.
// The cut is the one the same box typed in gives, and the band's own pixels.
TEST(Subset, RubberBandBoxCutsWhatTheTypedBoxCuts) {
  Harness h;
  const int rows = 500, columns = 600;
  const std::string source = writeBand(h, 0, rows, columns);
  struct Drag {
    const char* name;
    int pressX, pressY, releaseX, releaseY;
    int firstRow, firstColumn, cutRows, cutColumns;
    bool byMapCorners;
  };
  const Drag drags[] = {{"inside", 100, 100, 300, 250, 100, 100, 150, 200, false},
                        {"past the edges", 450, 380, 700, 560, 380, 450, 120, 150, false},
                        {"inside, by map corners", 100, 100, 300, 250, 100, 100, 150, 200, true},
                        {"past the edges, by map corners", 450, 380, 700, 560, 380, 450, 120, 150,
                         true}};
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.name);
    startOneBandSubset(h, source);
    drawRubberBand(d.pressX, d.pressY, d.releaseX, d.releaseY);
    ASSERT_TRUE(Form10->EnterButton->Enabled());
    TImage* picture = ImageForm->Image1;
    EXPECT_EQ(Form10->ulX->Text(), std::to_string(d.pressX));
    EXPECT_EQ(Form10->ulY->Text(), std::to_string(d.pressY));
    EXPECT_EQ(Form10->lrX->Text(), std::to_string(std::min(d.releaseX, columns)));
    EXPECT_EQ(Form10->lrY->Text(), std::to_string(d.releaseY));
    if (d.byMapCorners) Form10->coordinatesRadioButtonClick(nullptr);
    Form10->EnterButtonClick(nullptr);
    if (d.byMapCorners) {
      EXPECT_EQ(Form10->ulX->Text(), std::to_string(d.firstColumn));
      EXPECT_EQ(Form10->ulY->Text(), std::to_string(d.firstRow));
      EXPECT_EQ(Form10->lrX->Text(), std::to_string(d.firstColumn + d.cutColumns));
      EXPECT_EQ(Form10->lrY->Text(), std::to_string(d.firstRow + d.cutRows));
    }
    const TBitmap* cut = picture->Picture()->Bitmap();
    ASSERT_EQ(cut->Height(), d.cutRows);
    ASSERT_EQ(cut->Width(), d.cutColumns);
    EXPECT_EQ(grayMismatches(cut, [&](int r, int c) { return band(0, r + d.firstRow, c + d.firstColumn); }), 0);
    const std::vector<uint8_t> drawn = grayPixels(cut);

    startOneBandSubset(h, source);
    typePixelBox(d.pressX, d.pressY, d.releaseX, d.releaseY);
    Form10->EnterButtonClick(nullptr);
    EXPECT_EQ(grayPixels(picture->Picture()->Bitmap()), drawn);
  }
}

// "Rubber Band Box Select", then the two corners clicked as the form asks,
// in either order: Enter cuts the box between the clicks, and the saved
// subset is that window of the band. A click after a drawn box starts a new
// box: Enter refuses it, with a message, until its lower right is picked.
TEST(Subset, BoxPickedByTwoClicksIsTheBoxCut) {
  Harness h;
  const std::string source = writeBand(h, 0, 60, 80, 16);
  struct Pick {
    const char* name;
    std::function<void()> picks;
    std::vector<std::string> corners;  // upper left X, Y, lower right X, Y as the form shows them
    bool cut;
  };
  const Pick picks[] = {
      {"upper left, then lower right", [] { clickBand(20, 10), clickBand(50, 40); },
       {"20", "10", "50", "40"}, true},
      {"lower right, then upper left", [] { clickBand(50, 40), clickBand(20, 10); },
       {"50", "40", "20", "10"}, true},
      {"a box dragged, then a click",
       [] {
         ImageForm->Image1->mouseDown(20, 10);
         ImageForm->Image1->mouseMove(50, 40);
         ImageForm->Image1->mouseUp(50, 40);
         clickBand(30, 30);
       },
       {"30", "30", "30", "30"}, false},
  };
  for (const Pick& p : picks) {
    SCOPED_TRACE(p.name);
    startOneBandSubset(h, source, "N16Bitto16BitBandFile");
    Form10->rubberBandButtonClick(nullptr);
    p.picks();
    EXPECT_EQ((std::vector<std::string>{Form10->ulX->Text(), Form10->ulY->Text(),
                                        Form10->lrX->Text(), Form10->lrY->Text()}),
              p.corners);
    h.messages.clear();
    Form10->EnterButtonClick(nullptr);
    const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
    if (!p.cut) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text,
                "The subset box has no area.  Select the upper left corner, then the lower right "
                "corner of the area of interest.");
      EXPECT_EQ(shown->Height(), 60);
      continue;
    }
    EXPECT_TRUE(h.messages.empty());
    ASSERT_EQ(shown->Height(), 30);
    ASSERT_EQ(shown->Width(), 30);
    expectGeoTiffSaveIsSourceWindow(h, source, 20, 10, 30, 30);
  }
}

// A subset run that ends before its box is cut (the dialog closed, with a
// box picked or without) or is refused takes back all it wrote in the
// coordinate report: the run that cuts after them is headed there once.
TEST(Subset, RunsEndedBeforeTheCutLeaveNothingInTheReport) {
  Harness h;
  ASSERT_TRUE(h.open({writeBand(h, 0, 20, 30)}));
  auto report = [] { return Form20->Memo1->Lines->lines(); };
  const std::vector<std::string> opened = report();
  const std::function<void()> endings[] = {
      [] { Form10->Close(); },
      [] {
        Form10->pixelsRadioButton1Click(nullptr);
        clickBand(2, 3);
        clickBand(12, 13);
        Form10->Close();
      },
  };
  for (const auto& end : endings) {
    ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
    ASSERT_TRUE(Form10->Visible());
    end();
    EXPECT_EQ(report(), opened);
  }
  ASSERT_TRUE(h.click("N8Bitor16Bitto8Bit"));
  typePixelBox(2, 3, 12, 13);
  Form10->EnterButtonClick(nullptr);
  ASSERT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), 10);
  const std::vector<std::string> cut = report();
  EXPECT_EQ(std::count(cut.begin(), cut.end(), "Subsetting Band "), 1);
  ASSERT_GT(cut.size(), opened.size());
  EXPECT_EQ(cut[opened.size()], "Subsetting Band ");

  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({writeBand(h, 0, 20, 30), writeBand(h, 1, 20, 30), writeBand(h, 2, 20, 29)}));
  const std::vector<std::string> refusedOn = report();
  ASSERT_TRUE(h.click("SubsetThreeBands1"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
  EXPECT_EQ(report(), refusedOn);
}

// A subset saved as JPEG is still there for the GeoTIFF save, and the other
// way round: each file is the subset, the GeoTIFF that window of the band.
TEST(Subset, SavedAsJpegAndAsGeoTiffInEitherOrder) {
  Harness h;
  const std::string source = writeBand(h, 0, 60, 80);
  for (const bool jpegFirst : {true, false}) {
    SCOPED_TRACE(jpegFirst ? "JPEG first" : "GeoTIFF first");
    startOneBandSubset(h, source);
    typePixelBox(10, 5, 50, 40);
    Form10->EnterButtonClick(nullptr);
    const std::string jpeg = h.tempPath("subset.jpg");
    const auto saveJpeg = [&] {
      h.nextSaveDialog(jpeg);
      EXPECT_TRUE(h.click("jpg1"));
    };
    h.messages.clear();
    if (jpegFirst) saveJpeg();
    const std::string geoTiff = expectGeoTiffSaveIsSourceWindow(h, source, 10, 5, 40, 35);
    if (!jpegFirst) saveJpeg();
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(jsonItem(gdalJson(jpeg), "size"), jsonItem(gdalJson(geoTiff), "size"));
  }
}

// A rubber-band press and release at one point, or along one row, boxes no
// area: Enter refuses it with a message and the band window keeps its band;
// the box may then be drawn again and cuts as usual.
TEST(Subset, RubberBandBoxWithoutAreaIsRefused) {
  Harness h;
  const int rows = 60, columns = 80;
  const std::string source = writeBand(h, 0, rows, columns);
  struct Drag {
    const char* name;
    int pressX, pressY, releaseX, releaseY;
  };
  const Drag drags[] = {{"one point", 30, 20, 30, 20}, {"one row", 10, 20, 50, 20}};
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.name);
    startOneBandSubset(h, source);
    drawRubberBand(d.pressX, d.pressY, d.releaseX, d.releaseY);
    h.messages.clear();
    Form10->EnterButtonClick(nullptr);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text,
              "The subset box has no area.  Select the upper left corner, then the lower right "
              "corner of the area of interest.");
    const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
    ASSERT_EQ(shown->Height(), rows);
    ASSERT_EQ(shown->Width(), columns);
    EXPECT_EQ(grayMismatches(shown, [](int r, int c) { return band(0, r, c); }), 0);
    EXPECT_EQ(h.main()->bandSlot1Rows, rows);
    EXPECT_TRUE(Form10->rubberBandButton->Enabled());

    drawRubberBand(10, 5, 50, 40);
    Form10->EnterButtonClick(nullptr);
    ASSERT_EQ(shown->Height(), 35);
    ASSERT_EQ(shown->Width(), 40);
    EXPECT_EQ(grayMismatches(shown, [](int r, int c) { return band(0, r + 5, c + 10); }), 0);
  }
}
