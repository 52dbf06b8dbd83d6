/*
 * Draws lines, boxes, ellipses, fills, text and other pictures straight into a TBitmap's rows, in
 * either pixel format. Shapes become lists of pen centres that stroke turns into pixels through
 * plot, which clips and combines them, while solid areas go through fillArea, which can write
 * whole rows. Drawing also keeps the bitmap's list of drawn texts in step: TextOut adds to it, and
 * copying fills and StretchDraw remove what they cover. A drawing call runs begin before its first
 * palette lookup and Modified after its last pixel.
 */
#include "vcl/Canvas.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "vcl/Bitmap.h"
#include "vcl/QtSupport.h"

namespace {

// For pf8bit the operands are palette indices, not colours. Both combining modes undo themselves
// when repeated with the same ink: 0xF0 xor 0xFF gives 0x0F, and again gives 0xF0.
uint8_t combine(uint8_t dest, uint8_t ink, TPenMode mode) {
  switch (mode) {
    case pmXor:
      return uint8_t(dest ^ ink);
    case pmNotXor:
      return uint8_t(~(dest ^ ink));
    default:
      return ink;
  }
}

// Pixels from (x0, y0) towards (x1, y1), the end point left out.
template <class Visit>
void bresenham(int x0, int y0, int x1, int y1, Visit visit) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (x0 != x1 || y0 != y1) {
    visit(x0, y0);
    // Both tests use the error from before either step, so one pass can move diagonally. From (0,
    // 0) to (4, 2) this visits (0, 0), (1, 1), (2, 1) and (3, 2).
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Qt fonts need a running GUI application; without one, TextOut draws nothing and the text
// measures are 0.
bool textPossible() { return QGuiApplication::instance() != nullptr; }

// Orders a box's corners; false when the box holds no pixel.
bool orderedBox(int& x1, int& y1, int& x2, int& y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  return x2 - x1 >= 1 && y2 - y1 >= 1;
}

}  // namespace

TCanvas::TCanvas(TBitmap* bitmap) : bitmap_(bitmap) {}

// The cached index is keyed by colour alone, so it must be dropped between drawing calls: the
// palette may have been changed meanwhile.
void TCanvas::begin() { cachedIndex_ = -1; }

// The palette entry nearest the colour (the gray itself on a gray ramp).
int TCanvas::paletteIndex(TColor color) {
  if (cachedIndex_ >= 0 && cachedColor_ == color) return cachedIndex_;
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  int best = 0;
  if (r == g && g == b && bitmap_->paletteEntry(r) == (color & 0xFFFFFF)) {
    best = r;
  } else {
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
      TColor p = bitmap_->paletteEntry(i);
      long dr = GetRValue(p) - r, dg = GetGValue(p) - g, db = GetBValue(p) - b;
      long d = dr * dr + dg * dg + db * db;
      // The strict comparison lets the lowest index win when several entries are equally near.
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
  }
  cachedColor_ = color;
  cachedIndex_ = best;
  return best;
}

void TCanvas::plot(int x, int y, TColor color, TPenMode mode) {
  if (x < 0 || y < 0 || x >= bitmap_->Width() || y >= bitmap_->Height()) return;
  // Asking for a row to write may first copy pixels shared with another bitmap, so the clipping
  // test comes before it and a pixel outside costs no copy.
  uint8_t* row = bitmap_->ScanLine(y);
  if (bitmap_->PixelFormat() == pf8bit) {
    row[x] = combine(row[x], uint8_t(paletteIndex(color)), mode);
  } else {
    uint8_t* p = row + 3 * x;
    p[0] = combine(p[0], uint8_t(GetBValue(color)), mode);
    p[1] = combine(p[1], uint8_t(GetGValue(color)), mode);
    p[2] = combine(p[2], uint8_t(GetRValue(color)), mode);
  }
}

// The pen's square dot of Width pixels a side, centred on (x, y).
void TCanvas::penDot(int x, int y) {
  // An even width reaches one pixel further left and up: width 4 at x = 10 covers 8 to 11, width 3
  // covers 9 to 11. Widths below 1 count as 1.
  int w = std::max(1, pen_.Width), x0 = x - w / 2, y0 = y - w / 2;
  for (int dy = 0; dy < w; ++dy)
    for (int dx = 0; dx < w; ++dx) plot(x0 + dx, y0 + dy, pen_.Color, pen_.Mode);
}

// Pen dots at the centres. Where wide dots overlap, a combining mode must
// still touch each pixel once.
void TCanvas::stroke(const std::vector<TPoint>& centres) {
  int w = std::max(1, pen_.Width);
  // Repeated pixels do no harm in pmCopy. For a one-pixel pen in a combining mode the caller must
  // pass distinct centres, since a point given twice would be xored back.
  if (w == 1 || pen_.Mode == pmCopy) {
    for (const TPoint& p : centres) penDot(p.x, p.y);
    return;
  }
  std::vector<std::pair<int, int>> pixels;
  pixels.reserve(centres.size() * size_t(w) * size_t(w));
  for (const TPoint& p : centres)
    for (int dy = 0; dy < w; ++dy)
      for (int dx = 0; dx < w; ++dx) pixels.emplace_back(p.y - w / 2 + dy, p.x - w / 2 + dx);
  // Sorting brings equal pixels side by side, which std::unique needs to drop the repeats.
  std::sort(pixels.begin(), pixels.end());
  pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
  for (const auto& [y, x] : pixels) plot(x, y, pen_.Color, pen_.Mode);
}

// What of a text lies on the picture is what a fill can cover.
void TCanvas::coverTexts(int left, int top, int right, int bottom) {
  const int width = bitmap_->Width(), height = bitmap_->Height();
  const TRect area{std::max(left, 0), std::max(top, 0), std::min(right, width), std::min(bottom, height)};
  // Texts lying wholly outside the picture have no visible part to compare, so they go only when
  // the whole picture is covered. A partly covered text stays listed.
  const bool whole = area.Left == 0 && area.Top == 0 && area.Right == width && area.Bottom == height;
  std::erase_if(bitmap_->drawnTexts_, [&](const TDrawnText& t) {
    const TRect on{std::max(t.rect.Left, 0), std::max(t.rect.Top, 0), std::min(t.rect.Right, width),
                   std::min(t.rect.Bottom, height)};
    if (on.Left >= on.Right || on.Top >= on.Bottom) return whole;
    return on.Left >= area.Left && on.Top >= area.Top && on.Right <= area.Right && on.Bottom <= area.Bottom;
  });
}

void TCanvas::fillArea(int left, int top, int right, int bottom, TColor color, TPenMode mode) {
  // Combining modes leave what was there showing through, so only a copying fill removes texts.
  if (mode == pmCopy) coverTexts(left, top, right, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, bitmap_->Width());
  bottom = std::min(bottom, bitmap_->Height());
  if (left >= right || top >= bottom) return;
  bool indexed = bitmap_->PixelFormat() == pf8bit;
  if (mode == pmCopy) {
    if (left == 0 && top == 0 && right == bitmap_->Width() && bottom == bitmap_->Height()) {
      // This must come before the first ScanLine call, which would copy shared pixels only to have
      // them all overwritten. It can leave the bitmap empty if memory runs out, and the limits
      // computed above would then no longer hold.
      bitmap_->leaveSharedPixels();
      if (bitmap_->Empty()) return;
    }
    uint8_t ink[3] = {uint8_t(GetBValue(color)), uint8_t(GetGValue(color)),
                      uint8_t(GetRValue(color))};
    uint8_t index = indexed ? uint8_t(paletteIndex(color)) : 0;
    // The first row is inked pixel by pixel, the others copy it.
    const uint8_t* first = bitmap_->ScanLine(top) + (indexed ? left : 3 * left);
    const size_t bytes = size_t(right - left) * (indexed ? 1 : 3);
    for (int y = top; y < bottom; ++y) {
      uint8_t* row = bitmap_->ScanLine(y);
      if (y > top)
        std::memcpy(row + (indexed ? left : 3 * left), first, bytes);
      else if (indexed)
        std::memset(row + left, index, bytes);
      else
        for (int x = left; x < right; ++x) std::memcpy(row + 3 * x, ink, 3);
    }
    return;
  }
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) plot(x, y, color, mode);
}

