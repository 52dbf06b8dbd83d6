#include "batch/BatchWriters.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "display/RGBForm.h"
#include "batch/BatchForm.h"
#include "batch/BatchModes.h"
#include "raster/tiff/SampleConversion.h"
#include "vcl/Vcl.h"
#include "writers/JpegFileWriter.h"
#include "writers/OutputFile.h"
#include "writers/PngFileWriter.h"
#include "writers/ReplaceQuestion.h"
#include "writers/RgbScratchPlanes.h"
#include "writers/SaveFileNames.h"
#include "writers/SaveFeedback.h"
#include "writers/ShownImages.h"
#include "writers/SplitFileNames.h"

std::string batchOutputName(const std::string& basePath, const std::string& text) {
  return insertBeforeLastFour(basePath, text);
}

namespace {

// The names the writers of a run would give its outputs.
std::vector<std::string> outputNames(const TForm11& form, OutputNameRule rule, int groups) {
  const std::string& base = form.outputBasePath;
  const std::string& suffix = form.outputSuffix;
  const bool tiff = suffix == ".tif" || suffix == ".TIF";
  const bool written = tiff || suffix == ".jpg" || suffix == ".png";
  std::vector<std::string> names;
  switch (rule) {
    case OutputNameRule::runNumbers:
      // "-" and the run number in a GeoTIFF's name, the number alone in a picture's.
      for (int run = 1; written && run <= groups; ++run)
        names.push_back(batchOutputName(base, (tiff ? "-" : "") + std::to_string(run)));
      break;
    case OutputNameRule::gapBands:
      for (int band = 3; written && band >= 1; --band)
        names.push_back(batchOutputName(base, "-" + std::to_string(band)));
      break;
    case OutputNameRule::subsetBands:
      for (int run = 1; run <= groups; ++run)
        for (int source = 1; source <= 6; ++source)
          names.push_back(subsetRunFileName(base, source, run));
      break;
  }
  return names;
}

}  // namespace

std::vector<std::string> batchOutputsThatAreInputs(const TForm11& form, OutputNameRule rule,
                                                   int groups) {
  std::vector<std::string> names = outputNames(form, rule, groups);
  // The bands the session holds besides the list are inputs too: the
  // writers would refuse them midway, after the groups before had run.
  std::erase_if(names, [&](const std::string& name) {
    return !form.isInputFile(name) && !isSessionInputFile(name);
  });
  return names;
}

bool batchOutputsConfirmed(const TForm11& form, OutputNameRule rule, int groups,
                           std::vector<std::string>& alreadyThere) {
  const std::vector<std::string> names = outputNames(form, rule, groups);
  alreadyThere = namesTaken(names);
  return replacingConfirmed(names);
}

