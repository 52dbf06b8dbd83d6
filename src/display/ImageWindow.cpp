/*
 * Sets up and sizes the windows that scroll over a picture. The window is first fitted to the
 * picture's rows and columns, then enlarged where visible labels reach past that size.
 */
#include "display/ImageWindow.h"

#include <algorithm>

#include "vcl/Form.h"
#include "vcl/Image.h"
#include "vcl/Label.h"

TImage* addWindowPicture(TForm* window) {
  window->setClientCap(imageWindowClientCap, imageWindowClientCap);
  auto* picture = new TImage(window, "Image1");
  picture->AutoSize = true;
  return picture;
}

void sizeImageWindow(TForm* window, int rows, int columns) {
  window->HorzScrollBar()->setRange(columns);
  window->VertScrollBar()->setRange(rows);
  // Negative sizes become 0; 800 columns give a client width of 500 over a scroll range of 800.
  window->setClientWidth(std::min(std::max(columns, 0), imageWindowClientCap));
  window->setClientHeight(std::min(std::max(rows, 0), imageWindowClientCap));
  // Comes last because the sizes set above would overwrite the room made for labels.
  holdShownLabels(window);
}

void holdShownLabels(TForm* window) {
  int right = 0, bottom = 0;
  for (TComponent* component : window->Components())
    if (auto* label = dynamic_cast<TLabel*>(component); label && label->Visible()) {
      right = std::max(right, label->Left() + label->Width());
      bottom = std::max(bottom, label->Top() + label->Height());
    }
  // With no visible label the margin must not be added, or an empty window would grow to 8 pixels.
  if (right == 0) return;
  // The margin the legends keep at the left and top, repeated at the right and bottom.
  right += 8;
  bottom += 8;
  TControlScrollBar* across = window->HorzScrollBar();
  TControlScrollBar* down = window->VertScrollBar();
  if (across->Range() < right) across->setRange(right);
  if (down->Range() < bottom) down->setRange(bottom);
  // A label ending at 540 needs 548: the range grows to 548, the client width stops at 500 and
  // scrolling reaches the rest.
  if (window->ClientWidth() < right) window->setClientWidth(std::min(right, imageWindowClientCap));
  if (window->ClientHeight() < bottom) window->setClientHeight(std::min(bottom, imageWindowClientCap));
}
