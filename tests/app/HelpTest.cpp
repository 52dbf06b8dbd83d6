// Help: every web launch opens its address from the one table; About; and
// File | Exit's confirmation window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/AboutBox.h"
#include "app/ExitForm.h"
#include "app/HelpAddresses.h"
#include "app/MainWindow.h"
#include "platform/SystemHooks.h"
#include "support/Harness.h"
#include "support/Keyboard.h"
#include "support/TestFolders.h"

TEST(Help, EveryLaunchOpensItsAddress) {
  Harness h;
  const struct {
    const char* item;
    std::string expected;  // a web address, or the end of a document path
  } launches[] = {
      {"Launch1", "https://glovis.usgs.gov/"},
      {"LaunchEarthExplorer1", "https://earthexplorer.usgs.gov/"},
      {"LaunchBandCombinations1",
       "https://www.usgs.gov/media/images/common-landsat-band-combinations"},
      {"Manual", "/docs/manual.md"},
      {"NasaOrdinalDateConverter1", "https://landweb.modaps.eosdis.nasa.gov/browse/calendar.html"},
      {"LaunchProductWebSite1", "/README.md"},
      {"LaunchGeoBase1", "https://open.canada.ca/en/open-maps"},
      {"Ll1", "http://www.landcover.org/"},
      {"LaunchGeoGratis1", "https://geogratis.gc.ca/"},
      {"LaunchLPDAAC1", "https://e4ftl01.cr.usgs.gov/"},
      {"LaunchMultispecHDFConverter1",
       "https://engineering.purdue.edu/~biehl/MultiSpec/download_win.html"},
      {"LaunchGIMP1", "https://www.gimp.org/"},
      {"LaunchNASAEchoReverb1", "https://search.earthdata.nasa.gov/"},
      {"LaunchLandsat7DataUsersHandbook1",
       "https://www.usgs.gov/media/files/landsat-7-data-users-handbook"},
      {"LaunchLandsatWebSite1", "https://www.usgs.gov/landsat-missions"},
      {"LandsatCoordinatetoPathRowConverter1",
       "https://landsat.usgs.gov/wrs-2-pathrow-latitudelongitude-converter"},
      {"LaunchNasaWorldwindSDK1", "https://worldwind.arc.nasa.gov/web/examples/"},
      {"Source11", "https://www.usgs.gov/labs/spectroscopy-lab/science/spectral-library"},
      {"Source21", "https://pubs.usgs.gov/ds/1035/"},
      {"USGSSpectroscopyLab1", "https://www.usgs.gov/labs/spectroscopy-lab"},
      {"L1", "https://speclib.jpl.nasa.gov/"},
      {"LaunchCoordinateConverter1", "https://www.ngs.noaa.gov/NCAT/"},
      {"PanSharpening1", "/docs/sample-data.md"},
      {"GapFilling1", "/docs/sample-data.md"},
      {"DisplayOneBandFile1", "/docs/tutorials.md"},
      {"DisplayRGBImage1", "/docs/tutorials.md"},
      {"PanSharpen11", "/docs/tutorials.md"},
      {"PanSharpen21", "/docs/tutorials.md"},
      {"SubsetImages2", "/docs/tutorials.md"},
      {"DownloadLandsatData1", "/docs/tutorials.md"},
      {"LaunchTESSAVIRVideoWebPage1", "/docs/tutorials.md"},
  };
  for (const auto& launch : launches) {
    SCOPED_TRACE(launch.item);
    ASSERT_TRUE(h.click(launch.item)) << "enabled from the start";
    ASSERT_FALSE(h.shellOpened.empty());
    const std::string& opened = h.shellOpened.back();
    if (launch.expected.starts_with("http"))
      EXPECT_EQ(opened, launch.expected);
    else
      EXPECT_TRUE(opened.ends_with(launch.expected) && opened.starts_with("/")) << opened;
    EXPECT_EQ(opened, helpAddress(launch.item)) << "the table holds the address";
  }
  EXPECT_EQ(h.shellOpened.size(), std::size(launches));
  EXPECT_EQ(helpAddresses().size(), std::size(launches)) << "every address has its command";
  EXPECT_EQ(h.messages.size(), 1u) << "a launch reports nothing";
}

TEST(Help, TheProgramsOwnPagesShipWithIt) {
  // The source tree as the build names it: __FILE__ may be relative.
  const std::filesystem::path root = testSourceDir();
  for (const auto& entry : helpAddresses()) {
    const std::string address = entry.address;
    if (address.starts_with("http")) continue;
    EXPECT_TRUE(std::filesystem::exists(root / address)) << address;
  }
}

