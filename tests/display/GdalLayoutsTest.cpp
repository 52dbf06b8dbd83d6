// Files written by gdal_translate in many layouts, through File | Open and
// each display path: either every pixel equals the file's samples through
// the program's scaling, or the file is refused with a message and nothing
// is shown or offered. Never a silent nothing, never a black window.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// Not a multiple of the 256 x 256 tiles either way.
constexpr int kWidth = 300, kHeight = 270;

enum class Path { gray, colour, colourBands };

struct Layout {
  const char* type;  // -ot
  int bands;
  bool tiled, planar, bigEndian;
};

struct LayoutCase {
  Layout layout;
  Path path;
  bool shown;  // false: refused with a message
};

void PrintTo(const LayoutCase& test, std::ostream* os) {
  const Layout& l = test.layout;
  *os << l.type << " x" << l.bands << (l.tiled ? " tiled" : " strips")
      << (l.planar ? " planar" : " chunky") << (l.bigEndian ? " MM" : " II")
      << (test.path == Path::gray ? " gray" : test.path == Path::colour ? " colour" : " bands");
}

// 16-bit samples stay below the gray maximum pass's fill value.
unsigned baseSample(int r, int c, int k, bool sixteen) {
  return sixteen ? unsigned((r * 37 + c * 11 + k * 1000) % 12000)
                 : unsigned((r * 3 + c * 5 + k * 70) % 256);
}

std::string translate(const Harness& h, const Layout& l) {
  const bool sixteen = std::string(l.type) == "UInt16";
  const std::string base = h.tempPath("base.tif"), out = h.tempPath("layout.tif");
  writeTiff(base, {.width = kWidth, .height = kHeight, .samples = l.bands, .bits = sixteen ? 16 : 8},
            [&](int r, int c, int k) { return baseSample(r, c, k, sixteen); });
  std::string command = "gdal_translate -q -ot " + std::string(l.type) + " -co INTERLEAVE=" +
                        (l.planar ? "BAND" : "PIXEL") + " -co ENDIANNESS=" +
                        (l.bigEndian ? "BIG" : "LITTLE") + " -co PHOTOMETRIC=" +
                        (l.bands == 3 ? "RGB" : "MINISBLACK");
  if (l.tiled) command += " -co TILED=YES -co BLOCKXSIZE=256 -co BLOCKYSIZE=256";
  runCommand(command + " " + base + " " + out + " 2>&1");
  return out;
}

// The program's 8-bit value of every sample: 8-bit samples as they are,
// 16-bit ones scaled by the largest sample of the file.
struct Expected {
  LibTiffSamples samples;
  bool sixteen;
  uint32_t largest = 0;
  unsigned at(int r, int c, int k) const {
    const uint32_t v = samples.at(r, c, k);
    return sixteen ? unsigned(v * 255 / largest) : unsigned(v);
  }
};

Expected expectedOf(const std::string& path, const Layout& l) {
  Expected e{readLibTiffSamples(path), std::string(l.type) == "UInt16"};
  for (int r = 0; r < e.samples.height; ++r)
    for (int c = 0; c < e.samples.width; ++c)
      for (int k = 0; k < e.samples.samples; ++k) e.largest = std::max(e.largest, e.samples.at(r, c, k));
  return e;
}

TBitmap* pictureOf(TForm* form, TImage* image) { return form ? image->Picture()->Bitmap() : nullptr; }

bool sizedAsImage(const TBitmap* picture) {
  return picture->Width() == kWidth && picture->Height() == kHeight;
}

int rgbMismatches(const Expected& e) {
  const TBitmap* picture = pictureOf(RGBForm, RGBForm->Image1);
  if (!sizedAsImage(picture)) return -1;
  int mismatches = 0;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c)
      for (int k = 0; k < 3; ++k) mismatches += picture->ScanLine(r)[3 * c + k] != e.at(r, c, 2 - k);
  return mismatches;
}

// The band windows hold blue, green and red; the band window alone the gray band.
int bandMismatches(const Expected& e, int windows) {
  TImage* images[3] = {ImageForm->Image1, ImageForm2->Image1, ImageForm3->Image1};
  int mismatches = 0;
  for (int i = 0; i < windows; ++i) {
    const TBitmap* plane = images[i]->Picture()->Bitmap();
    if (!sizedAsImage(plane)) return -1;
    const int k = windows == 3 ? 2 - i : 0;
    mismatches += grayMismatches(plane, [&](int r, int c) { return e.at(r, c, k); });
  }
  return mismatches;
}

const char* const kSaveItems[] = {"jpg1", "bmp3", "png2", "GeoTiff1", "jpg2", "bmp1", "png1", "GeoTiff2"};

}  // namespace

class GdalLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(GdalLayouts, ShownPixelEqualOrRefusedWithAMessage) {
  const LayoutCase test = GetParam();
  Harness h;
  const std::string path = translate(h, test.layout);
  ASSERT_TRUE(h.open({path}));
  TMainWindow* w = h.main();
  w->generateBandImages->setChecked(test.path == Path::colourBands);
  w->rgbCheck->setChecked(test.path == Path::colourBands);
  const size_t before = h.messages.size();
  // A display File | Open does not offer for the file counts as its refusal.
  const bool offered =
      h.click(test.path == Path::gray ? "DisplayOneFile" : "DisplayOneColorCompositeImage1");
  const Expected e = expectedOf(path, test.layout);

  if (test.shown) {
    ASSERT_TRUE(offered);
    if (test.path != Path::gray) {
      EXPECT_EQ(rgbMismatches(e), 0);
    }
    if (test.path != Path::colour) {
      EXPECT_EQ(bandMismatches(e, test.path == Path::gray ? 1 : 3), 0);
    }
    EXPECT_TRUE((test.path == Path::gray ? static_cast<TForm*>(ImageForm) : RGBForm)->Visible());
    EXPECT_TRUE(h.menuItem(test.path == Path::gray ? "GeoTiff1" : "GeoTiff2")->Enabled());
    return;
  }
  if (offered) {
    EXPECT_GT(h.messages.size(), before) << "refused without a message";
  }
  for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(ImageForm2),
                        static_cast<TForm*>(ImageForm3), static_cast<TForm*>(RGBForm)})
    EXPECT_FALSE(window->Visible()) << window->Name();
  for (const char* item : kSaveItems) EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
}

namespace {

std::vector<LayoutCase> layoutCases() {
  std::vector<LayoutCase> cases;
  for (const char* type : {"Byte", "UInt16", "Float32"})
    for (int bands : {1, 3})
      for (bool tiled : {false, true})
        for (bool planar : {false, true})
          for (bool bigEndian : {false, true}) {
            if (bands == 1 && planar) continue;
            const Layout l{type, bands, tiled, planar, bigEndian};
            const std::string t = type;
            const bool integer = t != "Float32";
            // Colour files are read tiled only in big-endian order, and
            // 16-bit ones only planar.
            const bool colour = bands == 3 && integer && (bigEndian || !tiled) &&
                                (t == "Byte" || planar);
            cases.push_back({l, Path::gray, bands == 1 && integer});
            cases.push_back({l, Path::colour, colour});
            cases.push_back({l, Path::colourBands, colour});
          }
  return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Translated, GdalLayouts, testing::ValuesIn(layoutCases()));
