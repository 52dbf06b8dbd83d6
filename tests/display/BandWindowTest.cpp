// The band window "Blue Band": its design, its menu, the initial values the
// readouts rely on, and the accessors with an edge of their own.
#include <gtest/gtest.h>

#include <string>

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "support/Harness.h"
#include "vcl/Canvas.h"

TEST(BandWindow, DesignAndInitialValues) {
  Harness h;
  EXPECT_EQ(ImageForm->Caption(), "Blue Band");
  EXPECT_EQ(ImageForm->Name(), "ImageForm");
  EXPECT_EQ(ImageForm->Cursor(), crCross);
  EXPECT_EQ(ImageForm->FormStyle(), fsStayOnTop);
  EXPECT_FALSE(ImageForm->Visible());
  // Looking the image up by its names must give the very object that the member points to, not a
  // second one.
  EXPECT_EQ(h.component("ImageForm", "Image1"), ImageForm->Image1);
  EXPECT_EQ(ImageForm->imageColumns, 1);
  EXPECT_EQ(ImageForm->imageRows, 1);
  // The readout divides pixel values by this scale, so starting at 1 shows them unchanged.
  EXPECT_EQ(ImageForm->valueScale, 1.0f);
  // The first press on a new window is therefore taken as the upper left corner.
  EXPECT_TRUE(ImageForm->nextPickIsUpperLeft);
  EXPECT_TRUE(ImageForm->nextMaskPointIsFirst);
  EXPECT_EQ(ImageForm->modelType, 0);
  EXPECT_EQ(ImageForm->subsetResultWords1, nullptr);
}

TEST(BandWindow, MenuOfTheMaskDrawing) {
  Harness h;
  TMainMenu* menu = ImageForm->Menu();
  ASSERT_NE(menu, nullptr);
  struct Item {
    const char* name;
    const char* caption;
    const char* parent;
  };
  // An empty parent marks a header on the menu bar. The item names do not give the pen widths
  // reliably: N31 stands for width 4, so the caption has to be checked as well.
  const Item items[] = {
      {"File1", "File", ""},          {"Exit1", "Process", "File1"},
      {"Graphics1", "Mask Tools", ""}, {"PenWidth1", "Pen Width", "Graphics1"},
      {"N11", "1", "PenWidth1"},       {"N21", "2", "PenWidth1"},
      {"N31", "4", "PenWidth1"},       {"N81", "8", "PenWidth1"},
      {"N161", "16", "PenWidth1"},     {"N321", "32", "PenWidth1"},
      {"N481", "48", "PenWidth1"},     {"N641", "64", "PenWidth1"},
      {"N1281", "128", "PenWidth1"},   {"N2561", "256", "PenWidth1"},
      {"Drae1", "Draw", "Graphics1"},  {"Freehand1", "Freehand ON/OFF", "Drae1"},
      {"Circle1", "Closed Circle", "Drae1"}, {"OpenCircle1", "Open Circle", "Drae1"},
      {"Rectangle1", "Rectangle", "Drae1"},
  };
  for (const Item& item : items) {
    SCOPED_TRACE(item.name);
    TMenuItem* found = menu->findItem(item.name);
    // A missing item ends the test here, because the lines below dereference the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Caption(), item.caption);
    if (*item.parent) {
      EXPECT_EQ(found->Parent(), menu->findItem(item.parent));
    } else {
      // Headers have a parent too: the menu's own root item, not null.
      EXPECT_EQ(found->Parent(), menu->Items());
    }
  }
  // Both headers start disabled: nothing can be chosen outside mask drawing.
  EXPECT_FALSE(menu->findItem("File1")->Enabled());
  EXPECT_FALSE(menu->findItem("Graphics1")->Enabled());
  // The click is refused because of the disabled Graphics1 header two levels up; N81 itself is not
  // disabled, as the next test clicks it after enabling just the headers.
  EXPECT_FALSE(menu->findItem("N81")->Click());
}

TEST(BandWindow, MaskToolsSetThePenAndProcessCloses) {
  Harness h;
  // Both headers must be enabled first, since Click returns false for items below a disabled one.
  ImageForm->File1->setEnabled(true);
  ImageForm->Graphics1->setEnabled(true);
  const struct {
    const char* item;
    int width;
  } widths[] = {{"N11", 1}, {"N21", 2}, {"N31", 4}, {"N81", 8}, {"N161", 16},
                {"N321", 32}, {"N481", 48}, {"N641", 64}, {"N1281", 128}, {"N2561", 256}};
  for (const auto& entry : widths) {
    ASSERT_TRUE(ImageForm->Menu()->findItem(entry.item)->Click());
    // The width is read from the pen of the image's canvas, the one that drawing on the picture
    // uses.
    EXPECT_EQ(ImageForm->Image1->Canvas()->Pen()->Width, entry.width) << entry.item;
  }
  // The window starts hidden, so it has to be shown first for the last check to prove that Exit1
  // closed it.
  ImageForm->Show();
  ASSERT_TRUE(ImageForm->Exit1->Click());
  EXPECT_FALSE(ImageForm->Visible());
}

