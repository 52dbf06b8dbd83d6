#pragma once
#include <array>
#include <string>
#include <vector>

#include "vcl/Vcl.h"

class AllocationManager;
class graphicsProcessor;
class PAN_SHARPEN;
class GAP_PROCESSOR;
struct BatchGroup;
struct BatchModeRow;

// "Batch Process Data Entry Form": a list of band files cut into groups,
// each group handed to the runner of the batch mode a menu entry chose, and
// the state the runners share while a run goes on.
class TForm11 : public TForm {
 public:
  explicit TForm11(TComponent* owner);

  static constexpr int listCapacity = 198;

  TMemo* Memo1;
  TLabel* fileCountLabel;  // number of files in the list
  TLabel* countLabel;      // "Running Total File Count"
  TButton* AddFileButton;
  TButton* SavePathButton;
  TButton* RunButton;
  TButton* CancelButton;  // "Close Window"
  TButton* Button1;       // "Terminate and Exit"
  TCheckBox* DisplayGrayscaleImageCheckbox;
  TCheckBox* DisplayRGBImageCheckBox;
  TCheckBox* ImageProcessingCheckbox;
  TOpenDialog* OpenDialog1;
  TSaveDialog* SaveDialog1;

  void AddFileButtonClick(TObject* Sender);
  void SavePathButtonClick(TObject* Sender);
  void RunButtonClick(TObject* Sender);
  void CancelButtonClick(TObject* Sender);
  void Button1Click(TObject* Sender);

  // ---- the list and the run ---------------------------------------------------
  std::vector<std::string> inputFileList;       // full paths, in the order added
  std::vector<std::string> inputExtensionList;  // each entry's extension, with its dot
  bool listsAllocated = false;
  std::string outputBasePath;  // chosen with Save Path
  std::string outputSuffix;    // its extension
  std::string outputPath;      // the file being written
  int fileCount = 0;
  int runNumber = 1;  // the group being run: its place in the list, from 1
  int groupCursor = 0;      // first file of the next group
  int metadataCursor = 0;   // advanced by each group's size as the group starts
  int extensionCursor = 0;  // first file of the group being checked
  int gapOutputBandNumber = 0;
  std::array<std::string, 7> groupNames, groupExtensions;  // slots 1..6

  // ---- the group's bands (slots 1..6; slot 4 is the pan slot) -------------------
  std::array<int, 7> slotRows{}, slotColumns{};
  std::array<unsigned char**, 7> bandArrays{};
  unsigned char** workArray = nullptr;  // the local optimization's intensity
  int panSizeOutput = 0;  // the scratch-plane writers take the slot-4 size once

  // ---- the first file's TIFF header, from probeTiffHeader -----------------------
  int photometric = 0, compression = 0, bitsPerSample = 0, bitsPerSampleCount = 0;
  int planarConfiguration = 0, samplesPerPixel = 0;

  // ---- L1G metadata of the group ---------------------------------------------------
  int l1gColumns = 0, l1gRows = 0;
  int l1gRunCount = 0;
  std::array<int, 100> runBandLines{}, runBandSamples{};
  int panLines = 0, panSamples = 0, bandSamples = 0, bandLines = 0;
  int panColumns = 0, panRows = 0;
  int projectedCsCode = 0;

  // ---- the run's georeference, kept whole (a 0.6 m pixel stays 0.6) --------------
  double pixelScaleX = 0, pixelScaleY = 0, upperLeftX = 0, upperLeftY = 0;
  void setPixelScaleX(double x) { pixelScaleX = x; }
  void setPixelScaleY(double y) { pixelScaleY = y; }
  void setUpperLeftX(double x) { upperLeftX = x; }
  void setUpperLeftY(double y) { upperLeftY = y; }
  // Pixel sizes of the two scenes of a batch subset.
  double extentScaleX1 = 0, extentScaleY1 = 0, extentScaleX2 = 0, extentScaleY2 = 0;

  // ---- objects a runner holds while it works ---------------------------------------
  AllocationManager* allocationManager = nullptr;
  graphicsProcessor* graphicsProcessorMember = nullptr;
  PAN_SHARPEN* panSharpenerMember = nullptr;
  GAP_PROCESSOR* gapProcessorMember = nullptr;

  // ---- batch modes: which runner the dispatcher starts ---------------------------
  bool rgbCompositeMode = false, standardFourFileMode = false, xiongFiveFileMode = false;
  bool ajisaneFiveFileMode = false, hayesGapFillMode = false, terasGapFillMode = false;
  bool subsetSixBandsMode = false;
  bool firstSubsetPending = true;
  void setRgbCompositeMode(bool on) { rgbCompositeMode = on; }
  void setStandardFourFileMode(bool on) { standardFourFileMode = on; }
  void setXiongFiveFileMode(bool on) { xiongFiveFileMode = on; }
  void setAjisaneFiveFileMode(bool on) { ajisaneFiveFileMode = on; }
  void setHayesGapFillMode(bool on) { hayesGapFillMode = on; }
  void setTerasGapFillMode(bool on) { terasGapFillMode = on; }
  void setSubsetSixBandsMode(bool on) { subsetSixBandsMode = on; }
  bool isFirstSubsetPending() const { return firstSubsetPending; }
  void setFirstSubsetPending(bool pending) { firstSubsetPending = pending; }
  // No batch mode chosen.
  void clearModes();

  // The mode row of the first mode set, or null.
  const BatchModeRow* activeMode() const;
  // Hands the group at groupCursor to the active mode's runner.
  void runNextBatchGroup();
  // The subset dialog's Enter, once the first group's box is drawn: every group.
  void runBatchSubsetGroups();
  // Delivers pending window messages while a run works.
  void pumpMessages();

  // True while Run (or the batch subset) works through the groups.
  bool isRunning() const { return running; }
  // Shown by its command and waiting for the person, no run under way.
  bool waitsForThePerson() const { return isModal() && !running; }
  // The group's closing line: the file written, or why it failed.
  void logGroupWritten(const std::string& path);
  bool logGroupFailed(const std::string& reason);
  // Ends the batch early: the files from list index `from` on are named as not processed.
  void endBatch(int from, const std::string& reason);
  // Whether path is one of the list's input files (the same file, however named).
  bool isInputFile(const std::string& path) const;

  // File | Close Graphics Window and Reset: no mode, the first subset run next.
  void resetForNewSession();

 private:
  bool running = false;
  void appendFile(const std::string& path);
  // Close Window's steps but the closing: the list goes, the count shows 0
  // and the options the batch set go back.
  void leave();
  void deleteLists();
  // Run refused before any group: why, and the outputs that are the reason,
  // logged and, when shown, in a message box too.
  void refuseRun(const std::string& reason, const std::vector<std::string>& outputs, bool shown);
  // Run's end: counters, check boxes, menus and lists back to their start.
  void finishRun();
};

extern TForm11* Form11;
