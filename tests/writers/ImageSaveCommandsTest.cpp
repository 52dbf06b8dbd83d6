// File | Save Grayscale Image and Save RGB Image as bmp, jpg and png, driven
// as a person does, and read back with independent readers.
#include <gtest/gtest.h>

#include "GeoTiffFixture.h"
#include "ReadBack.h"
#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "display/ResampleInputBox.h"
#include "enhance/GammaForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/ScratchFolder.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "platform/MemoryStatus.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "writers/JpegSizeWarningForm.h"
#include "writers/ShownImages.h"

namespace {

// True needs all three plane files, so a false answer means that at least one of them is gone.
bool planesExist() {
  for (const char* plane : {"rArrayScratchFile.bin", "gArrayScratchFile.bin", "bArrayScratchFile.bin"})
    if (!fileExists(scratchPath(plane))) return false;
  return true;
}

// Planes 0, 1 and 2 are red, green and blue. The steps of 60 keep the three values at a pixel
// apart, and the cast wraps sums above 255.
uint8_t planeValue(int plane, int y, int x) { return uint8_t(sampleValue(y, x) + 60 * plane); }

// What a decoded picture holds against the test's picture: red = v + 2,
// green = v + 1, blue = v (24-bit), or v (8-bit gray).
std::vector<uint8_t> expectedPixels(int rows, int columns, int channels, bool grayPicture) {
  // Pixels run row by row with the channels interleaved. For a 24-bit picture, k = 0, 1, 2 adds 2,
  // 1, 0, which gives red, green, blue order.
  std::vector<uint8_t> pixels;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      for (int k = 0; k < channels; ++k)
        pixels.push_back(uint8_t(sampleValue(y, x) + (grayPicture ? 0 : 2 - k)));
  return pixels;
}

}  // namespace

TEST(BmpSaveCommands, RgbWindowOrScratchPlanes) {
  Harness h;
  TMainWindow* w = h.main();
  const int rows = 7, columns = 9;
  // The check box picks the source of the colour save: ticked, it reads the RGB window; cleared,
  // as further down, it reads the scratch planes.
  PanSharpenForm->panImageCheckBox->setChecked(true);
  paintPicture(pictureBitmap(RGBForm), rows, columns, false);
  const std::string window = h.tempPath("window.bmp");
  ASSERT_TRUE(save(h, "bmp1", window));
  const BmpImage fromWindow = readBmp(window);
  ASSERT_TRUE(fromWindow.ok);
  EXPECT_EQ(fromWindow.bitsPerPixel, 24);
  // BMP stores a pixel as blue, green, red, so in column 8 the red byte sits at 3 * 8 + 2 = 26.
  // Red is the picture's value plus 2.
  EXPECT_EQ(fromWindow.pixelByte(6, 3 * 8 + 2), uint8_t(sampleValue(6, 8) + 2));
  EXPECT_TRUE(h.logContains(window));

  PanSharpenForm->panImageCheckBox->setChecked(false);
  // The planes are written at the session's size, so these two fields and the planes must agree.
  w->currentRows = rows;
  w->currentColumns = columns;
  writeScratchPlanes(rows, columns, planeValue);
  // Gives the band window a picture to lose; without it the check for an empty bitmap at the end
  // would prove nothing.
  paintPicture(pictureBitmap(ImageForm), rows, columns, true);
  const std::string planes = h.tempPath("planes.bmp");
  ASSERT_TRUE(save(h, "bmp1", planes));
  const BmpImage fromPlanes = readBmp(planes);
  ASSERT_TRUE(fromPlanes.ok);
  // Byte 0 of the row is blue, hence plane 2, while byte 26 of the last pixel is red, hence plane
  // 0. Reversed planes would fail both checks.
  EXPECT_EQ(fromPlanes.pixelByte(0, 0), planeValue(2, 0, 0));
  EXPECT_EQ(fromPlanes.pixelByte(6, 3 * 8 + 2), planeValue(0, 6, 8));
  EXPECT_FALSE(planesExist());
  // The save uses up the planes, and the colour save items go off with them.
  EXPECT_FALSE(h.menuItem("bmp1")->Enabled());
  EXPECT_FALSE(h.menuItem("jpg2")->Enabled());
  EXPECT_TRUE(pictureBitmap(ImageForm)->Empty()) << "band windows give their memory back";
}

