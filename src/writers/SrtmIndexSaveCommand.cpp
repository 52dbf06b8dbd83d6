// File | Save Index File | "SRTM DTED File": the displayed DTED cell's grid
// within limits the user enters, as an SRTM DTED ASCII index file.
#include "app/MainWindow.h"
#include "display/ResampleInputBox.h"
#include "formats/dted/IODataManager.h"
#include "session/AllocationManager.h"
#include "writers/SaveFeedback.h"

void TMainWindow::SRTMDTED1File1Click(TObject*) {
  SaveDialog1->Filter = "INDEX|*.dat";
  if (!chooseResultFile(*SaveDialog1)) return;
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
  // The box has only OK: closed otherwise, it gives the limits it holds.
  box->ShowModal();
  auto* manager = new IODataManager;
  manager->setProfileCount(demRows);
  manager->setPostCount(demColumns);
  const bool written = manager->writeSrtmIndexFile(fileName, demElevations, box->getStartRow(),
                                                   box->getEndRow(), box->getStartColumn(),
                                                   box->getEndColumn(), demLatitude, demLongitude,
                                                   demLatitudeSign, demLongitudeSign, demRows);
  delete manager;
  // A file that cannot be opened is only logged; the grid stays for another try.
  if (!written) {
    EndCommandEarly();
  } else {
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
