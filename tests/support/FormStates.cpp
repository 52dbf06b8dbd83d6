/*
 * Turns forms into a map of texts, so that two moments of a program can be compared entry by
 * entry. formState writes one entry for the window, then walks its components: each control gives
 * an entry for how it looks and what it offers and, where it holds something, a second one under
 * the value suffix. Menus are walked recursively into the same map. Pictures enter as size, depth
 * and a hash of their pixels rather than the pixels themselves.
 */
#include "support/FormStates.h"

#include <QImage>
#include <cstdint>
#include <functional>
#include <string_view>

#include "vcl/Vcl.h"

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Two lines "a" and "b" become a|b. An empty list and a list of one empty line both give an empty
// text.
std::string joined(const TStrings* lines) {
  std::string all;
  for (int i = 0; i < lines->Count(); ++i) {
    if (i) all += '|';
    all += lines->Strings(i);
  }
  return all;
}

}  // namespace

// The multiplication between rows makes their order count, so swapped rows change the result. Size
// and depth are not mixed in; pictureOf writes them beside the hash. std::hash may differ between
// library implementations, so values are for comparing within one build, not for storing.
uint64_t pixelHash(const TBitmap& bitmap, uint64_t seed) {
  // Each row hashed by the standard library's own optimised code: the tests
  // read every picture after every step. Read through a const bitmap: a
  // writable row would copy a shared picture.
  const size_t rowBytes = size_t(bitmap.Width()) * (bitmap.PixelFormat() == pf8bit ? 1 : 3);
  uint64_t hash = seed;
  for (int r = 0; r < bitmap.Height(); ++r) {
    const auto* row = reinterpret_cast<const char*>(bitmap.ScanLine(r));
    hash = (hash ^ std::hash<std::string_view>{}(std::string_view(row, rowBytes))) * 1099511628211ull;
  }
  return hash;
}

namespace {

std::string pictureOf(const TBitmap* bitmap) {
  std::string text = std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height()) +
                     (bitmap->PixelFormat() == pf8bit ? " 8-bit" : " 24-bit");
  // An empty bitmap has no rows to hash, so its size and depth stand alone.
  if (bitmap->Empty()) return text;
  return text + " #" + std::to_string(pixelHash(*bitmap));
}

std::string fontOf(TControl* c) {
  const TFont* f = c->Font();
  return f->Name + " " + std::to_string(f->Size) + "/" + std::to_string(f->Height) + " colour " +
         std::to_string(f->Color) + (f->Bold ? " bold" : "") + (f->Italic ? " italic" : "");
}

std::string rangeOf(int min, int max) { return " range " + std::to_string(min) + ".." + std::to_string(max); }

// A text a person types or a program writes as a value: an edit's, a
// combo box's, a value label's.
bool captionIsValue(TControl* c) {
  auto* label = dynamic_cast<TLabel*>(c);
  return dynamic_cast<TEdit*>(c) || dynamic_cast<TComboBox*>(c) || (label && label->ValueOf());
}

// What the control offers: its ranges, items and modes.
std::string offeredBy(TControl* c) {
  if (auto* bar = dynamic_cast<TTrackBar*>(c)) return rangeOf(bar->Min(), bar->Max());
  if (auto* updown = dynamic_cast<TUpDown*>(c)) return rangeOf(updown->Min(), updown->Max());
  if (auto* progress = dynamic_cast<TProgressBar*>(c)) return rangeOf(progress->Min(), progress->Max());
  if (auto* edit = dynamic_cast<TEdit*>(c)) return edit->ReadOnly() ? " read-only" : "";
  if (auto* combo = dynamic_cast<TComboBox*>(c)) return " items " + quoted(joined(combo->Items()));
  if (auto* list = dynamic_cast<TListBox*>(c)) return " items " + quoted(joined(list->Items()));
  if (auto* group = dynamic_cast<TRadioGroup*>(c)) return " items " + quoted(joined(group->Items()));
  return "";
}

