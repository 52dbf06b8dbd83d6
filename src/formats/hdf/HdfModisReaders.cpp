// MODIS surface-reflectance bands, read by the HDF reader program.
#include <new>

#include "formats/hdf/Modis09BandForm.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfIoUtilities.h"
#include "formats/hdf/HdfLog.h"
#include "formats/hdf/HdfReaderClient.h"
#include "session/AllocationManager.h"
#include "vcl/Application.h"

// Band n of each product is the data set the file names sur_refl_b0n (the
// daily products' sur_refl_b0n_1), where it names its sets; else data set
// n + firstSetOffset, counted in file order from 0, whichever way the band
// was chosen.
const ModisProduct mod09gq{"MOD09GQ", "MYD09GQ", 2, 4800, 0};
// The offset turns a band into a file-order index: band 1 of MOD09Q1 is set 1 - 1 = 0, the first
// in the file, while band 1 of MOD09GA is set 1 + 10 = 11, with eleven sets before it.
const ModisProduct mod09q1{"MOD09Q1", "MYD09Q1", 2, 4800, -1};
const ModisProduct mod09a1{"MOD09A1", "MYD09A1", 7, 2400, 0};
const ModisProduct mod09ga{"MOD09GA", "MYD09GA", 7, 2400, 10};

// Searches the whole path, directory names included, for either name of a product. When a path
// holds the names of several products, the first in this list wins; null means that none occurs.
const ModisProduct* modisProductOf(const std::string& path) {
  for (const ModisProduct* product : {&mod09gq, &mod09a1, &mod09ga, &mod09q1})
    if (path.find(product->terraName) != std::string::npos ||
        path.find(product->aquaName) != std::string::npos)
      return product;
  return nullptr;
}

// Returns the band chosen in the dialog, or 0 when the choice names no band of the product. Both
// boxes sit on the same form, so the one that doesn't apply is hidden first.
int HDF_FILE_CONTROLLER::modisBandFromForm(const ModisProduct& product) {
  const bool twoBands = product.bands == 2;
  TComboBox* box = twoBands ? Form50->MODISBox : Form50->MODISA1Box;
  Form50->MODISBox->setVisible(twoBands);
  Form50->MODISA1Box->setVisible(!twoBands);
  // A two-band product gets a second try, with the message shown between the two dialogs; a
  // seven-band product gets one.
  for (int attempt = 0; attempt < (twoBands ? 2 : 1); ++attempt) {
    if (attempt > 0)
      ShowMessage(
          "There are only two bands in a MODIS09 250m surface reflectance file.  Please select "
          "band 1 or band 2.");
    Form50->ShowModal();
    // The text must match exactly, "Band 1" up to the product's band count; an empty box or a
    // higher band falls through to the next attempt.
    for (int band = 1; band <= product.bands; ++band)
      if (box->Text() == "Band " + std::to_string(band)) return band;
  }
  return 0;
}

int16_t** HDF_FILE_CONTROLLER::readModisBand(const ModisProduct& product,
                                             const std::string& fileName, int* outRows,
                                             int* outColumns) {
  *outRows = *outColumns = 0;
  const int band = modisBandFromForm(product);
  // Band 0 ends the call with null and no message, unlike a failed read, which calls Refuse.
  return band ? readModisBandNumber(product, fileName, outRows, outColumns, band) : nullptr;
}

// Checks the structure, has the reader fetch the set, then builds the row array from the samples.
// The output sizes stay 0 unless the array was built, so a null result comes with 0 x 0.
int16_t** HDF_FILE_CONTROLLER::readModisBandNumber(const ModisProduct& product,
                                                   const std::string& fileName, int* outRows,
                                                   int* outColumns, int band) {
  *outRows = *outColumns = 0;
  if (band < 1 || band > product.bands) return nullptr;
  // The reader sees only files whose structure the walker has checked.
  utilities = new HDF_IO_UTILITIES;
  const bool sound = utilities->hasSoundStructure(fileName);
  delete utilities;
  // The member is cleared along with the delete so that it doesn't keep pointing at the freed
  // object.
  utilities = nullptr;
  if (!sound) {
    Refuse("Not an HDF file.");
    return nullptr;
  }
  // Band 3 of MOD09A1 asks for set 3 + 0 = 3, side 2400 and the name "sur_refl_b03".
  const ModisSetReply reply = readModisSet(
      {fileName, band + product.firstSetOffset, product.size, "sur_refl_b0" + std::to_string(band)});
  // The references and dimensions are logged even when the read failed, since the reply keeps what
  // arrived before the failure.
  for (int32_t reference : reply.passedReferences)
    hdfLog("SD Reference number is:  " + std::to_string(reference));
  if (reply.hasDimensions) {
    // These members must be set before int16Rows, which takes its array size from them. A reply
    // that was read has dimensions, as samples are accepted only after them.
    rows = reply.rows;
    columns = reply.columns;
    hdfLog("Dimensions are:  " + std::to_string(rows) + "  " + std::to_string(columns));
  }
  int16_t** result = reply.read ? int16Rows(reply.samples) : nullptr;
  if (result) {
    *outRows = rows;
    *outColumns = columns;
    hdfLog("SD Reference number is:  " + std::to_string(reply.bandReference));
    hdfLog("Generating MODIS I16 array.");
    hdfLog(" ");
  } else {
    // The text is empty when the reader itself reported failure or when int16Rows ran out of
    // memory; then only the general message appears.
    if (!reply.failure.empty()) hdfLog(reply.failure);
    Refuse("Error reading data file.");
  }
  return result;
}

// Needs at least rows * columns samples, stored row after row. Returns null when the allocation
// throws, which the caller reports as a failed read.
int16_t** HDF_FILE_CONTROLLER::int16Rows(const std::vector<int16_t>& samples) {
  AllocationManager manager;
  int16_t** band = nullptr;
  try {
    band = manager.allocateInt16Rows(nullptr, rows, columns);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // -28672 marks no data.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // The index is widened before multiplying. With 2400 columns, row 2, column 5 is sample 2 *
      // 2400 + 5 = 4805.
      const int16_t v = samples[size_t(r) * columns + c];
      band[r][c] = v == -28672 ? 0 : v;
    }
  return band;
}

int16_t** HDF_FILE_CONTROLLER::readMod09gqBand(const std::string& fileName, int* outRows,
                                               int* outColumns) {
  return readModisBand(mod09gq, fileName, outRows, outColumns);
}

int16_t** HDF_FILE_CONTROLLER::readMod09q1Band(const std::string& fileName, int* outRows,
                                               int* outColumns) {
  return readModisBand(mod09q1, fileName, outRows, outColumns);
}

int16_t** HDF_FILE_CONTROLLER::readMod09a1Band(const std::string& fileName, int* outRows,
                                               int* outColumns) {
  return readModisBand(mod09a1, fileName, outRows, outColumns);
}

int16_t** HDF_FILE_CONTROLLER::readMod09gaBand(const std::string& fileName, int* outRows,
                                               int* outColumns) {
  return readModisBand(mod09ga, fileName, outRows, outColumns);
}

int16_t** HDF_FILE_CONTROLLER::readMod09a1BandNumber(const std::string& fileName, int* outRows,
                                                     int* outColumns, int band) {
  return readModisBandNumber(mod09a1, fileName, outRows, outColumns, band);
}

int16_t** HDF_FILE_CONTROLLER::readMod09gaBandNumber(const std::string& fileName, int* outRows,
                                                     int* outColumns, int band) {
  return readModisBandNumber(mod09ga, fileName, outRows, outColumns, band);
}
