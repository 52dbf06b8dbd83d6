// Elevation models (one-band signed 16-bit GeoTIFFs): Display GeoTiff I16
// Elevation Image, and the colour-image corrections against a DEM, haze
// (Pre Process | Haze Reduction | DEM Method) and shadow (Post Process |
// Brighton Shadow Areas | DEM Method).
#include <cmath>
#include <functional>
#include <new>
#include <string>

#include "app/BandLoaderSteps.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/PngRowReader.h"
#include "display/RGBForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "radiometry/DemMethodForm.h"
#include "radiometry/ShadowAdjustForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

const char* const demHint =
    "This utility wants an RGB color composite image first, then an I16 DEM elevation file as "
    "input.";

bool isTif(const std::string& extension) { return extension == ".tif" || extension == ".TIF"; }
bool isGeoTiff(const std::string& extension) { return isTif(extension) || extension == ".tiff"; }

bool demLayout(const TMainWindow& w) {
  return w.grayBandProbed(ProbedDepth::sixteenBit, ProbedPlanes::chunkyOnly);
}

// The colour image of slot 1 as three bands of the command: blue, green, red.
struct ColourBands {
  unsigned char** band[3] = {};
  int rows = 0, columns = 0;
  ~ColourBands() {
    for (auto& b : band)
      if (b) AllocationManager().freeByteRows(b, rows);
  }
  void allocate(int r, int c) {
    rows = r;
    columns = c;
    for (auto& b : band) b = AllocationManager().allocateByteRows(nullptr, r, c);
  }
};

bool readGeoTiffColour(TMainWindow& w, ColourBands& colour) {
  w.probeTiffHeader(w.fileNameSlots[0]);
  const bool rgb = w.compression == 1 && w.photometric == 2 &&
                   (w.bitsPerSampleCount == 3 || w.bitsPerSampleCount == 4 ||
                    w.bitsPerSampleCount == 8) &&
                   (w.planarConfiguration == 1 || w.planarConfiguration == 2);
  if (!rgb) {
    Refuse("This does not appear to be an acceptable RGB image");
    return false;
  }
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  // The DEM load later probes through this controller.
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  controller.openTiffFile(w.fileNameSlots[0].c_str(), 1);
  if (!controller.band1Array || !controller.band2Array || !controller.band3Array) return false;
  colour.rows = w.bandSlot1Rows = controller.getRows();
  colour.columns = w.bandSlot1Columns = controller.getColumns();
  unsigned char** GEOTIFF_FILE_CONTROLLER::*const members[3] = {
      &GEOTIFF_FILE_CONTROLLER::band1Array, &GEOTIFF_FILE_CONTROLLER::band2Array,
      &GEOTIFF_FILE_CONTROLLER::band3Array};
  for (int k = 0; k < 3; ++k) {
    colour.band[k] = controller.*members[k];
    controller.*members[k] = nullptr;
  }
  return true;
}

bool readPngColour(TMainWindow& w, ColourBands& colour) {
  PngRowReader png;
  if (!startPngPicture(png, w.fileNameSlots[0], PngRowReader::Conversion::rgb)) return false;
  colour.allocate(png.height(), png.width());
  w.bandSlot1Rows = colour.rows;
  w.bandSlot1Columns = colour.columns;
  showPngReadingProgress(w, colour.rows);
  const bool read = png.readRows([&](int row, const uint8_t* rgb) {
    for (int c = 0; c < colour.columns; ++c) {
      colour.band[2][row][c] = rgb[3 * c];
      colour.band[1][row][c] = rgb[3 * c + 1];
      colour.band[0][row][c] = rgb[3 * c + 2];
    }
    feedback().stepProgress();
    feedback().pump();
  });
  feedback().setProgressShown(false);
  w.Memo1->Lines->Add("Done reading .png file.");
  return read;
}

bool readPictureColour(TMainWindow& w, ColourBands& colour) {
  const std::string& extension = w.extensionSlots[0];
  if (!decodePictureFile(RGBForm->Image1, w.fileNameSlots[0], extension == ".bmp" ? ".bmp" : ".jpg"))
    return false;
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  picture->setPixelFormat(pf24bit);
  colour.allocate(picture->Height(), picture->Width());
  w.bandSlot1Rows = colour.rows;
  w.bandSlot1Columns = colour.columns;
  for (int r = 0; r < colour.rows; ++r) {
    const unsigned char* line = picture->constScanLine(r);
    for (int c = 0; c < colour.columns; ++c)
      for (int k = 0; k < 3; ++k) colour.band[k][r][c] = line[3 * c + k];
  }
  RGBForm->setClientSize(0, 0);
  return true;
}

