// File | Save Subset Images (bmp, jpg, GeoTiff) for the bands a subset
// shows: one file a band, named after the chosen name with "band" and the
// band digit, and a label line each in the coordinate report. The four- and
// five-band subsets are cut here, the pan band at its ratio to the others.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "platform/ScratchFolder.h"
#include "writers/JpegSizeWarningForm.h"
#include "writers/OutputFile.h"
#include "writers/SaveFeedback.h"
#include "writers/PictureSaves.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SaveFileNames.h"
#include "writers/SessionMemory.h"
#include "writers/ShownImages.h"
#include "session/AllocationManager.h"

namespace {

// A band file name that is one of the session's inputs (however named) would
// overwrite it: the save is refused, with a message, before anything is cut.
bool overwritesAnInput(const std::string& chosen, const std::string& extension) {
  return refusedAsSessionInput(
      bandFileNames(chosen, {"1" + extension, "2" + extension, "3" + extension, "4" + extension,
                             "5" + extension, "6" + extension, "7" + extension, "8" + extension}));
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

// What a four- or five-band subset's save cuts and writes.
struct MultiBandCut {
  bool withPan = false;  // a pan band in slot 4
  bool withNir = false;  // a band of the others' size in slot 5
  PanCut pan;
};

// The four- and five-band sources are cut at the first save, once, by the
// box the band window holds: bands 1, 2, 5 and 3, and the pan band at its
// ratio to band 1 before the cut. A later save writes what the windows show.
MultiBandCut cutMultiBandSubset(TMainWindow& w) {
  MultiBandCut m;
  m.withPan = w.fourBandSubsetActive || w.fiveBandSubsetActive;
  m.withNir = w.fiveBandSubsetActive || w.fourBandSubsetLoaded;
  if (m.withPan) m.pan = panCutFor(w.bandSlot1Rows, w.bandSlot1Columns, w.bandSlot4Rows,
                                   w.bandSlot4Columns);
  if (m.withPan && m.pan.factor == 0) w.Memo1->Lines->Add("Unexecpected band size error");
  if (!(m.withPan || m.withNir) || ImageForm->subsetBand2 == nullptr) return m;
  ImageForm->subsetDisplayedBand();
  ImageForm->subsetImageForm2Band();
  if (m.withNir) ImageForm->subsetImageForm5Band();
  ImageForm->subsetImageForm3Band();
  if (m.pan.factor > 0) {
    (ImageForm->*m.pan.cut)();
    TBitmap* panPicture = pictureBitmap(ImageForm4);
    w.bandSlot4Rows = panPicture->Height();
    w.bandSlot4Columns = panPicture->Width();
  } else if (ImageForm->subsetBand4 != nullptr) {
    // A pan band no cut fits is not kept for a later save.
    AllocationManager().freeByteRows(ImageForm->subsetBand4, ImageForm->panRows);
    if (w.bandSlot4Bytes == ImageForm->subsetBand4) w.bandSlot4Bytes = nullptr;
    ImageForm->subsetBand4 = nullptr;
  }
  return m;
}

// Slot k's size from the picture of the window the band is shown in.
void sizeFrom(TForm* window, int& rows, int& columns) {
  TBitmap* picture = pictureBitmap(window);
  rows = picture->Height();
  columns = picture->Width();
}

// After a file of a subset save: its label line, and its window shown, or
// closed with its picture emptied, as "Display Subset Images" says.
void afterBandFile(const std::string& name, const char* label, TForm* window, bool closeOnly) {
  saveLog(name);
  if (label != nullptr) Form20->Memo1->Lines->Add(label + name);
  Form20->Memo1->Lines->Add(" ");
  if (window == nullptr) return;
  if (Form10->imageDisplayCheckBox->Checked()) {
    if (!closeOnly) window->Show();
  } else {
    window->Close();
    if (!closeOnly) pictureBitmap(window)->setSize(0, 0);
  }
}

// The picture saves: every shown band's window as a file, the four- and
// five-band subsets cut first. False when nothing was tried.
bool savePictureSubset(TMainWindow& w, const std::string& chosen, const std::string& extension,
                       const std::function<bool(TForm*, const std::string&)>& write) {
  if (overwritesAnInput(chosen, extension)) return false;
  const MultiBandCut m = cutMultiBandSubset(w);
  const bool threeBands = pictureBitmap(ImageForm2)->Width() > 0;
  const struct {
    bool when;
    TForm* window;
    const char* digit;
    const char* label;
    bool closeOnly;
  } steps[] = {
      {true, ImageForm, "1", "Output blue band is:", true},
      {threeBands, ImageForm2, "2", "Output green band is:", false},
      {m.withNir, ImageForm5, "5", "Output NIR band is:", false},
      {threeBands, ImageForm3, "3", "Output red band is:", false},
      {m.pan.factor > 0, ImageForm4, "4", "Output panchromatic band is:", false},
  };
  std::vector<std::string> names;
  for (const auto& step : steps)
    if (step.when) names.push_back(bandFileName(chosen, step.digit + extension));
  if (!replacingConfirmed(names)) return false;
  w.setCursor(crHourGlass);
  for (const auto& step : steps) {
    if (!step.when) continue;
    const std::string name = bandFileName(chosen, step.digit + extension);
    if (write(step.window, name)) afterBandFile(name, step.label, step.window, step.closeOnly);
  }
  w.setCursor(crDefault);
  return true;
}

// The haze transform's six to eight bands, as they are shown: bands 1 to 3,
// "Band 4", 5 and 6, then 7 and 8 when shown.
void saveHazeBands(TMainWindow& w, const std::string& chosen) {
  const struct {
    bool when;
    int source;
    const char* suffix;
  } files[] = {{true, 1, "1.tif"},  {true, 2, "2.tif"},  {true, 3, "3.tif"},
               {true, 10, "4.tif"}, {true, 5, "5.tif"},  {true, 6, "6.tif"},
               {w.hotSevenBandShown, 7, "7.tif"}, {w.hotEightBandShown, 88, "8.tif"}};
  std::vector<std::string> names;
  for (const auto& file : files)
    if (file.when) names.push_back(bandFileName(chosen, file.suffix));
  if (!replacingConfirmed(names)) return;
  w.use8BitDisplayBitmaps = true;
  w.Memo1->Lines->Add("seven files");
  w.setCursor(crHourGlass);
  for (const auto& file : files) {
    if (!file.when) continue;
    const std::string name = bandFileName(chosen, file.suffix);
    if (w.saveBandGeoTiff("", name, file.source)) saveLog(name);
    if (file.source == 3) w.setCursor(crDefault);
  }
  w.setCursor(crDefault);
}

}  // namespace

void TMainWindow::bmp2Click(TObject*) {
  SaveDialog1->Filter = "BMP|*.bmp";
  // Bands saved from windows then closed and emptied leave the subset saves
  // nothing to write.
  if (!chooseResultFile(*SaveDialog1)) return;
  if (savePictureSubset(*this, SaveDialog1->FileName, ".bmp", savePicture) &&
      !Form10->imageDisplayCheckBox->Checked())
    enableMenuItems(*this, {"bmp2", "jpg31", "GeoTiff3"}, false);
  ImageForm->setSubsetRows(0);
}

void TMainWindow::jpg31Click(TObject*) {
  SaveDialog1->Filter = "JPEG|*.jpg";
  logFreeMemory();
  // After "Abort Save" on the size warning nothing is written; the closing
  // steps still run.
  if (Form19->getProceed()) {
    if (!chooseResultFile(*SaveDialog1)) return;
    savePictureSubset(*this, SaveDialog1->FileName, ".jpg",
                      [](TForm* window, const std::string& name) {
                        return saveWithJpegImage(pictureBitmap(window), name, 0);
                      });
  }
  enableMenuItems(*this, {"bmp2", "jpg31", "GeoTiff3"}, false);
  ImageForm->setSubsetRows(0);
}

void TMainWindow::GeoTiff3Click(TObject*) {
  SaveDialog1->Filter = "TIFF|*.tif";
  const bool proceed = Form19->getProceed();
  if (proceed && !chooseResultFile(*SaveDialog1)) return;
  photometric = 1;
  if (proceed && !overwritesAnInput(SaveDialog1->FileName, ".tif")) {
    const std::string chosen = SaveDialog1->FileName;
    if (hotSevenBandShown || hotSixBandShown) {
      saveHazeBands(*this, chosen);
    } else {
      const MultiBandCut m = cutMultiBandSubset(*this);
      // The cut made the subset's size slot 1's.
      if (threeBandSubsetPending || ImageForm->getSubsetRows() > 0) {
        bandSlot1Rows = ImageForm->subsetRows;
        bandSlot1Columns = ImageForm->subsetColumns;
      }
      // Only the bands a subset shows; a one-band subset has band 1 alone.
      // The 16-bit pan-sharpened planes stand for bands 1 to 3, at the pan size.
      const bool planes = pan16BitResultHeld;
      const bool threeBands = planes || pictureBitmap(ImageForm2)->Width() > 0;
      panSizedResultShown = planes;
      const bool six = sixBandSubsetPending;
      if (six) use8BitDisplayBitmaps = true;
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
          {5, m.withNir, {}, "5.tif", nullptr, nullptr, "Output NIR band is:", ImageForm5, false},
          {3, threeBands, [&] { if (six) sizeFrom(ImageForm3, bandSlot3Rows, bandSlot3Columns); },
           "3.tif", "_3-Group1.tif", "_7-Group1.tif", "Output red band is:", ImageForm3, false},
          {4, m.pan.factor > 0, [&] { setPanRatio(*this, m.pan.factor); },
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
          // Four or five end members: the fourth, shown in window 5.
          {5, unmixingResultShown, {}, "4.tif", nullptr, nullptr, "Output endmember 4 is:", nullptr,
           false},
      };
      // The fourth member's file follows band 1's and needs the GeoKeys
      // band 1's write would free; Close frees them instead.
      const bool freeKeys = freeGeoKeysAfterWrite;
      if (unmixingResultShown) freeGeoKeysAfterWrite = false;
      // A step's name by its group in a change subset (null: by its suffix).
      auto grouped = [&](const auto& step) -> const char* {
        return group == 0 ? nullptr : group == 1 ? step.firstGroup : step.secondGroup;
      };
      auto nameOf = [&](const auto& step) {
        return bandFileName(chosen, grouped(step) ? grouped(step) : step.suffix);
      };
      std::vector<std::string> names;
      for (const auto& step : steps)
        if (step.when) names.push_back(nameOf(step));
      const bool replace = replacingConfirmed(names);
      for (const auto& step : steps) {
        if (!replace || !step.when) continue;
        if (step.before) step.before();
        const bool changeName = grouped(step) != nullptr;
        const std::string name = nameOf(step);
        const char* const plane = !planes            ? ""
                                  : step.source == 2 ? "gArrayScratchFile.bin"
                                  : step.source == 3 ? "rArrayScratchFile.bin"
                                                     : "bArrayScratchFile.bin";
        if (saveBandGeoTiff(planes ? scratchPath(plane) : "", name, step.source))
          afterBandFile(name, changeName ? nullptr : step.label, planes ? nullptr : step.window,
                        step.closeOnly);
      }
      freeGeoKeysAfterWrite = freeKeys;
      panSizedResultShown = false;
      sixBandSubsetPending = false;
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

std::vector<std::pair<std::string, bool>> TMainWindow::saveSubsetRunGeoTiffs(int run) {
  photometric = 1;
  use8BitDisplayBitmaps = false;
  setPanRatio(*this, 0);
  sizeFrom(ImageForm, bandSlot1Rows, bandSlot1Columns);
  const bool empty = bandSlot1Rows <= 0 || bandSlot1Columns <= 0;
  // The second scene's files carry its own corner, moved by the same box.
  const double firstX = upperLeftX, firstY = upperLeftY;
  const double secondX = extentCorners[4] + ImageForm->subsetFirstColumn * pixelScaleX;
  const double secondY = extentCorners[5] - ImageForm->subsetFirstRow * pixelScaleY;
  const struct {
    int source;
    TForm* window;
    int Session::*rows;
    int Session::*columns;
    bool shown;
  } steps[] = {
      {2, ImageForm2, &Session::bandSlot2Rows, &Session::bandSlot2Columns, true},
      {3, ImageForm3, &Session::bandSlot3Rows, &Session::bandSlot3Columns, true},
      {5, ImageForm5, &Session::bandSlot5Rows, &Session::bandSlot5Columns, false},
      {4, ImageForm4, &Session::bandSlot4Rows, &Session::bandSlot4Columns, true},
      {6, ImageForm6, &Session::bandSlot6Rows, &Session::bandSlot6Columns, true},
      {1, ImageForm, &Session::bandSlot1Rows, &Session::bandSlot1Columns, false},
  };
  std::vector<std::pair<std::string, bool>> files;
  for (const auto& step : steps) {
    const std::string name = subsetRunFileName(outputBaseName, step.source, run);
    // Every file takes the size of the window its band is shown in.
    sizeFrom(step.window, this->*step.rows, this->*step.columns);
    bandSlot1Rows = this->*step.rows;
    bandSlot1Columns = this->*step.columns;
    const bool second = step.source >= 4 && step.source <= 6;
    upperLeftX = second ? secondX : firstX;
    upperLeftY = second ? secondY : firstY;
    if (step.source == 1) {
      sixBandSubsetPending = false;
      setCursor(crHourGlass);
    }
    // An output never replaces one of the files it is made from.
    const bool refused = empty || isSessionInputFile(name);
    const bool written = !refused && saveBandGeoTiff("", name, step.source);
    if (written)
      afterBandFile(name, "Output green band is:", step.shown ? step.window : nullptr, false);
    files.emplace_back(name, written);
  }
  setCursor(crDefault);
  enableMenuItems(*this, {"SubsetThreeBands1", "SubsetFourBands1", "SubsetFiveBands1", "bmp2",
                          "jpg31", "GeoTiff3"},
                  false);
  use8BitDisplayBitmaps = false;
  return files;
}
