#pragma once
#include "vcl/Control.h"
#include "vcl/Strings.h"

// Multi-line text. Lines keeps every line exactly as added (blank lines and
// trailing blanks too); the widget catches up with appended lines lazily so
// that appending hundreds of thousands of lines stays fast.
class TMemo : public TControl {
 public:
  TMemo(TWinControl* parent, const std::string& name);
  ~TMemo() override;
  TStrings* const Lines;
  bool ReadOnly() const { return readOnly_; }
  void setReadOnly(bool v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void setScrollBars(TScrollStyle s);
  void Clear() { Lines->Clear(); }
  void flushToWidget();  // bring the widget up to date now

 private:
  bool readOnly_ = false;
  TScrollStyle scrollBars_ = ssNone;
  struct Sync;
  Sync* sync_;
};
