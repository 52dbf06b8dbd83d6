// A person's round trips: open a file, display it, save what is shown, and
// read the saved file back with readers no one here wrote (and with the
// program itself in a new session).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "app/MainWindow.h"
#include "display/GrayTiffFixture.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

constexpr int grayWidth = 300, grayHeight = 200;
// A 24-bit BMP row of 90 pixels takes 270 bytes and is padded to 272, so code that forgets the
// padding shears the picture.
constexpr int rgbWidth = 90, rgbHeight = 61;  // odd: BMP rows need padding

// The value grows by 7 per row and 1 per column, modulo 256, so a picture shifted by a row or a
// column does not match; pixel (199, 299) is 1692 % 256 = 156.
int graySource(int r, int c) { return (r * 7 + c) % 256; }

// Pure red, green and blue blocks on a smooth background.
struct Rgb {
  uint8_t r, g, b;
};
struct Block {
  int top, bottom, left, right;  // rows [top, bottom), columns [left, right)
  Rgb colour;
};
// The blocks do not overlap, so their order does not matter to rgbSource. Each is at least 20
// pixels across, which leaves a core once nearBlockEdge takes 8 pixels from either side: of the
// blue one, rows 44 to 47.
constexpr Block blocks[] = {{8, 32, 8, 32, {255, 0, 0}},
                            {8, 32, 40, 64, {0, 255, 0}},
                            {36, 56, 24, 56, {0, 0, 255}}};
Rgb rgbSource(int r, int c) {
  for (const Block& b : blocks)
    if (r >= b.top && r < b.bottom && c >= b.left && c < b.right) return b.colour;
  // Over 61 rows and 90 columns red runs 40 to 100, green 60 to 149 and blue 100 to 174, so no
  // cast wraps.
  return {uint8_t(40 + r), uint8_t(60 + c), uint8_t(100 + (r + c) / 2)};
}
// JPEG keeps colour at half resolution, so saturated edges smear over a few
// pixels; the lossy comparison leaves out 8 pixels either side of them.
bool nearBlockEdge(int r, int c) {
  constexpr int margin = 8;
  for (const Block& b : blocks) {
    // The block grown by the margin, minus the block shrunk by it, is the ring left out. For the
    // red block these are rows 0 to 39 and 16 to 23: pixel (10, 20) is in the ring, the centre
    // (20, 20) is not.
    const bool around = r >= b.top - margin && r < b.bottom + margin && c >= b.left - margin &&
                        c < b.right + margin;
    const bool inside = r >= b.top + margin && r < b.bottom - margin && c >= b.left + margin &&
                        c < b.right - margin;
    if (around && !inside) return true;
  }
  return false;
}

// Corner, pixel size and EPSG code equal those of writeRgbSource, because expectSameGeoreference
// checks both sources against one set of constants.
void writeGraySource(const std::string& path) {
  GrayTiff spec;
  spec.width = grayWidth;
  spec.height = grayHeight;
  spec.georeferenced = true;
  spec.epsg = 32617;
  spec.upperLeftX = 612345.0;
  spec.upperLeftY = 4401230.0;
  spec.pixelSize = 30.0;
  for (int r = 0; r < grayHeight; ++r)
    for (int c = 0; c < grayWidth; ++c) spec.samples.push_back(uint16_t(graySource(r, c)));
  writeGrayTiff(path, spec);
}

// A chunky 8-bit RGB GeoTIFF of UTM zone 17N, written by libtiff.
void writeRgbSource(const std::string& path) {
  writeLibtiffFile(path, {.width = rgbWidth, .height = rgbHeight, .samples = 3},
                   LibtiffGeoreference{612345.0, 4401230.0, 30.0, 32617},
                   [](int r, int c, int k) -> unsigned {
                     const Rgb p = rgbSource(r, c);
                     return k == 0 ? p.r : k == 1 ? p.g : p.b;
                   });
}

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }
TBitmap* rgbPicture() { return RGBForm->Image1->Picture()->Bitmap(); }

// The gray levels the band window shows, row by row: through the palette of
// an 8-bit picture, the red byte of a 24-bit one.
std::vector<uint8_t> shownGray() {
  const TBitmap* picture = bandPicture();
  std::vector<uint8_t> gray;
  // A gray palette entry has three equal bytes, so its low one is enough.
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c)
      gray.push_back(picture->PixelFormat() == pf8bit
                         ? uint8_t(picture->paletteEntry(picture->ScanLine(r)[c]) & 0xFF)
                         : picture->ScanLine(r)[3 * c + 2]);
  return gray;
}

