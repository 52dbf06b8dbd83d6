#include "display/ThumbnailForm.h"

TthumbnailForm* thumbnailForm = nullptr;

TthumbnailForm::TthumbnailForm(TComponent* owner) : TForm(owner, "thumbnailForm") {
  setCaption("Thumbnail Image");
}
