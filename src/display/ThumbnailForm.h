#pragma once
#include "vcl/Form.h"

class TthumbnailForm : public TForm {
 public:
  explicit TthumbnailForm(TComponent* owner);
};

extern TthumbnailForm* thumbnailForm;
