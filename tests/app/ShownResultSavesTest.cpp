// Every result a command shows can be saved by the save items it leaves
// enabled: each command of the menu as a user reaches it (dialogs answered
// OK), then each enabled item of File | Save ..., answered with a name
// without extension, writes its file or files under the item's extension,
// and each file read back (libtiff, libpng, libjpeg, the BMP reader) holds
// the picture of a window shown: its size and its pixels, or one colour of
// them. A save that writes nothing, or says anything but a warning, after
// an enabled item is a fault. Each item runs after its own run of the command, as a user saving
// that result once.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "app/MainMenuTable.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/LibTiffRead.h"
#include "writers/BitmapRowReader.h"
#include "writers/ReadBack.h"

namespace {

// The items under File | Save Grayscale Image, Save RGB Image, Save Subset
// Images and Save Index File, with the extension of what each writes.
struct SaveItem {
  std::string name, extension;
  bool subset;  // under Save Subset Images
};

std::vector<SaveItem> saveItems() {
  const std::map<std::string, std::string> extensions = {
      {"jpg", ".jpg"}, {"bmp", ".bmp"}, {"png", ".png"}, {"GeoTiff", ".tif"},
      {"Save fp32 as 8Bit GeoTiff", ".tif"}, {"SRTM DTED File", ".dat"}};
  std::vector<SaveItem> items;
  for (size_t i = 0; i < mainMenuRowCount; ++i) {
    const MainMenuRow& row = mainMenuRows[i];
    const std::string parent = row.parent;
    if (parent == "SaveImage1" || parent == "SaveRGBImage1" || parent == "SaveSubsetImages1" ||
        parent == "SaveIndexFile1")
      items.push_back({row.name, extensions.at(row.caption), parent == "SaveSubsetImages1"});
  }
  return items;
}

// A picture as red, green and blue samples, or a file's samples (one or
// three a pixel) at 8 or 16 bits.
struct Samples {
  int width = 0, height = 0, channels = 0, bits = 8;
  std::vector<double> v;  // [row][column][channel], red first
};

Samples ofBitmap(const TBitmap& bitmap) {
  const BitmapRowReader reader(bitmap);
  Samples s{reader.width(), reader.height(), 3, 8, {}};
  std::vector<uint8_t> row(size_t(s.width) * 3);
  for (int r = 0; r < s.height; ++r) {
    reader.rgbRow(r, row.data(), s.width);
    s.v.insert(s.v.end(), row.begin(), row.end());
  }
  return s;
}

// The pictures of the windows on screen (or of those named), by window and picture.
std::map<std::string, Samples> shownPictures(const std::set<std::string>& only = {}) {
  std::map<std::string, Samples> pictures;
  for (TForm* form : Application->forms()) {
    if (form == Application->MainForm()) continue;
    if (only.empty() ? !form->Visible() : !only.count(form->Name())) continue;
    for (TComponent* component : form->Components())
      if (auto* image = dynamic_cast<TImage*>(component)) {
        const TBitmap* bitmap = image->Picture()->Bitmap();
        if (bitmap->Width() > 0 && bitmap->Height() > 0)
          pictures[form->Name() + "." + image->Name()] = ofBitmap(*bitmap);
      }
  }
  return pictures;
}

// A written file's samples; channels 0 when it cannot be read as a picture.
Samples ofFile(const std::string& path) {
  Samples s;
  const std::string ext = std::filesystem::path(path).extension().string();
  if (ext == ".tif") {
    try {
      const LibTiffSamples t = readLibTiffSamples(path);
      const TiffImage tags = readTiff(path);
      s = {t.width, t.height, t.samples >= 3 ? 3 : 1, tags.bitsPerSample, {}};
      for (int r = 0; r < t.height; ++r)
        for (int c = 0; c < t.width; ++c)
          for (int k = 0; k < s.channels; ++k) {
            const uint32_t bits = t.at(r, c, k);
            s.v.push_back(tags.sampleFormat == 3 ? double(std::bit_cast<float>(bits))
                          : tags.sampleFormat == 2 && tags.bitsPerSample == 16 ? double(int16_t(bits))
                                                                                : double(bits));
          }
    } catch (...) {
      s.channels = 0;
    }
  } else if (ext == ".png" || ext == ".jpg") {
    const DecodedImage d = ext == ".png" ? readPng(path) : readJpeg(path);
    if (d.ok && (d.channels == 1 || d.channels == 3)) {
      s = {d.width, d.height, d.channels, 8, {}};
      s.v.assign(d.pixels.begin(), d.pixels.end());
    }
  } else if (ext == ".bmp") {
    const BmpImage b = readBmp(path);
    if (b.ok && (b.bitsPerPixel == 8 || b.bitsPerPixel == 24)) {
      s = {b.width, std::abs(b.height), 3, 8, {}};
      for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) {
          if (b.bitsPerPixel == 8) {
            const uint32_t colour = b.palette.at(b.pixelByte(r, c));
            for (int shift : {16, 8, 0}) s.v.push_back((colour >> shift) & 0xFF);
          } else {
            for (int k : {2, 1, 0}) s.v.push_back(b.pixelByte(r, 3 * c + k));
          }
        }
    }
  }
  return s;
}

