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

// A box's text as a size: anything but a positive integer gives 0, which
// the size checks refuse.
int typedSize(const TEdit* box) { return std::max(0, StrToIntDef(Trim(box->Text()), 0)); }

// The sizes by hand; the pan sizes only when the file could not be opened.
void askSizes(TMainWindow& w, bool withPan) {
  ShowMessage("Problem opening or processing metadata file.  Enter data manually.");
  w.clearCornerCoordinates();
  L1GDataEntryForm->ShowModal();
  w.l1gBandSamples = typedSize(L1GDataEntryForm->widthEditBox);
  w.l1gBandLines = typedSize(L1GDataEntryForm->lengthEditBox);
  if (!withPan) return;
  w.l1gPanLines = typedSize(L1GDataEntryForm->panchromaticLinesEditBox);
  w.l1gPanSamples = typedSize(L1GDataEntryForm->panchromaticSamplesEditBox);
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