namespace {

// Set in a copy of this program that stands beside pages of its own.
constexpr const char* kOwnPagesCopy = "TESSAVIR_TEST_OWN_PAGES_COPY";

// This test program again, from a folder that holds it (a hard link, so the
// running program's path is there) beside a copy of the pages without the
// manual: tests running alongside open the build's pages, which stay whole.
int runBesidePagesWithoutTheManual(const std::string& test) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(testBinaryDir()) /
                        ("own-pages-copy-" + std::to_string(QCoreApplication::applicationPid()));
  struct Removed {
    fs::path path;
    ~Removed() { fs::remove_all(path); }
  } removed{root};
  const fs::path pages = root / "share" / "doc" / "tessavir";
  fs::create_directories(root / "bin");
  fs::create_directories(pages.parent_path());
  fs::copy(fs::path(helpAddress("Manual")).parent_path().parent_path(), pages,
           fs::copy_options::recursive);
  fs::remove(pages / "docs" / "manual.md");
  const fs::path program = fs::read_symlink("/proc/self/exe");
  const fs::path copy = root / "bin" / program.filename();
  std::error_code linked;
  fs::create_hard_link(program, copy, linked);
  if (linked) fs::copy_file(program, copy);
  const std::string command = std::string(kOwnPagesCopy) + "=1 " + copy.string() +
                              " --gtest_filter=" + test + " > " + (root / "output").string() +
                              " 2>&1";
  const int status = std::system(command.c_str());
  if (status != 0) {
    std::ifstream output(root / "output");
    ADD_FAILURE() << std::string(std::istreambuf_iterator<char>(output), {});
  }
  return status;
}

}  // namespace

// The pages are found from the build folder, where the build copies them as
// an installation puts them beside bin/; a page that is not there is said so.
TEST(Help, TheProgramsOwnPagesOpenFromTheBuildAndAMissingOneIsReported) {
  if (std::getenv(kOwnPagesCopy)) {
    Harness h;
    ASSERT_TRUE(h.click("PanSharpening1"));
    ASSERT_EQ(h.shellOpened.size(), 1u) << "the pages beside the copy are found";
    EXPECT_TRUE(h.shellOpened.back().starts_with(testBinaryDir() +
                                                 "/own-pages-copy-"))
        << h.shellOpened.back();
    const std::string manual = helpAddress("Manual");
    ASSERT_TRUE(h.click("Manual"));
    EXPECT_EQ(h.shellOpened.size(), 1u) << "nothing to open";
    ASSERT_EQ(h.messages.size(), 2u);
    EXPECT_EQ(h.messages.back().text,
              "The page " + manual +
                  " cannot be opened: it is not where the program expects its pages.");
    return;
  }
  {
    Harness h;
    for (const char* item : {"Manual", "PanSharpening1", "LaunchTESSAVIRVideoWebPage1",
                             "LaunchProductWebSite1"}) {
      SCOPED_TRACE(item);
      ASSERT_TRUE(h.click(item));
      ASSERT_FALSE(h.shellOpened.empty());
      EXPECT_TRUE(std::filesystem::is_regular_file(h.shellOpened.back())) << h.shellOpened.back();
    }
    EXPECT_EQ(aboutBox->webAddressLabel->Caption(), helpAddress("LaunchProductWebSite1"));
    EXPECT_EQ(h.messages.size(), 1u) << "only the start-up hint";
  }
  EXPECT_EQ(runBesidePagesWithoutTheManual(
                "Help.TheProgramsOwnPagesOpenFromTheBuildAndAMissingOneIsReported"),
            0);
}

// On a machine where no program opens the pages (no browser), each launch
// says so in a box: the program's own pages (manual, sample data, videos,
// home page) and the web pages alike.
TEST(Help, APageThatCannotBeLaunchedIsReported) {
  Harness h;
  h.shellLaunchSucceeds = false;
  int ownPages = 0;
  for (const HelpAddress& entry : helpAddresses()) {
    SCOPED_TRACE(entry.item);
    const size_t messages = h.messages.size();
    ASSERT_TRUE(h.click(entry.item));
    ownPages += !std::string(entry.address).starts_with("http");
    ASSERT_EQ(h.messages.size(), messages + 1);
    EXPECT_EQ(h.messages.back().text,
              "The page " + helpAddress(entry.item) +
                  " cannot be opened: no program to show it could be started on this computer.");
  }
  EXPECT_EQ(ownPages, 11) << "manual, two sample sets, seven videos, the home page";
  EXPECT_EQ(h.shellOpened.size(), helpAddresses().size()) << "every launch was tried";
}

namespace {

bool holdsKeyboard(TForm* form) {
  QWidget* target = keyboard();
  return target && (target == form->widget() || form->widget()->isAncestorOf(target));
}

}  // namespace

// A form the person's command shows takes the keyboard: Escape straight
// after File | Exit withdraws the question, and a modal box is the active window.
TEST(Help, AShownFormTakesTheKeyboard) {
  Harness h;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(h.click("Exit1"));
    ASSERT_TRUE(holdsKeyboard(Form42));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QCoreApplication::sendEvent(keyboard(), &escape);
    EXPECT_FALSE(Form42->Visible());
    EXPECT_TRUE(h.exitCodes.empty());
  }

  bool aboutHeldTheKeyboard = false;
  h.onModal("aboutBox", [&](TForm* form) {
    Application->postToEventLoop([&, form] {
      aboutHeldTheKeyboard = holdsKeyboard(form);
      static_cast<TaboutBox*>(form)->Button1->Click();
    });
    return form->runModalLoop();
  });
  ASSERT_TRUE(h.click("About1"));
  EXPECT_TRUE(aboutHeldTheKeyboard);
  EXPECT_FALSE(aboutBox->Visible());
}

