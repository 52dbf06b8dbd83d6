#pragma once
// Steps the composite commands and the haze commands share around the engine.
class TMainWindow;

// The engine of band slots 1 to 3's file type (".tif", BMP/JPEG, L1G) with
// the band type; false, after the message, when the three are not all of
// one type the engines read or the engine refused them.
bool dispatchCompositeByFileType(TMainWindow& w, int bandType);

// The image-processing dialog's channel levels reset when a reset is pending.
void resetInputBoxIfPending(TMainWindow& w);

// Shows the latitude and longitude captions and values and the coordinate label.
void showCoordinateLabels(TMainWindow& w);