namespace {

// Rows of a picture, handed over one at a time.
using RowSource = std::function<const uint8_t*(int row)>;

enum class Format { jpeg, png };

// outputPath for this run; false (group logged) when it would overwrite an input.
bool nameOutput(TForm11& form, const std::string& text) {
  form.outputPath = batchOutputName(form.outputBasePath, text);
  if (!form.isInputFile(form.outputPath)) return true;
  ShowMessage(outputIsInputMessage(form.outputPath));
  return form.logGroupFailed("(output would overwrite an input file)");
}

// One picture of rows x columns into outputPath: JPEG by libjpeg (quality 100)
// or PNG by libpng. rowAt gives RGB rows for JPEG and BGR rows for PNG (gray
// when components is 1). Nothing is left of a file that failed.
bool writePicture(TForm11& form, Format format, int rows, int columns, int components,
                  const RowSource& rowAt) {
  const std::string& path = form.outputPath;
  if (format == Format::jpeg) {
    OutputFile file;
    if (!file.open(path)) {
      if (file.refusedAsInput()) return form.logGroupFailed("(output would overwrite an input file)");
      ShowMessage("could not open file " + path);
      return form.logGroupFailed("(could not open " + path + ")");
    }
    const RowSource pumped = [&](int row) {
      form.pumpMessages();
      return rowAt(row);
    };
    if (!compressJpegRows(file, pumped, columns, rows, components, 100))
      return form.logGroupFailed("(JPEG file not written)");
    return true;
  }
  switch (writePngFile(path, columns, rows, components == 3 ? 2 : 0, rowAt, true)) {
    case PngWriteResult::written:
      return true;
    case PngWriteResult::openFailed:
      ShowMessage("could not open file " + path);
      return form.logGroupFailed("(could not open " + path + ")");
    case PngWriteResult::failed:
      break;
  }
  return form.logGroupFailed("(PNG file not written)");
}

// The r, g, b scratch planes at the run's output size, opened once for the file.
bool writeScratchPlanes(TForm11& form, Format format) {
  const bool panSize = form.panSizeOutput != 0;
  form.panSizeOutput = 0;
  const int rows = panSize ? form.slotRows[4] : form.slotRows[1];
  const int columns = panSize ? form.slotColumns[4] : form.slotColumns[1];
  if (!nameOutput(form, std::to_string(form.runNumber))) return false;
  RgbScratchPlanes planes;
  if (!planes.open(rows, columns)) {
    ShowMessage("could not open the scratch planes of run " + std::to_string(form.runNumber));
    return form.logGroupFailed("(no result planes to write)");
  }
  if (format == Format::jpeg) {
    saveLog("Recovering data from scratch files");
    saveLog(" ");
  }
  const size_t width = size_t(columns);
  std::vector<uint8_t> red(width), green(width), blue(width), row(width * 3);
  const bool written = writePicture(form, format, rows, columns, 3, [&](int r) -> const uint8_t* {
    if (!planes.readRow(r, red.data(), green.data(), blue.data())) return nullptr;
    // libpng takes blue, green, red and turns them round.
    const uint8_t* first = format == Format::png ? blue.data() : red.data();
    const uint8_t* third = format == Format::png ? red.data() : blue.data();
    tiff_samples::joinThreeSamples(first, green.data(), third, int64_t(width), row.data());
    return row.data();
  });
  planes.close();
  if (!written) return false;
  form.logGroupWritten(form.outputPath);
  form.Memo1->Lines->Add("  ");
  RgbScratchPlanes::remove();
  return true;
}

// The RGB window's picture, then the window closed and its picture emptied.
bool writeWindowPicture(TForm11& form, Format format) {
  TBitmap* bitmap = rgbWindowBitmap();
  bool written = false;
  if (nameOutput(form, std::to_string(form.runNumber))) {
    if (!bitmap || bitmap->Empty()) {
      written = form.logGroupFailed("(no composite to write)");
    } else {
      // Row by row from the window's own picture: no second copy of the image.
      const TBitmap& picture = *bitmap;
      const bool bgr24 = picture.PixelFormat() == pf24bit;
      const size_t width = size_t(picture.Width());
      std::vector<uint8_t> row(width * 3);
      written = writePicture(form, format, picture.Height(), picture.Width(), 3,
                             [&](int r) -> const uint8_t* {
                               const uint8_t* bgr = picture.ScanLine(r);
                               if (bgr24 && format == Format::png) return bgr;
                               for (size_t x = 0; x < width; ++x) {
                                 // 0x00BBGGRR, through the palette when not 24-bit.
                                 const TColor colour = bgr24 ? TColor(bgr[3 * x] << 16 | bgr[3 * x + 1] << 8 | bgr[3 * x + 2])
                                                             : picture.pixel(int(x), r);
                                 const uint8_t red = uint8_t(colour), green = uint8_t(colour >> 8);
                                 const uint8_t blue = uint8_t(colour >> 16);
                                 row[3 * x] = format == Format::png ? blue : red;
                                 row[3 * x + 1] = green;
                                 row[3 * x + 2] = format == Format::png ? red : blue;
                               }
                               return row.data();
                             });
      if (written) form.logGroupWritten(form.outputPath);
    }
  }
  closeAndEmptyWindow(RGBForm);
  if (written && format == Format::jpeg) form.Memo1->Lines->Add("Done writing JPEG file");
  return written;
}

bool writeGrayBand(TForm11& form, Format format, unsigned char** band, int rows, int columns) {
  if (!nameOutput(form, "-" + std::to_string(form.gapOutputBandNumber))) return false;
  if (!band || rows <= 0 || columns <= 0) return form.logGroupFailed("(no band to write)");
  if (!writePicture(form, format, rows, columns, 1,
                    [&](int r) -> const uint8_t* { return band[r]; }))
    return false;
  form.logGroupWritten(form.outputPath);
  return true;
}

}  // namespace

bool saveRgbJpegFromWindow(TForm11& form) { return writeWindowPicture(form, Format::jpeg); }
bool saveRgbPngFromWindow(TForm11& form) { return writeWindowPicture(form, Format::png); }
bool saveRgbJpegFromScratch(TForm11& form) { return writeScratchPlanes(form, Format::jpeg); }
bool saveRgbPngFromScratch(TForm11& form) { return writeScratchPlanes(form, Format::png); }

bool saveGrayJpegRun(TForm11& form, unsigned char** band, int rows, int columns) {
  return writeGrayBand(form, Format::jpeg, band, rows, columns);
}
bool saveGrayPngRun(TForm11& form, unsigned char** band, int rows, int columns) {
  return writeGrayBand(form, Format::png, band, rows, columns);
}
