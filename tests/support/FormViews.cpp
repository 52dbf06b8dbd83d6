#include "support/FormViews.h"

#include "vcl/Vcl.h"

namespace {

std::string itemsOf(TStrings* items) {
  std::string all;
  for (int i = 0; i < items->Count(); ++i) all += (i ? "/" : "") + items->Strings(i);
  return all;
}

// The text a control shows that is not a value it holds.
std::string shownText(TControl* c) {
  if (dynamic_cast<TEdit*>(c) || dynamic_cast<TMemo*>(c)) return "";
  if (auto* label = dynamic_cast<TLabel*>(c); label && label->ValueOf()) return "";
  if (auto* combo = dynamic_cast<TComboBox*>(c)) return "items " + itemsOf(combo->Items());
  if (auto* list = dynamic_cast<TListBox*>(c)) return "";
  if (auto* group = dynamic_cast<TRadioGroup*>(c)) return "\"" + c->Caption() + "\" items " + itemsOf(group->Items());
  return "\"" + c->Caption() + "\"";
}

std::string rangeOf(TControl* c) {
  if (auto* bar = dynamic_cast<TTrackBar*>(c))
    return " range " + std::to_string(bar->Min()) + ".." + std::to_string(bar->Max());
  if (auto* updown = dynamic_cast<TUpDown*>(c))
    return " range " + std::to_string(updown->Min()) + ".." + std::to_string(updown->Max());
  return "";
}

std::string seen(TControl* c, bool isForm) {
  std::string text = shownText(c);
  if (!c->Hint().empty()) text += " tip \"" + c->Hint() + "\"";
  if (!isForm) text += c->Visible() ? " shown" : " hidden";
  if (!c->Enabled()) text += " disabled";
  return text + rangeOf(c);
}

}  // namespace

FormView viewOf(const TForm* form) {
  FormView view;
  view[""] = seen(const_cast<TForm*>(form), true);
  for (TComponent* component : form->Components())
    if (auto* control = dynamic_cast<TControl*>(component))
      view[control->Name()] = seen(control, false);
  return view;
}

std::vector<std::string> viewDifferences(const FormView& was, const FormView& now) {
  std::vector<std::string> lines;
  for (const auto& [name, before] : was) {
    const auto after = now.find(name);
    const std::string nowText = after == now.end() ? "(gone)" : after->second;
    if (nowText != before) lines.push_back((name.empty() ? "(form)" : name) + ": " + before + " -> " + nowText);
  }
  return lines;
}
