#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// "Thumbnail Image": a reduced copy, at most 256 pixels wide, of the shown picture.
class TthumbnailForm : public TForm {
 public:
  explicit TthumbnailForm(TComponent* owner);

  // The thumbnail, a 24-bit picture filling the client area.
  TImage* Image1;
};

extern TthumbnailForm* thumbnailForm;
