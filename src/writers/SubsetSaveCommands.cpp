// File | Save Subset Images | GeoTiff for the bands a one- or three-band
// subset shows: one GeoTIFF file a band, named after the chosen name with
// "band" and the band digit, and a label line each in the coordinate report.
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "geometry/Form10.h"
#include "geometry/Form20.h"
#include "writers/Form19.h"
#include "writers/SaveFeedback.h"
#include "writers/SaveFileNames.h"

namespace {

// A save name that is one of the opened files would overwrite an input.
bool overwritesAnInput(const TMainWindow& w, const std::string& chosen) {
  for (const char* suffix : {"1.tif", "2.tif", "3.tif"}) {
    const std::string name = bandFileName(chosen, suffix);
    for (int slot = 0; slot < Session::slotCount; ++slot)
      if (!w.fileNameSlots[slot].empty() && w.fileNameSlots[slot] == name) return true;
  }
  return false;
}

}  // namespace

void TMainWindow::GeoTiff3Click(TObject*) {
  SaveDialog1->Filter = "TIFF|*.tif";
  photometric = 1;
  if (Form19->getProceed() && SaveDialog1->Execute()) {
    const std::string chosen = SaveDialog1->FileName;
    if (overwritesAnInput(*this, chosen)) {
      ShowMessage("The subset files would overwrite an opened file: please choose another name.");
    } else {
      // The cut made the subset's size slot 1's.
      if (threeBandSubsetPending || ImageForm->getSubsetRows() > 0) {
        bandSlot1Rows = ImageForm->subsetRows;
        bandSlot1Columns = ImageForm->subsetColumns;
      }
      const bool display = Form10->imageDisplayCheckBox->Checked();
      const struct {
        int source;
        const char* suffix;
        const char* label;
        TForm* window;
        bool closeOnly;
      } steps[] = {
          {2, "2.tif", "Output green band is:", ImageForm2, false},
          {3, "3.tif", "Output red band is:", ImageForm3, false},
          {1, "1.tif", "Output blue band is:", ImageForm, true},
      };
      // Only the bands a three-band subset shows; a one-band subset has band 1 alone.
      const bool threeBands = ImageForm2->Image1->Picture()->Bitmap()->Width() > 0;
      for (const auto& step : steps) {
        if (step.source != 1 && !threeBands) continue;
        if (step.source == 1) setCursor(crHourGlass);
        const std::string name = bandFileName(chosen, step.suffix);
        if (!saveBandGeoTiff("", name, step.source)) continue;
        saveLog(name);
        Form20->Memo1->Lines->Add(step.label + name);
        Form20->Memo1->Lines->Add(" ");
        if (display && !step.closeOnly) {
          step.window->Show();
        } else if (!display) {
          step.window->Close();
        }
      }
    }
  }
  setCursor(crDefault);
  enableMenuItems(*this, {"SubsetThreeBands1", "SubsetFourBands1", "SubsetFiveBands1", "bmp2",
                          "jpg31", "GeoTiff3"},
                  false);
  use8BitDisplayBitmaps = false;
  threeBandSubsetPending = false;
  ImageForm->setSubsetRows(0);
}
