/*
 * Brings the program's windows into being and leaves them ready to be reset later. The work runs
 * in three stages: each form is created into its global pointer, the state of the forms is
 * recorded, and the save code is given its callbacks. The recording has to follow the last
 * creation, because the loop over the application's forms can record only those that exist by
 * then. TMainWindow::Close1Click depends on that record when it calls restoreStart on the forms. A
 * new form therefore belongs among the creations, ahead of both recording steps.
 */
#include "app/Startup.h"

#include "app/MainWindow.h"
#include "app/SessionInputFiles.h"
#include "app/AboutBox.h"
#include "app/ExitForm.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/SaveWaitForm.h"
#include "app/ScratchFiles.h"
#include "classify/ClassificationInputForm.h"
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
#include "enhance/VegetationIndexInputForm.h"
#include "enhance/HistogramScaleFactorForm.h"
#include "enhance/GammaForm.h"
#include "enhance/HistogramForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "formats/hdf/AsterBandSelectionForm.h"
#include "formats/hdf/Modis09BandForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1GErrorForm.h"
#include "fourier/FftScaleFactorForm.h"
#include "fourier/PsfParametersForm.h"
#include "geometry/RegistrationForm.h"
#include "geometry/GeoreferencingForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "geometry/ResizeDataInputForm.h"
#include "geometry/TileDataForm.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "radiometry/CalibrationDataInputForm.h"
#include "radiometry/DemMethodForm.h"
#include "radiometry/ShadowAdjustForm.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralUnmixingForm.h"
#include "spectral/points/SpectralForm.h"
#include "writers/JpegSizeWarningForm.h"
#include "platform/CopyIntoFile.h"
#include "platform/InterruptedCopies.h"
#include "writers/OutputFile.h"

// The first form created becomes the application's main form.
void createApplicationForms() {
  // Close1Click and its table of form resets use the forms they name without testing the pointers,
  // so a form dropped from this list would make File | Close go through a pointer that was never
  // filled.
  Application->CreateForm(MainWindow);
  Application->CreateForm(ImageForm2);
  Application->CreateForm(ImageForm);
  Application->CreateForm(ImageForm3);
  Application->CreateForm(RGBForm);
  Application->CreateForm(imageProcessingInputBox);
  Application->CreateForm(L1GDataEntryForm);
  Application->CreateForm(ImageForm4);
  Application->CreateForm(ResampleInputBox);
  // WindowDialogs::imageSizeRead puts the rows and columns of an image into this form and skips
  // the call while the pointer is null, so a size reported before this line would be lost.
  Application->CreateForm(Form10);
  // sessionInputFiles adds this form's input list to the files of the band slots, and tests the
  // pointer first, so it can be called before the form exists.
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
  // Close1Click calls releaseBands on this form before freeHeldArrays, since the registered 16-bit
  // pair is owned here and the session's pointers to it must be cleared before the session frees
  // its own arrays.
  Application->CreateForm(Form31);
  Application->CreateForm(Form32);
  Application->CreateForm(xyScatterPlotForm);
  Application->CreateForm(spectralCriteriaForm);
  Application->CreateForm(spectralForm);
  Application->CreateForm(Form36);
  Application->CreateForm(Form37);
  Application->CreateForm(ImageForm10);
  // For this form, the next two, Form48 and Form52, keptValues names all the controls as kept, so
  // the user's entries in them outlast File | Close even though their start state is recorded
  // below.
  Application->CreateForm(Form39);
  Application->CreateForm(Form40);
  Application->CreateForm(Form41);
  Application->CreateForm(Form42);
  Application->CreateForm(Form43);
  // Close1Click handles this form as an image window: it is closed and emptied first, restored to
  // its start state next, and only then has resetToStartValues called on it.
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
  // The dialogs commands set up for themselves. The image, plot and report
  // windows keep what commands drew and wrote into them.
  Application->rememberDesigns({imageProcessingInputBox, L1GDataEntryForm, ResampleInputBox, Form10, Form11,
                                PanSharpenForm, L1GErrorForm, aboutBox, DataEntryForm, displayInformationForm,
                                Form19, ColorBalanceForm, Form23, bandRatioForm, Form26, Form27, gapForm, Form31,
                                Form32, spectralCriteriaForm, Form36, Form37, Form39, Form40, Form41, Form42,
                                Form43, colorPixelForm, gammaForm, Form46, Form47, Form48, Form49, Form50, Form52});
  // Every window as a fresh start shows it, for File | Close to go back to.
  for (TForm* form : Application->forms()) form->rememberStart();
  // The function itself is handed over, not a list made now. Each call builds the list afresh from
  // the slots and the batch form, so files opened later in the run are included.
  setSessionInputFiles(sessionInputFiles);
  setSaveRefusesName(isSessionInputFile);
  setLockWait(waitForAnotherCopysSave);
  setFinishProgress(showFinishProgress);
  // Both reports come after the forms are created and the callbacks above are set.
  reportUnprotectedSaves();
  reportInterruptedSaves();
}
