/*
 * Builds the main window in code and brings it to its starting state. The constructor makes the
 * controls, installs the window as the program's feedback, builds the menu from mainMenuRows and
 * binds its handlers, then makes itself the current session. The message log Memo1 receives the
 * getting-started guide and, after it, the memory figures, which also stay in session members for
 * later commands. The order matters: the log must exist before text is added, and the menu before
 * items are looked up by name. The destructor withdraws the feedback objects again.
 */
#include "app/MainWindow.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/MainMenuTable.h"
#include "app/WindowDialogs.h"
#include "app/WindowFeedback.h"
#include "platform/MemoryStatus.h"
#include "platform/ScratchFolder.h"

// The constructor does not assign this pointer, so the steps it runs reach the window through
// this.
TMainWindow* MainWindow = nullptr;

// Adjacent literals join into one string without line breaks; the wide run of spaces is part of
// the message.
static const char* const startupHint =
    "To start image processing and enable menu selections, open at least one input file by "
    "clicking 'File' | 'Open' or select a batch file option.                         "
    "Appropriate menu selections will then become enabled as you open additional files. To "
    "start over again processing a new image, click 'Close Graphics Windows and Reset'.  If you "
    "do not want to see these information messages, select 'System' | 'Information Messages' | "
    "'Off'";

// Later steps lean on earlier ones: createControls makes Memo1 for the guide and the memory
// report, and buildMainMenu makes the items that findMenuItem returns.
TMainWindow::TMainWindow(TComponent* owner) : TForm(owner, "MainWindow") {
  setCaption("TESSAVIR");
  setBorderStyle(bsSingle);
  setBorderIcons(biSystemMenu | biMinimize);
  // All controls sit at fixed pixel positions within this area, and the border styles give no
  // sizing frame or maximize button, so no layout code is needed.
  setClientSize(1015, 644);
  createControls();
  feedback_ = std::make_unique<WindowFeedback>(*this);
  setFeedback(feedback_.get());
  setDialogFeedback(&windowDialogs());
  buildMainMenu();
  bindMenuHandlers();
  // The program ends when the person asks, also in the middle of a command.
  findMenuItem("Exit1")->AnswersDuringCommands = true;
  // The handler leaves the bool& answer as it came, so it does not itself veto the close; it only
  // calls closedDuringCommand when a command is still running.
  OnCloseQuery = [this](TObject*, bool&) {
    if (Application->commandRunning()) closedDuringCommand();
  };
  writeGettingStartedGuide();

  // Passes the Session base of this same object, so code using the current session and code using
  // the window see the same members.
  setCurrentSession(this);
  clearScratchFolder();
  reportMemoryStatus();
  // Shown while the forms are still being created, before this window is visible.
  ShowMessage(startupHint);
}

// Each hook is cleared only while it still points at this window's object; one installed later by
// other code is left alone. This must happen in the body, because feedback_ is destroyed right
// after it and the global hook would otherwise dangle.
TMainWindow::~TMainWindow() {
  if (&feedback() == feedback_.get()) setFeedback(nullptr);
  if (&dialogFeedback() == &windowDialogs()) setDialogFeedback(nullptr);
}

// Every label gets a width of 80; a caller with a longer caption widens it afterwards, as
// createControls does for systemLabel1 and systemLabel2.
static TLabel* makeLabel(TWinControl* parent, const std::string& name, const std::string& caption,
                         int left, int top, bool visible) {
  auto* label = new TLabel(parent, name);
  label->setCaption(caption);
  label->setBounds(left, top, 80, 16);
  label->setVisible(visible);
  return label;
}

// Check boxes start hidden and createControls shows none of them; their checked state still
// counts, since the loaders read Checked() and not visibility.
static TCheckBox* makeCheckBox(TWinControl* parent, const std::string& name,
                               const std::string& caption, int left, int top) {
  auto* box = new TCheckBox(parent, name);
  box->setCaption(caption);
  box->setBounds(left, top, 230, 17);
  box->setVisible(false);
  return box;
}

