// The program ends when the person asks, whatever it is doing: the real
// program on a real X server with a window manager, driven by X events as a
// person drives it (xdotool, wmctrl). The main window's close box and File |
// Exit while pan sharpening runs ask first, and "Yes" ends the process at
// once; so does the close box during a batch run. After the command, and
// with the batch form up and waiting for the person, the close box ends it
// without a question, whatever windows are up. Either way no window and no
// scratch folder stay behind.
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildCopy.h"
#include "support/FilesAndCommands.h"
#include "support/LibTiffWrite.h"
#include "support/XServerWaits.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The person's ways of asking the program to end.
enum class Request { closeBox, fileExit };

struct Ending {
  const char* name;
  Request request;
  bool duringCommand;
  int bandSize;  // the pan band is twice as large
  bool batch;    // the pan sharpening of the batch form, which is up throughout
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

const Ending endings[] = {
    {"CloseBoxDuringPanSharpening", Request::closeBox, true, 2000, false},
    {"FileExitDuringPanSharpening", Request::fileExit, true, 2000, false},
    {"CloseBoxAfterPanSharpening", Request::closeBox, false, 200, false},
    {"CloseBoxWithTheBatchFormUp", Request::closeBox, false, 200, true},
    {"CloseBoxDuringABatchRun", Request::closeBox, true, 2000, true},
};

// Waits until ready() holds, checking every 100 ms; false when it did not within patience.
bool waitFor(const std::function<bool()>& ready, Clock::duration patience) {
  const auto until = Clock::now() + patience;
  while (!ready()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

void writeBand(const std::string& path, int size, double pixelSize, int seed) {
  writeLibtiffFile(path, {.width = size, .height = size},
                   LibtiffGeoreference{500000.0, 4200000.0, pixelSize, 32633},
                   [seed](int r, int c, int) { return unsigned((r * seed + c * 3 + (r ^ c)) % 251); });
}

// The program as a person starts it, with its own cache and settings folders.
class RunningProgram {
 public:
  explicit RunningProgram(const std::string& home)
      : cache_(home + "/cache"),
        program_(TESSAVIR_PROGRAM, {}, {"XDG_CACHE_HOME=" + cache_, "XDG_CONFIG_HOME=" + home + "/config"},
                 false) {}

  ChildCopy& process() { return program_; }
  const std::string& cache() const { return cache_; }
  std::string scratchFolder() const {
    return cache_ + "/tessavir/Scratchfile-" + std::to_string(program_.pid());
  }

  // Its shown windows with this title ("" for all), oldest first.
  std::vector<std::string> windows(const std::string& title = "") {
    std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(program_.pid());
    if (!title.empty()) command += " --name '^" + title + "$'";
    std::istringstream found(runXTool(command + " 2>/dev/null"));
    std::vector<std::string> ids;
    for (std::string id; found >> id;) ids.push_back(id);
    return ids;
  }
  // Its shown windows' titles, for a failure's message.
  std::string shown() {
    std::string titles;
    for (const std::string& w : windows()) titles += " '" + runXTool("xdotool getwindowname " + w + " 2>/dev/null") + "'";
    return titles.empty() ? " none" : titles;
  }
  // A shown window of this title other than `besides`; "" when none came within patience.
  std::string window(const std::string& title, Clock::duration patience, const std::string& besides = "") {
    std::string id;
    waitFor(
        [&] {
          for (const std::string& w : windows(title))
            if (w != besides) id = w;
          return !id.empty();
        },
        patience);
    return id;
  }

  void click(const std::string& window, int x, int y) {
    xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
  // The shown window of this title ("" any) not among before, or "".
  std::string newWindow(const std::vector<std::string>& before, const std::string& title) {
    for (const std::string& w : windows(title))
      if (std::find(before.begin(), before.end(), w) == before.end()) return w;
    return "";
  }
  // Clicks at (x, y) in the window, again while nothing comes of it (a
  // window just shown may still be moving); the window of this title ("" any)
  // that comes, or "".
  std::string clickFor(const std::string& window, int x, int y, const std::string& title,
                       Clock::duration patience) {
    const std::vector<std::string> before = windows();
    std::string shown;
    waitFor(
        [&] {
          click(window, x, y);
          return waitFor([&] { return !(shown = newWindow(before, title)).empty(); }, 5s);
        },
        patience);
    return shown;
  }
  // Types the text into the dialog and presses Enter: false when it stays.
  bool typeAndEnter(const std::string& dialog, const std::string& text) {
    xdotool("windowactivate --sync " + dialog + " type --delay 5 '" + text + "'");
    return answer(dialog, "Return", 60s);
  }
  // Keys to the window, brought to the front first.
  void keys(const std::string& window, const std::string& keys) {
    xdotool("windowactivate --sync " + window + " key --delay 100 " + keys);
  }
  // Answers the window (keys or a click), again while it stays: an event
  // may come before the window takes it. False when it did not go within patience.
  bool answer(const std::string& window, const std::function<void()>& act, Clock::duration patience) {
    auto gone = [&] {
      const std::vector<std::string> now = windows();
      return std::find(now.begin(), now.end(), window) == now.end();
    };
    return waitFor(
        [&] {
          act();
          return waitFor(gone, 5s);
        },
        patience);
  }
  bool answer(const std::string& window, const std::string& keyNames, Clock::duration patience) {
    return answer(window, [&] { keys(window, keyNames); }, patience);
  }
  // Keys to whatever has the keyboard (an open menu).
  void keys(const std::string& keys) { xdotool("key --delay 150 " + keys); }
  void xdotool(const std::string& arguments) { runXTool("xdotool " + arguments + " 2>/dev/null"); }

  // Chooses from the main window's menu: File opened by a click (again
  // while no menu comes: a window just shown may still be moving), and once
  // its menu is up, keys through the bar. The window of this title ("" any)
  // that comes of it, or "".
  std::string choose(const std::string& main, const std::string& path, const std::string& title,
                     Clock::duration patience) {
    const std::vector<std::string> before = windows();
    auto isNew = [&](const std::string& w) { return std::find(before.begin(), before.end(), w) == before.end(); };
    std::string menu, shown;
    auto menuUp = [&] {
      for (const std::string& w : windows())
        if (isNew(w)) menu = w;
      return !menu.empty();
    };
    if (!waitFor(
            [&] {
              click(main, 15, 10);
              return waitFor(menuUp, 5s);
            },
            60s))
      return "";
    keys(path);
    waitFor(
        [&] {
          for (const std::string& w : windows(title))
            if (isNew(w) && w != menu) shown = w;
          return !shown.empty();
        },
        patience);
    return shown;
  }

  // The processor time it has used, in clock ticks.
  long cpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(program_.pid()) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stol(field);
      if (i == 15) system = std::stol(field);
    }
    return user + system;
  }
  // Idle: no processor time used for a second and a half.
  bool settles(Clock::duration patience) {
    long last = cpuTicks();
    auto quietSince = Clock::now();
    return waitFor(
        [&] {
          const long now = cpuTicks();
          if (now != last) {
            last = now;
            quietSince = Clock::now();
          }
          return Clock::now() - quietSince >= 1500ms;
        },
        patience);
  }

 private:
  std::string cache_;
  ChildCopy program_;
};

// Holds the program's command where it creates a file in its scratch
// folder (the folder itself the first): the program is stopped there, and
// what the person asks meanwhile waits for it, as an event does while the
// program is busy. The request then comes while the command runs, however
// fast the build runs it.
class ScratchHold {
 public:
  explicit ScratchHold(RunningProgram& program)
      : program_(program),
        folder_(program.scratchFolder()),
        events_(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    parent_ = inotify_add_watch(events_, fs::path(folder_).parent_path().c_str(), IN_CREATE);
    if (fs::exists(folder_)) inotify_add_watch(events_, folder_.c_str(), IN_CREATE);
  }
  ~ScratchHold() {
    release();
    close(events_);
  }
  bool watching() const { return events_ >= 0 && parent_ >= 0; }
  bool held() const { return held_; }

  // Waits at most that long for the next file the command creates, and
  // stops the program there; false when none came.
  bool holdAtNextFile(Clock::duration patience) {
    release();
    const auto until = Clock::now() + patience;
    while (Clock::now() < until) {
      pollfd ready{events_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      alignas(inotify_event) char buffer[4096];
      const ssize_t length = read(events_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        const bool inFolder = event->wd != parent_;
        if (!inFolder && (event->len == 0 || folder_ != fs::path(folder_).parent_path() / event->name)) continue;
        program_.process().signal(SIGSTOP);
        held_ = true;
        // Created now, the folder is watched from here on.
        if (!inFolder) inotify_add_watch(events_, folder_.c_str(), IN_CREATE);
        return true;
      }
    }
    return false;
  }
  // The program goes on.
  void release() {
    if (held_) program_.process().signal(SIGCONT);
    held_ = false;
  }

 private:
  RunningProgram& program_;
  std::string folder_;
  int events_;
  int parent_ = -1;
  bool held_ = false;
};

// OK on the pan-sharpening form, and the command held at a file it creates
// once the form is off the screen.
void startHeld(RunningProgram& program, ScratchHold& hold, const std::string& form) {
  ASSERT_TRUE(hold.watching()) << "the scratch folder's parent cannot be watched";
  // Clicked again while the form stays and nothing came: an event may come
  // before the window takes it.
  const auto until = Clock::now() + 120s;
  while (!hold.holdAtNextFile(5s)) {
    ASSERT_LT(Clock::now(), until) << "nothing came into the scratch folder; windows:" << program.shown();
    const std::vector<std::string> shown = program.windows();
    if (std::find(shown.begin(), shown.end(), form) != shown.end()) program.click(form, 50, 212);
  }
  // The form's going may wait for the program's next turn.
  while (!program.windows("PanSharpenForm").empty())
    ASSERT_TRUE(hold.holdAtNextFile(60s)) << "the form stays while the command runs; windows:" << program.shown();
}

class ProgramEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(ProgramEnding, TheProcessEndsWithNoWindowAndNoScratchFolderLeft) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!std::getenv("DISPLAY") || !platform || std::string(platform) != "xcb")
    GTEST_SKIP() << "needs a real X server with a window manager (tests/support/real-desktop.sh)";
  const Ending& ending = GetParam();
  std::string home = (fs::temp_directory_path() / "tessavir-test-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(home.data()));
  const std::vector<std::string> bands = {home + "/blue.tif", home + "/green.tif", home + "/red.tif",
                                          home + "/pan.tif"};
  for (int k = 0; k < 3; ++k) writeBand(bands[size_t(k)], ending.bandSize, 30, 3 + k);
  writeBand(bands[3], 2 * ending.bandSize, 15, 11);

  RunningProgram program(home);
  std::optional<ScratchHold> hold;
  // The start-up hint comes before the main window.
  const std::string hint = program.window("TESSAVIR", 60s);
  ASSERT_FALSE(hint.empty()) << "the program did not start; windows:" << program.shown();
  ASSERT_TRUE(program.answer(hint, "Return", 60s)) << "the hint stays; windows:" << program.shown();
  const std::string main = program.window("TESSAVIR", 60s);
  ASSERT_FALSE(main.empty()) << "no main window; windows:" << program.shown();

  std::string typed;
  for (const std::string& band : bands) typed += "\"" + band + "\" ";
  if (ending.batch) {
    // Pan Sharpening | Batch Process Pan Sharpen Files | Batch Process Four
    // Files Standard Method: its hint, then the batch form.
    const std::string hintBox =
        program.choose(main, "Escape Right Right Down Down Down Down Return Return", "TESSAVIR", 60s);
    ASSERT_FALSE(hintBox.empty()) << "the batch did not start; windows:" << program.shown();
    ASSERT_TRUE(program.answer(hintBox, "Return", 60s)) << "the hint stays; windows:" << program.shown();
    const std::string batch = program.window("Batch Process Data Entry Form", 30s);
    ASSERT_FALSE(batch.empty()) << "no batch form; windows:" << program.shown();
    if (ending.duringCommand) {
      // Add File with the four bands typed, Save Path with a name typed, Run.
      const std::string open = program.clickFor(batch, 76, 28, "", 60s);
      ASSERT_FALSE(open.empty()) << "no open dialog; windows:" << program.shown();
      ASSERT_TRUE(program.typeAndEnter(open, typed)) << "the dialog stays; windows:" << program.shown();
      const std::string save = program.clickFor(batch, 204, 28, "", 60s);
      ASSERT_FALSE(save.empty()) << "no save dialog; windows:" << program.shown();
      ASSERT_TRUE(program.typeAndEnter(save, home + "/out.tif")) << "the dialog stays; windows:" << program.shown();
      const std::string form = program.clickFor(batch, 332, 28, "PanSharpenForm", 60s);
      ASSERT_FALSE(form.empty()) << "Run did not start; windows:" << program.shown();
      hold.emplace(program);
      ASSERT_NO_FATAL_FAILURE(startHeld(program, *hold, form));
    }
  } else {
    // File | Open with the four bands typed into the dialog.
    const std::string open = program.choose(main, "Down Return", "", 60s);
    ASSERT_FALSE(open.empty()) << "no open dialog; windows:" << program.shown();
    ASSERT_TRUE(program.typeAndEnter(open, typed)) << "the dialog stays; windows:" << program.shown();
    ASSERT_TRUE(program.settles(120s)) << "the bands are not read";

    // Pan Sharpening | Brovey Transform: its hint, then its form's OK.
    const std::string hintBox = program.choose(main, "Escape Right Right Down Down Return", "TESSAVIR", 60s);
    ASSERT_FALSE(hintBox.empty()) << "Brovey Transform did not start; windows:" << program.shown();
    ASSERT_TRUE(program.answer(hintBox, "Return", 60s)) << "the hint stays; windows:" << program.shown();
    const std::string form = program.window("PanSharpenForm", 30s);
    ASSERT_FALSE(form.empty()) << "windows:" << program.shown();
    if (ending.duringCommand) {
      hold.emplace(program);
      ASSERT_NO_FATAL_FAILURE(startHeld(program, *hold, form));
    } else {
      ASSERT_TRUE(program.answer(form, [&] { program.click(form, 50, 212); }, 60s)) << "its OK is not taken";
    }
  }

  if (!ending.duringCommand && !ending.batch) {
    ASSERT_FALSE(program.window("RGB Form", 120s).empty()) << "no result shown; windows:" << program.shown();
    ASSERT_TRUE(program.settles(120s)) << "the command does not end";
    ASSERT_GE(program.windows().size(), 3u) << "the result windows are up; windows:" << program.shown();
  }

  // File | Exit always asks; the close box only while a command works (the
  // batch form waiting for the person is no such work).
  const bool commandRuns = ending.duringCommand;
  std::string exitForm;
  if (ending.request == Request::closeBox) {
    runXTool("wmctrl -i -c " + main);
    if (hold) hold->release();
    if (commandRuns) exitForm = program.window("Exit Form", 60s);
  } else if (hold && hold->held()) {
    // File's click and the keys wait for the program, as while it is busy.
    program.click(main, 15, 10);
    program.keys("Up Return");
    hold->release();
    exitForm = program.window("Exit Form", 60s);
  } else {
    exitForm = program.choose(main, "Up Return", "Exit Form", 30s);
  }
  Clock::time_point asked = Clock::now();
  if (commandRuns || ending.request == Request::fileExit) {
    ASSERT_FALSE(exitForm.empty()) << "no question whether to end; windows:" << program.shown();
    if (ending.duringCommand)
      EXPECT_TRUE(fs::exists(program.scratchFolder())) << "asked while the command was still running";
    // Measured from the moment "Yes" is taken: the question is gone.
    ASSERT_TRUE(program.answer(exitForm, [&] { program.click(exitForm, 120, 60); }, 30s)) << "Yes is not taken";
    asked = Clock::now();
  }
  const std::optional<int> status = program.process().ended(5s);
  ASSERT_TRUE(status) << "still running "
                      << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()
                      << " ms after the request; windows:" << program.shown();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_TRUE(program.windows().empty());
  for (const auto& entry : fs::directory_iterator(program.cache() + "/tessavir"))
    ADD_FAILURE() << entry.path() << " was left behind";
  fs::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(RealDesktop, ProgramEnding, ::testing::ValuesIn(endings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
