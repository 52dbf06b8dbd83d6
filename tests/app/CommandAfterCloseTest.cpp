// A command run after other commands and File | Close gives what it gives
// in a fresh start: the same messages, the dialogs as shown, the same log,
// windows (titles, sizes, scroll ranges, readouts, pictures), session
// values and files written. The fresh start is another run of this test
// program started for the command alone, so nothing of the first run can
// reach it; each sample's earlier commands are the kind that once left
// something behind (a subset box, a 16-bit depth, a georeference, a scene's
// metadata, a larger picture, a save's name, ticks a form hides, per-band
// calibration values).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "SessionValues.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetDialog.h"
#include "spectral/points/SpectralForm.h"
#include "support/FormStates.h"
#include "support/LibTiffWrite.h"

namespace fs = std::filesystem;

namespace {

// What a person meets while the command runs and after it, one line each,
// with the run's own folder written "<tmp>".
class RecordingHarness : public SightHarness {
 public:
  std::vector<std::string> record;
  bool recording = false;
  // From here on every step is recorded, and the files saved are named from 1 again.
  void startRecording() {
    record.clear();
    recording = true;
    saves_ = 0;
  }

  std::string inTestFolder(std::string text) const {
    for (size_t at; (at = text.find(tempDir())) != std::string::npos;) text.replace(at, tempDir().size(), "<tmp>");
    return text;
  }
  void add(const std::string& line) {
    if (recording) record.push_back(inTestFolder(line));
  }
  void addForm(const std::string& how, const TForm* form) {
    for (const auto& [key, state] : formState(form))
      if (key != "MainWindow.Memo1" + std::string(valueSuffix)) add(how + " " + key + ": " + state);
  }
  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    add("box: " + text);
    return SightHarness::messageBox(text, caption, flags);
  }
  TModalResult showModal(TForm* form) override {
    addForm("dialog", form);
    return SightHarness::showModal(form);
  }
  // The command's files are named by their order in it.
  bool executeSaveDialog(TSaveDialog* dialog) override {
    const std::string name = tempPath("written" + std::to_string(++saves_) + ".tif");
    add("save dialog offering \"" + dialog->FileName + "\": " + name);
    nextSaveDialog(name);
    return Harness::executeSaveDialog(dialog);
  }

 private:
  int saves_ = 0;
};

// What a run leaves: its files (name, size, bytes), windows on screen, session values and log.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    uint64_t hash = 1469598103934665603ull;
    for (char c; in.get(c);) hash = (hash ^ uint8_t(c)) * 1099511628211ull;
    files[fs::relative(entry.path(), folder).string()] =
        std::to_string(entry.file_size()) + " bytes #" + std::to_string(hash);
  }
  return files;
}

// The figures of the machine and the clock differ from run to run.
bool variesByRun(const std::string& line) {
  static const std::regex varying("Elapsed|[Mm]emory|Kb|seconds");
  return std::regex_search(line, varying);
}

struct Sample {
  const char* name;
  std::function<void(RecordingHarness&)> before;   // the earlier session, ended by Close
  std::function<void(RecordingHarness&)> command;  // after Close, or in a fresh start
  std::set<std::string> kept = {};  // keys Close keeps on purpose, not compared
};

// One band file of the size: gray 8-bit (or 16-bit) samples from the row
// and column, optionally georeferenced.
std::string band(Harness& h, const std::string& name, int width, int height, int bits = 8,
                 std::optional<LibtiffGeoreference> georeference = std::nullopt) {
  const std::string path = h.tempPath(name + ".tif");
  writeLibtiffFile(path, {.width = width, .height = height, .bits = bits}, georeference,
                   [bits](int r, int c, int) { return unsigned(7 * r + 3 * c + 20) % (bits == 8 ? 230u : 4000u); });
  return path;
}

std::vector<std::string> bands(Harness& h, const std::string& stem, int count, int width, int height, int bits = 8) {
  std::vector<std::string> files;
  for (int k = 1; k <= count; ++k) files.push_back(band(h, stem + std::to_string(k), width, height, bits));
  return files;
}

