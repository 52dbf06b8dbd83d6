// A form recorded whole and put back: File | Close starts the next session
// from what a fresh start shows, and a command that ends early leaves every
// form as it found it.
#include "vcl/FormRecord.h"

#include <QImage>
#include <QWidget>
#include <utility>

#include "vcl/Vcl.h"

namespace {

void setLines(TStrings* strings, const std::vector<std::string>& lines) {
  if (strings->lines() == lines) return;
  strings->Clear();
  for (const std::string& line : lines) strings->Add(line);
}

// A text a person types or a program writes as a value (an edit's, a combo
// box's, a value label's), not a title.
bool captionIsValue(const TControl* c) {
  auto* label = dynamic_cast<const TLabel*>(c);
  return dynamic_cast<const TEdit*>(c) || dynamic_cast<const TComboBox*>(c) || (label && label->ValueOf());
}

FormRecord::Control recordOf(TControl* c) {
  FormRecord::Control s{c, c->Caption(), c->Hint(), c->Visible(), c->Enabled(), c->Left(), c->Top(),
                       c->Width(), c->Height(), *c->Font(), c->Color()};
  if (auto* box = dynamic_cast<TCheckBox*>(c)) s.checked = box->Checked();
  if (auto* radio = dynamic_cast<TRadioButton*>(c)) s.checked = radio->Checked();
  if (auto* bar = dynamic_cast<TTrackBar*>(c)) s.min = bar->Min(), s.max = bar->Max(), s.position = bar->Position();
  if (auto* updown = dynamic_cast<TUpDown*>(c))
    s.min = updown->Min(), s.max = updown->Max(), s.position = updown->Position();
  if (auto* progress = dynamic_cast<TProgressBar*>(c))
    s.min = progress->Min(), s.max = progress->Max(), s.position = progress->Position();
  if (auto* edit = dynamic_cast<TEdit*>(c)) s.readOnly = edit->ReadOnly();
  if (auto* combo = dynamic_cast<TComboBox*>(c)) s.items = combo->Items()->lines(), s.itemIndex = combo->ItemIndex();
  if (auto* list = dynamic_cast<TListBox*>(c)) {
    s.items = list->Items()->lines();
    s.itemIndex = list->ItemIndex();
    for (int i = 0; i < list->Items()->Count(); ++i) s.selected.push_back(list->Selected(i));
  }
  if (auto* group = dynamic_cast<TRadioGroup*>(c)) s.items = group->Items()->lines(), s.itemIndex = group->ItemIndex();
  if (auto* memo = dynamic_cast<TMemo*>(c)) s.items = memo->Lines->lines();
  if (auto* image = dynamic_cast<TImage*>(c)) {
    s.picture = std::make_shared<TBitmap>();
    s.picture->holdForGiveBack(*image->Picture()->Bitmap());
  }
  return s;
}

// The values a control held: ticks (radio buttons unticked before any is
// ticked, see restoreStart), positions, texts, picks, lines, pictures.
void restoreValues(const FormRecord::Control& s) {
  TControl* c = s.control;
  if (auto* box = dynamic_cast<TCheckBox*>(c)) box->setChecked(s.checked);
  if (auto* bar = dynamic_cast<TTrackBar*>(c)) {
    bar->setRange(s.min, s.max);
    bar->setPosition(s.position);
  }
  if (auto* updown = dynamic_cast<TUpDown*>(c)) {
    updown->setMin(s.min);
    updown->setMax(s.max);
    updown->setPosition(s.position);
  }
  if (auto* progress = dynamic_cast<TProgressBar*>(c)) {
    progress->setMin(s.min);
    progress->setMax(s.max);
    progress->setPosition(s.position);
  }
  if (auto* edit = dynamic_cast<TEdit*>(c)) edit->setText(s.caption);
  if (auto* combo = dynamic_cast<TComboBox*>(c)) {
    setLines(combo->Items(), s.items);
    combo->setItemIndex(s.itemIndex);
    combo->setText(s.caption);
  }
  if (auto* list = dynamic_cast<TListBox*>(c)) {
    setLines(list->Items(), s.items);
    list->setItemIndex(s.itemIndex);
    for (size_t i = 0; i < s.selected.size(); ++i) list->setSelected(int(i), s.selected[i]);
  }
  if (auto* group = dynamic_cast<TRadioGroup*>(c)) {
    setLines(group->Items(), s.items);
    group->setItemIndex(s.itemIndex);
  }
  if (auto* memo = dynamic_cast<TMemo*>(c)) setLines(memo->Lines, s.items);
  if (auto* image = dynamic_cast<TImage*>(c)) image->Picture()->Bitmap()->holdAsIs(*s.picture);
}

// The control's value label shows what its kept value stands for.
void showKeptValue(TControl* c) {
  if (auto* bar = dynamic_cast<TTrackBar*>(c)) bar->showValue();
}

bool sameFont(const TFont& a, const TFont& b) {
  return a.Name == b.Name && a.Size == b.Size && a.Height == b.Height && a.Color == b.Color && a.Bold == b.Bold &&
         a.Italic == b.Italic;
}

// Whether the control's caption is a value that stays: a kept edit's,
// combo box's or label's text, or the value label of a kept control.
bool captionKept(const TControl* c, const std::set<const TControl*>& keptValues) {
  auto* label = dynamic_cast<const TLabel*>(c);
  if (keptValues.count(c)) return captionIsValue(c) || label;
  return label && label->ValueOf() && keptValues.count(label->ValueOf()) > 0;
}

void restoreLooks(const FormRecord::Control& s, bool keepCaption) {
  TControl* c = s.control;
  if (auto* edit = dynamic_cast<TEdit*>(c)) edit->setReadOnly(s.readOnly);
  if (!keepCaption && c->Caption() != s.caption) c->setCaption(s.caption);
  if (c->Hint() != s.hint) c->setHint(s.hint);
  if (!sameFont(*c->Font(), s.font)) {
    *c->Font() = s.font;
    c->fontChanged();
  }
  if (c->Color() != s.color) c->setColor(s.color);
  c->setBounds(s.left, s.top, s.width, s.height);
  if (c->Enabled() != s.enabled) c->setEnabled(s.enabled);
  if (c->Visible() != s.visible) c->setVisible(s.visible);
}

// Every control's events held back while the form is put back: the values
// set are the start's, not a person's choices to act on.
class QuietControls {
 public:
  explicit QuietControls(const std::vector<FormRecord::Control>& controls) {
    for (const FormRecord::Control& s : controls) {
      TControl* c = s.control;
      held_.push_back({c, std::exchange(c->OnClick, nullptr), {}});
      if (auto* bar = dynamic_cast<TTrackBar*>(c)) held_.back().onChange = std::exchange(bar->OnChange, nullptr);
      if (auto* edit = dynamic_cast<TEdit*>(c)) held_.back().onChange = std::exchange(edit->OnChange, nullptr);
      if (auto* combo = dynamic_cast<TComboBox*>(c)) held_.back().onChange = std::exchange(combo->OnChange, nullptr);
    }
  }
  ~QuietControls() {
    for (Held& h : held_) {
      h.control->OnClick = std::move(h.onClick);
      if (auto* bar = dynamic_cast<TTrackBar*>(h.control)) bar->OnChange = std::move(h.onChange);
      if (auto* edit = dynamic_cast<TEdit*>(h.control)) edit->OnChange = std::move(h.onChange);
      if (auto* combo = dynamic_cast<TComboBox*>(h.control)) combo->OnChange = std::move(h.onChange);
    }
  }
  QuietControls(const QuietControls&) = delete;
  QuietControls& operator=(const QuietControls&) = delete;

