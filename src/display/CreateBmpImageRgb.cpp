// The colour side of the drawer: three planes into a 24-bit picture, the
// natural-colour composites by band type, gray pictures with a red mask, the
// writers that stream raw scratch files, and the bitmap preparers of the PNG
// readers. Every writer is the one row loop below told how to make a pixel.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/GrayBandWriter.h"
#include "display/ImageForm.h"
#include "display/ImageWindow.h"
#include "display/RGBForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/MemoryHints.h"
#include "platform/ParallelParts.h"
#include "raster/tiff/SampleConversion.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"

using graywriter::LogLines;
using graywriter::Target;

namespace {

void log(const std::string& line) { MainWindow->Memo1->Lines->Add(line); }

Target colourTarget(TImage* image, TForm* window, LogLines lines) {
  Target target;
  target.bitmap = image->Picture()->Bitmap();
  target.window = window;
  target.format = pf24bit;
  target.log = lines;
  return target;
}

Target rgbForm(LogLines lines) { return colourTarget(RGBForm->Image1, RGBForm, lines); }

// pixel(row, column, bgr) fills the three bytes of every pixel, row by row.
template <class Pixel>
bool writeColourRows(const Target& target, int rows, int cols, Pixel pixel) {
  if (!graywriter::preparePicture(target, rows, cols)) return false;
  graywriter::announceRows(target, rows);
  for (int r = 0; r < rows; ++r) {
    uint8_t* line = target.bitmap->ScanLine(r);
    for (int c = 0; c < cols; ++c) pixel(r, c, line + 3 * c);
    graywriter::finishRow(target);
  }
  graywriter::finishPicture(target);
  return true;
}

bool writePlanes(const Target& target, unsigned char** first, unsigned char** second,
                 unsigned char** third, int rows, int cols) {
  return writeColourRows(target, rows, cols, [=](int r, int c, uint8_t* bgr) {
    bgr[0] = first[r][c];
    bgr[1] = second[r][c];
    bgr[2] = third[r][c];
  });
}

float clamp255(float v) { return std::clamp(v, 0.0f, 255.0f); }

// Truncation toward zero of a value already within 0..255.
uint8_t toByte(float v) { return uint8_t(int(v)); }

int position(TTrackBar* TimageProcessingInputBox::*bar) {
  return (imageProcessingInputBox->*bar)->Position();
}

// Band type 4 (GeoCover 742: green, near infrared, mid infrared). The ocean
// test zeroes green and red over water.
struct GeoCoverTransform {
  int redCutoff = position(&TimageProcessingInputBox::redCutoffTrackBar);
  int blueCutoff = position(&TimageProcessingInputBox::blueCutoffTrackBar);
  int redAdjust = position(&TimageProcessingInputBox::greenAdjustTrackBar);
  bool oceanTest;

  void operator()(int p, int q, int r, uint8_t* bgr) const {
    const auto* box = imageProcessingInputBox;
    float B = float(0.902 * p - 12 - 0.0753 * q - 0.0028 * r +
                    box->SPOTBlueAdjustTrackBar->Position());
    B = clamp255(B);
    float R = float(0.923 * p - 1 - 0.1932 * q + 0.331 * r + box->SPOTRedAdjustTrackBar->Position());
    R = clamp255(R);
    float G = clamp255(float(p + box->SPOTGreenAdjustTrackBar->Position()));
    if (R > redCutoff && B < blueCutoff) R = std::min(R + redAdjust, 255.0f);
    if (oceanTest && r < box->blueValueTrackBar->Position()) G = R = 0;
    bgr[0] = toByte(B);
    bgr[1] = toByte(G);
    bgr[2] = toByte(R);
  }
};

// ---- Raw band files ------------------------------------------------------------------------

// Three files opened third first, each logged. All must open, or nothing is drawn.
struct BandFiles {
  std::FILE* files[3] = {};
  bool opened = false;

