#pragma once
#include "vcl/Vcl.h"

// "L1G Width and Length Data Entry Form": the sizes of headerless L1G bands
// typed by hand when the scene's metadata file cannot be read. OK and Cancel
// both close it; the caller reads the boxes either way.
class TL1GDataEntryForm : public TForm {
 public:
  explicit TL1GDataEntryForm(TComponent* owner);

  TGroupBox* GroupBox1;  // "RGB Group"
  TEdit* lengthEditBox;  // PRODUCT_LINES_REF
  TEdit* widthEditBox;   // PRODUCT_SAMPLES_REF
  TGroupBox* GroupBox2;  // "Panchromatic Group"
  TEdit* panchromaticLinesEditBox;
  TEdit* panchromaticSamplesEditBox;
  TButton* Button1;  // "OK"
  TButton* Button2;  // "Cancel"

  // A box's text as a size: a whole number of at least 1, or 0, which the
  // size checks refuse, after a message naming the text (none for a box
  // of a disabled group, which the command does not use).
  int typedSize(const TEdit* box) const;
};

extern TL1GDataEntryForm* L1GDataEntryForm;