std::vector<uint8_t> grayExpected() {
  std::vector<uint8_t> gray;
  for (int r = 0; r < grayHeight; ++r)
    for (int c = 0; c < grayWidth; ++c) gray.push_back(uint8_t(graySource(r, c)));
  return gray;
}

// The RGB window's picture as red, green, blue triples.
std::vector<uint8_t> shownRgb() {
  const TBitmap* picture = rgbPicture();
  std::vector<uint8_t> rgb;
  for (int r = 0; r < picture->Height(); ++r)
    for (int c = 0; c < picture->Width(); ++c) {
      // Bitmap rows hold blue, green, red; the bytes are turned round here so that the result
      // lines up with rgbExpected.
      const uint8_t* px = picture->ScanLine(r) + 3 * c;
      rgb.insert(rgb.end(), {px[2], px[1], px[0]});
    }
  return rgb;
}

std::vector<uint8_t> rgbExpected() {
  std::vector<uint8_t> rgb;
  for (int r = 0; r < rgbHeight; ++r)
    for (int c = 0; c < rgbWidth; ++c) {
      const Rgb p = rgbSource(r, c);
      rgb.insert(rgb.end(), {p.r, p.g, p.b});
    }
  return rgb;
}

// Vectors of different length count as the longer one's size, so a missing picture can never pass
// as 0 mismatches. Two empty vectors do give 0, so a caller must know that one side has content.
size_t mismatches(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return std::max(a.size(), b.size());
  size_t n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// The file name is queued before the click, because the click itself runs the command that asks
// for it. The item is not enabled here: the display must have done that.
bool save(Harness& h, const std::string& item, const std::string& file) {
  h.nextSaveDialog(file);
  return h.click(item);
}

// A failed ASSERT leaves only this helper, not the test that called it. A caller that must not go
// on has to check HasFatalFailure or assert on the picture itself.
void displayGray(Harness& h, const std::string& path) {
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  ASSERT_EQ(bandPicture()->Width(), grayWidth);
  ASSERT_EQ(bandPicture()->Height(), grayHeight);
}

void displayColour(Harness& h, const std::string& path) {
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  ASSERT_EQ(rgbPicture()->Width(), rgbWidth);
  ASSERT_EQ(rgbPicture()->Height(), rgbHeight);
}

// Equality of the two files alone would also hold if both had lost their georeference, so the
// original is checked against the known numbers too. The transform reads corner x, pixel width, 0,
// corner y, 0, and a negative pixel height because rows run southwards.
void expectSameGeoreference(const std::string& original, const std::string& saved) {
  const GdalInfo a = gdalInfo(original), b = gdalInfo(saved);
  ASSERT_TRUE(a.ok) << original;
  ASSERT_TRUE(b.ok) << saved;
  EXPECT_EQ(b.width, a.width);
  EXPECT_EQ(b.height, a.height);
  EXPECT_EQ(b.geoTransform, a.geoTransform);
  EXPECT_EQ(b.epsg, a.epsg);
  EXPECT_EQ(a.epsg, 32617);
  EXPECT_EQ(a.geoTransform, (std::vector<double>{612345, 30, 0, 4401230, 0, -30}));
}

// What an independent reader finds in a saved file: gray levels or red,
// green, blue triples, top row first; empty when it cannot read it.
std::vector<uint8_t> readBack(const std::string& path, int channels) {
  std::vector<uint8_t> out;
  const std::string ext = path.substr(path.rfind('.') + 1);
  if (ext == "bmp") {
    const BmpImage bmp = readBmp(path);
    if (!bmp.ok || bmp.compression != 0) return out;
    // A BMP's height is negative when its rows are stored top first, so only its size counts for
    // the loop.
    for (int r = 0; r < std::abs(bmp.height); ++r)
      for (int c = 0; c < bmp.width; ++c) {
        if (bmp.bitsPerPixel == 8) {
          // An entry holds red in bits 16 to 23, green in 8 to 15 and blue in the lowest byte. The
          // checked access throws when a pixel's index lies beyond the palette.
          const uint32_t entry = bmp.palette.at(bmp.pixelByte(r, c));
          const uint8_t rgb[3] = {uint8_t(entry >> 16), uint8_t(entry >> 8), uint8_t(entry)};
          if (channels == 1) out.push_back(rgb[0]);
          else out.insert(out.end(), rgb, rgb + 3);
        } else if (bmp.bitsPerPixel == 24) {
          const uint8_t rgb[3] = {bmp.pixelByte(r, 3 * c + 2), bmp.pixelByte(r, 3 * c + 1),
                                  bmp.pixelByte(r, 3 * c)};
          if (channels == 1) out.push_back(rgb[0]);
          else out.insert(out.end(), rgb, rgb + 3);
        } else {
          // Another depth drops everything, so the caller's size check fails.
          return {};
        }
      }
    return out;
  }
  if (ext == "tif") {
    const TiffImage tiff = readTiff(path);
    if (!tiff.ok || tiff.bitsPerSample != 8 || tiff.samplesPerPixel != channels) return out;
    return tiff.pixels;
  }
  // Any extension not handled above, other than png, goes to the JPEG reader. The channel count
  // must match exactly: a gray picture saved with three channels comes back empty.
  const DecodedImage image = ext == "png" ? readPng(path) : readJpeg(path);
  if (!image.ok || image.channels != channels) return out;
  return image.pixels;
}

}  // namespace

