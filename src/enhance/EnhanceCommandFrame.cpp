/*
 * Carries the steps that enhancement commands have in common: choosing an input kind, loading
 * slots, drawing a result and putting the controls back. The path found by choosePath selects the
 * loaders in loadSlots and the reader in readColorPlanes. Loaders leave their arrays in members of
 * the main window or of the global geotiffFileController; the code here moves each pointer out and
 * nulls the member, so that Bands or ColorPlanes becomes the holder that frees it. A TIFF load
 * through loadSlots needs geotiffFileController to exist already, while readTiffPlanes makes and
 * deletes its own. The bitmap drawer and the L1G reader are made on demand and deleted only by the
 * code that made them.
 */
#include "enhance/EnhanceCommandFrame.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/PngRowReader.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gBandDigit.h"
#include "formats/l1g/L1gReader.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "session/SessionRecord.h"

namespace enhance {

// These lists take ".tif" but not ".tiff", which colorPaths accepts as well. An extension in no
// list, such as ".JPG", makes choosePath return Path::none.
const std::vector<PathRule> grayPaths = {
    {Path::tiff, {".tif", ".TIF"}}, {Path::bitmap, {".bmp", ".jpg"}}, {Path::l1g, {".L1G"}}};
const std::vector<PathRule> colorPaths = {{Path::tiff, {".tif", ".TIF", ".tiff"}},
                                          {Path::png, {".png", ".PNG"}},
                                          {Path::bitmap, {".bmp", ".jpg"}}};
const std::vector<PathRule> tiffOnly = {{Path::tiff, {".tif", ".TIF"}}};

const char* const unrecognizedType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const incorrectTiff =
    "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression must=1), "
    "incompatible bit depth, etc.";
const char* const unexpectedSizes = "Unexpected row and column sizes.  Check your input files.";

// All slots must fit one and the same rule: ".tif" with ".TIF" gives Path::tiff, ".tif" with
// ".bmp" gives Path::none. An empty slot list fits the first rule, because all_of is true for an
// empty range.
Path choosePath(const TMainWindow& w, const std::vector<int>& slots,
                const std::vector<PathRule>& rules) {
  for (const PathRule& rule : rules) {
    const bool all = std::all_of(slots.begin(), slots.end(), [&](int slot) {
      const std::string& extension = w.extensionSlots[slot - 1];
      return std::find(rule.extensions.begin(), rule.extensions.end(), extension) !=
             rule.extensions.end();
    });
    if (all) return rule.path;
  }
  return Path::none;
}

bool isGrayTiff(const TMainWindow& w) {
  return w.grayBandProbed(ProbedDepth::eightOrSixteen);
}

namespace {

// A header read for its layout alone: nothing logged, and the session's
// values (the georeference a header carries) left as they were.
class QuietHeaderReads {
 public:
  // The session is recorded and the current feedback remembered before the silent one takes over.
  // silent_ is already constructed at that point, since members are built before the constructor's
  // body runs.
  explicit QuietHeaderReads(TMainWindow& w) : w_(w), session_(w), shown_(feedback()) { setFeedback(&silent_); }
  ~QuietHeaderReads() {
    // The earlier feedback must be back before silent_ is destroyed with this object. As a
    // destructor this also runs when a header read throws.
    setFeedback(&shown_);
    session_.putBack(w_);
  }
  // A copy would put the session and the feedback back a second time, possibly over newer values.
  QuietHeaderReads(const QuietHeaderReads&) = delete;
  QuietHeaderReads& operator=(const QuietHeaderReads&) = delete;

