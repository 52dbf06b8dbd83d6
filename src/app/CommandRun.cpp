#include "app/CommandRun.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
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

// The pictures of a form, as one digest of their sizes and pixels.
size_t pictureDigest(TForm& form) {
  size_t digest = 0;
  for (TComponent* component : form.Components()) {
    auto* image = dynamic_cast<TImage*>(component);
    if (!image) continue;
    const TBitmap& bitmap = *image->Picture()->Bitmap();
    digest = digest * 31 + std::hash<int>()(bitmap.Width()) * 7 + std::hash<int>()(bitmap.Height());
    for (int row = 0; row < bitmap.Height(); ++row)
      digest = digest * 31 + std::hash<std::string_view>()(std::string_view(
                                 reinterpret_cast<const char*>(bitmap.ScanLine(row)), size_t(bitmap.bytesPerLine())));
  }
  return digest;
}

// The windows on screen, each with what its pictures show.
std::map<TForm*, size_t> windowsOnScreen() {
  std::map<TForm*, size_t> shown;
  for (TForm* form : Application->forms())
    if (form != Application->MainForm() && form->Visible()) shown[form] = pictureDigest(*form);
  return shown;
}

// A folder's files, each with the time of its last write and its size: a
// file written, replaced or added shows as a change.
using FolderFiles = std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>>;

FolderFiles folderFiles(const std::filesystem::path& folder) {
  FolderFiles files;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code unread;
    if (entry->is_regular_file(unread))
      files[entry->path().filename().string()] = {entry->last_write_time(unread), entry->file_size(unread)};
  }
  return files;
}

bool resultInTheLog = false;  // the running command has logged its result

// What a run may change of the session, taken as it starts, and what tells
// whether it showed its result.
class RunWatch {
 public:
  explicit RunWatch(TMainWindow& w)
      : w_(w),
        fileCounter_(w.fileCounter),
        counterBox_(w.fileCounterTextBox->Caption()),
        arrays_(w.slotArrays()),
        windows_(windowsOnScreen()),
        offered_(savesOffered(w)),
        messages_(Application->messageBoxesShown()),
        cancels_(Application->dialogsCancelled()) {
    resultInTheLog = false;
    for (size_t i = 0; i < mainMenuRowCount; ++i)
      if (TMenuItem* item = w.findMenuItem(mainMenuRows[i].name)) menus_.emplace_back(item, item->Enabled());
    for (int k = 0; k < Session::slotCount; ++k) {
      files_[k] = w.fileNameSlots[k];
      extensions_[k] = w.extensionSlots[k];
    }
    for (TComponent* component : w.Components())
      if (auto* control = dynamic_cast<TControl*>(component)) shown_.emplace_back(control->Name(), control->Visible());
  }

  // A save dialog pointed at the file: its folder as it is before anything
  // is written there.
  void saveChosen(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) folder = ".";
    savedIn_.try_emplace(folder, folderFiles(folder));
  }

  // Told the user something, or was cancelled by the user, and showed no
  // result: no window came on screen, none on screen shows another picture,
  // no file was written where a save dialog pointed and no save of a result
  // was offered.
  bool endedEarly(bool threw) const {
    if (!threw && Application->messageBoxesShown() == messages_ && Application->dialogsCancelled() == cancels_)
      return false;
    if (resultInTheLog) return false;
    for (const auto& [folder, files] : savedIn_)
      if (folderFiles(folder) != files) return false;
    for (const auto& [form, picture] : windowsOnScreen()) {
      const auto before = windows_.find(form);
      if (before == windows_.end() || before->second != picture) return false;
    }
    for (const TMenuItem* save : savesOffered(w_))
      if (!offered_.count(save)) return false;
    return true;
  }

  // The session as the run found it: the windows it showed go, the band
  // arrays it left in the slots are freed.
  void giveBack() {
    for (TForm* form : Application->forms())
      if (form != Application->MainForm() && form->Visible() && !windows_.count(form)) form->Hide();
    w_.releaseSlotArrays(arrays_);
    // Enabling an item enables the menus above it: the disabled ones last.
    for (bool enabled : {true, false})
      for (const auto& [item, was] : menus_)
        if (was == enabled && item->Enabled() != enabled) item->setEnabled(enabled);
    for (int k = 0; k < Session::slotCount; ++k) {
      w_.fileNameSlots[k] = files_[k];
      w_.extensionSlots[k] = extensions_[k];
    }
    w_.fileCounter = fileCounter_;
    w_.fileCounterTextBox->setCaption(counterBox_);
    for (const auto& [name, was] : shown_)
      if (auto* control = dynamic_cast<TControl*>(w_.FindComponent(name)); control && control->Visible() != was)
        control->setVisible(was);
  }

 private:
  TMainWindow& w_;
  std::vector<std::pair<TMenuItem*, bool>> menus_;
  std::vector<std::pair<std::string, bool>> shown_;  // the main window's controls, on screen or not
  std::string files_[Session::slotCount], extensions_[Session::slotCount];
  int fileCounter_;
  std::string counterBox_;
  std::set<const void*> arrays_;
  std::map<TForm*, size_t> windows_;
  std::set<const TMenuItem*> offered_;
  int messages_, cancels_;
  std::map<std::filesystem::path, FolderFiles> savedIn_;
};

// The run a form left on screen, and what its step was to work on.
struct Waiting {
  std::unique_ptr<RunWatch> run;
  TForm* form = nullptr;
  std::function<void()> release;
};
Waiting named;    // the form the running command waits in (no run)
Waiting waiting;  // a run that waits in a form

// The form a run waits in closed by the user: the run ends early.
void closedWhileWaiting(TForm& form) {
  if (waiting.form != &form || form.Visible()) return;
  Waiting ended = std::exchange(waiting, Waiting{});
  if (ended.release) ended.release();
  ended.run->giveBack();
}

// The close box of a form a run may wait in, and Escape as its close box.
void watchClosing(TForm& form) {
  static std::set<TForm*> watched;
  if (!watched.insert(&form).second) return;
  form.OnCloseBox = [&form, closed = form.OnCloseBox](TObject* sender) {
    if (closed) closed(sender);
    closedWhileWaiting(form);
  };
  form.OnKeyPress = [&form, pressed = form.OnKeyPress](TObject* sender, char& key) {
    if (pressed) pressed(sender, key);
    if (key != VK_ESCAPE || waiting.form != &form || Application->commandRunning()) return;
    key = 0;
    form.Close();
    closedWhileWaiting(form);
  };
}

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

void awaitForm(TForm& form, std::function<void()> release) {
  watchClosing(form);
  named.form = &form;
  named.release = std::move(release);
}

void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command) {
  // Another command ends a wait: what the waiting run did is kept.
  waiting = Waiting{};
  if (setsTheMenus(item)) {
    command();
    return;
  }
  auto watch = std::make_unique<RunWatch>(w);
  named = Waiting{};
  Application->onSaveChosen = [run = watch.get()](const std::string& file) { run->saveChosen(file); };
  struct Unhook {
    ~Unhook() { Application->onSaveChosen = nullptr; }
  } unhook;
  try {
    command();
  } catch (...) {
    if (watch->endedEarly(true)) watch->giveBack();
    throw;
  }
  Waiting form = std::exchange(named, Waiting{});
  if (form.form && form.form->Visible()) {
    waiting = {std::move(watch), form.form, std::move(form.release)};
    return;
  }
  if (watch->endedEarly(false)) watch->giveBack();
}
