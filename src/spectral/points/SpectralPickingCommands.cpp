#include "spectral/points/SpectralPickingCommands.h"

#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "display/Zoom.h"
#include "spectral/points/SpectralForm.h"

void pickSpectralPixel(int& counter, bool group2, int x, int y) {
  TspectralForm* form = spectralForm;
  if (!form->zoomDisabledRadioButton->Checked()) return;
  form->spectralXTextBox->setText(std::to_string(x));
  form->spectralYTextBox->setText(std::to_string(y));
  // A full group keeps its 50 picks; the press stores nothing.
  if (counter < TspectralForm::pickSlots) {
    if (group2) {
      form->addGroup2Pick(x, y, counter);
      form->setGroup2PickIndex(counter);
    } else {
      form->addGroup1Pick(x, y, counter);
      form->setGroup1PickIndex(counter);
    }
    ++counter;
  }
  form->pickCountValue->setCaption(std::to_string(counter));
}

void installSpectralPicking() {
  // The band and colour windows' own press handlers pick their spectral
  // points (with their boxes, masks and readouts). TImageForm5's press
  // also marks the point Spectral Zoom magnifies, whose window's picks then
  // go back to the form at their source pixels.
  ImageForm5->Image1->OnMouseDown = [](TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    ImageForm5->clickX = x;
    ImageForm5->clickY = y;
    if (spectralForm->zoomEnabledRadioButton->Checked()) {
      MainWindow->setZoomPointPicked(true);
      offerSpectralZoom();
      MainWindow->setZoomSourceIsRgb(false);
    }
    const bool group2 = spectralForm->group2RadioButton->Checked();
    pickSpectralPixel(group2 ? ImageForm5->spectralPickCount2 : ImageForm5->spectralPickCount, group2, x, y);
  };
  ImageForm5->Image1->OnClick = [](TObject*) {
    offerSpectralZoom();
    MainWindow->setZoomPointPicked(true);
    MainWindow->setZoomImageClicked(true);
  };
}

void resetSpectralPickCounters() {
  ImageForm->spectralPickCount1 = ImageForm->spectralPickCount2 = 0;
  ImageForm5->spectralPickCount = ImageForm5->spectralPickCount2 = 0;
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
