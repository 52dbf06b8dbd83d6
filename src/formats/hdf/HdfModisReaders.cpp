// MODIS surface-reflectance bands through the HDF4 library's DFSD interface.
#include <hdf/hdf.h>

#include "formats/hdf/Modis09BandForm.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfIoUtilities.h"
#include "formats/hdf/HdfLog.h"
#include "vcl/Application.h"

// Band n of each product is data set n + firstSetOffset, counted in file
// order from 0, whichever way the band was chosen.
const ModisProduct mod09gq{"MOD09GQ", "MYD09GQ", 2, 4800, 0};
const ModisProduct mod09q1{"MOD09Q1", "MYD09Q1", 2, 4800, -1};
const ModisProduct mod09a1{"MOD09A1", "MYD09A1", 7, 2400, 0};
const ModisProduct mod09ga{"MOD09GA", "MYD09GA", 7, 2400, 10};

const ModisProduct* modisProductOf(const std::string& path) {
  for (const ModisProduct* product : {&mod09gq, &mod09a1, &mod09ga, &mod09q1})
    if (path.find(product->terraName) != std::string::npos ||
        path.find(product->aquaName) != std::string::npos)
      return product;
  return nullptr;
}

int HDF_FILE_CONTROLLER::modisBandFromForm(const ModisProduct& product) {
  const bool twoBands = product.bands == 2;
  TComboBox* box = twoBands ? Form50->MODISBox : Form50->MODISA1Box;
  Form50->MODISBox->setVisible(twoBands);
  Form50->MODISA1Box->setVisible(!twoBands);
  for (int attempt = 0; attempt < (twoBands ? 2 : 1); ++attempt) {
    if (attempt > 0)
      ShowMessage(
          "There are only two bands in a MODIS09 250m surface reflectance file.  Please select "
          "band 1 or band 2.");
    Form50->ShowModal();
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
  return band ? readModisBandNumber(product, fileName, outRows, outColumns, band) : nullptr;
}

int16_t** HDF_FILE_CONTROLLER::readModisBandNumber(const ModisProduct& product,
                                                   const std::string& fileName, int* outRows,
                                                   int* outColumns, int band) {
  *outRows = *outColumns = 0;
  if (band < 1 || band > product.bands) return nullptr;
  utilities = new HDF_IO_UTILITIES;
  // The library sees only files whose structure the walker has checked.
  const bool sound = utilities->hasSoundStructure(fileName);
  int16_t** result = nullptr;
  if (!sound) {
    ShowMessage("Not an HDF file.");
  } else {
    const char* name = fileName.c_str();
    intn rank = 0;
    int32 sizes[2] = {};
    int32 numberType = 0;
    // The library keeps the list of a file's data sets under the file's
    // name; forgotten here, so that another file since put at the same path
    // is listed afresh. Each data set before the band: its dimensions, then
    // its values read and discarded, which moves the interface on.
    bool positioned = DFSDrestart() != FAIL && DFSDclear() != FAIL;
    for (int set = 0; positioned && set < band + product.firstSetOffset; ++set)
      positioned = DFSDgetdims(name, &rank, sizes, 2) != FAIL && skipSds(fileName, rank, sizes);
    positioned = positioned && DFSDgetdims(name, &rank, sizes, 2) != FAIL &&
                 DFSDgetNT(&numberType) != FAIL;
    if (positioned) {
      rows = *outRows = sizes[0];
      columns = *outColumns = sizes[1];
      hdfLog("Dimensions are:  " + std::to_string(rows) + "  " + std::to_string(columns));
    }
    if (positioned && rank == 2 && rows == product.size && columns == product.size &&
        numberType == DFNT_INT16)
      result = utilities->readSdsInt16Rows(fileName, rows, columns, rank, sizes);
    if (result) {
      hdfLog("SD Reference number is:  " + std::to_string(DFSDlastref()));
      hdfLog("Generating MODIS I16 array.");
      hdfLog(" ");
    } else {
      ShowMessage("Error reading data file.");
      *outRows = *outColumns = 0;
    }
  }
  delete utilities;
  utilities = nullptr;
  return result;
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