TEST(BmpSaveCommands, GrayWindowKeepsItsPalette) {
  Harness h;
  paintPicture(pictureBitmap(ImageForm), 5, 6, true);
  // Switched on by hand so that finding it off after the save shows that the save did it.
  h.menuItem("computeNDVI")->setEnabled(true);
  const std::string path = h.tempPath("gray.bmp");
  ASSERT_TRUE(save(h, "bmp3", path));
  const BmpImage bmp = readBmp(path);
  ASSERT_TRUE(bmp.ok);
  EXPECT_EQ(bmp.bitsPerPixel, 8);
  // Entry 77 is the gray 77, 77, 77 (0x4D each), so a stored byte is both the palette index and
  // the gray level.
  EXPECT_EQ(bmp.palette.at(77), 0x4D4D4Du);
  EXPECT_EQ(bmp.pixelByte(4, 5), uint8_t(sampleValue(4, 5)));
  EXPECT_FALSE(h.menuItem("computeNDVI")->Enabled());
  EXPECT_FALSE(h.logFrom(path).empty());
  // In bytes, as File | Close logs it: near what the system reports now.
  long double logged = -1;
  // The prefix is 16 characters long, and the last matching line wins. With no such line the value
  // stays -1 and fails the lower bound.
  for (const std::string& line : h.log())
    if (line.rfind("Free memory is: ", 0) == 0) logged = std::stold(line.substr(16));
  const long double available = static_cast<long double>(readMemoryStatus().availPhys);
  // Free memory moves between the log line and this reading, so half to double is accepted. A
  // figure in kilobytes would miss by a factor of 1024.
  EXPECT_GT(logged, available / 2);
  EXPECT_LT(logged, available * 2);
}

TEST(JpegSaveCommands, GrayLargeModel) {
  Harness h;
  TMainWindow* w = h.main();
  const int rows = 24, columns = 31;
  // The picture's own size counts, not the session's.
  w->currentRows = 5;
  w->currentColumns = 5;
  for (bool eightBit : {true, false}) {
    SCOPED_TRACE(eightBit ? "8-bit pictures" : "24-bit pictures");
    // Set again on each pass, because the save clears the flag, as checked below.
    w->use8BitDisplayBitmaps = eightBit;
    paintPicture(pictureBitmap(ImageForm), rows, columns, eightBit, smoothValue);
    // The window has to be visible first, or the check after the loop that it was closed would
    // mean nothing.
    ImageForm->Show();
    const std::string path = h.tempPath(eightBit ? "gray8.jpg" : "gray24.jpg");
    ASSERT_TRUE(save(h, "jpg1", path));
    const DecodedImage jpeg = readJpeg(path);
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, columns);
    EXPECT_EQ(jpeg.height, rows);
    // One gray component from 8-bit pictures, three equal ones (the red byte) otherwise.
    EXPECT_EQ(jpeg.channels, eightBit ? 1 : 3);
    // The 24-bit picture has red = v + 2, and that byte is expected in all three components. The
    // 8-bit picture gives v once.
    std::vector<uint8_t> expected;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < jpeg.channels; ++k)
          expected.push_back(uint8_t(smoothValue(y, x) + (eightBit ? 0 : 2)));
    // JPEG is lossy, so the pixels are compared by signal-to-noise ratio rather than for equality.
    EXPECT_GT(psnr(jpeg.pixels, expected), 45.0);
    EXPECT_TRUE(h.logContains("Large JPEG model"));
    EXPECT_FALSE(w->use8BitDisplayBitmaps);
    EXPECT_FALSE(h.menuItem("computeNDVI")->Enabled());
    const std::vector<std::string> log = h.log();
    // The log must end with the path, "Done" and a blank entry, in that order and with nothing
    // after them.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
              (std::vector<std::string>{path, "Done", " "}));
  }
  // The 24-bit picture's window closes; the picture stays for the other saves.
  EXPECT_FALSE(ImageForm->Visible());
  EXPECT_FALSE(pictureBitmap(ImageForm)->Empty());
}

