/*
 * Gathers band files into a list, cuts it into fixed-size groups and hands these one by one to the
 * active mode's runner. The buttons enforce the order: Add File enables Save Path once the groups
 * are whole, Save Path enables Run, and the run's end drops the list. The mode table supplies
 * group size, file choice, outputs and runner, and the runners share the form's public fields. A
 * fileCount of zero lets a new list start and also stops a run loop. The subset mode draws one box
 * first and runs its groups from runBatchSubsetGroups.
 */
#include "batch/BatchForm.h"

#include "app/ExitForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "batch/BatchLoaders.h"
#include "batch/BatchModes.h"
#include "batch/BatchRunners.h"
#include "batch/BatchWriters.h"
#include "enhance/HistogramForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/Clock.h"
#include "platform/FileNames.h"
#include "session/Feedback.h"
#include "session/Session.h"

TForm11* Form11 = nullptr;

namespace {

// The top row's buttons share one top and size, so only left varies. Callers step it by 128, the
// width of 120 and a gap of 8; the fifth, at 528, ends at 648, inside the client width of 660.
TButton* button(TForm11* form, const char* name, const char* caption, int left) {
  TButton* b = new TButton(form, name);
  b->setCaption(caption);
  b->setBounds(left, 16, 120, 25);
  return b;
}

TCheckBox* checkBox(TForm11* form, const char* name, const char* caption, int top, bool visible) {
  TCheckBox* box = new TCheckBox(form, name);
  box->setCaption(caption);
  box->setBounds(16, top, 260, 17);
  box->setVisible(visible);
  return box;
}

// Marks a run for its whole extent, also when a runner throws. The form is
// a dialog, but the time its run takes is processing time.
struct RunScope {
  // This refers to the form's own flag, which the click handlers and OnCloseQuery test, so the
  // form must outlive the scope.
  bool& running;
  ClockRunning clock;
  explicit RunScope(bool& flag) : running(flag) { running = true; }
  ~RunScope() { running = false; }
};

}  // namespace

// Builds the controls and wires their events. No list exists yet, so Save Path and Run start
// disabled and are enabled by AddFileButtonClick and SavePathButtonClick in turn.
TForm11::TForm11(TComponent* owner) : TForm(owner, "Form11") {
  setCaption("Batch Process Data Entry Form");
  // No close box: the form is left through "Close Window".
  setBorderIcons(0);
  setClientSize(660, 420);
  setFormStyle(fsStayOnTop);

  AddFileButton = button(this, "AddFileButton", "Add File", 16);
  SavePathButton = button(this, "SavePathButton", "Save Path", 144);
  RunButton = button(this, "RunButton", "Run", 272);
  CancelButton = button(this, "CancelButton", "Close Window", 400);
  Button1 = button(this, "Button1", "Terminate and Exit", 528);
  SavePathButton->setEnabled(false);
  RunButton->setEnabled(false);
  AddFileButton->OnClick = [this](TObject* s) { AddFileButtonClick(s); };
  SavePathButton->OnClick = [this](TObject* s) { SavePathButtonClick(s); };
  RunButton->OnClick = [this](TObject* s) { RunButtonClick(s); };
  CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  // Escape leaves the form as "Close Window" does, and so does the window
  // manager's close; neither while a run goes on.
  CancelButton->Cancel = true;
  OnCloseQuery = [this](TObject*, bool& canClose) { canClose = !running; };
  OnCloseBox = [this](TObject*) { leave(); };

  countLabel = new TLabel(this, "countLabel");
  countLabel->setCaption("Running Total File Count");
  countLabel->setBounds(16, 52, 160, 16);
  fileCountLabel = new TLabel(this, "fileCountLabel");
  fileCountLabel->setCaption("0");
  fileCountLabel->setBounds(180, 52, 60, 16);

  DisplayGrayscaleImageCheckbox =
      checkBox(this, "DisplayGrayscaleImageCheckbox", "Dislplay Grayscale Images", 76, false);
  DisplayRGBImageCheckBox =
      checkBox(this, "DisplayRGBImageCheckBox", "Display RGB Images", 96, false);
  ImageProcessingCheckbox = checkBox(this, "ImageProcessingCheckbox",
                                     "Activate Image Processing Routines", 116, true);

  Memo1 = new TMemo(this, "Memo1");
  Memo1->setBounds(16, 144, 628, 260);
  Memo1->setScrollBars(ssVertical);
  Memo1->Lines->Add("");

  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->Filter = "Geotiff|*.tif|L1G|*.L1G";
  OpenDialog1->DefaultExt = "tif";
  // This is only a starting value: AddFileButtonClick sets the options anew from the mode's rule
  // before each Execute.
  OpenDialog1->Options = ofAllowMultiSelect;
  SaveDialog1 = new TSaveDialog(this, "SaveDialog1");
  SaveDialog1->Filter = "tif|*.tif|jpeg|*.jpg|.png|*.png";
  SaveDialog1->DefaultExt = "tif";
}