TColor TCanvas::Pixels(int x, int y) const {
  // A real colour is 0x00BBGGRR, so this value cannot be mistaken for one.
  if (x < 0 || y < 0 || x >= bitmap_->Width() || y >= bitmap_->Height()) return 0xFFFFFFFF;
  return bitmap_->pixel(x, y);
}

void TCanvas::setPixel(int x, int y, TColor color) {
  begin();
  plot(x, y, color, pmCopy);
  bitmap_->Modified();
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y) {
  begin();
  // A thin line visits each pixel once and can be plotted directly; wide dots overlap along the
  // line and need stroke. The end point is left out, so in a combining mode joined thin lines do
  // not touch their joint twice.
  if (std::max(1, pen_.Width) == 1) {
    bresenham(penPos_.x, penPos_.y, x, y,
              [this](int px, int py) { plot(px, py, pen_.Color, pen_.Mode); });
  } else {
    std::vector<TPoint> centres;
    bresenham(penPos_.x, penPos_.y, x, y, [&](int px, int py) { centres.push_back({px, py}); });
    stroke(centres);
  }
  penPos_ = {x, y};
  bitmap_->Modified();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!orderedBox(x1, y1, x2, y2)) return;
  begin();
  int w = std::max(1, pen_.Width);
  // The fill stops where the pen's dots begin, so no pixel is combined twice. For a box from 0 to
  // 10, width 1 fills 1 to 8 and width 3 fills 2 to 7, the right edge's dots being centred on 9.
  if (brush_.Style != bsClear)
    fillArea(x1 + (w + 1) / 2, y1 + (w + 1) / 2, x2 - 1 - w / 2, y2 - 1 - w / 2, brush_.Color,
             pen_.Mode);
  // The outline: every pixel of the box's edge once.
  std::vector<TPoint> edge;
  for (int x = x1; x < x2; ++x) {
    edge.push_back({x, y1});
    // In a box one pixel high the top and bottom edges are the same row, and adding it twice would
    // cancel it in a combining mode.
    if (y2 - 1 != y1) edge.push_back({x, y2 - 1});
  }
  // The corners already belong to the horizontal edges.
  for (int y = y1 + 1; y < y2 - 1; ++y) {
    edge.push_back({x1, y});
    if (x2 - 1 != x1) edge.push_back({x2 - 1, y});
  }
  stroke(edge);
  bitmap_->Modified();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!orderedBox(x1, y1, x2, y2)) return;
  begin();
  // Each row's span of pixel centres inside the ellipse that fills the box.
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double a = (x2 - x1) / 2.0, b = (y2 - y1) / 2.0;
  const int rows = y2 - y1;
  // The extra row at each end stands for the outside. Its {1, 0} makes innerLeft at least 1 and
  // innerRight at most 0, so the first and last rows become all outline wherever the box lies.
  std::vector<std::pair<int, int>> spans(size_t(rows + 2), {1, 0});  // empty: left > right
  for (int r = 0; r < rows; ++r) {
    double v = (y1 + r + 0.5 - cy) / b;
    double t = 1.0 - v * v;
    if (t < 0) continue;
    double half = a * std::sqrt(t);
    // A pixel counts when its centre, at x + 0.5, is inside. In a 4 by 4 box at 0 the first row
    // has half = 1.32, giving pixels 1 to 2, and the second has 1.94, giving 0 to 3.
    int left = std::max(x1, int(std::ceil(cx - half - 0.5)));
    int right = std::min(x2 - 1, int(std::floor(cx + half - 0.5)));
    spans[size_t(r + 1)] = {left, right};
  }
  // Inside pixels with a neighbour outside make the outline; the rest is filled.
  std::vector<TPoint> outline;
  for (int r = 1; r <= rows; ++r) {
    auto [left, right] = spans[size_t(r)];
    if (left > right) continue;
    const auto& up = spans[size_t(r - 1)];
    const auto& down = spans[size_t(r + 1)];
    // A pixel is inner only if its left, right, upper and lower neighbours are inside too. In that
    // 4 by 4 box the second row keeps 1 to 2 as inner, and 0 and 3 go to the outline.
    int innerLeft = std::max({left + 1, up.first, down.first});
    int innerRight = std::min({right - 1, up.second, down.second});
    int y = y1 + r - 1;
    if (innerLeft > innerRight) {
      for (int x = left; x <= right; ++x) outline.push_back({x, y});
      continue;
    }
    for (int x = left; x < innerLeft; ++x) outline.push_back({x, y});
    for (int x = innerRight + 1; x <= right; ++x) outline.push_back({x, y});
    if (brush_.Style != bsClear)
      fillArea(innerLeft, y, innerRight + 1, y + 1, brush_.Color, pen_.Mode);
  }
  stroke(outline);
  bitmap_->Modified();
}

