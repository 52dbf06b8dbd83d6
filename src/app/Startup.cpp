#include "app/Startup.h"

#include "app/MainWindow.h"
#include "app/AboutBox.h"
#include "app/Form42.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "classify/Form26.h"
#include "display/Band8Form.h"
#include "display/ColorPixelForm.h"
#include "display/DisplayInformationForm.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "display/ResampleInputBox.h"
#include "display/ThumbnailForm.h"
#include "enhance/BandRatioForm.h"
#include "enhance/ColorBalanceForm.h"
#include "enhance/DataEntryForm.h"
#include "enhance/Form43.h"
#include "enhance/Form48.h"
#include "enhance/GammaForm.h"
#include "enhance/HistogramForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "formats/hdf/Form49.h"
#include "formats/hdf/Form50.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1GErrorForm.h"
#include "fourier/Form39.h"
#include "fourier/Form40.h"
#include "gapfill/Form31.h"
#include "gapfill/Form36.h"
#include "geometry/Form10.h"
#include "geometry/Form20.h"
#include "geometry/Form23.h"
#include "geometry/Form32.h"
#include "pansharpen/Form11.h"
#include "pansharpen/PanSharpenForm.h"
#include "radiometry/Form27.h"
#include "radiometry/Form46.h"
#include "radiometry/Form47.h"
#include "spectral/analyzer/Form44.h"
#include "spectral/analyzer/Form52.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/Form37.h"
#include "spectral/points/Form41.h"
#include "spectral/points/SpectralForm.h"
#include "writers/Form19.h"

// The first form created becomes the application's main form.
void createApplicationForms() {
  Application->CreateForm(MainWindow);
  Application->CreateForm(ImageForm2);
  Application->CreateForm(ImageForm);
  Application->CreateForm(ImageForm3);
  Application->CreateForm(RGBForm);
  Application->CreateForm(imageProcessingInputBox);
  Application->CreateForm(L1GDataEntryForm);
  Application->CreateForm(ImageForm4);
  Application->CreateForm(ResampleInputBox);
  Application->CreateForm(Form10);
  Application->CreateForm(Form11);
  Application->CreateForm(PanSharpenForm);
  Application->CreateForm(L1GErrorForm);
  Application->CreateForm(aboutBox);
  Application->CreateForm(DataEntryForm);
  Application->CreateForm(displayInformationForm);
  Application->CreateForm(RGBComparisonForm);
  Application->CreateForm(Form19);
  Application->CreateForm(Form20);
  Application->CreateForm(ColorBalanceForm);
  Application->CreateForm(histogramForm);
  Application->CreateForm(Form23);
  Application->CreateForm(ImageForm5);
  Application->CreateForm(bandRatioForm);
  Application->CreateForm(Form26);
  Application->CreateForm(Form27);
  Application->CreateForm(gapForm);
  Application->CreateForm(thumbnailForm);
  Application->CreateForm(ImageForm6);
  Application->CreateForm(Form31);
  Application->CreateForm(Form32);
  Application->CreateForm(xyScatterPlotForm);
  Application->CreateForm(spectralCriteriaForm);
  Application->CreateForm(spectralForm);
  Application->CreateForm(Form36);
  Application->CreateForm(Form37);
  Application->CreateForm(ImageForm10);
  Application->CreateForm(Form39);
  Application->CreateForm(Form40);
  Application->CreateForm(Form41);
  Application->CreateForm(Form42);
  Application->CreateForm(Form43);
  Application->CreateForm(Form44);
  Application->CreateForm(colorPixelForm);
  Application->CreateForm(gammaForm);
  Application->CreateForm(Form46);
  Application->CreateForm(Form47);
  Application->CreateForm(Form48);
  Application->CreateForm(Form49);
  Application->CreateForm(Form50);
  Application->CreateForm(Band8Form);
  Application->CreateForm(Form52);
}
