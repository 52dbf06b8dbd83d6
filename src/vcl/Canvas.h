#pragma once
#include <string>
#include <vector>

#include "vcl/Font.h"
#include "vcl/Types.h"

class TBitmap;

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
  TPenMode Mode = pmCopy;
};

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// Drawing on a bitmap, in 8-bit (nearest palette index) and 24-bit pictures
// alike. Colours are 0x00BBGGRR. LineTo leaves its end point unpainted;
// pmXor and pmNotXor combine the pen colour with what is there. Each
// TextOut is noted in the bitmap's drawnTexts() until a fill or a copied
// picture covers it whole.
class TCanvas {
 public:
  explicit TCanvas(TBitmap* bitmap);
  TPen* Pen() { return &pen_; }
  TBrush* Brush() { return &brush_; }
  TFont* Font() { return &font_; }

  TColor Pixels(int x, int y) const;
  void setPixel(int x, int y, TColor color);  // ignores points outside
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  TPoint PenPos() const { return penPos_; }
  // Outline in the pen, inside filled with the brush unless bsClear.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void FillRect(const TRect& r);  // brush only
  void TextOut(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  void Draw(int x, int y, const TBitmap* source);  // copies the source at (x, y)
  void StretchDraw(const TRect& dest, const TBitmap* source);

 private:
  void plot(int x, int y, TColor color, TPenMode mode);
  void penDot(int x, int y);
  void stroke(const std::vector<TPoint>& centres);
  void fillArea(int left, int top, int right, int bottom, TColor color, TPenMode mode);
  void coverTexts(int left, int top, int right, int bottom);  // forgets the texts wholly inside
  void begin();  // starts a drawing call: colours are matched to the palette afresh
  int paletteIndex(TColor color);
  TColor cachedColor_ = 0;
  int cachedIndex_ = -1;
  TBitmap* bitmap_;
  TPen pen_;
  TBrush brush_;
  TFont font_;
  TPoint penPos_;
};