// Whether a file's samples are those of a picture's part (its colour
// `channel` for a one-channel file, -1 for all three) at (top, left). Bytes
// are equal, or as JPEG keeps them: the brightness close, the colours near
// (JPEG halves the colours' resolution). Deeper samples (16 bits, float) are
// shown through a scale: the picture is then a rising function of them, not
// flat unless they are.
struct Match {
  bool held = false;
  std::string how;  // how far it is, when not held
};
Match compare(const Samples& file, const Samples& picture, int top, int left, int channel, bool lossy) {
  const size_t pixels = size_t(file.width) * file.height;
  auto shown = [&](size_t i, int k) {
    const size_t at = (size_t(top) + i / file.width) * picture.width + left + i % file.width;
    return picture.v[at * 3 + (channel < 0 ? k : channel)];
  };
  auto held = [&](size_t i, int k) { return file.v[i * file.channels + k]; };
  if (file.bits > 8) {
    std::vector<std::pair<double, double>> pairs;
    for (size_t i = 0; i < pixels; ++i)
      if (std::isfinite(held(i, 0))) pairs.emplace_back(held(i, 0), shown(i, 0));
    std::sort(pairs.begin(), pairs.end());
    bool rising = true, flat = true, fileFlat = true;
    for (size_t i = 1; i < pairs.size(); ++i) {
      rising = rising && pairs[i].second >= pairs[i - 1].second;
      flat = flat && pairs[i].second == pairs[0].second;
      fileFlat = fileFlat && pairs[i].first == pairs[0].first;
    }
    if (rising && (!flat || fileFlat)) return {true, ""};
    return {false, rising ? "flat" : "not a rising function of the samples"};
  }
  double largest = 0, sum = 0, brightness = 0;
  for (size_t i = 0; i < pixels; ++i) {
    double luma[2] = {0, 0};
    for (int k = 0; k < file.channels; ++k) {
      const double diff = std::abs(held(i, k) - shown(i, k));
      largest = std::max(largest, diff);
      sum += diff;
      const double weight = file.channels == 1 ? 1.0 : k == 0 ? 0.299 : k == 1 ? 0.587 : 0.114;
      luma[0] += weight * held(i, k);
      luma[1] += weight * shown(i, k);
    }
    brightness += std::abs(luma[0] - luma[1]);
  }
  const double mean = sum / double(pixels * file.channels), meanBrightness = brightness / double(pixels);
  if (largest == 0 || (lossy && meanBrightness < 4)) return {true, ""};
  return {false, "off by " + std::to_string(int(largest)) + " (mean " + std::to_string(mean) + ", brightness " +
                     std::to_string(meanBrightness) + ")"};
}