// Every control is created with its parent and name, and the raw pointers are kept as members for
// the commands to use.
void TMainWindow::createControls() {
  Memo1 = new TMemo(this, "Memo1");
  Memo1->setBounds(80, 64, 801, 401);
  Memo1->setReadOnly(true);
  Memo1->setScrollBars(ssVertical);
  Memo1->Font()->Name = "Courier New";
  Memo1->Font()->Height = 12;
  Memo1->fontChanged();

  // Shares the log's top and height (64 and 401) and stands to its right: the log ends at 80 + 801
  // = 881, the bar starts at 920. Positions run from 0 to 100.
  ProgressBar1 = new TProgressBar(this, "ProgressBar1");
  ProgressBar1->setBounds(920, 64, 17, 401);
  ProgressBar1->setOrientation(pbVertical);
  ProgressBar1->setMin(0);
  ProgressBar1->setMax(100);
  ProgressBar1->setVisible(false);

  grayscaleCheck = makeCheckBox(this, "grayscaleCheck", "Generate Grayscale Band Images", 80, 480);
  rgbCheck = makeCheckBox(this, "rgbCheck", "Generate RGB Color Composite Image", 80, 504);
  rgbCheck->setChecked(true);
  imageProcessingCheck =
      makeCheckBox(this, "imageProcessingCheck", "Activate Image Processing Routines", 80, 528);
  // Disabling only keeps the person from clicking: applyLandsatEnhancementPreset can still check
  // the box, and the L1G loader then processes the band.
  imageProcessingCheck->setEnabled(false);
  resamplingCheckBox = makeCheckBox(this, "resamplingCheckBox", "Resample Grayscale Image", 80, 552);
  resamplingCheckBox->setEnabled(false);
  rgbDisplayCheckBox = makeCheckBox(this, "rgbDisplayCheckBox", "Display RGB Image", 344, 480);
  rgbDisplayCheckBox->setChecked(true);
  RGBComparisonImageCheckBox = makeCheckBox(this, "RGBComparisonImageCheckBox",
                                            "Maintain RGB Comparison Image", 344, 504);
  generateBandImages = makeCheckBox(this, "generateBandImages", "Generate Band Images", 344, 528);
  generateBandImages->OnClick = [this](TObject* sender) { generateBandImagesClick(sender); };
  reverseBandOrder = makeCheckBox(this, "reverseBandOrder", "Reverse Band Order RGB=BGR", 344, 552);
  // Copies the box into the session flag on each click, so code can read bandOrderReversed without
  // touching the control.
  reverseBandOrder->OnClick = [this](TObject*) { bandOrderReversed = reverseBandOrder->Checked(); };

  xPositionCaption = makeLabel(this, "xPositionCaption", "Columns", 580, 480, false);
  xPositionLabel = makeLabel(this, "xPositionLabel", "", 650, 480, false);
  yPositionCaption = makeLabel(this, "yPositionCaption", "Rows", 580, 500, false);
  yPositionLabel = makeLabel(this, "yPositionLabel", "", 650, 500, false);
  latitudeCaption = makeLabel(this, "latitudeCaption", "Latitude", 580, 520, false);
  latitudeDataLabel = makeLabel(this, "latitudeDataLabel", "", 650, 520, false);
  longitudeCaption = makeLabel(this, "longitudeCaption", "Longitude", 580, 540, false);
  longitudeDataLabel = makeLabel(this, "longitudeDataLabel", "", 650, 540, false);
  coordinateLabel = makeLabel(this, "coordinateLabel", "", 580, 560, false);
  redPixelValueLabel = makeLabel(this, "redPixelValueLabel", "Red Value", 785, 480, false);
  greenPixelValueLabel = makeLabel(this, "greenPixelValueLabel", "Green Value", 785, 500, false);
  bluePixelValueLabel = makeLabel(this, "bluePixelValueLabel", "Blue Value", 785, 520, false);
  // The "123" texts are only initial captions; the three value labels start hidden.
  redPixelValue = makeLabel(this, "redPixelValue", "123", 895, 480, false);
  greenPixelValue = makeLabel(this, "greenPixelValue", "123", 895, 500, false);
  bluePixelValue = makeLabel(this, "bluePixelValue", "123", 895, 520, false);
  elevationLabel = makeLabel(this, "elevationLabel", "Elevation", 785, 540, false);
  elevationTextBox = makeLabel(this, "elevationTextBox", "0", 895, 540, false);
  runningAverageLabel = makeLabel(this, "runningAverageLabel", "Running Average", 785, 560, false);
  // Created visible, unlike its caption label, but with empty text, so nothing shows until a value
  // is written.
  runningAverageValue = makeLabel(this, "runningAverageValue", "", 895, 560, true);
  resetButton = new TButton(this, "resetButton");
  resetButton->setCaption("Reset Average");
  resetButton->setBounds(770, 584, 100, 25);
  resetButton->setVisible(false);
  resetButton->OnClick = [this](TObject* sender) { resetButtonClick(sender); };

  // The group ends at 875 + 135 = 1010 across and 574 + 62 = 636 down, inside the 1015 x 644
  // client area.
  RadioGroup1 = new TRadioGroup(this, "RadioGroup1");
  RadioGroup1->setCaption("Latitude Convention");
  // Clear of the window's bottom edge, its frame drawn whole.
  RadioGroup1->setBounds(875, 574, 135, 62);
  RadioGroup1->setVisible(false);
  // Both buttons have the group as parent, so their positions count from its corner and checking
  // one unchecks the other. Landsat is the starting choice.
  LandsatRadioButton = new TRadioButton(RadioGroup1, "LandsatRadioButton");
  LandsatRadioButton->setCaption("Landsat");
  LandsatRadioButton->setBounds(8, 18, 90, 17);
  LandsatRadioButton->setChecked(true);
  UTMRadioButton = new TRadioButton(RadioGroup1, "UTMRadioButton");
  UTMRadioButton->setCaption("UTM");
  UTMRadioButton->setBounds(8, 36, 90, 17);

  systemLabel1 = makeLabel(this, "systemLabel1", "Information  Messages ON", 80, 24, true);
  systemLabel1->setWidth(220);
  systemLabel2 = makeLabel(this, "systemLabel2", "File Size Verification Check  ON", 320, 24, true);
  systemLabel2->setWidth(240);
  fileCounterLabel = makeLabel(this, "fileCounterLabel", "File Counter", 600, 24, true);
  fileCounterTextBox = makeLabel(this, "fileCounterTextBox", "0", 690, 24, true);
  ZoomFactorTag = makeLabel(this, "ZoomFactorTag", "Zoom Factor", 760, 24, false);
  zoomFactorValue = makeLabel(this, "zoomFactorValue", "0", 850, 24, false);

  // Several files can be picked at once, which the commands working on more than one band need.
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->DefaultExt = "tif";
  OpenDialog1->Options = ofHideReadOnly | ofAllowMultiSelect;
  // Captions and patterns alternate, separated by bars. FilterIndex counts these pairs from 1
  // (GeoTiff 1, BMP 2, JPEG 3), so inserting a pair renumbers those after it.
  OpenDialog1->Filter =
      "GeoTiff  (Landsat, SPOT, ASTER,  WV2, etc.)|*.tif; *.tiff|BMP      (Windows Bitmap)|*.bmp|"
      "JPEG     (JPG)|*.jpg|L1G       (Landsat 7 Flat Binary)|*.L1G|PNG|*.png|DTED|*.dt1; *.dt2|"
      "TXT|*.txt; *.TXT|HDF      (ASTER L1B, SPOT Vegetation, MODIS 250m Surface Reflectance, "
      "MODIS 500m Surface Reflectance)|*.hdf; *.HDF";
  // Here the pairs count JPEG 1, BMP 2, TIFF 3, PNG 4, IND 5, BIN 6. The person is asked before an
  // existing file is overwritten.
  SaveDialog1 = new TSaveDialog(this, "SaveDialog1");
  SaveDialog1->DefaultExt = "jpg";
  SaveDialog1->Filter = "JPEG|*.jpg|BMP|*.bmp|TIFF|*.tif|PNG|*.png|IND|*.dat|BIN|*.bin";
  SaveDialog1->Options = ofOverwritePrompt;
}

