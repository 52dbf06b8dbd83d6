#pragma once
#include "vcl/Form.h"
#include "vcl/Image.h"

// "Thumbnail Image": a reduced copy, at most 256 pixels wide, of the shown picture.
class TthumbnailForm : public TForm {
 public:
  explicit TthumbnailForm(TComponent* owner);

  // The thumbnail, a 24-bit picture; the client area shows its sampled part.
  TImage* Image1;
  // The part of the picture the last thumbnail filled, from its top-left
  // corner; the rest of the picture is an unfilled edge.
  int sampledColumns = 0, sampledRows = 0;
};

extern TthumbnailForm* thumbnailForm;
