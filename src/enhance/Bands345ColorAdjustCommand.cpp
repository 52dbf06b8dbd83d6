// Post Process | Landsat 8 Post Process | "Bands 3 4 5 Color Adjust": on an
// RGB GeoTIFF the pixels whose red outweighs green and blue turn dark green;
// PNG, BMP and JPEG pictures are shown with each plane stretched.
#include "app/MainWindow.h"
#include "display/DisplayCommandSteps.h"
#include "enhance/EnhanceCommandFrame.h"
#include "imageops/GraphicsProcessor.h"

using namespace enhance;

void TMainWindow::Bands345ColorAdjustClick(TObject*) {
  disableOneBandMenus();
  openCommand(*this);
  ColorPlanes planes;
  guarded(
      [&] {
        const Path path = readSlot1Picture(*this, planes);
        if (path == Path::none) return;
        const int rows = planes.rows, columns = planes.columns;
        unsigned char** const* p = planes.plane;
        graphicsProcessor processor;
        if (path == Path::tiff) {
          processor.adjustLandsat8Bands345Color(rows, columns, p[0], p[1], p[2]);
        } else {
          hourglass();
          for (auto& plane : planes.plane)
            plane = processor.proportionalStretch8(plane, rows, columns);
        }
        if (!showColorResult(*this, p[0], p[1], p[2], rows, columns)) return;
        finishColorResult(*this);
        showReadoutLabels(*this);
        for (TLabel* label : {latitudeCaption, longitudeCaption, latitudeDataLabel,
                              longitudeDataLabel, coordinateLabel})
          label->Show();
      },
      [&] {
        releaseColorPlanes(planes);
        closeCommand(*this);
      });
}