 private:
  struct Held {
    TControl* control;
    TNotifyEvent onClick, onChange;
  };
  std::vector<Held> held_;
};

// A picture held by a record is the same picture while neither was drawn on.
bool samePicture(const std::shared_ptr<TBitmap>& a, const std::shared_ptr<TBitmap>& b) {
  if (!a || !b) return a == b;
  return a->pixelsKey() == b->pixelsKey() && a->remakeCount() == b->remakeCount() &&
         a->PixelFormat() == b->PixelFormat();
}

bool sameControl(const FormRecord::Control& a, const FormRecord::Control& b) {
  return a.caption == b.caption && a.hint == b.hint && a.visible == b.visible && a.enabled == b.enabled &&
         a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height &&
         sameFont(a.font, b.font) && a.color == b.color && a.checked == b.checked && a.readOnly == b.readOnly &&
         a.min == b.min && a.max == b.max && a.position == b.position && a.itemIndex == b.itemIndex &&
         a.items == b.items && a.selected == b.selected && samePicture(a.picture, b.picture);
}

void addMenuItems(std::vector<FormRecord::MenuItem>& items, TMenuItem* parent) {
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    items.push_back({item, item->Caption(), item->Enabled(), item->Visible(), item->Checked()});
    addMenuItems(items, item);
  }
}

// A window out of sight keeps the control that last had its focus, and
// gives it the focus again when next shown: it keeps only the one recorded
// (none for a window not shown since it was made, which then gives the
// focus where a first showing does). Whether the focus is drawn goes back
// too: a click since the record drew it no more, a key did.
void focusAsRecorded(const TForm& form, const FormRecord& r) {
  QWidget* window = form.widget();
  if (!form.Visible())
    if (QWidget* kept = window->focusWidget(); kept && kept != r.focus) kept->clearFocus();
  window->setAttribute(Qt::WA_KeyboardFocusChange, r.focusShown);
}

}  // namespace

