// The X-Y scatter plot and the one-variable regression on L1G band files:
// the sizes each band is read at by the band digits of its file name, the
// scatter counts against pairs counted here, and the refused sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "app/MainWindow.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/XyScatterPlotForm.h"

namespace {

constexpr const char* unexpectedBands = "Unexpected band files.  Check your input files.";
constexpr const char* unexpectedSizes = "Unexpected row and column sizes.  Check your input files.";

struct Size {
  int rows, columns;
  bool operator==(const Size&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Size& s) {
    return out << s.rows << " x " << s.columns;
  }
};

// A scene of bands 3 x 4, pan 6 x 8 and thermal 2 x 2.
constexpr Size band{3, 4}, pan{6, 8}, thermal{2, 2};
// Slot 2's size as an earlier command left it.
constexpr Size standing{1, 2};

void writeScene(Harness& h) {
  auto keys = sceneKeys(band.rows, band.columns);
  keys["PRODUCT_LINES_THM"].value = std::to_string(thermal.rows);
  keys["PRODUCT_SAMPLES_THM"].value = std::to_string(thermal.columns);
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
}

// A band of the file's size with zeros among its levels.
Grid levels(Size s, unsigned seed) {
  Grid g(size_t(s.rows));
  for (int r = 0; r < s.rows; ++r)
    for (int c = 0; c < s.columns; ++c) g[size_t(r)].push_back((r * 7 + c * 3 + seed) % 6 * 40);
  return g;
}

// Pairs of non-zero levels the plot takes: along each dimension the smaller
// band at every index, the larger (a whole multiple here) at the index times
// the multiple.
long long pairsOfData(const Grid& first, Size a, const Grid& second, Size b) {
  auto along = [](int m, int n, int i) { return m > n ? i * (m / n) : i; };
  long long count = 0;
  for (int r = 0; r < std::min(a.rows, b.rows); ++r)
    for (int c = 0; c < std::min(a.columns, b.columns); ++c) {
      const unsigned p =
          first[size_t(along(a.rows, b.rows, r))][size_t(along(a.columns, b.columns, c))];
      const unsigned q =
          second[size_t(along(b.rows, a.rows, r))][size_t(along(b.columns, a.columns, c))];
      count += p != 0 && q != 0;
    }
  return count;
}

}  // namespace

