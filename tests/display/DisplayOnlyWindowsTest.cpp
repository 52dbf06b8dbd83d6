// The windows that only show a band, and the notice window: their captions,
// pictures kept across closing, and the notice's OK.
#include <gtest/gtest.h>

#include "display/Band8Form.h"
#include "display/DisplayInformationForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm6.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

// Runs five band windows and then the notice through one harness. Each band window's bitmap is
// given a 3 x 2 size before Show, so finding a width of 3 after Close shows that closing only
// hides the window and leaves its picture alone. The notice is opened last and closed through its
// button's click handler.
TEST(DisplayOnlyWindows, CaptionsAndPicturesKeptWhenClosed) {
  Harness h;
  const struct {
    TForm* window;
    TImage* image;
    const char* caption;
  } windows[] = {{ImageForm3, ImageForm3->Image1, "Red Band"},
                 {ImageForm4, ImageForm4->Image1, "Panchromatic Image"},
                 {ImageForm6, ImageForm6->Image1, "Band 6 Form"},
                 {ImageForm10, ImageForm10->Image1, "Band 4"},
                 {Band8Form, Band8Form->Image1, "Band 8"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.caption);
    EXPECT_EQ(w.window->Caption(), w.caption);
    w.image->Picture()->Bitmap()->setSize(3, 2);
    w.window->Show();
    w.window->Close();
    EXPECT_FALSE(w.window->Visible());
    EXPECT_EQ(w.image->Picture()->Bitmap()->Width(), 3);
  }

  TdisplayInformationForm& notice = *displayInformationForm;
  EXPECT_EQ(notice.Caption(), "Display Information!");
  EXPECT_EQ(notice.Label1->Caption(),
            "The image is too large to reliably display but you can still save it in .bmp "
            "format for viewing in this or another application. ");
  EXPECT_TRUE(notice.Label1->WordWrap());
  // An empty icon set leaves the title bar without a close button, so Button1 is the way out that
  // the click below exercises.
  EXPECT_EQ(notice.BorderIcons(), 0u);
  notice.Show();
  notice.Button1->Click();
  EXPECT_FALSE(notice.Visible());
}