TEST(BandWindow, ClearMapCoordinatesKeepsThePickedUpperLeftX) {
  Harness h;
  // The values all differ and none is 0, so the checks can tell a cleared field from a kept one.
  ImageForm->cursorMapX = 5;
  ImageForm->cursorMapY = 6;
  ImageForm->cornerUpperLeftX = 11;
  ImageForm->cornerUpperLeftY = 12;
  ImageForm->cornerLowerRightX = 13;
  ImageForm->cornerLowerRightY = 14;
  // This is the left edge of the image's own extents, a field apart from cornerUpperLeftX, and
  // clearing must not touch it.
  ImageForm->setUpperLeftX(500000);
  ImageForm->clearMapCoordinates();
  EXPECT_EQ(ImageForm->cursorMapX, 0);
  EXPECT_EQ(ImageForm->cursorMapY, 0);
  EXPECT_EQ(ImageForm->cornerUpperLeftX, 11);
  EXPECT_EQ(ImageForm->cornerUpperLeftY, 0);
  EXPECT_EQ(ImageForm->cornerLowerRightX, 0);
  EXPECT_EQ(ImageForm->cornerLowerRightY, 0);
  EXPECT_EQ(ImageForm->upperLeftX, 500000);
}

TEST(BandWindow, SubsetCopiesAreFreedWhileHeld) {
  Harness h;
  AllocationManager manager;
  // The copy comes from the test's own manager and is put straight into the form's field, so the
  // form has to free rows that it did not allocate itself.
  ImageForm->subsetResultWords1 = manager.allocateUInt16Rows(nullptr, 4, 4);
  ImageForm->setSubsetRows(0);  // a picture save forgot the box, not the copy
  // Freeing goes by the held pointer and not by the row count, which is 0 here. It also sets the
  // pointer to null, which is what makes the second call below harmless.
  ImageForm->freeSubset16Band1();
  EXPECT_EQ(ImageForm->getSubset16Band1(), nullptr);
  ImageForm->freeSubset16Band1();  // nothing held: nothing to do
  ImageForm->subsetResultWords3 = manager.allocateUInt16Rows(nullptr, 4, 4);
  ImageForm->freeSubset16Band3();
  EXPECT_EQ(ImageForm->getSubset16Band3(), nullptr);
  // After freeing, the form is left holding no manager of its own.
  EXPECT_EQ(ImageForm->allocationManager, nullptr);
}

TEST(BandWindow, SubsetInputsAndGeoreferenceAccessors) {
  Harness h;
  // A single null row pointer is enough, because the test compares addresses and reads no pixels.
  unsigned char* rows[1] = {};
  unsigned char** b2 = rows;
  unsigned char** b3 = rows + 0;
  // The five-band call sets the band size and also imageRows and imageColumns; the 600 pan rows
  // are kept separately.
  ImageForm->setFiveBandSubsetInputs(b2, b3, nullptr, nullptr, 300, 400, 600);
  EXPECT_EQ(ImageForm->subsetBand2, b2);
  EXPECT_EQ(ImageForm->bandRows, 300);
  EXPECT_EQ(ImageForm->bandColumns, 400);
  EXPECT_EQ(ImageForm->panRows, 600);
  EXPECT_EQ(ImageForm->imageRows, 300);
  EXPECT_EQ(ImageForm->imageColumns, 400);
  // This must follow the five-band call: bandRows changes from 300 to 7, while imageRows has to
  // keep the 300 set there.
  ImageForm->setSixBandSubsetInputs(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 7, 8);
  EXPECT_EQ(ImageForm->bandRows, 7);
  EXPECT_EQ(ImageForm->imageRows, 300);  // the six-band inputs leave the scaling size
  // The setter hands back the value it was given, so its result is checked along with the stored
  // state.
  EXPECT_EQ(ImageForm->setNorthernHemisphere(1), 1);
  EXPECT_TRUE(ImageForm->isNorthernHemisphere());
  ImageForm->setNorthernHemisphere(0);
  EXPECT_FALSE(ImageForm->isNorthernHemisphere());
  ImageForm->setSpectralPickCount(0);
  EXPECT_EQ(ImageForm->spectralPickCount1, 0);
  ImageForm->setZoomPickX(17);
  EXPECT_EQ(ImageForm->getZoomPickX(), 17);
}

TEST(BandWindow, ResetRunningAverageEmptiesTheReadout) {
  Harness h;
  // The state of three picks is set by hand, 30 / 3 = 10, so no picture or mouse press is needed.
  ImageForm->averageCount = 3;
  ImageForm->averageSum = 30;
  ImageForm->averageMean = 10;
  h.main()->runningAverageValue->setCaption("10");
  ImageForm->resetRunningAverage();
  EXPECT_EQ(ImageForm->averageCount, 0);
  EXPECT_EQ(ImageForm->averageSum, 0);
  EXPECT_EQ(ImageForm->averageMean, 0);
  // The caption becomes empty rather than "0", so a cleared average cannot be mistaken for a mean
  // of 0.
  EXPECT_EQ(h.main()->runningAverageValue->Caption(), "");
}