// Makes one pass over the table, hanging each new item under its parent and then recording it as a
// possible parent for later rows.
void TMainWindow::buildMainMenu() {
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  // Parents come before their items in the table: each is found among the
  // items made so far, not by walking the tree again after every addition.
  std::unordered_map<std::string_view, TMenuItem*> made;
  // One place more than the rows, for the menu's root, which is entered under the name the header
  // rows give as parent.
  made.reserve(mainMenuRowCount + 1);
  made.emplace("MainMenu1", MainMenu1->Items());
  for (std::size_t i = 0; i < mainMenuRowCount; ++i) {
    const MainMenuRow& row = mainMenuRows[i];
    auto* item = new TMenuItem(MainMenu1, row.name, row.caption);
    item->setSubmenu(row.submenu);
    // at() throws std::out_of_range when the parent has no earlier row, so a misplaced or misspelt
    // parent stops the window's construction instead of losing the item.
    made.at(row.parent)->Add(item);
    // The key is a view of the row's own text, which outlives this local map. With a repeated name
    // emplace keeps the first item, so later children would go under that one.
    made.emplace(row.name, item);
    // Items start enabled; enabling one again would also enable the submenus above it.
    if (!row.enabled) item->setEnabled(false);
  }
  // The Fourier test item is reached only by its handler, never from the menu.
  findMenuItem("Test1")->setVisible(false);
  // Georeference | Image Rotation is present but not offered.
  findMenuItem("ImageRotation1")->setVisible(false);
  // Attached last, once the tree is complete; findMenuItem already works before this because it
  // searches MainMenu1 directly.
  setMenu(MainMenu1);
}