// Whether the file holds one of the pictures, one colour of one, or a part
// of one (a subset).
bool holdsAPicture(const std::string& path, const Samples& file,
                   const std::map<std::string, Samples>& pictures, std::string& nearest) {
  for (const auto& [name, picture] : pictures) {
    if (picture.width < file.width || picture.height < file.height) continue;
    const bool whole = picture.width == file.width && picture.height == file.height;
    // Parts are looked for in pictures of a size the test's own pictures have.
    const double places = double(picture.width - file.width + 1) * (picture.height - file.height + 1);
    if (places * file.width * file.height > 4e6) continue;
    for (int channel : file.channels == 3 ? std::vector<int>{-1} : std::vector<int>{0, 1, 2})
      for (int top = 0; top + file.height <= picture.height; ++top)
        for (int left = 0; left + file.width <= picture.width; ++left) {
          const Match m = compare(file, picture, top, left, channel, path.ends_with(".jpg"));
          if (m.held) return true;
          if (whole) nearest += " " + name + (channel < 0 ? "" : "[" + std::to_string(channel) + "]") + " " + m.how;
        }
  }
  return false;
}

class SavingHarness : public SightHarness {
 public:
  std::string saveAs;  // the answer to the save item's dialog
  int asked = 0;
  bool executeSaveDialog(TSaveDialog* dialog) override {
    if (saveAs.empty()) return SightHarness::executeSaveDialog(dialog);
    ++asked;
    nextSaveDialog(saveAs);
    return Harness::executeSaveDialog(dialog);
  }
};

std::string describe(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& f : files) text += " " + std::filesystem::path(f).filename().string();
  return text;
}

// The pictures of the row's 8-bit input files, as three equal colours.
std::map<std::string, Samples> inputPictures(SavingHarness& h, const Reach& row) {
  std::map<std::string, Samples> pictures;
  for (const std::string& path : reachFiles(h, row.files, sightPicture)) {
    Samples s = ofFile(path);
    if (s.channels != 1 || s.bits != 8) continue;
    Samples gray{s.width, s.height, 3, 8, {}};
    for (double v : s.v) gray.v.insert(gray.v.end(), 3, v);
    pictures[std::filesystem::path(path).filename().string()] = gray;
  }
  return pictures;
}

// The save item after the command: the faults it shows, if any. The four-
// and five-band subsets are cut by their saves, from bands no window shows:
// their files are parts of the input bands.
void saveAndCheck(SavingHarness& h, const Reach& row, const SaveItem& item, std::set<std::string>& faults) {
  const std::string where = std::string(row.item) + " then " + item.name + ": ";
  const std::string folder = h.tempPath(std::string("saves-") + row.item + "-" + item.name);
  std::filesystem::create_directories(folder);
  std::map<std::string, Samples> pictures = shownPictures();
  if (item.subset) pictures.merge(inputPictures(h, row));
  std::set<std::string> shown;
  for (TForm* form : Application->forms())
    if (form->Visible()) shown.insert(form->Name());
  // The index save warns of a whole cell's size before it asks for the limits.
  const std::string cellWarning =
      "Warning: writing an entire dted 2 inded file will consume at least 600MB of hard disk space. "
      "Consider subsetting.";
  const size_t messagesBefore = h.messages.size();
  h.saveAs = folder + "/out";
  h.asked = 0;
  h.click(item.name);
  h.saveAs.clear();
  // A zoomed window is saved at the full size it gets back.
  pictures.merge(shownPictures(shown));
  std::string said;
  for (size_t i = messagesBefore; i < h.messages.size(); ++i)
    if (h.messages[i].text != cellWarning) said += " \"" + h.messages[i].text + "\"";
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  if (h.asked == 0) {
    faults.insert(where + "asked for no file name;" + said);
    return;
  }
  if (files.empty()) {
    faults.insert(where + "no file written;" + said);
    return;
  }
  if (!said.empty())
    faults.insert(where + "wrote" + describe(files) + " but said" + said);
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (!name.ends_with(item.extension)) faults.insert(where + name + " is not a " + item.extension + " file");
    if (item.extension == ".dat") continue;
    const Samples file = ofFile(path);
    std::string nearest;
    if (file.channels == 0)
      faults.insert(where + name + " cannot be read back");
    else if (!holdsAPicture(path, file, pictures, nearest))
      faults.insert(where + name + " (" + std::to_string(file.width) + "x" + std::to_string(file.height) + "x" +
                    std::to_string(file.channels) + ", " + std::to_string(file.bits) +
                    " bits) holds no window's picture;" + (nearest.empty() ? " none of that size" : nearest));
  }
  std::filesystem::remove_all(folder);
}

