#include "display/ThumbnailForm.h"

TthumbnailForm* thumbnailForm = nullptr;

TthumbnailForm::TthumbnailForm(TComponent* owner) : TForm(owner, "thumbnailForm") {
  setCaption("Thumbnail Image");
  setBorderIcons(biSystemMenu);
  // Above the other windows.
  setFormStyle(fsStayOnTop);
  setClientSize(256, 256);
  Image1 = new TImage(this, "Image1");
  Image1->AutoSize = true;
  // The client area is the picture's size: no scroll bars over it.
  HorzScrollBar()->Visible = false;
  VertScrollBar()->Visible = false;
  scrollRangesChanged();
}
