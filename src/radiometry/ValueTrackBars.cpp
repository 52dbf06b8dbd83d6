/*
 * Stacks a caption above a track bar, puts a value label to its right, and ties that label to the
 * bar through the spec's text function.
 */
#include "radiometry/ValueTrackBars.h"

TTrackBar* addValueTrackBar(TWinControl* parent, const ValueTrackBarSpec& spec, int top) {
  auto* caption = new TLabel(parent, std::string(spec.name) + "Caption");
  caption->setCaption(spec.caption);
  caption->setBounds(8, top, 160, 16);
  auto* bar = new TTrackBar(parent, spec.name);
  bar->setOrientation(trHorizontal);
  bar->setRange(spec.min, spec.max);
  bar->setPosition(spec.position);
  bar->setBounds(8, top + 16, 200, 28);
  auto* value = new TLabel(parent, spec.labelName);
  value->setBounds(216, top + 20, 60, 16);
  bar->setValueLabel(value, spec.text);
  return bar;
}
