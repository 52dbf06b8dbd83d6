/*
 * Folds each window but the main one into one 64-bit number under its name, so two snapshots
 * compare without keeping the pixels.
 */
#include "WindowPictures.h"

#include "support/FormStates.h"
#include "vcl/Vcl.h"

std::set<std::string> windowsOnScreen() {
  std::set<std::string> names;
  for (TForm* form : Application->forms())
    if (form != Application->MainForm() && form->Visible()) names.insert(form->Name());
  return names;
}

Pictures windowPictures() {
  Pictures held;
  for (TForm* form : Application->forms()) {
    if (form == Application->MainForm()) continue;
    // Visibility goes into the starting value, so showing or hiding a window changes its number
    // even when it holds no image.
    uint64_t sum = 1469598103934665603ull ^ uint64_t(form->Visible());
    for (TComponent* component : form->Components()) {
      auto* image = dynamic_cast<TImage*>(component);
      if (!image) continue;
      const TBitmap* bitmap = image->Picture()->Bitmap();
      // The width takes the upper 32 bits, so 2 x 3 and 3 x 2 give different sums.
      sum = (sum ^ (uint64_t(bitmap->Width()) << 32) ^ uint64_t(bitmap->Height())) *
            1099511628211ull;
      sum = pixelHash(*bitmap, sum);
    }
    held[form->Name()] = sum;
  }
  return held;
}

std::set<std::string> differingPictures(const Pictures& a, const Pictures& b) {
  std::set<std::string> names;
  for (const auto& [name, digest] : a)
    if (!b.count(name) || b.at(name) != digest) names.insert(name);
  for (const auto& [name, digest] : b)
    if (!a.count(name)) names.insert(name);
  return names;
}
