// Histograms, their statistics and dumps, the dark-area threshold and the
// two matches, with the plots the histogram form keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <utility>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "enhance/HistogramForm.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/OracleFiles.h"
#include "platform/TextConversions.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

// Skips the first line that logFrom gives and stops before last. If last does not follow,
// everything up to the end of the log is returned; an empty result from logFrom gives an empty
// list. The two markers must differ.
std::vector<std::string> linesBetween(const Harness& h, const std::string& first,
                                      const std::string& last) {
  std::vector<std::string> from = h.logFrom(first);
  const auto end = std::find(from.begin(), from.end(), last);
  return std::vector<std::string>(from.begin() + (from.empty() ? 0 : 1), end);
}

// The histogram operations take their cutoffs from the input box and not as arguments, so tests
// move the track bars before calling them.
void setCutoffs(int lower, int upper) {
  imageProcessingInputBox->lowerCutoffTrackBar->setPosition(lower);
  imageProcessingInputBox->upperCutoffTrackBar->setPosition(upper);
}

}  // namespace

TEST(ComputeHistogram8, DumpEqualsGdalinfosBucketsAndFormShowsIt) {
  Harness h;
  // A fixed seed makes the band the same on each run.
  std::mt19937 generator(5);
  std::uniform_int_distribution<int> level(0, 255);
  // The integer division leaves only even levels from 0 to 170, so the dump must also show empty
  // buckets, both between used levels and above them.
  BandArray<unsigned char> band(61, 83, [&](int, int) { return (unsigned char)(level(generator) / 3 * 2); });
  const std::vector<long long> oracle = gdalHistogram(writeOracleFile(h.tempPath("h.tif"), band));
  graphicsProcessor().computeHistogram8(band.rowsPointer(), band.rows, band.columns);
  std::vector<std::string> dump = linesBetween(h, "-------------- ", "End Histogram Dump:  ");
  // The dump contains blank lines. They are removed so that position i holds level i.
  dump.erase(std::remove(dump.begin(), dump.end(), " "), dump.end());
  // The loop below indexes 256 entries, so the test has to stop here if the dump is shorter.
  ASSERT_EQ(dump.size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dump[size_t(i)], std::to_string(i) + "  " + std::to_string(oracle[size_t(i)]));
  EXPECT_TRUE(histogramForm->Visible());
  EXPECT_EQ(histogramForm->inputMax->Caption(),
            std::to_string(*std::max_element(oracle.begin(), oracle.end())));
}

// The last argument is the number of excluded pixels. Six pixels less two leave four: the mean is
// (2 x 10 + 2 x 30) / 4 = 20 and sigma is sqrt(4 x 100 / 4) = 10.
TEST(HistogramStatistics, MeanAndSigmaOverTheCountedPixels) {
  ThistogramForm::Histogram counts{};
  counts[10] = 2;
  counts[30] = 2;
  graphicsProcessor p;
  EXPECT_DOUBLE_EQ(p.histogramMean(counts.data(), 2, 3, 2), 20);
  EXPECT_DOUBLE_EQ(p.histogramSigma(counts.data(), 20, 2, 3, 2), 10);
  // Every pixel excluded: 0, not a division by zero.
  EXPECT_EQ(p.histogramMean(counts.data(), 2, 3, 6), 0);
  // Seven excluded out of six would make the divisor negative, and this must give 0 too.
  EXPECT_EQ(p.histogramSigma(counts.data(), 20, 2, 3, 7), 0);
}