bool isSaveItem(const std::string& name, const std::vector<SaveItem>& items) {
  return std::any_of(items.begin(), items.end(), [&](const SaveItem& i) { return i.name == name; });
}

// The rows under a header of the menu bar, one after another in one
// program, each save item it enables after a run of its own; `shows`, when
// given, picks the runs to save after by the forms they showed.
std::set<std::string> savesAfterRows(SavingHarness& h, const std::string& header,
                                     const std::function<bool(const std::vector<std::string>&)>& shows = {}) {
  const std::vector<SaveItem> items = saveItems();
  std::set<std::string> faults;
  for (const Reach* row : runnableRows(header)) {
    if (isSaveItem(row->item, items)) continue;
    SCOPED_TRACE(row->item);
    const size_t formsBefore = h.modalForms.size();
    if (!h.run(*row)) continue;
    if (shows && !shows({h.modalForms.begin() + long(formsBefore), h.modalForms.end()})) continue;
    std::vector<SaveItem> enabled;
    for (const SaveItem& item : items)
      if (reachable(h, item.name)) enabled.push_back(item);
    for (size_t k = 0; k < enabled.size(); ++k) {
      if (k > 0 && !h.run(*row)) break;
      if (!reachable(h, enabled[k].name)) {
        faults.insert(std::string(row->item) + " enables " + enabled[k].name + " only on its first run");
        continue;
      }
      saveAndCheck(h, *row, enabled[k], faults);
    }
  }
  return faults;
}

// One process per part of a menu (tests/app/CommandSights.h); its commands run one after another.
class ShownResultSaves : public ::testing::TestWithParam<std::string> {};

TEST_P(ShownResultSaves, EachEnabledSaveWritesTheWindowItSaves) {
  SavingHarness h;
  ASSERT_TRUE(h.click("Off1"));
  for (const std::string& fault : savesAfterRows(h, GetParam())) ADD_FAILURE() << fault;
}

// The spectral analyzers with "Create Mask" ticked: the mask window is a
// result of its own, which the grayscale saves write.
class ShownResultSavesWithMasks : public ::testing::TestWithParam<std::string> {};

TEST_P(ShownResultSavesWithMasks, EachEnabledSaveWritesTheWindowItSaves) {
  SavingHarness h;
  ASSERT_TRUE(h.click("Off1"));
  h.answerFirst = [](TForm* form) {
    if (form == spectralCriteriaForm) spectralCriteriaForm->createMaskCheckBox->setChecked(true);
    return mrNone;
  };
  const auto criteriaAsked = [](const std::vector<std::string>& forms) {
    return std::find(forms.begin(), forms.end(), spectralCriteriaForm->Name()) != forms.end();
  };
  for (const std::string& fault : savesAfterRows(h, GetParam(), criteriaAsked)) ADD_FAILURE() << fault;
}

// Rows run with every save they enable: a couple of dozen a process.
constexpr size_t rowsPerPart = 24;

std::vector<std::string> spectralParts() {
  std::vector<std::string> parts;
  for (const std::string& part : menuParts(rowsPerPart))
    if (part.starts_with("SpectralAnalysis1")) parts.push_back(part);
  return parts;
}

INSTANTIATE_TEST_SUITE_P(Menu, ShownResultSaves, ::testing::ValuesIn(menuParts(rowsPerPart)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Menu, ShownResultSavesWithMasks, ::testing::ValuesIn(spectralParts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