// A Landsat 7 scene's reflective band and its pan band, with the scene's metadata.
std::vector<std::string> l1gBandAndPan(Harness& h, int width, int height) {
  writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(height, width));
  std::vector<std::string> files;
  for (const auto& [digit, scale] : {std::pair{"30", 1}, std::pair{"80", 2}}) {
    files.push_back(l1gBandFileName(h.tempDir(), digit));
    std::vector<uint8_t> bytes(size_t(width * scale) * size_t(height * scale));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(30 + i % 97);
    writeBytes(files.back(), bytes);
  }
  return files;
}

void click(Harness& h, const std::string& item) {
  // A command the session does not offer is recorded as refused, in both runs alike.
  if (!reachable(h, item)) {
    static_cast<RecordingHarness&>(h).add("refused: " + item);
    return;
  }
  EXPECT_TRUE(h.click(item)) << item;
}

void open(Harness& h, const std::vector<std::string>& files) { ASSERT_TRUE(h.open(files)); }

const LibtiffGeoreference utm33 = {.upperLeftX = 500000, .upperLeftY = 4650000, .pixelSize = 30, .epsg = 32633};

// The parameter form answered OK after set, whatever else the harness answers.
void answerParameterForm(RecordingHarness& h, std::function<void()> set) {
  h.answerFirst = [set](TForm* form) {
    if (form != gapForm) return TModalResult(mrNone);
    set();
    gapForm->Button1->Click();
    return TModalResult(mrOk);
  };
}