  BandFiles(const std::string (&paths)[3], const char* const (&names)[3]) {
    opened = true;
    for (int i = 2; i >= 0; --i) {
      files[i] = std::fopen(paths[i].c_str(), "rb");
      if (!files[i]) {
        log(std::string("Could not open ") + names[i] + ".");
        opened = false;
      }
      log("Opening file:  " + paths[i]);
    }
    if (!opened) ShowMessage("The image could not be drawn: a band file could not be opened.");
  }
  ~BandFiles() {
    for (std::FILE* file : files)
      if (file) std::fclose(file);
  }
  BandFiles(const BandFiles&) = delete;
  BandFiles& operator=(const BandFiles&) = delete;
};

// A record of n bytes; what a short file does not hold reads as 0.
void readRecord(std::FILE* file, uint8_t* buffer, size_t n) {
  const size_t got = std::fread(buffer, 1, n, file);
  std::fill(buffer + got, buffer + n, uint8_t(0));
}

// The window shows the composite only while the pan-sharpen form asks for it.
void showRgbFormIfAsked() {
  RGBForm->Hide();
  if (PanSharpenForm->panImageCheckBox->Checked()) RGBForm->Show();
}

// A lambda, so that the row loops inline it.
constexpr auto copyPixel = [](int first, int second, int third, uint8_t* bgr) {
  bgr[0] = uint8_t(first);
  bgr[1] = uint8_t(second);
  bgr[2] = uint8_t(third);
};

// Rows of raw planes through the row loop: `recordRows` image rows a
// record (a progress step each), `sampleBytes` bytes per sample (the first
// byte is shown). Records are read some megabytes at a time, the next ones
// on a pool thread while these rows are drawn on every core: a pixel
// depends on its own samples alone.
template <class Pixel>
bool writeFromFiles(const Target& target, const BandFiles& files, int rows, int cols, int recordRows,
                    int sampleBytes, int progressMax, Pixel pixel) {
  if (!graywriter::preparePicture(target, rows, cols)) return false;
  graywriter::announceRows(target, progressMax);
  const size_t rowBytes = size_t(cols) * size_t(sampleBytes);
  const int recordsPerRead = int(std::max<size_t>(1, (size_t(2) << 20) / std::max<size_t>(rowBytes * size_t(recordRows), 1)));
  const int readRows = recordsPerRead * recordRows;
  // This read's planes and the next's, never zeroed: a read fills every
  // byte a pass draws, and fresh pages zeroed on this thread cost more.
  const size_t bufferBytes = rowBytes * size_t(readRows);
  MappedBytes buffers[2][3];
  for (auto& read : buffers)
    for (auto& buffer : read) buffer = MappedBytes(bufferBytes);
  // The three files side by side: each read is a copy on one core.
  const auto readPass = [&](int r, int slot) {
    const size_t bytes = rowBytes * size_t(std::min(readRows, rows - r));
    platform::forEachPartInParallel(0, 3, 1, [&](int64_t first, int64_t end) {
      for (int64_t i = first; i < end; ++i) readRecord(files.files[i], buffers[slot][i].data(), bytes);
    });
  };
  // Three one-byte samples a pixel are copied in order, sixteen pixels at a time.
  constexpr bool copies = std::is_same_v<Pixel, std::remove_const_t<decltype(copyPixel)>>;
  const bool joins = copies && sampleBytes == 1;
  std::vector<uint8_t*> lines(static_cast<size_t>(readRows));
  const int64_t rowsPerPart = platform::rowsPerPart(cols, int64_t(1) << 16);
  if (rows > 0) readPass(0, 0);
  for (int r = 0, slot = 0; r < rows; r += readRows, slot ^= 1) {
    const int passRows = std::min(readRows, rows - r);
    std::optional<platform::AlongsideTask> reading;
    if (r + readRows < rows) reading.emplace([&, next = r + readRows, slot] { readPass(next, slot ^ 1); });
    // The rows taken here: a picture's first write is not for several threads.
    for (int k = 0; k < passRows; ++k) lines[size_t(k)] = target.bitmap->ScanLine(r + k);
    const MappedBytes(&planes)[3] = buffers[slot];
    platform::forEachRowInParallel(passRows, rowsPerPart, [&](int k) {
      // Locals the row's stores cannot change, so the loop keeps them in registers.
      uint8_t* __restrict line = lines[size_t(k)];
      const size_t base = size_t(k) * rowBytes, step = size_t(sampleBytes);
      const uint8_t* __restrict first = planes[0].data() + base;
      const uint8_t* __restrict second = planes[1].data() + base;
      const uint8_t* __restrict third = planes[2].data() + base;
      const int columns = cols;
      if (joins) return tiff_samples::joinThreeSamples(first, second, third, columns, line);
      for (int c = 0; c < columns; ++c) pixel(first[c * step], second[c * step], third[c * step], line + 3 * c);
    });
    for (int done = 0; done < passRows; done += recordRows) graywriter::finishRow(target);
    reading.reset();
  }
  graywriter::finishPicture(target);
  return true;
}

// The three files of paths (blue, green, red) opened, `lines` logged, and
// the pixels drawn by `draw`; the RGB window then shows only when asked.
bool drawFromFiles(const std::string (&paths)[3], std::initializer_list<const char*> lines,
                   const std::function<bool(const BandFiles&)>& draw) {
  const BandFiles files(paths, {"band1File", "band2File", "band3File"});
  if (!files.opened) return false;
  for (const char* line : lines) log(line);
  const bool drawn = draw(files);
  showRgbFormIfAsked();
  return drawn;
}

bool preparePngPicture(TBitmap* bitmap, TForm* window, int width, int height) {
  bitmap->setSize(0, 0);
  bitmap->setPixelFormat(pf24bit);
  bitmap->setSize(width, height);
  if (bitmap->allocationFailed()) {
    ShowMessage("Processing error.  Memory resources may have been exceeded.");
    return false;
  }
  sizeImageWindow(window, height, width);
  log("Writing image data to the bitmap display object");
  log("  ");
  return true;
}

}  // namespace