// Each table row holds a pointer to one of the form's mode flags. If several flags are set, the
// earliest row wins, so the table's order is the precedence. Callers must handle null, which means
// that no flag is set.
const BatchModeRow* TForm11::activeMode() const {
  int count = 0;
  const BatchModeRow* rows = batchModeTable(count);
  for (int i = 0; i < count; ++i)
    if (this->*rows[i].flag) return &rows[i];
  return nullptr;
}

// Walks the same table as activeMode, so a mode added there is cleared here too, while a flag
// without a row would stay set.
void TForm11::clearModes() {
  int count = 0;
  const BatchModeRow* rows = batchModeTable(count);
  for (int i = 0; i < count; ++i) this->*rows[i].flag = false;
}

// The two lists and fileCount grow together here, so an index below fileCount is good for both.
// The capacity is checked by the caller.
void TForm11::appendFile(const std::string& path) {
  inputFileList.push_back(path);
  inputExtensionList.push_back(ExtractFileExt(path));
  ++fileCount;
}

void TForm11::AddFileButtonClick(TObject*) {
  if (running) return;
  const BatchModeRow* mode = activeMode();
  // A count of zero means that this press starts a new list. The reset comes before the file
  // dialog, so it stands even when the dialog is cancelled.
  if (fileCount == 0) {
    deleteLists();
    listsAllocated = true;
    groupCursor = l1gRunCount = 0;
    runNumber = 1;
    for (TCheckBox* box :
         {DisplayGrayscaleImageCheckbox, DisplayRGBImageCheckBox, ImageProcessingCheckbox})
      box->setChecked(false);
  }
  const AddFileRule rule = mode ? mode->addFile : AddFileRule::oneFile;
  // The two multi-select rules differ only on a cancelled dialog: this one has Open1 disabled by
  // then, the other leaves it as it was.
  if (rule == AddFileRule::multiSelectOpenOffFirst) feedback().setMenuItemEnabled("Open1", false);
  OpenDialog1->Options = rule == AddFileRule::oneFile ? 0 : ofAllowMultiSelect;
  if (!OpenDialog1->Execute()) return;
  if (rule == AddFileRule::multiSelectOpenOffAfter) feedback().setMenuItemEnabled("Open1", false);

  std::vector<std::string> chosen;
  if (rule == AddFileRule::oneFile)
    chosen.push_back(OpenDialog1->FileName);
  else
    for (int i = 0; i < OpenDialog1->Files()->Count(); ++i)
      chosen.push_back(OpenDialog1->Files()->Strings(i));
  for (size_t i = 0; i < chosen.size(); ++i) {
    // The limit is tested for each file, so a choice can be taken in part. With 196 files listed
    // and five chosen, two are added and the message names the third.
    if (fileCount >= listCapacity) {
      ShowMessage("The batch list holds at most " + std::to_string(listCapacity) +
                  " files.  " + chosen[i] + " and the files after it were not added.");
      break;
    }
    // A file chosen with others is logged under its place in that choice;
    // one chosen alone, under its place in the list.
    const std::string listed =
        "File[" + std::to_string(rule == AddFileRule::oneFile ? fileCount : int(i)) + "] is: " + chosen[i];
    if (rule == AddFileRule::oneFile) {
      Memo1->Lines->Add(listed);
      Memo1->Lines->Add("  ");
    } else {
      Memo1->Lines->Add(chosen[i]);
      Memo1->Lines->Add(listed);
    }
    appendFile(chosen[i]);
  }
  const int groupSize = mode ? mode->groupSize : 5;
  // Save Path opens only for whole groups. With groups of six it is enabled at 6 files, disabled
  // again at 7 and enabled at 12.
  SavePathButton->setEnabled(fileCount > 0 && fileCount % groupSize == 0);
  fileCountLabel->setCaption(std::to_string(fileCount));
}

void TForm11::SavePathButtonClick(TObject*) {
  if (running || !SaveDialog1->Execute()) return;
  outputBasePath = SaveDialog1->FileName;
  outputSuffix = ExtractFileExt(outputBasePath);
  session().setOutputBaseName(outputBasePath);
  Memo1->Lines->Add("---Start Ouput File Listing---  ");
  Memo1->Lines->Add("  ");
  RunButton->setEnabled(true);
  // The list is frozen from here on, so the output names checked by Run belong to the same files
  // and group count. Only finishRun enables Add File again.
  AddFileButton->setEnabled(false);
  SavePathButton->setEnabled(false);
}

