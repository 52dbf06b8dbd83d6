// The L1G commands' first step: the scene's metadata file beside band slot
// 1's file into the session and the image windows, or the sizes typed into
// the size form when the file cannot be read.
#include <string>

#include "app/MainWindow.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetafileParser.h"
#include "formats/l1g/L1gSceneMetadata.h"
#include "geometry/ShowL1gSceneCorners.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/TextConversions.h"

namespace {

// The sizes by hand; the pan sizes only when the file could not be opened.
void askSizes(TMainWindow& w, bool withPan) {
  ShowMessage("Problem opening or processing metadata file.  Enter data manually.");
  w.clearCornerCoordinates();
  TL1GDataEntryForm* form = L1GDataEntryForm;
  form->ShowModal();
  w.l1gBandSamples = form->typedSize(form->widthEditBox);
  w.l1gBandLines = form->typedSize(form->lengthEditBox);
  if (!withPan) return;
  w.l1gPanLines = form->typedSize(form->panchromaticLinesEditBox);
  w.l1gPanSamples = form->typedSize(form->panchromaticSamplesEditBox);
}

}  // namespace

bool TMainWindow::loadL1gMetadata() {
  l1gMetafileParser = new L1G_METAFILE_PARSER;
  L1G_METAFILE_PARSER& parser = *l1gMetafileParser;
  const std::string name = parser.makeMetafileName(fileNameSlots[0]);
  Memo1->Lines->Add("meta file is: " + name);
  if (!parser.openMetafile(name)) {
    askSizes(*this, true);
  } else {
    try {
      const L1gSceneCorners corners = readL1gSceneMetadata(parser);
      Form10->setImageWidth(metaBandSamples);
      Form10->setImageHeight(metaBandLines);
      showL1gSceneCorners(corners);
      l1gBandSamples = metaBandSamples;
      l1gBandLines = metaBandLines;
      l1gPanSamples = metaPanSamples;
      l1gPanLines = metaPanLines;
    } catch (const EConvertError&) {
      askSizes(*this, false);
    }
    parser.closeMetafile();
    storeL1gGeoKeyDirectory(projectedCsCode);
  }
  delete l1gMetafileParser;
  l1gMetafileParser = nullptr;
  return true;
}
