// Every command that takes GeoTIFF files, run to its end as a user runs it
// with "Resample Grayscale Image" ticked: the menu reach table's files at
// an odd size (41 x 31), the first opened alone and the box ticked, then
// the others (the box stays ticked where their count hides it), factor 2,
// every dialog answered OK and every save dialog given a file. Each command
// ends with its result (a window drawn or closed, a control of the main
// window shown, a file written, a result line logged) or a message box,
// never with the box of an exception; the sanitizers watch for the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "MenuReachTable.h"
#include "WindowPictures.h"
#include "app/MainWindow.h"
#include "display/ResampleInputBox.h"
#include "geometry/SubsetDialog.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

// Odd sides, and rows that differ, so that a flip shows.
const ReachPicture picture = {41, 31, 11};

// Each modal form answered with its OK (Button1), the factor 2 picked first
// in "Resample Factor"; each save dialog with a new file in the test folder.
class AnsweringHarness : public Harness {
 public:
  int saves = 0;
  TModalResult showModal(TForm* form) override {
    modalForms.push_back(form->Name());
    if (form == ResampleInputBox) ResampleInputBox->resampleComboBox->pickItem(0);
    if (auto* ok = dynamic_cast<TButton*>(form->FindComponent("Button1")); ok && ok->Visible())
      ok->Click();
    return form->ModalResult();
  }
  bool executeSaveDialog(TSaveDialog* dialog) override {
    nextSaveDialog(tempPath("saved" + std::to_string(++saves) + ".tif"));
    return Harness::executeSaveDialog(dialog);
  }
};

// The main window's controls on screen (a command may arm a tool there).
std::set<std::string> controlsShown(const Harness& h) {
  std::set<std::string> names;
  for (TComponent* component : h.main()->Components())
    if (auto* control = dynamic_cast<TControl*>(component); control && control->Visible())
      names.insert(control->Name());
  return names;
}

size_t filesIn(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.is_regular_file();
  return count;
}

// Files that let these commands run on: the DEM corrections take a colour
// image and an elevation model, the RapidEye commands a gray bundle.
const std::map<std::string, std::string> filesInstead = {
    {"HormannDEMMethod", "rgb+gray16"}, {"ShadowReduction", "rgb+gray16"},
    {"Five16BitBundledGeoTiffFile1", "gray5x16"}, {"Manual1", "gray5x16"},
    {"EuclideanDistance4", "gray5x16"}, {"SpectralAngle3", "gray5x16"}};

// Commands whose result is a line of the log.
const std::map<std::string, std::string> resultLines = {
    {"ComputePearsonsCorrelationCoefficient1", "Pearson's coefficient is: "},
    {"ThreeIndependentVariables1", "Elapsed processing time: "},
    {"FourIndependentVariables1", "Elapsed processing time: "}};

std::string filesOf(const Reach& r) {
  const auto instead = filesInstead.find(r.item);
  return instead != filesInstead.end() ? instead->second : r.files;
}

bool takesGeoTiffFiles(const Reach& r) {
  static const std::set<std::string> others = {"none", "text", "hdf", "l1g",
                                               "bmp",  "jpg",  "png", "n34w120"};
  const std::string spec = filesOf(r);
  for (size_t start = 0; start <= spec.size();) {
    const size_t end = std::min(spec.find('+', start), spec.size());
    if (others.count(spec.substr(start, std::min(spec.find('*', start), end) - start))) return false;
    start = end + 1;
  }
  // Close reads nothing; the switches set nothing a band load reads.
  return !r.disabledBecause && r.first != switchOnly && std::string(r.item) != "Close1";
}

// How a command ended.
struct Ending {
  std::vector<RecordedMessage> boxes;
  bool drawn = false, armed = false, written = false, logged = false;
};