void TForm11::RunButtonClick(TObject*) {
  if (running) return;
  const BatchModeRow* mode = activeMode();
  const int groupSize = mode ? mode->groupSize : 5;
  const bool subset = mode && mode->cursor == GroupCursorRule::runner;
  const bool complete = fileCount % groupSize == 0 && fileCount > 0;
  // The dispatcher does not move the cursor for an unchanged mode, so that mode gets a single
  // pass. Otherwise 18 files in groups of six give three passes.
  const int groups = mode && mode->cursor == GroupCursorRule::unchanged ? 1 : fileCount / groupSize;
  // The save dialog saw the name typed only: the names the runs make from
  // it are checked here, every one before the first group starts.
  const bool starts = complete && mode && (!subset || firstSubsetPending);
  if (starts) {
    // Input files come first because overwriting them is refused outright, while files that merely
    // exist are put to batchOutputsConfirmed.
    const std::vector<std::string> inputs =
        batchOutputsThatAreInputs(*this, mode->outputs, groups);
    if (!inputs.empty()) {
      refuseRun("these output files are input files", inputs, true);
      return;
    }
    std::vector<std::string> alreadyThere;
    if (!batchOutputsConfirmed(*this, mode->outputs, groups, alreadyThere)) {
      refuseRun("these output files are there already", alreadyThere, false);
      return;
    }
  }
  feedback().setMenuItemsEnabled({"BatchProcessFiveFiles1", "BatchProcessFiveFilesAJISANEAlgorithm1",
                                  "BatchProcessRGBTrueColorCompositeETM1"},
                                 false);
  l1gRunCount = 0;
  if (!complete) {
    Memo1->Lines->Add("missing band");
    Memo1->Lines->Add("Nothing was run: the list holds " + std::to_string(fileCount) +
                      " files, not whole groups of " + std::to_string(groupSize) + ".");
  } else if (subset) {
    if (!firstSubsetPending) return;
    // The box is drawn on the first group's first band; the subset dialog's
    // Enter then runs every group (runBatchSubsetGroups).
    groupNames[1] = inputFileList[0];
    groupExtensions[1] = inputExtensionList[0];
    // Control goes back to the dialog with the list intact, because runBatchSubsetGroups still
    // needs it and calls finishRun itself.
    showBatchSubsetFirstBand(*this);
    return;
  } else {
    const RunScope scope(running);
    // fileCount is tested on every pass because endBatch sets it to zero to stop the loop, while
    // groups was fixed beforehand. The scope closes before finishRun, so running is false again by
    // then.
    for (int k = 0; k < groups && fileCount > 0; ++k) runNextBatchGroup();
  }
  if (subset) return;
  finishRun();
}

// The list is kept and only Save Path is enabled again, so the same files can be run under another
// name. The log always gets the reason and the names; shown adds the message box.
void TForm11::refuseRun(const std::string& reason, const std::vector<std::string>& outputs,
                        bool shown) {
  std::string text = "Nothing was run: " + reason + ".  Choose another Save Path.";
  Memo1->Lines->Add(text);
  for (const std::string& name : outputs) {
    Memo1->Lines->Add("  " + name);
    text += "\n  " + name;
  }
  Memo1->Lines->Add("  ");
  SavePathButton->setEnabled(true);
  if (shown) ShowMessage(text);
}

// Brings the form back to the state in which AddFileButtonClick starts a new list. It runs after
// failed groups as well as written ones, and the mode flags stay set, so the same mode can take
// another list.
void TForm11::finishRun() {
  feedback().setMenuItemEnabled("Close1", true);
  fileCount = groupCursor = l1gRunCount = 0;
  runNumber = 1;
  // The list is gone: the count shows it, no Save Path is taken for it, and
  // the next list starts with Add File.
  fileCountLabel->setCaption("0");
  RunButton->setEnabled(false);
  SavePathButton->setEnabled(false);
  AddFileButton->setEnabled(true);
  for (TCheckBox* box :
       {DisplayGrayscaleImageCheckbox, DisplayRGBImageCheckBox, ImageProcessingCheckbox})
    box->setChecked(false);
  feedback().setMenuItemEnabled("BatchProcessRGBTrueColorCompositeETM1", true);
  // The next command starts with the flag set, whatever the Pan Sharpen Form answered.
  PanSharpenForm->setProceedFlag(true);
  deleteLists();
}