TEST(ComputeHistogram8, CutoffsIncludeTheirLevelsAndStatisticsCoverCountedPixels) {
  Harness h;
  setCutoffs(10, 20);
  TestBand band({{9, 10, 15, 20}, {21, 20, 0, 255}});
  graphicsProcessor p;
  p.computeHistogram8(band.data, 2, 4);
  // Levels 10, 15, 20, 20 counted: mean 16.25 over 4 pixels, not 8.
  EXPECT_TRUE(h.logContains("10  1"));
  EXPECT_TRUE(h.logContains("20  2"));
  EXPECT_TRUE(h.logContains("9  0"));
  EXPECT_TRUE(h.logContains("xBar of input histogram is: 16.25"));
  EXPECT_EQ(histogramForm->inputXBar->Caption(), "16");
  // The comparison treats the same cutoffs as exclusive, unlike computeHistogram8, so the pixels
  // at 10 and 20 drop out. A single remaining pixel has no spread, hence the sigma of 0.
  p.compareHistograms8(band.data, band.data, 2, 4, 2, 4);
  // Both ends excluded now: only 15 remains.
  EXPECT_TRUE(h.logContains("xBar of reference histogram is: 15"));
  EXPECT_TRUE(h.logContains("sigma of reference histogram is: 0"));
}

TEST(FindDarkAreaThreshold8, AutomaticAndSelected) {
  Harness h;
  // 300 zero pixels (never counted), 50 of level 31, 200 of level 32.
  TestBand band(25, 22, [](int r, int c) {
    // The index runs along the rows: 0 to 299 are zero, 300 to 349 are level 31, and 350 to 549
    // are level 32.
    const int i = r * 22 + c;
    return i < 300 ? 0 : i < 350 ? 31 : 32;
  });
  graphicsProcessor p;
  // With 1 as the last argument the threshold is computed from the band. With 0 the fourth
  // argument, a pixel count, selects it.
  EXPECT_EQ(p.findDarkAreaThreshold8(band.data, 25, 22, 0, 1), 31);
  EXPECT_TRUE(h.logContains("Computed threshold is:  31"));
  // The band has only 550 pixels, so no level can satisfy a count of 1000 and the result is 0.
  EXPECT_EQ(p.findDarkAreaThreshold8(band.data, 25, 22, 1000, 0), 0);
  // The 50 pixels of level 31 fall short of 60, so the threshold moves on to level 32.
  EXPECT_EQ(p.findDarkAreaThreshold8(band.data, 25, 22, 60, 0), 32);
  EXPECT_TRUE(h.logContains("Selected threshold is:  32"));
}

// Clip Tail is switched off so that levels 0 and 255 take part as well. The reference is a
// separate band with equal levels, because the match rewrites its first band in place.
TEST(MatchHistogram8, SelfMatchKeepsEveryLevel) {
  Harness h;
  imageProcessingInputBox->ClipTailCheckBox->setChecked(false);
  TestBand band({{0, 3, 3, 40}, {90, 90, 91, 200}, {255, 254, 7, 7}});
  TestBand reference(band.levels());
  const Levels before = band.levels();
  graphicsProcessor().matchHistogram8(band.data, reference.data, 3, 4, 3, 4);
  EXPECT_EQ(band.levels(), before);
  // The progress bar must be hidden again once the match has finished.
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
  EXPECT_TRUE(h.logContains("Compute cumulative histograms"));
}

TEST(MatchHistogram8, ClipTailExcludesLevel255LessOneAndMapsByCumulativeShare) {
  Harness h;
  // Clip Tail checked, cutoffs 0 and 255: the three 255 pixels are excluded
  // and the count is then lowered by one, so the input's divisor is 8 - 2.
  TestBand band({{10, 10, 20, 20}, {30, 255, 255, 255}});
  TestBand reference({{100, 100, 100, 100}, {200, 200, 200, 200}});
  graphicsProcessor().matchHistogram8(band.data, reference.data, 2, 4, 2, 4);
  // The counted levels sum to 90, and 90 / 6 = 15, so the lowered count enters the mean as well as
  // the shares.
  EXPECT_TRUE(h.logContains("xBar of input histogram is: 15"));
  // Cumulative shares 2/6, 4/6 and 5/6 at 10, 20 and 30 against the
  // reference's 4/9 from 100 on and 8/9 from 200 on (its own divisor 8 + 1).
  EXPECT_EQ(band.levels(), (Levels{{100, 100, 200, 200}, {200, 255, 255, 255}}));
}