void TCanvas::FillRect(const TRect& r) {
  begin();
  // The corners may come in any order, and the pen's mode plays no part.
  fillArea(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
           std::max(r.Top, r.Bottom), brush_.Color, pmCopy);
  bitmap_->Modified();
}

// The text is drawn by Qt into a separate picture without smoothing, then its
// pixels are set in the font's colour.
void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!textPossible() || text.empty()) return;
  begin();
  QFont font = qfont(font_);
  font.setStyleStrategy(QFont::NoAntialias);
  QFontMetrics metrics(font);
  QString q = qstr(text);
  int w = metrics.horizontalAdvance(q), h = metrics.height();
  // The background is filled before the text is recorded; the other way round, the fill would
  // remove the new entry from the list.
  if (brush_.Style != bsClear) fillArea(x, y, x + w, y + h, brush_.Color, pmCopy);
  const TDrawnText drawn{{x, y, x + w, y + h}, text};
  // With a clear brush nothing removes the earlier entry, so writing the same text again in the
  // same place must not list it twice.
  if (std::none_of(bitmap_->drawnTexts_.begin(), bitmap_->drawnTexts_.end(), [&](const TDrawnText& t) {
        return t.text == text && t.rect.Left == x && t.rect.Top == y && t.rect.Right == x + w;
      }))
    bitmap_->drawnTexts_.push_back(drawn);
  if (w > 0 && h > 0) {
    QImage glyphs(w, h, QImage::Format_ARGB32);
    glyphs.fill(Qt::transparent);
    QPainter painter(&glyphs);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Qt places text by its baseline, so the ascent puts the top of the line at row 0.
    painter.drawText(0, metrics.ascent(), q);
    painter.end();
    for (int gy = 0; gy < h; ++gy) {
      const QRgb* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(gy));
      for (int gx = 0; gx < w; ++gx)
        if (qAlpha(line[gx]) >= 128) plot(x + gx, y + gy, font_.Color, pmCopy);
    }
  }
  // The pen ends at the right of the text, at the same top, ready for a LineTo from there.
  penPos_ = {x + w, y};
  bitmap_->Modified();
}

