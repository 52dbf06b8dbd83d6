/*
 * Draws on small bitmaps and compares the pixels read back with pictures worked out by hand. A
 * typical test gets a one-coloured bitmap from plain(), sets the pen, brush or font of its canvas,
 * draws, and has picture() turn the result into rows of characters that can be compared at once.
 * Tests that loop over the formats repeat the same drawing on a gray and a colour bitmap. The last
 * test instead follows the list of texts a bitmap keeps about itself, and there each step draws on
 * what the step before left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "RecordingInteraction.h"
#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"

namespace {

// A picture of one colour in the given format.
std::unique_ptr<TBitmap> plain(TPixelFormat format, int w, int h, TColor colour) {
  auto b = std::make_unique<TBitmap>();
  b->setPixelFormat(format);
  b->setSize(w, h);
  // The brush keeps this colour after the fill, so a test that needs another one must set it
  // before drawing.
  b->Canvas()->Brush()->Color = colour;
  b->Canvas()->FillRect({0, 0, w, h});
  return b;
}

// Rows of the picture as characters: '#' where the pixel is `ink`, '.' elsewhere.
std::vector<std::string> picture(TBitmap& b, TColor ink) {
  // Colours are compared exactly. On a pf8bit picture the ink must therefore be a gray such as
  // clBlack or clWhite, since a stored red reads back as a gray.
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) row += b.Canvas()->Pixels(x, y) == ink ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

const TPixelFormat formats[] = {pf8bit, pf24bit};

TEST(Canvas, PixelsReadAndWriteColoursInBothFormats) {
  auto rgb = plain(pf24bit, 3, 3, clWhite);
  rgb->Canvas()->setPixel(1, 2, RGBColor(1, 2, 3));
  rgb->Canvas()->setPixel(5, 5, clBlack);  // outside: ignored
  EXPECT_EQ(rgb->Canvas()->Pixels(1, 2), RGBColor(1, 2, 3));
  // Three bytes a pixel: byte 3 of the row is the first byte of the pixel at x = 1, and its blue
  // is 3.
  EXPECT_EQ(rgb->ScanLine(2)[3], 3);  // blue first
  // Column 3 is just past the last one. Reading there gives a value with all 32 bits set, which no
  // RGBColor of three bytes equals.
  EXPECT_EQ(rgb->Canvas()->Pixels(3, 0), 0xFFFFFFFFu);

  // On a gray picture a colour becomes the nearest gray.
  auto gray = plain(pf8bit, 3, 3, clWhite);
  gray->Canvas()->setPixel(0, 0, RGBColor(90, 90, 90));
  gray->Canvas()->setPixel(1, 0, clRed);
  EXPECT_EQ(gray->ScanLine(0)[0], 90);
  // Pure red has the channels 255, 0 and 0, and their mean is 255 / 3 = 85.
  EXPECT_EQ(gray->Canvas()->Pixels(1, 0), RGBColor(85, 85, 85));
  // The count must grow with a single pixel written, so that a reader of it can tell that the
  // picture changed.
  uint64_t before = gray->changeCount();
  gray->Canvas()->setPixel(2, 2, clBlack);
  EXPECT_GT(gray->changeCount(), before);
}

TEST(Canvas, LineToLeavesItsEndPointAndMovesThePen) {
  for (TPixelFormat f : formats) {
    auto b = plain(f, 6, 4, clWhite);
    TCanvas* c = b->Canvas();
    c->MoveTo(0, 0);
    c->LineTo(5, 0);
    // Starts on (5, 0), the point the line before left out, so the corner is painted after all.
    // This line in turn leaves out (5, 3), the '.' that ends the last row.
    c->LineTo(5, 3);
    c->MoveTo(0, 3);
    // Paints (0, 3), (1, 2) and (2, 2). The end point (3, 1) stays white, yet the pen position
    // moves there.
    c->LineTo(3, 1);
    EXPECT_EQ(c->PenPos().x, 3);
    EXPECT_EQ(picture(*b, clBlack),
              (std::vector<std::string>{"######", ".....#", ".##..#", "#....."}));
  }
}

TEST(Canvas, WidePenPaintsASquareDotPerStep) {
  auto b = plain(pf24bit, 7, 5, clWhite);
  TCanvas* c = b->Canvas();
  c->Pen()->Width = 3;
  c->MoveTo(2, 2);
  // The steps are x = 2, 3 and 4, each painting a 3 by 3 square around its point, which together
  // cover columns 1 to 5 and rows 1 to 3.
  c->LineTo(5, 2);
  EXPECT_EQ(picture(*b, clBlack),
            (std::vector<std::string>{".......", ".#####.", ".#####.", ".#####.", "......."}));
}

// Combining modes twice give back the picture; once they give known values.
TEST(Canvas, XorAndNotXorCombineWithWhatIsThere) {
  struct Case {
    TPenMode mode;
    TColor pen;
    TColor once;  // on a picture of 0x0F0F0F
  };
  // Worked per channel: 0F xor FF = F0, and its complement is 0F; the complement of 0F xor 00 is
  // F0; 0F xor 33 = 3C. Pens and background are grays, so both formats must give the same values.
  const Case cases[] = {{pmXor, RGBColor(0xFF, 0xFF, 0xFF), RGBColor(0xF0, 0xF0, 0xF0)},
                        {pmNotXor, RGBColor(0xFF, 0xFF, 0xFF), RGBColor(0x0F, 0x0F, 0x0F)},
                        {pmNotXor, clBlack, RGBColor(0xF0, 0xF0, 0xF0)},
                        {pmXor, RGBColor(0x33, 0x33, 0x33), RGBColor(0x3C, 0x3C, 0x3C)}};
  for (TPixelFormat f : formats)
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << "format " << f << " mode " << k.mode << " pen " << k.pen);
      auto b = plain(f, 8, 8, RGBColor(0x0F, 0x0F, 0x0F));
      TCanvas* c = b->Canvas();
      c->Pen()->Mode = k.mode;
      c->Pen()->Color = k.pen;
      // With width 2 the dots of neighbouring steps overlap, so pixels shared by two dots are part
      // of the check.
      c->Pen()->Width = 2;
      c->MoveTo(1, 1);
      c->LineTo(6, 5);
      EXPECT_EQ(c->Pixels(1, 1), k.once);
      EXPECT_EQ(c->Pixels(7, 0), RGBColor(0x0F, 0x0F, 0x0F));
      // The same line again from the same start. Any pixel combined in the first pass has to be
      // combined back, so the whole picture is compared, not just the line.
      c->MoveTo(1, 1);
      c->LineTo(6, 5);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(c->Pixels(x, y), RGBColor(0x0F, 0x0F, 0x0F));
    }
}

TEST(Canvas, RectangleOutlinesTheBoxAndFillsWithTheBrushUnlessClear) {
  for (TPixelFormat f : formats) {
    auto b = plain(f, 7, 6, clWhite);
    TCanvas* c = b->Canvas();
    c->Brush()->Color = clGray;
    // Right and bottom are exclusive: the outline runs over columns 1 to 5 and rows 1 to 4.
    c->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(picture(*b, clBlack), (std::vector<std::string>{".......", ".#####.", ".#...#.",
                                                              ".#...#.", ".#####.", "......."}));
    EXPECT_EQ(c->Pixels(3, 2), RGBColor(0x80, 0x80, 0x80));

    auto clear = plain(f, 7, 6, clWhite);
    clear->Canvas()->Brush()->Style = bsClear;
    clear->Canvas()->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(clear->Canvas()->Pixels(3, 2), clWhite);

    // A rubber band drawn twice leaves nothing, corners included.
    auto band = plain(f, 7, 6, clWhite);
    TCanvas* bc = band->Canvas();
    bc->Brush()->Style = bsClear;
    for (TPenMode mode : {pmNotXor, pmXor}) {
      bc->Pen()->Mode = mode;
      bc->Rectangle(1, 1, 6, 5);
      // The pen is black. On white, pmNotXor gives the complement of FF xor 00, which is black,
      // while pmXor gives FF xor 00 and changes nothing. A corner combined twice within one
      // outline would come out white under pmNotXor.
      EXPECT_EQ(bc->Pixels(1, 1), mode == pmNotXor ? clBlack : clWhite);
      bc->Rectangle(1, 1, 6, 5);
      EXPECT_EQ(picture(*band, clWhite), std::vector<std::string>(6, "#######"));
    }
    // The mode is still pmXor from the loop's last round, so a white pen on white gives FF xor FF
    // = 00, black.
    bc->Pen()->Color = clWhite;
    bc->Rectangle(1, 1, 6, 5);
    EXPECT_EQ(bc->Pixels(1, 1), clBlack);
  }
}

TEST(Canvas, EllipseStaysInItsBoxAndIsFilled) {
  auto b = plain(pf24bit, 9, 7, clWhite);
  TCanvas* c = b->Canvas();
  c->Brush()->Color = clRed;
  // The box is 9 by 7 with right and bottom exclusive, so row 3 is the middle one and the outline
  // there touches columns 0 and 8.
  c->Ellipse(0, 0, 9, 7);
  std::vector<std::string> outline = picture(*b, clBlack);
  std::vector<std::string> inside = picture(*b, clRed);
  EXPECT_EQ(outline.front(), "..#####..");
  EXPECT_EQ(outline[3], "#.......#");
  EXPECT_EQ(inside[3], ".#######.");
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
}

TEST(Canvas, FillRectAndDrawingClipToThePicture) {
  auto b = plain(pf24bit, 4, 4, clWhite);
  TCanvas* c = b->Canvas();
  c->Brush()->Color = clBlue;
  // Only columns 0 and 1 of row 0 lie inside the picture.
  c->FillRect({-3, -3, 2, 1});
  c->MoveTo(-10, 3);
  c->LineTo(100, 3);
  EXPECT_EQ(picture(*b, clBlue), (std::vector<std::string>{"##..", "....", "....", "...."}));
  EXPECT_EQ(picture(*b, clBlack)[3], "####");
}

TEST(Canvas, DrawCopiesAndStretchDrawScalesByNearestNeighbour) {
  TBitmap source;
  source.setSize(2, 2);
  TCanvas* s = source.Canvas();
  s->setPixel(0, 0, clRed);
  s->setPixel(1, 0, clLime);
  s->setPixel(0, 1, clBlue);
  s->setPixel(1, 1, clWhite);
  for (TPixelFormat f : formats) {
    auto b = plain(f, 5, 5, clBlack);
    // Two pixels stretched over four: each source pixel becomes a 2 by 2 block, with red at the
    // top left and white at the bottom right of the target.
    b->Canvas()->StretchDraw({1, 1, 5, 5}, &source);
    // Shifted by -1 both ways, only the source's white pixel (1, 1) lands on the picture, at (0,
    // 0).
    b->Canvas()->Draw(-1, -1, &source);
    EXPECT_EQ(picture(*b, clWhite),
              (std::vector<std::string>{"#....", ".....", ".....", "...##", "...##"}))
        << f;
    // The gray format cannot hold red or blue, so there only the white pixels are compared.
    if (f == pf24bit) {
      EXPECT_EQ(b->Canvas()->Pixels(2, 2), clRed);
      EXPECT_EQ(b->Canvas()->Pixels(1, 4), clBlue);
    }
  }
}

class CanvasText : public GuiTest {};

TEST_F(CanvasText, TextIsDrawnInTheFontColourInsideItsBox) {
  auto b = plain(pf24bit, 120, 40, clWhite);
  TCanvas* c = b->Canvas();
  c->Font()->Color = clRed;
  c->Font()->Height = 14;
  c->Brush()->Color = clYellow;
  int w = c->TextWidth("Band 4"), h = c->TextHeight("Band 4");
  ASSERT_GT(w, 10);
  ASSERT_GT(h, 5);
  c->TextOut(10, 5, "Band 4");
  int red = 0, yellow = 0, outside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      bool in = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
      TColor p = c->Pixels(x, y);
      if (!in && p != clWhite) ++outside;
      if (in && p == clRed) ++red;
      if (in && p == clYellow) ++yellow;
    }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(red, 10);
  // The brush fills the text's whole box behind the letters, and no blended shades may appear at
  // their edges: each pixel is exactly the font's colour or the brush's.
  EXPECT_EQ(red + yellow, w * h);
  EXPECT_EQ(c->PenPos().x, 10 + w);
}

// Where the text ink lies: the box of the pixels in the ink colour.
TRect inkBox(TBitmap& b, TColor ink) {
  // Starts inside out so that the first ink pixel sets all four sides: one pixel at (3, 2) gives
  // {3, 2, 4, 3}. Without ink the box stays {Width, Height, 0, 0}.
  TRect box{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Canvas()->Pixels(x, y) == ink)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
  return box;
}

std::vector<std::string> notedTexts(const TBitmap& b) {
  std::vector<std::string> texts;
  for (const TDrawnText& t : b.drawnTexts()) texts.push_back(t.text);
  return texts;
}

TEST_F(CanvasText, EachTextIsNotedWithItsBoxUntilSomethingCoversItWhole) {
  auto b = plain(pf24bit, 200, 60, clWhite);
  TCanvas* c = b->Canvas();
  c->Font()->Color = clRed;
  c->TextOut(10, 5, "avg= 0.25");
  ASSERT_EQ(b->drawnTexts().size(), 1u);
  const TRect noted = b->drawnTexts()[0].rect;
  const TRect ink = inkBox(*b, clRed);
  EXPECT_LE(noted.Left, ink.Left);
  EXPECT_LE(noted.Top, ink.Top);
  EXPECT_GE(noted.Right, ink.Right);
  EXPECT_GE(noted.Bottom, ink.Bottom);
  // The noted box is the measured size of the text, which may be larger than its ink.
  EXPECT_EQ(noted.Right - noted.Left, c->TextWidth("avg= 0.25"));
  EXPECT_EQ(noted.Bottom - noted.Top, c->TextHeight("avg= 0.25"));

  struct Step {
    const char* what;
    std::function<void(TBitmap&)> draw;
    std::vector<std::string> noted;
  };
  // The steps share one picture, so their order matters: each expected list includes what earlier
  // steps left, oldest first. A text goes only when a later drawing covers its whole box.
  const Step steps[] = {
      {"the same text again", [](TBitmap& p) { p.Canvas()->TextOut(10, 5, "avg= 0.25"); }, {"avg= 0.25"}},
      {"a shorter text over it leaves its tail",
       [](TBitmap& p) { p.Canvas()->TextOut(10, 5, "avg= 1"); }, {"avg= 0.25", "avg= 1"}},
      {"a longer one covers both", [](TBitmap& p) { p.Canvas()->TextOut(10, 5, "avg= 0.255"); }, {"avg= 0.255"}},
      {"a fill over part of it", [](TBitmap& p) { p.Canvas()->FillRect({0, 0, 20, 60}); }, {"avg= 0.255"}},
      {"a text beside it", [](TBitmap& p) { p.Canvas()->TextOut(120, 30, "9"); }, {"avg= 0.255", "9"}},
      {"a picture drawn over the first",
       [](TBitmap& p) {
         // Only the size and place of the patch matter: it covers x 5 to 114 and y 0 to 24, over
         // the first text but short of the "9" at (120, 30).
         TBitmap patch;
         patch.setSize(110, 25);
         p.Canvas()->Draw(5, 0, &patch);
       },
       {"9"}},
      {"a text half off the picture", [](TBitmap& p) { p.Canvas()->TextOut(190, 50, "10"); }, {"9", "10"}},
      {"a fill of the whole picture", [](TBitmap& p) { p.Canvas()->FillRect({0, 0, 200, 60}); }, {}},
  };
  for (const Step& step : steps) {
    step.draw(*b);
    EXPECT_EQ(notedTexts(*b), step.noted) << step.what;
  }
  c->TextOut(3, 3, "kept");
  TBitmap copy;
  copy.Assign(b.get());
  EXPECT_EQ(notedTexts(copy), std::vector<std::string>{"kept"});
  // The copy has a list of its own, so emptying the original must not touch it.
  b->setSize(0, 0);
  EXPECT_TRUE(b->drawnTexts().empty());
  EXPECT_EQ(notedTexts(copy), std::vector<std::string>{"kept"});
}

}  // namespace
