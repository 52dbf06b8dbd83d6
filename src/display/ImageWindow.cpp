#include "display/ImageWindow.h"

#include <algorithm>

#include "vcl/Form.h"
#include "vcl/Image.h"

TImage* addWindowPicture(TForm* window) {
  window->setClientCap(imageWindowClientCap, imageWindowClientCap);
  auto* picture = new TImage(window, "Image1");
  picture->AutoSize = true;
  return picture;
}

void sizeImageWindow(TForm* window, int rows, int columns) {
  window->HorzScrollBar()->setRange(columns);
  window->VertScrollBar()->setRange(rows);
  window->setClientWidth(std::min(std::max(columns, 0), imageWindowClientCap));
  window->setClientHeight(std::min(std::max(rows, 0), imageWindowClientCap));
}