TEST(JpegSaveCommands, GraySmallModelWhenNoSizeIsSet) {
  Harness h;
  // Unlike GrayLargeModel, this test sets neither currentRows nor currentColumns, and that selects
  // the small model.
  paintPicture(pictureBitmap(ImageForm), 6, 6, false);
  const std::string path = h.tempPath("small.jpg");
  ASSERT_TRUE(save(h, "jpg1", path));
  EXPECT_TRUE(h.logContains("Small JPEG model"));
  EXPECT_TRUE(readJpeg(path).ok);
  EXPECT_TRUE(h.logContains(path));
}

TEST(JpegSaveCommands, RgbWindowPlotOrScratchPlanes) {
  Harness h;
  TMainWindow* w = h.main();
  const int rows = 20, columns = 18;
  // Three sources are tried in turn: the RGB window, then the plot window, then the scratch
  // planes.
  PanSharpenForm->panImageCheckBox->setChecked(true);
  paintPicture(pictureBitmap(RGBForm), rows, columns, false, smoothValue);
  const std::string window = h.tempPath("window.jpg");
  ASSERT_TRUE(save(h, "jpg2", window));
  DecodedImage jpeg = readJpeg(window);
  ASSERT_TRUE(jpeg.ok);
  std::vector<uint8_t> expected;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      for (int k = 0; k < 3; ++k) expected.push_back(uint8_t(smoothValue(y, x) + 2 - k));
  EXPECT_GT(psnr(jpeg.pixels, expected), 40.0);
  EXPECT_EQ(w->lastSaveFileName, window);
  EXPECT_TRUE(h.logContains(window));

  // The check box is still ticked, so this flag has to win over the RGB window. The widths tell
  // the two apart: 10 for the plot, 18 for the RGB picture.
  w->plotWindowShown = true;
  paintPicture(pictureBitmap(xyScatterPlotForm), 12, 10, false);
  const std::string plot = h.tempPath("plot.jpg");
  ASSERT_TRUE(save(h, "jpg2", plot));
  EXPECT_EQ(readJpeg(plot).width, 10);
  // Cleared so that the last save does not take the plot again.
  w->plotWindowShown = false;

  PanSharpenForm->panImageCheckBox->setChecked(false);
  w->currentRows = rows;
  w->currentColumns = columns;
  // Steps of 20 separate the planes while each stays smooth, which keeps the JPEG loss small.
  auto planeSmooth = [](int p, int y, int x) { return uint8_t(smoothValue(y, x) + 20 * p); };
  writeScratchPlanes(rows, columns, planeSmooth);
  TTrackBar* const gammaBars[3] = {gammaForm->blueChannelTrackBar, gammaForm->greenChannelTrackBar,
                                   gammaForm->redChannelTrackBar};
  // The bars, the lock's tick and its visibility are all moved off the values expected after the
  // save, so the checks below see a real reset.
  for (TTrackBar* bar : gammaBars) bar->setPosition(250);
  gammaForm->lockChannels->setChecked(false);
  gammaForm->lockChannels->Hide();
  const std::string planes = h.tempPath("planes.jpg");
  ASSERT_TRUE(save(h, "jpg2", planes));
  // The gamma dialog starts over for the next colour result.
  for (TTrackBar* bar : gammaBars) EXPECT_EQ(bar->Position(), 10);
  EXPECT_TRUE(gammaForm->lockChannels->Visible());
  EXPECT_TRUE(gammaForm->lockChannels->Checked());
  jpeg = readJpeg(planes);
  ASSERT_TRUE(jpeg.ok);
  expected.clear();
  // Channel k of the decoded picture is plane k, so red, green and blue come from planes 0, 1 and
  // 2.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      for (int k = 0; k < 3; ++k) expected.push_back(planeSmooth(k, y, x));
  EXPECT_GT(psnr(jpeg.pixels, expected), 35.0);
  EXPECT_TRUE(h.logContains("Recovering data from scratch files"));
  EXPECT_FALSE(planesExist());
}

