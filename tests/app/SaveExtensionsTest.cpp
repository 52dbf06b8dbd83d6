// A save writes the format chosen under that format's extension: every
// save item, and every command that asks for a file to write, answered
// with a name typed without extension and, where a session saved before,
// with the name the dialog offers (the last one chosen, in another
// format). Each file written carries the item's extension and the
// signature of its format, and reads back in the format's own library. A
// new session's first dialog offers no name of the session before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "MenuReachTable.h"
#include "SaveFormAnswers.h"
#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "geometry/SubsetDialog.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "writers/ReadBack.h"

namespace {

// The pictures: rows and columns told apart.
const ReachPicture picture = {12, 9};

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// Whether the file begins as its format does and reads back in the format's
// library; the float band file holds its rows and columns, then the samples.
bool holdsItsFormat(const std::string& path, const std::string& extension) {
  const std::vector<uint8_t> b = readBytes(path);
  auto begins = [&](std::initializer_list<int> bytes) {
    size_t i = 0;
    for (int v : bytes)
      if (i >= b.size() || b[i++] != v) return false;
    return true;
  };
  if (extension == ".tif")
    return (begins({'I', 'I', 42, 0}) || begins({'M', 'M', 0, 42})) && readTiff(path).ok;
  if (extension == ".jpg") return begins({0xFF, 0xD8, 0xFF}) && readJpeg(path).ok;
  if (extension == ".png") return begins({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}) && readPng(path).ok;
  if (extension == ".bmp") return begins({'B', 'M'}) && readBmp(path).ok;
  if (extension == ".bin")
    return b.size() >= 8 && le32(b, 0) == uint32_t(picture.height) && le32(b, 4) == uint32_t(picture.width) &&
           b.size() == 8 + 4 * size_t(picture.width) * picture.height;
  if (extension == ".dat") return std::string(b.begin(), b.end()).starts_with("ASCII Data File for SRTM");
  return false;
}

void enterSubsetBox(Harness&) {
  typePixelBox(2, 1, 10, 7);
  Form10->EnterButtonClick(nullptr);
}

struct SaveCase {
  const char* label;  // the name typed
  const char* files;  // opened (MenuReachFixtures.h)
  const char* before;  // commands clicked first
  std::function<void(Harness&)> prepare;  // after them; may answer the forms to come
  const char* item;   // the save item, or the command that asks for the file
  const char* extension;
  std::vector<const char*> parts;  // each file's name: the chosen name's stem, this, the extension
};

// In an order where each format follows another, so that the name offered
// changes its extension every time; cases of the same files and commands
// one after another save in one session.
const std::vector<SaveCase>& saveCases() {
  static const std::vector<SaveCase> cases = {
      {"grey", "gray8", "DisplayOneFile", {}, "jpg1", ".jpg", {""}},
      {"grey", "gray8", "DisplayOneFile", {}, "bmp3", ".bmp", {""}},
      {"grey", "gray8", "DisplayOneFile", {}, "png2", ".png", {""}},
      {"grey", "gray8", "DisplayOneFile", {}, "GeoTiff1", ".tif", {""}},
      {"colour", "rgb", "DisplayOneColorCompositeImage1", {}, "jpg2", ".jpg", {""}},
      {"colour", "rgb", "DisplayOneColorCompositeImage1", {}, "bmp1", ".bmp", {""}},
      {"colour", "rgb", "DisplayOneColorCompositeImage1", {}, "png1", ".png", {""}},
      {"colour", "rgb", "DisplayOneColorCompositeImage1", {}, "GeoTiff2", ".tif", {""}},
      {"subset", "gray8*3", "SubsetThreeBands1", enterSubsetBox, "jpg31", ".jpg", {"band1", "band2", "band3"}},
      {"subset", "gray8*3", "SubsetThreeBands1", enterSubsetBox, "GeoTiff3", ".tif", {"band1", "band2", "band3"}},
      {"subset", "gray8*3", "SubsetThreeBands1", enterSubsetBox, "bmp2", ".bmp", {"band1", "band2", "band3"}},
      {"sixteen", "gray8", "", radiometricOutput(false), "ComputeLandsatTOAReflectance", ".tif", {""}},
      {"index", "n34w120", "DisplayDT1DEMImage1", fewPosts, "SRTMDTED1File1", ".dat", {""}},
      {"float", "float32", "Normal1", {}, "Savefp32", ".tif", {""}},
      {"floatband", "gray8", "", radiometricOutput(true), "ComputeLandsatTOAReflectance", ".bin", {""}},
      {"float", "float32", "Normal1", {}, "GeoTiff1", ".tif", {""}},
  };
  return cases;
}

// The case reached as a user reaches it, in a new session.
void reach(Harness& h, const SaveCase& c) {
  reachRow(h, {c.item, c.files, c.before, ""}, {reachFiles(h, c.files, picture)});
  if (::testing::Test::HasFatalFailure()) return;
  if (c.prepare) c.prepare(h);
}

bool sameSession(const SaveCase& a, const SaveCase& b) {
  return std::string(a.files) == b.files && std::string(a.before) == b.before && !a.prepare && !b.prepare;
}

// The save answered with `answer`: the files written are there in their format.
void saveOnce(Harness& h, const SaveCase& c, const std::string& answer, const std::string& chosen) {
  h.nextSaveDialog(answer);
  ASSERT_TRUE(h.click(c.item));
  const std::string stem = chosen.substr(0, chosen.size() - std::string(c.extension).size());
  for (const char* part : c.parts) {
    const std::string path = stem + part + c.extension;
    EXPECT_TRUE(holdsItsFormat(path, c.extension)) << path;
    std::filesystem::remove(path);
  }
}

TEST(SaveExtensions, EachSaveWritesItsFormatUnderItsExtension) {
  Harness h;
  ASSERT_TRUE(h.click("Off1"));
  const std::string folder = h.tempPath("saved");
  std::filesystem::create_directories(folder);
  std::string last;  // the name chosen last, without its extension
  const SaveCase* before = nullptr;
  for (const SaveCase& c : saveCases()) {
    SCOPED_TRACE(std::string(c.item) + " after " + c.before);
    const size_t asked = h.saveNamesOffered.size();
    const bool again = before && sameSession(*before, c);
    if (again) {
      saveOnce(h, c, Harness::offeredName, last + c.extension);
      ASSERT_EQ(h.saveNamesOffered.size(), asked + 1);
      EXPECT_EQ(h.saveNamesOffered.back(), last + c.extension);
    } else {
      reach(h, c);
      if (HasFatalFailure()) return;
    }
    last = folder + "/" + c.label + "_" + c.item;
    saveOnce(h, c, last, last + c.extension);
    ASSERT_GT(h.saveNamesOffered.size(), asked);
    if (!again) EXPECT_EQ(h.saveNamesOffered[asked], "") << "a new session's first save";
    before = &c;
  }
}

// The batch form's own save dialog: the output name takes the extension of
// the filter picked, and the run writes that format.
TEST(SaveExtensions, BatchOutputTakesTheFilterPicked) {
  Harness h;
  ASSERT_TRUE(h.click("Off1"));
  const std::vector<std::string> bands = reachFiles(h, "gray8*3", picture);
  const struct {
    int filter;
    const char* answer;  // "": the name offered
    const char* written;
    const char* extension;
  } cases[] = {{1, "scene", "scene-1.tif", ".tif"},
               {2, "", "scene1.jpg", ".jpg"},
               {3, "other", "other1.png", ".png"},
               {1, "", "other-1.tif", ".tif"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    batch::withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
      batch::addFiles(h, form, bands);
      form.SaveDialog1->FilterIndex = c.filter;  // the format picked in the dialog
      batch::saveAndRun(h, form, *c.answer ? h.tempPath(c.answer) : Harness::offeredName);
      form.CancelButton->Click();
    });
    EXPECT_TRUE(holdsItsFormat(h.tempPath(c.written), c.extension));
  }
}

}  // namespace
