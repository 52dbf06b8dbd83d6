// File | Save Subset Images | GeoTiff for the bands a subset shows: one
// GeoTIFF file a band, named after the chosen name with "band" and the band
// digit, and a label line each in the coordinate report. The four- and
// five-band subsets are cut here, the pan band at its ratio to the others.
#include <functional>

#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "geometry/Form10.h"
#include "geometry/Form20.h"
#include "writers/Form19.h"
#include "writers/SaveFeedback.h"
#include "writers/SaveFileNames.h"
#include "writers/ShownImages.h"
#include "session/AllocationManager.h"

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

// The pan band's cut by its size against band 1's before any cut: twice,
// four times, three times the size (or a pixel or two less), or the same.
struct PanCut {
  int factor = 0;  // 0: no cut fits
  void (TImageForm::*cut)() = nullptr;
};

PanCut panCutFor(int rows, int columns, int panRows, int panColumns) {
  auto is = [&](int k, int lessColumns, int lessRows) {
    return panColumns == k * columns - lessColumns && panRows == k * rows - lessRows;
  };
  if (is(2, 1, 1) || is(2, 0, 0)) return {2, &TImageForm::subsetPanBand2X};
  if (is(4, 1, 1) || is(4, 4, 0) || is(4, 0, 4) || is(4, 0, 0))
    return {4, &TImageForm::subsetPanBand4X};
  if (is(3, 0, 0) || is(3, 1, 1) || is(3, 2, 2)) return {3, &TImageForm::subsetPanBand3X};
  if (is(1, 0, 0)) return {1, &TImageForm::subsetPanBandForSave};
  return {};
}

// The pan file's pixel is the multispectral one over the factor; every
// other file keeps the session's.
void setPanRatio(TMainWindow& w, int factor) {
  w.panResultDoubled = factor == 2;
  w.panResultTripled = factor == 3;
  w.panResultQuadrupled = factor == 4;
  w.panResultSextupled = false;
}

}  // namespace