// The analyzer window saves the image it shows: after "Band 1 Image", image 3.
TEST(JpegSaveCommands, AnalyzerWindowSavesTheImageItShows) {
  Harness h;
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  const int rows = 20, columns = 18;
  w->bandSlot1Rows = w->currentRows = rows;
  w->bandSlot1Columns = w->currentColumns = columns;
  // The check box is cleared below and no scratch planes are written, so the saves must take their
  // picture from the analyzer window.
  w->spectralResultShown = true;
  PanSharpenForm->panImageCheckBox->setChecked(false);
  // The three images hold different pictures, so saving the wrong one would fail the comparisons.
  // Only the third matches the expected pixels.
  paintPicture(Form44->Image1->Picture()->Bitmap(), rows, columns, false);
  paintPicture(Form44->Image2->Picture()->Bitmap(), rows, columns, false,
               [](int y, int x) { return 200 - y - x; });
  paintPicture(Form44->Image3->Picture()->Bitmap(), rows, columns, false, smoothValue);
  Form44->BaseImage2->Click();
  ASSERT_EQ(Form44->getShownImage(), 3);
  std::vector<uint8_t> expected;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      for (int k = 0; k < 3; ++k) expected.push_back(uint8_t(smoothValue(y, x) + 2 - k));

  const std::string jpegPath = h.tempPath("analyzer.jpg");
  ASSERT_TRUE(save(h, "jpg2", jpegPath));
  const DecodedImage jpeg = readJpeg(jpegPath);
  ASSERT_TRUE(jpeg.ok);
  EXPECT_GT(psnr(jpeg.pixels, expected), 40.0);
  EXPECT_TRUE(h.logContains(jpegPath));

  const std::string tiffPath = h.tempPath("analyzer.tif");
  ASSERT_TRUE(save(h, "GeoTiff2", tiffPath));
  // The TIFF must match exactly, unlike the JPEG, and the same expected pixels serve for both.
  EXPECT_EQ(readTiff(tiffPath).pixels, expected);
  EXPECT_EQ(gdalInfo(tiffPath).epsg, 32617);
}

TEST(JpegSaveCommands, SizeWarningFormKeepsTheAnswer) {
  Harness h;
  EXPECT_EQ(Form19->Caption(), "Information");
  // The caption is compared character by character, double spaces included.
  EXPECT_EQ(Form19->Label1->Caption(),
            "File may be too  large for saving in jpg  format.  Choose .bmp instead if save fails");
  EXPECT_EQ(Form19->Button1->Caption(), "Proceed");
  EXPECT_EQ(Form19->Button2->Caption(), "Abort Save");
  // Read before any click: the answer starts as proceed.
  EXPECT_TRUE(Form19->getProceed());
  // Abort is clicked first, so that the later true comes from the Proceed button and not from the
  // starting value.
  Form19->Button2->Click();
  EXPECT_FALSE(Form19->getProceed());
  Form19->Button1->Click();
  EXPECT_TRUE(Form19->getProceed());
}

TEST(PngSaveCommands, RgbWindowOrScratchPlanes) {
  Harness h;
  TMainWindow* w = h.main();
  PanSharpenForm->panImageCheckBox->setChecked(true);
  paintPicture(pictureBitmap(RGBForm), 5, 4, false);
  const std::string window = h.tempPath("window.png");
  ASSERT_TRUE(save(h, "png1", window));
  DecodedImage png = readPng(window);
  ASSERT_TRUE(png.ok);
  // PNG colour type 2 is RGB truecolour; type 0, expected of the gray saves below, is grayscale.
  EXPECT_EQ(png.pngColorType, 2);
  EXPECT_EQ(png.pixels, expectedPixels(5, 4, 3, false));

  PanSharpenForm->panImageCheckBox->setChecked(false);
  w->currentRows = 3;
  w->currentColumns = 2;
  // Each plane is one flat value, so the first pixel alone shows the channel order: 200, 100, 50
  // for red, green, blue.
  writeScratchPlanes(3, 2, [](int p, int, int) { return uint8_t(p == 0 ? 200 : p == 1 ? 100 : 50); });
  const std::string planes = h.tempPath("planes.png");
  ASSERT_TRUE(save(h, "png1", planes));
  png = readPng(planes);
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(std::vector<uint8_t>(png.pixels.begin(), png.pixels.begin() + 3),
            (std::vector<uint8_t>{200, 100, 50}));
  EXPECT_FALSE(planesExist());
  EXPECT_TRUE(h.logContains("Done writing .png file."));
}