// ---- Plain writers --------------------------------------------------------------------------

bool CREATE_BMP_IMAGE::writeRgb24ToRGBForm(unsigned char** first, unsigned char** second,
                                           unsigned char** third, int rows, int cols) {
  return writePlanes(rgbForm(LogLines::none), first, second, third, rows, cols);
}

bool CREATE_BMP_IMAGE::writeRgb24ToRGBFormLogged(unsigned char** first, unsigned char** second,
                                                 unsigned char** third, int rows, int cols) {
  return writePlanes(rgbForm(LogLines::standard), first, second, third, rows, cols);
}

bool CREATE_BMP_IMAGE::writeRgb24ToForm44Image1(unsigned char** first, unsigned char** second,
                                                unsigned char** third, int rows, int cols) {
  return writePlanes(colourTarget(Form44->Image1, Form44, LogLines::none), first, second, third,
                     rows, cols);
}

bool CREATE_BMP_IMAGE::writeRgb24ToForm44Image2(unsigned char** first, unsigned char** second,
                                                unsigned char** third, int rows, int cols) {
  return writePlanes(colourTarget(Form44->Image2, Form44, LogLines::none), first, second, third,
                     rows, cols);
}

// ---- Composites by band type ------------------------------------------------------------------

// SPOT. Products of the single-precision constants are taken exactly and
// each result is stored in single precision.
bool CREATE_BMP_IMAGE::writeBandType2Composite(unsigned char** first, unsigned char** second,
                                               unsigned char** third, int rows, int cols) {
  constexpr long double k65 = 0.65f, k35 = 0.35f;
  return writeColourRows(rgbForm(LogLines::standard), rows, cols, [=](int row, int c, uint8_t* bgr) {
    const auto* box = imageProcessingInputBox;
    const long double p = first[row][c], q = second[row][c], r = third[row][c];
    float B = float(k65 * p - k35 * r + 10 + box->SPOTBlueAdjustTrackBar->Position());
    B = clamp255(B);
    float R = float((q - 25) + box->SPOTRedAdjustTrackBar->Position());
    R = clamp255(R);
    float G = float(k65 * p + k35 * r + box->SPOTGreenAdjustTrackBar->Position());
    G = clamp255(G);
    if (G > box->SPOTBlueCutoffTrackBar->Position() && R < 200) {
      R = R - float(box->SPOTBlueCutoffAdjustTrackBar->Position());
      if (G > 200) G = G - 10;
      B = B + 10;
    }
    B = std::min(B, 255.0f);
    R = clamp255(R);
    G = std::max(G, 0.0f);
    if (B < 150 && G > 200 && R > 200) B = B + 120;
    B = clamp255(B);
    bgr[0] = first[row][c] = toByte(B);
    bgr[1] = second[row][c] = toByte(G);
    bgr[2] = third[row][c] = toByte(R);
  });
}

