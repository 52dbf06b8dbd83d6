// Fourier Analysis run as a person runs it: File | Open, the menu item,
// the dialogs answered; results read from the band window.
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <optional>
#include <random>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "fourier/CommandFixtures.h"
#include "fourier/DirectDft.h"
#include "fourier/FFTProcessor.h"
#include "fourier/PsfParametersForm.h"
#include "fourier/FourierLimits.h"
#include "session/Feedback.h"
#include "support/FilesAndCommands.h"
#include "support/Keyboard.h"
#include "support/TestFolders.h"
#include "vcl/Canvas.h"

namespace {

// Compared with the recorded message as a whole, so it must match the program's text letter for
// letter.
const char* const tooLarge = "Your file size is too large and will exceed system memory resources.";

// Takes rows before columns, while the writer's options name the width first; the sample function
// gets row, column and channel.
void writeGrayTiff(const std::string& path, int rows, int columns, const SampleFn& sample,
                   int bits = 8) {
  writeTiff(path, {.width = columns, .height = rows, .bits = bits}, sample);
}

}  // namespace

// The zero frequency of a constant band lands in the centre, at c x scale.
TEST(FourierCommand, ForwardTransformOfAConstantBand) {
  Harness h;
  const std::string path = h.tempPath("flat.tif");
  // Eleven rows by ten columns: the odd row is cut off and the even column count is kept, which is
  // what the two trim flags below report.
  writeGrayTiff(path, 11, 10, [](int, int, int) { return 10u; });
  ASSERT_TRUE(h.open({path}));
  answerScale(h, "1");
  ASSERT_TRUE(h.click("N2DImageTransform1"));

  TMainWindow* w = h.main();
  EXPECT_TRUE(w->fourierRowTrimmed);
  EXPECT_FALSE(w->fourierColumnTrimmed);
  EXPECT_EQ(w->bandSlot1Rows, 10);
  // By the time the click returns, the run has given back both its band and its processor; the
  // window shows a picture of its own.
  EXPECT_EQ(w->bandSlot1Bytes, nullptr);
  EXPECT_EQ(fftProcessor, nullptr);
  ASSERT_EQ(bandPicture()->Width(), 10);
  ASSERT_EQ(bandPicture()->Height(), 10);
  EXPECT_EQ(bandPicture()->PixelFormat(), pf8bit);
  // The zero frequency moves from (0, 0) to (5, 5) when the quadrants are swapped. Its value is
  // the mean, 10, times the factor 1.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(shownValue(x, y), x == 5 && y == 5 ? 10 : 0) << x << "," << y;
  EXPECT_TRUE(ImageForm->Visible());
  // While a result is shown it can be saved or closed, but no other file can be opened and no
  // other command started.
  for (const char* item : {"jpg1", "png2", "bmp3", "GeoTiff1", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  for (const char* item : {"Open1", "N2DImageTransform1", "MagnitudeFilter1"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
  EXPECT_EQ(w->fileCounter, 0);
  EXPECT_TRUE(h.logContains("Swappng quadrants"));
  EXPECT_TRUE(endsWithElapsedTime(h));
  EXPECT_TRUE(h.messageShown("This utility is looking for a single grayscale input file to peform FFT operations on."));

  // The shown result can be saved.
  const std::string saved = h.tempPath("spectrum.tif");
  // Set before the click, because the save dialog opens and is answered while the click is still
  // running.
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const auto written = readTiff(saved);
  ASSERT_EQ(written.size(), 10u);
  EXPECT_EQ(written[5][5], 10u);
  EXPECT_EQ(written[0][0], 0u);
}

// The factor typed as the scale dialog opens replaces its "1000": a constant
// band of 5 shows 5 x 10 at the zero frequency.
TEST(FourierCommand, ScaleTypedAsItsDialogOpensReplacesTheFactor) {
  Harness h;
  const std::string path = h.tempPath("flat.tif");
  writeGrayTiff(path, 4, 4, [](int, int, int) { return 5u; });
  ASSERT_TRUE(h.open({path}));
  // Types into the dialog instead of setting the text as answerScale does. If the digits were
  // added to the preset text instead of replacing it, the factor would not be 10.
  h.onModal("Form39", [](TForm* form) { return typeAndClick(form, "10", Form39->Button1); });
  ASSERT_TRUE(h.click("N2DImageTransform1"));
  EXPECT_EQ(Form39->scaleFactorComboBox->Text(), "10");
  EXPECT_EQ(shownValue(2, 2), 50);
}

// One red pixel at (x, y) of the swapped image removes frequency
// ((y + rows/2) mod rows, (x + columns/2) mod columns).
TEST(FourierCommand, MagnitudeFilterRemovesTheMarkedFrequency) {
  Harness h;
  // With these numbers the marked pixel stands for frequency ((2 + 4) mod 8, (3 + 6) mod 12) = (6,
  // 9).
  const int rows = 8, columns = 12, x = 3, y = 2;
  std::mt19937 random(4);
  Plane band = zeroPlane(rows, columns);
  for (auto& row : band)
    for (double& v : row) v = double(60 + random() % 120);
  const std::string path = h.tempPath("band.tif");
  writeGrayTiff(path, rows, columns, [&](int r, int c, int) { return unsigned(band[r][c]); });
  ASSERT_TRUE(h.open({path}));
  answerScale(h, "1000");
  // Runs while the command waits in the band window for the mask, the only time at which the
  // picture can be marked and the File and Graphics menus are enabled.
  h.onModal("ImageForm", [&](TForm*) {
    EXPECT_TRUE(ImageForm->maskMode);
    EXPECT_TRUE(ImageForm->File1->Enabled());
    EXPECT_TRUE(ImageForm->Graphics1->Enabled());
    TCanvas* canvas = bandPicture()->Canvas();
    EXPECT_EQ(canvas->Pen()->Color, TColor(0x0000FF));
    EXPECT_EQ(canvas->Pen()->Width, 4);
    // Sets a single pixel in the pen's color. A line drawn with the pen of width 4 would also mark
    // neighbours and remove their frequencies.
    canvas->setPixel(x, y, canvas->Pen()->Color);
    // The mask is finished through the window's own menu item, as a person would do it; the
    // handler itself returns no answer.
    EXPECT_TRUE(ImageForm->Exit1->Click());
    return mrNone;
  });
  ASSERT_TRUE(h.click("MagnitudeFilter1"));
  EXPECT_TRUE(h.messageShown("Using your cursor, mark out any frequencies that you wish to remove "
                           "from the image.  Click the 'File' | 'Process' menu selection when done."));
  EXPECT_FALSE(ImageForm->File1->Enabled());

  Spectrum X = directDft(realSpectrumInput(rows, columns, [&](int i, int j) { return band[i][j]; }));
  // Only the marked frequency goes. Its conjugate partner (2, 3) stays, so the inverse is complex
  // and inverseReal keeps the real part.
  X[(y + rows / 2) % rows][(x + columns / 2) % columns] = 0;
  const Plane expected = inverseReal(X);
  ASSERT_EQ(bandPicture()->Width(), columns);
  // As the conversion to bytes truncates, a difference of one is accepted.
  int mismatches = 0;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      mismatches += std::abs(shownValue(j, i) - int(realToByte(float(expected[i][j])))) > 1;
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(h.logContains("Populating zeroArray"));
  EXPECT_TRUE(endsWithElapsedTime(h));
}

// Every reading path, through the coefficient image of a constant band.
TEST(FourierCommand, EveryReadingPathGivesTheBand) {
  Harness h;
  const struct {
    const char* name;
    std::function<void(const std::string&)> write;
    int zeroFrequency;
  } cases[] = {
      {"gray8.tif", [](const std::string& p) { writeGrayTiff(p, 16, 16, [](int, int, int) { return 40u; }); }, 40},
      // 16384 x 255 / 32768 = 127.5.
      {"gray16.tif", [](const std::string& p) { writeGrayTiff(p, 16, 16, [](int, int, int) { return 16384u; }, 16); }, 127},
      {"picture.bmp", [](const std::string& p) { writeBmp24(p, 16, 16, [](int, int, int) { return 40u; }); }, 40},
      {"picture.jpg", [](const std::string& p) { writeJpeg(p, 16, 16, 1, [](int, int, int) { return 40u; }); }, 40},
      {"rgb.png", [](const std::string& p) {
         // Red is 40 and the other channels 200, so the expected 40 shows that the red channel is
         // the one read.
         writePng(p, {.width = 16, .height = 16, .colorType = PNG_COLOR_TYPE_RGB},
                  [](int, int, int k) { return k == 0 ? 40u : 200u; });
       }, 40},
      {"gray.png", [](const std::string& p) {
         // Seventeen columns are cut to sixteen, which also takes this file through the trimming
         // before the size checks below.
         writePng(p, {.width = 17, .height = 16}, [](int, int, int) { return 40u; });
       }, 40},
      {"gray16.png", [](const std::string& p) {
         // 40 x 257 = 10280 is the 16-bit form of the byte 40, since 65535 = 255 x 257.
         writePng(p, {.width = 16, .height = 16, .bits = 16}, [](int, int, int) { return 40u * 257u; });
       }, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = h.tempPath(c.name);
    c.write(path);
    ASSERT_TRUE(h.open({path}));
    answerScale(h, "1");
    ASSERT_TRUE(h.click("N2DImageTransform1"));
    ASSERT_EQ(bandPicture()->Width(), 16);
    ASSERT_EQ(bandPicture()->Height(), 16);
    // With factor 1 the centre shows the band's mean, cut to a whole number: 127.5 from the 16-bit
    // TIFF shows as 127.
    EXPECT_EQ(shownValue(8, 8), c.zeroFrequency);
    EXPECT_EQ(shownValue(7, 8), 0);
    EXPECT_EQ(shownValue(0, 0), 0);
    EXPECT_TRUE(h.menuItem("jpg1")->Enabled());
    EXPECT_TRUE(endsWithElapsedTime(h));
    // Needed before the next case, because File | Open stays disabled while a result is shown.
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(FourierCommand, PalettePngIsRefusedWithThePngEnding) {
  Harness h;
  const std::string path = h.tempPath("palette.png");
  writePng(path, {.width = 8, .height = 8, .colorType = PNG_COLOR_TYPE_PALETTE},
           [](int r, int, int) { return unsigned(r); });
  ASSERT_TRUE(h.open({path}));
  // Noted before the run, so that the check below shows the refusal leaves the flag as it found
  // it.
  const bool colorImageShown = h.main()->colorImageShown;
  ASSERT_TRUE(h.click("N2DImageTransform1"));
  EXPECT_TRUE(h.messageShown("Incompatible PNG file type."));
  EXPECT_TRUE(h.logContains("Done reading .png file."));
  // Given back: nothing to save, and the file can be displayed.
  EXPECT_FALSE(h.menuItem("jpg1")->Enabled());
  EXPECT_TRUE(h.menuItem("DisplayOneFile")->Enabled());
  EXPECT_EQ(h.main()->colorImageShown, colorImageShown);
  EXPECT_TRUE(endsWithElapsedTime(h));
  // The refusal comes while the file is read, before the transform would ask for its scale factor.
  EXPECT_FALSE(std::count(h.modalForms.begin(), h.modalForms.end(), "Form39"));
}

// Modes 1 and 2 and the PSF filters refuse a band of their limit and take
// one two pixels under it.
TEST(FourierCommand, SizeLimits) {
  Harness h;
  const struct {
    const char* name;
    const char* item;
    // A pointer to member lets one loop set a different limit for each command.
    int64_t FourierLimits::*limit;
  } cases[] = {{"band.tif", "N2DImageTransform1", &FourierLimits::tiffTransformPixels},
               {"band.bmp", "N2DImageTransform1", &FourierLimits::pictureTransformPixels},
               {"band.bmp", "AdjustableGaussianLowPassFilter1", &FourierLimits::psfFilterPixels}};
  for (const auto& c : cases) {
    const std::string path = h.tempPath(c.name);
    if (std::string(c.name).ends_with(".tif"))
      writeGrayTiff(path, 10, 10, [](int, int, int) { return 5u; });
    else
      writeBmp24(path, 10, 10, [](int, int, int) { return 5u; });
    // The file has 10 x 10 = 100 pixels: a limit of exactly 100 refuses it, and 102 lets it
    // through.
    for (int64_t limit : {int64_t(100), int64_t(102)}) {
      SCOPED_TRACE(std::string(c.name) + " " + c.item + " " + std::to_string(limit));
      fourierLimits().*c.limit = limit;
      // Messages pile up over the whole test. Without this mark the refusal at limit 100 would
      // also be found in the round with 102.
      const size_t before = h.messages.size();
      ASSERT_TRUE(h.open({path}));
      answerScale(h, "1");
      h.onModal("Form40", [](TForm*) { return mrOk; });
      // Empties the picture left by the round before, so that a width of 10 can only come from
      // this run.
      bandPicture()->setSize(0, 0);
      ASSERT_TRUE(h.click(c.item));
      const bool refused = std::any_of(h.messages.begin() + long(before), h.messages.end(),
                                       [](const RecordedMessage& m) { return m.text == tooLarge; });
      EXPECT_EQ(refused, limit == 100);
      EXPECT_EQ(bandPicture()->Width(), refused ? 0 : 10);
      EXPECT_EQ(ImageForm->Visible(), !refused);
      EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
      EXPECT_TRUE(endsWithElapsedTime(h));
      ASSERT_TRUE(h.click("Close1"));
    }
    fourierLimits() = FourierLimits{};
  }
}

TEST(FourierCommand, TestItemRunsOnTiffOnly) {
  Harness h;
  EXPECT_FALSE(h.menuItem("Test1")->Visible());
  const std::string tiff = h.tempPath("band.tif"), bmp = h.tempPath("band.bmp");
  writeGrayTiff(tiff, 16, 16, [](int r, int, int) { return unsigned(r); });
  writeBmp24(bmp, 16, 16, [](int r, int, int) { return unsigned(r); });
  ASSERT_TRUE(h.open({tiff}));
  EXPECT_FALSE(h.menuItem("Test1")->Enabled());
  // The menu item is hidden and disabled, so the handler is called directly.
  h.main()->Test1Click(nullptr);
  EXPECT_TRUE(h.logContains("RealFFT Decoded"));
  EXPECT_TRUE(h.logContains("ImaginaryFFT Decoded"));
  EXPECT_FALSE(h.messageShown("Illegal case number"));
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open({bmp}));
  // The same handler on a BMP file ends with the message for an unknown case, and the band read
  // for it is still released.
  h.main()->Test1Click(nullptr);
  EXPECT_TRUE(h.messageShown("Illegal case number"));
  EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
  EXPECT_TRUE(endsWithElapsedTime(h));
}

// Files that cannot be used: a message, nothing shown, the session goes on.
TEST(FourierCommand, FilesThatCannotBeUsed) {
  Harness h;
  const char* const unknownType =
      "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
      "selected the correct file type";
  const auto grayTiff = [](const std::string& p) {
    writeGrayTiff(p, 12, 12, [](int, int, int) { return 9u; });
  };
  // Wraps a writer so that the finished file keeps only its first bytes. The minimum matters:
  // resize would otherwise pad a short file with zeros. The writer is captured by copy, since the
  // result is called long after the argument is gone.
  const auto cut = [](const std::function<void(const std::string&)>& write, size_t keep) {
    return [write, keep](const std::string& p) {
      write(p);
      auto bytes = readBytes(p);
      bytes.resize(std::min(bytes.size(), keep));
      writeBytes(p, bytes);
    };
  };
  // The first two files have valid contents and fail on their names alone, as endings are matched
  // exactly, case included. The 1 x 1 TIFF and the one-column PNG have an odd side of 1, which
  // trimming to an even size would reduce to nothing.
  const struct {
    const char* name;
    std::function<void(const std::string&)> write;
    const char* message;  // null: any
  } cases[] = {
      {"band.tiff", grayTiff, unknownType},
      {"band.JPG", [](const std::string& p) { writeJpeg(p, 8, 8, 1, [](int, int, int) { return 9u; }); }, unknownType},
      {"rgb.tif", [](const std::string& p) {
         writeTiff(p, {.width = 8, .height = 8, .samples = 3}, [](int, int, int) { return 9u; });
       }, "This does not appear to be an acceptable grayscale image"},
      {"pixel.tif", [](const std::string& p) { writeGrayTiff(p, 1, 1, [](int, int, int) { return 9u; }); }, nullptr},
      {"column.png", [](const std::string& p) { writePng(p, {.width = 1, .height = 9}, [](int, int, int) { return 9u; }); }, nullptr},
      {"cut.png", cut([](const std::string& p) {
         writePng(p, {.width = 64, .height = 64}, [](int r, int c, int) { return unsigned(r * c); });
       }, 60), nullptr},
      {"cut.tif", cut(grayTiff, 200), nullptr},
      {"cut.bmp", cut([](const std::string& p) { writeBmp24(p, 12, 12, [](int, int, int) { return 9u; }); }, 100), nullptr},
      {"cut.jpg", cut([](const std::string& p) { writeJpeg(p, 16, 16, 1, [](int r, int, int) { return unsigned(r * 9); }); }, 120), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = h.tempPath(c.name);
    c.write(path);
    const size_t before = h.messages.size();
    // The message count was taken before this, but a file refused here never reaches the
    // transform, so the checks below do not apply to it.
    if (!h.open({path})) continue;  // refused at File | Open already
    answerScale(h, "1");
    // The click's result is not checked; what counts is the message and the state left behind.
    h.click("N2DImageTransform1");
    if (c.message) {
      EXPECT_TRUE(h.messageShown(c.message));
    }
    EXPECT_GT(h.messages.size(), before);
    EXPECT_EQ(fftProcessor, nullptr);
    EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
    EXPECT_TRUE(h.click("Close1"));
  }
}

namespace {

// The log as the main window keeps it, with a pump that fails once the
// transform has started: a failure inside the run.
class FailingPump : public Feedback {
 public:
  // The member is initialised before the body runs, so window_ refers to the feedback that was in
  // place until now. The other order would make the object forward to itself.
  FailingPump() : window_(feedback()) { setFeedback(this); }
  // Puts the former feedback back even when the test leaves its block early. The former object
  // must therefore outlive this one.
  ~FailingPump() override { setFeedback(&window_); }
  // A copy would put the window's feedback back in its own destructor, while the original is still
  // in use.
  FailingPump(const FailingPump&) = delete;
  FailingPump& operator=(const FailingPump&) = delete;

  // Everything except pump is passed on, so the log and the menu states checked afterwards are the
  // ones the window really keeps.
  void log(const std::string& line) override { window_.log(line); }
  void setProgressRange(int maximum) override { window_.setProgressRange(maximum); }
  void setProgressShown(bool shown) override { window_.setProgressShown(shown); }
  void setProgressPosition(int position) override { window_.setProgressPosition(position); }
  void stepProgress() override { window_.stepProgress(); }
  void pump() override { throw std::bad_alloc(); }
  void setMenuItemEnabled(const std::string& name, bool enabled) override {
    window_.setMenuItemEnabled(name, enabled);
  }
  void showCoordinateSystem(const std::string& text) override { window_.showCoordinateSystem(text); }

 private:
  Feedback& window_;
};

}  // namespace

// A scale factor or kernel size that is no number ends the run with the
// conversion error naming it, a failure inside the run with the failure
// box; either way the run releases what it holds and ends without the
// endings.
TEST(FourierCommand, FailureInsideTheRunReleasesEverything) {
  Harness h;
  const std::string path = h.tempPath("band.tif");
  writeGrayTiff(path, 8, 8, [](int, int, int) { return 3u; });
  // Answered only by the command that asks for a kernel size; the two transform cases never open
  // this dialog.
  h.onModal("Form40", [](TForm*) {
    Form40->kernelSizeComboBox->setText("seven");
    return mrOk;
  });
  const struct {
    const char* item;
    const char* scale;
    bool failingPump;
    const char* message;
  } cases[] = {
      {"N2DImageTransform1", "ten", false, "'ten' is not a valid integer value"},
      {"VariableKernelSize1", "10", false, "'seven' is not a valid integer value"},
      {"N2DImageTransform1", "10", true, "Utility failed.  File size may be too large."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    answerScale(h, c.scale);
    ASSERT_TRUE(h.open({path}));
    const size_t before = h.messages.size();
    {
      // The pump fails only during the click: it is installed after the file is opened and removed
      // at the end of this block, so that opening, the checks and Close1 run with the normal one.
      std::optional<FailingPump> failing;
      if (c.failingPump) failing.emplace();
      ASSERT_TRUE(h.click(c.item));
    }
    ASSERT_GT(h.messages.size(), before);
    // The last message has to be the failure itself, so nothing may be reported after it.
    EXPECT_EQ(h.messages.back().text, c.message);
    EXPECT_EQ(Application->cursor(), crDefault);
    EXPECT_EQ(fftProcessor, nullptr);
    EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
    // A failed run shows no picture and logs no elapsed time, unlike a refused file, whose run
    // still ends with that line.
    EXPECT_FALSE(ImageForm->Visible());
    EXPECT_FALSE(endsWithElapsedTime(h));
    EXPECT_TRUE(h.click("Close1"));
  }
}

// What a person sees: the coefficient image of vertical stripes, a bright
// row of harmonics through the centre.
TEST(FourierCommand, ScreenshotOfAStripedBandsSpectrum) {
  Harness h;
  const std::string path = h.tempPath("stripes.tif");
  // Eight columns of 20 and eight of 200 alternate, a period of 16 columns, so the first harmonic
  // lies 256 / 16 = 16 pixels from the centre.
  writeGrayTiff(path, 256, 256, [](int, int c, int) { return (c / 8) % 2 ? 200u : 20u; });
  ASSERT_TRUE(h.open({path}));
  answerScale(h, "1000");
  ASSERT_TRUE(h.click("N2DImageTransform1"));
  // Lets the window paint itself before it is grabbed.
  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  // The picture is left beside the test binary for a person to look at; only the saving is
  // checked, and the values are checked on the band window.
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/fourier-stripes.bmp"));
  // Stripes of period 16 along the columns: odd harmonics of 256 / 16 on row 128 only.
  EXPECT_EQ(shownValue(128, 128), 255);
  EXPECT_EQ(shownValue(128 + 16, 128), 255);
  // The second harmonic: stripes of equal width have no even ones. The first has a magnitude of
  // about 58, which times 1000 is held at 255, and row 127 stays dark because the rows do not
  // differ.
  EXPECT_EQ(shownValue(128 + 32, 128), 0);
  EXPECT_EQ(shownValue(128 + 16, 127), 0);
}
