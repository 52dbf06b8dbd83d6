#include "app/CommandRun.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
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

// The pictures of a form: whether it holds any, whether one of them holds
// pixels, and one digest of their sizes and pixels.
struct Pictures {
  bool any = false, drawn = false;
  size_t digest = 0;
};

Pictures picturesOf(TForm& form) {
  Pictures pictures;
  for (TComponent* component : form.Components()) {
    auto* image = dynamic_cast<TImage*>(component);
    if (!image) continue;
    const TBitmap& bitmap = *image->Picture()->Bitmap();
    pictures.any = true;
    pictures.drawn |= bitmap.Width() > 0 && bitmap.Height() > 0;
    size_t& digest = pictures.digest;
    digest = digest * 31 + std::hash<int>()(bitmap.Width()) * 7 + std::hash<int>()(bitmap.Height());
    for (int row = 0; row < bitmap.Height(); ++row)
      digest = digest * 31 + std::hash<std::string_view>()(std::string_view(
                                 reinterpret_cast<const char*>(bitmap.ScanLine(row)), size_t(bitmap.bytesPerLine())));
  }
  return pictures;
}

struct WindowState {
  bool onScreen;
  Pictures pictures;
};

// Every window but the main one, on screen or not, with its pictures.
std::map<TForm*, WindowState> windowStates() {
  std::map<TForm*, WindowState> states;
  for (TForm* form : Application->forms())
    if (form != Application->MainForm()) states[form] = {form->Visible(), picturesOf(*form)};
  return states;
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

int resultsDeclared = 0;  // resultMade calls since the program started
// The windows showing a running command's input, with the pictures drawn there.
std::map<TForm*, size_t> inputsShown;

// A control of the main window as a run found it.
struct ControlState {
  TControl* control;
  bool visible, enabled;
  std::optional<bool> ticked;  // check boxes and radio buttons
};

std::optional<bool> tickOf(const TControl* control) {
  if (const auto* box = dynamic_cast<const TCheckBox*>(control)) return box->Checked();
  if (const auto* radio = dynamic_cast<const TRadioButton*>(control)) return radio->Checked();
  return std::nullopt;
}

void setTick(TControl* control, bool ticked) {
  if (auto* box = dynamic_cast<TCheckBox*>(control); box && box->Checked() != ticked) box->setChecked(ticked);
  if (auto* radio = dynamic_cast<TRadioButton*>(control); radio && radio->Checked() != ticked)
    radio->setChecked(ticked);
}

// What a run may change of the session, taken as it starts, and what it
// made since it started or the user last cancelled a dialog of it.
class RunWatch {
 public:
  explicit RunWatch(TMainWindow& w)
      : w_(w),
        fileCounter_(w.fileCounter),
        namesPastPanSlot_(w.namesPastPanSlot),
        counterBox_(w.fileCounterTextBox->Caption()),
        arrays_(w.slotArrays()),
        messages_(Application->messageBoxesShown()) {
    inputsShown.clear();
    for (TForm* form : Application->forms())
      if (form != Application->MainForm() && form->Visible()) shownAtStart_.insert(form);
    for (size_t i = 0; i < mainMenuRowCount; ++i)
      if (TMenuItem* item = w.findMenuItem(mainMenuRows[i].name)) menus_.emplace_back(item, item->Enabled());
    for (int k = 0; k < Session::slotCount; ++k) {
      files_[k] = w.fileNameSlots[k];
      extensions_[k] = w.extensionSlots[k];
    }
    for (TComponent* component : w.Components())
      if (auto* control = dynamic_cast<TControl*>(component))
        controls_.push_back({control, control->Visible(), control->Enabled(), tickOf(control)});
    baseline();
  }

  // A save dialog pointed at the file: its folder as it is before anything
  // is written there.
  void saveChosen(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    if (folder.empty()) folder = ".";
    savedIn_.try_emplace(folder, folderFiles(folder));
  }

  // The user answered (cancelled a dialog, closed the form the run waits
  // in): what the run makes from now on is its result, what it showed
  // before (a preview, the bands to pick from) is not.
  void answered() {
    answered_ = true;
    baseline();
  }

  // Told the user something or was answered, and made nothing since.
  bool endedEarly(bool threw) const {
    const bool told = threw || answered_ || Application->messageBoxesShown() != messages_;
    return told && !madeSinceBaseline();
  }

  // The session as the run found it: the windows it showed go, the band
  // arrays it left in the slots are freed.
  void giveBack() {
    for (TForm* form : Application->forms())
      if (form != Application->MainForm() && form->Visible() && !shownAtStart_.count(form)) form->Hide();
    w_.releaseSlotArrays(arrays_);
    // Enabling an item enables the menus above it: the disabled ones last.
    for (bool enabled : {true, false})
      for (const auto& [item, was] : menus_)
        if (was == enabled && item->Enabled() != enabled) item->setEnabled(enabled);
    for (int k = 0; k < Session::slotCount; ++k) {
      w_.fileNameSlots[k] = files_[k];
      w_.extensionSlots[k] = extensions_[k];
    }
    w_.namesPastPanSlot = namesPastPanSlot_;
    w_.fileCounter = fileCounter_;
    w_.fileCounterTextBox->setCaption(counterBox_);
    // A tick runs the box's handler, which may tick or show another box:
    // the second pass puts that one back too. Radio buttons are unticked
    // before the one that was ticked is ticked again.
    for (int pass = 0; pass < 2; ++pass)
      for (bool ticked : {false, true})
        for (const ControlState& c : controls_)
          if (c.ticked == ticked) setTick(c.control, ticked);
    for (const ControlState& c : controls_) {
      if (c.control->Enabled() != c.enabled) c.control->setEnabled(c.enabled);
      if (c.control->Visible() != c.visible) c.control->setVisible(c.visible);
    }
  }

 private:
  void baseline() {
    windows_ = windowStates();
    declared_ = resultsDeclared;
    for (auto& [folder, files] : savedIn_) files = folderFiles(folder);
  }

  // A picture drawn into a window on screen (not left empty, not the
  // input shown), a window of text come on screen, a file written where a
  // save dialog pointed, a result declared.
  bool madeSinceBaseline() const {
    if (resultsDeclared != declared_) return true;
    for (const auto& [folder, files] : savedIn_)
      if (folderFiles(folder) != files) return true;
    for (const auto& [form, now] : windowStates()) {
      const auto then = windows_.find(form);
      if (!now.onScreen || then == windows_.end()) continue;
      if (!now.pictures.any) {
        if (!then->second.onScreen) return true;
        continue;
      }
      const auto input = inputsShown.find(form);
      if (now.pictures.drawn && now.pictures.digest != then->second.pictures.digest &&
          (input == inputsShown.end() || input->second != now.pictures.digest))
        return true;
    }
    return false;
  }

  TMainWindow& w_;
  std::vector<std::pair<TMenuItem*, bool>> menus_;
  std::vector<ControlState> controls_;
  std::string files_[Session::slotCount], extensions_[Session::slotCount];
  int fileCounter_, namesPastPanSlot_;
  std::string counterBox_;
  std::set<const void*> arrays_;
  std::set<TForm*> shownAtStart_;
  int messages_;
  bool answered_ = false;
  std::map<TForm*, WindowState> windows_;  // at the baseline
  int declared_ = 0;
  std::map<std::filesystem::path, FolderFiles> savedIn_;
};

// Tells the run of the saves chosen and the dialogs cancelled (no run: no
// one is told).
void watch(RunWatch* run) {
  Application->onSaveChosen = nullptr;
  Application->onDialogCancelled = nullptr;
  if (!run) return;
  Application->onSaveChosen = [run](const std::string& file) { run->saveChosen(file); };
  Application->onDialogCancelled = [run] { run->answered(); };
}

// The run has ended: given back when it ended early.
void judge(RunWatch& run, const std::function<void()>& release, bool threw = false) {
  if (!run.endedEarly(threw)) return;
  if (release) release();
  run.giveBack();
}

// The run a form left on screen, and what its step was to work on.
struct Waiting {
  std::unique_ptr<RunWatch> run;
  TForm* form = nullptr;
  std::function<void()> release;
};
Waiting named;    // the form the running command waits in (no run)
Waiting waiting;  // a run that waits in a form

// The form a run waits in has closed: the run ends with what was made since.
void formClosed(TForm& form) {
  if (waiting.form != &form || form.Visible()) return;
  Waiting ended = std::exchange(waiting, Waiting{});
  watch(nullptr);
  judge(*ended.run, ended.release);
}

bool showsCancel(const TForm& form) {
  for (TComponent* component : form.Components())
    if (auto* button = dynamic_cast<TButton*>(component); button && button->Cancel && button->Showing()) return true;
  return false;
}

// The closing of a form a run may wait in, however it comes; the step that
// closes it is judged once it has ended. Escape presses its Cancel, or
// closes it as its close box does.
void watchClosing(TForm& form) {
  static std::set<TForm*> watched;
  if (!watched.insert(&form).second) return;
  form.OnHide = [&form, hidden = form.OnHide](TObject* sender) {
    if (hidden) hidden(sender);
    if (waiting.form == &form) Application->afterCommand([&form] { formClosed(form); });
  };
  form.OnKeyPress = [&form, pressed = form.OnKeyPress](TObject* sender, char& key) {
    if (pressed) pressed(sender, key);
    if (key != VK_ESCAPE || waiting.form != &form || Application->commandRunning() || showsCancel(form)) return;
    key = 0;
    form.Close();
  };
}

}  // namespace