// Display, save as GeoTIFF, close, open the saved file and display it again.
TEST(SaveRoundTrip, GrayGeoTiffDisplaysAgainWithItsGeoreference) {
  Harness h;
  const std::string original = h.tempPath("original.tif");
  const std::string saved = h.tempPath("saved.tif");
  writeGraySource(original);
  displayGray(h, original);
  // A copy of the levels, so it still serves for comparison after Close1 and the second display.
  const std::vector<uint8_t> shown = shownGray();
  // Once the display is known to show the source exactly, a later mismatch points to the save or
  // the reopening.
  ASSERT_EQ(mismatches(shown, grayExpected()), 0u);

  ASSERT_TRUE(save(h, "GeoTiff1", saved));
  EXPECT_TRUE(h.logContains(saved));
  expectSameGeoreference(original, saved);
  const TiffImage tiff = readTiff(saved);
  ASSERT_TRUE(tiff.ok);
  EXPECT_EQ(tiff.samplesPerPixel, 1);
  EXPECT_EQ(tiff.bitsPerSample, 8);
  EXPECT_EQ(mismatches(tiff.pixels, shown), 0u);

  // A new session with the saved file.
  ASSERT_TRUE(h.click("Close1"));
  displayGray(h, saved);
  EXPECT_EQ(mismatches(shownGray(), shown), 0u);
  EXPECT_EQ(h.main()->currentRows, grayHeight);
  EXPECT_EQ(h.main()->currentColumns, grayWidth);
}

// The item is both the menu item clicked and the end of the test's name, so it must be unique in
// the list and hold only letters, digits or underscores. The extension of the file picks the
// reader in readBack.
struct ImageSaveCase {
  const char* item;
  const char* file;
  bool colour;
  double minimumPsnr;  // 0: every byte equal
};

// GoogleTest finds this through the type's own namespace; without it a failing case would be
// printed as raw bytes.
void PrintTo(const ImageSaveCase& test, std::ostream* os) { *os << test.item; }

class SaveRoundTripImage : public testing::TestWithParam<ImageSaveCase> {};

TEST_P(SaveRoundTripImage, ReadBackEqualsTheShownPicture) {
  const ImageSaveCase test = GetParam();
  Harness h;
  const std::string source = h.tempPath(test.colour ? "rgb.tif" : "gray.tif");
  const std::string saved = h.tempPath(test.file);
  if (test.colour) {
    writeRgbSource(source);
    displayColour(h, source);
  } else {
    writeGraySource(source);
    displayGray(h, source);
  }
  const std::vector<uint8_t> shown = test.colour ? shownRgb() : shownGray();
  ASSERT_EQ(mismatches(shown, test.colour ? rgbExpected() : grayExpected()), 0u);
  // Checked, not set, so a display command that leaves its save item disabled fails here.
  ASSERT_TRUE(h.menuItem(test.item)->Enabled()) << "the display enables its save commands";

  ASSERT_TRUE(save(h, test.item, saved));
  ASSERT_TRUE(fileExists(saved));
  const int channels = test.colour ? 3 : 1;
  const std::vector<uint8_t> back = readBack(saved, channels);
  // This must come before the loops below, which index the read-back bytes by positions in the
  // shown picture.
  ASSERT_EQ(back.size(), shown.size()) << "not read back as " << channels << " channel(s)";
  // Lossy formats are judged by PSNR; 40 dB means a mean squared error of about 6.5 on 8-bit
  // samples. Gray pictures are compared whole, colour ones without the rings around the blocks.
  if (test.minimumPsnr > 0) {
    std::vector<uint8_t> kept, keptShown;
    for (size_t i = 0; i < shown.size(); ++i) {
      // Samples are interleaved, so sample 5000 of a colour picture belongs to pixel 1666, which
      // is row 18, column 46. That is 6 columns inside the green block's left edge, and so left
      // out.
      const size_t pixel = i / size_t(channels);
      if (test.colour && nearBlockEdge(int(pixel / rgbWidth), int(pixel % rgbWidth))) continue;
      kept.push_back(back[i]);
      keptShown.push_back(shown[i]);
    }
    EXPECT_GT(psnr(kept, keptShown), test.minimumPsnr);
  } else {
    EXPECT_EQ(mismatches(back, shown), 0u);
  }
  if (test.colour) {
    // Pure red stays red (and green, blue), whatever byte order the format keeps.
    for (const Block& b : blocks) {
      // The centre lies clear of the smeared edges: the red block's is (20, 20), whose triple
      // starts at (20 * 90 + 20) * 3 = 5460. Swapped channels would be off by 255, far beyond the
      // tolerance of 12 that JPEG needs.
      const int r = (b.top + b.bottom) / 2, c = (b.left + b.right) / 2;
      const size_t at = (size_t(r) * rgbWidth + size_t(c)) * 3;
      const uint8_t wanted[3] = {b.colour.r, b.colour.g, b.colour.b};
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(int(back[at + size_t(k)]), int(wanted[k]), 12)
            << "row " << r << " column " << c << " channel " << k;
    }
  }
  if (std::string(test.file).ends_with(".tif")) {
    expectSameGeoreference(source, saved);
    const GdalInfo info = gdalInfo(saved);
    if (test.colour) {
      EXPECT_EQ(info.colorInterpretations, (std::vector<std::string>{"Red", "Green", "Blue"}));
    }
  }
}