TEST(L1gScatterPlot, BandDigitsChooseEachSlotsSize) {
  Harness h;
  h.main()->informationMessagesOn = false;
  writeScene(h);
  const struct Case {
    const char *first, *second;  // band digits of slots 1 and 2
    Size firstFile, secondFile;  // sizes the files are written at
    Size firstRead, secondRead;  // sizes expected for slots 1 and 2
    const char* message;         // null: none
  } cases[] = {
      {"3", "4", band, band, band, band, nullptr},
      {"3", "8", band, pan, band, pan, nullptr},  // band with pan
      {"8", "3", pan, band, pan, band, nullptr},  // pan with band
      {"8", "8", pan, pan, pan, pan, nullptr},
      // Thermal slot 1: the thermal size, slot 2 as it stands.
      {"6", "3", thermal, band, thermal, standing, unexpectedBands},
      // Outside the table: slot 1 at the band size, slot 2 as it stands.
      {"8", "6", pan, thermal, band, standing, unexpectedBands},
      // Each file against its own slot's size: a pan file of the band's bytes.
      {"3", "8", band, band, band, pan, unexpectedSizes},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.first) + " against " + c.second +
                             (c.message ? std::string(": ") + c.message : "");
    const Grid first = levels(c.firstFile, 1), second = levels(c.secondFile, 4);
    const std::string firstPath = grayL1g(h, c.first, first);
    const std::string secondPath = grayL1g(h, c.second, second, "1");  // a file of its own
    ASSERT_TRUE(h.open({firstPath, secondPath})) << name;
    h.main()->bandSlot2Rows = standing.rows;
    h.main()->bandSlot2Columns = standing.columns;
    h.messages.clear();
    h.modalForms.clear();
    xyScatterPlotForm->Label8->setCaption("");
    answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm, [](TDataEntryForm& f) {
      f.linearRegressionCheckBox->setChecked(false);
      f.linearRegressionComboBox->setText("1");
    });
    const TMainWindow& w = *h.main();
    const Size found[] = {{w.bandSlot1Rows, w.bandSlot1Columns}, {w.bandSlot2Rows, w.bandSlot2Columns}};
    ASSERT_TRUE(h.click("XYScatterPlot")) << name;

    // A refusal gives the session back: the sizes are those the command found.
    const bool refused = c.message == unexpectedSizes;
    EXPECT_EQ((Size{w.bandSlot1Rows, w.bandSlot1Columns}), refused ? found[0] : c.firstRead) << name;
    EXPECT_EQ((Size{w.bandSlot2Rows, w.bandSlot2Columns}), refused ? found[1] : c.secondRead) << name;
    EXPECT_EQ(h.messageShown(unexpectedBands), c.message == unexpectedBands) << name;
    // The jpg save is there for the plot, when there is one.
    EXPECT_EQ(h.menuItem("jpg2")->Enabled(), c.message != unexpectedSizes) << name;
    if (c.message == unexpectedSizes) {
      EXPECT_TRUE(h.messageShown(unexpectedSizes)) << name;
      EXPECT_TRUE(h.modalForms.empty()) << name;
      EXPECT_EQ(xyScatterPlotForm->Label8->Caption(), "") << name;
    } else {
      EXPECT_FALSE(h.messageShown(unexpectedSizes)) << name;
      const long long pairs = pairsOfData(first, c.firstRead, second, c.secondRead);
      EXPECT_GT(pairs, 0) << name;
      EXPECT_EQ(xyScatterPlotForm->Label8->Caption(),
                "Number of Data Points=" + std::to_string(pairs))
          << name;
      EXPECT_TRUE(h.logContains(firstPath) && h.logContains(secondPath)) << name;
      EXPECT_TRUE(xyScatterPlotForm->Visible()) << name;
    }
    ASSERT_TRUE(h.click("Close1")) << name;
  }
}

// A regression reads every band at the band size (the current size becomes
// the pan size for a reflective band 1) and checks every file against it
// before the Data Entry form.
TEST(L1gScatterPlot, RegressionReadsEveryBandAtTheBandSize) {
  Harness h;
  h.main()->informationMessagesOn = false;
  writeScene(h);
  Grid x = levels(band, 2), y = x;
  for (size_t r = 0; r < x.size(); ++r)
    for (size_t c = 0; c < x[r].size(); ++c) y[r][c] = 2 * (x[r][c] /= 4) + 3;
  ASSERT_TRUE(h.open({grayL1g(h, "4", y), grayL1g(h, "3", x)}));
  answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm, {});
  ASSERT_TRUE(h.click("OneIndependentVariable1"));
  EXPECT_TRUE(h.logContains("Slope is:      2"));
  EXPECT_TRUE(h.logContains("Intercept is:  3"));
  EXPECT_EQ(DataEntryForm->Edit2->Text(), "2");
  EXPECT_EQ((Size{h.main()->currentRows, h.main()->currentColumns}), pan);
  EXPECT_FALSE(h.menuItem("jpg2")->Enabled()) << "a regression draws no plot to save";
  ASSERT_TRUE(h.click("Close1"));

  // Slot 2's file short of the band size.
  ASSERT_TRUE(h.open({grayL1g(h, "4", y), grayL1g(h, "3", {{1, 2, 3}})}));
  h.messages.clear();
  h.modalForms.clear();
  ASSERT_TRUE(h.click("OneIndependentVariable1"));
  EXPECT_TRUE(h.messageShown(unexpectedSizes));
  EXPECT_TRUE(h.modalForms.empty());
  EXPECT_FALSE(h.menuItem("jpg2")->Enabled());
}
