#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// "Thumbnail Image": a reduced copy, at most 256 pixels a side, of the shown picture.
class TthumbnailForm : public TForm {
 public:
  explicit TthumbnailForm(TComponent* owner);

  // The thumbnail, a 24-bit picture; the client area shows it whole.
  TImage* Image1;
};

extern TthumbnailForm* thumbnailForm;