// What it holds: ticks, positions, typed or written text, picks, lines, pixels.
std::string heldBy(TControl* c) {
  // An empty result means the control holds nothing and gets no value entry. An edit without text
  // still gives a pair of quotes, so its entry stays.
  std::string held = captionIsValue(c) ? quoted(c->Caption()) : "";
  if (auto* box = dynamic_cast<TCheckBox*>(c)) held += box->Checked() ? "ticked" : "unticked";
  if (auto* radio = dynamic_cast<TRadioButton*>(c)) held += radio->Checked() ? "ticked" : "unticked";
  if (auto* bar = dynamic_cast<TTrackBar*>(c)) held += "at " + std::to_string(bar->Position());
  if (auto* updown = dynamic_cast<TUpDown*>(c)) held += "at " + std::to_string(updown->Position());
  if (auto* progress = dynamic_cast<TProgressBar*>(c)) held += "at " + std::to_string(progress->Position());
  if (auto* list = dynamic_cast<TListBox*>(c)) {
    // The current item and the selected ones are written separately: current item 2 with rows 0
    // and 2 selected reads "item 2 picked 0 2".
    held += "item " + std::to_string(list->ItemIndex()) + " picked";
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->Selected(i)) held += " " + std::to_string(i);
  }
  if (auto* group = dynamic_cast<TRadioGroup*>(c)) held += "item " + std::to_string(group->ItemIndex());
  if (auto* memo = dynamic_cast<TMemo*>(c)) held += "lines " + quoted(joined(memo->Lines));
  if (auto* image = dynamic_cast<TImage*>(c)) held += "picture " + pictureOf(image->Picture()->Bitmap());
  return held;
}

// A label that sizes itself takes the size of its text in its font, both
// seen already; the platform measures that text only once the window is polished.
std::string sizeOf(TControl* c) {
  if (auto* label = dynamic_cast<TLabel*>(c); label && label->AutoSize && !label->WordWrap()) return "";
  return " " + std::to_string(c->Width()) + "x" + std::to_string(c->Height());
}

std::string controlState(TControl* c) {
  // Disabled and tooltip parts appear only when they apply, while shown or hidden is always
  // written.
  return (captionIsValue(c) ? "" : quoted(c->Caption())) + (c->Hint().empty() ? "" : " tip " + quoted(c->Hint())) +
         (c->Visible() ? " shown" : " hidden") + (c->Enabled() ? "" : " disabled") + " at " +
         std::to_string(c->Left()) + "," + std::to_string(c->Top()) + sizeOf(c) + " " + fontOf(c) + " colour " +
         std::to_string(c->Color()) + offeredBy(c);
}

std::string itemState(const TMenuItem* item) {
  return quoted(item->Caption()) + (item->Visible() ? "" : " hidden") + (item->Enabled() ? "" : " disabled") +
         (item->Checked() ? " checked" : "");
}

// The item passed in gets no entry itself, only those below it. Keys hold the form and the item's
// own name, not the path through the submenus, so the names must differ within a form.
void addMenu(StateView& view, const std::string& form, const TMenuItem* item) {
  for (int i = 0; i < item->Count(); ++i) {
    const TMenuItem* child = item->Items(i);
    view[form + "." + child->Name()] = itemState(child);
    addMenu(view, form, child);
  }
}

}  // namespace

StateView formState(const TForm* constForm, const TControl* unheld) {
  auto* form = const_cast<TForm*>(constForm);
  StateView view;
  const std::string name = form->Name();
  view[name] = quoted(form->Caption()) + (form->Visible() ? " shown" : " hidden") +
               (form->Enabled() ? "" : " disabled") + " client " + std::to_string(form->ClientWidth()) + "x" +
               std::to_string(form->ClientHeight()) + " scroll " + std::to_string(form->HorzScrollBar()->Range()) +
               "x" + std::to_string(form->VertScrollBar()->Range()) + " at " +
               std::to_string(form->HorzScrollBar()->Position()) + "," +
               std::to_string(form->VertScrollBar()->Position());
  for (TComponent* component : form->Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) {
      const std::string key = name + "." + control->Name();
      view[key] = controlState(control);
      // Skipped before heldBy runs, since reading the value is the costly part; the control's look
      // has already been recorded.
      if (control == unheld) continue;
      if (std::string held = heldBy(control); !held.empty()) view[key + valueSuffix] = held;
    }
    else if (auto* menu = dynamic_cast<TMainMenu*>(component))
      addMenu(view, name, menu->Items());
  }
  return view;
}

StateView allFormStates(const TControl* unheld) {
  StateView view;
  // merge keeps the entry already there when a key repeats, so of two forms with the same name the
  // earlier one's entries win.
  for (const TForm* form : Application->forms()) view.merge(formState(form, unheld));
  return view;
}