const char* const notTiffOrL1gInput =
    "Input files are not acceptable TIFF or L1G format.  You may have input the wrong format or the file bit count "
    "may be incompatible with your menu selection.";
const char* const notSixteenBitInput = "Unable to read a 16-bit band file.  Check your input files.";
const char* const onlyTiffInput = "This utility can only compute TIFF format images.";
const char* const notAcceptableFileType = "Not an acceptable file type.";

void resultMade() { ++resultsDeclared; }

void inputShown(TForm& window) { inputsShown[&window] = picturesOf(window).digest; }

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
  watch(nullptr);
  if (setsTheMenus(item)) {
    command();
    return;
  }
  auto run = std::make_unique<RunWatch>(w);
  named = Waiting{};
  watch(run.get());
  try {
    command();
  } catch (...) {
    watch(nullptr);
    judge(*run, std::exchange(named, Waiting{}).release, true);
    throw;
  }
  Waiting form = std::exchange(named, Waiting{});
  if (form.form && form.form->Visible() && !run->endedEarly(false)) {
    // What the run showed so far is what the step in the form works on.
    run->answered();
    waiting = {std::move(run), form.form, std::move(form.release)};
    watch(waiting.run.get());
    return;
  }
  watch(nullptr);
  judge(*run, form.release);
}