// The gray save writes whatever the pan-sharpen display switch says, at the
// picture's own size.
TEST(PngSaveCommands, GrayPictureAtItsOwnSize) {
  Harness h;
  TMainWindow* w = h.main();
  // A cleared box sends the colour save to the scratch planes. None are written here, so the gray
  // save must not follow it.
  PanSharpenForm->panImageCheckBox->setChecked(false);
  // The session says 2 x 2 while the picture is 8 x 11, so a file sized from the session would
  // fail the checks.
  w->currentRows = 2;
  w->currentColumns = 2;
  for (bool eightBit : {true, false}) {
    SCOPED_TRACE(eightBit ? "8-bit" : "24-bit");
    w->use8BitDisplayBitmaps = eightBit;
    paintPicture(pictureBitmap(ImageForm), 8, 11, eightBit);
    const std::string path = h.tempPath(eightBit ? "gray.png" : "colour.png");
    ASSERT_TRUE(save(h, "png2", path));
    const DecodedImage png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.pngColorType, eightBit ? 0 : 2);
    EXPECT_EQ(png.width, 11);
    EXPECT_EQ(png.height, 8);
    EXPECT_EQ(png.pixels, expectedPixels(8, 11, eightBit ? 1 : 3, eightBit));
    EXPECT_FALSE(w->use8BitDisplayBitmaps);
  }
}

// A gray band shown by Display One File is saved as a gray PNG whichever
// way the picture holds it: 8-bit, 24-bit gray after down-sampling, or put
// back by a zoom. libpng reads the band back.
TEST(PngSaveCommands, ShownGrayBandIsAGrayFile) {
  Harness h;
  const int rows = 12, columns = 16;
  // Values run from 20 to 7 * 11 + 3 * 15 + 20 = 142, so they fit in 8 bits without wrapping.
  auto level = [](int r, int c) { return unsigned(7 * r + 3 * c + 20); };
  const std::string band = h.tempPath("band.tif");
  writeLibtiffFile(band, {.width = columns, .height = rows}, std::nullopt,
                   [&](int r, int c, int) { return level(r, c); });
  // Registered before the band is displayed, because the dialog is modal and needs its answer
  // while the click is still being handled.
  h.onModal("ResampleInputBox", [](TForm*) {
    ResampleInputBox->resampleComboBox->setText("2");
    return mrOk;
  });
  struct Case {
    const char* name;
    bool resampled, zoomed;
  };
  for (const Case& c : {Case{"plain", false, false}, Case{"resampled", true, false}, Case{"zoomed", false, true}}) {
    SCOPED_TRACE(c.name);
    // Closes the band of the pass before; on a pass with nothing to close the item may be off.
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({band}));
    h.main()->resamplingCheckBox->setChecked(c.resampled);
    ASSERT_TRUE(h.click("DisplayOneFile"));
    if (c.zoomed) {
      // Zoom Out is offered by the commands with a result; the band window is what it zooms.
      h.menuItem("ZoomOut")->setEnabled(true);
      ASSERT_TRUE(h.click("ZoomOut"));
    }
    // Only resampling changes the expected size. The zoomed pass keeps step 1, because its save
    // must come out at full size.
    const int step = c.resampled ? 2 : 1;
    std::vector<uint8_t> expected;
    // Down-sampling by 2 keeps the first pixel of each 2 x 2 block without averaging: output pixel
    // (1, 1) is level(2, 2) = 40. The 12 x 16 band becomes 6 x 8.
    for (int r = 0; r < rows / step; ++r)
      for (int col = 0; col < columns / step; ++col) expected.push_back(uint8_t(level(step * r, step * col)));
    const std::string path = h.tempPath(std::string(c.name) + ".png");
    ASSERT_TRUE(save(h, "png2", path));
    const DecodedImage png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.pngColorType, 0);
    EXPECT_EQ(png.width, columns / step);
    EXPECT_EQ(png.height, rows / step);
    EXPECT_EQ(png.pixels, expected);
  }
}