// Slot 1's colour image by its extension; false (told) when it cannot be read.
bool readColourImage(TMainWindow& w, ColourBands& colour) {
  const std::string& extension = w.extensionSlots[0];
  if (isGeoTiff(extension)) return readGeoTiffColour(w, colour);
  if (extension == ".png" || extension == ".PNG") return readPngColour(w, colour);
  if (extension == ".bmp" || extension == ".jpg") return readPictureColour(w, colour);
  Refuse("You have selected a file type that TESSAVIR does not recognize.  Please make sure "
         "you have selected the correct file type");
  return false;
}

// The bands corrected against the DEM the session holds and shown.
void showCorrected(TMainWindow& w, ColourBands& colour,
                   const std::function<void(ColourBands&, graphicsProcessor&)>& correct) {
  {
    graphicsProcessor processor;
    correct(colour, processor);
  }
  ImageForm->setBand16Array(w.bandSlot1Words);
  ImageForm->setDemLoaded(true);
  w.elevationTextBox->Show();
  w.elevationLabel->Show();
  CREATE_BMP_IMAGE drawer;
  drawer.writeRgb24ToRGBForm(colour.band[0], colour.band[1], colour.band[2], colour.rows, colour.columns);
  if (w.bandSlot1Bytes) AllocationManager().freeByteRows(w.bandSlot1Bytes, w.bandSlot2Rows);
  w.bandSlot1Bytes = nullptr;
  RGBForm->Show();
  for (const char* item : {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "Close1"})
    w.findMenuItem(item)->setEnabled(true);
  w.grayscaleCheck->setChecked(false);
  w.showCoordinateReadouts();
}

// The steps the two DEM corrections share; correct(bands, processor) changes
// the three bands against the DEM the session holds.
void correctAgainstDem(TMainWindow& w, TForm* parameters,
                       const std::function<void(ColourBands&, graphicsProcessor&)>& correct) {
  w.disableTwoBandMenus();
  const bool tiffColour = isGeoTiff(w.extensionSlots[0]);
  try {
    ColourBands colour;
    // A colour image or elevation file that its reader could not read shows nothing.
    if (!readColourImage(w, colour)) {
      EndCommandEarly();
    } else {
      if (tiffColour) {
        ImageForm->setImageRows(colour.rows);
        ImageForm->setImageColumns(colour.columns);
      }
      // Read after it closes, whatever the user did.
      parameters->ShowModal();
      if (w.loadDemElevation(2))
        showCorrected(w, colour, correct);
      else
        EndCommandEarly();
    }
  } catch (const std::exception&) {
    Refuse("There was a problem processing the file.  Check to see that this is a valid file.");
  }
  if (tiffColour) {
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  w.fileCounter = 0;
  w.findMenuItem("Open1")->setEnabled(false);
}

float radians(int degrees) { return float(degrees * (8 * std::atan(1.0)) / 360); }

}  // namespace