// Six Landsat bands' analyzers, each in a session of its own.
void sixBandAnalyzers(RecordingHarness& h) {
  for (const char* analyzer : {"LandsatDNEuclidianDistance", "SpectralAngleMapper1", "EuclidianDistanceASTER"}) {
    open(h, bands(h, analyzer, 6, 24, 16));
    click(h, analyzer);
    click(h, "Close1");
  }
}

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = {
      {"SubsetSaveWithoutAnEnteredBox",
       [](RecordingHarness& h) {
         open(h, bands(h, "before", 3, 40, 30));
         click(h, "SubsetThreeBands1");
         typePixelBox(5, 3, 30, 23);
         Form10->EnterButtonClick(nullptr);
       },
       [](RecordingHarness& h) {
         open(h, bands(h, "after", 3, 40, 30));
         click(h, "SubsetThreeBands1");
         click(h, "GeoTiff3");
       },
       // The corners a subset asked to keep for the next session.
       {"Form10.ulX", "Form10.ulY", "Form10.lrX", "Form10.lrY", "Form10.UL_CORNER_MAPX_Data",
        "Form10.UL_CORNER_MAPY_Data", "Form10.LR_CORNER_MAPX_Data", "Form10.LR_CORNER_MAPY_Data"}},
      {"SingleBandSharpeningAfterSixteenBits",
       [](RecordingHarness& h) {
         open(h, bands(h, "before", 8, 24, 16, 16));
         click(h, "EightBand1");
       },
       [](RecordingHarness& h) {
         open(h, l1gBandAndPan(h, 24, 16));
         click(h, "Landsat");
       }},
      {"SmallerBandAfterALargerOne",
       [](RecordingHarness& h) {
         open(h, {band(h, "large", 640, 560)});
         click(h, "DisplayOneFile");
         ImageForm->HorzScrollBar()->setPosition(140);
         ImageForm->VertScrollBar()->setPosition(60);
         ImageForm->Image1->mouseMove(600, 500);
       },
       [](RecordingHarness& h) {
         open(h, {band(h, "small", 300, 200)});
         click(h, "DisplayOneFile");
         ImageForm->Image1->mouseMove(250, 150);
       }},
      {"PictureAfterAGeoreferencedBand",
       [](RecordingHarness& h) {
         open(h, {band(h, "utm", 40, 30, 8, utm33)});
         click(h, "DisplayOneFile");
         ImageForm->Image1->mouseMove(20, 10);
       },
       [](RecordingHarness& h) {
         const std::string png = h.tempPath("after.png");
         PngSpec spec;
         spec.width = 40;
         spec.height = 30;
         spec.colorType = PNG_COLOR_TYPE_RGB;
         writePng(png, spec, [](int r, int c, int k) { return unsigned(5 * r + 3 * c + 60 * k) % 250; });
         open(h, {png});
         click(h, "DisplayOneColorCompositeImage1");
         RGBForm->Image1->mouseMove(20, 10);
       }},
      {"CommonExtentsAfterAScene",
       [](RecordingHarness& h) {
         open(h, {l1gBandAndPan(h, 24, 16).front()});
         click(h, "DisplayOneFile");
         click(h, "N8Bitor16Bitto8Bit");
         typePixelBox(2, 2, 20, 12);
         Form10->EnterButtonClick(nullptr);
       },
       [](RecordingHarness& h) {
         // Bands without a georeference: the extents take the session's scales.
         open(h, {band(h, "first", 40, 30), band(h, "second", 40, 30)});
         click(h, "ComputeMaximumCommonExtents1");
       }},
      {"SavesAfterSessionsOfEveryKind",
       [](RecordingHarness& h) {
         // A 16-bit set, a scene, a georeferenced band and a picture, each
         // shown and saved, each session closed.
         open(h, bands(h, "words", 3, 24, 16, 16));
         click(h, "LandsatBandCombination");
         click(h, "GeoTiff2");
         click(h, "Close1");
         open(h, {l1gBandAndPan(h, 24, 16).front()});
         click(h, "DisplayOneFile");
         click(h, "GeoTiff1");
         click(h, "Close1");
         open(h, {band(h, "utm", 40, 30, 8, utm33)});
         click(h, "DisplayOneFile");
         click(h, "GeoTiff1");
         click(h, "Close1");
         const std::string png = h.tempPath("before.png");
         PngSpec spec;
         spec.width = 30;
         spec.height = 20;
         writePng(png, spec, [](int r, int c, int) { return unsigned(4 * r + 5 * c) % 250; });
         open(h, {png});
         click(h, "DisplayOneFile");
       },
       [](RecordingHarness& h) {
         open(h, {band(h, "gray", 40, 30)});
         click(h, "DisplayOneFile");
         click(h, "GeoTiff1");
         click(h, "png2");
         click(h, "Close1");
         open(h, bands(h, "colour", 3, 40, 30));
         click(h, "LandsatBandCombination");
         click(h, "GeoTiff2");
       }},
      {"AnalyzersAfterTasseledCapFloatBands",
       [](RecordingHarness& h) {
         // Tasseled Cap hides its three "Write Float Band" boxes ticked; the
         // first is the analyzers' "Retain Settings", the third their GeoTIFF box.
         open(h, bands(h, "tasseled", 6, 24, 16));
         answerParameterForm(h, [] {
           for (TCheckBox* box : {gapForm->writeBand1CheckBox1, gapForm->writeBand2CheckBox, gapForm->writeBand3CheckBox})
             box->setChecked(true);
         });
         click(h, "TasseledCapTransformation1");
         h.answerFirst = nullptr;
       },
       sixBandAnalyzers},
      {"WorldView2DistanceAfterCalibratedPointSpectra",
       [](RecordingHarness& h) {
         // Point spectra of WorldView-2 bands remember each band's bandwidth and factor.
         open(h, bands(h, "spectra", 8, 24, 16, 16));
         answerParameterForm(h, [] {
           gapForm->ScaleFactorTrackBar->setPosition(1267);
           gapForm->absoluteGainTrackBar->setPosition(603);
         });
         click(h, "DigitalGlobe16Bit");
         for (const auto& [x, y] : {std::pair{2, 3}, std::pair{9, 7}}) {
           ImageForm5->Image1->mouseDown(x, y);
           ImageForm5->Image1->mouseUp(x, y);
         }
         spectralForm->Button1->Click();
         h.answerFirst = nullptr;
         // The criteria bars the spectra set stay for the next session's
         // analyzer: moved back by hand here, so that the rest is compared.
         for (TTrackBar* bar : spectralCriteriaForm->bandTrackBars) bar->setPosition(0);
       },
       [](RecordingHarness& h) {
         open(h, bands(h, "distance", 8, 24, 16, 16));
         click(h, "WorldView2EuclidianDistance");
       }},
  };
  return all;
}

const Sample& sampleNamed(const std::string& name) {
  for (const Sample& s : samples())
    if (name == s.name) return s;
  throw std::invalid_argument("no sample " + name);
}