int TCanvas::TextWidth(const std::string& text) const {
  if (!textPossible()) return 0;
  return QFontMetrics(qfont(font_)).horizontalAdvance(qstr(text));
}

int TCanvas::TextHeight(const std::string&) const {
  if (!textPossible()) return 0;
  return QFontMetrics(qfont(font_)).height();
}

void TCanvas::Draw(int x, int y, const TBitmap* source) {
  if (!source || source->Empty()) return;
  StretchDraw({x, y, x + source->Width(), y + source->Height()}, source);
}

// Nearest neighbour; rows and pixels are copied as they are when both
// pictures store them alike.
void TCanvas::StretchDraw(const TRect& dest, const TBitmap* source) {
  if (!source || source->Empty()) return;
  int dw = dest.Right - dest.Left, dh = dest.Bottom - dest.Top;
  if (dw <= 0 || dh <= 0) return;
  TBitmap copy;
  // Writing rows while reading them from the same picture would pick up pixels already replaced.
  if (source == bitmap_) {  // drawing a picture onto itself reads the original
    copy.Assign(source);
    source = &copy;
  }
  begin();
  const int sw = source->Width(), sh = source->Height();
  const bool indexed = bitmap_->PixelFormat() == pf8bit;
  bool samePalette = indexed && source->PixelFormat() == pf8bit;
  // Equal indices mean equal colours only if all 256 entries agree; otherwise each pixel goes
  // through its colour and the nearest entry here.
  for (int i = 0; samePalette && i < 256; ++i)
    samePalette = source->paletteEntry(i) == bitmap_->paletteEntry(i);
  const bool raw = samePalette || (!indexed && source->PixelFormat() == pf24bit);
  const int bpp = indexed ? 1 : 3;
  coverTexts(dest.Left, dest.Top, dest.Right, dest.Bottom);
  int top = std::max(dest.Top, 0), bottom = std::min(dest.Bottom, bitmap_->Height());
  int left = std::max(dest.Left, 0), right = std::min(dest.Right, bitmap_->Width());
  for (int y = top; y < bottom; ++y) {
    // Scaling counts from the unclipped edge, so a picture partly outside keeps its alignment.
    // With 4 source rows over 8, offset 5 reads row 5 * 4 / 8 = 2. The 64-bit product keeps large
    // sizes from overflowing.
    int sy = int(int64_t(y - dest.Top) * sh / dh);
    const uint8_t* in = source->ScanLine(sy);
    uint8_t* out = bitmap_->ScanLine(y);
    for (int x = left; x < right; ++x) {
      int sx = int(int64_t(x - dest.Left) * sw / dw);
      if (raw)
        std::memcpy(out + bpp * x, in + bpp * sx, size_t(bpp));
      else
        plot(x, y, source->pixel(sx, sy), pmCopy);
    }
  }
  bitmap_->Modified();
}