// Needs MainMenu1, so it can be called only after buildMainMenu has created it. An unknown name
// gives null; the constructor and buildMainMenu use the result untested, so Exit1, Test1 and
// ImageRotation1 must stay in the table.
TMenuItem* TMainWindow::findMenuItem(const std::string& name) const {
  return MainMenu1->findItem(name);
}

void TMainWindow::writeGettingStartedGuide() {
  // Static, so the strings are built once, on the first call.
  static const std::string guide[] = {
      std::string(33, ' '),
      std::string(31, ' ') + "----How to Get Started with the Program----" + std::string(29, ' '),
      std::string(7, ' '),
      std::string(106, ' '),
      "1) Get some data.  Click 'Help' | 'Online Help' | 'Sample Data' | 'Pan Sharpening' on the menu above. ",
      "",
      "2) Unzip the data and put it in a folder.  You will have small blue, green, red, NIR and panchromatic band ",
      "files.",
      "",
      "3) Select 'Help' | 'Online Help' | 'Videos' | 'Display One Band File'.  Watch the short video and do the ",
      "same with your sample data.",
      "",
      "4) Repeat for the other videos, copying the mouse clicks each time.",
      "",
      "5) Select 'Help' | 'Online Help' | 'Videos' | Download Landsat Data' for an example of how to download free ",
      "Landsat data from the USGS GLOVIS website.",
      "",
      "6)  When you are done, click on the 'Launch GLOVIS' menu selection under 'Help' and download some real ",
      "Landsat data.",
      "",
      "7) Repeat what you did with the sample data using the real Landsat data.",
      "",
      "Congratulations.  Now look at the other videos or the Instruction Manual, which you can also download from the ",
      "'Help' menu.",
      "",
      "",
  };
  for (const std::string& line : guide) Memo1->Lines->Add(line);
}

// Only the program's own file goes; a folder still holding other files stays.
void TMainWindow::clearScratchFolder() {
  // The file goes first, since a folder that still held it would not be removed.
  deleteScratchFile("band80ScratchFile.bin");
  removeScratchFolder();
}

// Takes one reading, stores it in the session members and logs those same values, so the log and
// the session agree. A later call refreshes the members and adds another report to the log.
void TMainWindow::reportMemoryStatus() {
  const MemoryStatus status = readMemoryStatus();
  // The report holds int values, and an int of kilobytes ends at 2147483647, about 2 TB. A 64-bit
  // address space of 128 TB is 137438953472 KB, hence the clamped conversion.
  installedMemoryKb = kilobytesClamped(status.totalPhys);
  freeMemoryKb = kilobytesClamped(status.availPhys);
  totalPagingKb = kilobytesClamped(status.totalPageFile);
  freePagingKb = kilobytesClamped(status.availPageFile);
  totalVirtualKb = kilobytesClamped(status.totalVirtual);
  freeVirtualKb = kilobytesClamped(status.availVirtual);

  // The table copies the members, so it must come after the assignments above. The labels are
  // padded to one length, which lines the numbers up in the log's fixed-width font.
  const struct {
    const char* label;
    int value;
  } report[] = {
      {" Your memory size =                    ", installedMemoryKb},
      {" Free memory =                         ", freeMemoryKb},
      {" Total paging files =                  ", totalPagingKb},
      {" Free paging Files =                   ", freePagingKb},
      {" Total virtual memory =                ", totalVirtualKb},
      {" Free virtual memory =                 ", freeVirtualKb},
  };
  TStrings* log = Memo1->Lines;
  log->Add(" ");
  // Fixed text, padded like the labels; none of the figures read is compared with it.
  log->Add(" Recommended installed memory size =   4096000 KB");
  for (const auto& line : report) log->Add(line.label + std::to_string(line.value) + " KB");
  log->Add(" ");
}
