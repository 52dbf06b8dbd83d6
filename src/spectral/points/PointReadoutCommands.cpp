/*
 * Shows or hides the position, coordinate and pixel labels together, captions along with values;
 * their texts are untouched, and a new readout must be added to the list.
 */
#include "spectral/points/PointReadoutCommands.h"

#include "app/MainWindow.h"

void setPointReadoutsVisible(TMainWindow& w, bool visible) {
  for (TLabel* label : {w.latitudeCaption, w.longitudeCaption, w.latitudeDataLabel, w.longitudeDataLabel,
                        w.coordinateLabel, w.xPositionCaption, w.yPositionCaption, w.xPositionLabel,
                        w.yPositionLabel, w.redPixelValueLabel, w.greenPixelValueLabel, w.bluePixelValueLabel,
                        w.redPixelValue, w.greenPixelValue, w.bluePixelValue})
    label->setVisible(visible);
}