// A band zoomed out, then saved by an item that puts the full-size picture
// back for the save: the zoom state follows the picture shown, and the
// readouts at a pixel afterwards are that pixel's row and column and the
// band's georeference there, not twice the distance.
TEST(GraySaveCommands, ReadoutsAfterSavingAZoomedBandAreTheBandsOwn) {
  Harness h;
  TMainWindow* w = h.main();
  const int rows = 120, columns = 160;
  const LibtiffGeoreference geo{.upperLeftX = 400020, .upperLeftY = 4300020, .pixelSize = 30, .epsg = 32617};
  const std::string gray = h.tempPath("gray.tif"), heights = h.tempPath("heights.tif");
  writeLibtiffFile(gray, {.width = columns, .height = rows}, geo,
                   [](int r, int c, int) { return unsigned(r + 2 * c) % 250; });
  {
    TIFF* tiff = openLibtiffFile(heights, {.width = columns, .height = rows, .bits = 32}, geo);
    // Must be set before the first scanline. Without it, readers take 32-bit samples as unsigned
    // integers.
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    std::vector<float> line(columns);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) line[size_t(c)] = 100.0f + float(r + c);
      ASSERT_EQ(TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0), 1);
    }
    // Closing writes out the directory, so the file is complete before the loop opens it.
    TIFFClose(tiff);
  }
  struct Case {
    const char* save;
    const std::string& file;
    const char* display;
    const char* extension;
  };
  // Four items save the 8-bit band; Savefp32 needs the floating-point file, which is shown through
  // Normal1 instead.
  const Case cases[] = {{"GeoTiff1", gray, "DisplayOneFile", ".tif"},
                        {"jpg1", gray, "DisplayOneFile", ".jpg"},
                        {"bmp3", gray, "DisplayOneFile", ".bmp"},
                        {"png2", gray, "DisplayOneFile", ".png"},
                        {"Savefp32", heights, "Normal1", ".tif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({c.file}));
    ASSERT_TRUE(h.click(c.display));
    h.menuItem("ZoomOut")->setEnabled(true);
    ASSERT_TRUE(h.click("ZoomOut"));
    // Confirms the starting state: 160 columns are shown as 80 and the factor is 2. Otherwise the
    // checks after the save could pass without any zoom.
    ASSERT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), columns / 2);
    ASSERT_EQ(w->zoomFactor, 2);

    // The item's name is part of the file name, which keeps the two .tif results apart.
    ASSERT_TRUE(save(h, c.save, h.tempPath(std::string("saved-") + c.save + c.extension)));
    EXPECT_EQ(w->zoomFactor, 0);
    EXPECT_EQ(w->zoomFactorValue->Caption(), "0");
    // At full size there is nothing to zoom back in to, but zooming out is possible again.
    EXPECT_FALSE(h.menuItem("ZoomIn1")->Enabled());
    EXPECT_TRUE(h.menuItem("ZoomOut")->Enabled());
    ASSERT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), columns);
    // Pixel (51, 40) must read 400020 + 30 * 51 = 401550 and 4300020 - 30 * 40 = 4298820. A
    // leftover factor of 2 would give column 102 and row 80. The other two points are the far
    // corner and the origin.
    for (const auto& [x, y] : {std::pair{51, 40}, std::pair{159, 119}, std::pair{0, 0}}) {
      ImageForm->Image1->mouseMove(x, y);
      EXPECT_EQ(w->xPositionLabel->Caption(), std::to_string(x));
      EXPECT_EQ(w->yPositionLabel->Caption(), std::to_string(y));
      EXPECT_EQ(w->longitudeDataLabel->Caption(), std::to_string(400020 + 30 * x)) << x;
      EXPECT_EQ(w->latitudeDataLabel->Caption(), std::to_string(4300020 - 30 * y)) << y;
    }
  }
}

