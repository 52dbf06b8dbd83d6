#include "display/DisplayCommandSteps.h"

#include "app/MainWindow.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"

void enableMenuItems(TMainWindow& window, std::initializer_list<const char*> names,
                     bool enabled) {
  for (const char* name : names)
    if (TMenuItem* item = window.findMenuItem(name)) item->setEnabled(enabled);
}

void logElapsedTime(TMainWindow& window, int64_t start) {
  const float seconds = float(double(processorClock() - start) * 0.001);
  window.Memo1->Lines->Add("Elapsed processing time: " + FloatToStr(seconds));
}
