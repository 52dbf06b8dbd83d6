#include "app/CommandRun.h"

#include <set>
#include <vector>

#include "app/MainMenuTable.h"
#include "app/MainWindow.h"

namespace {

// File | Open, Close and Exit set the menus themselves; the batch entries
// hand the session to the batch form, and what runs there is their result.
bool setsTheMenus(const std::string& item) {
  static const std::set<std::string> items = {"Open1",
                                              "Close1",
                                              "CloseRGBComparisonFormandReset1",
                                              "Exit1",
                                              "SubsetSixBands2",
                                              "BatchProcessPanSharpenFiles1",
                                              "BatchProcessFiveFiles1",
                                              "BatchProcessFiveFilesAJISANEAlgorithm1",
                                              "BatchProcessRGBTrueColorCompositeETM1",
                                              "BatchProcess1",
                                              "BatchProcess2"};
  return items.count(item) != 0;
}

std::vector<TMenuItem*> enabledItems(const TMainWindow& w) {
  std::vector<TMenuItem*> items;
  for (size_t i = 0; i < mainMenuRowCount; ++i)
    if (TMenuItem* item = w.findMenuItem(mainMenuRows[i].name); item && item->Enabled()) items.push_back(item);
  return items;
}

// The File | Save items (those of the Save submenus) that can be clicked.
std::set<const TMenuItem*> savesOffered(const TMainWindow& w) {
  std::set<const TMenuItem*> offered;
  for (size_t i = 0; i < mainMenuRowCount; ++i) {
    const TMenuItem* item = w.findMenuItem(mainMenuRows[i].name);
    const TMenuItem* menu = item ? item->Parent() : nullptr;
    if (menu && menu->Parent() && menu->Parent()->Name() == "File1" && item->Enabled()) offered.insert(item);
  }
  return offered;
}

std::set<const TForm*> windowsOnScreen() {
  std::set<const TForm*> shown;
  for (const TForm* form : Application->forms())
    if (form != Application->MainForm() && form->Visible()) shown.insert(form);
  return shown;
}

bool resultInTheLog = false;  // the running command has logged its result

class RunWatch {
 public:
  explicit RunWatch(const TMainWindow& w)
      : w_(w),
        enabled_(enabledItems(w)),
        windows_(windowsOnScreen()),
        offered_(savesOffered(w)),
        messages_(Application->messageBoxesShown()),
        saves_(Application->savesChosen()),
        cancels_(Application->dialogsCancelled()) {
    resultInTheLog = false;
  }

  // Told the user something, or was cancelled by the user, and showed no
  // result: no window came on screen, no file was saved and no save of a
  // result was offered.
  bool endedEarly(bool threw) const {
    if (!threw && Application->messageBoxesShown() == messages_ && Application->dialogsCancelled() == cancels_)
      return false;
    if (resultInTheLog || Application->savesChosen() != saves_) return false;
    for (const TForm* form : windowsOnScreen())
      if (!windows_.count(form)) return false;
    for (const TMenuItem* save : savesOffered(w_))
      if (!offered_.count(save)) return false;
    return true;
  }
  void restoreMenus() const {
    for (TMenuItem* item : enabled_)
      if (!item->Enabled()) item->setEnabled(true);
  }

 private:
  const TMainWindow& w_;
  std::vector<TMenuItem*> enabled_;
  std::set<const TForm*> windows_;
  std::set<const TMenuItem*> offered_;
  int messages_, saves_, cancels_;
};

}  // namespace

const char* const notTiffOrL1gInput =
    "Input files are not acceptable TIFF or L1G format.  You may have input the wrong format or the file bit count "
    "may be incompatible with your menu selection.";
const char* const notSixteenBitInput = "Unable to read a 16-bit band file.  Check your input files.";
const char* const onlyTiffInput = "This utility can only compute TIFF format images.";
const char* const notAcceptableFileType = "Not an acceptable file type.";

void resultLogged() { resultInTheLog = true; }

bool readOrSay(const std::function<bool()>& read, const std::string& why) {
  const int told = Application->messageBoxesShown();
  if (read()) return true;
  if (Application->messageBoxesShown() == told) ShowMessage(why);
  return false;
}

void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command) {
  if (setsTheMenus(item)) {
    command();
    return;
  }
  const RunWatch watch(w);
  try {
    command();
  } catch (...) {
    if (watch.endedEarly(true)) watch.restoreMenus();
    throw;
  }
  if (watch.endedEarly(false)) watch.restoreMenus();
}