 private:
  TMainWindow& w_;
  const SessionRecord session_;
  Feedback& shown_;
  SilentFeedback silent_;
};

}  // namespace

bool grayTiffFiles(TMainWindow& w, const std::vector<int>& slots) {
  const QuietHeaderReads quiet(w);
  return std::all_of(slots.begin(), slots.end(), [&](int slot) {
    // A fresh controller for each slot, so no header field of one file carries over to the next.
    // The test stops at the first file that fails, and a header that could not be previewed counts
    // as a failure.
    GEOTIFF_FILE_CONTROLLER file;
    file.previewTiffHeader(w.fileNameSlots[slot - 1].c_str(), 1);
    return file.headerPreviewed() &&
           grayBandLayout({file.getCompression(), file.getPhotometric(), file.getBitsPerSample(),
                           file.getBitsPerSampleCount(), file.getPlanarConfiguration(), file.getSamplesPerPixel()},
                          ProbedDepth::eightOrSixteen);
  });
}

bool isRgbTiff(const TMainWindow& w) {
  // TIFF tag values: compression 1 means none, photometric 2 means RGB, and planar configuration 1
  // interleaves the samples where 2 stores them as separate planes.
  return w.compression == 1 && w.photometric == 2 &&
         (w.bitsPerSampleCount == 3 || w.bitsPerSampleCount == 4 || w.bitsPerSampleCount == 8) &&
         (w.planarConfiguration == 1 || w.planarConfiguration == 2);
}

// Looks at one depth only, so a band loaded as bytes does not count when 16 bits are asked for. n
// must not exceed Bands::most.
bool Bands::filled(int n, bool sixteenBit) const {
  for (int k = 0; k < n; ++k)
    if (sixteenBit ? !words[k] : !bytes[k]) return false;
  return true;
}

// Sizes below 1 are refused on their own account: bands of 0 x 0 would otherwise pass as equal.
bool Bands::sameSize(int n) const {
  for (int k = 0; k < n; ++k)
    if (rows[k] < 1 || columns[k] < 1 || rows[k] != rows[0] || columns[k] != columns[0])
      return false;
  return true;
}

namespace {

using Controller = GEOTIFF_FILE_CONTROLLER;

// Member pointers that describe one slot, so that loadSlots can treat the seven slots in a single
// loop. The TIFF loaders deliver through bytes or words in the controller, the bitmap and L1G
// loaders through sessionBytes in the main window.
struct SlotLoaders {
  bool (TMainWindow::*tiff)();
  void (TMainWindow::*bitmap)();
  bool (TMainWindow::*l1g)();
  unsigned char** Controller::*bytes;
  uint16_t** Controller::*words;
  unsigned char** TMainWindow::*sessionBytes;
  int TMainWindow::*rows;
  int TMainWindow::*columns;
};

// Indexed by slot number minus 1, so the rows must stay in slot order. The fourth row names the
// pan loaders.
const SlotLoaders slotLoaders[7] = {
    {&TMainWindow::loadGeoTiffSlot1, &TMainWindow::loadBitmapSlot1,
     &TMainWindow::loadL1gSlot1, &Controller::band1Array,
     &Controller::band1Array16, &TMainWindow::bandSlot1Bytes, &TMainWindow::bandSlot1Rows,
     &TMainWindow::bandSlot1Columns},
    {&TMainWindow::loadGeoTiffSlot2, &TMainWindow::loadBitmapSlot2,
     &TMainWindow::loadL1gSlot2, &Controller::band2Array,
     &Controller::band2Array16, &TMainWindow::bandSlot2Bytes, &TMainWindow::bandSlot2Rows,
     &TMainWindow::bandSlot2Columns},
    {&TMainWindow::loadGeoTiffSlot3, &TMainWindow::loadBitmapSlot3,
     &TMainWindow::loadL1gSlot3, &Controller::band3Array,
     &Controller::band3Array16, &TMainWindow::bandSlot3Bytes, &TMainWindow::bandSlot3Rows,
     &TMainWindow::bandSlot3Columns},
    {&TMainWindow::loadGeoTiffPanSlot4, &TMainWindow::loadBitmapPanSlot4,
     &TMainWindow::loadL1gPanSlot4, &Controller::band4Array,
     &Controller::band4Array16, &TMainWindow::bandSlot4Bytes, &TMainWindow::bandSlot4Rows,
     &TMainWindow::bandSlot4Columns},
    {&TMainWindow::loadGeoTiffSlot5, &TMainWindow::loadBitmapSlot5,
     &TMainWindow::loadL1gSlot5, &Controller::band5Array,
     &Controller::band5Array16, &TMainWindow::bandSlot5Bytes, &TMainWindow::bandSlot5Rows,
     &TMainWindow::bandSlot5Columns},
    {&TMainWindow::loadGeoTiffSlot6, &TMainWindow::loadBitmapSlot6,
     &TMainWindow::loadL1gSlot6, &Controller::band6Array,
     &Controller::band6Array16, &TMainWindow::bandSlot6Bytes, &TMainWindow::bandSlot6Rows,
     &TMainWindow::bandSlot6Columns},
    {&TMainWindow::loadGeoTiffSlot7, &TMainWindow::loadBitmapSlot7,
     &TMainWindow::loadL1gSlot7, &Controller::band7Array,
     &Controller::band7Array16, &TMainWindow::bandSlot7Bytes, &TMainWindow::bandSlot7Rows,
     &TMainWindow::bandSlot7Columns},
};

}  // namespace

bool loadBands(TMainWindow& w, Path path, int count, Bands& bands, bool logPaths) {
  std::vector<int> slots;
  for (int slot = 1; slot <= count; ++slot) slots.push_back(slot);
  return loadSlots(w, path, slots, bands, logPaths);
}

// All or nothing: one file that is off the metadata's size empties the result, so a list as long
// as slots means that every file matched.
std::vector<int64_t> l1gFileSizes(TMainWindow& w, const std::vector<int>& slots) {
  std::vector<int64_t> sizes;
  if (!w.l1gMetadataOk) return sizes;
  for (int slot : slots) {
    const bool pan = slot == 4;
    if (!l1gReader->hasBandSize(w.fileNameSlots[size_t(slot - 1)],
                                pan ? w.l1gPanLines : w.l1gBandLines,
                                pan ? w.l1gPanSamples : w.l1gBandSamples))
      return {};
    // Taken before the next slot's check, which runs on the same reader.
    sizes.push_back(l1gReader->lastFileSize);
  }
  return sizes;
}

namespace {

// The L1G files of the slots at the metadata's sizes (slot 4 at the pan
// size): each holds its size, and the band files have one byte size.
bool l1gFilesSized(TMainWindow& w, const std::vector<int>& slots) {
  const std::vector<int64_t> sizes = l1gFileSizes(w, slots);
  if (sizes.size() != slots.size() || !w.l1gMetadataOk) return false;
  // -1 means that no band file has been seen yet; the first one sets the size the others must
  // equal.
  int64_t bandFileSize = -1;
  for (size_t k = 0; k < slots.size(); ++k) {
    // The pan file has a size of its own and is left out of the comparison: for slots 1, 4 and 2,
    // sizes of 100, 400 and 100 pass.
    if (slots[k] == 4) continue;
    if (bandFileSize >= 0 && sizes[k] != bandFileSize) return false;
    bandFileSize = sizes[k];
  }
  return true;
}

// One L1G slot at the metadata's size; down-sampling, which would leave the
// array smaller than that size, is off meanwhile.
bool loadL1gSlot(TMainWindow& w, const SlotLoaders& slot, bool pan) {
  // The user's choice is remembered here and put back right after the load.
  const bool resampling = w.resamplingCheckBox->Checked();
  w.resamplingCheckBox->setChecked(false);
  const bool loaded = (w.*slot.l1g)();
  w.resamplingCheckBox->setChecked(resampling);
  // The metadata's size becomes the slot's size. loadSlots copies it into Bands, where
  // releaseBands uses it as the number of rows to free.
  w.*slot.rows = pan ? w.l1gPanLines : w.l1gBandLines;
  w.*slot.columns = pan ? w.l1gPanSamples : w.l1gBandSamples;
  return loaded;
}

}  // namespace

L1gSet::L1gSet(TMainWindow& w, bool bandDigitRule) {
  // A non-null l1gReader also tells loadSlots that a set is already running: it then makes none of
  // its own and skips the file size check.
  l1gReader = new L1G_READER;
  w.l1gMetadataOk = w.loadL1gMetadata();
  // In TIFF terms 1 is gray with zero as black, so isRgbTiff does not hold on values left by an
  // earlier colour file.
  w.photometric = 1;
  w.bandSlot1Rows = w.l1gBandLines;
  w.bandSlot1Columns = w.l1gBandSamples;
  // Comes last, so that a size set by the band digit is not overwritten by the two assignments
  // above.
  if (bandDigitRule) applyL1gBandDigit(w);
}

L1gSet::~L1gSet() {
  delete l1gReader;
  // The null lets the next L1G load see that no set is running.
  l1gReader = nullptr;
}

// Runs the path's loader for each slot and moves the array it left into bands, stopping at the
// first failure. Bands loaded before a failure stay in bands, so the caller has to call
// releaseBands after a false result too.
bool loadSlots(TMainWindow& w, Path path, const std::vector<int>& slots, Bands& bands,
               bool logPaths) {
  bands.path = path;
  // Only a drawer made here is deleted at the end; one that was already running stays with its
  // owner.
  const bool ownDrawer = (path == Path::bitmap || path == Path::l1g) && !inputBmpImage;
  if (ownDrawer) inputBmpImage = new CREATE_BMP_IMAGE;
  std::optional<L1gSet> ownSet;
  if (path == Path::l1g && !l1gReader) ownSet.emplace(w, bands.l1gBandDigitRule);
  // With a set of its own, the function checks the file sizes first, and a mismatch means no slot
  // is loaded at all. Inside a caller's set the check is skipped.
  bool loaded = !ownSet || l1gFilesSized(w, slots);
  // k is the place in bands and slots[k] the slot itself: slots 4 and 2 land in bands 0 and 1.
  // Bands has room for six, so a seventh slot in the list is not loaded.
  for (size_t k = 0; k < slots.size() && k < size_t(Bands::most) && loaded; ++k) {
    const SlotLoaders& slot = slotLoaders[slots[k] - 1];
    // Zeroed so that a TIFF or bitmap loader that sets no size leaves 0 here, which sameSize
    // refuses, and not the size of an earlier file.
    w.*slot.rows = w.*slot.columns = 0;
    if (path == Path::tiff) {
      Controller& controller = *geotiffFileController;
      // Cleared first, so that a pointer found after the call can only come from this load.
      controller.*slot.bytes = nullptr;
      controller.*slot.words = nullptr;
      loaded = (w.*slot.tiff)();
      // The exchange hands the array over to bands and leaves null behind, so the controller no
      // longer points at memory that releaseBands will free.
      bands.bytes[k] = std::exchange(controller.*slot.bytes, nullptr);
      bands.words[k] = std::exchange(controller.*slot.words, nullptr);
    } else if (path == Path::bitmap) {
      w.*slot.sessionBytes = nullptr;
      (w.*slot.bitmap)();
      bands.bytes[k] = std::exchange(w.*slot.sessionBytes, nullptr);
      // The bitmap loader returns nothing, so the array it left is the only sign of success.
      loaded = bands.bytes[k] != nullptr;
    } else if (path == Path::l1g) {
      w.*slot.sessionBytes = nullptr;
      loaded = loadL1gSlot(w, slot, slots[k] == 4);
      bands.bytes[k] = std::exchange(w.*slot.sessionBytes, nullptr);
      loaded = loaded && bands.bytes[k] != nullptr;
    } else {
      loaded = false;
    }
    // Recorded for a failed slot as well: should its loader have left an array, releaseBands needs
    // the row count to free it.
    bands.rows[k] = w.*slot.rows;
    bands.columns[k] = w.*slot.columns;
    bands.count = int(k) + 1;
    if (loaded && logPaths) log(w, w.fileNameSlots[slots[k] - 1]);
  }
  if (ownDrawer) {
    delete inputBmpImage;
    inputBmpImage = nullptr;
  }
  return loaded;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. rows must be the
// count the band was allocated with. freeWords and freeFloats follow the same rule.
void freeBytes(unsigned char**& band, int rows) {
  if (!band) return;
  AllocationManager manager;
  manager.freeByteRows(band, rows);
  band = nullptr;
}

void freeWords(uint16_t**& band, int rows) {
  if (!band) return;
  AllocationManager manager;
  manager.freeUInt16Rows(band, rows);
  band = nullptr;
}

void freeFloats(float**& band, int rows) {
  if (!band) return;
  AllocationManager manager;
  manager.freeFloatRows(band, rows);
  band = nullptr;
}

void keepSlot1Words(TMainWindow& w, uint16_t** band) {
  // Passing the array that is already kept does not free it. Any other kept array is freed with
  // bandSlot1Rows, which must therefore still be the old array's row count at this point.
  if (w.bandSlot1Words != band) freeWords(w.bandSlot1Words, w.bandSlot1Rows);
  w.bandSlot1Words = band;
  w.ownsSlot1Words = true;
}

void releaseBands(Bands& bands) {
  // Goes through all six places and not just count; empty ones are null and are passed over.
  for (int k = 0; k < Bands::most; ++k) {
    freeBytes(bands.bytes[k], bands.rows[k]);
    freeWords(bands.words[k], bands.rows[k]);
  }
}

namespace {

const char* const rgbLayout = "This does not appear to be an acceptable RGB image";

unsigned char** allocatePlane(int rows, int columns) {
  AllocationManager manager;
  return manager.allocateByteRows(nullptr, rows, columns);
}

bool readTiffPlanes(TMainWindow& w, ColorPlanes& planes, int slot) {
  // The controller is global because the loading code works through that pointer. It lives only
  // for this one read.
  geotiffFileController = new Controller;
  Controller& controller = *geotiffFileController;
  log(w, w.fileNameSlots[slot - 1]);
  controller.openTiffFile(w.fileNameSlots[slot - 1].c_str(), 1);
  planes.rows = w.bandSlot1Rows = w.currentRows;
  planes.columns = w.bandSlot1Columns = w.currentColumns;
  // Bands 1, 2 and 3 become blue, green and red. They are taken out before the controller is
  // deleted, so the planes do not depend on it.
  planes.plane[0] = std::exchange(controller.band1Array, nullptr);
  planes.plane[1] = std::exchange(controller.band2Array, nullptr);
  planes.plane[2] = std::exchange(controller.band3Array, nullptr);
  delete geotiffFileController;
  geotiffFileController = nullptr;
  // The reader loads only the layouts it knows; the others leave no planes.
  if (planes.plane[0] && planes.plane[1] && planes.plane[2] && planes.rows > 0 &&
      planes.columns > 0)
    return true;
  Refuse(rgbLayout);
  return false;
}

bool readPngPlanes(TMainWindow& w, ColorPlanes& planes, int slot) {
  PngRowReader png;
  if (!startPngPicture(png, w.fileNameSlots[slot - 1], PngRowReader::Conversion::rgb)) return false;
  if (!png.readable()) {
    Refuse("Incompatible PNG file type.");
    return false;
  }
  const int rows = png.height(), columns = png.width();
  // The size is recorded before the planes are allocated, because releaseColorPlanes needs
  // planes.rows if the read breaks off.
  planes.rows = w.bandSlot1Rows = rows;
  planes.columns = w.bandSlot1Columns = columns;
  showPngReadingProgress(w, rows);
  for (auto& plane : planes.plane) plane = allocatePlane(rows, columns);
  const bool read = png.readRows([&](int row, const uint8_t* data) {
    for (int c = 0; c < columns; ++c) {
      // The row data comes as red, green, blue and the planes are kept as blue, green, red, so the
      // order is turned round: column 2 takes red from byte 6, green from 7 and blue from 8.
      planes.plane[0][row][c] = data[3 * c + 2];
      planes.plane[1][row][c] = data[3 * c + 1];
      planes.plane[2][row][c] = data[3 * c];
    }
    w.ProgressBar1->StepBy(1);
    // Lets the window handle its messages after each row, so the progress bar is repainted during
    // a long read.
    w.processMessages();
  });
  w.ProgressBar1->Hide();
  // Planes filled in part are left as they are; readColorPlanes releases them.
  if (!read) return false;
  log(w, "Done reading .png file.");
  w.currentRows = rows;
  return true;
}

// Decodes through the RGB window: the file becomes that window's picture, and the planes are then
// copied from it. Whatever the window showed before is replaced.
bool readPicturePlanes(TMainWindow& w, ColorPlanes& planes, int slot) {
  CREATE_BMP_IMAGE drawer;
  if (!drawer.loadColorBmpJpegIntoRGBForm(w.fileNameSlots[slot - 1], w.extensionSlots[slot - 1],
                                          false))
    return false;
  const TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  const int rows = picture->Height(), columns = picture->Width();
  if (rows < 1 || columns < 1) return false;
  planes.rows = w.bandSlot1Rows = w.currentRows = rows;
  planes.columns = w.bandSlot1Columns = w.currentColumns = columns;
  for (auto& plane : planes.plane) plane = allocatePlane(rows, columns);
  drawer.copyBlueFromRGBForm(planes.plane[0], rows, columns);
  drawer.copyGreenFromRGBForm(planes.plane[1], rows, columns);
  drawer.copyRedFromRGBForm(planes.plane[2], rows, columns);
  return true;
}

}  // namespace

bool readColorPlanes(TMainWindow& w, Path path, ColorPlanes& planes, int slot) {
  bool read = false;
  switch (path) {
    case Path::tiff:
      // Tests the values of the last probed header, so the file to be read must also be the one
      // probed last.
      if (!isRgbTiff(w)) {
        Refuse(rgbLayout);
        return false;
      }
      read = readTiffPlanes(w, planes, slot);
      break;
    case Path::png:
      read = readOrSay([&] { return readPngPlanes(w, planes, slot); },
                       "Incorrect PNG file type or PNG file read error.");
      break;
    case Path::bitmap:
      read = readPicturePlanes(w, planes, slot);
      break;
    default:
      Refuse(unrecognizedType);
      return false;
  }
  if (read) return true;
  // Every caller stops here, also where the reader failed without a word.
  EndCommandEarly();
  // Frees what a broken read left behind, so a caller has planes to release only after a true
  // result.
  releaseColorPlanes(planes);
  return false;
}

void releaseColorPlanes(ColorPlanes& planes) {
  for (auto& plane : planes.plane) freeBytes(plane, planes.rows);
}

void openCommand(TMainWindow& w) {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->removeHighlightsCheckBox->setChecked(false);
  if (w.inputBoxResetPending) box->resetColorDefaults();
  // The pending reset is used up here, so options set afterwards outlast the next command unless a
  // new reset is asked for.
  w.inputBoxResetPending = false;
}

void closeCommand(TMainWindow& w) {
  w.fileCounter = 0;
  defaultCursor();
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
}

void closeTwoFileCommand(TMainWindow& w, bool closeWindows) {
  w.fileCounter = 0;
  defaultCursor();
  if (closeWindows)
    for (TForm* form : std::initializer_list<TForm*>{ImageForm2, ImageForm3, ImageForm4, RGBForm})
      form->Close();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  if (!box->saveSettingsCheckbox->Checked()) box->resetAllDefaults();
  enableMenuItems(w, {"ComputeRunningAverage1"});
  enableMenuItems(w, {"Open1"}, false);
  w.imageProcessingCheck->Hide();
  w.resamplingCheckBox->Hide();
  box->setGapFillChannelMode(false);
  // Set after resetAllDefaults, so the tick holds whatever that reset does to the box. openCommand
  // takes it off again for the one-file commands.
  box->removeHighlightsCheckBox->setChecked(true);
}

void restoreInterpolationChoice() {
  TimageProcessingInputBox* box = imageProcessingInputBox;
  box->LSQR->setChecked(false);
  box->LSQRCheckBox->setChecked(false);
  box->LSQRComboBox->setText("10");
  box->Offset->setChecked(true);
  box->laplacianCheckBox->setChecked(false);
}

// On the normal path the cursor is not touched here, so body or cleanup has to bring it back after
// hourglass.
void guarded(const std::function<void()>& body, const std::function<void()>& cleanup) {
  try {
    body();
  } catch (const EConvertError& e) {
    // A number box's text that is no number is named, not taken for a bad file.
    EndCommandEarly();
    Application->ShowException(e);
    defaultCursor();
  } catch (const std::exception&) {
    Refuse(
        "There was a problem processing the file.  Check to see that this is a valid file.");
    defaultCursor();
  }
  // Reached after success and after either handler. It stands outside the try block, so an
  // exception thrown by cleanup itself goes on to the caller.
  cleanup();
}

bool showGrayResult(TMainWindow& w, unsigned char** band, int rows, int columns) {
  const bool drawn = withDisplayDrawer(
      [&](CREATE_BMP_IMAGE& drawer) { return drawer.writeGray24ToImageForm(band, rows, columns); });
  // The drawer said why; the picture is the command's result.
  if (!drawn) {
    EndCommandEarly();
    return false;
  }
  // The window now holds a picture drawn by the 24-bit writer, so the flag for 8-bit display
  // bitmaps must not stay set.
  w.use8BitDisplayBitmaps = false;
  w.imageFormShown[TMainWindow::imageFormIndex] = true;
  ImageForm->Show();
  ImageForm->BringToFront();
  return true;
}

bool showColorResult(TMainWindow& w, unsigned char** blue, unsigned char** green,
                     unsigned char** red, int rows, int columns) {
  // The three planes go in as blue, green, red, the same order as ColorPlanes::plane 0, 1 and 2.
  const bool drawn = withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeRgb24ToRGBForm(blue, green, red, rows, columns);
  });
  if (!drawn) {
    EndCommandEarly();
    return false;
  }
  w.setRgbFormShown(true);
  RGBForm->Show();
  return true;
}

void finishGrayResult(TMainWindow& w, Path path) {
  enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1", "Close1"});
  // Only a GeoTIFF input gets the coordinate readouts; bitmap and L1G inputs get the readout
  // labels without them.
  if (path == Path::tiff) {
    w.fileCounter = 0;
    w.grayscaleCheck->setChecked(false);
    w.showCoordinateReadouts();
  } else {
    showReadoutLabels(w);
  }
}

void finishColorResult(TMainWindow& w) {
  enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "Close1"});
  w.fileCounter = 0;
  w.grayscaleCheck->setChecked(false);
}

Path readSlot1Picture(TMainWindow& w, ColorPlanes& planes) {
  const Path path = choosePath(w, {1}, colorPaths);
  if (path == Path::none) {
    Refuse(unrecognizedType);
    return Path::none;
  }
  // The path is returned only when the planes were filled, so one value tells the caller both the
  // input kind and whether the read succeeded.
  return readColorPlanes(w, path, planes) ? path : Path::none;
}

void hourglass() { Application->setCursor(crHourGlass); }
void defaultCursor() { Application->setCursor(crDefault); }
void log(TMainWindow& w, const std::string& line) { w.Memo1->Lines->Add(line); }

}  // namespace enhance