// ASTER and NAPP.
bool CREATE_BMP_IMAGE::writeBandType3Composite(unsigned char** first, unsigned char** second,
                                               unsigned char** third, int rows, int cols) {
  constexpr long double k75 = 0.75f, k25 = 0.25f;
  const int redCutoff = position(&TimageProcessingInputBox::redCutoffTrackBar);
  const int blueCutoff = position(&TimageProcessingInputBox::blueCutoffTrackBar);
  const int blueValue = position(&TimageProcessingInputBox::blueValueTrackBar);
  const int greenAdjust = position(&TimageProcessingInputBox::greenAdjustTrackBar);
  return writeColourRows(rgbForm(LogLines::standard), rows, cols, [=](int row, int c, uint8_t* bgr) {
    int p = first[row][c];
    const int q = second[row][c], r = third[row][c];
    float G = std::min(float(k75 * p + k25 * r), 255.0f);
    if (q < redCutoff && p > blueCutoff) {
      p = blueValue;
      G = std::max(G - float(greenAdjust), 0.0f);
    }
    if (p == 0 && q == 0 && r == 0) p = 10;
    bgr[0] = first[row][c] = uint8_t(p);
    bgr[1] = second[row][c] = toByte(G);
    bgr[2] = third[row][c] = uint8_t(q);
  });
}

bool CREATE_BMP_IMAGE::writeBandType4Composite(unsigned char** first, unsigned char** second,
                                               unsigned char** third, int rows, int cols) {
  const GeoCoverTransform transform{.oceanTest = true};
  return writeColourRows(rgbForm(LogLines::standard), rows, cols, [&](int row, int c, uint8_t* bgr) {
    transform(first[row][c], second[row][c], third[row][c], bgr);
  });
}

bool CREATE_BMP_IMAGE::writeBandType4CompositeFromFiles(const std::string& firstPath,
                                                        const std::string& secondPath,
                                                        const std::string& thirdPath, int rows,
                                                        int cols) {
  return drawFromFiles(
      {firstPath, secondPath, thirdPath},
      {"  ", "Transforming and writing image data to the bitmap display object", "  "},
      [&](const BandFiles& files) {
        const GeoCoverTransform transform{
            .oceanTest = imageProcessingInputBox->redCheckBox->Checked()};
        return writeFromFiles(rgbForm(LogLines::none), files, rows, cols, 1, 1, rows,
                              [&](int p, int q, int r, uint8_t* bgr) { transform(p, q, r, bgr); });
      });
}

// ---- Masks and gray pictures -------------------------------------------------------------------

namespace {

bool writeGrayWithRedMask(const Target& target, unsigned char** gray, unsigned char** mask,
                          int rows, int cols) {
  return writeColourRows(target, rows, cols, [=](int r, int c, uint8_t* bgr) {
    if (mask[r][c] == 1) {
      bgr[0] = bgr[1] = 0;
      bgr[2] = 255;
    } else {
      bgr[0] = bgr[1] = bgr[2] = gray[r][c];
    }
  });
}

}  // namespace