void TMainWindow::GeoTiff3Click(TObject*) {
  SaveDialog1->Filter = "TIFF|*.tif";
  photometric = 1;
  const int rows0 = bandSlot1Rows, columns0 = bandSlot1Columns;
  if (Form19->getProceed() && SaveDialog1->Execute()) {
    const std::string chosen = SaveDialog1->FileName;
    if (overwritesAnInput(*this, chosen)) {
      ShowMessage("The subset files would overwrite an opened file: please choose another name.");
    } else {
      const bool withPan = fourBandSubsetActive || fiveBandSubsetActive;
      const bool withNir = fiveBandSubsetActive || fourBandSubsetLoaded;
      // The four- and five-band sources are cut here, once: a later save
      // writes what the windows already show.
      const bool cut = (withPan || withNir) && ImageForm->subsetBand2 != nullptr;
      if (cut) {
        ImageForm->subsetDisplayedBand();
        ImageForm->subsetImageForm2Band();
      }
      // The cut made the subset's size slot 1's.
      if (threeBandSubsetPending || ImageForm->getSubsetRows() > 0) {
        bandSlot1Rows = ImageForm->subsetRows;
        bandSlot1Columns = ImageForm->subsetColumns;
      }
      const bool display = Form10->imageDisplayCheckBox->Checked();
      // Only the bands a subset shows; a one-band subset has band 1 alone.
      const bool threeBands = ImageForm2->Image1->Picture()->Bitmap()->Width() > 0;
      const PanCut pan = withPan ? panCutFor(rows0, columns0, bandSlot4Rows, bandSlot4Columns)
                                 : PanCut{};
      if (withPan && pan.factor == 0) Memo1->Lines->Add("Unexecpected band size error");
      const bool six = sixBandSubsetPending;
      if (six) use8BitDisplayBitmaps = true;
      // Slot k's size from the picture of the window the band is shown in.
      auto sizeFrom = [](TForm* window, int& rows, int& columns) {
        TBitmap* picture = pictureBitmap(window);
        rows = picture->Height();
        columns = picture->Width();
      };
      if (six) sizeFrom(ImageForm, bandSlot1Rows, bandSlot1Columns);
      // A change subset names its files by group instead (GeoTIFF only).
      const int group = !Form10->changeCheckBox->Checked() ? 0
                        : Form10->RadioButton1->Checked()  ? 1
                        : Form10->RadioButton2->Checked()  ? 2
                                                           : 0;
      const struct {
        int source;
        bool when;
        std::function<void()> before;
        const char* suffix;
        const char* firstGroup;
        const char* secondGroup;
        const char* label;
        TForm* window;
        bool closeOnly;
      } steps[] = {
          {2, threeBands, [&] { if (six) sizeFrom(ImageForm2, bandSlot2Rows, bandSlot2Columns); },
           "2.tif", "_2-Group1.tif", "_5-Group1.tif", "Output green band is:", ImageForm2, false},
          {5, withNir, [&] { if (cut) ImageForm->subsetImageForm5Band(); }, "5.tif", nullptr,
           nullptr, "Output NIR band is:", ImageForm5, false},
          {3, threeBands,
           [&] {
             if (cut) ImageForm->subsetImageForm3Band();
             if (six) sizeFrom(ImageForm3, bandSlot3Rows, bandSlot3Columns);
           },
           "3.tif", "_3-Group1.tif", "_7-Group1.tif", "Output red band is:", ImageForm3, false},
          {4, pan.factor > 0,
           [&] {
             if (cut) (ImageForm->*pan.cut)();
             sizeFrom(ImageForm4, bandSlot4Rows, bandSlot4Columns);
             setPanRatio(*this, pan.factor);
           },
           "4.tif", nullptr, nullptr, "Output panchromatic band is:", ImageForm4, false},
          {5, fourBandResizeShown || six,
           [&] {
             setPanRatio(*this, 0);
             sizeFrom(ImageForm5, bandSlot5Rows, bandSlot5Columns);
             bandSlot1Rows = bandSlot5Rows;
             bandSlot1Columns = bandSlot5Columns;
           },
           "5.tif", "_2-Group2.tif", "_5-Group2.tif", "Output NIR band is:", nullptr, false},
          {4, six, [&] { sizeFrom(ImageForm4, bandSlot4Rows, bandSlot4Columns); }, "4.tif",
           "_1-Group2.tif", "_4-Group2.tif", "Output green band is:", ImageForm4, false},
          {6, six, [&] { sizeFrom(ImageForm6, bandSlot6Rows, bandSlot6Columns); }, "6.tif",
           "_3-Group2.tif", "_7-Group2.tif", "Output green band is:", ImageForm6, false},
          {1, true, [&] { setPanRatio(*this, 0); setCursor(crHourGlass); }, "1.tif",
           "_1-Group1.tif", "_4-Group1.tif", "Output blue band is:", ImageForm, true},
      };
      for (const auto& step : steps) {
        if (!step.when) continue;
        if (step.before) step.before();
        const char* const grouped = group == 1 ? step.firstGroup : step.secondGroup;
        const bool changeName = group != 0 && grouped != nullptr;
        const std::string name = bandFileName(chosen, changeName ? grouped : step.suffix);
        if (!saveBandGeoTiff("", name, step.source)) continue;
        saveLog(name);
        if (!changeName) Form20->Memo1->Lines->Add(step.label + name);
        Form20->Memo1->Lines->Add(" ");
        if (step.window == nullptr) continue;
        if (display && !step.closeOnly) {
          step.window->Show();
        } else if (!display) {
          step.window->Close();
        }
      }
      sixBandSubsetPending = false;
      // A pan band no cut fits is not kept for a later save.
      if (cut && ImageForm->subsetBand4 != nullptr) {
        AllocationManager().freeByteRows(ImageForm->subsetBand4, ImageForm->panRows);
        if (bandSlot4Bytes == ImageForm->subsetBand4) bandSlot4Bytes = nullptr;
        ImageForm->subsetBand4 = nullptr;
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