bool TMainWindow::loadDemElevation(int analysisType) {
  const int64_t start = processorClock();
  disableOneBandMenus();
  findMenuItem("ZoomOut")->setEnabled(true);
  std::string demExtension;
  if (analysisType == 1) {
    demExtension = extensionSlots[0];
    probeTiffHeader(fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  } else if (analysisType == 2) {
    demExtension = extensionSlots[1];
    if (isGeoTiff(extensionSlots[0]))
      probeTiffHeaderWithController(fileNameSlots[1]);
    else
      probeTiffHeader(fileNameSlots[1]);
  } else {
    Refuse("Unknown Analysis Type");
  }

  bool loaded = false;
  if (isTif(demExtension) && bitsPerSample == 16) {
    dataBitDepth = 16;
    keepBoth8And16Bit = true;
    Memo1->Lines->Add(fileNameSlots[analysisType == 1 ? 0 : 1]);
    for (TLabel* label :
         {latitudeCaption, latitudeDataLabel, longitudeCaption, longitudeDataLabel, coordinateLabel})
      label->Show();
    grayscaleCheck->setChecked(false);
    if (!demLayout(*this)) {
      Refuse("Wrong file type.  This utility needs 16-bit input data.");
    } else {
      const bool ownController = !isGeoTiff(extensionSlots[0]);
      if (ownController) geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
      GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
      using C = GEOTIFF_FILE_CONTROLLER;
      uint16_t** C::*const wordsSlot = analysisType == 1 ? &C::band1Array16 : &C::band2Array16;
      unsigned char** C::*const bytesSlot = analysisType == 1 ? &C::band1Array : &C::band2Array;
      // The display's controller is its own; a correction's comes from the
      // colour image's command unless the load made it.
      const bool read = releasingBandsOnFailure(ownController || analysisType == 1, [&] {
        return analysisType == 1 ? loadGeoTiffSlot1() : loadGeoTiffSlot2();
      });
      uint16_t** words = controller.*wordsSlot;
      unsigned char** bytes = controller.*bytesSlot;
      if (read && words && bytes) {
        // The loader leaves the 8-bit band's size, reduced when "Resample
        // Grayscale Image" is ticked: the elevations are reduced alike, so
        // that the readout gives the elevation of the pixel shown.
        words = controller.*wordsSlot = reduceWordsAlike(
            words, controller.getRows(), controller.getColumns(), currentRows, currentColumns);
        ImageForm->setImageRows(currentRows);
        ImageForm->setImageColumns(currentColumns);
        if (analysisType == 1) {
          bandSlot1Words = words;
          bandSlot1Bytes = bytes;
          controller.band1Array16 = nullptr;
          controller.band1Array = nullptr;
          ownsSlot1Words = false;
          demWordsHeld = true;
        } else {
          bandSlot2Rows = currentRows;
          bandSlot2Columns = currentColumns;
          bandSlot1Words = words;
          bandSlot1Bytes = bytes;
          controller.band2Array16 = nullptr;
          controller.band2Array = nullptr;
          demWordsHeld = true;  // File | Close frees the DEM
        }
        ImageForm->setBand16Array(bandSlot1Words);
        ImageForm->setDemLoaded(true);
        elevationTextBox->Show();
        elevationLabel->Show();
        {
          CREATE_BMP_IMAGE drawer;
          drawer.writeGray24ToImageForm(bandSlot1Bytes, currentRows, currentColumns);
        }
        ImageForm->Show();
        if (analysisType == 1) {
          AllocationManager().freeByteRows(bandSlot1Bytes, currentRows);
          bandSlot1Bytes = nullptr;
          // A gray display: Zoom Out, Flip and Rotate act on the band window.
          colorImageShown = false;
          for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1"})
            findMenuItem(item)->setEnabled(true);
        } else {
          dataBitDepth = 8;
        }
        showCoordinateReadouts();
        // The colour saves come with a colour image: the DEM commands enable
        // them once they show theirs.
        findMenuItem("ColorAdjust1")->setEnabled(true);
        loaded = true;
      }
      if (ownController) {
        delete geotiffFileController;
        geotiffFileController = nullptr;
      }
    }
  }
  if (analysisType == 1) {
    delete geotiffFileController;
    geotiffFileController = nullptr;
  } else if (analysisType == 2 && !(isTif(demExtension) && bitsPerSample == 16)) {
    // The correction stops here: say why.
    Refuse("Wrong file type.  This utility needs 16-bit input data.");
  }
  logElapsedTime(*this, start);
  return loaded;
}

void TMainWindow::DisplayGeoTiffI16ElevationImageClick(TObject*) {
  if (informationMessagesOn)
    ShowMessage("This utility wants an I16 elevation file as input.  It will be rendered as a "
                "grayscale image.");
  // A file the loader could not read (its reader says why) shows nothing.
  if (bitsPerSample != 16)
    Refuse("This utility is only valid for I16 TIFF DEM files");
  else if (!loadDemElevation(1))
    EndCommandEarly();
}

void TMainWindow::QuenlidDEMMethodClick(TObject*) {
  if (informationMessagesOn) ShowMessage(demHint);
  demHazeReduction();
}

void TMainWindow::ShadowReductionClick(TObject*) {
  if (informationMessagesOn) ShowMessage(demHint);
  demShadowBrightening();
}

void TMainWindow::demHazeReduction() {
  correctAgainstDem(*this, Form46, [this](ColourBands& colour, graphicsProcessor& processor) {
    for (int k = 0; k < 3; ++k)
      processor.demHazeReduction8(colour.band[k], bandSlot1Words, colour.rows, colour.columns,
                                  bandSlot2Rows, bandSlot2Columns, Form46->exponent(k),
                                  Form46->weight(k), Form46->referenceHeight(k));
  });
}

void TMainWindow::demShadowBrightening() {
  correctAgainstDem(*this, Form47, [this](ColourBands& colour, graphicsProcessor& processor) {
    TTrackBar* const adjusts[3] = {Form47->blueTrackBar, Form47->greenTrackBar, Form47->redTrackBar};
    const float elevation = radians(Form47->solarElevationTrackBar->Position());
    const float azimuth = radians(Form47->azimuthAngleTrackBar->Position());
    const float posting = float(Form47->postingDistanceTrackBar->Position());
    for (int k = 0; k < 3; ++k)
      processor.demShadowBrightening8(colour.band[k], bandSlot1Words, colour.rows, colour.columns,
                                      bandSlot2Rows, bandSlot2Columns,
                                      float(adjusts[k]->Position()), azimuth, elevation, posting);
  });
}