// An RGB composite zoomed out, and zoomed out twice then in once, is saved
// by every Save RGB Image item as the composite unzoomed is: the same
// pixels at full size, and in the GeoTIFF the same size and geotransform.
// The RGB window shows the full-size composite after the save.
TEST(RgbSaveCommands, ZoomedCompositeIsSavedAsTheUnzoomedOne) {
  Harness h;
  TMainWindow* w = h.main();
  const int rows = 30, columns = 44;
  const LibtiffGeoreference geo{.upperLeftX = 400020, .upperLeftY = 4300020, .pixelSize = 30, .epsg = 32617};
  std::vector<std::string> bands;
  for (int k = 0; k < 3; ++k) {
    bands.push_back(h.tempPath("band" + std::to_string(k) + ".tif"));
    // The third band reaches 40 + 87 + 86 + 100 = 313, so the remainder by 256 is needed to stay
    // within 8 bits.
    writeLibtiffFile(bands.back(), {.width = columns, .height = rows}, geo,
                     [k](int r, int c, int) { return unsigned(40 + 3 * r + 2 * c + 50 * k) % 256; });
  }
  const struct {
    const char* item;
    const char* extension;
  } saves[] = {{"jpg2", ".jpg"}, {"bmp1", ".bmp"}, {"png1", ".png"}, {"GeoTiff2", ".tif"}};
  // The empty list comes first and gives the reference file. The last route takes the width from
  // 44 to 22 to 11 and back to 22, so both zoomed routes end at half size.
  const std::vector<std::vector<const char*>> zooms = {{}, {"ZoomOut"}, {"ZoomOut", "ZoomOut", "ZoomIn1"}};
  for (const auto& s : saves) {
    std::vector<std::string> files;
    for (const auto& zoom : zooms) {
      SCOPED_TRACE(std::string(s.item) + " after " + std::to_string(zoom.size()) + " zoom steps");
      // The bands are reopened for each route, so no zoom state or restored picture carries over
      // from the one before.
      if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
      ASSERT_TRUE(h.open(bands));
      ASSERT_TRUE(h.click("LandsatBandCombination"));
      for (const char* step : zoom) ASSERT_TRUE(h.click(step));
      ASSERT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), zoom.empty() ? columns : columns / 2);
      // The number of steps, 0, 1 or 3, keeps the names of one item's files distinct.
      files.push_back(h.tempPath(std::string("saved-") + s.item + std::to_string(zoom.size()) + s.extension));
      ASSERT_TRUE(save(h, s.item, files.back()));
      EXPECT_EQ(w->zoomFactor, 0);
      EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), columns);
    }
    // Starts at 1 because files[0] is the unzoomed save the others are held against.
    for (size_t z = 1; z < files.size(); ++z) {
      SCOPED_TRACE(files[z]);
      // The first letter of the item tells the format: G for GeoTIFF, b for BMP, p for PNG, j for
      // JPEG.
      const char kind = s.item[0];
      if (kind == 'G') {
        const GdalInfo unzoomed = gdalInfo(files[0]), zoomed = gdalInfo(files[z]);
        ASSERT_TRUE(zoomed.ok);
        EXPECT_EQ(zoomed.width, columns);
        EXPECT_EQ(zoomed.height, rows);
        // GDAL's order is left edge, pixel width, rotation, top edge, rotation, pixel height, the
        // last negative because rows run southward.
        EXPECT_EQ(zoomed.geoTransform, (std::vector<double>{400020, 30, 0, 4300020, 0, -30}));
        EXPECT_EQ(zoomed.geoTransform, unzoomed.geoTransform);
        EXPECT_EQ(readTiff(files[z]).pixels, readTiff(files[0]).pixels);
      } else if (kind == 'b') {
        const BmpImage unzoomed = readBmp(files[0]), zoomed = readBmp(files[z]);
        ASSERT_TRUE(zoomed.ok);
        EXPECT_EQ(zoomed.width, columns);
        EXPECT_EQ(zoomed.height, rows);
        EXPECT_EQ(zoomed.file, unzoomed.file);
      } else {
        const DecodedImage unzoomed = kind == 'p' ? readPng(files[0]) : readJpeg(files[0]);
        const DecodedImage zoomed = kind == 'p' ? readPng(files[z]) : readJpeg(files[z]);
        ASSERT_TRUE(zoomed.ok);
        EXPECT_EQ(zoomed.width, columns);
        EXPECT_EQ(zoomed.height, rows);
        // Exact equality holds even for JPEG, since the same pixels encoded the same way decode
        // alike; no noise margin is needed.
        EXPECT_EQ(zoomed.pixels, unzoomed.pixels);
      }
    }
  }
  // Looks through the messages collected over all the saves; having none at all also passes.
  for (const auto& message : h.messages) EXPECT_EQ(message.text.find("does not match"), std::string::npos);
}