// The row reached with the box ticked, its command clicked (a subset given
// a box inside the reduced band and Enter) with factor 2 chosen earlier in
// the session, or with none chosen yet.
Ending runResampled(AnsweringHarness& h, const Reach& r, bool factorChosen = true) {
  const std::vector<std::string> files = reachFiles(h, filesOf(r), picture);
  std::vector<std::vector<std::string>> opens = {{files.front()}};
  if (files.size() > 1) opens.emplace_back(files.begin() + 1, files.end());
  reachRow(h, r, opens, [&h] {
    TCheckBox* box = h.main()->resamplingCheckBox;
    if (box->Enabled() && box->Visible() && !box->Checked()) box->Click();
  });
  Ending ending;
  if (::testing::Test::HasFatalFailure() || !reachable(h, r.item)) {
    ADD_FAILURE() << r.item << " not enabled by " << r.files;
    return ending;
  }
  if (factorChosen)
    ResampleInputBox->resampleComboBox->pickItem(0);
  else
    ResampleInputBox->resampleComboBox->setItemIndex(-1);
  const Pictures before = windowPictures();
  const std::set<std::string> controls = controlsShown(h);
  const size_t boxes = h.messages.size(), written = filesIn(h.tempDir()), lines = h.log().size();
  EXPECT_TRUE(h.click(r.item));
  if (Form10->Visible()) {
    typePixelBox(2, 1, 12, 9);
    if (Form10->EnterButton->Enabled()) Form10->EnterButtonClick(nullptr);
  }
  ending.boxes.assign(h.messages.begin() + long(boxes), h.messages.end());
  ending.drawn = windowPictures() != before;
  ending.armed = controlsShown(h) != controls;
  ending.written = filesIn(h.tempDir()) > written;
  if (const auto line = resultLines.find(r.item); line != resultLines.end()) {
    const std::vector<std::string> log = h.log();
    ending.logged = std::any_of(log.begin() + long(lines), log.end(),
                                [&](const std::string& l) { return l.starts_with(line->second); });
  }
  return ending;
}

// The rows of one header of the menu bar, or one of its parts: one process
// each, so that ctest runs them side by side.
struct Group {
  std::string header;
  int part = 0, parts = 1;
};

void PrintTo(const Group& g, std::ostream* os) {
  *os << g.header << " " << g.part + 1 << "/" << g.parts;
}

std::vector<const Reach*> rowsOf(const std::string& header) {
  std::vector<const Reach*> rows;
  for (const Reach& r : menuReaches())
    if (headerOf(r.item) == header && takesGeoTiffFiles(r)) rows.push_back(&r);
  return rows;
}

// About twenty-five rows a process.
std::vector<Group> groups() {
  std::vector<Group> all;
  for (const std::string& header : menuHeaders) {
    const int parts = (int(rowsOf(header).size()) + 24) / 25;
    for (int part = 0; part < parts; ++part) all.push_back({header, part, parts});
  }
  return all;
}

class ResampledCommand : public ::testing::TestWithParam<Group> {};

TEST_P(ResampledCommand, EndsWithItsResultOrAMessage) {
  AnsweringHarness h;
  ASSERT_TRUE(h.click("Off1"));
  const Group& g = GetParam();
  const std::vector<const Reach*> rows = rowsOf(g.header);
  // Rows in the table's order: an earlier command may be what enables a later one.
  for (size_t i = rows.size() * size_t(g.part) / size_t(g.parts);
       i < rows.size() * size_t(g.part + 1) / size_t(g.parts); ++i) {
    SCOPED_TRACE(rows[i]->item);
    const Ending ending = runResampled(h, *rows[i]);
    for (const RecordedMessage& box : ending.boxes)
      EXPECT_FALSE(box.flags & MB_ICONERROR) << box.text;
    EXPECT_TRUE(!ending.boxes.empty() || ending.drawn || ending.armed || ending.written ||
                ending.logged)
        << "ended with nothing to show";
  }
}

INSTANTIATE_TEST_SUITE_P(Menu, ResampledCommand, ::testing::ValuesIn(groups()),
                         [](const ::testing::TestParamInfo<Group>& info) {
                           const Group& g = info.param;
                           return g.parts == 1 ? g.header
                                               : g.header + "_" + std::to_string(g.part + 1) +
                                                     "of" + std::to_string(g.parts);
                         });

// Commands whose first reduced band is not slot 1's take the factor chosen
// for an earlier load; with none chosen yet they end with the conversion
// error's box, and what they had read goes with them (the leak check at the
// end of the process sees the rest).
TEST(ResampledCommandWithoutAFactor, EndsWithTheConversionErrorAndKeepsNothing) {
  AnsweringHarness h;
  ASSERT_TRUE(h.click("Off1"));
  for (const char* item : {"FiveFiles1", "TwoFileMethod1"}) {
    SCOPED_TRACE(item);
    const Ending ending = runResampled(h, rowOf(item), false);
    ASSERT_FALSE(ending.boxes.empty());
    EXPECT_EQ(ending.boxes.back().text, "'' is not a valid integer value");
    EXPECT_EQ(geotiffFileController, nullptr);
  }
}

}  // namespace
