// File | Save Index File | "SRTM DTED File": the displayed DTED cell's grid
// within limits the user enters, as an SRTM DTED ASCII index file.
#include "app/MainWindow.h"
#include "display/ResampleInputBox.h"
#include "formats/dted/IODataManager.h"
#include "session/AllocationManager.h"

void TMainWindow::SRTMDTED1File1Click(TObject*) {
  SaveDialog1->Filter = "INDEX|*.dat";
  if (!SaveDialog1->Execute()) return;
  const std::string fileName = SaveDialog1->FileName;
  TResampleInputBox* box = ResampleInputBox;
  box->setCaption("Index File Limits");
  ShowMessage(
      "Warning: writing an entire dted 2 inded file will consume at least 600MB of hard disk "
      "space. Consider subsetting.");
  Memo1->Lines->Add(fileName);
  box->resampleLabel->Hide();
  box->resampleComboBox->Hide();
  box->setRowColumnLimitsEnabled(true);
  box->endRowsEdit->setText(std::to_string(demRows));
  box->setEndRow(demRows);
  box->endColumnsEdit->setText(std::to_string(demColumns));
  box->setEndColumn(demColumns);
  box->setStartRow(0);
  box->setStartColumn(0);
  // Closing the limits without OK writes nothing.
  bool written = false;
  if (box->ShowModal() == mrOk) {
    auto* manager = new IODataManager;
    manager->setProfileCount(demRows);
    manager->setPostCount(demColumns);
    written = manager->writeSrtmIndexFile(fileName, demElevations, box->getStartRow(),
                                          box->getEndRow(), box->getStartColumn(),
                                          box->getEndColumn(), demLatitude, demLongitude,
                                          demLatitudeSign, demLongitudeSign, demRows);
    delete manager;
    // A file that cannot be opened is only logged.
    if (!written) EndCommandEarly();
  }
  // A file that could not be written leaves the grid for another try.
  if (written) {
    allocationManager = new AllocationManager;
    allocationManager->freeInt32Rows(demElevations, demRows);
    delete allocationManager;
    allocationManager = nullptr;
    demElevations = nullptr;
    findMenuItem("SRTMDTED1File1")->setEnabled(false);
  }
  box->setRowColumnLimitsEnabled(false);
  box->setCaption("Resample Factor");
}