std::unique_ptr<FormRecord> TForm::record(const std::set<const TControl*>& leftOut) const {
  auto r = std::make_unique<FormRecord>();
  r->caption = Caption();
  r->visible = Visible();
  r->clientWidth = clientWidth_;
  r->clientHeight = clientHeight_;
  r->horzRange = horz_.Range();
  r->vertRange = vert_.Range();
  r->horzPosition = horz_.Position();
  r->vertPosition = vert_.Position();
  r->focus = focusedWidget();
  r->focusShown = widget()->testAttribute(Qt::WA_KeyboardFocusChange);
  for (TComponent* component : Components()) {
    if (auto* c = dynamic_cast<TControl*>(component); c && !leftOut.count(c)) r->controls.push_back(recordOf(c));
    if (auto* menu = dynamic_cast<TMainMenu*>(component)) addMenuItems(r->menuItems, menu->Items());
  }
  r->ownValues = ownValues();
  return r;
}

void TForm::rememberStart() {
  start_ = record();
  start_->focus = nullptr;
}

void TForm::restoreStartOf(const std::set<const TControl*>& controls, bool withValues) {
  if (!start_) return;
  std::vector<const FormRecord::Control*> named;
  for (const FormRecord::Control& s : start_->controls)
    if (controls.count(s.control)) named.push_back(&s);
  // Values first: a tick shows or hides what follows it, and the looks put
  // back next are the start's whatever the tick did.
  for (const FormRecord::Control* s : named) {
    if (withValues && !dynamic_cast<TRadioButton*>(s->control)) restoreValues(*s);
    if (auto* bar = dynamic_cast<TTrackBar*>(s->control); bar && !withValues) bar->setRange(s->min, s->max);
  }
  for (const bool ticked : {false, true})
    for (const FormRecord::Control* s : named)
      if (auto* radio = dynamic_cast<TRadioButton*>(s->control); withValues && radio && s->checked == ticked)
        radio->setChecked(ticked);
  for (const FormRecord::Control* s : named) restoreLooks(*s, captionIsValue(s->control));
  if (controls.count(this) && Caption() != start_->caption) setCaption(start_->caption);
}

void TForm::restoreStart(const std::set<const TControl*>& keptValues) {
  if (!start_) return;
  putBack(*start_, keptValues);
  horz_.setPosition(0);
  vert_.setPosition(0);
  forgetFocus();
  focusAsRecorded(*this, *start_);
}

// Most forms are as a command found them: those are left alone.
bool TForm::showsAsRecorded(const FormRecord& r) const {
  if (Caption() != r.caption || Visible() != r.visible || clientWidth_ != r.clientWidth ||
      clientHeight_ != r.clientHeight || horz_.Range() != r.horzRange || vert_.Range() != r.vertRange ||
      horz_.Position() != r.horzPosition || vert_.Position() != r.vertPosition)
    return false;
  for (const FormRecord::Control& s : r.controls)
    if (!sameControl(recordOf(s.control), s)) return false;
  for (const FormRecord::MenuItem& m : r.menuItems)
    if (m.item->Caption() != m.caption || m.item->Enabled() != m.enabled || m.item->Visible() != m.visible ||
        m.item->Checked() != m.checked)
      return false;
  return true;
}

void TForm::restoreRecord(const FormRecord& r) {
  if (!showsAsRecorded(r)) {
    putBack(r, {});
    horz_.setPosition(r.horzPosition);
    vert_.setPosition(r.vertPosition);
  }
  restoreOwnValues(r.ownValues);
  focusAgain(r.focus);
  focusAsRecorded(*this, r);
}


void TForm::putBack(const FormRecord& r, const std::set<const TControl*>& keptValues) {
  {
    QuietControls quiet(r.controls);
    for (const FormRecord::Control& s : r.controls)
      if (keptValues.count(s.control))
        showKeptValue(s.control);
      else
        restoreValues(s);
    // Radio buttons sharing a parent exclude each other: the ticked one last.
    for (const bool ticked : {false, true})
      for (const FormRecord::Control& s : r.controls)
        if (auto* radio = dynamic_cast<TRadioButton*>(s.control); radio && s.checked == ticked &&
                                                                   !keptValues.count(s.control))
          radio->setChecked(ticked);
    for (const FormRecord::Control& s : r.controls) restoreLooks(s, captionKept(s.control, keptValues));
  }
  // Enabling an item enables the submenus above it: items before their parents.
  for (auto item = r.menuItems.rbegin(); item != r.menuItems.rend(); ++item) {
    item->item->setCaption(item->caption);
    item->item->setChecked(item->checked);
    item->item->setVisible(item->visible);
    item->item->setEnabled(item->enabled);
  }
  if (Caption() != r.caption) setCaption(r.caption);
  horz_.setPosition(0);
  vert_.setPosition(0);
  horz_.setRange(r.horzRange);
  vert_.setRange(r.vertRange);
  // The main form stays on screen, at the size the person gave it.
  if (!Application || Application->MainForm() != this) {
    setClientSize(r.clientWidth, r.clientHeight);
    if (Visible() != r.visible) setVisible(r.visible);
  }
}
