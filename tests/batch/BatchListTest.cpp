// The batch list as a person makes it and goes on with it: names typed in
// the program's own open dialog, a file named twice, are kept as typed, so
// each group takes the files meant for it; after a run the next list starts
// with Add File; and each group logs the time it took.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "app/MainWindow.h"
#include "batch/BatchFixture.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "support/LibTiffWrite.h"
#include "support/RealOpenDialog.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

// Band `band` of a scene: a pattern of its own, 6 x 5 pixels.
unsigned sampleOf(int band, int row, int column) { return unsigned(band * 40 + row * 6 + column); }

std::string writeBand(Harness& h, const std::string& name, int band) {
  const std::string path = h.tempPath(name);
  writeLibtiffFile(path, {.width = 6, .height = 5}, LibtiffGeoreference{500000, 4100000, 30, 32633},
                   [band](int r, int c, int) { return sampleOf(band, r, c); });
  return path;
}

// The composite run writes red, green and blue from these bands.
void expectComposite(const std::string& path, const std::vector<int>& bands) {
  SCOPED_TRACE(path);
  const TiffImage written = readTiff(path);
  ASSERT_TRUE(written.ok);
  ASSERT_EQ(written.samplesPerPixel, 3);
  for (uint32_t channel = 0; channel < 3; ++channel)
    EXPECT_EQ(written.sample<uint8_t>(4, 5, channel), sampleOf(bands[channel], 4, 5)) << channel;
}

// The seconds of each "Elapsed processing time: " line of the log.
std::vector<double> elapsedSeconds(const TForm11& form) {
  const std::string label = "Elapsed processing time: ";
  std::vector<double> seconds;
  for (const std::string& line : formLog(form))
    if (line.starts_with(label)) seconds.push_back(StrToFloat(line.substr(label.size())));
  return seconds;
}

}  // namespace

// Add File with names typed in the dialog's name line, as the person wrote
// them: the red band serves both groups, green and blue change places.
TEST(BatchList, NamesTypedTwiceKeepTheirPlaceAndTheirGroups) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string red = writeBand(h, "r.tif", 1), green = writeBand(h, "g.tif", 2),
                    blue = writeBand(h, "b.tif", 3);
  const RealOpenDialog person(h);
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    form.OpenDialog1->InitialDir = h.tempDir();
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
      if (!name || !QTest::qWaitForWindowActive(box)) {
        ADD_FAILURE() << "no open dialog with a name line";
        if (box) box->reject();
        return;
      }
      name->setFocus();
      QTest::keyClicks(name, "\"r.tif\" \"g.tif\" \"b.tif\" \"r.tif\" \"b.tif\" \"g.tif\"");
      QTest::keyClick(name, Qt::Key_Return);
    });
    form.AddFileButton->Click();
    EXPECT_EQ(form.fileCountLabel->Caption(), "6");
    saveAndRun(h, form, h.tempPath("out.tif"));
    EXPECT_TRUE(formLogHas(form, "Run 1: " + red + ", " + green + ", " + blue));
    EXPECT_TRUE(formLogHas(form, "Run 2: " + red + ", " + blue + ", " + green));
    form.CancelButton->Click();
  });
  expectComposite(h.tempPath("out-1.tif"), {1, 2, 3});
  expectComposite(h.tempPath("out-2.tif"), {1, 3, 2});
}

// After a run Add File takes the next list, which runs as the first did.
// The form is a dialog, but the time its groups take is processing time:
// with a clock that moves on whenever it is read, every group logs more
// than nothing.
TEST(BatchList, AfterARunAddFileStartsTheNextListAndEveryGroupLogsItsTime) {
  Harness h;
  h.main()->informationMessagesOn = false;
  int64_t now = 0;
  setClockSource([&now] { return now += 250; });
  std::vector<std::string> first, second;
  for (int band = 1; band <= 3; ++band) {
    first.push_back(writeBand(h, "first" + std::to_string(band) + ".tif", band));
    second.push_back(writeBand(h, "second" + std::to_string(band) + ".tif", 4 - band));
  }
  withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
    addFiles(h, form, first);
    saveAndRun(h, form, h.tempPath("a.tif"));
    std::vector<double> seconds = elapsedSeconds(form);
    ASSERT_FALSE(seconds.empty());
    for (double s : seconds) EXPECT_GT(s, 0) << "a group that took time logged none";
    EXPECT_EQ(form.fileCountLabel->Caption(), "0");
    ASSERT_TRUE(form.AddFileButton->Enabled());
    addFiles(h, form, second);
    EXPECT_EQ(form.fileCountLabel->Caption(), "3");
    saveAndRun(h, form, h.tempPath("b.tif"));
    seconds = elapsedSeconds(form);
    EXPECT_TRUE(std::all_of(seconds.begin(), seconds.end(), [](double s) { return s > 0; }));
    form.CancelButton->Click();
  });
  setClockSource({});
  expectComposite(h.tempPath("a-1.tif"), {1, 2, 3});
  expectComposite(h.tempPath("b-1.tif"), {3, 2, 1});
}
