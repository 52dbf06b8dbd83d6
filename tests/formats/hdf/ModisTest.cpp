// MODIS surface-reflectance bands read through the HDF4 library from
// compressed fixtures whose data sets each carry their own index as marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "formats/hdf/Modis09BandForm.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfFixtures.h"
#include "session/AllocationManager.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// Set k holds 1000 + k at (0, 0), the fill value -28672 at (0, 1), -28671 at
// (0, 2) and k elsewhere. Sets that are no band are small.
std::vector<SdDataSet> modisSets(int count, int firstBand, int size,
                                 SdDataSet::Type bandType = SdDataSet::int16) {
  std::vector<SdDataSet> sets;
  for (int k = 0; k < count; ++k) {
    const bool band = k >= firstBand;
    sets.push_back({band ? bandType : SdDataSet::int16, band ? size : 8, band ? size : 8,
                    [k](int r, int c) -> double {
                      if (r > 0 || c > 2) return k;
                      return c == 0 ? 1000 + k : c == 1 ? -28672 : -28671;
                    }});
  }
  return sets;
}

struct Product {
  const ModisProduct* product;
  const char* fileName;
  int setCount, firstBandSet;
};

const Product products[] = {
    {&mod09gq, "MOD09GQ.A2010001.h08v05.hdf", 3, 1},
    {&mod09q1, "MYD09Q1.A2010001.h08v05.hdf", 2, 0},
    {&mod09a1, "MYD09A1.A2010001.h08v05.hdf", 8, 1},
    {&mod09ga, "MOD09GA.A2010001.h08v05.hdf", 18, 11},
};

// The band as the form (and, for the 500 m products, the number) reader gives it.
void expectMarker(int16_t** band, int set, const std::string& what) {
  ASSERT_NE(band, nullptr) << what;
  EXPECT_EQ(band[0][0], 1000 + set) << what;
  EXPECT_EQ(band[0][1], 0) << what;
  EXPECT_EQ(band[0][2], -28671) << what;
  EXPECT_EQ(band[5][5], set) << what;
}

void readEveryBand(const Product& p) {
  Harness h;
  const std::string path = h.tempPath(p.fileName);
  writeSdFile(path, modisSets(p.setCount, p.firstBandSet, p.product->size), 1);
  const int size = p.product->size;
  AllocationManager manager;
  h.messages.clear();
  for (int band = 1; band <= p.product->bands; ++band) {
    const std::string choice = "Band " + std::to_string(band);
    h.onModal("Form50", [&](TForm*) {
      TComboBox* box = p.product->bands == 2 ? Form50->MODISBox : Form50->MODISA1Box;
      EXPECT_TRUE(box->Visible());
      box->setText(choice);
      return mrOk;
    });
    HDF_FILE_CONTROLLER controller;
    int rows = 0, columns = 0;
    int16_t** read = controller.readModisBand(*p.product, path, &rows, &columns);
    expectMarker(read, band + p.product->firstSetOffset, p.fileName + (" " + choice));
    EXPECT_EQ(rows, size);
    if (read) manager.freeInt16Rows(read, rows);
    if (p.product->bands == 7) {
      read = controller.readModisBandNumber(*p.product, path, &rows, &columns, band);
      expectMarker(read, band + p.product->firstSetOffset, p.fileName + (" number " + choice));
      if (read) manager.freeInt16Rows(read, rows);
    }
  }
  EXPECT_TRUE(h.messages.empty());
}

}  // namespace

TEST(Modis, EveryBandOf250mProductsReadsItsOwnDataSet) {
  readEveryBand(products[0]);
}

TEST(Modis, EveryBandOfMyd09q1ReadsItsOwnDataSet) { readEveryBand(products[1]); }

TEST(Modis, EveryBandOf500m8DayProductReadsItsOwnDataSet) { readEveryBand(products[2]); }

TEST(Modis, EveryBandOf500mDailyProductReadsItsOwnDataSet) { readEveryBand(products[3]); }