bool CREATE_BMP_IMAGE::writeGrayWithRedMaskToRGBForm(unsigned char** gray, unsigned char** mask,
                                                     int rows, int cols) {
  return writeGrayWithRedMask(rgbForm(LogLines::standard), gray, mask, rows, cols);
}

bool CREATE_BMP_IMAGE::writeGrayWithRedMaskToForm44(unsigned char** gray, unsigned char** mask,
                                                    int rows, int cols) {
  const bool drawn = writeGrayWithRedMask(colourTarget(Form44->Image1, Form44, LogLines::standard),
                                          gray, mask, rows, cols);
  Form44->Image1->Refresh();
  return drawn;
}

namespace {

// No writer here replaces a picture's bitmap object, so the writers of
// Image2 and Image3 differ only in their target.
bool writeGray8ToForm44(TImage* image, unsigned char** band, int rows, int cols) {
  Target target = colourTarget(image, Form44, LogLines::standard);
  target.format = pf8bit;
  const bool drawn = graywriter::writeGrayBand(target, rows, cols,
                                               [band](int r, int c) { return band[r][c]; });
  image->Refresh();
  return drawn;
}

}  // namespace

bool CREATE_BMP_IMAGE::writeGray8ToForm44Image2(unsigned char** band, int rows, int cols) {
  return writeGray8ToForm44(Form44->Image2, band, rows, cols);
}

bool CREATE_BMP_IMAGE::writeGray8ToForm44Image3(unsigned char** band, int rows, int cols) {
  return writeGray8ToForm44(Form44->Image3, band, rows, cols);
}

// ---- From raw scratch files -----------------------------------------------------------------------

bool CREATE_BMP_IMAGE::writeRgb24FromFilesToRGBForm(const std::string& bluePath,
                                                    const std::string& greenPath,
                                                    const std::string& redPath, int rows,
                                                    int cols) {
  return drawFromFiles({bluePath, greenPath, redPath}, {"  "}, [&](const BandFiles& files) {
    // Two rows per read; an odd last row is read and drawn alone.
    return writeFromFiles(rgbForm(LogLines::standard), files, rows, cols, 2, 1, (rows + 1) / 2,
                          copyPixel);
  });
}

bool CREATE_BMP_IMAGE::writeRgb24FromFilesToRGBFormByRow(const std::string& bluePath,
                                                         const std::string& greenPath,
                                                         const std::string& redPath, int rows,
                                                         int cols) {
  return drawFromFiles({bluePath, greenPath, redPath}, {"  "}, [&](const BandFiles& files) {
    return writeFromFiles(rgbForm(LogLines::standard), files, rows, cols, 1, 2, rows, copyPixel);
  });
}

bool CREATE_BMP_IMAGE::writeGray24FromFileToImageForm(const std::string& path, int rows,
                                                      int cols) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) log("Could not open scratchFile.");
  log("Opening file:  " + path);
  if (!file) {
    ShowMessage("The image could not be drawn: " + path + " could not be opened.");
    return false;
  }
  std::vector<uint8_t> buffer(size_t(std::max(cols, 0)));
  const bool drawn = writeColourRows(
      colourTarget(ImageForm->Image1, ImageForm, LogLines::standard), rows, cols,
      [&](int, int c, uint8_t* bgr) {
        if (c == 0) readRecord(file, buffer.data(), buffer.size());
        bgr[0] = bgr[1] = bgr[2] = buffer[size_t(c)];
      });
  std::fclose(file);
  return drawn;
}

// ---- Preparers for the PNG readers --------------------------------------------------------------

bool CREATE_BMP_IMAGE::prepareRGBFormBitmap(TBitmap* bitmap, int width, int height) {
  return preparePngPicture(bitmap, RGBForm, width, height);
}

bool CREATE_BMP_IMAGE::prepareImageFormBitmap(TBitmap* bitmap, int width, int height) {
  return preparePngPicture(bitmap, ImageForm, width, height);
}
