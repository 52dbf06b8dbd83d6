// Services of the main window that every subsystem uses: the message pump,
// the readouts shown with an image, and the check of numeric text.
#include "app/MainWindow.h"
#include "platform/TextConversions.h"

// While a command pumps, the application refuses other commands, Close and
// Exit until it ends; readouts, repaint and scrolling go on. The row loops'
// pumps deliver every few tens of milliseconds, not on every row; the drain
// delivers at once.
void TMainWindow::processMessages() { Application->ProcessRowMessages(); }
void TMainWindow::drainMessageQueue() { Application->ProcessMessages(); }
void pumpMessages() { Application->ProcessRowMessages(); }

void TMainWindow::showCoordinateReadouts() {
  TControl* const readouts[] = {
      latitudeCaption,    longitudeCaption,     latitudeDataLabel,   longitudeDataLabel,
      coordinateLabel,    xPositionCaption,     yPositionCaption,    xPositionLabel,
      yPositionLabel,     redPixelValueLabel,   greenPixelValueLabel, bluePixelValueLabel,
      redPixelValue,      greenPixelValue,      bluePixelValue,      RadioGroup1,
      LandsatRadioButton, UTMRadioButton,
  };
  for (TControl* control : readouts) control->Show();
  findMenuItem("DrawBox1")->setEnabled(true);
}

// Only the minus sign, the point, the slash and digits ('-' .. '9'), and the
// whole text must convert: callers go on to StrToFloat, so "", "/", "1-2" or
// "1.2.3" would only fail there.
bool TMainWindow::isNumericText(const std::string& text) {
  for (char c : text)
    if (c < '-' || c > '9') return false;
  return isFloatText(text);
}