// A file that names its data sets, in either layout: the 500 m bands first
// (sur_refl_b01 .. b07, then the quality and angle sets) or after another
// set, as the daily product's sur_refl_b0n_1 after its 1 km sets. Each band
// the user picks is the set of its name, and a name the file does not hold
// falls back to the band's place.
TEST(Modis, NamedDataSetsGiveTheBandOfTheirName) {
  Harness h;
  const struct {
    const char* what;
    const Product& product;
    std::vector<std::string> names;  // in file order
  } layouts[] = {
      {"MYD09A1, the bands first", products[2],
       {"sur_refl_b01", "sur_refl_b02", "sur_refl_b03", "sur_refl_b04", "sur_refl_b05", "sur_refl_b06",
        "sur_refl_b07", "sur_refl_qc_500m", "sur_refl_szen", "sur_refl_vzen"}},
      {"MYD09A1, a set before the bands", products[2],
       {"sur_refl_qc_500m", "sur_refl_b01", "sur_refl_b02", "sur_refl_b03", "sur_refl_b04", "sur_refl_b05",
        "sur_refl_b06", "sur_refl_b07"}},
      {"MOD09GA, the daily names", products[3],
       {"num_observations_1km", "state_1km_1", "sur_refl_b07_1", "sur_refl_b01_1", "sur_refl_b02_1",
        "sur_refl_b03_1", "sur_refl_b04_1", "sur_refl_b05_1", "sur_refl_b06_1"}},
  };
  AllocationManager manager;
  h.messages.clear();
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.what);
    std::vector<SdDataSet> sets = modisSets(int(layout.names.size()), 0, layout.product.product->size);
    for (size_t k = 0; k < sets.size(); ++k) {
      sets[k].name = layout.names[k];
      if (!layout.names[k].starts_with("sur_refl_b0")) sets[k].rows = sets[k].columns = 8;
    }
    const std::string path = h.tempPath(layout.product.fileName);
    writeSdFile(path, sets, 1);
    for (int band = 1; band <= 7; ++band) {
      const std::string named = "sur_refl_b0" + std::to_string(band);
      const auto at = std::find_if(layout.names.begin(), layout.names.end(),
                                   [&](const std::string& n) { return n == named || n == named + "_1"; });
      HDF_FILE_CONTROLLER controller;
      int rows = 0, columns = 0;
      int16_t** read = controller.readModisBandNumber(*layout.product.product, path, &rows, &columns, band);
      expectMarker(read, int(at - layout.names.begin()), "band " + std::to_string(band));
      if (read) manager.freeInt16Rows(read, rows);
    }
  }
  for (const RecordedMessage& m : h.messages) ADD_FAILURE() << m.text;
}

TEST(Modis, WrongSizeWrongTypeAndBadChoicesGiveNoBand) {
  Harness h;
  // A 250 m product holding 500 m sets.
  const std::string small = h.tempPath("MOD09GQ.small.hdf");
  writeSdFile(small, modisSets(3, 1, 2400), 1);
  HDF_FILE_CONTROLLER controller;
  int rows = 0, columns = 0;
  h.onModal("Form50", [](TForm*) { return mrOk; });
  Form50->MODISBox->setText("Band 1");
  EXPECT_EQ(controller.readMod09gqBand(small, &rows, &columns), nullptr);
  EXPECT_TRUE(h.messageShown("Error reading data file."));
  EXPECT_EQ(rows, 0);

  // An unsigned 32-bit band.
  h.messages.clear();
  const std::string wide = h.tempPath("MOD09A1.wide.hdf");
  writeSdFile(wide, modisSets(3, 1, 2400, SdDataSet::uint32), 1);
  EXPECT_EQ(controller.readMod09a1BandNumber(wide, &rows, &columns, 1), nullptr);
  EXPECT_TRUE(h.messageShown("Error reading data file."));

  // Neither answer on the 250 m form names a band: asked twice, no band.
  h.messages.clear();
  h.modalForms.clear();
  Form50->MODISBox->setText("Band 3");
  EXPECT_EQ(controller.readMod09gqBand(small, &rows, &columns), nullptr);
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "Form50"), 2);
  EXPECT_TRUE(h.messageShown("There are only two bands in a MODIS09 250m surface reflectance file.  "
                           "Please select band 1 or band 2."));
  EXPECT_FALSE(h.messageShown("Error reading data file."));

  // A file the walker refuses never reaches the library.
  h.messages.clear();
  const std::string broken = h.tempPath("MOD09GA.broken.hdf");
  std::vector<uint8_t> bytes = buildHdf({{702, 1, {1, 2}}}, 4);
  writeBytes(broken, bytes);
  EXPECT_EQ(controller.readMod09gaBandNumber(broken, &rows, &columns, 1), nullptr);
  EXPECT_TRUE(h.messageShown("Not an HDF file."));
}