TEST(Help, AboutShowsTheBoxModally) {
  Harness h;
  h.onModal("aboutBox", [](TForm* form) {
    EXPECT_EQ(form->Caption(), "About");
    EXPECT_EQ(form->BorderIcons(), 0u);
    static_cast<TaboutBox*>(form)->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("About1"));
  EXPECT_EQ(h.modalForms, std::vector<std::string>{"aboutBox"});
  EXPECT_EQ(aboutBox->Button1->Caption(), "OK");
  EXPECT_EQ(aboutBox->webAddressLabel->Caption(), helpAddress("LaunchProductWebSite1"));
  EXPECT_FALSE(aboutBox->Visible());
}

TEST(Help, ExitAsksInItsOwnWindowAndYesEndsAtOnce) {
  Harness h;
  TMainWindow* w = h.main();
  EXPECT_EQ(Form42->Caption(), "Exit Form");
  EXPECT_EQ(Form42->BorderIcons(), unsigned(biSystemMenu));
  EXPECT_EQ(Form42->Label1->Caption(), "Are you sure you want to quit?");
  EXPECT_EQ(Form42->Button1->Caption(), "Yes");

  ASSERT_TRUE(h.click("Exit1"));
  EXPECT_TRUE(Form42->Visible());
  EXPECT_TRUE(h.exitCodes.empty());
  ASSERT_TRUE(h.click("File1"));
  EXPECT_FALSE(Form42->Visible()) << "going back to the File menu withdraws the question";

  ASSERT_TRUE(h.click("Exit1"));
  Form42->Close();
  EXPECT_FALSE(Form42->Visible()) << "the close box only hides it";
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(h.exitCodes.empty());

  const struct {
    Qt::Key key;
    const char* text;
    bool withdraws;
  } keys[] = {{Qt::Key_Escape, "\x1b", true}, {Qt::Key_A, "a", false}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.text);
    ASSERT_TRUE(h.click("Exit1"));
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, k.text);
    QCoreApplication::sendEvent(Form42->widget(), &press);
    EXPECT_EQ(Form42->Visible(), !k.withdraws);
    EXPECT_TRUE(h.exitCodes.empty());
  }

  ASSERT_TRUE(h.click("Exit1"));
  w->fileCounter = 3;  // a session in progress is neither saved nor reset
  try {
    Form42->Button1->Click();
    FAIL() << "Yes must end the process";
  } catch (const ProcessExitRequested& exit) {
    EXPECT_EQ(exit.code, 0);
  }
  EXPECT_EQ(h.exitCodes, std::vector<int>{0});
  EXPECT_EQ(w->fileCounter, 3);
}

// While a command runs, File | Exit and the main window's close box ask in
// the exit form shown modally: closed, it lets the command go on to its end;
// "Yes" ends the program there and then.
TEST(Help, DuringACommandExitAndTheCloseBoxAskWhetherToEnd) {
  Harness h;
  TMainWindow* w = h.main();
  std::vector<bool> askedModallyInTheCommand;
  bool yes = false;
  h.onModal("Form42", [&](TForm* form) {
    askedModallyInTheCommand.push_back(Application->commandRunning() && form->isModal());
    if (yes) Form42->Button1->Click();
    return mrCancel;
  });
  // A long command stood in by a loop that pumps until the person's clicks
  // have come in.
  bool clicked = false, ended = false;
  h.menuItem("On1")->OnClick = [&](TObject*) {
    Application->postToEventLoop([&] {
      EXPECT_TRUE(h.click("Exit1"));
      QCloseEvent close;
      QCoreApplication::sendEvent(w->widget(), &close);
      clicked = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!clicked && std::chrono::steady_clock::now() < end) w->processMessages();
    ended = true;
  };
  ASSERT_TRUE(h.click("On1"));
  EXPECT_EQ(askedModallyInTheCommand, (std::vector<bool>{true, true}));
  EXPECT_TRUE(ended);
  EXPECT_TRUE(w->Visible());
  EXPECT_FALSE(Application->terminated());
  EXPECT_FALSE(Form42->Visible());
  EXPECT_TRUE(h.exitCodes.empty());

  // "Yes" as the command's pump delivers File | Exit.
  yes = true;
  ended = false;
  h.menuItem("On1")->OnClick = [&](TObject*) {
    h.click("Exit1");
    ended = true;
  };
  EXPECT_THROW(h.click("On1"), ProcessExitRequested);
  EXPECT_FALSE(ended);
  EXPECT_EQ(h.exitCodes, std::vector<int>{0});
}
