#include "spectral/points/SpectralPickingCommands.h"

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "spectral/points/SpectralForm.h"

void resetSpectralPickCounters() {
  ImageForm->spectralPickCount1 = ImageForm->spectralPickCount2 = 0;
  ImageForm5->spectralPickCount1 = ImageForm5->spectralPickCount2 = 0;
  RGBForm->spectralPickCount = 0;
}

void closePickingWindows() {
  for (TForm* window : {static_cast<TForm*>(ImageForm5), static_cast<TForm*>(ImageForm),
                        static_cast<TForm*>(RGBForm)})
    window->Close();
}

void closeZoomWindow() {
  ImageForm2->Close();
  ImageForm2->Image1->Picture()->Bitmap()->setSize(0, 0);
}

void disableSpectralZoomMenu() {
  if (TMenuItem* item = MainWindow->findMenuItem("SpectralZoom")) item->setEnabled(false);
}
