// Highlighting and outlining of a shown class image: recolouring of its
// three planes in place, by the picked colour and the palette colour.
#include <array>

#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"

namespace {

using Colour = std::array<unsigned char, 3>;  // red, green, blue

// The Color Pixel Form's palette, "Red" .. "Pink".
constexpr Colour palette[10] = {
    {255, 0, 0},   {255, 146, 49},  {255, 255, 0},   {0, 255, 0},   {0, 0, 255},
    {192, 0, 192}, {128, 0, 128},   {88, 211, 247},  {190, 247, 129}, {255, 192, 255},
};

constexpr Colour outlineMarker = {1, 1, 1};

Colour pickedColour(const graphicsProcessor& p) {
  return {static_cast<unsigned char>(p.pickedRed & 0xFF),
          static_cast<unsigned char>(p.pickedGreen & 0xFF),
          static_cast<unsigned char>(p.pickedBlue & 0xFF)};
}

Colour paletteColour(const graphicsProcessor& p) {
  return palette[p.paletteButton >= 0 && p.paletteButton < 10 ? p.paletteButton : 1];
}

struct Planes {
  unsigned char** red;
  unsigned char** green;
  unsigned char** blue;
  bool held() const { return red && green && blue; }
  Colour at(int r, int c) const { return {red[r][c], green[r][c], blue[r][c]}; }
  void set(int r, int c, const Colour& colour) const {
    red[r][c] = colour[0];
    green[r][c] = colour[1];
    blue[r][c] = colour[2];
  }
};

// Every pixel of colour from becomes colour to.
void recolour(const Planes& planes, int rows, int columns, const Colour& from, const Colour& to) {
  if (!planes.held()) return;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (planes.at(r, c) == from) planes.set(r, c, to);
}

// Marks the border pixels of the regions (of one colour when selected is
// given) with the outline marker. Borders are found on the unchanged planes
// first; the first and last rows and columns are never borders.
void outline(graphicsProcessor& processor, const Planes& planes, int rows, int columns,
             const Colour* selected) {
  if (!planes.held() || rows < 3 || columns < 3) return;
  processor.allocator = new AllocationManager;
  unsigned char** mask = processor.allocator->allocateByteRows(nullptr, rows, columns);
  delete processor.allocator;
  processor.allocator = nullptr;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) mask[r][c] = 255;
  for (int r = 1; r < rows - 1; ++r)
    for (int c = 1; c < columns - 1; ++c) {
      const Colour here = planes.at(r, c);
      bool border = false;
      for (int dr = -1; dr <= 1 && !border; ++dr)
        for (int dc = -1; dc <= 1 && !border; ++dc) border = planes.at(r + dr, c + dc) != here;
      if (border && (!selected || here == *selected)) mask[r][c] = 0;
    }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (mask[r][c] == 0) planes.set(r, c, outlineMarker);
  releaseRows(mask, rows, processor.allocator);
}

}  // namespace

void graphicsProcessor::highlightSelectedPixels(int rows, int columns, unsigned char** red,
                                                unsigned char** green, unsigned char** blue) {
  recolour({red, green, blue}, rows, columns, pickedColour(*this), paletteColour(*this));
}

void graphicsProcessor::unhighlightSelectedPixels(int rows, int columns, unsigned char** red,
                                                  unsigned char** green, unsigned char** blue) {
  recolour({red, green, blue}, rows, columns, paletteColour(*this), pickedColour(*this));
}

void graphicsProcessor::unOutlineSelectedRegion(int rows, int columns, unsigned char** red,
                                                unsigned char** green, unsigned char** blue) {
  recolour({red, green, blue}, rows, columns, outlineMarker, pickedColour(*this));
}

void graphicsProcessor::outlineAllRegions(unsigned char** blue, unsigned char** green,
                                          unsigned char** red, int rows, int columns) {
  outline(*this, {red, green, blue}, rows, columns, nullptr);
}

void graphicsProcessor::outlineSelectedRegion(unsigned char** blue, unsigned char** green,
                                              unsigned char** red, int rows, int columns) {
  const Colour picked = pickedColour(*this);
  outline(*this, {red, green, blue}, rows, columns, &picked);
}