TEST(MatchHistogram8, RemoveHighlightsFoldsLevelsAboveMeanPlusSigmaOntoTheMean) {
  Harness h;
  imageProcessingInputBox->ClipTailCheckBox->setChecked(false);
  imageProcessingInputBox->removeHighlightsCheckBox->setChecked(true);
  imageProcessingInputBox->removeHighlightsComboBox->setText("4");
  imageProcessingInputBox->sigmaDivideComboBox->setText("1");
  // Mean 100, sigma 50: levels from 150 up to 4 sigma become 100, 101, ...
  TestBand band({{50, 150}, {50, 150}});
  // The reference equals the band, and a plain self match would leave 150 alone, so the 100
  // expected below can come only from the folding. Level 150 is the first one folded and therefore
  // lands on the mean itself.
  TestBand reference(band.levels());
  graphicsProcessor().matchHistogram8(band.data, reference.data, 2, 2, 2, 2);
  EXPECT_EQ(band.levels(), (Levels{{50, 100}, {50, 100}}));
}

// Every input pixel lies at the upper cutoff and is excluded under Clip Tail, so there is no level
// to map, whatever the reference holds.
TEST(MatchHistogram8, NothingLeftToMatchKeepsTheBand) {
  Harness h;
  TestBand band({{255, 255}, {255, 255}});
  TestBand reference({{1, 2}, {3, 4}});
  graphicsProcessor().matchHistogram8(band.data, reference.data, 2, 2, 2, 2);
  EXPECT_EQ(band.levels(), (Levels{{255, 255}, {255, 255}}));
}

TEST(MatchMeanAndSigma8, MeanGoesToTheReferenceMeanAndLowLevelsStay) {
  Harness h;
  // Mean 40, deviation about it sqrt(1000); the reference has mean 100 and
  // twice the spread, so 40 -> 100 and 80 -> 180.
  TestBand band({{0, 1, 2, 80}, {40, 40, 80, 77}});
  graphicsProcessor p;
  // Mean and deviation are measured before the match, which overwrites the band.
  const float m1 = p.mean8(band.data, 2, 4, 0);
  const double s1 = p.standardDeviation8(band.data, 2, 4, m1, 0);
  TestBand reference(2, 4, [&](int r, int c) {
    // This doubles each distance from the mean: with m1 = 40, level 40 becomes 100, 80 becomes 180
    // and 0 becomes 20.
    return int(std::lround(100 + 2 * (band.at(r, c) - m1)));
  });
  p.matchMeanAndSigma8(band.data, reference.data, 2, 4, 2, 4);
  // The formula alone would lift 0, 1 and 2 to about 20, 22 and 24. These lowest levels must stay
  // where they are.
  EXPECT_EQ(band.at(0, 0), 0);
  EXPECT_EQ(band.at(0, 1), 1);
  EXPECT_EQ(band.at(0, 2), 2);
  const float m2 = p.mean8(reference.data, 2, 4, 0);
  const double s2 = p.standardDeviation8(reference.data, 2, 4, m2, 0);
  // The casts follow the order float first, then int, because the truncation acts on the
  // single-precision value.
  EXPECT_EQ(band.at(1, 0), int(float((40 - m1) * (s2 / s1) + m2)));
  EXPECT_EQ(band.at(1, 0), int(m2));
  // A band of one level has no spread and stays.
  TestBand one({{50, 50}, {50, 50}});
  // The input deviation is 0 here and cannot serve as a divisor. The two bands also differ in
  // size, so each has its own rows and columns.
  p.matchMeanAndSigma8(one.data, reference.data, 2, 2, 2, 4);
  EXPECT_EQ(one.levels(), (Levels{{50, 50}, {50, 50}}));
  EXPECT_TRUE(h.logContains("sigma if output histogram is: 0"));
}