// Copies the next group's names to the form and to the BatchGroup, lets the mode's runner work,
// then releases the group. The runner's result is not used: a failed group does not stop the batch
// unless endBatch was called.
void TForm11::runNextBatchGroup() {
  const BatchModeRow* mode = activeMode();
  if (!mode) {
    Memo1->Lines->Add("---Error---  ");
    return;
  }
  BatchGroup group;
  group.size = mode->groupSize;
  group.firstIndex = groupCursor;
  for (int slot = 1; slot <= group.size; ++slot) {
    const size_t at = size_t(groupCursor + slot - 1);
    // Slots count from 1 and group.names from 0. With the cursor at 6, slot 1 takes list entry 6
    // and fills names[0]. Past the end of the list the name is empty.
    groupNames[slot] = at < inputFileList.size() ? inputFileList[at] : std::string();
    groupExtensions[slot] = at < inputExtensionList.size() ? inputExtensionList[at] : std::string();
    group.names[slot - 1] = groupNames[slot];
    group.extensions[slot - 1] = groupExtensions[slot];
  }
  // The cursor moves before the runner starts, so a group that fails is not tried again on the
  // next pass.
  if (mode->cursor == GroupCursorRule::dispatcher) groupCursor += group.size;
  // A group's number is its place in the list, whatever became of the groups
  // before it: its output's name and its log lines carry it, and no other
  // group's.
  runNumber = group.firstIndex / group.size + 1;
  std::string files;
  for (int i = 0; i < group.size; ++i) files += (i ? ", " : "") + group.names[size_t(i)];
  Memo1->Lines->Add("Run " + std::to_string(runNumber) + ": " + files);
  mode->runner(*this, group);
  // Nothing of one group lives on into the next.
  releaseBatchGroup(*this);
}

// Does for the subset mode what RunButtonClick does for the others. The inner block ends the
// RunScope before finishRun resets the form.
void TForm11::runBatchSubsetGroups() {
  {
    const RunScope scope(running);
    // The group size is fixed at six here and must agree with the subset mode's groupSize in the
    // table.
    const int groups = fileCount / 6;
    for (int k = 0; k < groups && fileCount > 0; ++k) runNextBatchGroup();
  }
  finishRun();
  BringToFront();
}

void TForm11::pumpMessages() { feedback().pump(); }

void TForm11::logGroupWritten(const std::string& path) { Memo1->Lines->Add(path); }

// Returns false every time, so a runner can log the reason and report failure in one return
// statement. The line carries runNumber, which runNextBatchGroup sets before the runner starts.
bool TForm11::logGroupFailed(const std::string& reason) {
  Memo1->Lines->Add("Error with run number " + std::to_string(runNumber) + " " + reason);
  Memo1->Lines->Add(" ");
  return false;
}

// With 18 files and from at 6, entries 6 to 17 are listed as not processed. When from is at or
// past the count nothing is logged, but the batch still ends.
void TForm11::endBatch(int from, const std::string& reason) {
  if (from < fileCount) {
    Memo1->Lines->Add("The batch ends here (" + reason + "); not processed:");
    for (int i = from; i < fileCount && i < int(inputFileList.size()); ++i)
      Memo1->Lines->Add("  " + inputFileList[size_t(i)]);
  }
  // Zero stops the loops that call runNextBatchGroup. The lists themselves stay until finishRun,
  // so isInputFile still knows every input.
  fileCount = 0;
}

bool TForm11::isInputFile(const std::string& path) const {
  return sameFileAsAny(path, inputFileList);
}

// fileCount is not touched, so a caller that drops a list in use must zero it as well, as
// finishRun and leave do.
void TForm11::deleteLists() {
  inputFileList.clear();
  inputExtensionList.clear();
  listsAllocated = false;
}

void TForm11::CancelButtonClick(TObject*) {
  if (running) return;
  leave();
  Close();
}

void TForm11::leave() {
  feedback().setMenuItemEnabled("Close1", true);
  // The files of a list dropped before its run are no longer shown as added;
  // a run's log stays.
  if (fileCount > 0) {
    Memo1->Lines->Clear();
    Memo1->Lines->Add("");
  }
  deleteLists();
  histogramForm->Close();
  // With fileCount at zero, the next Add File also resets groupCursor, l1gRunCount and runNumber.
  fileCount = metadataCursor = extensionCursor = 0;
  PanSharpenForm->LandsatEnhancementCheckBox->setChecked(false);
  PanSharpenForm->LandsatEnhancementCheckBox->setVisible(false);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  for (TCheckBox* check : {box->HistogramStretchCheckBox, box->sharpnessCheckBox,
                           box->contrastAdjustCheckBox, box->enablePostCheckBox})
    check->setChecked(false);
  box->sharpnessTrackBar->setPosition(150);
  box->contrastAdjustTrackBar->setPosition(980);
  for (TTrackBar* bar : {box->postRedTrackBar, box->postGreenTrackBar, box->postBlueTrackBar})
    bar->setPosition(0);
  MainWindow->imageProcessingCheck->setChecked(false);
  clearModes();
  fileCountLabel->setCaption("0");
  feedback().setMenuItemsEnabled({"jpg2", "bmp1", "png1", "GeoTiff2"}, false);
}

void TForm11::Button1Click(TObject*) { Form42->ShowModal(); }

void TForm11::resetForNewSession() {
  setFirstSubsetPending(true);
  clearModes();
}