TEST(Modis, DailyBandThroughTheDisplayCommand) {
  Harness h;
  const std::string path = h.tempPath("MYD09GA.A2010001.h08v05.hdf");
  writeSdFile(path, modisSets(18, 11, 2400), 1);
  h.onModal("Form50", [](TForm*) {
    Form50->MODISA1Box->setText("Band 7");
    return mrOk;
  });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("Dimensions are:  2400  2400"));
  EXPECT_TRUE(h.logContains("Generating MODIS I16 array."));
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 2400);
  ASSERT_EQ(picture->Height(), 2400);
  // Values 17 everywhere but 1017, 0 and -28671: min -28671, max 1017.
  const float span = 1017.0f + 28671.0f;
  EXPECT_EQ(picture->ScanLine(0)[0], 255);
  EXPECT_EQ(picture->ScanLine(0)[2], 0);
  EXPECT_EQ(picture->ScanLine(9)[9], uint8_t(float(17 + 28671) / span * 255.0f));
  EXPECT_EQ(MainWindow->bandSlot1Rows, 2400);
}

// Every product written with chunked data sets, as the HDF4 library writes
// them (square chunks or rows of chunks, deflated or plain, the sets before
// the bands of another type), is shown by Display One File. Data sets that
// carry dimension scales are refused, shown for the daily 500 m product:
// the reader walks the sets one by one as two-dimensional sets, and a scale
// is none.
class ModisStorage : public ::testing::TestWithParam<int> {};

TEST_P(ModisStorage, ChunkedProductsAreShownAndProductsWithScalesRefused) {
  const Product& p = products[GetParam()];
  Harness h;
  ASSERT_TRUE(h.click("Off1"));
  struct Storage {
    const char* what;
    SdStorage storage;
  };
  const Storage storages[] = {
      {"deflated square chunks", {.coding = SdStorage::deflate, .chunk = 600}},
      {"plain rows of chunks", {.chunk = 120, .chunkColumns = 4800}},
      {"dimension scales", {.coding = SdStorage::deflate, .chunk = 600, .scales = true}},
  };
  for (const Storage& s : storages) {
    if (s.storage.scales && p.product != &mod09ga) continue;
    SCOPED_TRACE(std::string(p.fileName) + ", " + s.what);
    const bool shown = !s.storage.scales;
    std::vector<SdDataSet> sets = modisSets(p.setCount, p.firstBandSet, p.product->size);
    for (int k = 0; k < p.firstBandSet; ++k) sets[size_t(k)].type = SdDataSet::uint8;
    const std::string path = h.tempPath(p.fileName);
    writeSdFile(path, sets, s.storage);
    h.onModal("Form50", [&p](TForm*) {
      (p.product->bands == 2 ? Form50->MODISBox : Form50->MODISA1Box)->setText("Band 2");
      return mrOk;
    });
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    h.messages.clear();
    ASSERT_TRUE(h.open({path}));
    ASSERT_TRUE(h.click("DisplayOneFile"));
    EXPECT_EQ(h.messageShown("Error reading data file."), !shown);
    TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    EXPECT_EQ(picture->Width(), shown ? p.product->size : 0);
    if (shown) EXPECT_EQ(picture->ScanLine(5)[5], picture->ScanLine(6)[6]) << "not one set's samples";
  }
}

INSTANTIATE_TEST_SUITE_P(Products, ModisStorage, ::testing::Range(0, int(std::size(products))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(products[info.param].product->terraName);
                         });