// The output histogram shown and its mean are the matched band's own,
// counted again here: clipped levels included, over the pixels counted.
TEST(MatchHistogram8, OutputStatisticsAreTheMatchedBandsCountedAgain) {
  Harness h;
  std::mt19937 generator(11);
  std::uniform_int_distribution<int> level(0, 255);
  for (const bool meanAndSigma : {false, true}) {
    SCOPED_TRACE(meanAndSigma ? "mean and sigma" : "cumulative");
    // Both settings are made anew in each round, so the second round does not depend on what the
    // first left in the input box.
    imageProcessingInputBox->ClipTailCheckBox->setChecked(true);
    setCutoffs(12, 240);
    BandArray<unsigned char> band(37, 53, [&](int, int) { return (unsigned char)level(generator); });
    // The reference covers only levels 40 to 167, so it differs clearly from the band, whose
    // levels span 0 to 255.
    BandArray<unsigned char> reference(29, 31, [&](int, int) { return (unsigned char)(40 + level(generator) / 2); });
    long long excluded = 0;
    for (int r = 0; r < band.rows; ++r)
      for (int c = 0; c < band.columns; ++c)
        excluded += band.rowsPointer()[r][c] < 12 || band.rowsPointer()[r][c] >= 240;
    // The search for the mean starts here, so the line logged in the first round cannot satisfy
    // the second.
    const size_t from = h.log().size();
    graphicsProcessor p;
    if (meanAndSigma)
      p.matchMeanAndSigma8(band.rowsPointer(), reference.rowsPointer(), band.rows, band.columns,
                           reference.rows, reference.columns);
    else
      p.matchHistogram8(band.rowsPointer(), reference.rowsPointer(), band.rows, band.columns,
                        reference.rows, reference.columns);
    // The recount covers all the output's pixels, those clipped from the match included, while the
    // mean's divisor below may be smaller.
    std::array<long long, 256> counts{};
    long long sum = 0;
    for (int r = 0; r < band.rows; ++r)
      for (int c = 0; c < band.columns; ++c) {
        ++counts[band.rowsPointer()[r][c]];
        sum += band.rowsPointer()[r][c];
      }
    // The cumulative match counts one pixel fewer out than it excluded.
    const long long counted = band.rows * band.columns - (meanAndSigma ? 0 : excluded - 1);
    const std::vector<std::string> lines(h.log().begin() + long(from), h.log().end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "xBar of output histogram is: " + FloatToStr(double(sum) / double(counted))),
              lines.end());
    EXPECT_EQ(histogramForm->outputMax->Caption(),
              std::to_string(*std::max_element(counts.begin(), counts.end())));
  }
}

