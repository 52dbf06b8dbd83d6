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
  // The client area is the sampled picture's size, which the thumbnail
  // bitmap may pass with an unfilled edge: no scroll bars over the picture.
  HorzScrollBar()->Visible = false;
  VertScrollBar()->Visible = false;
  scrollRangesChanged();
}