// The uncompressed and losslessly compressed formats must return every byte; only the two JPEG
// cases have a PSNR limit. A new case needs a file extension that readBack knows.
INSTANTIATE_TEST_SUITE_P(
    SaveRoundTrip, SaveRoundTripImage,
    testing::Values(ImageSaveCase{"bmp3", "gray.bmp", false, 0},
                    ImageSaveCase{"png2", "gray.png", false, 0},
                    ImageSaveCase{"jpg1", "gray.jpg", false, 40},
                    ImageSaveCase{"GeoTiff2", "colour.tif", true, 0},
                    ImageSaveCase{"bmp1", "colour.bmp", true, 0},
                    ImageSaveCase{"png1", "colour.png", true, 0},
                    ImageSaveCase{"jpg2", "colour.jpg", true, 40}),
    [](const testing::TestParamInfo<ImageSaveCase>& info) { return std::string(info.param.item); });

struct TwiceCase {
  const char* item;
  bool colour;
};

void PrintTo(const TwiceCase& test, std::ostream* os) { *os << test.item; }

class SaveRoundTripTwice : public testing::TestWithParam<TwiceCase> {};

// Twice in one session, and once more in a new session of the same file.
TEST_P(SaveRoundTripTwice, GeoTiffFilesAreByteIdentical) {
  const TwiceCase test = GetParam();
  Harness h;
  const std::string source = h.tempPath("source.tif");
  // Used before the first save and again after Close1, so both sessions start from the same source
  // file by the same steps.
  auto display = [&] {
    if (test.colour) displayColour(h, source);
    else displayGray(h, source);
  };
  if (test.colour) writeRgbSource(source);
  else writeGraySource(source);
  display();
  // The fatal checks inside the display helpers end only those helpers, so the test has to stop
  // itself here.
  if (HasFatalFailure()) return;
  const std::string first = h.tempPath("first.tif"), second = h.tempPath("second.tif"),
                    third = h.tempPath("third.tif");
  ASSERT_TRUE(save(h, test.item, first));
  // A save must leave its own item enabled, or the second save of the session could not be given.
  ASSERT_TRUE(h.menuItem(test.item)->Enabled());
  ASSERT_TRUE(save(h, test.item, second));
  ASSERT_TRUE(h.click("Close1"));
  display();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(save(h, test.item, third));

  const std::vector<uint8_t> bytes = readBytes(first);
  // Without this, three files that could not be read would compare as equal.
  ASSERT_FALSE(bytes.empty());
  // Whole files are compared, so anything that varies from save to save, such as a time of
  // writing, would fail. Comparing inside EXPECT_TRUE keeps the bytes out of the failure message.
  EXPECT_TRUE(readBytes(second) == bytes) << "second save in the session differs";
  EXPECT_TRUE(readBytes(third) == bytes) << "save in a new session differs";
}

INSTANTIATE_TEST_SUITE_P(SaveRoundTrip, SaveRoundTripTwice,
                         testing::Values(TwiceCase{"GeoTiff1", false}, TwiceCase{"GeoTiff2", true}),
                         [](const testing::TestParamInfo<TwiceCase>& info) {
                           return std::string(info.param.item);
                         });