TEST(HistogramForm, BarsErasesAndScreenshot) {
  Harness h;
  TBitmap* upper = histogramForm->Image1->Picture()->Bitmap();
  // The plots as constructed (frame and captions): bars are what differs.
  TBitmap emptyUpper, emptyLower;
  emptyUpper.Assign(upper);
  emptyLower.Assign(histogramForm->Image2->Picture()->Bitmap());
  // Counts the pixels in one column that differ from the empty plot, so frame and caption pixels
  // do not pass for bars.
  auto column = [&](TBitmap* bitmap, int x) {
    const TBitmap& empty = bitmap == upper ? emptyUpper : emptyLower;
    int painted = 0;
    for (int y = 0; y < bitmap->Height(); ++y) painted += bitmap->pixel(x, y) != empty.pixel(x, y);
    return painted;
  };
  // The fixed coordinates below hold only for plots of this size.
  ASSERT_EQ(upper->Width(), 286);
  ASSERT_EQ(upper->Height(), 150);
  EXPECT_EQ(upper->pixel(100, 100), clWhite);

  ThistogramForm::Histogram single{};
  single[40] = 12;
  single[41] = 6;
  single[42] = 0.1;
  histogramForm->showInputHistogram(single.data());
  // Level i is drawn at x = 21 + i, and the largest count gets the full 100 rows. Count 6 of 12
  // therefore gives 50, and 0.1 of 12 gives 0.83, less than one row.
  EXPECT_EQ(column(upper, 21 + 40), 100);
  EXPECT_EQ(upper->pixel(21 + 40, 129), clBlue);  // row 130 crosses the red frame
  // The hundred rows end at 130, so 31 is the top of the bar and row 30 stays white.
  EXPECT_EQ(upper->pixel(21 + 40, 30), clWhite);
  EXPECT_EQ(column(upper, 21 + 41), 50);
  EXPECT_EQ(column(upper, 21 + 42), 0);
  EXPECT_EQ(histogramForm->inputMax->Caption(), "12");

  ThistogramForm::Histogram other{};
  // Equal counts make each of these bars full height, so the reference reaches above the
  // half-height input bar at level 41.
  for (int i = 30; i < 60; ++i) other[size_t(i)] = 5;
  histogramForm->showReferenceHistogram(other.data());
  std::vector<TColor> mixed;
  // Keeps the column at level 40, where input and reference bars overlap, to compare with the
  // redrawn plot further down.
  for (int y = 0; y < 150; ++y) mixed.push_back(upper->pixel(21 + 40, y));
  histogramForm->showOutputHistogram(other.data());
  histogramForm->Show();
  TBitmap shot;
  ASSERT_TRUE(histogramForm->grabWindow(&shot));
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/histogram-form.bmp"));

  // Erasing the input leaves exactly the reference's bars.
  histogramForm->eraseInputHistogram();
  EXPECT_EQ(column(upper, 21 + 41), 100);
  EXPECT_EQ(upper->pixel(21 + 41, 100), clGreen);
  histogramForm->showInputHistogram(single.data());
  // The input was first drawn before the reference and is now drawn after it. The overlap must
  // look the same, so the order of drawing must not matter.
  for (int y = 0; y < 150; ++y) EXPECT_EQ(upper->pixel(21 + 40, y), mixed[size_t(y)]);
  // The plots' captions stay whole under bars of every height.
  histogramForm->eraseInputHistogram();
  histogramForm->eraseReferenceHistogram();
  histogramForm->eraseOutputHistogram();
  ThistogramForm::Histogram full{};
  // With all counts equal each level has a full-height bar, which puts every caption in the plot
  // area behind bars.
  full.fill(7);
  for (const auto& [bitmap, empty] : {std::pair{upper, &emptyUpper},
                                      std::pair{histogramForm->Image2->Picture()->Bitmap(), &emptyLower}}) {
    if (bitmap == upper) {
      histogramForm->showInputHistogram(full.data());
      histogramForm->showReferenceHistogram(full.data());
    } else {
      histogramForm->showOutputHistogram(full.data());
    }
    int captionPixels = 0, covered = 0;
    for (int y = 0; y < 130; ++y)
      for (int x = 21; x < 275; ++x)
        if (empty->pixel(x, y) != clWhite) {
          ++captionPixels;
          covered += bitmap->pixel(x, y) != empty->pixel(x, y);
        }
    // Without caption pixels the check below would pass without testing anything.
    EXPECT_GT(captionPixels, 50);
    EXPECT_EQ(covered, 0) << "bars over a caption";
  }

  // File | Close with every plot shown: all white again, figures empty.
  h.main()->histogramOutputShown = true;
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  for (TImage* image : {histogramForm->Image1, histogramForm->Image2})
    for (int x = 0; x < 286; ++x) EXPECT_EQ(column(image->Picture()->Bitmap(), x), 0) << x;
  EXPECT_EQ(histogramForm->inputMax->Caption(), "");
  EXPECT_FALSE(histogramForm->Visible());
}