// The command's run, recorded from its first step on.
std::vector<std::string> recordCommand(RecordingHarness& h, const Sample& sample) {
  const size_t logged = h.log().size();
  const std::map<std::string, std::string> filesBefore = filesIn(h.tempDir());
  h.startRecording();
  sample.command(h);
  h.recording = false;
  std::vector<std::string> lines = h.record;
  const std::vector<std::string> log = h.log();
  // Judged without the test folder, whose random name may hold "Kb".
  for (size_t k = logged; k < log.size(); ++k)
    if (const std::string line = h.inTestFolder(log[k]); !variesByRun(line)) lines.push_back("log: " + line);
  for (const auto& [name, content] : filesIn(h.tempDir()))
    if (!filesBefore.count(name) || filesBefore.at(name) != content) lines.push_back("file: " + name + " " + content);
  for (const TForm* form : Application->forms())
    if (form->Visible())
      for (const auto& [key, state] : formState(form))
        if (key != "MainWindow.Memo1" + std::string(valueSuffix) && !sample.kept.count(key.substr(0, key.find('|'))))
          lines.push_back("window " + key + ": " + h.inTestFolder(state));
  for (const auto& [member, value] : sessionValues(*h.main()))
    if (!variesByRun(member)) lines.push_back("session " + member + ": " + h.inTestFolder(value));
  return lines;
}

// This program started again for the sample's command alone.
std::vector<std::string> freshStartRecord(const std::string& sample, const std::string& folder) {
  const std::string out = folder + "/fresh-record.txt", report = folder + "/fresh-run.txt";
  setenv("TESSAVIR_FRESH_SAMPLE", sample.c_str(), 1);
  setenv("TESSAVIR_FRESH_RECORD", out.c_str(), 1);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self +
                              "' --gtest_also_run_disabled_tests "
                              "--gtest_filter=CommandAfterClose.DISABLED_FreshStartPeer > '" +
                              report + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream reportIn(report);
  const std::string reportText((std::istreambuf_iterator<char>(reportIn)), std::istreambuf_iterator<char>());
  EXPECT_EQ(status, 0) << reportText;
  std::vector<std::string> lines;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_FALSE(lines.empty()) << reportText;
  return lines;
}

class CommandAfterClose : public ::testing::TestWithParam<std::string> {};

TEST_P(CommandAfterClose, GivesWhatItGivesInAFreshStart) {
  const Sample& sample = sampleNamed(GetParam());
  RecordingHarness h;
  sample.before(h);
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  const std::vector<std::string> afterClose = recordCommand(h, sample);
  const std::vector<std::string> fresh = freshStartRecord(sample.name, h.tempDir());
  // Line by line, so that a difference names what differs.
  const std::multiset<std::string> freshLines(fresh.begin(), fresh.end()), closeLines(afterClose.begin(), afterClose.end());
  for (const std::string& line : fresh)
    if (!closeLines.count(line)) ADD_FAILURE() << "after Close missing: " << line;
  for (const std::string& line : afterClose)
    if (!freshLines.count(line)) ADD_FAILURE() << "after Close instead: " << line;
  EXPECT_EQ(afterClose, fresh) << "the same lines in the same order";
}

INSTANTIATE_TEST_SUITE_P(Samples, CommandAfterClose, ::testing::Values(
    "SubsetSaveWithoutAnEnteredBox", "SingleBandSharpeningAfterSixteenBits", "SmallerBandAfterALargerOne",
    "PictureAfterAGeoreferencedBand", "CommonExtentsAfterAScene", "SavesAfterSessionsOfEveryKind",
    "AnalyzersAfterTasseledCapFloatBands", "WorldView2DistanceAfterCalibratedPointSpectra"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The fresh start of a sample, run by the test above as a program of its own.
TEST(CommandAfterClose, DISABLED_FreshStartPeer) {
  const char* name = std::getenv("TESSAVIR_FRESH_SAMPLE");
  const char* out = std::getenv("TESSAVIR_FRESH_RECORD");
  if (!name || !out) GTEST_SKIP() << "started by CommandAfterClose.GivesWhatItGivesInAFreshStart";
  RecordingHarness h;
  const std::vector<std::string> lines = recordCommand(h, sampleNamed(name));
  std::ofstream file(out);
  for (const std::string& line : lines) file << line << "\n";
}

}  // namespace
